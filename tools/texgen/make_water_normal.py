#!/usr/bin/env python3
"""Writes the basin's wave normal map (content/textures/water_normal.png): the slopes of a tileable field of
small waves, as a tangent-space normal map (x in red, y in green, up in blue, 0.5 meaning level). The water
shader reads it twice, at two scales scrolling against each other, so every wave has a whole number of
periods across and the tile repeats without seams.

Run by hand from anywhere: python3 tools/texgen/make_water_normal.py. Standard library only."""
import math
import os

from pngfile import png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
SIZE = 128
# (periods across x, periods across y, phase, amplitude)
WAVES = [(3, 1, 0.0, 0.30), (-2, 3, 1.3, 0.28), (5, -4, 2.1, 0.16), (1, 6, 0.7, 0.14), (7, 2, 4.0, 0.10),
         (-9, 5, 2.7, 0.06), (4, 11, 5.1, 0.05)]
STEEPNESS = 0.18  # slope of the strongest waves, in tile widths


def texel(x, y):
    u, v = x / SIZE, y / SIZE
    dx = dy = 0.0
    for kx, ky, p, a in WAVES:
        c = math.cos(2 * math.pi * (kx * u + ky * v) + p)
        dx += a * kx * c
        dy += a * ky * c
    dx *= STEEPNESS
    dy *= STEEPNESS
    n = (-dx, -dy, 1.0)
    length = math.sqrt(sum(c * c for c in n))
    return tuple(int(round((c / length * 0.5 + 0.5) * 255)) for c in n) + (255,)


def main():
    rows = [[c for x in range(SIZE) for c in texel(x, y)] for y in range(SIZE)]
    out = os.path.join(ROOT, "textures", "water_normal.png")
    png(out, SIZE, SIZE, rows)
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
