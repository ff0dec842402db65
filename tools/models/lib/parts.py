"""Machine parts shared by the generators, built with lib.kit in the engine's frame (x right, y up, z
forward, metres): railings, ladders, lattice girders, wheels with rims and tyres, track loops and shoes,
hydraulic cylinders, cabs with glazing, cable drums, hook blocks with pulleys, lamps and warning stripes.
Each returns a list of pieces; the generator joins a moving part's pieces into one model.
"""
import math

from mathutils import Vector

from lib import kit

RAIL_H = 1.1  # handrail height of walkways and platforms


def railing(points, height=RAIL_H, post_spacing=1.6, mat="paint_yellow", t=0.045, toe=True, closed=False):
    """Handrail, knee rail, posts (and a toe board) along a polyline of engine points on the walking level."""
    pts = [Vector(p) for p in points] + ([Vector(points[0])] if closed else [])
    out = []
    up = Vector((0, 1, 0))
    for a, b in zip(pts, pts[1:]):
        d = b - a
        out.append(kit.bar(a + up * height, b + up * height, t * 1.1, mat, round_=True, verts=6))
        out.append(kit.bar(a + up * (height * 0.5), b + up * (height * 0.5), t * 0.8, mat, round_=True, verts=6))
        if toe:
            out.append(kit.obox((0.01, 0.1, d.length), (a + b) / 2 + up * 0.05, d, (0, 1, 0), mat, bevel=0))
        n = max(1, int(math.ceil(d.length / post_spacing)))
        for i in range(n + (1 if b is pts[-1] and not closed else 0)):
            p = a + d * (i / n)
            out.append(kit.box((t, height, t), p + up * (height / 2), mat, bevel=0))
    return out


def ladder(bottom, top, width=0.45, rung=0.3, mat="paint_yellow"):
    """Two stiles and round rungs from engine point `bottom` to `top` (stiles either side along x)."""
    b, t = Vector(bottom), Vector(top)
    out = []
    side = Vector((width / 2, 0, 0))
    out.append(kit.bar(b - side, t - side + Vector((0, 1.0, 0)), 0.05, mat))
    out.append(kit.bar(b + side, t + side + Vector((0, 1.0, 0)), 0.05, mat))
    n = int((t - b).length / rung)
    for i in range(1, n + 1):
        p = b + (t - b) * (i / (n + 0.5))
        out.append(kit.bar(p - side, p + side, 0.03, mat, round_=True, verts=6))
    return out


def lattice_girder(a, b, width, height, panel=2.0, chord=0.14, lacing=0.07, mat="paint_yellow"):
    """Box lattice girder from engine point a to b: four angle chords, diagonal lacing on the four sides."""
    a, b = Vector(a), Vector(b)
    d = b - a
    f = d.normalized()
    up = Vector((0, 1, 0)) if abs(f.y) < 0.95 else Vector((1, 0, 0))
    u = (up - f * up.dot(f)).normalized()
    r = f.cross(u).normalized()
    corners = [r * (sx * width / 2) + u * (sy * height / 2) for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    out = [kit.obox((chord, chord, d.length), (a + b) / 2 + c, f, u, mat, bevel=0.01) for c in corners]
    n = max(1, int(round(d.length / panel)))
    for i in range(n):
        p0 = a + d * (i / n)
        p1 = a + d * ((i + 1) / n)
        for k in range(4):
            c0, c1 = corners[k], corners[(k + 1) % 4]
            if i % 2 == 0:
                out.append(kit.bar(p0 + c0, p1 + c1, lacing, mat))
            else:
                out.append(kit.bar(p0 + c1, p1 + c0, lacing, mat))
    return out


def wheel(radius, width, at=(0, 0, 0), rim_mat="paint_yellow", tyre_mat="rubber", lugs=16, rim_frac=0.6,
          outward=1, hub_mat="steel_dark", verts=20, studs=6):
    """A wheel on an engine-x axle: tyre with tread lugs, dished rim, hub with wheel nuts on the side facing
    `outward` (+1 right, -1 left)."""
    at = Vector(at)
    out = []
    rim_r = radius * rim_frac
    out.append(kit.tube(radius - 0.04, rim_r * 0.98, width, at, "x", tyre_mat, verts))
    # tread lugs, chevrons in pairs
    for i in range(lugs):
        ang = 2 * math.pi * i / lugs
        c, s = math.cos(ang), math.sin(ang)
        for side in (-1, 1):
            p = at + Vector((side * width * 0.24, c * (radius - 0.02), s * (radius - 0.02)))
            tangent = Vector((side * 0.35, -s, c))
            out.append(kit.obox((width * 0.42, 0.035, radius * 0.14), p, tangent, (0, c, s), tyre_mat, bevel=0))
    # rim: dished disc inset from the outer face, with a flange ring
    face = at.x + outward * width * 0.30
    out.append(kit.tube(rim_r, rim_r * 0.86, width * 0.9, at, "x", rim_mat, verts))
    out.append(kit.cyl(rim_r * 0.88, 0.05, Vector((face - outward * 0.05, at.y, at.z)), "x", rim_mat, verts))
    out.append(kit.cyl(rim_r * 0.36, 0.12, Vector((face, at.y, at.z)), "x", hub_mat, 12, bevel=0.015))
    out.append(kit.cyl(rim_r * 0.16, 0.08, Vector((face + outward * 0.08, at.y, at.z)), "x", hub_mat, 8))
    for i in range(studs):
        ang = 2 * math.pi * i / studs
        p = Vector((face + outward * 0.065, at.y + math.cos(ang) * rim_r * 0.26, at.z + math.sin(ang) * rim_r * 0.26))
        out.append(kit.cyl(0.022, 0.03, p, "x", "chrome", 6))
    return [o for o in out if o is not None]


def track_loop(length, top, bottom, end_r, width, at=(0, 0, 0), mat="rubber", segs=6, thick=0.07):
    """Closed belt of a crawler: flat top and bottom runs joined by half-round ends, seen along x.
    `top`/`bottom` are engine heights of the belt's outer surface; `length` from end to end."""
    cy = (top + bottom) / 2
    r_out = (top - bottom) / 2
    half = length / 2 - r_out
    outer, inner = [], []
    for end, sign in ((half, 1), (-half, -1)):
        for k in range(segs + 1):
            a = math.pi / 2 - math.pi * k / segs if sign > 0 else -math.pi / 2 - math.pi * k / segs
            outer.append((end + r_out * math.cos(a), cy + r_out * math.sin(a)))
            inner.append((end + (r_out - thick) * math.cos(a), cy + (r_out - thick) * math.sin(a)))
    # belt = outer outline minus inner outline: build as a ring of quads via two prisms is costly, so use
    # short slabs between successive outline points instead
    out = []
    n = len(outer)
    at = Vector(at)
    for i in range(n):
        (z0, y0), (z1, y1) = outer[i], outer[(i + 1) % n]
        (zi0, yi0), (zi1, yi1) = inner[i], inner[(i + 1) % n]
        mid = Vector((0, (y0 + y1 + yi0 + yi1) / 4, (z0 + z1 + zi0 + zi1) / 4)) + at
        d = Vector((0, y1 - y0, z1 - z0))
        nrm = Vector((0, (y0 + y1) / 2 - (yi0 + yi1) / 2, (z0 + z1) / 2 - (zi0 + zi1) / 2))
        out.append(kit.obox((width, thick, d.length * 1.02), mid, d, nrm, mat, bevel=0))
    return out


def track_outline(length, top, bottom, pitch=0.22, tooth=0.045, end_segments=6, teeth=True, top_teeth=True):
    """Side outline (z, y) of a crawler belt: flat runs and half-round ends, with grouser teeth every
    `pitch` along the outside (the belt is drawn solid: its frame and wheels cover its sides)."""
    r = (top - bottom) / 2
    cy = (top + bottom) / 2
    half = length / 2 - r
    base = []
    # clockwise seen from +x: along the top towards -z, round the back, along the bottom, round the front
    steps = max(2, int(2 * half / pitch))
    for i in range(steps):
        base.append(((half - 2 * half * i / steps), top, (0, 1)))
    for k in range(end_segments):
        a = math.pi / 2 + math.pi * k / end_segments
        base.append((-half + r * math.cos(a), cy + r * math.sin(a), (math.cos(a), math.sin(a))))
    for i in range(steps):
        base.append((-half + 2 * half * i / steps, bottom, (0, -1)))
    for k in range(end_segments):
        a = -math.pi / 2 + math.pi * k / end_segments
        base.append((half + r * math.cos(a), cy + r * math.sin(a), (math.cos(a), math.sin(a))))
    if not teeth:
        return [(z, y) for z, y, _ in base]
    out = []
    n = len(base)
    for i, (z, y, (nz, ny)) in enumerate(base):
        z1, y1, _ = base[(i + 1) % n]
        tz, ty = z1 - z, y1 - y
        if abs(ny) < 0.99 or (ny > 0 and not top_teeth):  # the ends stay round
            out.append((z, y))
            continue
        # a tooth over the middle of each step of the runs
        for f, up in ((0.0, 0), (0.3, 0), (0.3, 1), (0.7, 1), (0.7, 0)):
            out.append((z + tz * f + nz * tooth * up, y + ty * f + ny * tooth * up))
    return out


def track_shoe(width, pitch, at, mat="rubber", grouser=0.06, plate=0.05):
    """One track shoe seen from above: a plate with a grouser bar across it (engine x wide, z pitch)."""
    at = Vector(at)
    return [kit.box((width, plate, pitch * 0.92), at, mat, bevel=0.01),
            kit.box((width * 0.98, grouser, pitch * 0.22), at + Vector((0, plate / 2 + grouser / 2 - 0.005, 0)), mat, bevel=0.01)]


def hydraulic(a, b, r_barrel, r_rod=None, barrel_frac=0.55, barrel_mat="paint_yellow", rod_mat="chrome",
              eye_axis="x"):
    """Hydraulic cylinder from engine point a (barrel end) to b (rod end), with eyes on `eye_axis` pins."""
    a, b = Vector(a), Vector(b)
    r_rod = r_rod or r_barrel * 0.55
    d = b - a
    L = d.length
    f = d.normalized()
    out = []
    bl = L * barrel_frac
    out.append(kit.cyl(r_barrel, bl, a + f * (bl / 2), f, barrel_mat, 12))
    out.append(kit.cyl(r_barrel * 1.15, 0.08, a + f * (bl - 0.04), f, barrel_mat, 12))
    out.append(kit.cyl(r_rod, L - bl + 0.05, a + f * (bl + (L - bl) / 2 - 0.02), f, rod_mat, 10))
    for p in (a, b):
        out.append(kit.cyl(r_barrel * 0.9, r_barrel * 1.6, p, eye_axis, "steel_dark", 10))
    return out


def cab(size, at, mat="paint_yellow", glass="glass", frame="rubber", door_side=-1, roof_light=True,
        front_rake=0.0, wiper=True):
    """Operator's cab: a bevelled shell with glazing set into its front, sides and back (engine size x, y, z,
    centred on `at`, facing +z), a door with a handle on the `door_side` (-1 left), a roof beacon."""
    sx, sy, sz = size
    at = Vector(at)
    out = [kit.box(size, at, mat, bevel=0.06, segments=2)]
    # roof cap slightly proud
    out.append(kit.box((sx + 0.04, 0.07, sz + 0.04), at + Vector((0, sy / 2 + 0.02, 0)), mat, bevel=0.03))
    g = 0.03
    wy = at.y + sy * 0.12
    wh = sy * 0.52
    # glazing: one-sided panes just proud of the shell, so a camera seated inside looks out
    out.append(kit.pane(sx * 0.84, wh, at + Vector((0, sy * 0.12, sz / 2 + 0.006)), (0, 0, 1), glass))
    out.append(kit.box((sx * 0.9, 0.06, 0.05), at + Vector((0, sy * 0.12 - wh / 2 - 0.03, sz / 2 + 0.01)), frame, bevel=0))
    for s in (-1, 1):
        x = at.x + s * (sx / 2 + 0.006)
        out.append(kit.pane(sz * 0.36, wh, Vector((x, wy, at.z + sz * 0.22)), (s, 0, 0), glass))
        tall = wh * (1.35 if s == door_side else 1.0)
        out.append(kit.pane(sz * 0.36, tall, Vector((x, wy - (wh * 0.175 if s == door_side else 0), at.z - sz * 0.2)),
                            (s, 0, 0), glass))
        if s == door_side:
            out.append(kit.box((0.05, 0.04, 0.14), Vector((x + s * 0.02, at.y - sy * 0.2, at.z - sz * 0.38)), frame, bevel=0))
    out.append(kit.pane(sx * 0.7, wh * 0.8, at + Vector((0, sy * 0.16, -sz / 2 - 0.006)), (0, 0, -1), glass))
    if wiper:
        out.append(kit.bar(at + Vector((-0.05, sy * 0.12 - wh / 2 + 0.05, sz / 2 + 0.04)),
                           at + Vector((-0.35, sy * 0.12 + wh / 3, sz / 2 + 0.04)), 0.025, frame))
    if roof_light:
        out += beacon(at + Vector((sx * 0.3, sy / 2 + 0.06, -sz * 0.3)))
    return out


def beacon(at, r=0.09):
    at = Vector(at)
    return [kit.cyl(r * 1.2, 0.04, at + Vector((0, 0.02, 0)), "y", "rubber", 10),
            kit.cyl(r, r * 1.6, at + Vector((0, 0.04 + r * 0.8, 0)), "y", "lamp_glow", 10)]


def lamp(at, facing=(0, 0, 1), r=0.09, mat="lamp_glow"):
    """Work light: a dark housing with a glowing lens facing `facing`."""
    at, f = Vector(at), Vector(facing).normalized()
    return [kit.cyl(r * 1.25, r * 0.9, at, f, "rubber", 10),
            kit.cyl(r, 0.02, at + f * (r * 0.46), f, mat, 10)]


def cable_drum(radius, length, at, axis="x", flange_mat="steel_dark", rope_mat="chrome", wraps=10):
    """Rope drum: flanges and rope wraps between them."""
    at = Vector(at)
    a = Vector(kit._AXIS[axis])
    out = [kit.cyl(radius, length * 0.92, at, axis, rope_mat, 16)]
    for k in range(wraps):
        t = (k + 0.5) / wraps - 0.5
        out.append(kit.tube(radius + 0.02, radius - 0.01, 0.03, at + a * (t * length * 0.9), axis, rope_mat, 12))
    for s in (-1, 1):
        out.append(kit.cyl(radius * 1.35, 0.05, at + a * (s * length / 2), axis, flange_mat, 16, bevel=0.01))
    out.append(kit.cyl(radius * 0.25, length + 0.16, at, axis, flange_mat, 8))
    return out


def sheave(radius, width, at, axis="z", mat="steel_dark"):
    at = Vector(at)
    return [kit.cyl(radius, width, at, axis, mat, 14),
            kit.cyl(radius * 0.3, width + 0.06, at, axis, "chrome", 8)]


def hook(at, size=1.0, mat="steel_dark", tip_mat="paint_yellow"):
    """A crane hook hanging from `at` (top of the shank), opening towards +z; `size` ~ its height."""
    at = Vector(at)
    s = size
    out = [kit.cyl(0.07 * s, 0.44 * s, at + Vector((0, -0.2 * s, 0)), "y", mat, 10)]
    out.append(kit.cyl(0.11 * s, 0.1 * s, at + Vector((0, -0.28 * s, 0)), "y", mat, 10, bevel=0.01))
    # the bow: segments round a circle below the shank
    c = at + Vector((0, -0.6 * s, 0.0))
    R = 0.22 * s
    prev = None
    n = 9
    for k in range(n + 1):
        ang = math.radians(90 + 20 + (300 - 20) * k / n)
        p = c + Vector((0, math.sin(ang) * R, -math.cos(ang) * R))
        if prev is not None:
            t = 0.13 * s * (1 - 0.45 * k / n)
            out.append(kit.bar(prev, p, t, mat if k < n else tip_mat))
        prev = p
    # safety latch
    out.append(kit.bar(at + Vector((0, -0.38 * s, 0.08 * s)), c + Vector((0, 0.06 * s, R * 0.95)), 0.025 * s, tip_mat))
    return out


def _clip(poly, w, h):
    """Sutherland-Hodgman clip of a 2-D polygon to the rectangle |u| <= w/2, |v| <= h/2."""
    for axis, bound in ((0, w / 2), (0, -w / 2), (1, h / 2), (1, -h / 2)):
        out = []
        inside = (lambda p: p[axis] <= bound) if bound > 0 else (lambda p: p[axis] >= bound)
        for i, p in enumerate(poly):
            q = poly[(i + 1) % len(poly)]
            if inside(p):
                out.append(p)
            if inside(p) != inside(q):
                t = (bound - p[axis]) / (q[axis] - p[axis])
                out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
        poly = out
        if not poly:
            break
    return poly


def stripes(center, width, height, normal="z", n=5, depth=0.012, mat="rubber", slant=0.6):
    """Hazard stripes: slanted black bands laid on a (yellow) face of `width` x `height` whose outward
    normal is the engine axis `normal` ("x", "-x", "y", "-y", "z", "-z"), cut flush with the face's edges.
    On x faces `width` runs along z; on y faces `height` runs along z."""
    c = Vector(center)
    sign = -1 if normal.startswith("-") else 1
    ax = normal[-1]
    out = []
    pitch = width / n
    band = pitch / 2
    k = slant * height  # horizontal run of a band over the face's height
    for i in range(-1, n + 1):
        u0 = -width / 2 + pitch * i - k / 2
        poly = _clip([(u0, -height / 2), (u0 + band, -height / 2), (u0 + band + k, height / 2),
                      (u0 + k, height / 2)], width, height)
        if len(poly) < 3:
            continue
        off = sign * depth / 2
        if ax == "z":
            out.append(kit.prism(poly, depth, c + Vector((0, 0, off)), "z", mat, bevel=0))
        elif ax == "x":
            out.append(kit.prism(poly, depth, c + Vector((off, 0, 0)), "x", mat, bevel=0))
        else:
            out.append(kit.prism(poly, depth, c + Vector((0, off, 0)), "y", mat, bevel=0))
    return out


def arc_band(centre, radius, thickness, a0, a1, segments=8):
    """Outline (u, v) of a curved band (a mudguard seen from the side) round `centre` from angle a0 to a1
    degrees, for kit.prism."""
    cu, cv = centre
    outer = [(cu + (radius + thickness) * math.cos(math.radians(a0 + (a1 - a0) * k / segments)),
              cv + (radius + thickness) * math.sin(math.radians(a0 + (a1 - a0) * k / segments))) for k in range(segments + 1)]
    inner = [(cu + radius * math.cos(math.radians(a0 + (a1 - a0) * k / segments)),
              cv + radius * math.sin(math.radians(a0 + (a1 - a0) * k / segments))) for k in range(segments + 1)]
    return outer + inner[::-1]


def steps(at, width=0.5, n=2, rise=0.3, depth=0.22, mat="steel_dark"):
    """A short flight of open treads hanging under `at` (the top tread's centre), between two stringers."""
    at = Vector(at)
    out = []
    for i in range(n):
        p = at + Vector((0, -i * rise, i * 0.0))
        out.append(kit.box((width, 0.04, depth), p, mat, bevel=0.005))
    out.append(kit.box((0.04, rise * n, depth), at + Vector((-width / 2, -rise * (n - 1) / 2, 0)), mat, bevel=0))
    out.append(kit.box((0.04, rise * n, depth), at + Vector((width / 2, -rise * (n - 1) / 2, 0)), mat, bevel=0))
    return out
