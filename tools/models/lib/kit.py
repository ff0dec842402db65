"""Modelling kit for the machines, in the engine's frame: x right, y up, z forward, metres.

Machines are laid out from their prefabs, whose numbers are in the engine's frame, so every helper here
takes engine coordinates and maps them to Blender's (x, y, z) -> (x, z, y) itself (see core.py for the
export's side of that). Pieces are built from Blender primitives and turned by proper rotations, so their
normals stay outward although the mapping is a mirror.

A part is a list of pieces joined into one mesh at export (one draw per material), with its occlusion
baked by rays against the whole part, so a cab darkens the deck under it and a drum its frame.
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

from lib import core, glb

# Colours for names core.PALETTE lacks (the engine takes content/materials/<name>.json where one exists).
core.PALETTE.setdefault("lamp_amber", ((1.0, 0.55, 0.08), 0.0, 0.4))
core.PALETTE.setdefault("lamp_red", ((0.9, 0.1, 0.06), 0.0, 0.4))
core.PALETTE.setdefault("copper", ((0.72, 0.42, 0.24), 0.9, 0.35))


def V(p):
    """Engine point or direction -> Blender vector."""
    return Vector((p[0], p[2], p[1]))


def E(v):
    """Blender vector -> engine tuple."""
    return (v[0], v[2], v[1])


_AXIS = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}


def _dir(axis):
    return Vector(_AXIS[axis]) if isinstance(axis, str) else Vector(axis)


def _basis(axis):
    """A Blender rotation matrix taking Blender's local +Z onto the engine direction `axis`."""
    d = V(_dir(axis)).normalized()
    return d.to_track_quat("Z", "Y").to_matrix().to_4x4()


def _smooth(obj, angle=35):
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(angle)
    for p in obj.data.polygons:
        p.use_smooth = True


def _bevel(obj, width, segments=1, angle=40):
    """Chamfers edges sharper than `angle`; hardened normals keep the flat faces flat and roll the light
    over the chamfer, at no more vertices than the unbevelled box had."""
    _smooth(obj)
    if width <= 0:
        return obj
    mod = obj.modifiers.new("bevel", "BEVEL")
    mod.width = width
    mod.segments = segments
    mod.limit_method = "ANGLE"
    mod.angle_limit = math.radians(angle)
    mod.harden_normals = True
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.modifier_apply(modifier=mod.name)
    return obj


def _mat(obj, mat):
    if not obj.data.use_auto_smooth:
        _smooth(obj)
    obj.data.materials.clear()
    obj.data.materials.append(core.material(mat))
    return obj


def box(size, at=(0, 0, 0), mat="steel_dark", bevel=0.03, segments=1):
    """Axis-aligned box, engine size (x, y, z) centred on `at`, edges chamfered by `bevel`."""
    sx, sy, sz = size
    bpy.ops.mesh.primitive_cube_add(size=1, location=V(at))
    obj = bpy.context.active_object
    obj.scale = (sx, sz, sy)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    _bevel(obj, min(bevel, min(size) * 0.45), segments)
    return _mat(obj, mat)


def obox(size, at, forward, up=(0, 1, 0), mat="steel_dark", bevel=0.03, segments=1):
    """Box whose local z (size[2]) lies along engine `forward` and local y along (the part of) `up`."""
    f = V(forward).normalized()
    u = V(up)
    u = (u - f * u.dot(f)).normalized()
    r = f.cross(u)
    # local Blender axes: X -> r, Y -> f (engine z maps to Blender y), Z -> u (engine y maps to Blender z)
    m = Matrix((r, f, u)).transposed().to_4x4()
    if m.to_3x3().determinant() < 0:
        r = -r
        m = Matrix((r, f, u)).transposed().to_4x4()
    m.translation = V(at)
    bpy.ops.mesh.primitive_cube_add(size=1)
    obj = bpy.context.active_object
    obj.scale = (size[0], size[2], size[1])
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    _bevel(obj, min(bevel, min(size) * 0.45), segments)
    obj.matrix_world = m
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    return _mat(obj, mat)


def pane(width, height, at, normal, mat="glass", up=(0, 1, 0)):
    """A one-sided rectangle facing engine `normal` (glazing: from inside a cab it is culled, so a camera
    seated there looks out through it). `width` runs across `up`, `height` along it."""
    n = V(normal).normalized()
    u = V(up)
    u = (u - n * u.dot(n)).normalized()
    r = u.cross(n)
    m = Matrix((r, u, n)).transposed().to_4x4()
    m.translation = V(at)
    bpy.ops.mesh.primitive_plane_add(size=1)
    obj = bpy.context.active_object
    obj.scale = (width, height, 1)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    obj.matrix_world = m
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    return _mat(obj, mat)


def drop_faces(obj, normal, limit=0.9):
    """Removes the faces that look along engine `normal` (a plate's inner side where a camera sits, so
    from inside it is open while from outside it looks whole)."""
    n = V(normal).normalized()
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bmesh.ops.delete(bm, geom=[f for f in bm.faces if f.normal.dot(n) > limit], context="FACES")
    bm.to_mesh(obj.data)
    bm.free()
    return obj


def cyl(radius, length, at=(0, 0, 0), axis="x", mat="steel_dark", verts=16, bevel=0.0, r2=None):
    """Cylinder (or cone frustum with end radius r2) along engine `axis`, centred on `at`."""
    if r2 is None:
        bpy.ops.mesh.primitive_cylinder_add(radius=radius, depth=length, vertices=verts)
    else:
        bpy.ops.mesh.primitive_cone_add(radius1=radius, radius2=r2, depth=length, vertices=verts)
    obj = bpy.context.active_object
    m = _basis(axis)
    m.translation = V(at)
    obj.matrix_world = m
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    _bevel(obj, bevel, 1, 30)
    return _mat(obj, mat)


def bar(a, b, t, mat="steel_dark", round_=False, verts=8):
    """Square (or round) bar of thickness t from engine point a to b."""
    a, b = Vector(a), Vector(b)
    d = b - a
    if round_:
        return cyl(t / 2, d.length, (a + b) / 2, d, mat, verts)
    up = (0, 1, 0) if abs(d.normalized().y) < 0.95 else (1, 0, 0)
    return obox((t, t, d.length), (a + b) / 2, d, up, mat, bevel=0)


def prism(profile, depth, at=(0, 0, 0), axis="x", mat="steel_dark", bevel=0.02, segments=1):
    """A 2-D outline extruded `depth` along engine `axis`, centred on `at`.

    axis "x": profile points are (z, y); axis "z": (x, y); axis "y": (x, z). Convex or concave, any winding.
    """
    # consecutive repeats (a clipped outline has them) would make zero-length edges whose faces have no
    # normal
    clean = []
    for q in profile:
        if not clean or abs(q[0] - clean[-1][0]) > 1e-6 or abs(q[1] - clean[-1][1]) > 1e-6:
            clean.append(q)
    while len(clean) > 1 and abs(clean[0][0] - clean[-1][0]) < 1e-6 and abs(clean[0][1] - clean[-1][1]) < 1e-6:
        clean.pop()
    profile = clean
    bm = bmesh.new()
    h = depth / 2
    n = V(_AXIS[axis])
    base = []
    for u, v in profile:
        if axis == "x":
            p = (0, v, u)
        elif axis == "z":
            p = (u, v, 0)
        else:
            p = (u, 0, v)
        base.append(V(p) + V(at))
    # caps and sides made one by one, in a fixed order (an extrude orders its new faces differently from
    # run to run, and the files must come out the same)
    lo = [bm.verts.new(q - n * h) for q in base]
    hi = [bm.verts.new(q + n * h) for q in base]
    bm.faces.new(lo)
    bm.faces.new(hi[::-1])
    k = len(base)
    for i in range(k):
        j = (i + 1) % k
        bm.faces.new((lo[j], lo[i], hi[i], hi[j]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    me = bpy.data.meshes.new("prism")
    bm.to_mesh(me)
    bm.free()
    me.update()  # normals are cached lazily; an un-updated mesh hands out whatever was in memory
    obj = bpy.data.objects.new("prism", me)
    bpy.context.collection.objects.link(obj)
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    _bevel(obj, bevel, segments, 30)
    return _mat(obj, mat)


def tube(outer, inner, length, at=(0, 0, 0), axis="x", mat="steel_dark", verts=16):
    """Hollow cylinder built directly (no boolean): outer and inner walls and two ring faces."""
    bm = bmesh.new()
    rings = []
    for z in (-length / 2, length / 2):
        for r in (outer, inner):
            ring = [bm.verts.new((r * math.cos(2 * math.pi * i / verts), r * math.sin(2 * math.pi * i / verts), z))
                    for i in range(verts)]
            rings.append(ring)
    o0, i0, o1, i1 = rings
    for k in range(verts):
        j = (k + 1) % verts
        bm.faces.new((o0[k], o0[j], o1[j], o1[k]))
        bm.faces.new((i0[j], i0[k], i1[k], i1[j]))
        bm.faces.new((o0[j], o0[k], i0[k], i0[j]))
        bm.faces.new((o1[k], o1[j], i1[j], i1[k]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    me = bpy.data.meshes.new("tube")
    bm.to_mesh(me)
    bm.free()
    me.update()  # normals are cached lazily; an un-updated mesh hands out whatever was in memory
    obj = bpy.data.objects.new("tube", me)
    bpy.context.collection.objects.link(obj)
    m = _basis(axis)
    m.translation = V(at)
    obj.matrix_world = m
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    return _mat(obj, mat)


def torus(major, minor, at=(0, 0, 0), axis="x", mat="rubber", major_segments=20, minor_segments=6):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=major_segments,
                                     minor_segments=minor_segments)
    obj = bpy.context.active_object
    m = _basis(axis)
    m.translation = V(at)
    obj.matrix_world = m
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    return _mat(obj, mat)


def sphere(radius, at=(0, 0, 0), mat="steel_dark", segments=10, rings=6):
    bpy.ops.mesh.primitive_uv_sphere_add(radius=radius, location=V(at), segments=segments, ring_count=rings)
    return _mat(bpy.context.active_object, mat)


def transform(objs, rotate_x_deg=0.0, rotate_y_deg=0.0, rotate_z_deg=0.0, translate=(0, 0, 0), pivot=(0, 0, 0)):
    """Turns pieces about an engine pivot the way the engine turns an object by those euler angles
    (left-handed: positive x pitches +z down towards -y, positive y yaws +z towards +x), then moves them."""
    objs = objs if isinstance(objs, (list, tuple)) else [objs]
    # Engine rotations are left-handed about engine axes; after the mirror to Blender they are right-handed
    # rotations about the mapped axes with the opposite sign.
    rx = Matrix.Rotation(-math.radians(rotate_x_deg), 4, V((1, 0, 0)))
    ry = Matrix.Rotation(-math.radians(rotate_y_deg), 4, V((0, 1, 0)))
    rz = Matrix.Rotation(-math.radians(rotate_z_deg), 4, V((0, 0, 1)))
    p = V(pivot)
    m = Matrix.Translation(V(translate)) @ Matrix.Translation(p) @ ry @ rx @ rz @ Matrix.Translation(-p)
    for o in objs:
        o.matrix_world = m @ o.matrix_world
        bpy.ops.object.select_all(action="DESELECT")
        o.select_set(True)
        bpy.context.view_layer.objects.active = o
        bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    return objs


def mirror_x(objs):
    """Copies of the pieces mirrored across the machine's centre plane (x = 0)."""
    out = []
    for o in objs:
        c = o.copy()
        c.data = o.data.copy()
        bpy.context.collection.objects.link(c)
        c.matrix_world = Matrix.Scale(-1, 4, Vector((1, 0, 0))) @ c.matrix_world
        bpy.ops.object.select_all(action="DESELECT")
        c.select_set(True)
        bpy.context.view_layer.objects.active = c
        bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
        # a mirror turns faces inside out
        bm = bmesh.new()
        bm.from_mesh(c.data)
        bmesh.ops.reverse_faces(bm, faces=bm.faces)
        bm.to_mesh(c.data)
        bm.free()
        out.append(c)
    return out


def copy(objs, translate=(0, 0, 0)):
    out = []
    for o in objs if isinstance(objs, (list, tuple)) else [objs]:
        c = o.copy()
        c.data = o.data.copy()
        bpy.context.collection.objects.link(c)
        c.matrix_world = Matrix.Translation(V(translate)) @ c.matrix_world
        bpy.ops.object.select_all(action="DESELECT")
        c.select_set(True)
        bpy.context.view_layer.objects.active = c
        bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
        out.append(c)
    return out


# ---------------------------------------------------------------------------------------------------------
# Occlusion and export


def bake_ray_occlusion(obj, distance=1.2, rays=14, strength=0.75, floor=None):
    """Per-corner ambient occlusion by rays against the whole part (and an optional ground plane at engine
    height `floor`), into the colour attribute exported as COLOR_0. Corners of hard edges get their own
    value, so a face against a wall darkens without bleeding round the edge. Reads the mesh through flat
    arrays only (its colour layer made first), which keeps the result the same from run to run."""
    import numpy as np

    me = obj.data
    if not me.vertex_colors:
        me.vertex_colors.new(name="Col")
    layer = me.vertex_colors.active
    me.calc_normals_split()
    nv, nl, npoly = len(me.vertices), len(me.loops), len(me.polygons)
    co = np.empty(nv * 3)
    me.vertices.foreach_get("co", co)
    co = co.reshape(-1, 3)
    lnorm = np.empty(nl * 3)
    me.loops.foreach_get("normal", lnorm)
    lnorm = lnorm.reshape(-1, 3)
    lvert = np.empty(nl, dtype=np.int64)
    me.loops.foreach_get("vertex_index", lvert)
    start = np.empty(npoly, dtype=np.int64)
    count = np.empty(npoly, dtype=np.int64)
    me.polygons.foreach_get("loop_start", start)
    me.polygons.foreach_get("loop_total", count)
    polys = [[int(lvert[k]) for k in range(st, st + c)] for st, c in zip(start, count)]
    tree = BVHTree.FromPolygons([Vector(p) for p in co], polys, all_triangles=False)
    golden = math.pi * (3 - math.sqrt(5))
    dirs = []
    for i in range(rays):  # cosine-ish hemisphere about +Z
        z = 1 - (i + 0.5) / rays
        r = math.sqrt(max(0.0, 1 - z * z))
        dirs.append(Vector((r * math.cos(golden * i), r * math.sin(golden * i), z)))
    cache = {}
    values = np.empty(nl)
    for li in range(nl):
        n = Vector(lnorm[li]).normalized()
        key = (int(lvert[li]), round(n.x, 2), round(n.y, 2), round(n.z, 2))
        v = cache.get(key)
        if v is None:
            p = Vector(co[lvert[li]]) + n * 0.004
            rot = n.to_track_quat("Z", "Y").to_matrix()
            hit = 0.0
            for d in dirs:
                w = rot @ d
                loc, _, _, dist = tree.ray_cast(p, w, distance)
                if loc is not None:
                    hit += 1.0 - 0.5 * (dist / distance)
                elif floor is not None and w.z < -1e-3:  # Blender z is engine y
                    t = (floor - p.z) / w.z
                    if 0 < t < distance:
                        hit += 1.0 - 0.5 * (t / distance)
            v = 1.0 - strength * (hit / rays)
            cache[key] = v
        values[li] = v
    # the engine reads vertex colours as sRGB and turns them linear before they multiply the surface: store
    # the occlusion factor encoded, so a corner darkens by what was baked and no more
    values = np.where(values <= 0.0031308, values * 12.92, 1.055 * np.power(np.maximum(values, 0.0), 1 / 2.4) - 0.055)
    rgba = np.repeat(values[:, None], 4, axis=1)
    rgba[:, 3] = 1.0
    layer.data.foreach_set("color", rgba.ravel())


def export_part(pieces, filename, pivot=(0, 0, 0), scale=None, ao=True, ao_distance=1.2, floor=None,
                first_material=None, smooth_angle=40):
    """Joins the pieces into one part whose origin is the engine point `pivot` (the prefab object's own
    pivot, in the frame the pieces were built in), bakes occlusion, and writes content/models/<filename>.

    `scale` (engine x, y, z) divides the vertices, for a part drawn on an object that carries that scale.
    `first_material` puts that material's sub-mesh first (code colours a renderer's first material).
    """
    pieces = [p for p in pieces if p is not None]
    obj = core.join(pieces, filename.split("/")[-1].replace(".glb", ""))
    me = obj.data
    # merge duplicate slots left by the join (one sub-mesh per material)
    names = []
    remap = []
    for slot in me.materials:
        nm = slot.name if slot else "steel_dark"
        if nm not in names:
            names.append(nm)
        remap.append(names.index(nm))
    if first_material and first_material in names:
        names.remove(first_material)
        names.insert(0, first_material)
        remap = [names.index(me.materials[i].name) for i in range(len(me.materials))]
    index = [remap[p.material_index] for p in me.polygons]
    me.materials.clear()  # (this resets every face's material index)
    for nm in names:
        me.materials.append(core.material(nm))
    for p, i in zip(me.polygons, index):
        p.material_index = i
    # move the pivot to the origin, divide by the carrying object's scale
    off = V(pivot)
    m = Matrix.Translation(-off) @ obj.matrix_world  # the join keeps the first piece's origin
    if scale:
        s = V(scale)
        m = Matrix.Diagonal((1 / s.x, 1 / s.y, 1 / s.z, 1)) @ m
    me.transform(m)
    obj.matrix_world = Matrix.Identity(4)
    # triangulate now (keeping the hardened normals), so occlusion is baked on the corners that are exported
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    tri = obj.modifiers.new("tri", "TRIANGULATE")
    tri.keep_custom_normals = True
    tri.quad_method = "FIXED"  # the "beauty" choice of diagonals varies from run to run; the files must not
    tri.ngon_method = "CLIP"
    bpy.ops.object.modifier_apply(modifier=tri.name)
    uv_project(obj)
    if ao:
        fl = None
        if floor is not None:
            fl = (floor - pivot[1]) / (scale[1] if scale else 1)
        bake_ray_occlusion(obj, ao_distance / (min(scale) if scale else 1), floor=fl)
    path = core.export(filename, [obj], tangents=False)
    glb.compact(path)
    tris = core.triangles([obj])
    return obj, tris


def uv_project(obj, metres=1.0):
    """Box-projected UVs in metres, the projection chosen by each corner's normal rather than its face's,
    so a chamfer shares its corners (and UVs) with the faces either side."""
    me = obj.data
    me.calc_normals_split()
    if not me.uv_layers:
        me.uv_layers.new(name="UVMap")
    uv = me.uv_layers.active.data
    for i, loop in enumerate(me.loops):
        n = loop.normal
        p = me.vertices[loop.vertex_index].co
        ax = max(range(3), key=lambda k: abs(n[k]))
        if ax == 0:
            uv[i].uv = (p.y / metres, p.z / metres)
        elif ax == 1:
            uv[i].uv = (p.x / metres, p.z / metres)
        else:
            uv[i].uv = (p.x / metres, p.y / metres)


def clear():
    """Removes every object (between the parts of one generator)."""
    for o in list(bpy.data.objects):
        bpy.data.objects.remove(o, do_unlink=True)
    for m in list(bpy.data.meshes):
        bpy.data.meshes.remove(m)
