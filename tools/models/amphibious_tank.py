"""The amphibious tank (content/prefabs/machines/AmphibiousTank.json): a boat-shaped hull on two crawler
tracks, a glazed deckhouse, a railing on the foredeck.

Parts, each around its prefab object's pivot:
  hull     on the root            hull with sloped bow, rubbing strake, deckhouse with glazing, railing,
                                  lamps, bollards, exhaust (within the root's collider, 2.4 x 1.2 x 3.6)
  track    on Tracks/Left, Right  belt loop with grousers on its lower run, track frame, sprocket, idler,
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
    out.append(kit.box((0.8, 0.35, 0.04), (0, 0.75, -1.61), D, bevel=0))
    return out


def track():
    out = [kit.prism(parts.track_outline(3.6, 0.7, 0.0, 0.3, 0.045, top_teeth=False), 0.6, (0, 0, 0), "x",
                     "rubber", bevel=0)]
    for s in (-1, 1):  # frame plates and wheels show on both faces
        x = s * 0.31
        out.append(kit.box((0.04, 0.3, 2.6), (x, 0.38, 0), D, bevel=0.02))
        for z in (-1.45, 1.45):
            out.append(kit.cyl(0.3, 0.04, (x, 0.35, z), "x", Y, 14))
            out.append(kit.cyl(0.1, 0.06, (x + s * 0.02, 0.35, z), "x", D, 8))
        for z in (-0.75, 0.0, 0.75):
            out.append(kit.cyl(0.18, 0.04, (x, 0.2, z), "x", D, 12))
            out.append(kit.cyl(0.06, 0.06, (x + s * 0.02, 0.2, z), "x", "chrome", 6))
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
