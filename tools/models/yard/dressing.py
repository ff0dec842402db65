"""The yard's loose dressing (part of content/models/yard/yard.glb), in world coordinates: containers, pipe
stacks, lamp posts and fences from yardlayout, and the precast wall along the yard's north edge drawn
over the "Yard Wall" collider (x ±50, y 0 … 3, z 72 ± 0.2)."""
import math

import yardkit as yk
import yardlayout as L


def fence(b, pts, height):
    """Mesh fence: posts, three rails and verticals drawn as thin two-sided strips (cheap, and they read
    as mesh from the yard)."""
    import math
    for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
        length = math.hypot(x1 - x0, z1 - z0)
        n = max(1, int(round(length / 3.0)))
        for i in range(n + 1):
            t = i / n
            b.cylinder((x0 + (x1 - x0) * t, height / 2, z0 + (z1 - z0) * t), 0.045, height, "steel_bare",
                       segments=6, cap=False)
        for y in (0.12, height * 0.5, height - 0.04):
            b.beam((x0, y, z0), (x1, y, z1), 0.04, "steel_bare")
        dx, dz = (x1 - x0) / length, (z1 - z0) / length
        m = int(length / 0.6)
        for i in range(m):
            t = (i + 0.5) / m
            x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
            q = [(x - dx * 0.012, 0.12, z - dz * 0.012), (x + dx * 0.012, 0.12, z + dz * 0.012),
                 (x + dx * 0.012, height - 0.04, z + dz * 0.012), (x - dx * 0.012, height - 0.04, z - dz * 0.012)]
            b.quad(q, "steel_bare", up=(dz, 0, -dx))
            b.quad(list(reversed(q)), "steel_bare", up=(-dz, 0, dx))


def yard_wall(b):
    x = -50.0
    while x < 50.0 - 1e-6:
        b.box((x + 2.0, 1.4, 72.0), (3.9, 2.8, 0.25), "concrete")
        x += 4.0
    x = -50.0
    while x <= 50.0 + 1e-6:
        b.box((x, 1.5, 72.0), (0.4, 3.0, 0.4), "concrete", bevel=0.03)
        x += 4.0
    b.box((0, 2.95, 72.0), (100.4, 0.1, 0.45), "steel_dark")


def cabin(b, x, z, yaw, paint):
    w, h, l = L.CABIN_SIZE
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def P(lx, ly, lz):
        return (x + lx * c + lz * s, ly, z - lx * s + lz * c)

    b.box(P(0, 0.15, 0), (w - 0.2, 0.3, l - 0.4), "steel_dark", yaw=yaw)
    yk.paint_box(b, paint, P(0, 0.3 + (h - 0.3) / 2, 0), (w, h - 0.3, l), "paint", yaw=yaw, bevel=0.04)
    yk.paint_box(b, "paint_white", P(0, h + 0.04, 0), (w + 0.1, 0.08, l + 0.1), "paint", yaw=yaw)
    for lz in (-1.6, 1.2):
        b.box(P(-w / 2 - 0.02, 1.6, lz), (0.04, 0.9, 1.2), "glass", yaw=yaw)
    b.box(P(-w / 2 - 0.02, 1.3, -0.2), (0.04, 2.0, 0.9), "steel_dark", yaw=yaw)
    b.box(P(-w / 2 - 0.5, 0.15, -0.2), (0.9, 0.3, 1.2), "steel_bare", yaw=yaw)


def timber_stack(b, x, z, yaw):
    w, h, l = L.TIMBER_SIZE
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for layer in range(4):
        for i in range(6):
            lx = -w / 2 + 0.13 + i * 0.27
            b.box((x + lx * c, 0.12 + layer * 0.25, z - lx * s), (0.25, 0.24, l - (layer % 2) * 0.4), "timber",
                  yaw=yaw)


def skip(b, x, z, yaw):
    w, h, l = L.SKIP_SIZE
    yk.paint_box(b, "paint_yellow", (x, 0.5, z), (w - 0.2, 0.9, l - 0.9), "paint", yaw=yaw)
    yk.paint_box(b, "paint_yellow", (x, 1.0, z), (w, 0.8, l), "paint", yaw=yaw, bevel=0.04)
    b.box((x, 1.36, z), (w - 0.2, 0.1, l - 0.2), "rust", yaw=yaw)


def pallet(b, x, z):
    w, h, d = L.PALLET_SIZE
    b.box((x, 0.07, z), (w, 0.14, d), "timber")
    for i in range(3):
        for k in range(3):
            with yk.tinted(b, yk.GREEN if (i + k) % 2 else yk.RED):
                b.cylinder((x - 0.4 + i * 0.4, 0.14 + 0.65, z - 0.4 + k * 0.4), 0.12, 1.3, "paint", segments=8)


def build(b):
    b.bottoms = False
    h = L.CONTAINER_SIZE[1]
    for x, z, yaw, paint, tier in L.CONTAINERS:
        yk.container(b, x, z, yaw, paint, y=tier * h)
    for x, z, length, rows, radius, mat, yaw in L.PIPE_STACKS:
        yk.pipe_stack(b, x, z, length, rows=rows, radius=radius, mat=mat, yaw=yaw)
    for x, z, yaw in L.LAMPS:
        y = 0.0
        yk.lamp_post(b, x, z, height=8.0, yaw=yaw)
    for pts in L.FENCES:
        fence(b, pts, L.FENCE_HEIGHT)
    yard_wall(b)
    for x, z, yaw, paint in L.CABINS:
        cabin(b, x, z, yaw, paint)
    for x, z, yaw in L.TIMBER_STACKS:
        timber_stack(b, x, z, yaw)
    for x, z, yaw in L.SKIPS:
        skip(b, x, z, yaw)
    for x, z in L.PALLETS:
        pallet(b, x, z)

