"""The yard's ground dressing (part of content/models/yard/yard.glb): asphalt roads with white edge lines and
dashed centre lines, yellow walkway lines, the parking lot by the office, grass at the yard's edges and
an apron of grass beyond the concrete so the world does not end at the yard's edge. All of it lies a few
centimetres over the ground plane (whose collider is the floor), so no colliders of its own."""
import yardkit as yk
import yardlayout as L

ROAD_Y, LINE_Y = 0.02, 0.035


def flat(b, x0, x1, z0, z1, y, mat):
    b.quad([(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], mat, up=(0, 1, 0))


def road_x(b, x0, x1, z, width):
    """A road running along x at z."""
    flat(b, x0, x1, z - width / 2, z + width / 2, ROAD_Y, "asphalt")
    for side in (-1, 1):
        zz = z + side * (width / 2 - 0.3)
        flat(b, x0 + 0.3, x1 - 0.3, zz - 0.07, zz + 0.07, LINE_Y, "road_marking")
    x = x0 + 2
    while x + 3 < x1:
        flat(b, x, x + 3, z - 0.07, z + 0.07, LINE_Y, "road_marking")
        x += 6


def road_z(b, z0, z1, x, width):
    flat(b, x - width / 2, x + width / 2, z0, z1, ROAD_Y, "asphalt")
    for side in (-1, 1):
        xx = x + side * (width / 2 - 0.3)
        flat(b, xx - 0.07, xx + 0.07, z0 + 0.3, z1 - 0.3, LINE_Y, "road_marking")
    z = z0 + 2
    while z + 3 < z1:
        flat(b, x - 0.07, x + 0.07, z, z + 3, LINE_Y, "road_marking")
        z += 6


def build(b):
    # Roads: the north-south road the truck takes to the plate store, the east road to the basin (the
    # tank's way), the bridge's approach road from the west.
    road_z(b, -58.0, 31.5, 29.0, 7.0)
    road_x(b, 25.5, 79.5, 35.0, 7.0)
    road_x(b, -20.0, 15.5, 50.0, 6.0)
    road_x(b, 46.5, 62.0, 50.0, 6.0)
    # Parking lot by the office: bays marked in white.
    flat(b, -46.0, -26.0, 50.5, 59.5, ROAD_Y, "asphalt")
    for i in range(9):
        x = -45.0 + i * 2.5
        flat(b, x - 0.06, x + 0.06, 55.0, 59.3, LINE_Y, "road_marking")
    # Yellow walkway lines: beside the slipway and along the shed's open side.
    b.tint = yk.YELLOW
    for x in (-5.6, 5.6):
        flat(b, x - 0.08, x + 0.08, -16.0, 16.0, LINE_Y, "road_marking")
    for x in (38.0, 38.4):
        flat(b, x - 0.06, x + 0.06, -30.0, 10.0, LINE_Y, "road_marking")
    # Hatched no-parking box in front of the rail hall's door.
    flat(b, -33.0, -27.0, -25.6, -25.45, LINE_Y, "road_marking")
    for i in range(7):
        x = -33.0 + i
        b.quad([(x, LINE_Y, -25.4), (x + 0.15, LINE_Y, -25.4), (x + 1.15, LINE_Y, -20.0), (x + 1.0, LINE_Y, -20.0)],
               "road_marking", up=(0, 1, 0))
    b.tint = None
    # Grass strips inside the fence (west, under the trees) and east of the shed by the trees there.
    flat(b, -61.8, -46.0, -61.8, 71.8, 0.012, "grass")
    flat(b, 52.0, 79.8, 42.0, 71.8, 0.012, "grass")
    flat(b, 53.0, 79.8, 8.0, 31.0, 0.012, "grass")
    # Gravel beds along the fences.
    flat(b, -46.0, 79.8, -61.8, -58.0, 0.012, "gravel")
    # The apron beyond the yard's concrete: grass out to the horizon (below the ground plane's level so
    # it never fights with it), leaving the basin open.
    y = -0.03
    far = 300.0
    flat(b, -far, -80.0, -far, far, y, "grass")
    flat(b, -80.0, far, 80.0, far, y, "grass")
    flat(b, -80.0, far, -far, -80.0, y, "grass")
    flat(b, 130.0, far, -80.0, 80.0, y, "grass")
    flat(b, 80.0, 130.0, 60.0, 80.0, y, "grass")
    flat(b, 80.0, 130.0, -80.0, 10.0, y, "grass")

