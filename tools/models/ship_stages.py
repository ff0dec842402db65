"""The hull on the slipway as the levels build it (content/models/ship/stageN.glb, N = 2 … 9): stage N is
the ship as it stands when level N starts, i.e. with the work of levels 1 … N-1 done. The gameplay scene
shows stage N on level N's own object (only the level being played is active); level 1 starts from the
bare keel blocks, which belong to the slipway.

What each level adds, and where its task targets sit (engine frame, so the stages leave them clear):
  1 bottom plating on the keel blocks (top at 1.0 m)      2 the first side strakes and the bottom floors
  3 frames and the bulkheads at z 8 and -2               4 the engine on its bed at (0, 2, 0)
  5 the upper side strakes (level 5 paints the panels at x ±4, z -2.3 … 2.3, so stage 5 leaves those
    two windows open for the level's own panels)          6 the main deck at 4.5 m
  7 the bow (z 12 … 19)                                   8 the stern (z -12 … -15.5), the engine casing
    under the deckhouse, and an open frame bay on the port side aft, where level 9's superstructure
    panel stands at x -2, z -8.2 … -3.8.
The primer (red oxide) is the hull's colour until level 5's paint; from stage 6 the topsides are grey."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import core  # noqa: E402
import yardkit as yk  # noqa: E402

# Sky-facing plating (content/materials/deck_*.json): the hull's plates without the rust runs.
core.PALETTE.setdefault("deck_primer", ((0.58, 0.24, 0.16), 0.2, 0.65))
core.PALETTE.setdefault("deck_grey", ((0.50, 0.54, 0.51), 0.5, 0.55))

Z0, Z1 = -12.0, 12.0   # parallel middle body
BOTTOM, DECK = 1.0, 4.5
HALF = 4.0
# Half section (x, y) from the keel's flat to the deck edge.
SECTION = [(2.9, 1.0), (3.35, 1.04), (3.66, 1.16), (3.86, 1.4), (3.97, 1.68), (4.0, 2.0)]
WINDOW = (-2.3, 2.3)          # level 5's side panels
AFT_BAY = (-8.6, -3.4)        # level 9's superstructure panel, port side


def inner_section(top_y):
    """The plating's inside, keel to top_y on both sides, as engine (x, y) points from port to starboard."""
    half = [(x * 0.99, y + 0.03) for x, y in SECTION] + [(HALF - 0.03, y) for y in (2.5, 3.0, 3.75, DECK)
                                                          if y <= top_y + 1e-6]
    return [(-x, y) for x, y in reversed(half)] + half


def offset_in(pts, d):
    """Points moved d metres into the section (towards its centre line and up), along each corner's
    bisector, so a web of even depth follows the plating."""
    out = []
    for i, (x, y) in enumerate(pts):
        ax, ay = pts[max(0, i - 1)]
        bx, by = pts[min(len(pts) - 1, i + 1)]
        tx, ty = bx - ax, by - ay
        n = (tx * tx + ty * ty) ** 0.5 or 1.0
        nx, ny = -ty / n, tx / n  # left of the port-to-starboard run: into the hull
        out.append((x + nx * d, y + ny * d))
    return out


def web_frame(b, z, top_y, facing, depth=0.32, t=0.03):
    """A deep web frame standing on the plating at an open block end: it covers the plates' cut edges, so
    the end reads as a ring of structure waiting for the next block instead of a paper-thin shell."""
    half = list(SECTION) + [(HALF, y) for y in (2.5, 3.0, 3.75, DECK) if y <= top_y + 1e-6]
    outer = [(-x - 0.004, y) for x, y in reversed(half)] + [(x + 0.004, y) for x, y in half]
    outer = [(x, y - 0.004 if abs(x) < 3 else y) for x, y in outer]
    inner = offset_in(inner_section(top_y), depth)
    zf, zb = z, z - facing * t
    for zz, look in ((zf, facing), (zb, -facing)):
        b.loft([[(x, y, zz) for x, y in outer], [(x, y, zz) for x, y in inner]], "hull_primer", smooth=False,
               outward=lambda p, look=look: (0, 0, look))
    b.loft([[(x, y, zf) for x, y in inner], [(x, y, zb) for x, y in inner]], "hull_primer", smooth=False,
           occl=0.85, outward=lambda p: (-p[0], 1.0 - p[1] * 0.1, 0))
    # the flange along the web's free edge
    flange = offset_in(inner_section(top_y), depth + 0.01)
    b.loft([[(x, y, zf + facing * 0.01) for x, y in flange], [(x, y, zf - facing * 0.13) for x, y in flange]],
           "steel_dark", smooth=False, outward=lambda p: (-p[0], 1.0 - p[1] * 0.1, 0))


def top_lip(b, y, z0, z1, mat="hull_primer"):
    """Caps the open top edge of the plating at height y on both sides (the gap between its two faces)."""
    for s in (-1, 1):
        b.box((s * (HALF - 0.015), y + 0.012, (z0 + z1) / 2), (0.06, 0.025, z1 - z0), mat, occl=0.9)


def longitudinals(b, stage):
    """Bottom longitudinals (flat bars with a face plate) on the inner bottom, and a side one on the
    strakes once they are up: what makes the hull's inside read as structure from a crane's height."""
    for x in (-2.35, -1.6, -0.8, 0.8, 1.6, 2.35):
        b.box((x, BOTTOM + 0.13, 0), (0.025, 0.2, Z1 - Z0 - 0.1), "hull_primer", occl=0.85)
        b.box((x, BOTTOM + 0.235, 0), (0.1, 0.02, Z1 - Z0 - 0.1), "steel_dark")
    if stage >= 3:
        for s in (-1, 1):
            b.box((s * (HALF - 0.13), 2.5, 0), (0.2, 0.025, Z1 - Z0 - 0.1), "hull_primer", occl=0.85)
            b.box((s * (HALF - 0.235), 2.5, 0), (0.02, 0.09, Z1 - Z0 - 0.1), "steel_dark")


def bilge_keels(b):
    for s in (-1, 1):
        b.box((s * 3.93, 1.22, 0), (0.3, 0.03, 14.0), "hull_primer", roll=-s * 45)


def side_strake(b, side, y0, y1, z0, z1, mat, inner="hull_primer"):
    """A flat side strake at x = side * 4 between heights y0, y1 and lengths z0, z1, its inside in
    primer, its top edge capped when it is the sheer strake."""
    x = side * HALF
    out = (side, 0, 0)
    b.quad([(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)], mat, up=out)
    xi = x - side * 0.03
    b.quad([(xi, y0, z0), (xi, y0, z1), (xi, y1, z1), (xi, y1, z0)], inner, up=(-side, 0, 0), occl=0.8)
    # Weld bead along the strake's lower seam.
    b.box((x + side * 0.01, y0, (z0 + z1) / 2), (0.03, 0.04, z1 - z0), "steel_dark")


def sheer_cap(b, side, z0, z1, mat):
    b.box((side * (HALF - 0.015), DECK, (z0 + z1) / 2), (0.05, 0.05, z1 - z0), mat)


def bottom(b, z0=Z0, z1=Z1):
    """Flat bottom plates and the bilge turn, outside and inside."""
    pts = [(-x, y) for x, y in reversed(SECTION)] + list(SECTION)
    rings = [[(x, y, z) for x, y in pts] for z in (z0, z1)]
    b.loft(rings, "hull_primer", smooth=False, outward=lambda p: (p[0], -(p[1] - 2.2) * 2, 0))
    inner = [[(x * 0.99, y + 0.03, z) for x, y in pts] for z in (z0, z1)]
    b.loft(inner, "deck_primer", smooth=False, outward=lambda p: (-p[0], 1, 0), occl=0.8)
    # Keel plate and the bottom's welded butts every 4 m.
    b.box((0, BOTTOM - 0.03, (z0 + z1) / 2), (0.9, 0.06, z1 - z0), "hull_primer")
    z = z0 + 4
    while z < z1:
        b.box((0, BOTTOM + 0.035, z), (5.8, 0.03, 0.05), "steel_dark")
        z += 4


def floors(b, z0=Z0, z1=Z1):
    """Bottom floors (transverse plates) every 1.6 m and the centre girder."""
    z = z0 + 0.8
    while z < z1:
        b.box((0, BOTTOM + 0.35, z), (5.6, 0.6, 0.03), "hull_primer", occl=0.85)
        z += 1.6
    b.box((0, BOTTOM + 0.4, (z0 + z1) / 2), (0.03, 0.7, z1 - z0), "hull_primer", occl=0.85)


def frames(b, z0=Z0, z1=Z1):
    """Side frames every 1.6 m: up the bilge and the side to the deck."""
    z = z0 + 0.8
    while z < z1:
        for s in (-1, 1):
            b.beam((s * 2.9, BOTTOM + 0.1, z), (s * 3.8, 2.0, z), 0.1, "steel_dark", depth=0.25)
            b.beam((s * 3.85, 2.0, z), (s * 3.85, DECK - 0.05, z), 0.25, "steel_dark", depth=0.1)
        z += 1.6
    # Deck beams' brackets and a side stringer at mid height.
    for s in (-1, 1):
        b.box((s * 3.8, 3.2, (z0 + z1) / 2), (0.3, 0.04, z1 - z0), "steel_dark")


def bulkheads(b):
    for z in (8.0, -2.0):
        b.box((0, (BOTTOM + DECK) / 2 + 0.05, z), (7.7, DECK - BOTTOM - 0.15, 0.04), "hull_primer", occl=0.85)
        for x in (-2.4, -1.2, 1.2, 2.4):
            b.box((x, (BOTTOM + DECK) / 2, z + 0.1), (0.12, DECK - BOTTOM - 0.3, 0.2), "hull_primer")


def engine(b):
    """A six-cylinder engine on its bed at the engine room's place, (0, 2, 0)."""
    b.box((0, 1.55, 0), (2.2, 0.9, 3.0), "steel_dark", bevel=0.04)
    yk.paint_box(b, "paint_blue", (0, 2.7, 0), (1.6, 1.4, 2.6), "paint", bevel=0.08)
    for k in range(6):
        yk.paint_box(b, "paint_blue", (0, 3.5, -1.05 + k * 0.42), (1.0, 0.3, 0.36), "paint", bevel=0.04)
    b.beam((0.7, 3.4, -1.2), (0.7, 3.4, 1.2), 0.22, "steel_bare")
    b.cylinder((0, 2.5, -1.45), 0.65, 0.25, "steel_dark", segments=16, axis="z")
    b.cylinder((0.7, 3.9, 1.0), 0.18, 1.0, "steel_bare", segments=8)


def upper_sides(b, mat, skip=None, port_skip=None):
    """Side strakes from 3 m to the deck, with windows left open where z falls in skip (both sides) or
    port_skip (port only)."""
    for s in (-1, 1):
        cuts = [c for c in (skip, port_skip if s < 0 else None) if c]
        spans = [(Z0, Z1)]
        for c0, c1 in cuts:
            spans = [p for a, bb in spans for p in ((a, min(bb, c0)), (max(a, c1), bb)) if p[1] - p[0] > 0.05]
        for z0, z1 in spans:
            side_strake(b, s, 3.0, DECK, z0, z1, mat)
            sheer_cap(b, s, z0, z1, mat)


def lower_sides(b, mat, skip=None, port_skip=None):
    for s in (-1, 1):
        cuts = [c for c in (skip, port_skip if s < 0 else None) if c]
        spans = [(Z0, Z1)]
        for c0, c1 in cuts:
            spans = [p for a, bb in spans for p in ((a, min(bb, c0)), (max(a, c1), bb)) if p[1] - p[0] > 0.05]
        for z0, z1 in spans:
            side_strake(b, s, 2.0, 3.0, z0, z1, mat)


def hatch(b):
    """The cargo hatch: a coaming with stays round four folding cover panels, their hinges and cleats."""
    y0 = DECK
    for s in (-1, 1):
        b.box((s * 2.45, y0 + 0.25, 7.0), (0.1, 0.5, 6.0), "hull_grey", occl=0.9)
        b.box((0, y0 + 0.25, 7.0 + s * 2.95), (5.0, 0.5, 0.1), "hull_grey", occl=0.9)
        for z in (4.9, 6.3, 7.7, 9.1):  # coaming stays
            b.box((s * 2.62, y0 + 0.2, z), (0.3, 0.36, 0.04), "hull_grey", occl=0.85)
        b.box((s * 2.53, y0 + 0.5, 7.0), (0.06, 0.04, 6.0), "steel_dark")  # coaming top bar
    with yk.tinted(b, (0.62, 0.84, 0.92)):
        for k in range(4):
            z = 4.75 + k * 1.5
            b.box((0, y0 + 0.56, z), (4.9, 0.14, 1.44), "deck_grey", bevel=0.03)
            for x in (-1.6, 0.0, 1.6):  # stiffener ridges across the panel
                b.box((x, y0 + 0.645, z), (0.12, 0.03, 1.3), "deck_grey")
    for k in range(5):
        z = 4.0 + k * 1.5
        for x in (-2.1, 2.1):
            b.cylinder((x, y0 + 0.6, z), 0.06, 0.24, "steel_dark", segments=6, axis="x")  # hinges
    for z in (4.6, 7.0, 9.4):
        for s in (-1, 1):
            b.box((s * 2.52, y0 + 0.55, z), (0.08, 0.14, 0.1), "steel_bare")  # cleats


def deck_fittings(b, z1):
    """Bollard pairs, fairleads, mushroom vents and a small winch on the main deck."""
    for z in (-10.5, 10.5):
        if z > z1:
            continue
        for s in (-1, 1):
            for dz in (-0.35, 0.35):
                b.cylinder((s * 3.2, DECK + 0.25, z + dz), 0.14, 0.5, "steel_dark", segments=8)
                b.cylinder((s * 3.2, DECK + 0.51, z + dz), 0.19, 0.04, "steel_dark", segments=8)
            b.box((s * 3.2, DECK + 0.03, z), (0.5, 0.06, 1.2), "steel_dark")
            b.box((s * 3.86, DECK + 0.15, z + 1.0), (0.14, 0.3, 0.6), "steel_dark")  # fairlead
    for x, z in ((-1.6, 1.8), (1.6, 1.8), (-1.6, -1.5), (1.6, -1.5)):
        yk.paint_box(b, "paint_white", (x, DECK + 0.35, z), (0.1, 0.7, 0.1), "paint")
        with yk.tinted(b, yk.WHITE):
            b.cylinder((x, DECK + 0.75, z), 0.22, 0.14, "paint", segments=10)
    b.box((0, DECK + 0.3, 2.8), (1.4, 0.6, 0.9), "steel_dark", bevel=0.04)  # winch
    b.cylinder((0, DECK + 0.55, 2.8), 0.3, 1.1, "steel_bare", segments=12, axis="x")


def deck(b, z1=Z1):
    b.box((0, DECK - 0.03, (Z0 + z1) / 2), (7.94, 0.06, z1 - Z0), "deck_grey")
    hatch(b)
    deck_fittings(b, z1)


def railings(b, z0, z1):
    for s in (-1, 1):
        yk.railing(b, [(s * 3.9, z0), (s * 3.9, z1)], paint="paint_white", height=1.0, post_every=2.0, y=DECK)


def section_at(scale_x, bottom_y, deck_y):
    """A full closed section (port deck edge round the keel to the starboard deck edge) scaled in x,
    with its bottom raised to bottom_y."""
    lift = bottom_y - BOTTOM
    half = [(x * scale_x, y + lift * (1 - (y - BOTTOM) / (DECK - BOTTOM))) for x, y in SECTION]
    half.append((HALF * scale_x, deck_y))
    return [(-x, y) for x, y in reversed(half)] + half


def bow(b, topside):
    """The bow from the parallel body (z 12) to the stem (z 19), its deck rising to 5 m."""
    stations = [(12.0, 1.0, 1.0, 4.5), (14.0, 0.93, 1.1, 4.6), (16.0, 0.75, 1.5, 4.75), (17.6, 0.45, 2.3, 4.9),
                (19.0, 0.06, 3.2, 5.0)]
    rings = [[(x, y, z) for x, y in section_at(sx, by, dy)] for z, sx, by, dy in stations]
    b.loft([r for r in rings], topside, smooth=True, outward=lambda p: (p[0], -(3.0 - p[1]) * 0.5, 0.6))
    # Deck over the bow, following its outline.
    outline = [(HALF * sx, z) for z, sx, by, dy in stations]
    for (xa, za), (xb, zb), (_, _, _, ya), (_, _, _, yb) in zip(outline, outline[1:], stations, stations[1:]):
        b.quad([(-xa, ya, za), (xa, ya, za), (xb, yb, zb), (-xb, yb, zb)], "deck_grey", up=(0, 1, 0))
    b.beam((0, 3.2, 19.02), (0, 5.05, 19.02), 0.12, "steel_dark")  # the stem bar
    yk.railing(b, [(-3.9, 12.0), (-1.6, 17.0), (0, 19.0), (1.6, 17.0), (3.9, 12.0)], paint="paint_white",
               height=1.0, post_every=2.0, y=4.75)


def stern(b, topside):
    """The stern from z -12 to the transom at -15.5, with the sternpost, rudder and propeller."""
    stations = [(-12.0, 1.0, 1.0, 4.5), (-13.5, 0.9, 1.8, 4.55), (-15.0, 0.7, 3.0, 4.6), (-15.5, 0.62, 3.4, 4.6)]
    rings = [[(x, y, z) for x, y in section_at(sx, by, dy)] for z, sx, by, dy in stations]
    b.loft(list(reversed(rings)), topside, smooth=True, outward=lambda p: (p[0], -(3.0 - p[1]) * 0.5, -0.6))
    last = rings[-1]
    b.quad([(x, y, z) for x, y, z in last], topside, up=(0, 0, -1))  # transom
    outline = [(HALF * sx, z, dy) for z, sx, by, dy in stations]
    for (xa, za, ya), (xb, zb, yb) in zip(outline, outline[1:]):
        b.quad([(-xa, ya, za), (xa, ya, za), (xb, yb, zb), (-xb, yb, zb)], "deck_grey", up=(0, 1, 0))
    b.box((0, 1.6, -14.2), (0.2, 1.4, 2.4), "hull_primer")            # skeg
    b.box((0, 2.2, -15.9), (0.16, 2.0, 0.8), "hull_primer", bevel=0.03)  # rudder
    b.cylinder((0, 2.0, -15.2), 0.12, 0.6, "steel_bare", axis="z", segments=8)
    for k in range(4):
        b.box((0, 2.0, -15.35), (0.08, 1.5, 0.04), "steel_bare", roll=45 * k + 20)
    yk.railing(b, [(-3.9, -12.0), (-3.1, -15.4), (3.1, -15.4), (3.9, -12.0)], paint="paint_white", height=1.0,
               post_every=2.0, y=4.6)


def casing(b):
    """The engine casing the deckhouse is set on (level 9 lands it at y 6 over x -2 … 2, z -8 … -4)."""
    yk.paint_box(b, "paint_white", (0.25, 5.25, -6.0), (3.5, 1.5, 4.0), "paint", bevel=0.05)
    b.box((1.2, 5.1, -3.98), (0.8, 1.1, 0.04), "steel_dark")


def build(stage):
    b = yk.Builder(f"Ship Stage {stage}")
    primer, grey = "hull_primer", "hull_grey"
    top = grey if stage >= 6 else primer
    bottom(b)
    longitudinals(b, stage)
    top_y = DECK if stage >= 5 else 3.0 if stage >= 3 else 2.0
    if stage < 5:
        top_lip(b, top_y, Z0, Z1)
    # the open block ends, a hand's breadth inside where the next block's plating butts on
    if stage < 8:
        web_frame(b, Z1 - 0.02, top_y, 1)
    if stage < 9:
        web_frame(b, Z0 + 0.02, top_y, -1)
    if stage >= 3:
        bilge_keels(b)
        floors(b)
        lower_sides(b, primer, skip=WINDOW if stage == 5 else None,
                    port_skip=AFT_BAY if stage == 9 else None)
    if stage >= 4:
        frames(b)
        bulkheads(b)
    if stage >= 5:
        engine(b)
        upper_sides(b, top, skip=WINDOW if stage == 5 else None, port_skip=AFT_BAY if stage == 9 else None)
    if stage >= 7:
        if stage == 9:
            # The deck stops short of the port side over the aft bay, so level 9's panel shows.
            b.box((0.0, DECK - 0.03, (AFT_BAY[1] + Z1) / 2), (7.94, 0.06, Z1 - AFT_BAY[1]), "deck_grey")
            b.box((0.0, DECK - 0.03, (Z0 + AFT_BAY[0]) / 2), (7.94, 0.06, AFT_BAY[0] - Z0), "deck_grey")
            b.box((1.2, DECK - 0.03, sum(AFT_BAY) / 2), (5.54, 0.06, AFT_BAY[1] - AFT_BAY[0]), "deck_grey")
            hatch(b)
            deck_fittings(b, Z1)
        else:
            deck(b, z1=11.5 if stage == 7 else Z1)
        railings(b, Z0, 11.5 if stage == 7 else Z1)
    if stage >= 8:
        bow(b, grey)
    if stage >= 9:
        stern(b, grey)
        casing(b)
    return b.finish(ground_ao=3.0, ground_y=0.5, ao_min=0.6)


def main():
    total = 0
    for stage in range(2, 10):
        core.reset()
        obj = build(stage)
        total += yk.report(obj)
        core.export(f"ship/stage{stage}.glb", [obj])
        if "--preview" in sys.argv and stage in (5, 9):
            yk.preview(f"/tmp/yard/ship{stage}.png", (-14, 10, -22), (0, 2.5, 0))
    print(f"ship stages: {total} triangles together")


main()
