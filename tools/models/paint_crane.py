"""The paint crane (content/prefabs/machines/PaintCrane.json): a wheeled carrier with paint tanks, a
telescopic mast, a small glazed turret and a short boom whose rod carries the spray nozzle.

Parts, each around its prefab object's pivot:
  carrier  on the root          body on four wheels (the 2.6 x 1.2 x 3.4 of the old base), outrigger jacks,
                                paint tanks with hoses behind the mast, the mast sleeve (1.1 - 2.5 m), steps, lamps, stripes
  mast     on Mast              the inner column, long enough (3.9 m) to stay in the sleeve at full height
                                (CraneHoist runs the mast from 1.2 to 5), the slewing bearing on top
  turret   on Mast/Turret       the cab with glazing and the boom's pivot lugs
  boom     on .../Boom          box boom with its lift cylinder
  rod      on .../Boom/Rod      the sliding rod, the paint hose and the spray nozzle (its tip at Nozzle)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402

R, Y, D = "paint_red", "paint_yellow", "steel_dark"


def carrier():
    out = [kit.box((2.5, 0.6, 3.3), (0, 0.85, 0), R, bevel=0.08, segments=2)]
    out.append(kit.box((2.6, 0.1, 3.4), (0, 1.17, 0), D, bevel=0.02))  # deck plate
    out.append(kit.box((2.2, 0.3, 3.0), (0, 0.45, 0), D, bevel=0.03))  # chassis under it
    for s in (-1, 1):
        for z in (-1.1, 1.1):
            out += parts.wheel(0.42, 0.34, (s * 1.05, 0.42, z), Y, "rubber", lugs=0, rim_frac=0.6, outward=s,
                               verts=14)
        out.append(kit.box((0.3, 0.3, 0.3), (s * 1.35, 0.7, 1.5), Y, bevel=0.03))  # outrigger jacks
        out.append(kit.cyl(0.06, 0.6, (s * 1.35, 0.3, 1.5), "y", "chrome", 8))
        out.append(kit.cyl(0.16, 0.04, (s * 1.35, 0.02, 1.5), "y", D, 10))
        out.append(kit.box((0.3, 0.3, 0.3), (s * 1.35, 0.7, -1.5), Y, bevel=0.03))
        out.append(kit.cyl(0.06, 0.6, (s * 1.35, 0.3, -1.5), "y", "chrome", 8))
        out.append(kit.cyl(0.16, 0.04, (s * 1.35, 0.02, -1.5), "y", D, 10))
        out += parts.lamp((s * 0.95, 0.95, 1.66), (0, 0, 1), 0.07)
        out.append(kit.box((0.35, 0.04, 0.3), (s * 1.32, 0.35, 0.0), D, bevel=0.005))  # step
    out += parts.stripes((0, 0.85, 1.651), 2.3, 0.4, "z", n=8)
    out += parts.stripes((0, 0.85, -1.651), 2.3, 0.4, "-z", n=8)
    # paint tanks behind the mast (the turret only swings +-90 degrees, so they never block the cab's view)
    for x, col in ((-0.75, "paint_blue"), (0.0, "paint_white"), (0.75, R)):
        out.append(kit.cyl(0.22, 0.6, (x, 1.52, -1.3), "y", col, 14))
        out.append(kit.cyl(0.23, 0.04, (x, 1.83, -1.3), "y", D, 14))
        out.append(kit.bar((x, 1.85, -1.3), (x * 0.45, 1.6, -0.9), 0.04, "rubber", round_=True, verts=6))
    # the mast sleeve (the old MastSleeve box) with a collar and a guard rail round the rear deck
    out.append(kit.box((0.7, 1.4, 0.7), (0, 1.8, -0.6), D, bevel=0.04))
    out.append(kit.box((0.78, 0.08, 0.78), (0, 2.46, -0.6), D, bevel=0.02))
    out += parts.railing([(-1.2, 1.22, -0.2), (-1.2, 1.22, -1.6), (1.2, 1.22, -1.6), (1.2, 1.22, -0.2)], height=0.9,
                         post_spacing=1.2, toe=False, t=0.04)
    return out


def mast():
    out = [kit.box((0.5, 3.9, 0.5), (0, -1.95, 0), Y, bevel=0.04)]
    out += parts.stripes((0, -0.3, 0.251), 0.46, 0.3, "z", n=3, depth=0.006)
    out.append(kit.cyl(0.45, 0.1, (0, -0.05, 0), "y", D, 18))  # slewing bearing, under the cab floor
    return out


def turret():
    out = parts.cab((1.2, 0.8, 1.2), (0, 0, 0), R, door_side=-1, roof_light=False, wiper=False)
    # a floor seen from the cab camera (seated at this origin), covering the mast head below it
    out.append(kit.pane(1.1, 1.1, (0, -0.36, 0), (0, 1, 0), D, up=(0, 0, 1)))
    for s in (-1, 1):
        out.append(kit.prism([(0.1, 0.4), (0.6, 0.4), (0.55, 0.75), (0.4, 0.85), (0.25, 0.75)], 0.05,
                             (s * 0.2, 0, 0), "x", Y, bevel=0.01))
    out.append(kit.cyl(0.06, 0.46, (0, 0.7, 0.4), "x", "chrome", 8))
    out += parts.beacon((-0.35, 0.44, -0.35))
    return out


def boom():
    out = [kit.box((0.3, 0.3, 1.8), (0, 0, 0.8), Y, bevel=0.03)]
    out.append(kit.cyl(0.15, 0.3, (0, 0, 0), "x", Y, 12))
    out.append(kit.box((0.34, 0.34, 0.1), (0, 0, 1.68), D, bevel=0.02))
    out += parts.stripes((0.151, 0, 1.35), 0.4, 0.26, "x", n=3, depth=0.006)
    out += parts.stripes((-0.151, 0, 1.35), 0.4, 0.26, "-x", n=3, depth=0.006)
    return out


def rod():
    out = [kit.box((0.18, 0.18, 1.8), (0, 0, 0.9), "chrome", bevel=0.02)]
    out.append(kit.box((0.22, 0.22, 0.08), (0, 0, 1.8), D, bevel=0.01))
    # spray head: manifold, nozzle cone pointing along +z, hose
    out.append(kit.cyl(0.09, 0.14, (0, 0, 1.88), "z", D, 12))
    out.append(kit.cyl(0.07, 0.12, (0, 0, 2.0), "z", "chrome", 12, r2=0.03))
    out.append(kit.bar((0.12, 0.05, 0.3), (0.12, 0.05, 1.8), 0.04, "rubber", round_=True, verts=6))
    out.append(kit.bar((0.12, 0.05, 1.8), (0.0, 0.06, 1.88), 0.04, "rubber", round_=True, verts=6))
    return out


core.reset()
total = 0
for name, make in (("carrier", carrier), ("mast", mast), ("turret", turret), ("boom", boom), ("rod", rod)):
    kit.clear()
    total += kit.export_part(make(), f"paint_crane/{name}.glb", ao_distance=0.8)[1]
print(f"machine paint_crane: {total} triangles")
