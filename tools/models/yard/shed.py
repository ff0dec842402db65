"""The fabrication shed (part of content/models/yard/yard.glb), drawn in the shed's frame (the
"Fabrication Shed" object stands at x 46, z -10): corrugated cladding on the back wall (x 6) and the two
ends (z ±20) exactly where their colliders are, portal frames every 5 m with roof trusses under the roof
(y 7 … 7.4), a gently pitched corrugated roof with skylights, the open west side (x -6) where machines
pass between the frame's columns, and a little equipment inside along the back wall."""
import yardkit as yk

X0, X1, Z0, Z1, H = -6.0, 6.0, -20.0, 20.0, 7.0
COLUMNS = [-20.0, -15.0, -10.0, -5.0, 0.0, 5.0, 10.0, 15.0, 20.0]  # the frames; the west ones have colliders


def build(b):
    # Cladding: outside in corrugated sheet, inside lined in the same, a concrete plinth at the foot.
    b.box((X1, H / 2, 0), (0.6, H, 40.0), "corrugated")
    for z in (Z0, Z1):
        b.box((0, H / 2, z), (12.0, H, 0.4), "corrugated")
    b.box((X1 + 0.05, 0.4, 0), (0.72, 0.8, 40.2), "concrete", bevel=0.03)
    for z in (Z0, Z1):
        b.box((0, 0.4, z), (12.2, 0.8, 0.52), "concrete", bevel=0.03)
    # Portal frames: columns on the open side and against the back wall, trusses under the roof.
    for z in COLUMNS:
        yk.paint_box(b, "paint_yellow", (X0 + 0.2, H / 2, z), (0.35, H, 0.35), "paint", bevel=0.03)
        b.box((X0 + 0.2, 0.15, z), (0.7, 0.3, 0.7), "concrete")
        yk.paint_box(b, "paint_yellow", (X1 - 0.45, H / 2, z), (0.3, H, 0.3), "paint")
        with yk.tinted(b, yk.YELLOW):
            b.beam((X0 + 0.2, H - 0.2, z), (X1 - 0.45, H - 0.2, z), 0.22, "paint")
        n = 6
        for i in range(n):
            xa = X0 + 0.2 + (X1 - 0.45 - X0 - 0.2) * i / n
            xb = X0 + 0.2 + (X1 - 0.45 - X0 - 0.2) * (i + 1) / n
            b.beam((xa, H - 0.2, z), (xb, H - 1.1, z) if i % 2 == 0 else (xa, H - 1.1, z), 0.08, "steel_dark")
        b.beam((X0 + 0.2, H - 1.1, z), (X1 - 0.45, H - 1.1, z), 0.1, "steel_dark")
    # Eaves beam along the open side (the doorway's head) and a yellow-black warning band on it.
    yk.paint_box(b, "paint_yellow", (X0 + 0.2, H - 0.35, 0), (0.4, 0.7, 40.4), "paint", bevel=0.03)
    # Roof: pitched sheets from the eaves (7.4) to the ridge (8.0), skylight strips, gutters.
    ridge = 8.0
    for xa, xb in ((X0 - 0.3, 0.0), (0.0, X1 + 0.3)):
        ya = 7.4 if xa < 0 else ridge
        yb = ridge if xa < 0 else 7.4
        b.quad([(xa, ya, Z0 - 0.3), (xb, yb, Z0 - 0.3), (xb, yb, Z1 + 0.3), (xa, ya, Z1 + 0.3)], "corrugated",
               up=(0, 1, 0))
    b.box((0, 7.2, 0), (12.6, 0.4, 40.6), "steel_dark")
    for z in (-14.0, -4.0, 6.0, 16.0):
        b.quad([(-4.0, 7.75, z - 1.5), (-1.0, 7.95, z - 1.5), (-1.0, 7.95, z + 1.5), (-4.0, 7.75, z + 1.5)],
               "glass", up=(0, 1, 0))
    # Gable triangles over the end walls.
    for z in (Z0 - 0.2, Z1 + 0.2):
        b.quad([(X0 - 0.3, 7.4, z), (0.0, ridge, z), (X1 + 0.3, 7.4, z)], "corrugated",
               up=(0, 0, 1 if z > 0 else -1))
    # Hanging lamps in each bay.
    for z in (-17.5, -7.5, 2.5, 12.5):
        b.beam((0, H - 1.1, z), (0, 5.4, z), 0.03, "steel_dark")
        b.cylinder((0, 5.3, z), 0.35, 0.25, "steel_dark", segments=10, radius2=0.1)
        b.box((0, 5.16, z), (0.5, 0.02, 0.5), "lamp_glow")
    # Inside along the back wall: workbenches, gas bottles in a cage, a stack of frames.
    for z in (-15.0, -8.0):
        b.box((4.6, 0.85, z), (1.2, 0.1, 3.0), "steel_dark")
        for dz in (-1.3, 1.3):
            b.box((4.6, 0.4, z + dz), (1.0, 0.8, 0.1), "steel_dark")
    for i in range(6):
        with yk.tinted(b, yk.RED if i % 2 else yk.BLUE):
            b.cylinder((4.9, 0.75, 3.0 + i * 0.35), 0.14, 1.5, "paint", segments=8)
    for k in range(4):
        b.box((4.3, 0.15 + k * 0.25, 12.0), (1.6, 0.2, 4.0), "steel_dark", bevel=0.01)

