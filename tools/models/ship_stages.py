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

Z0, Z1 = -12.0, 12.0   # parallel middle body
BOTTOM, DECK = 1.0, 4.5
HALF = 4.0
# Half section (x, y) from the keel's flat to the deck edge.
SECTION = [(2.9, 1.0), (3.5, 1.15), (3.85, 1.5), (4.0, 2.0)]
WINDOW = (-2.3, 2.3)          # level 5's side panels
AFT_BAY = (-8.6, -3.4)        # level 9's superstructure panel, port side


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
    b.loft(inner, "hull_primer", smooth=False, outward=lambda p: (-p[0], 1, 0), occl=0.8)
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


def deck(b, z1=Z1):
    b.box((0, DECK - 0.03, (Z0 + z1) / 2), (7.94, 0.06, z1 - Z0), "hull_grey")
    b.box((0, DECK + 0.3, 7.0), (5.0, 0.6, 6.0), "hull_grey", bevel=0.06)  # hatch coaming and cover
    for z in (-10.5, 10.5):
        for s in (-1, 1):
            b.cylinder((s * 3.2, DECK + 0.25, z), 0.14, 0.5, "steel_dark", segments=8)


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
        b.quad([(-xa, ya, za), (xa, ya, za), (xb, yb, zb), (-xb, yb, zb)], "hull_grey", up=(0, 1, 0))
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
        b.quad([(-xa, ya, za), (xa, ya, za), (xb, yb, zb), (-xb, yb, zb)], "hull_grey", up=(0, 1, 0))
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
    if stage >= 3:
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
            b.box((0.0, DECK - 0.03, (AFT_BAY[1] + Z1) / 2), (7.94, 0.06, Z1 - AFT_BAY[1]), grey)
            b.box((0.0, DECK - 0.03, (Z0 + AFT_BAY[0]) / 2), (7.94, 0.06, AFT_BAY[0] - Z0), grey)
            b.box((1.2, DECK - 0.03, sum(AFT_BAY) / 2), (5.54, 0.06, AFT_BAY[1] - AFT_BAY[0]), grey)
            b.box((0, DECK + 0.3, 7.0), (5.0, 0.6, 6.0), grey, bevel=0.06)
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
