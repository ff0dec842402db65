"""Where the yard's scenery stands (engine frame, metres), shared by the generators that draw it and by
the colliders the gameplay scene gives the solid pieces, so that what a machine bumps into is what it
sees. The game's own objects (slipway, rails, plate store, shed walls, basin, bridge, trees) keep their
places in content/scenes/gameplay.json; the pieces here are dressing around them, kept clear of every
level's paths."""

# (x, z, yaw, paint, tier): 20 ft containers; tier 1 stands on tier 0 at the same place.
CONTAINERS = [
    (60.0, -24.0, 0, "paint_blue", 0), (60.0, -31.0, 0, "paint_orange", 0), (60.0, -31.0, 0, "paint_red", 1),
    (60.0, -38.0, 0, "paint_white", 0), (63.0, -24.0, 0, "paint_red", 0), (63.0, -31.0, 0, "paint_blue", 0),
    (63.0, -38.0, 0, "paint_yellow", 0), (63.0, -38.0, 0, "paint_blue", 1), (71.0, -28.0, 90, "paint_orange", 0),
    (71.0, -31.0, 90, "paint_white", 0), (71.0, -31.0, 90, "paint_red", 1), (71.0, -44.0, 90, "paint_blue", 0),
]
CONTAINER_SIZE = (2.44, 2.59, 6.06)

# (x, z, length, rows, radius, material, yaw): pipe stacks on timber bearers.
PIPE_STACKS = [
    (44.0, -38.0, 8.0, 3, 0.3, "rust", 90),
    (45.0, -44.0, 6.0, 2, 0.45, "paint_orange", 90),
    (38.0, -50.0, 9.0, 3, 0.22, "steel_dark", 90),
]

# (x, z, yaw): lamp posts, the yaw turning the lamp's arm (0 = towards +z).
LAMPS = [
    (34.0, -40.0, 270), (34.0, -22.0, 270), (34.0, 24.0, 270), (45.0, 40.0, 180), (62.0, 40.0, 180),
    (76.0, 40.0, 180), (-10.0, -32.0, 0), (10.0, -38.0, 0), (-24.0, 52.0, 90), (-40.0, 48.0, 0),
    (95.0, 58.0, 180), (112.0, 58.0, 180), (95.0, 12.0, 0), (112.0, 12.0, 0), (128.0, 38.0, 270),
]

# Fence lines: lists of (x, z) points.
FENCES = [
    [(-62.0, -62.0), (-62.0, 72.0), (-50.0, 72.0)],
    [(-62.0, -62.0), (80.0, -62.0), (80.0, 8.0)],
    [(50.0, 72.0), (80.0, 72.0), (80.0, 61.0)],
]
FENCE_HEIGHT = 2.2

# Buildings: (centre x, centre z, size x, size y, size z).
OFFICE = (-36.0, 64.0, 16.0, 7.2, 8.0)
RAIL_HALL = (-30.0, -34.25, 10.0, 6.0, 16.5)  # front wall at z = -26 with the rail mover's door
RAIL_HALL_DOOR = (-32.6, -27.4, 5.6)  # opening x from, x to, height

# Trees beyond the fences and the wall: (x, z, height, crown, seed). Unreachable, so no colliders.
TREES_OUTSIDE = [
    (-68, -50, 8, 3.4, 1), (-72, -30, 9, 3.8, 2), (-67, -12, 7, 3.0, 3), (-74, 6, 9, 3.6, 4), (-69, 24, 8, 3.2, 5),
    (-75, 40, 10, 4.0, 6), (-68, 56, 7, 3.0, 7), (-72, 74, 9, 3.6, 8), (-56, 80, 8, 3.4, 9), (-36, 82, 9, 3.8, 10),
    (-14, 79, 7, 3.0, 11), (6, 84, 10, 4.0, 12), (26, 80, 8, 3.4, 13), (44, 85, 9, 3.6, 14), (64, 80, 8, 3.2, 15),
    (-80, -70, 9, 3.8, 16), (-40, -72, 8, 3.4, 17), (-10, -76, 10, 4.0, 18), (20, -70, 8, 3.2, 19),
    (50, -74, 9, 3.8, 20), (74, -70, 8, 3.4, 21), (90, -40, 9, 3.6, 22), (96, -12, 8, 3.2, 23), (140, 30, 10, 4.2, 24),
    (142, 56, 9, 3.6, 25), (138, 4, 8, 3.4, 26),
]

# Bollards on the quays' edges (x, z), at the quay tops (y 0).
BOLLARDS = [(86.0, 18.8), (98.0, 18.8), (110.0, 18.8), (86.0, 51.2), (98.0, 51.2), (110.0, 51.2),
            (121.2, 28.0), (121.2, 42.0)]

# Site cabins (x, z, yaw, paint): 6 x 2.4 m, 2.6 m tall, their length along z before the yaw.
CABINS = [(-36.0, 30.0, 0, "paint_blue"), (-36.0, 37.0, 0, "paint_white"), (-39.0, 37.0, 0, "paint_blue")]
CABIN_SIZE = (2.4, 2.6, 6.0)
# Timber stacks (x, z, yaw): sleepers and blocks for the slipway, 4 m long, about 1 m high.
TIMBER_STACKS = [(-20.0, 67.0, 90), (-12.0, 67.0, 90), (36.0, -36.0, 0)]
TIMBER_SIZE = (1.6, 1.0, 4.0)
# Skips (x, z, yaw): open steel waste containers, 4 x 1.8 m, 1.4 m tall.
SKIPS = [(52.0, -52.0, 90), (-48.0, -52.0, 0)]
SKIP_SIZE = (1.8, 1.4, 4.0)
# Pallets of gas bottles inside the shed (x, z): 1.2 m square, 1.5 m tall.
PALLETS = [(44.0, -27.0), (46.0, -27.0), (48.0, -27.0)]
PALLET_SIZE = (1.2, 1.5, 1.2)
