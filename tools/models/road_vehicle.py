"""The flatbed truck (content/prefabs/machines/RoadVehicle.json): a cab-over cab, ladder frame and flatbed,
the load on it, and four wheels with rims and tyres.

Parts, each around its prefab object's pivot:
  chassis  on the root   frame rails, flatbed with headboard and stake pockets, bumper, steps, fuel tank,
                         mudguards, lights (the root's box collider, 2.2 x 1.4 x 5.2 from y 0.65, bounds it)
  cab      on Cab        the cab; its first material is the body paint, which the car paint colours, and
                         its vertices are divided by the Cab's scale (2.2, 1.6, 1.5) so it draws true
  load     on Load       the stern frame it carries, on dunnage (divided by the Load's scale 1.2)
  wheel_l / wheel_r      on the Wheel objects, turned and steered by the vehicle controller
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402

D = "steel_dark"
BODY = "paint_blue"


def chassis():
    out = []
    for s in (-1, 1):
        out.append(kit.box((0.16, 0.3, 5.0), (s * 0.55, 0.8, 0), D, bevel=0.02))  # frame rails
    for z in (-2.2, -1.0, 0.2, 1.4):
        out.append(kit.box((1.1, 0.12, 0.12), (0, 0.8, z), D, bevel=0))
    # flatbed: deck, side rails with stake pockets, headboard
    out.append(kit.box((2.2, 0.12, 3.4), (0, 1.09, -0.85), "timber", bevel=0.02))
    for s in (-1, 1):
        out.append(kit.box((0.08, 0.2, 3.4), (s * 1.08, 1.02, -0.85), "paint_orange", bevel=0.02))
        for z in (-2.3, -1.5, -0.7, 0.1):
            out.append(kit.box((0.1, 0.14, 0.1), (s * 1.1, 1.0, z), D, bevel=0))
    out.append(kit.box((2.2, 0.2, 0.08), (0, 1.02, -2.53), "paint_orange", bevel=0.02))
    out += parts.stripes((0, 1.02, -2.57), 2.0, 0.18, "-z", n=8, depth=0.008)
    out.append(kit.box((2.1, 0.9, 0.08), (0, 1.6, 0.78), D, bevel=0.02))  # headboard
    for x in (-0.9, -0.3, 0.3, 0.9):
        out.append(kit.box((0.06, 0.9, 0.1), (x, 1.6, 0.73), D, bevel=0))
    # rear: mudguards, tail lights, under-run bar
    for s in (-1, 1):
        out.append(kit.box((0.5, 0.06, 1.1), (s * 0.95, 1.0, -1.5), "rubber", bevel=0.02))
        out.append(kit.box((0.3, 0.12, 0.05), (s * 0.8, 0.82, -2.56), "lamp_red", bevel=0.01))
    out.append(kit.box((1.9, 0.1, 0.1), (0, 0.55, -2.45), D, bevel=0.01))
    # fuel tank, battery box, steps below the cab
    out.append(kit.cyl(0.22, 0.9, (-0.85, 0.72, 0.25), "z", "chrome", 12))
    out.append(kit.box((0.4, 0.35, 0.6), (0.85, 0.72, 0.25), D, bevel=0.03))
    for s in (-1, 1):
        out.append(kit.box((0.3, 0.04, 0.4), (s * 1.0, 0.62, 2.1), D, bevel=0.005))
    # front bumper with the number plate and fog lamps
    out.append(kit.box((2.24, 0.3, 0.16), (0, 0.75, 2.52), D, bevel=0.04, segments=2))
    out.append(kit.box((0.5, 0.11, 0.02), (0, 0.75, 2.605), "paint_white", bevel=0))
    for s in (-1, 1):
        out += parts.lamp((s * 0.8, 0.75, 2.58), (0, 0, 1), 0.06)
    return out


def cab():
    """Centred on the Cab object (0, 1.75, 1.75): x +-1.1, y +-0.8, z +-0.75, facing +z."""
    out = [kit.box((2.16, 1.5, 1.46), (0, -0.03, 0), BODY, bevel=0.1, segments=2)]
    out.append(kit.box((2.2, 0.1, 1.2), (0, 0.76, -0.1), BODY, bevel=0.04))  # roof
    # windscreen and door windows as one-sided panes: the cab camera (y 0.75 here) looks out through them
    out.append(kit.pane(1.92, 0.72, (0, 0.32, 0.736), (0, 0, 1)))
    out.append(kit.box((1.96, 0.05, 0.04), (0, -0.06, 0.74), "rubber", bevel=0))
    for s in (-1, 1):
        x = s * 1.085
        out.append(kit.pane(0.7, 0.55, (x + s * 0.006, 0.33, 0.18), (s, 0, 0)))  # door window
        out.append(kit.box((0.02, 1.25, 0.02), (x, -0.1, -0.25), "rubber", bevel=0))  # door seam
        out.append(kit.box((0.05, 0.04, 0.16), (x + s * 0.02, -0.05, -0.1), "chrome", bevel=0))
        out.append(kit.bar((x, 0.45, 0.6), (x + s * 0.28, 0.5, 0.72), 0.035, "rubber"))  # mirror arm
        out.append(kit.box((0.06, 0.36, 0.16), (x + s * 0.3, 0.35, 0.73), "rubber", bevel=0.02))
        out.append(kit.box((0.05, 0.3, 0.12), (x + s * 0.3, 0.35, 0.76), "chrome", bevel=0))
        out += parts.lamp((s * 0.78, -0.52, 0.74), (0, 0, 1), 0.1)  # headlights
        out.append(kit.box((0.12, 0.06, 0.05), (s * 0.7, 0.82, 0.55), "lamp_amber", bevel=0))  # roof markers
    # grille
    out.append(kit.box((1.1, 0.42, 0.03), (0, -0.42, 0.735), D, bevel=0))
    for k in range(4):
        out.append(kit.box((1.0, 0.03, 0.02), (0, -0.58 + k * 0.1, 0.755), "chrome", bevel=0))
    out.append(kit.box((1.7, 0.03, 0.03), (0, 0.78, 0.68), "lamp_amber", bevel=0))
    return out


def load():
    """Centred on Load (0, 1.75, -0.85), within its 1.2 m cube: a stern frame casting in primer, upright on
    timber dunnage and chained down."""
    out = []
    for z in (-0.35, 0.35):
        out.append(kit.box((1.1, 0.14, 0.22), (0, -0.53, z), "timber", bevel=0.02))
    # the frame's side outline: sole piece along the bottom, sternpost up the back, the arch over the top
    c = [(-0.55, -0.46), (0.5, -0.46), (0.5, -0.3), (-0.32, -0.3), (-0.32, 0.3), (0.1, 0.3), (0.28, 0.2),
         (0.3, 0.06), (0.44, 0.06), (0.44, 0.3), (0.22, 0.47), (-0.55, 0.47)]
    out.append(kit.prism(c, 0.34, (0, 0, 0), "x", "hull_primer", bevel=0.03, segments=2))
    out.append(kit.cyl(0.1, 0.4, (0, 0.2, -0.44), "x", "hull_primer", 12))  # gudgeon bosses
    out.append(kit.cyl(0.1, 0.4, (0, -0.2, -0.44), "x", "hull_primer", 12))
    for z, top in ((-0.44, 0.47), (0.3, -0.3)):  # chains over the post and the sole piece to the bed
        for sx in (-1, 1):
            out.append(kit.bar((sx * 0.56, -0.58, z), (sx * 0.17, top, z), 0.03, "steel_dark"))
        out.append(kit.bar((-0.17, top + 0.01, z), (0.17, top + 0.01, z), 0.03, "steel_dark"))
    return out


def wheel(side):
    return parts.wheel(0.45, 0.4, (0, 0, 0), "paint_white", "rubber", lugs=12, rim_frac=0.58, outward=side,
                       verts=18)


core.reset()
total = 0
jobs = [("chassis", chassis, (0, 0, 0), None, None), ("cab", cab, (0, 0, 0), (2.2, 1.6, 1.5), BODY),
        ("load", load, (0, 0, 0), (1.2, 1.2, 1.2), None),
        ("wheel_l", lambda: wheel(-1), (0, 0, 0), None, None), ("wheel_r", lambda: wheel(1), (0, 0, 0), None, None)]
for name, make, pivot, scale, first in jobs:
    kit.clear()
    tris = kit.export_part(make(), f"road_vehicle/{name}.glb", pivot, scale=scale, first_material=first,
                           ao_distance=0.8)[1]
    total += tris * (2 if name.startswith("wheel") else 1)
print(f"machine road_vehicle: {total} triangles")
