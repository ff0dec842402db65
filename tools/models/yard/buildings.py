"""The office and the rail hall's gate (part of content/models/yard/yard.glb), in world coordinates.

The office (yardlayout.OFFICE) is two storeys of painted render with window bands, an entrance canopy and
plant on the roof. The rail hall's gate (yardlayout.RAIL_HALL) is the facade the rail mover leaves
through: a wall around its door opening (the machine brings its own door and lintel) with short return
walls and the beacon's bracket on top; it has no roof, so the machine's orbit camera sees the carriage
inside before the door opens."""
import yardkit as yk
import yardlayout as L


def office(b):
    cx, cz, sx, sy, sz = L.OFFICE
    x0, x1, z0, z1 = cx - sx / 2, cx + sx / 2, cz - sz / 2, cz + sz / 2
    b.box((cx, 0.3, cz), (sx + 0.3, 0.6, sz + 0.3), "concrete", bevel=0.04)
    yk.paint_box(b, "paint_white", (cx, sy / 2 + 0.3, cz), (sx, sy - 0.6, sz), "paint", bevel=0.05)
    b.box((cx, sy + 0.15, cz), (sx + 0.2, 0.3, sz + 0.2), "steel_dark", bevel=0.03)  # parapet coping
    # Window bands on the yard side (-z) and the ends, a floor band between the storeys.
    for y0 in (1.4, 4.6):
        b.box((cx, y0 + 0.75, z0 - 0.02), (sx - 1.6, 1.5, 0.04), "glass")
        for i in range(9):
            x = x0 + 0.8 + i * (sx - 1.6) / 8
            b.box((x, y0 + 0.75, z0 - 0.05), (0.08, 1.6, 0.06), "steel_dark")
        b.box((cx, y0 - 0.02, z0 - 0.06), (sx - 1.4, 0.08, 0.12), "steel_dark")
        for x in (x0, x1):
            b.box((x - 0.02 if x < cx else x + 0.02, y0 + 0.75, cz), (0.04, 1.5, sz - 2.0), "glass")
    yk.paint_box(b, "paint_blue", (cx, 3.85, z0 - 0.05), (sx + 0.02, 0.3, 0.1), "paint")
    # Entrance: door, canopy and step.
    b.box((cx + 4.0, 1.2, z0 - 0.03), (1.8, 2.2, 0.06), "glass")
    b.box((cx + 4.0, 2.6, z0 - 1.0), (3.0, 0.15, 2.0), "steel_dark", bevel=0.03)
    for dx in (-1.3, 1.3):
        b.cylinder((cx + 4.0 + dx, 1.3, z0 - 1.8), 0.06, 2.6, "steel_bare", segments=6)
    b.box((cx + 4.0, 0.08, z0 - 0.8), (3.0, 0.16, 1.6), "concrete")
    # Plant on the roof.
    for dx in (-4.0, 0.0):
        b.box((cx + dx, sy + 0.8, cz + 1.0), (2.2, 1.0, 1.6), "steel_bare", bevel=0.05)
        b.cylinder((cx + dx, sy + 1.32, cz + 1.0), 0.5, 0.05, "steel_dark", segments=12)
    # Sign board on the roof edge facing the yard.
    yk.paint_box(b, "paint_blue", (cx - 3.0, sy + 1.0, z0 + 0.3), (6.0, 1.4, 0.12), "paint", bevel=0.03)
    for dx in (-5.5, -0.5):
        b.box((cx + dx, sy + 0.5, z0 + 0.4), (0.1, 1.0, 0.1), "steel_dark")


def rail_gate(b):
    cx, cz, sx, sy, sz = L.RAIL_HALL
    d0, d1, dh = L.RAIL_HALL_DOOR
    z = -26.45
    x0, x1 = cx - sx / 2 - 1.0, cx + sx / 2 + 1.0
    b.box(((x0 + d0) / 2, sy / 2, z), (d0 - x0, sy, 0.3), "corrugated")
    b.box(((d1 + x1) / 2, sy / 2, z), (x1 - d1, sy, 0.3), "corrugated")
    b.box((cx, (dh + sy) / 2, z), (d1 - d0, sy - dh, 0.3), "corrugated")
    yk.paint_box(b, "paint_yellow", (cx, sy + 0.15, z), (x1 - x0 + 0.2, 0.3, 0.5), "paint", bevel=0.04)
    for x in (d0 - 0.15, d1 + 0.15):
        yk.paint_box(b, "paint_yellow", (x, dh / 2, z + 0.1), (0.3, dh, 0.5), "paint", bevel=0.03)
    for x in (x0 + 0.15, x1 - 0.15):
        b.box((x, sy / 2, z - 1.6), (0.3, sy, 3.0), "corrugated")
    # Plinth, and the beacon's bracket (the beacon light stands at (-30, 6.2, -26)).
    b.box((cx, sy + 0.33, -26.15), (0.4, 0.06, 0.6), "steel_dark")
    b.cylinder((cx, 6.2 + 0.08, -26.0), 0.14, 0.22, "lamp_glow", segments=10)


def build(b):
    b.bottoms = False
    office(b)
    rail_gate(b)

