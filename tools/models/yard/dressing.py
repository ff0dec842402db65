"""The yard's loose dressing (part of content/models/yard/yard.glb), in world coordinates: containers, pipe
stacks, lamp posts and fences from yardlayout, and the precast wall along the yard's north edge drawn
over the "Yard Wall" collider (x ±50, y 0 … 3, z 72 ± 0.2)."""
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


def build(b):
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

