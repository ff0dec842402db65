"""The plate store (part of content/models/yard/yard.glb), drawn in the store's frame (the "Plate Store"
object stands at x 18, z -20): an A-frame rack of upright plates filling the Rack collider (x ±3.5,
y 0 … 3, z 5 … 7), the flat stack of plates on timber dunnage filling the Plates collider (x ±2.5,
y 0 … 0.6, z 3.25 … 4.75), and a backboard behind the rack carrying the vent fan (the "Vent Fan" spins at
world (18, 3.6, -15.1), local (0, 3.6, 4.9))."""
import yardkit as yk


def build(b):
    b.bottoms = False
    # A-frame rack: a spine beam on A-frames every 2.3 m, plates leaning on both sides.
    for x in (-3.3, -1.1, 1.1, 3.3):
        with yk.tinted(b, yk.BLUE):
            b.beam((x, 0.0, 5.1), (x, 3.0, 6.0), 0.2, "paint")
            b.beam((x, 0.0, 6.9), (x, 3.0, 6.0), 0.2, "paint")
        yk.paint_box(b, "paint_blue", (x, 0.1, 6.0), (0.3, 0.2, 1.9), "paint")
        yk.paint_box(b, "paint_blue", (x, 1.3, 6.0), (0.16, 0.16, 1.3), "paint")
    yk.paint_box(b, "paint_blue", (0, 2.95, 6.0), (7.0, 0.2, 0.25), "paint", bevel=0.02)
    yk.paint_box(b, "paint_blue", (0, 0.1, 5.2), (7.0, 0.2, 0.2), "paint")
    yk.paint_box(b, "paint_blue", (0, 0.1, 6.8), (7.0, 0.2, 0.2), "paint")
    for k, x in enumerate((-2.2, 0.0, 2.2)):
        for side in (-1, 1):
            for i in range(3):
                lean = 17 + i * 4
                zz = 6.0 + side * (0.45 + i * 0.12)
                b.box((x + (i - 1) * 0.05, 1.3, zz), (1.95, 2.6, 0.03), "steel_plate" if (k + i) % 2 else "steel_bare",
                      pitch=side * lean)
    # Flat plates on dunnage.
    for x in (-2.0, 0.0, 2.0):
        b.box((x, 0.06, 4.0), (0.2, 0.12, 1.5), "timber")
    for i in range(6):
        b.box((0.02 * (i % 2), 0.14 + i * 0.075, 4.0 + 0.02 * (i % 3)), (4.9, 0.06, 1.45),
              "steel_plate" if i % 2 else "steel_bare", bevel=0.01)
    # Backboard for the vent fan: a sheet panel on two posts behind the rack, with the fan's guard ring.
    for x in (-1.2, 1.2):
        b.box((x, 2.4, 4.88), (0.14, 4.8, 0.14), "steel_dark")
    b.box((0, 3.6, 4.84), (2.4, 2.2, 0.04), "corrugated")
    b.cylinder((0, 3.6, 4.87), 0.88, 0.06, "steel_dark", segments=16, axis="z", cap=False)
    b.cylinder((0, 3.6, 4.86), 0.12, 0.08, "steel_dark", segments=8, axis="z")
    # Dunnage and spare plates by the pick-up bay.
    for z in (-4.5, -3.5):
        b.box((-6.5, 0.06, z), (3.0, 0.12, 0.2), "timber")

