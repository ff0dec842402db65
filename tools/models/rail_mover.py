"""The rail mover (content/prefabs/machines/rail_mover.json): a transfer carriage on eight wheels with a
cradle of keel blocks for the hull, and the track it runs on.

Parts, each around its prefab object's pivot:
  carriage  on Carriage   deck girder (the old 3 x 0.6 x 8 box, y 0.3 - 0.9), sole bars, axle boxes and
                          wheels on the rails (gauge 2.4 m, rail top at 0.2), buffers, stripes, lamps; its
                          vertices are divided by the Carriage's scale (3, 0.6, 8) so it draws true
  cradle    on Cradle     cross beams with timber keel and bilge blocks, within the old load's box
  track     on Track      two rails 44 m long on sleepers (left behind when the carriage sets off)
The hall's door stays as it is: it belongs to the building.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402

O, Y, D = "paint_orange", "paint_yellow", "steel_dark"


def carriage():
    out = [kit.box((3.0, 0.26, 8.0), (0, 0.77, 0), O, bevel=0.05, segments=2)]
    for s in (-1, 1):
        out.append(kit.box((0.22, 0.36, 7.6), (s * 1.2, 0.5, 0), O, bevel=0.03))  # sole bars over the rails
        for z in (-3.0, -1.5, 1.5, 3.0):
            out.append(kit.cyl(0.26, 0.14, (s * 1.2, 0.46, z), "x", D, 16))
            out.append(kit.cyl(0.29, 0.03, (s * 1.12, 0.46, z), "x", D, 16))  # flange, inside the rail
            out.append(kit.box((0.16, 0.24, 0.3), (s * 1.36, 0.5, z), D, bevel=0.02))  # axle box
        for z in (-4.05, 4.05):
            out.append(kit.cyl(0.14, 0.2, (s * 1.1, 0.7, z), "z", "chrome", 10))
            out.append(kit.cyl(0.2, 0.04, (s * 1.1, 0.7, z * 1.03), "z", D, 10))
        out += parts.lamp((s * 1.3, 0.8, 4.01), (0, 0, 1), 0.07)
        out += parts.lamp((s * 1.3, 0.8, -4.01), (0, 0, -1), 0.07, "lamp_red")
    for z in (-4.0, 4.0):
        out += parts.stripes((0, 0.77, z + (0.001 if z > 0 else -0.001)), 2.4, 0.22, "z" if z > 0 else "-z", n=9,
                             depth=0.008)
    # deck tie-down lugs and a drive housing at the back
    for z in (-3.5, 3.5):
        for s in (-1, 1):
            out.append(kit.box((0.12, 0.1, 0.2), (s * 1.35, 0.95, z), Y, bevel=0.01))
    out.append(kit.box((1.4, 0.3, 0.5), (0, 0.45, -2.3), D, bevel=0.04))
    return out


def cradle():
    """In the Cradle's frame (y 1.2); the old load box was 2.2 x 0.6 x 6 from y 0 to 0.6."""
    out = []
    for z in (-2.5, -1.25, 0.0, 1.25, 2.5):
        out.append(kit.box((2.2, 0.24, 0.3), (0, -0.17, z), D, bevel=0.02))  # cross beams on the deck
        out.append(kit.box((0.5, 0.4, 0.36), (0, 0.15, z), "timber", bevel=0.02))  # keel block
        for s in (-1, 1):  # bilge blocks, stepped up towards the sides
            out.append(kit.box((0.4, 0.42, 0.3), (s * 0.85, 0.16, z), "timber", bevel=0.02))
            out.append(kit.box((0.3, 0.14, 0.26), (s * 0.9, 0.44, z), "timber", bevel=0.02))
    for s in (-1, 1):
        out.append(kit.box((0.16, 0.16, 6.0), (s * 0.5, -0.2, 0), D, bevel=0.02))
    return out


def track():
    out = []
    rail = [(-0.08, 0.05), (0.08, 0.05), (0.08, 0.075), (0.02, 0.09), (0.02, 0.16), (0.045, 0.17), (0.045, 0.2),
            (-0.045, 0.2), (-0.045, 0.17), (-0.02, 0.16), (-0.02, 0.09), (-0.08, 0.075)]
    for x in (-1.2, 1.2):
        out.append(kit.prism([(x + u, v) for u, v in rail], 44, (0, 0, 21), "z", "steel_bare", bevel=0))
    for k in range(37):
        z = -1.0 + 0.6 + k * 1.2
        out.append(kit.box((3.0, 0.07, 0.26), (0, 0.02, z), "concrete", bevel=0.015))
    return out


core.PALETTE.setdefault("steel_bare", ((0.55, 0.56, 0.57), 0.9, 0.35))
core.reset()
total = 0
for name, make, pivot, scale in (("carriage", carriage, (0, 0.6, 0), (3, 0.6, 8)), ("cradle", cradle, (0, 0, 0), None),
                                  ("track", track, (0, 0, 0), None)):
    kit.clear()
    total += kit.export_part(make(), f"rail_mover/{name}.glb", pivot, scale=scale, ao_distance=0.8)[1]
print(f"machine rail_mover: {total} triangles")
