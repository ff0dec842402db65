"""The basin's quays (part of content/models/yard/yard.glb), in world coordinates, drawn over the quay colliders
(north x 80 … 130, z 50 … 60; south x 80 … 130, z 10 … 20; far x 120 … 130, z 20 … 50; all from y -3.6
to 0 around the water at y -2): concrete tops with a painted cope edge, the walls facing the water with
rubber fenders and ladders, and bollards along the edges (yardlayout.BOLLARDS, which have colliders)."""
import yardkit as yk
import yardlayout as L

TOP, FOOT = 0.0, -3.6


def flat(b, x0, x1, z0, z1, y, mat):
    b.quad([(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], mat, up=(0, 1, 0))


def wall_z(b, x0, x1, z, facing):
    """A quay wall along x at z, facing the water in the +z (facing 1) or -z direction."""
    b.quad([(x0, FOOT, z), (x1, FOOT, z), (x1, TOP, z), (x0, TOP, z)], "concrete", up=(0, 0, facing))
    b.box(((x0 + x1) / 2, TOP - 0.15, z + facing * 0.1), (x1 - x0, 0.3, 0.2), "concrete", bevel=0.03)
    with yk.tinted(b, yk.YELLOW):
        flat(b, x0, x1, z - 0.25 if facing > 0 else z, z if facing > 0 else z + 0.25, TOP + 0.004, "road_marking")
    x = x0 + 3.0
    k = 0
    while x < x1 - 1.0:
        b.box((x, -1.3, z + facing * 0.2), (0.5, 2.2, 0.35), "rubber", bevel=0.06)
        b.beam((x - 0.2, TOP - 0.05, z + facing * 0.15), (x - 0.2, -0.3, z + facing * 0.25), 0.03, "steel_dark")
        b.beam((x + 0.2, TOP - 0.05, z + facing * 0.15), (x + 0.2, -0.3, z + facing * 0.25), 0.03, "steel_dark")
        if k % 3 == 1:
            yk.ladder(b, x + 2.5, z + facing * 0.12, -3.2, TOP + 0.9, facing_yaw=0.0)
        x += 6.0
        k += 1


def wall_x(b, z0, z1, x, facing):
    b.quad([(x, FOOT, z0), (x, FOOT, z1), (x, TOP, z1), (x, TOP, z0)], "concrete", up=(facing, 0, 0))
    b.box((x + facing * 0.1, TOP - 0.15, (z0 + z1) / 2), (0.2, 0.3, z1 - z0), "concrete", bevel=0.03)
    with yk.tinted(b, yk.YELLOW):
        flat(b, x - 0.25 if facing > 0 else x, x if facing > 0 else x + 0.25, z0, z1, TOP + 0.004, "road_marking")
    z = z0 + 3.0
    k = 0
    while z < z1 - 1.0:
        b.box((x + facing * 0.2, -1.3, z), (0.35, 2.2, 0.5), "rubber", bevel=0.06)
        if k % 2 == 1:
            yk.ladder(b, x + facing * 0.12, z + 2.5, -3.2, TOP + 0.9, facing_yaw=90.0)
        z += 6.0
        k += 1


def build(b):
    b.bottoms = False
    flat(b, 80.0, 130.0, 50.0, 60.0, TOP, "concrete")
    flat(b, 80.0, 130.0, 10.0, 20.0, TOP, "concrete")
    flat(b, 120.0, 130.0, 20.0, 50.0, TOP, "concrete")
    wall_z(b, 80.0, 120.0, 20.0, 1)
    wall_z(b, 80.0, 120.0, 50.0, -1)
    wall_x(b, 20.0, 50.0, 120.0, -1)
    # The quays' outer faces down to the apron.
    for z, f in ((10.0, -1), (60.0, 1)):
        b.quad([(80.0, -0.6, z), (130.0, -0.6, z), (130.0, TOP, z), (80.0, TOP, z)], "concrete", up=(0, 0, f))
    b.quad([(130.0, -0.6, 10.0), (130.0, -0.6, 60.0), (130.0, TOP, 60.0), (130.0, TOP, 10.0)], "concrete",
           up=(1, 0, 0))
    for x, z in L.BOLLARDS:
        yk.bollard(b, x, z)

