"""Renders a machine prefab as the engine would place it, to look at models without the game:

  blender -b --factory-startup -P tools/models/lib/preview.py -- content/prefabs/machines/X.json out.png
      [--cam azimuth,elevation,distance,tx,ty,tz] [--pose "Path/To/Object:rx=-40,sy=3"] [--size 960x540]
      [--ground y]

Walks the prefab's tree (position, euler z-x-y, scale), imports every .glb a MeshRenderer names and stands
in a plain primitive for "box"/"cylinder"/"sphere" renderers in its material's colour. Cycles on the CPU
(EEVEE needs a display). Not run by build.sh; pictures belong in /tmp.
"""
import json
import math
import os
import re
import sys

import bpy
import numpy
from mathutils import Matrix, Vector

if not hasattr(numpy, "bool"):
    numpy.bool = bool  # Blender 3.4's glTF importer still uses the alias newer numpy dropped
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.path.join(REPO, "content")
P = Matrix(((1, 0, 0, 0), (0, 0, 1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))  # engine <-> Blender (a mirror)


def load_json(path):
    text = open(path).read()
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    return json.loads(text)


def colour(mat_path):
    try:
        c = load_json(os.path.join(CONTENT, mat_path)).get("color", "#808080")
    except OSError:
        return (0.5, 0.5, 0.5, 1)
    if isinstance(c, str):
        c = [int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    lin = [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c[:3]]
    return (*lin, 1)


def trs(obj, pose):
    p = obj.get("position", [0, 0, 0])
    r = list(obj.get("rotation", [0, 0, 0]))
    s = list(obj.get("scale", [1, 1, 1]))
    for k, v in pose.items():
        if k[0] == "r":
            r["xyz".index(k[1])] = v
        elif k[0] == "s":
            s["xyz".index(k[1])] = v
        elif k[0] == "p":
            p = list(p)
            p["xyz".index(k[1])] = v
    rot = (Matrix.Rotation(math.radians(r[1]), 4, "Y") @ Matrix.Rotation(math.radians(r[0]), 4, "X")
           @ Matrix.Rotation(math.radians(r[2]), 4, "Z"))
    return Matrix.Translation(Vector(p)) @ rot @ Matrix.Diagonal((*s, 1))


def primitive(kind, mat_path):
    if kind == "box":
        bpy.ops.mesh.primitive_cube_add(size=1)
    elif kind == "cylinder":
        bpy.ops.mesh.primitive_cylinder_add(radius=0.5, depth=2, vertices=24)
        o = bpy.context.active_object
        o.rotation_euler = (math.radians(90), 0, 0)  # its axis is engine y = Blender z after the mirror
        bpy.ops.object.transform_apply(rotation=True)
    elif kind == "sphere":
        bpy.ops.mesh.primitive_uv_sphere_add(radius=0.5)
    else:
        return []
    o = bpy.context.active_object
    m = bpy.data.materials.new(mat_path)
    m.use_nodes = True
    m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = colour(mat_path)
    o.data.materials.append(m)
    # built in the engine's frame: undo the mirror the placement applies
    o.data.transform(P)
    return [o]


def place(node, parent, poses, path=""):
    name = node.get("name", "")
    here = f"{path}/{name}" if path else ""
    m = parent @ trs(node, poses.get(here.lstrip("/"), {})) if path else parent
    if node.get("active", True) is False:
        return
    for c in node.get("components", []):
        if c.get("type") != "MeshRenderer" or c.get("enabled", True) is False:
            continue
        mesh = c.get("mesh", "")
        if mesh.endswith(".glb"):
            before = set(bpy.data.objects)
            bpy.ops.import_scene.gltf(filepath=os.path.join(CONTENT, mesh))
            objs = [o for o in bpy.data.objects if o not in before and o.type == "MESH"]
        else:
            objs = primitive(mesh, (c.get("materials") or ["?"])[0])
        for o in objs:
            o.parent = None
            o.matrix_world = P @ m @ P
    for ch in node.get("children", []):
        place(ch, m, poses, here or "/")


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    prefab, out = argv[0], argv[1]
    cam = [35, 25, 14, 0, 2, 0]
    poses = {}
    size = (960, 540)
    ground = 0.0
    i = 2
    while i < len(argv):
        if argv[i] == "--cam":
            cam = [float(v) for v in argv[i + 1].split(",")]
        elif argv[i] == "--pose":
            target, _, vals = argv[i + 1].partition(":")
            poses[target] = {k: float(v) for k, v in (kv.split("=") for kv in vals.split(","))}
        elif argv[i] == "--ground":
            ground = float(argv[i + 1])
        elif argv[i] == "--size":
            size = tuple(int(v) for v in argv[i + 1].split("x"))
        i += 2
    bpy.ops.wm.read_factory_settings(use_empty=True)
    root = load_json(prefab)["root"]
    # children of the root are placed relative to it; the root itself at the origin
    place(dict(root, name=""), trs({}, {}), poses, "")
    # ground, sun, sky
    bpy.ops.mesh.primitive_plane_add(size=400, location=(0, 0, ground))
    g = bpy.context.active_object
    gm = bpy.data.materials.new("ground")
    gm.use_nodes = True
    gm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.42, 0.40, 0.37, 1)
    g.data.materials.append(gm)
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 4.0
    sun.data.angle = math.radians(3)
    sun.rotation_euler = (math.radians(50), 0, math.radians(-35))
    bpy.context.collection.objects.link(sun)
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.45, 0.6, 0.85, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.8
    bpy.context.scene.world = world
    az, el, dist, tx, ty, tz = cam
    target = Vector((tx, tz, ty))
    d = Vector((math.sin(math.radians(az)) * math.cos(math.radians(el)),
                math.cos(math.radians(az)) * math.cos(math.radians(el)), math.sin(math.radians(el))))
    camo = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    camo.data.lens = 40
    camo.location = target + d * dist
    camo.rotation_euler = (-d).to_track_quat("-Z", "Y").to_euler()
    bpy.context.collection.objects.link(camo)
    sc = bpy.context.scene
    sc.camera = camo
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = 24
    sc.cycles.use_denoising = False
    sc.render.resolution_x, sc.render.resolution_y = size
    sc.render.filepath = out
    sc.view_settings.view_transform = "Standard"
    bpy.ops.render.render(write_still=True)


main()
