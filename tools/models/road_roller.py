"""The road roller (content/prefabs/machines/RoadRoller.json): a steered front drum in its fork, the rear
frame with engine hood, operator's platform and canopy, and two rear tyres.

Parts, each around its prefab object's pivot:
  body     on the root    frame, engine hood with grille and exhaust, platform, seat, steering column,
                          canopy on four posts, mudguards, lights (inside the root's collider, y 0.8-1.9,
                          plus the canopy above it as before)
  fork     on Fork        yoke, side plates, king pin, scraper bar (RoadRollerSteer turns it)
  drum     on Drum        the drum with its end discs and bolts, so its turning shows
  wheel_l / wheel_r       on Wheel RL / RR, smooth compaction tyres on yellow rims
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402

Y, D = "paint_yellow", "steel_dark"


def body():
    out = [kit.box((1.6, 0.55, 2.5), (0, 1.12, -0.75), Y, bevel=0.06, segments=2)]  # frame
    out += parts.stripes((0, 1.12, -2.0), 1.4, 0.4, "-z", n=6)
    # engine hood over the rear axle, grille at the back, exhaust stack
    out.append(kit.prism([(-1.95, 1.4), (-0.65, 1.4), (-0.65, 1.9), (-0.85, 1.97), (-1.8, 1.97), (-1.95, 1.85)],
                         1.5, (0, 0, 0), "x", Y, bevel=0.04, segments=2))
    for k in range(5):
        out.append(kit.box((1.2, 0.04, 0.03), (0, 1.5 + k * 0.08, -1.96), D, bevel=0))
    out.append(kit.cyl(0.06, 0.6, (0.55, 2.2, -1.1), "y", "rubber", 8))
    out.append(kit.cyl(0.075, 0.08, (0.55, 2.5, -1.1), "y", "rubber", 8))
    # operator's platform, seat, steering column and wheel
    out.append(kit.box((1.6, 0.06, 1.0), (0, 1.43, 0.0), D, bevel=0.01))
    out.append(kit.box((0.55, 0.12, 0.5), (0, 1.57, -0.2), "rubber", bevel=0.04, segments=2))
    out.append(kit.box((0.55, 0.55, 0.12), (0, 1.85, -0.43), "rubber", bevel=0.04, segments=2))
    out.append(kit.box((0.3, 0.4, 0.2), (0, 1.65, 0.36), Y, bevel=0.03))
    out.append(kit.bar((0, 1.8, 0.36), (0, 2.05, 0.25), 0.05, D, round_=True))
    out.append(kit.torus(0.18, 0.018, (0, 2.06, 0.24), (0, 1, -0.4), "rubber", 14, 4))
    # canopy: four posts and a roof with lamps, the same corners as before
    for x in (-0.8, 0.8):
        for z in (0.25, -1.45):
            out.append(kit.box((0.08, 1.24, 0.08), (x, 2.15, z), D, bevel=0.015))
    out.append(kit.box((1.8, 0.08, 1.9), (0, 2.75, -0.6), Y, bevel=0.03))
    out.append(kit.box((1.9, 0.05, 2.0), (0, 2.8, -0.6), Y, bevel=0.02))
    out += parts.beacon((0.0, 2.82, -1.3))
    for s in (-1, 1):
        out += parts.lamp((s * 0.7, 2.68, 0.36), (0, -0.2, 1), 0.07)
        out += parts.lamp((s * 0.6, 1.7, -1.98), (0, 0, -1), 0.06, "lamp_red")
        # rear mudguards and a step
        out.append(kit.prism(parts.arc_band((-1.3, 0.6), 0.7, 0.04, 20, 160), 0.52, (s * 0.85, 0, 0), "x", Y,
                             bevel=0.01))
        out.append(kit.box((0.3, 0.04, 0.25), (s * 0.85, 0.85, -0.25), D, bevel=0.005))
    # articulation and hitch towards the fork
    out.append(kit.box((0.5, 0.35, 0.6), (0, 1.15, 0.75), D, bevel=0.04))
    return out


def fork():
    """In the Fork's frame (0, 0.6, 1.45): the drum's axle at the origin."""
    out = [kit.box((2.2, 0.18, 0.6), (0, 0.85, 0), Y, bevel=0.04, segments=2)]
    out += parts.stripes((0, 0.85, 0.3), 2.0, 0.16, "z", n=9, depth=0.008)
    for s in (-1, 1):
        out.append(kit.prism([(-0.25, 0.76), (0.25, 0.76), (0.2, 0.15), (0.0, 0.05), (-0.2, 0.15)], 0.1,
                             (s * 1.05, 0, 0), "x", Y, bevel=0.02))
        out.append(kit.cyl(0.14, 0.08, (s * 1.1, 0, 0), "x", D, 12))
    out.append(kit.cyl(0.25, 0.3, (0, 1.05, -0.3), "y", D, 14))  # king pin
    out.append(kit.box((1.95, 0.06, 0.08), (0, 0.08, 0.62), D, bevel=0))  # scraper
    for s in (-1, 1):
        out.append(kit.bar((s * 0.9, 0.08, 0.62), (s * 0.95, 0.6, 0.3), 0.05, D))
    return out


def drum():
    out = [kit.cyl(0.6, 1.88, (0, 0, 0), "x", "steel_bare", 28)]
    for s in (-1, 1):
        out.append(kit.cyl(0.5, 0.04, (s * 0.95, 0, 0), "x", Y, 20))
        out.append(kit.cyl(0.16, 0.06, (s * 0.97, 0, 0), "x", D, 10))
        for k in range(6):
            a = 2 * math.pi * k / 6
            out.append(kit.cyl(0.06, 0.03, (s * 0.975, math.cos(a) * 0.34, math.sin(a) * 0.34), "x", D, 8))
    return out


core.PALETTE.setdefault("steel_bare", ((0.55, 0.56, 0.57), 0.9, 0.35))
core.reset()
total = 0
jobs = [("body", body), ("fork", fork), ("drum", drum),
        ("wheel_l", lambda: parts.wheel(0.6, 0.45, (0, 0, 0), Y, "rubber", lugs=0, rim_frac=0.62, outward=-1)),
        ("wheel_r", lambda: parts.wheel(0.6, 0.45, (0, 0, 0), Y, "rubber", lugs=0, rim_frac=0.62, outward=1))]
for name, make in jobs:
    kit.clear()
    total += kit.export_part(make(), f"road_roller/{name}.glb", ao_distance=0.8)[1]
print(f"machine road_roller: {total} triangles")
