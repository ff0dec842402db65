"""Shared building blocks for the model generators (run inside Blender: blender -b --factory-startup -P x.py).

Axes: author every model in Blender's frame with X right, Y forward and Z up, in metres. The glTF export
(+Y up) and the engine's loader turn that into the engine's frame: Blender X -> engine X, Blender Z ->
engine Y (up), Blender Y -> engine Z (forward). So a machine that faces the engine's +Z faces Blender's +Y.

Materials are named after content material files (content/materials/<name>.json): the engine uses that
file's textures and settings for a glTF material of the same name, so the .glb files carry geometry only
and stay small. Each material still gets a base colour, metallic and roughness, used when no such file
exists.
"""
import math
import os
import sys

import bpy
import bmesh
from mathutils import Vector, Matrix

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
MODELS_DIR = os.path.join(REPO, "content", "models")

# name: (sRGB base colour, metallic, roughness). Names match content/materials/*.json where one exists.
PALETTE = {
    "paint_yellow": ((0.95, 0.71, 0.11), 0.3, 0.45),
    "paint_orange": ((0.93, 0.42, 0.09), 0.3, 0.45),
    "paint_red": ((0.70, 0.12, 0.08), 0.3, 0.5),
    "paint_blue": ((0.16, 0.36, 0.66), 0.3, 0.45),
    "paint_white": ((0.88, 0.89, 0.88), 0.2, 0.5),
    "steel_dark": ((0.22, 0.23, 0.25), 0.8, 0.5),
    "steel_bare": ((0.55, 0.56, 0.57), 0.9, 0.35),
    "rubber": ((0.06, 0.06, 0.065), 0.0, 0.85),
    "glass": ((0.35, 0.50, 0.58), 0.0, 0.08),
    "chrome": ((0.80, 0.80, 0.82), 1.0, 0.15),
    "hull_primer": ((0.50, 0.18, 0.12), 0.2, 0.65),
    "hull_grey": ((0.48, 0.50, 0.52), 0.6, 0.5),
    "concrete": ((0.70, 0.68, 0.64), 0.0, 0.9),
    "asphalt": ((0.20, 0.20, 0.21), 0.0, 0.9),
    "timber": ((0.45, 0.31, 0.18), 0.0, 0.8),
    "corrugated": ((0.62, 0.65, 0.66), 0.6, 0.5),
    "lamp_glow": ((1.0, 0.92, 0.7), 0.0, 0.5),
    "black": ((0.03, 0.03, 0.03), 0.0, 0.7),
}


def reset():
    """An empty scene with no default cube, camera or light."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.objects):
        for item in list(block):
            block.remove(item)


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def material(name):
    """The named material, made once per file from PALETTE (unknown names are grey)."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    colour, metallic, roughness = PALETTE.get(name, ((0.5, 0.5, 0.5), 0.0, 0.7))
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (*[srgb_to_linear(c) for c in colour], 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if name == "lamp_glow":
        bsdf.inputs["Emission"].default_value = (1.0, 0.85, 0.55, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 3.0
    return mat


def _finish(obj, mat, name):
    obj.name = name or obj.name
    obj.data.name = obj.name
    if mat:
        obj.data.materials.clear()
        obj.data.materials.append(material(mat) if isinstance(mat, str) else mat)
    return obj


def box(size, location=(0, 0, 0), mat=None, bevel=0.02, name=None, rotation=(0, 0, 0)):
    """A box of `size` (x, y, z metres) centred on `location`, its edges bevelled by `bevel` metres."""
    bpy.ops.mesh.primitive_cube_add(size=1, location=location, rotation=rotation)
    obj = bpy.context.active_object
    obj.scale = size
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    if bevel > 0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = min(bevel, min(size) * 0.45)
        mod.segments = 2
        mod.limit_method = "ANGLE"
        bpy.ops.object.modifier_apply(modifier=mod.name)
    return _finish(obj, mat, name)


def cylinder(radius, depth, location=(0, 0, 0), rotation=(0, 0, 0), mat=None, vertices=16, name=None, bevel=0.0):
    """A cylinder along its local Z, centred on `location`; rotation in radians (X, Y, Z)."""
    bpy.ops.mesh.primitive_cylinder_add(radius=radius, depth=depth, vertices=vertices, location=location,
                                        rotation=rotation)
    obj = bpy.context.active_object
    if bevel > 0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 2
        mod.limit_method = "ANGLE"
        bpy.ops.object.modifier_apply(modifier=mod.name)
    return _finish(obj, mat, name)


def tube(outer, inner, depth, location=(0, 0, 0), rotation=(0, 0, 0), mat=None, vertices=16, name=None):
    """A hollow cylinder (pipe, drum rim) along its local Z."""
    o = cylinder(outer, depth, location, rotation, mat, vertices, name)
    i = cylinder(inner, depth * 1.01, location, rotation, None, vertices)
    mod = o.modifiers.new("hole", "BOOLEAN")
    mod.object = i
    mod.operation = "DIFFERENCE"
    bpy.context.view_layer.objects.active = o
    bpy.ops.object.modifier_apply(modifier=mod.name)
    bpy.data.objects.remove(i, do_unlink=True)
    return o


def beam(a, b, thickness, mat=None, name=None, round_=False):
    """A square (or round) bar from point a to point b."""
    a, b = Vector(a), Vector(b)
    d = b - a
    length = d.length
    mid = (a + b) / 2
    rot = d.to_track_quat("Z", "Y").to_euler()
    if round_:
        return cylinder(thickness / 2, length, mid, rot, mat, 8, name)
    obj = box((thickness, thickness, length), mid, mat, bevel=0, name=name, rotation=rot)
    return obj


def join(objects, name):
    """Joins meshes into one object (one draw per material in the engine)."""
    objects = [o for o in objects if o is not None]
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    if len(objects) > 1:
        bpy.ops.object.join()
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    return obj


def uv_box_project(obj, metres_per_unit=1.0):
    """World-scale box-projected UVs, so tiling textures keep their size across parts."""
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    uv = bm.loops.layers.uv.verify()
    for face in bm.faces:
        n = face.normal
        ax = max(range(3), key=lambda i: abs(n[i]))
        for loop in face.loops:
            p = obj.matrix_world @ loop.vert.co
            if ax == 0:
                loop[uv].uv = (p.y / metres_per_unit, p.z / metres_per_unit)
            elif ax == 1:
                loop[uv].uv = (p.x / metres_per_unit, p.z / metres_per_unit)
            else:
                loop[uv].uv = (p.x / metres_per_unit, p.y / metres_per_unit)
    bm.to_mesh(obj.data)
    bm.free()


def bake_vertex_occlusion(obj, strength=0.6):
    """Cheap per-vertex ambient occlusion (dirt) into the mesh's colour attribute, exported as COLOR_0."""
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    if not obj.data.vertex_colors:
        obj.data.vertex_colors.new(name="Col")
    bpy.ops.object.mode_set(mode="VERTEX_PAINT")
    bpy.ops.paint.vertex_color_dirt(blur_strength=1.0, blur_iterations=1, clean_angle=3.14159,
                                    dirt_angle=0.0, dirt_only=False, normalize=True)
    bpy.ops.object.mode_set(mode="OBJECT")
    # Lift the result so occlusion darkens by at most `strength`.
    layer = obj.data.vertex_colors.active
    for d in layer.data:
        v = d.color[0]
        v = 1.0 - strength * (1.0 - v)
        d.color = (v, v, v, 1.0)


def smooth(obj, angle_deg=35):
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(angle_deg)
    for p in obj.data.polygons:
        p.use_smooth = True


def triangles(objects=None):
    objects = objects or [o for o in bpy.data.objects if o.type == "MESH"]
    n = 0
    for o in objects:
        for p in o.data.polygons:
            n += len(p.vertices) - 2
    return n


def export(filename, objects=None, vertex_colors=True, tangents=True):
    """Writes content/models/<filename>.glb with the given objects (every mesh by default), each a node
    named after its object, with normals, UVs, vertex colours and (unless told not to: they take a quarter
    of a file and only normal maps use them) tangents."""
    os.makedirs(os.path.dirname(os.path.join(MODELS_DIR, filename)), exist_ok=True)
    path = os.path.join(MODELS_DIR, filename if filename.endswith(".glb") else filename + ".glb")
    bpy.ops.object.select_all(action="DESELECT")
    objects = objects or [o for o in bpy.data.objects if o.type in ("MESH", "EMPTY")]
    for o in objects:
        o.select_set(True)
        if tangents and o.type == "MESH" and not any(m.type == "TRIANGULATE" for m in o.modifiers):
            o.modifiers.new("triangulate", "TRIANGULATE")  # tangents need triangles; applied on export
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_yup=True,
                              export_apply=True, export_normals=True, export_tangents=tangents,
                              export_colors=vertex_colors, export_texcoords=True, export_materials="EXPORT")
    print(f"wrote {path}: {triangles([o for o in objects if o.type == 'MESH'])} triangles")
    return path
