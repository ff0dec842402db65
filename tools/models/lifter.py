"""The stand lifter (content/prefabs/machines/Lifter.json): a 7 m mast on a base with outrigger feet, and
the platform that CraneHoist runs up and down it.

Parts, each around its prefab object's pivot:
  stand     on the root      base frame and feet, the mast (lattice column with its running track, ladder,
                             head sheave and hoist rope), control box, beacon and stripes
  platform  on Platform      chequer-plate deck (the 2.2 m square of its trigger), side rails, the carriage
                             with rollers on the mast, toe boards; the loads stay on it as before
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402

O, Y, D = "paint_orange", "paint_yellow", "steel_dark"
MZ = -1.4  # the mast's z


def stand():
    out = [kit.box((2.4, 0.2, 0.8), (0, 0.1, MZ), O, bevel=0.04, segments=2)]
    out += parts.stripes((0, 0.1, MZ - 0.4), 2.2, 0.16, "-z", n=8, depth=0.008)
    for s in (-1, 1):  # outrigger legs with feet, reaching forward beside the platform
        out.append(kit.box((0.14, 0.14, 1.4), (s * 1.35, 0.09, MZ + 0.5), O, bevel=0.02))
        out.append(kit.cyl(0.16, 0.05, (s * 1.35, 0.03, MZ + 1.15), "y", D, 12))
        out.append(kit.cyl(0.16, 0.05, (s * 1.35, 0.03, MZ - 0.3), "y", D, 12))
    # the mast: a square lattice column (the old 0.4 m box) with a machined running track on its face
    out += parts.lattice_girder((0, 0.2, MZ), (0, 7.1, MZ), 0.36, 0.36, panel=0.6, chord=0.07, lacing=0.035, mat=Y)
    for s in (-1, 1):
        out.append(kit.box((0.05, 6.9, 0.05), (s * 0.15, 3.65, MZ + 0.2), "chrome", bevel=0))
    out.append(kit.box((0.5, 0.12, 0.5), (0, 0.26, MZ), O, bevel=0.02))  # foot plate
    out += parts.ladder((0, 0.2, MZ - 0.42), (0, 6.6, MZ - 0.42), width=0.36, rung=0.3, mat=Y)
    # head: sheave and beacon on top, the hoist rope down the front
    out.append(kit.box((0.5, 0.25, 0.6), (0, 7.3, MZ + 0.05), O, bevel=0.03))
    out += parts.sheave(0.18, 0.08, (0, 7.3, MZ + 0.26), "x")
    out += parts.beacon((0, 7.43, MZ - 0.1))
    out.append(kit.cyl(0.02, 7.0, (0, 3.8, MZ + 0.36), "y", "chrome", 6))
    # control box on the base
    out.append(kit.box((0.4, 0.5, 0.25), (0.8, 0.45, MZ - 0.2), Y, bevel=0.03))
    out.append(kit.cyl(0.04, 0.02, (0.7, 0.55, MZ - 0.07), "z", "lamp_red", 8))
    out.append(kit.cyl(0.04, 0.02, (0.9, 0.55, MZ - 0.07), "z", "lamp_glow", 8))
    return out


def platform():
    out = [kit.box((2.2, 0.16, 2.2), (0, -0.02, 0), D, bevel=0.02)]
    out.append(kit.box((2.24, 0.08, 2.24), (0, -0.08, 0), O, bevel=0.02))  # frame under the plate
    for k in range(-4, 5):  # chequer ribs
        out.append(kit.box((2.0, 0.012, 0.04), (0, 0.066, k * 0.22), D, bevel=0))
    out += parts.stripes((0, -0.06, 1.121), 2.1, 0.12, "z", n=9, depth=0.006)
    # carriage: a frame up the mast's face with rollers
    out.append(kit.box((0.9, 1.2, 0.1), (0, 0.55, -1.13), O, bevel=0.03))
    for y in (0.15, 1.0):
        for s in (-1, 1):
            out.append(kit.cyl(0.06, 0.08, (s * 0.16, y, -1.2), "x", "rubber", 8))
    for s in (-1, 1):
        out.append(kit.bar((s * 0.4, 1.1, -1.1), (s * 1.05, 0.08, -0.6), 0.07, O))  # gussets
        # side rails, low enough to load over from the front
        out += parts.railing([(s * 1.06, 0.06, -1.0), (s * 1.06, 0.06, 1.0)], height=0.9, post_spacing=1.0, mat=Y,
                             toe=True, t=0.04)
    return out


core.reset()
total = 0
for name, make in (("stand", stand), ("platform", platform)):
    kit.clear()
    total += kit.export_part(make(), f"lifter/{name}.glb", ao_distance=0.8)[1]
print(f"machine lifter: {total} triangles")
