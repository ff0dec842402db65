"""The amphibious tank (content/prefabs/machines/AmphibiousTank.json): a boat-shaped hull on two crawler
tracks, a glazed deckhouse, a railing on the foredeck.

Parts, each around its prefab object's pivot:
  hull     on the root            hull with sloped bow, rubbing strake, deckhouse with glazing, railing,
                                  life ring, lamps, bollards, exhaust, water jet (within the root's collider, 2.4 x 1.2 x 3.6)
  track    on Tracks/Left, Right  belt with a full-length top run and grousers on its lower run, frame, sprocket, idler,
                                  road wheels (static: only the cleats move)
  cleats   on Tracks/*/Cleats     the six shoes on the top run that the track animations slide backwards
                                  one pitch (0.6 m) and start over
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402

Y, D = "paint_yellow", "steel_dark"


def hull():
    # side profile (z, y) of the hull between the tracks: flat bottom, raked bow, square stern
    prof = [(-1.6, 0.5), (1.25, 0.5), (1.95, 0.95), (1.95, 1.2), (-1.6, 1.2)]
    out = [kit.prism(prof, 1.7, (0, 0, 0), "x", Y, bevel=0.06, segments=2)]
    out.append(kit.box((1.8, 0.08, 3.55), (0, 1.0, 0.17), D, bevel=0.02))  # rubbing strake
    out += parts.stripes((0, 1.1, -1.61), 1.5, 0.16, "-z", n=6, depth=0.008)
    # deckhouse, in the prefab's machine blue, with glazing all round
    out += parts.cab((1.2, 0.5, 1.4), (0, 1.45, -0.5), "paint_blue", door_side=-1, wiper=True)
    out.append(kit.box((1.3, 0.06, 1.5), (0, 1.72, -0.5), D, bevel=0.02))
    # railing round the foredeck, bollards, lamps, exhaust and the water jet's grille at the stern
    out += parts.railing([(-0.75, 1.2, 0.25), (-0.75, 1.2, 1.5), (0.75, 1.2, 1.5), (0.75, 1.2, 0.25)],
                         height=0.5, post_spacing=0.7, toe=False, t=0.035)
    for s in (-1, 1):
        out.append(kit.cyl(0.06, 0.16, (s * 0.55, 1.28, 1.15), "y", D, 8))
        out.append(kit.cyl(0.09, 0.03, (s * 0.55, 1.37, 1.15), "y", D, 8))
        out += parts.lamp((s * 0.45, 1.25, 1.93), (0, 0, 1), 0.07)
    out.append(kit.cyl(0.05, 0.5, (0.45, 1.6, -1.3), "y", "rubber", 8))
    # life ring on the deckhouse's side, a light mast on its roof, the water jet's nozzle at the stern
    out.append(kit.torus(0.2, 0.045, (-0.63, 1.45, -0.5), "x", "paint_orange", 16, 6))
    out.append(kit.cyl(0.025, 0.45, (0.4, 1.97, -0.95), "y", D, 6))
    out += parts.lamp((0.4, 2.2, -0.95), (0, 1, 0), 0.05)
    out.append(kit.cyl(0.16, 0.18, (0, 0.75, -1.68), "z", D, 12))
    out.append(kit.box((0.8, 0.35, 0.04), (0, 0.75, -1.61), D, bevel=0))
    return out


def track_outline():
    """Side outline (z, y): the top run is flat for the full 3.6 m the cleats slide over, the ends slope
    down round the sprocket and idler to a shorter bottom run with grousers (a raised-end crawler)."""
    pts = [(1.8, 0.7), (-1.8, 0.7)]
    import math as m
    for k in range(1, 5):  # round the rear end, centre (-1.55, 0.45), radius 0.25
        a = m.pi / 2 + (m.pi * 0.75) * k / 4
        pts.append((-1.55 + 0.25 * m.cos(a), 0.45 + 0.25 * m.sin(a)))
    n = 9
    for i in range(n + 1):  # bottom run from -1.3 to 1.3 with a grouser in each step
        z = -1.3 + 2.6 * i / n
        pts.append((z, 0.0))
        if i < n:
            step = 2.6 / n
            pts += [(z + step * 0.3, 0.0), (z + step * 0.3, -0.045), (z + step * 0.7, -0.045), (z + step * 0.7, 0.0)]
    for k in range(0, 4):  # round the front end
        a = -m.pi / 4 + (m.pi * 0.75) * k / 4
        pts.append((1.55 + 0.25 * m.cos(a), 0.45 + 0.25 * m.sin(a)))
    return [(z, y + 0.045) for z, y in pts]


def track():
    out = [kit.prism(track_outline(), 0.6, (0, 0, 0), "x", "rubber", bevel=0)]
    for s in (-1, 1):  # frame plates and wheels show on both faces
        x = s * 0.31
        out.append(kit.box((0.04, 0.3, 2.6), (x, 0.4, 0), D, bevel=0.02))
        for z in (-1.55, 1.55):
            out.append(kit.cyl(0.22, 0.04, (x, 0.49, z), "x", Y, 14))
            out.append(kit.cyl(0.08, 0.06, (x + s * 0.02, 0.49, z), "x", D, 8))
        for z in (-0.9, -0.3, 0.3, 0.9):
            out.append(kit.cyl(0.17, 0.04, (x, 0.22, z), "x", D, 12))
            out.append(kit.cyl(0.06, 0.06, (x + s * 0.02, 0.22, z), "x", "chrome", 6))
    return out


def cleats():
    out = []
    for z in (-1.2, -0.6, 0.0, 0.6, 1.2, 1.8):
        out += parts.track_shoe(0.62, 0.28, (0, 0.0, z), "rubber", grouser=0.05, plate=0.04)
    return out


core.reset()
total = 0
for name, make, count in (("hull", hull, 1), ("track", track, 2), ("cleats", cleats, 2)):
    kit.clear()
    total += count * kit.export_part(make(), f"amphibious_tank/{name}.glb", ao_distance=0.7)[1]
print(f"machine amphibious_tank: {total} triangles")
