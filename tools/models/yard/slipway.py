"""The slipway and its rails (part of content/models/yard/yard.glb): the timber-decked ramp the hull is built
on, the keel and bilge blocks the bottom plates rest on (their tops at 1.0 m, where the first plate is
set down), the launch ways' rails on sleepers in a ballast bed, and ballast and sleepers under the rail
mover's track at the crane bay. The ramp and the rails keep the sizes of their colliders in the scene."""
import yardkit as yk

RAMP = (8.0, 0.5, 24.0)  # the Ramp collider: centred at x 0, z 0, from y 0 to 0.5
KEEL_TOP = 1.0


def rail(b, x, z0, z1, y=0.0):
    """A flat-bottom rail (foot, web, head) 0.2 m tall on the ground at y, along z."""
    b.box((x, y + 0.015, (z0 + z1) / 2), (0.3, 0.03, z1 - z0), "steel_dark")
    b.box((x, y + 0.1, (z0 + z1) / 2), (0.05, 0.14, z1 - z0), "steel_dark")
    b.box((x, y + 0.18, (z0 + z1) / 2), (0.16, 0.04, z1 - z0), "steel_bare")


def track(b, xs, z0, z1, sleeper_len, skip=None):
    """Ballast bed and sleepers under rails at xs."""
    cx = sum(xs) / len(xs)
    width = sleeper_len + 1.2
    # Ballast: a low bed with sloping shoulders (a prism in section).
    b.loft([[(cx - width / 2, 0.0, z), (cx - width / 2 + 0.4, 0.06, z), (cx + width / 2 - 0.4, 0.06, z),
             (cx + width / 2, 0.0, z)] for z in (z0, z1)], "gravel", smooth=False, outward=lambda p: (0, 1, 0))
    z = z0 + 0.4
    while z < z1 - 0.2:
        if not (skip and skip[0] < z < skip[1]):
            # Top and long sides only: the ends are a few pixels and the underside is never seen.
            x0, x1 = cx - sleeper_len / 2, cx + sleeper_len / 2
            b.quad([(x0, 0.1, z - 0.125), (x1, 0.1, z - 0.125), (x1, 0.1, z + 0.125), (x0, 0.1, z + 0.125)], "timber",
                   up=(0, 1, 0))
            for dz in (-0.125, 0.125):
                b.quad([(x0, 0.02, z + dz), (x1, 0.02, z + dz), (x1, 0.1, z + dz), (x0, 0.1, z + dz)], "timber",
                       up=(0, 0, dz))
        z += 0.8


def build(b):
    b.bottoms = False
    w, h, l = RAMP
    # The ramp: a concrete berth with a deck of tarred boards on top, kerbs painted yellow at the edges.
    b.box((0, h / 2 - 0.05, 0), (w, h - 0.1, l), "concrete", bevel=0.03)
    for i in range(int(w / 0.5)):
        x = -w / 2 + 0.25 + i * 0.5
        b.box((x, h - 0.05, 0), (0.48, 0.1, l - 0.02), "timber")
    for side in (-1, 1):
        yk.paint_box(b, "paint_yellow", (side * (w / 2 - 0.1), h + 0.04, 0), (0.2, 0.08, l), "paint", bevel=0.02)
    # Keel blocks down the centre line every 1.5 m, bilge blocks either side: timber cribs on steel
    # wedges, their tops at the keel plate's height.
    z = -l / 2 + 1.0
    while z < l / 2 - 0.5:
        for x, wide in ((0.0, 1.2), (-2.6, 0.9), (2.6, 0.9)):
            if x != 0.0 and int(round(z / 1.5)) % 2:
                continue
            b.box((x, h + 0.06, z), (wide + 0.1, 0.12, 0.9), "steel_dark")
            layers = 2
            t = (KEEL_TOP - h - 0.12) / layers
            for k in range(layers):
                yy = h + 0.12 + t * (k + 0.5)
                if k % 2 == 0:
                    b.box((x, yy, z), (wide, t - 0.01, 0.35), "timber")
                    b.box((x, yy, z + 0.4), (wide, t - 0.01, 0.35), "timber")
                else:
                    b.box((x - wide / 4, yy, z + 0.2), (wide / 2 - 0.05, t - 0.01, 0.8), "timber")
                    b.box((x + wide / 4, yy, z + 0.2), (wide / 2 - 0.05, t - 0.01, 0.8), "timber")
        z += 1.5
    # Launch ways: rails at x -3 and 3 from z -45 to 45 (their colliders), on sleepers in ballast where
    # they are not under the ramp.
    for x in (-3.0, 3.0):
        rail(b, x, -45.0, 45.0)
    track(b, (-3.0, 3.0), -45.0, 45.0, 7.2, skip=(-12.3, 12.3))
    # Stop blocks at the landward end.
    yk.paint_box(b, "paint_yellow", (0, 0.5, -45.6), (7.6, 1.0, 0.6), "paint", bevel=0.05)
    for x in (-3.0, 3.0):
        b.box((x, 0.55, -45.1), (0.6, 0.5, 0.4), "rubber", bevel=0.05)
    # The rail mover's track at the crane bay: ballast, sleepers and rails under the machine's own rail
    # boxes (x -31.2 and -28.8, z -31 … 13, 0.2 m tall), which show only while the machine does.
    track(b, (-31.2, -28.8), -31.0, 13.0, 3.4)
    for x in (-31.2, -28.8):
        rail(b, x, -31.0, 13.0)

