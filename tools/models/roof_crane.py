"""The roof crane (content/prefabs/machines/RoofCrane.json): a 72 m box-girder bridge on two end carriages
running on the hall's rails, an underslung trolley with its rope drum, and the hook block.

Parts, each around its prefab object's pivot:
  bridge   on Body          girder (0.8 x 1.4 like the Beam it replaces), bottom flange for the trolley's
                            wheels, stiffeners, walkway with railing and drive shaft, end carriages with wheels at rail
                            height (the root's, 1 m below Body), drives, buffers, a control cab, lamps
  trolley  on Body/Trolley  crab frame hanging from four wheels on the flange, rope drum, hoist motor
  hook     on .../Hook      hook block with sheaves and the hook (world scale stays 1: the crane keeps it)
  runway   on Runway        the hall's two crane rails the end carriages run on: rail on a runway girder,
                            on columns down to the yard (the root stands at rail height, 12 m up), end stops
The hoist cable stays the prefab's scaled cylinder.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import core, kit, parts  # noqa: E402
from lib.arm_machine import hook_block  # noqa: E402

Y, D = "paint_yellow", "steel_dark"
SPAN = 72.0
HALF = SPAN / 2


def bridge():
    out = [kit.box((SPAN, 0.74, 1.4), (0, 0.03, 0), Y, bevel=0.05, segments=2)]
    out.append(kit.box((SPAN, 0.06, 1.8), (0, -0.37, 0), D, bevel=0.01))  # bottom flange the trolley runs on
    for k in range(19):  # stiffeners down both faces
        x = -HALF + 2 + k * (SPAN - 4) / 18
        for s in (-1, 1):
            out.append(kit.box((0.08, 0.66, 0.05), (x, 0.03, s * 0.72), Y, bevel=0))
    out += parts.stripes((0, 0.03, 0.7), 10, 0.5, "z", n=10, depth=0.01)  # warning band mid-span
    # walkway along the back with its railing
    out.append(kit.box((SPAN - 2, 0.05, 0.8), (0, 0.42, -1.1), D, bevel=0.01))
    for k in range(12):
        x = -HALF + 3 + k * (SPAN - 6) / 11
        out.append(kit.bar((x, 0.42, -0.7), (x, 0.1, -1.4), 0.06, D))  # brackets
    out += parts.railing([(-HALF + 1, 0.445, -1.48), (HALF - 1, 0.445, -1.48)], post_spacing=3.0, toe=True)
    # the long-travel drive shaft along the walkway, in bearing blocks, joining both end carriages' drives
    out.append(kit.cyl(0.05, SPAN - 1.0, (0, 0.56, -0.82), "x", D, 8))
    for k in range(13):
        x = -HALF + 1.5 + k * (SPAN - 3) / 12
        out.append(kit.box((0.16, 0.16, 0.14), (x, 0.52, -0.82), Y, bevel=0.01))
    # end carriages: the wheels stand on the rails at the root (1 m under Body)
    for s in (-1, 1):
        x = s * (HALF + 0.2)
        out.append(kit.box((1.0, 0.8, 6.0), (x, -0.2, 0), Y, bevel=0.06, segments=2))
        out.append(kit.box((1.1, 0.1, 6.1), (x, 0.25, 0), D, bevel=0.02))
        for z in (-2.2, 2.2):
            out.append(kit.cyl(0.36, 0.22, (x, -0.64, z), "x", D, 16))
            out.append(kit.cyl(0.4, 0.05, (x - 0.13, -0.64, z), "x", D, 16))  # wheel flange
            out.append(kit.cyl(0.1, 1.1, (x, -0.64, z), "x", D, 8))
        for z in (-3.1, 3.1):
            out.append(kit.cyl(0.16, 0.3, (x, -0.3, z), "z", "rubber", 10))  # buffers
            out += parts.stripes((x, -0.2, z * 0.9675), 0.9, 0.7, "z" if z > 0 else "-z", n=4, depth=0.01)
        # travel drive: motor and gearbox on the outer face
        out.append(kit.box((0.35, 0.45, 0.6), (x + s * 0.65, -0.35, 1.4), D, bevel=0.03))
        out.append(kit.cyl(0.2, 0.7, (x + s * 0.7, -0.3, 0.7), "z", D, 12))
        out += parts.lamp((x - s * 0.2, -0.62, -3.02), (0, 0, -1), 0.08)
        out += parts.lamp((x - s * 0.2, -0.62, 3.02), (0, 0, 1), 0.08)
    # access ladder from the runway up to the walkway, at the cab's end
    out += parts.ladder((HALF - 1.6, -1.0, -1.62), (HALF - 1.6, 0.4, -1.62), width=0.45, rung=0.28, mat=Y)
    # control cab hung under the walkway near one end
    out += parts.cab((1.4, 1.7, 1.4), (HALF - 4.5, -0.75, -1.6), Y, door_side=1, roof_light=False)
    out.append(kit.box((1.5, 0.4, 1.5), (HALF - 4.5, 0.2, -1.6), D, bevel=0.02))
    # hall lights under the girder
    for x in (-24, -8, 8, 24):
        out += parts.lamp((x, -0.46, -1.2), (0, -1, 0), 0.16)
    return out


# The bridge travels -15 ... 45 m along z from the root, its end carriages 6 m long: the rails cover that,
# the columns stand clear of the rail hall's wall and the site cabins at the ends.
RAIL_FROM, RAIL_TO = -18.5, 48.5
COLUMNS = [-17.0 + k * 10.5 for k in range(7)]
HEIGHT = 12.0  # rail top above the yard


def runway():
    out = []
    length = RAIL_TO - RAIL_FROM
    mid = 0.5 * (RAIL_FROM + RAIL_TO)
    for s in (-1, 1):
        x = s * (HALF + 0.2)
        out.append(kit.box((0.12, 0.14, length), (x, -0.07, mid), "steel_bare", bevel=0.01))  # the rail
        out.append(kit.box((0.3, 0.03, length), (x, -0.155, mid), D, bevel=0))  # its sole plate
        # runway girder: an I-beam of flanges and a web
        out.append(kit.box((0.6, 0.05, length), (x, -0.195, mid), D, bevel=0))
        out.append(kit.box((0.06, 1.0, length), (x, -0.72, mid), D, bevel=0))
        out.append(kit.box((0.6, 0.05, length), (x, -1.245, mid), D, bevel=0))
        for z in (RAIL_FROM + 0.25, RAIL_TO - 0.25):  # end stops the buffers meet
            out.append(kit.box((0.5, 0.5, 0.3), (x, 0.25, z), Y, bevel=0.03))
            out += parts.stripes((x, 0.25, z + (0.151 if z < mid else -0.151)), 0.5, 0.5,
                                 "z" if z < mid else "-z", n=3, depth=0.01)
        for z in COLUMNS:
            out.append(kit.box((0.5, HEIGHT - 1.27, 0.5), (x, -1.27 - 0.5 * (HEIGHT - 1.27), z), Y, bevel=0))
            out.append(kit.box((0.8, 0.04, 0.8), (x, -1.29, z), D, bevel=0))  # cap plate
            out.append(kit.box((0.9, 0.06, 0.9), (x, -HEIGHT + 0.03, z), D, bevel=0))  # base plate
            for dz in (-1.0, 1.0):  # knee braces under the girder
                out.append(kit.bar((x, -2.8, z + 0.25 * dz), (x, -1.27, z + 1.6 * dz), 0.09, D, verts=4))
    return out


def trolley():
    out = []
    for s in (-1, 1):
        z = s * 0.8
        for x in (-0.55, 0.55):  # wheels on the flange either side of the girder
            out.append(kit.cyl(0.15, 0.12, (x, 0.61, z), "z", D, 12))
        out.append(kit.box((1.5, 0.9, 0.08), (0, 0.15, s * 0.96), Y, bevel=0.02))  # side plates
        out.append(kit.cyl(0.05, 0.3, (0.55, 0.61, s * 0.9), "z", "chrome", 6))
        out.append(kit.cyl(0.05, 0.3, (-0.55, 0.61, s * 0.9), "z", "chrome", 6))
    out.append(kit.box((1.6, 0.14, 1.95), (0, -0.33, 0), Y, bevel=0.03))  # crab frame
    out += parts.cable_drum(0.24, 1.1, (0, -0.05, 0.0), "x", D, "chrome", wraps=6)
    out.append(kit.box((0.3, 0.5, 0.5), (-0.72, -0.05, 0), D, bevel=0.03))  # gearbox
    out.append(kit.cyl(0.17, 0.5, (-0.72, -0.05, -0.6), "z", Y, 12))  # hoist motor
    out += parts.stripes((0, -0.33, 0.98), 1.5, 0.12, "z", n=6, depth=0.008)
    out += parts.stripes((0, -0.33, -0.98), 1.5, 0.12, "-z", n=6, depth=0.008)
    return out


def hook():
    out = hook_block(0.92, 0.4, 0.86)
    out += parts.hook((0, -0.2, 0), 0.85, D, Y)
    return out


core.reset()
total = 0
for name, make in (("bridge", bridge), ("trolley", trolley), ("hook", hook), ("runway", runway)):
    kit.clear()
    total += kit.export_part(make(), f"roof_crane/{name}.glb", ao_distance=1.5)[1]
print(f"machine roof_crane: {total} triangles")
