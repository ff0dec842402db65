"""Building blocks for the yard's scenery and the ship (run inside Blender with core.py).

Everything here is written in the ENGINE's frame, in metres: x right, y up, z forward, the frame of
content/scenes/*.json. `Builder` converts to Blender's frame (x, z, y) itself, so a generator can copy
positions straight from the scene file. A Builder collects faces per material into one mesh, which the
engine draws with one call per material; `finish_areas` hands the same faces out as several meshes, one
per area of the scenery, so that the engine culls each area on its own.

UVs are box-projected in world metres (a face's dominant axis picks the plane), so a material's "scale"
is one over its texture's tile size in metres. Vertex colours carry a cheap ground occlusion (darker near
the floor and under overhangs the generator marks), exported as COLOR_0.
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

import core


def to_blender(p):
    """Engine (x, y, z) to Blender (x, y, z): engine y is Blender z, engine z is Blender y."""
    return Vector((p[0], p[2], p[1]))


def yaw_matrix(deg):
    # Engine yaw turns +z towards +x; in Blender's frame that is a turn of -deg about +z.
    return Matrix.Rotation(math.radians(-deg), 4, "Z")


# Materials the yard adds to core.PALETTE (sRGB colour, metallic, roughness), for previews and for
# engines without the content material file.
YARD_PALETTE = {
    "gravel": ((0.52, 0.50, 0.47), 0.0, 0.95),
    "grass": ((0.30, 0.45, 0.20), 0.0, 0.95),
    "rust": ((0.50, 0.27, 0.13), 0.2, 0.9),
    "tree_bark": ((0.36, 0.27, 0.19), 0.0, 0.9),
    "tree_leaves": ((0.28, 0.45, 0.18), 0.0, 0.8),
    "road_marking": ((0.91, 0.91, 0.89), 0.0, 0.6),
    "safety_marking": ((0.94, 0.72, 0.12), 0.0, 0.6),
    "steel_plate": ((0.64, 0.29, 0.18), 0.2, 0.65),
    "paint": ((1.0, 1.0, 1.0), 0.3, 0.45),
}

# Tints for the white "paint" and "road_marking" materials (sRGB multipliers): many paints, one draw.
YELLOW = (0.95, 0.71, 0.11)
ORANGE = (0.93, 0.42, 0.09)
RED = (0.70, 0.12, 0.08)
BLUE = (0.16, 0.36, 0.66)
WHITE = (0.88, 0.89, 0.88)
GREEN = (0.20, 0.45, 0.30)
RUST_BROWN = (0.55, 0.30, 0.16)


class tinted:
    """with tinted(b, YELLOW): faces drawn inside get that tint."""

    def __init__(self, b, tint):
        self.b, self.tint = b, tint

    def __enter__(self):
        self.prev, self.b.tint = self.b.tint, self.tint

    def __exit__(self, *a):
        self.b.tint = self.prev
core.PALETTE.update({k: v for k, v in YARD_PALETTE.items() if k not in core.PALETTE})


class Builder:
    """Accumulates geometry per material; `finish` makes one object with one material slot each."""

    def __init__(self, name):
        self.name = name
        self.origin = (0.0, 0.0, 0.0)  # engine offset added to every point: draw a piece in its own frame
        self.tint = None  # sRGB multiplier for the faces drawn while set (one material, many paints)
        self.ground_ao = True  # darken faces near the floor (off for decals on the floor and quay walls)
        self.bottoms = True  # boxes keep their downward face (False for pieces standing on something)
        self.bm = bmesh.new()
        self.materials = []
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.shade = []  # (face, occlusion multiplier) marks from generators
        # Each primitive is one piece: `finish_areas` keeps a piece whole and sorts it into an area by where
        # it stands (a face's piece is kept through triangulation in this layer).
        self.piece = self.bm.faces.layers.int.new("piece")
        self.pieces = []  # per piece: (min, max) corners in Blender's frame

    def _tb(self, p):
        o = self.origin
        return to_blender((p[0] + o[0], p[1] + o[1], p[2] + o[2]))

    def _mat(self, name):
        if name not in self.materials:
            self.materials.append(name)
        return self.materials.index(name)

    def _take(self, geom_faces, mat, uv_scale=1.0, occl=1.0):
        mi = self._mat(mat)
        pid = len(self.pieces)
        lo, hi = [math.inf] * 3, [-math.inf] * 3
        for f in geom_faces:
            f.material_index = mi
            f.smooth = False
            f[self.piece] = pid
            self.shade.append((f, occl, uv_scale, self.tint, self.ground_ao))
            for v in f.verts:
                for i in range(3):
                    lo[i], hi[i] = min(lo[i], v.co[i]), max(hi[i], v.co[i])
        self.pieces.append((lo, hi))
        return geom_faces

    # ------------------------------------------------------------------ primitives (engine frame)
    def _faces_of(self, verts):
        return list({f for v in verts for f in v.link_faces})

    def box(self, center, size, mat, yaw=0.0, bevel=0.0, occl=1.0, pitch=0.0, roll=0.0):
        """A box of size (x, y, z) metres at center, turned by pitch (about x), roll (about z) and yaw;
        `bevel` chamfers every edge by that many metres."""
        sx, sy, sz = size
        m = Matrix.Translation(self._tb(center)) @ yaw_matrix(yaw) @ \
            Matrix.Rotation(math.radians(-roll), 4, "Y") @ Matrix.Rotation(math.radians(pitch), 4, "X") @ \
            Matrix.Diagonal((sx, sz, sy, 1.0))
        verts = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)["verts"]
        faces = self._faces_of(verts)
        if not self.bottoms:
            # The face looking down is never seen on things standing on the floor; a software rasteriser
            # still sets every triangle up, so leave it out.
            down = [f for f in faces if f.normal_update() or f.normal.z < -0.99]
            bmesh.ops.delete(self.bm, geom=down, context="FACES_ONLY")
            faces = [f for f in faces if f.is_valid]
        if bevel > 0:
            mi = self._mat(mat)
            for f in faces:
                f.material_index = mi
            edges = list({e for v in verts for e in v.link_edges})
            w = min(bevel, min(size) * 0.4)
            res = bmesh.ops.bevel(self.bm, geom=edges, offset=w, segments=1, affect="EDGES", profile=0.5,
                                  clamp_overlap=True)
            faces = self._faces_of(res["verts"])
        return self._take(faces, mat, occl=occl)

    def beam(self, a, b, thickness, mat, depth=None, occl=1.0):
        """A square bar (thickness x depth section) from a to b (engine points)."""
        a, b = self._tb(a), self._tb(b)
        d = b - a
        length = d.length
        if length < 1e-6:
            return []
        q = d.to_track_quat("Z", "Y")
        m = Matrix.Translation((a + b) / 2) @ q.to_matrix().to_4x4() @ \
            Matrix.Diagonal((thickness, depth or thickness, length, 1.0))
        verts = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)["verts"]
        return self._take(self._faces_of(verts), mat, occl=occl)

    def cylinder(self, center, radius, height, mat, segments=12, axis="y", cap=True, yaw=0.0, occl=1.0,
                 radius2=None):
        """A cylinder (or a cone, with radius2) along the engine axis given."""
        rot = {"y": Matrix.Identity(4), "x": Matrix.Rotation(math.radians(90), 4, "Y"),
               "z": Matrix.Rotation(math.radians(-90), 4, "X")}[axis]
        m = Matrix.Translation(self._tb(center)) @ yaw_matrix(yaw) @ rot
        verts = bmesh.ops.create_cone(self.bm, cap_ends=cap, cap_tris=False, segments=segments, radius1=radius,
                                      radius2=radius if radius2 is None else radius2, depth=height,
                                      matrix=m)["verts"]
        faces = self._take(self._faces_of(verts), mat, occl=occl)
        for f in faces:
            f.smooth = len(f.verts) == 4  # the side is smooth, the caps flat
        return faces

    def sphere(self, center, radius, mat, subdiv=1, scale=(1, 1, 1), occl=1.0, jitter=0.0, seed=0):
        m = Matrix.Translation(self._tb(center)) @ Matrix.Diagonal((scale[0], scale[2], scale[1], 1.0))
        verts = bmesh.ops.create_icosphere(self.bm, subdivisions=subdiv, radius=radius, matrix=m)["verts"]
        if jitter:
            import random
            rnd = random.Random(seed)
            c = self._tb(center)
            for v in verts:
                v.co = c + (v.co - c) * (1.0 + rnd.uniform(-jitter, jitter))
        faces = self._take(self._faces_of(verts), mat, occl=occl)
        for f in faces:
            f.smooth = True
        return faces

    def _poly(self, pts_blender):
        vs = [self.bm.verts.new(p) for p in pts_blender]
        return self.bm.faces.new(vs), vs

    def prism(self, outline, y0, y1, mat, occl=1.0):
        """A vertical prism: outline is a list of engine (x, z) points in either winding, extruded from
        height y0 to y1."""
        bot = [self.bm.verts.new(self._tb((x, y0, z))) for x, z in outline]
        top = [self.bm.verts.new(self._tb((x, y1, z))) for x, z in outline]
        n = len(outline)
        faces = [self.bm.faces.new(top), self.bm.faces.new(list(reversed(bot)))]
        for i in range(n):
            j = (i + 1) % n
            faces.append(self.bm.faces.new((bot[i], bot[j], top[j], top[i])))
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        return self._take(faces, mat, occl=occl)

    def quad(self, pts, mat, occl=1.0, up=None):
        """A flat polygon through engine points; `up` (an engine vector) picks the side it faces."""
        f, _ = self._poly([self._tb(p) for p in pts])
        f.normal_update()
        if up is not None and f.normal.dot(to_blender(up)) < 0:
            f.normal_flip()
        return self._take([f], mat, occl=occl)

    def loft(self, rings, mat, close_start=False, close_end=False, smooth=True, occl=1.0, outward=None):
        """Skins a list of rings (each a list of engine points, same count) into a strip of quads.
        `outward(face_center_engine)` gives the direction the faces should face, when given."""
        vr = [[self.bm.verts.new(self._tb(p)) for p in ring] for ring in rings]
        n = len(rings[0])
        faces = []
        for a, b in zip(vr, vr[1:]):
            for i in range(n - 1):
                faces.append(self.bm.faces.new((a[i], a[i + 1], b[i + 1], b[i])))
        if close_start:
            faces.append(self.bm.faces.new(vr[0]))
        if close_end:
            faces.append(self.bm.faces.new(list(reversed(vr[-1]))))
        if outward:
            for f in faces:
                f.normal_update()
                c = f.calc_center_median()
                want = to_blender(outward((c.x, c.z, c.y)))
                if f.normal.dot(want) < 0:
                    f.normal_flip()
        faces = self._take(faces, mat, occl=occl)
        for f in faces:
            f.smooth = smooth
        return faces

    # ------------------------------------------------------------------ finishing
    def finish(self, ground_ao=1.2, ground_y=0.0, ao_min=0.55):
        """UVs in metres, occlusion and tint colours per vertex, one object."""
        colours = self._shade_and_triangulate(ground_ao, ground_y, ao_min)
        self.bm.faces.layers.int.remove(self.piece)
        return self._object(self.name, self.bm, colours)

    def _shade_and_triangulate(self, ground_ao, ground_y, ao_min):
        """UVs and per-vertex colours (returned, by vertex index), then triangles."""
        bm = self.bm
        bm.normal_update()
        bm.verts.index_update()
        colours = [(1.0, 1.0, 1.0)] * len(bm.verts)
        for f, occl, uv_scale, tint, ao in self.shade:
            if not f.is_valid:
                continue
            n = f.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            t = tint or (1.0, 1.0, 1.0)
            for loop in f.loops:
                p = loop.vert.co
                if ax == 0:
                    uv = (p.y * (1 if n[0] > 0 else -1), p.z)
                elif ax == 1:
                    uv = (p.x * (-1 if n[1] > 0 else 1), p.z)
                else:
                    uv = (p.x, p.y)
                loop[self.uv].uv = (uv[0] * uv_scale, uv[1] * uv_scale)
                h = p.z - ground_y
                g = ao_min + (1 - ao_min) * min(1.0, max(0.0, h / ground_ao)) if ground_ao > 0 and ao else 1.0
                v = max(0.0, min(1.0, g * occl))
                colours[loop.vert.index] = (v * t[0], v * t[1], v * t[2])
        bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="BEAUTY", ngon_method="BEAUTY")
        return colours

    def _object(self, name, bm, colours, materials=None):
        """One object of `bm`'s faces (freed) with `colours` by vertex index and a slot per material."""
        me = bpy.data.meshes.new(name)
        bm.to_mesh(me)
        bm.free()
        # Colours per vertex (every primitive has its own vertices): Blender 3.4's glTF exporter mixes up
        # per-corner colours between faces, per-vertex ones it writes as they are.
        for layer in list(me.color_attributes):
            me.color_attributes.remove(layer)
        attr = me.color_attributes.new("Col", "BYTE_COLOR", "POINT")
        flat = []
        for c in colours:
            flat.extend((c[0], c[1], c[2], 1.0))
        attr.data.foreach_set("color_srgb" if hasattr(attr.data[0], "color_srgb") else "color", flat) if colours else None
        obj = bpy.data.objects.new(name, me)
        bpy.context.scene.collection.objects.link(obj)
        for m in materials if materials is not None else self.materials:
            me.materials.append(core.material(m))
        me.use_auto_smooth = True
        me.auto_smooth_angle = math.radians(40)
        return obj

    def finish_areas(self, ground_ao=1.2, ground_y=0.0, ao_min=0.55, area_triangles=2500, wide=30.0):
        """As `finish`, but the faces go into several objects, each an area of the scenery with tight
        bounds, so the engine culls and orders them one by one: pieces wider than `wide` metres (the
        ground's long strips, the wall's coping) make "<name> Ground"; the rest is halved across its
        longer side at the triangle median until an area holds at most `area_triangles` triangles
        ("<name> Area 1", "2", ... in the order of the halving). A piece is never cut: it belongs to the
        area its middle stands in, and its area's bounds grow to hold it."""
        # Faces looking down from the floor itself (the undersides of everything standing on it) are
        # never seen from above it: a software rasteriser would still set each one up in every pass.
        # Decals and the basin (drawn without ground occlusion) keep theirs.
        bm = self.bm
        hidden = {f for f, _, _, _, ao in self.shade if ao and f.is_valid and f.normal_update() is None and
                  f.normal.z < -0.99 and all(abs(v.co.z - ground_y) < 0.01 for v in f.verts)}
        bmesh.ops.delete(bm, geom=list(hidden), context="FACES_ONLY")
        self.shade = [entry for entry in self.shade if entry[0].is_valid]
        print(f"{self.name}: {len(hidden)} faces under the floor left out")
        colours = self._shade_and_triangulate(ground_ao, ground_y, ao_min)
        tris = [0] * len(self.pieces)
        for f in bm.faces:
            tris[f[self.piece]] += 1
        wide_pieces, rest = [], []
        for pid, (lo, hi) in enumerate(self.pieces):
            if not tris[pid]:
                continue
            if max(hi[0] - lo[0], hi[1] - lo[1]) > wide:
                wide_pieces.append(pid)
            else:
                rest.append(pid)

        def middle(pid, axis):
            lo, hi = self.pieces[pid]
            return (lo[axis] + hi[axis]) / 2

        areas = []

        def halve(pids):
            if sum(tris[p] for p in pids) <= area_triangles or len(pids) < 2:
                areas.append(pids)
                return
            # Across the longer side of the area (Blender x and y are the engine's ground plane).
            spans = [max(middle(p, a) for p in pids) - min(middle(p, a) for p in pids) for a in (0, 1)]
            axis = 0 if spans[0] >= spans[1] else 1
            pids = sorted(pids, key=lambda p: (middle(p, axis), p))
            half, count = sum(tris[p] for p in pids) / 2, 0
            for i, p in enumerate(pids):
                count += tris[p]
                if count >= half:
                    break
            cut = min(max(i + 1, 1), len(pids) - 1)
            halve(pids[:cut])
            halve(pids[cut:])

        halve(rest)
        groups = [(f"{self.name} Ground", wide_pieces)] if wide_pieces else []
        groups += [(f"{self.name} Area {i + 1}", pids) for i, pids in enumerate(areas)]
        # The vertices keep their colour in every area: it is looked up by their index in the whole.
        whole = bm.verts.layers.int.new("whole")
        for v in bm.verts:
            v[whole] = v.index
        objects = []
        for name, pids in groups:
            keep = set(pids)
            part = bm.copy()
            bmesh.ops.delete(part, geom=[f for f in part.faces if f[part.faces.layers.int["piece"]] not in keep],
                             context="FACES")
            index = part.verts.layers.int["whole"]
            used = sorted({f.material_index for f in part.faces})
            for f in part.faces:
                f.material_index = used.index(f.material_index)
            own = [colours[v[index]] for v in part.verts]
            part.verts.layers.int.remove(index)
            part.faces.layers.int.remove(part.faces.layers.int["piece"])
            objects.append(self._object(name, part, own, [self.materials[m] for m in used]))
        bm.free()
        return objects


# ---------------------------------------------------------------------- reusable pieces
PAINT_TINTS = {"paint_yellow": YELLOW, "paint_orange": ORANGE, "paint_red": RED, "paint_blue": BLUE,
               "paint_white": WHITE, "paint_green": GREEN}


def paint_box(b, paint, *args, **kw):
    """A box in one of the paints, drawn with the shared white "paint" material and a vertex tint."""
    with tinted(b, PAINT_TINTS[paint]):
        return b.box(*args, **kw)


def railing(b, pts, paint="paint_yellow", height=1.1, post_every=2.0, y=0.0):
    """A hand railing along a polyline of engine (x, z) points at floor height y."""
    with tinted(b, PAINT_TINTS[paint]):
        for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
            length = math.hypot(x1 - x0, z1 - z0)
            n = max(1, int(round(length / post_every)))
            for i in range(n + 1):
                t = i / n
                x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
                b.box((x, y + height / 2, z), (0.05, height, 0.05), "paint")
            b.beam((x0, y + height, z0), (x1, y + height, z1), 0.05, "paint")
            b.beam((x0, y + height * 0.5, z0), (x1, y + height * 0.5, z1), 0.04, "paint")


def ladder(b, x, z, y0, y1, facing_yaw=0.0, mat="steel_bare", width=0.45):
    """A rung ladder standing at (x, z) from y0 to y1, its rungs across the engine x axis turned by yaw."""
    c, s = math.cos(math.radians(facing_yaw)), math.sin(math.radians(facing_yaw))
    for side in (-1, 1):
        dx, dz = side * width / 2 * c, -side * width / 2 * s
        b.beam((x + dx, y0, z + dz), (x + dx, y1, z + dz), 0.05, mat)
    y = y0 + 0.3
    while y < y1 - 0.1:
        b.beam((x - width / 2 * c, y, z + width / 2 * s), (x + width / 2 * c, y, z - width / 2 * s), 0.03, mat)
        y += 0.3


def lamp_post(b, x, z, height=8.0, yaw=0.0, arm=1.4):
    b.box((x, 0.15, z), (0.5, 0.3, 0.5), "concrete", bevel=0.04)
    b.cylinder((x, height / 2, z), 0.09, height, "steel_dark", segments=8)
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    hx, hz = x + s * arm, z + c * arm
    b.beam((x, height - 0.1, z), (hx, height + 0.1, hz), 0.07, "steel_dark")
    paint_box(b, "paint_white", (hx, height + 0.05, hz), (0.5, 0.18, 0.7), "paint", yaw=yaw, bevel=0.03)
    b.box((hx, height - 0.06, hz), (0.4, 0.05, 0.6), "lamp_glow", yaw=yaw)


def container(b, x, z, yaw, paint, y=0.0, length=6.06):
    """An ISO container (20 ft, or 40 ft with length 12.19): ribbed sides in its paint, corner posts,
    doors with locking bars at the +z end."""
    w, h = 2.44, 2.59
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def P(lx, ly, lz):
        return (x + lx * c + lz * s, y + ly, z - lx * s + lz * c)

    with tinted(b, PAINT_TINTS[paint]):
        b.box((x, y + h / 2, z), (w - 0.06, h - 0.1, length - 0.06), "paint", yaw=yaw)
        n = int(length / 0.6)
        for i in range(1, n):
            lz = -length / 2 + i * length / n
            for side in (-1, 1):
                b.box(P(side * (w / 2 - 0.02), h / 2, lz), (0.05, h - 0.3, 0.1), "paint", yaw=yaw)
    with tinted(b, (0.5, 0.5, 0.5)):
        for sx in (-1, 1):
            for sz in (-1, 1):
                b.box(P(sx * (w / 2 - 0.08), h / 2, sz * (length / 2 - 0.08)), (0.17, h, 0.17), "steel_dark", yaw=yaw)
        for sz in (-1, 1):
            b.box(P(0, 0.08, sz * (length / 2 - 0.08)), (w, 0.16, 0.16), "steel_dark", yaw=yaw)
            b.box(P(0, h - 0.08, sz * (length / 2 - 0.08)), (w, 0.16, 0.16), "steel_dark", yaw=yaw)
    for lx in (-0.9, -0.35, 0.35, 0.9):
        b.box(P(lx, h / 2, length / 2 + 0.02), (0.04, h - 0.4, 0.04), "steel_bare", yaw=yaw)


def pipe_stack(b, x, z, length, rows=3, radius=0.3, mat="rust", yaw=0.0):
    """Pipes stacked in a pyramid on two timber bearers, along the engine z axis (then yawed). `mat` is
    a material or one of the paints."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for lz in (-length * 0.3, length * 0.3):
        b.box((x + lz * s, 0.1, z + lz * c), (rows * radius * 2 + 0.4, 0.2, 0.25), "timber", yaw=yaw)
    tint = PAINT_TINTS.get(mat)
    with tinted(b, tint):
        for r in range(rows):
            count = rows - r
            for i in range(count):
                lx = (i - (count - 1) / 2) * radius * 2.02
                y = 0.2 + radius + r * radius * 1.75
                b.cylinder((x + lx * c, y, z - lx * s), radius, length, "paint" if tint else mat, segments=10,
                           axis="z", yaw=yaw)


def bollard(b, x, z, y=0.0):
    with tinted(b, YELLOW):
        b.cylinder((x, y + 0.35, z), 0.22, 0.7, "paint", segments=10)
        b.cylinder((x, y + 0.75, z), 0.32, 0.12, "paint", segments=10)
    b.box((x, y + 0.03, z), (0.8, 0.06, 0.8), "steel_dark")


def tree(b, x, z, height=7.0, crown=3.2, seed=0):
    """A broadleaf tree: a tapering trunk with two limbs and a crown of a few lumpy leaf clusters, each
    tree a little different in green."""
    import random
    rnd = random.Random(seed)
    trunk_h = height * 0.45
    b.cylinder((x, trunk_h / 2, z), 0.28, trunk_h, "tree_bark", segments=7, radius2=0.18)
    for k in range(2):
        a = rnd.uniform(0, 6.28)
        b.beam((x, trunk_h * 0.8, z), (x + math.cos(a) * 1.0, trunk_h + 1.2, z + math.sin(a) * 1.0), 0.15,
               "tree_bark")
    cy = trunk_h + crown * 0.55
    g = rnd.uniform(0.85, 1.1)
    with tinted(b, (g * rnd.uniform(0.9, 1.05), g, g * rnd.uniform(0.85, 1.0))):
        b.sphere((x, cy, z), crown * 0.62, "tree_leaves", subdiv=1, jitter=0.12, seed=seed)
        for k in range(3):
            a = k * 2.09 + rnd.uniform(-0.4, 0.4)
            r = crown * 0.45
            b.sphere((x + math.cos(a) * r, cy - 0.3 + rnd.uniform(-0.3, 0.5), z + math.sin(a) * r),
                     crown * rnd.uniform(0.36, 0.46), "tree_leaves", subdiv=1, jitter=0.15, seed=seed + k + 1)


def report(obj):
    tris = sum(len(p.vertices) - 2 for p in obj.data.polygons)
    print(f"{obj.name}: {tris} triangles, materials {[m.name for m in obj.data.materials]}")
    return tris


def preview(path, eye, target, size=(960, 540), samples=24, lens=28):
    """A quick Cycles still of the current scene from engine point `eye` towards `target`, lit by a
    warm sun and a sky colour; for checking a generator's output by eye (never committed)."""
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.film_transparent = False
    world = bpy.data.worlds.new("sky")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.45, 0.62, 0.85, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8
    scene.world = world
    sun_data = bpy.data.lights.new("sun", "SUN")
    sun_data.energy = 4.0
    sun_data.color = (1.0, 0.93, 0.82)
    sun = bpy.data.objects.new("sun", sun_data)
    sun.rotation_euler = (math.radians(50), 0, math.radians(35))
    scene.collection.objects.link(sun)
    cam_data = bpy.data.cameras.new("cam")
    cam_data.lens = lens
    cam_data.clip_end = 1000
    cam = bpy.data.objects.new("cam", cam_data)
    scene.collection.objects.link(cam)
    cam.location = to_blender(eye)
    d = to_blender(target) - to_blender(eye)
    cam.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
