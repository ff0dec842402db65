#!/usr/bin/env python3
"""Prints the gameplay scene's "Scenery Colliders" children (content/scenes/gameplay.json, under the
"Yard Scenery" root) from yardlayout.py: one static box on WorldCollision per solid piece of dressing a
machine could reach (containers, pipe stacks, lamp posts, fences, the office, the rail hall's gate, the
shed's open-side columns, the vent fan's board, the launch ways' stop block, bollards, cabins, timber
stacks, skips, gas bottles). Run it after moving a piece in yardlayout.py and paste the output over the
old list: python3 tools/models/yard/colliders.py"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import yardlayout as L  # noqa: E402

SHED = (46.0, -10.0)  # the "Fabrication Shed" object
SHED_COLUMNS = [-20.0, -15.0, -10.0, -5.0, 0.0, 5.0, 10.0, 15.0, 20.0]


def r(v):
    return [round(x, 3) for x in v]


def collider(name, position, size, yaw=0.0):
    parts = ['"name": "%s"' % name, '"layer": "WorldCollision"', '"position": %s' % json.dumps(r(position))]
    if yaw:
        parts.append('"rotation": [0, %s, 0]' % round(yaw, 2))
    parts.append('"components": [{"type": "BoxCollider", "size": %s}]' % json.dumps(r(size)))
    return "{" + ", ".join(parts) + "}"


def colliders():
    cols = []
    h = L.CONTAINER_SIZE[1]
    stacks = {}
    for x, z, yaw, paint, tier in L.CONTAINERS:
        stacks[(x, z, yaw)] = max(stacks.get((x, z, yaw), 0), tier + 1)
    for i, ((x, z, yaw), tiers) in enumerate(sorted(stacks.items())):
        cols.append(collider("Container %d" % (i + 1), (x, tiers * h / 2, z),
                             (L.CONTAINER_SIZE[0], tiers * h, L.CONTAINER_SIZE[2]), yaw))
    for i, (x, z, length, rows, radius, mat, yaw) in enumerate(L.PIPE_STACKS):
        height = 0.2 + radius * 2 + (rows - 1) * radius * 1.75
        cols.append(collider("Pipe Stack %d" % (i + 1), (x, height / 2, z), (rows * radius * 2 + 0.4, height, length), yaw))
    for i, (x, z, yaw) in enumerate(L.LAMPS):
        cols.append(collider("Lamp Post %d" % (i + 1), (x, 4.1, z), (0.5, 8.2, 0.5)))
    k = 0
    for pts in L.FENCES:
        for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
            k += 1
            length = math.hypot(x1 - x0, z1 - z0)
            yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
            cols.append(collider("Fence %d" % k, ((x0 + x1) / 2, L.FENCE_HEIGHT / 2, (z0 + z1) / 2),
                                 (0.15, L.FENCE_HEIGHT, length + 0.1), yaw))
    cx, cz, sx, sy, sz = L.OFFICE
    cols.append(collider("Office", (cx, (sy + 0.6) / 2, cz), (sx + 0.3, sy + 0.6, sz + 0.3)))
    cx, cz, sx, sy, sz = L.RAIL_HALL
    d0, d1, dh = L.RAIL_HALL_DOOR
    x0, x1 = cx - sx / 2 - 1.0, cx + sx / 2 + 1.0
    cols.append(collider("Rail Gate West", ((x0 + d0) / 2, sy / 2, -26.45), (d0 - x0, sy, 0.3)))
    cols.append(collider("Rail Gate East", ((d1 + x1) / 2, sy / 2, -26.45), (x1 - d1, sy, 0.3)))
    cols.append(collider("Rail Gate Lintel", (cx, (dh + sy) / 2, -26.45), (d1 - d0, sy - dh, 0.3)))
    for i, x in enumerate((x0 + 0.15, x1 - 0.15)):
        cols.append(collider("Rail Gate Return %d" % (i + 1), (x, sy / 2, -26.45 - 1.6), (0.3, sy, 3.0)))
    for i, zc in enumerate(SHED_COLUMNS):
        cols.append(collider("Shed Column %d" % (i + 1), (SHED[0] - 6 + 0.2, 3.5, SHED[1] + zc), (0.5, 7.0, 0.5)))
    for i, (x, z, yaw, paint) in enumerate(L.CABINS):
        w, hh, l = L.CABIN_SIZE
        cols.append(collider("Cabin %d" % (i + 1), (x, hh / 2, z), (w, hh, l), yaw))
    for i, (x, z, yaw) in enumerate(L.TIMBER_STACKS):
        w, hh, l = L.TIMBER_SIZE
        cols.append(collider("Timber Stack %d" % (i + 1), (x, hh / 2, z), (w, hh, l), yaw))
    for i, (x, z, yaw) in enumerate(L.SKIPS):
        w, hh, l = L.SKIP_SIZE
        cols.append(collider("Skip %d" % (i + 1), (x, hh / 2, z), (w, hh, l), yaw))
    for i, (x, z) in enumerate(L.PALLETS):
        w, hh, d = L.PALLET_SIZE
        cols.append(collider("Gas Bottles %d" % (i + 1), (x, hh / 2, z), (w, hh, d)))
    cols.append(collider("Vent Fan Board", (18, 2.4, -15.14), (2.6, 4.8, 0.16)))
    cols.append(collider("Stop Block", (0, 0.5, -45.6), (7.6, 1.0, 0.6)))
    for i, (x, z) in enumerate(L.BOLLARDS):
        cols.append(collider("Bollard %d" % (i + 1), (x, 0.4, z), (0.64, 0.8, 0.64)))
    return cols


if __name__ == "__main__":
    print(",\n".join(colliders()))
