"""The crawler arm machines (fixed crane, magnet, claw and welding arm): one layout, four tools.

Parts follow the prefab's moving objects, each modelled around that object's own pivot:
  base   on the root      crawler tracks, car body, deck with steps and stripes (static)
  turret on Turret        slewing ring, operator's cab with glazing, engine house, counterweight, boom cheeks
  boom   on Turret/Boom   box-section boom from its foot pin, luffing cylinder tucked between the cheeks
  rod1   on .../Rod1      first telescopic section (retracts into the boom)
  rod2   on .../Rod2      second section with the boom head and its sheave (the cable leaves from its pivot)
  hook   on .../Hook      the hook block with the machine's tool (hook, magnet spreader, welding torch)
  jaw    on .../Hook/Jaw  the claw's tines (the claw machine only)
The hoist cable stays the prefab's scaled cylinder.
"""
import math

from mathutils import Vector

from lib import kit, parts

Y = "paint_yellow"
D = "steel_dark"


def base(body):
    out = []
    for s in (-1, 1):
        x = s * 0.86
        out.append(kit.prism(parts.track_outline(3.36, 0.84, 0.04, 0.26, 0.045), 0.62, (x, 0, 0), "x", "rubber",
                             bevel=0))
        out.append(kit.box((0.46, 0.5, 2.5), (x, 0.43, 0), D, bevel=0.05))  # track frame
        for z in (-1.27, 1.27):  # sprocket and idler
            out.append(kit.cyl(0.36, 0.5, (x, 0.43, z), "x", D, 12))
            out.append(kit.cyl(0.14, 0.56, (x, 0.43, z), "x", "chrome", 8))
        for z in (-0.6, 0.0, 0.6):  # bottom rollers
            out.append(kit.cyl(0.12, 0.56, (x, 0.17, z), "x", D, 8))
        out.append(kit.box((0.5, 0.06, 2.3), (x + s * 0.03, 0.72, 0), body, bevel=0.02))  # mud guard
    out.append(kit.box((1.1, 0.55, 2.2), (0, 0.7, 0), D, bevel=0.06))  # car body
    # deck under the slewing ring
    out.append(kit.box((2.3, 0.3, 3.1), (0, 1.18, 0), body, bevel=0.06, segments=2))
    for z in (-1.56, 1.56):
        out += parts.stripes((0, 1.18, z), 2.1, 0.24, "z" if z > 0 else "-z", n=7)
    out.append(kit.cyl(0.9, 0.17, (0, 1.415, 0), "y", D, 20))  # slewing ring
    # steps up the track sides to the deck, and lamps on the deck's front corners
    for s in (-1, 1):
        out.append(kit.box((0.28, 0.04, 0.36), (s * 1.28, 0.95, 0.9), D, bevel=0.005))
        out.append(kit.box((0.03, 0.42, 0.04), (s * 1.41, 1.12, 0.9 + 0.17), D, bevel=0))
        out += parts.lamp((s * 0.95, 1.36, 1.5), (0, 0, 1), 0.07)
    return out


def turret(body, counter):
    """In the Turret's frame (origin on the slewing ring's top). The cab camera sits at (0, 0.6, 0), on the
    centre line under the boom: the cab and engine house stand behind it (z <= 0.15) and the cheeks have no
    inner faces, so its view ahead stays open as it was from inside the old box cab."""
    out = [kit.cyl(0.86, 0.1, (0, 0.05, 0), "y", D, 24)]
    out.append(kit.box((1.9, 0.22, 2.3), (0, 0.2, -0.1), body, bevel=0.05))  # upper frame
    # operator's cab on the left, beside the boom
    out += parts.cab((0.7, 1.5, 1.05), (-0.63, 1.06, -0.37), body, door_side=-1)
    out += parts.lamp((-0.45, 1.86, 0.17), (0, -0.3, 1), 0.07)
    # engine house on the right, louvres on its side
    out.append(kit.box((0.6, 0.9, 1.3), (0.64, 0.75, -0.55), body, bevel=0.06, segments=2))
    for k in range(5):
        out.append(kit.box((0.03, 0.05, 0.8), (0.955, 0.55 + k * 0.1, -0.55), D, bevel=0))
    out.append(kit.cyl(0.05, 0.5, (0.75, 1.35, -0.9), "y", "rubber", 8))  # exhaust
    # counterweight with hazard stripes
    out.append(kit.box((1.9, 0.8, 0.5), (0, 0.7, -1.45), counter, bevel=0.08, segments=2))
    out += parts.stripes((0, 0.7, -1.7), 1.7, 0.6, "-z", n=6)
    # boom cheeks round the foot pin (y 1.5), deep enough to hide the luffing cylinder's foot
    for s in (-1, 1):
        cheek = kit.prism([(-0.55, 0.3), (0.75, 0.3), (0.6, 1.5), (0.2, 2.05), (-0.3, 2.05), (-0.65, 1.5)],
                          0.07, (s * 0.36, 0, 0), "x", body, bevel=0.02)
        out.append(kit.drop_faces(cheek, (-s, 0, 0)))
    out.append(kit.cyl(0.12, 0.86, (0, 1.5, 0), "x", "chrome", 10))
    # handrail on the roof of the engine house
    out += parts.railing([(0.38, 1.2, -1.15), (0.38, 1.2, 0.05)], height=0.6, mat=Y, toe=False, t=0.035)
    return out


def boom(length):
    """In the Boom's frame: foot pin at the origin, the boom along +z. An open lattice from the foot to a
    closed box sleeve over the last 4.2 m, which the first telescopic section slides in (its tail never
    leaves the sleeve); pinned at the foot between two bosses, the luffing cylinder under it."""
    sleeve0 = length - 4.2
    w = 0.6
    out = [kit.box((w, w, 4.3), (0, 0, length - 2.15), Y, bevel=0.05, segments=2)]
    out.append(kit.box((w + 0.08, w + 0.08, 0.18), (0, 0, length - 0.1), D, bevel=0.03))  # collar at the tip
    out.append(kit.box((w + 0.06, w + 0.06, 0.14), (0, 0, sleeve0 + 0.05), Y, bevel=0.02))  # sleeve's back band
    # the foot: a tapered box from the pin to the lattice, its bosses round the pin showing outside
    foot = [(-0.32, -0.3), (0.15, -0.42), (1.1, -0.3), (1.1, 0.3), (0.15, 0.36), (-0.32, 0.3)]
    out.append(kit.prism(foot, w, (0, 0, 0), "x", Y, bevel=0.03))
    for s in (-1, 1):
        out.append(kit.cyl(0.24, 0.06, (s * (w / 2 + 0.03), 0, 0), "x", D, 16, bevel=0.01))
        out.append(kit.cyl(0.09, 0.05, (s * (w / 2 + 0.085), 0, 0), "x", "chrome", 10))
    # lattice: four chords and diagonal lacing between the foot box and the sleeve
    out += parts.lattice_girder((0, 0, 1.1), (0, 0, sleeve0), w - 0.1, w - 0.1, panel=0.72, chord=0.11, lacing=0.045,
                                mat=Y)
    for z in (1.1, sleeve0):  # end frames where the lattice meets the plates
        out.append(kit.box((w - 0.02, w - 0.02, 0.08), (0, 0, z), Y, bevel=0.01))
    # stripe band near the tip
    out += parts.stripes((w / 2 + 0.005, 0, length - 0.6), 0.6, 0.5, "x", n=3)
    out += parts.stripes((-w / 2 - 0.005, 0, length - 0.6), 0.6, 0.5, "-x", n=3)
    # luffing cylinder: foot just under the pin, between the cheeks; rod to a lug under the boom
    lug = length * 0.38
    out.append(kit.box((0.24, 0.22, 0.5), (0, -0.38, lug), D, bevel=0.02))
    out.append(kit.cyl(0.05, 0.34, (0, -0.45, lug), "x", "chrome", 8))  # the lug's pin
    out += parts.hydraulic((0, -0.52, 0.18), (0, -0.45, lug), 0.15, 0.085, 0.55, Y, "chrome")
    # hydraulic lines to the sleeve, clipped to the chords
    for s in (-1, 1):
        out.append(kit.bar((s * 0.3, -0.18, 0.5), (s * 0.3, -0.18, length - 0.3), 0.04, "rubber", round_=True,
                           verts=6))
    for z in (3.0, 6.0):
        out.append(kit.box((w + 0.06, 0.05, 0.06), (0, -0.18, z), D, bevel=0))
    return out


def rod(length, size, head=False):
    """A telescopic section in its own frame: from -length to its tip at the origin."""
    out = [kit.box((size, size, length), (0, 0, -length / 2), Y, bevel=0.04, segments=2)]
    out.append(kit.box((size + 0.06, size + 0.06, 0.14), (0, 0, -0.07), D, bevel=0.02))
    for s in (-1, 1):  # wear pads
        out.append(kit.box((0.02, size * 0.5, 0.3), (s * (size / 2 + 0.01), 0, -length + 0.2), "rubber", bevel=0))
    if head:
        # boom head: sheave between two plates, the rope leaving its underside at the pivot
        for s in (-1, 1):
            out.append(kit.prism([(-0.3, -0.16), (0.22, -0.16), (0.36, 0.05), (0.2, 0.28), (-0.3, 0.2)],
                                 0.04, (s * 0.17, 0, 0), "x", Y, bevel=0.01))
        out += parts.sheave(0.2, 0.12, (0, 0.05, 0.1), "x")
        out += parts.lamp((0, 0.22, 0.2), (0, -0.4, 1), 0.06)
    return out


def hook_block(w=0.6, h=0.34, d=0.5, mat=Y):
    """Block hanging at the hook's pivot: two side plates round a pair of sheaves, stripes on its faces."""
    out = []
    for s in (-1, 1):
        out.append(kit.prism([(-d / 2, -h / 2), (d / 2, -h / 2), (d / 2, h * 0.2), (d * 0.25, h / 2),
                              (-d * 0.25, h / 2), (-d / 2, h * 0.2)], 0.06, (s * (w / 2 - 0.03), 0, 0), "x", mat,
                             bevel=0.015))
        out += parts.stripes((s * (w / 2 + 0.0), -0.02, 0), d * 0.8, h * 0.45, "x" if s > 0 else "-x", n=3, depth=0.008)
    for x in (-0.1, 0.1):
        out += parts.sheave(h * 0.42, 0.08, (x, 0.03, 0), "x")
    out.append(kit.cyl(0.05, w, (0, 0.03, 0), "x", "chrome", 8))
    out.append(kit.box((w - 0.1, 0.08, d * 0.6), (0, -h / 2 + 0.04, 0), D, bevel=0.01))
    return out


def hook_tool(kind):
    """Everything on the Hook object (its frame), by machine."""
    if kind == "hook":
        out = hook_block()
        out += parts.hook((0, -0.17, 0), 0.7, D, Y)
        return out
    if kind == "claw":
        out = hook_block()
        out.append(kit.cyl(0.22, 0.2, (0, -0.25, 0), "y", D, 14, bevel=0.02))  # rotator
        out.append(kit.box((0.5, 0.12, 0.5), (0, -0.32, 0), Y, bevel=0.03))  # jaw head
        out.append(kit.cyl(0.06, 0.6, (0, -0.3, 0), "x", "chrome", 8))  # jaw pin
        return out
    if kind == "magnet":
        out = hook_block()
        out.append(kit.box((0.16, 0.2, 0.16), (0, -0.2, 0), D, bevel=0.02))
        # spreader beam (Spreader at y -0.3) with hazard stripes at its ends
        out.append(kit.box((2.6, 0.16, 0.3), (0, -0.3, 0), Y, bevel=0.03))
        for s in (-1, 1):
            out += parts.stripes((s * 1.05, -0.3, 0.152), 0.5, 0.14, "z", n=3, depth=0.006)
            out += parts.stripes((s * 1.05, -0.3, -0.152), 0.5, 0.14, "-z", n=3, depth=0.006)
            # magnets (trigger boxes 0.7 x 0.3 x 0.7 at y -0.5): a ribbed pot under a lug
            x = s * 1.0
            out.append(kit.cyl(0.34, 0.2, (x, -0.5, 0), "y", D, 16))
            out.append(kit.cyl(0.35, 0.04, (x, -0.61, 0), "y", "chrome", 16))
            for k in range(3):
                a = math.pi * k / 3
                out.append(kit.obox((0.68, 0.05, 0.03), (x, -0.37, 0), (math.sin(a), 0, math.cos(a)), (0, 1, 0), D, bevel=0))
            out.append(kit.box((0.16, 0.1, 0.16), (x, -0.34, 0), Y, bevel=0.01))
            out.append(kit.bar((x * 0.2, -0.3, 0.16), (x, -0.42, 0.2), 0.03, "rubber", round_=True, verts=6))
        return out
    if kind == "torch":
        out = hook_block()
        # welding head: wire feeder box, gun body, swan neck down to the nozzle near the arc (y -0.9)
        out.append(kit.box((0.36, 0.26, 0.3), (0, -0.32, 0), Y, bevel=0.03))
        out += parts.stripes((0, -0.32, 0.152), 0.32, 0.2, "z", n=3, depth=0.006)
        out.append(kit.cyl(0.06, 0.3, (0, -0.58, 0), "y", "rubber", 10))  # gun handle
        out.append(kit.cyl(0.045, 0.16, (0, -0.78, 0), "y", "copper", 10, r2=0.03))
        out.append(kit.cyl(0.065, 0.08, (0, -0.69, 0), "y", "chrome", 10))
        out.append(kit.torus(0.12, 0.02, (0.22, -0.3, 0), "x", "rubber", 12, 4))  # hose loop
        out.append(kit.bar((0.22, -0.42, 0), (0.04, -0.5, 0), 0.035, "rubber", round_=True, verts=6))
        return out
    raise ValueError(kind)


def jaw():
    """The claw's tines in the Jaw's frame: two curved fingers at z +-0.35 reaching to y -0.8."""
    out = []
    for s in (-1, 1):
        prof = [(-0.06, 0.05), (0.06, 0.05), (0.1, -0.35), (0.05, -0.7), (-0.12, -0.82), (-0.1, -0.7),
                (-0.05, -0.35)]
        prof = [(s * z + s * 0.35, y) for z, y in prof]
        out.append(kit.prism(prof, 0.5, (0, 0, 0), "x", D, bevel=0.015))
        for x in (-0.17, 0.0, 0.17):  # teeth
            out.append(kit.box((0.07, 0.08, 0.06), (x, -0.8, s * 0.25), "chrome", bevel=0.01))
        out.append(kit.box((0.52, 0.12, 0.16), (0, -0.02, s * 0.35), Y, bevel=0.02))
    return out


def build(machine, body, counter, boom_length, tool):
    """Writes content/models/<machine>/*.glb and prints each part's triangles."""
    total = 0
    jobs = [
        ("base", lambda: base(body), (0, 0, 0), 0.0),
        ("turret", lambda: turret(body, counter), (0, 0, 0), -1.5),
        ("boom", lambda: boom(boom_length), (0, 0, 0), None),
        ("rod1", lambda: rod(3.5, 0.45), (0, 0, 0), None),
        ("rod2", lambda: rod(3.5, 0.32, head=True), (0, 0, 0), None),
        ("hook", lambda: hook_tool(tool), (0, 0, 0), None),
    ]
    if tool == "claw":
        jobs.append(("jaw", jaw, (0, 0, 0), None))
    for name, make, pivot, floor in jobs:
        kit.clear()
        _, tris = kit.export_part(make(), f"{machine}/{name}.glb", pivot, floor=floor, ao_distance=1.0)
        total += tris
    print(f"machine {machine}: {total} triangles")
