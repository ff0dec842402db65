#!/usr/bin/env python3
"""Writes the parking targets' glow: the animation frames (content/textures/parking_glow_N.png) and the
flat round marker the targets draw them on (content/meshes/parking_marker.obj).

Run by hand from anywhere: python3 tools/texgen/make_glow.py. Standard library only. The frames are
rings that run outward from the target's centre; played one after another they read as a pulse."""
import math
import os

from pngfile import png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
FRAMES = 4
SIZE = 64
RINGS = 2.0  # rings from the centre to the rim


def frame(index):
    rows = []
    phase = index / FRAMES
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Distance from the centre: 0 there, 1 at the rim of the marker.
            r = math.hypot((x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1)
            wave = 0.5 + 0.5 * math.cos(2 * math.pi * (r * RINGS - phase))
            rim = max(0.0, 1.0 - abs(r - 0.92) / 0.08)  # a steady bright edge
            level = min(1.0, 0.4 + 0.6 * wave ** 3 + rim) if r <= 1.0 else 0.0
            row += [int(255 * (0.15 + 0.6 * level)), 255, int(255 * (0.25 + 0.35 * level)), int(255 * level)]
        rows.append(row)
    return rows


def marker(path, radius=2.5, bottom=0.02, top=0.08, segments=32):
    lines = ["# Flat round marker of a parking target: radius %g, from y %g to %g; the top face is mapped"
             " to the whole texture." % (radius, bottom, top), "o parking_marker"]
    for i in range(segments):
        a = 2 * math.pi * i / segments
        x, z = radius * math.cos(a), radius * math.sin(a)
        lines.append("v %.5f %.5f %.5f" % (x, top, z))
        lines.append("v %.5f %.5f %.5f" % (x, bottom, z))
    lines.append("v 0 %.5f 0" % top)
    lines.append("v 0 %.5f 0" % bottom)
    for i in range(segments):
        a = 2 * math.pi * i / segments
        lines.append("vt %.5f %.5f" % (0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a)))
    lines.append("vt 0.5 0.5")
    centre_top, centre_bottom, centre_uv = 2 * segments + 1, 2 * segments + 2, segments + 1
    for i in range(segments):
        j = (i + 1) % segments
        t0, b0, t1, b1 = 2 * i + 1, 2 * i + 2, 2 * j + 1, 2 * j + 2
        u0, u1 = i + 1, j + 1
        lines.append("f %d/%d %d/%d %d/%d" % (centre_top, centre_uv, t1, u1, t0, u0))  # top, seen from above
        lines.append("f %d/%d %d/%d %d/%d" % (centre_bottom, centre_uv, b0, u0, b1, u1))  # bottom
        lines.append("f %d/%d %d/%d %d/%d %d/%d" % (t0, u0, t1, u1, b1, u1, b0, u0))  # rim
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(os.path.join(ROOT, "textures"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "meshes"), exist_ok=True)
    for i in range(FRAMES):
        png(os.path.join(ROOT, "textures", "parking_glow_%d.png" % i), SIZE, SIZE, frame(i))
    marker(os.path.join(ROOT, "meshes", "parking_marker.obj"))


if __name__ == "__main__":
    main()
