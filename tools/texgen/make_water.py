#!/usr/bin/env python3
"""Writes the basin's water texture (content/textures/water.png): a tileable ripple pattern in blues and
greens, with a few brighter glints. The water material repeats it over the surface and the water's
scrolling moves it, so the pattern must tile seamlessly: every wave has a whole number of periods across.

Run by hand from anywhere: python3 tools/texgen/make_water.py. Standard library only."""
import math
import os

from pngfile import png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
SIZE = 128
# (periods across x, periods across y, phase, weight): whole periods so the tile repeats without seams.
WAVES = [(3, 1, 0.0, 0.35), (-2, 3, 1.3, 0.30), (5, -4, 2.1, 0.20), (1, 6, 0.7, 0.15), (7, 2, 4.0, 0.10)]
DEEP = (22, 74, 104)
SHALLOW = (52, 128, 150)
GLINT = (196, 226, 236)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def texel(x, y):
    u, v = x / SIZE, y / SIZE
    h = sum(w * math.sin(2 * math.pi * (kx * u + ky * v) + p) for kx, ky, p, w in WAVES)
    h = max(-1.0, min(1.0, h / sum(w for *_, w in WAVES)))  # -1 … 1
    colour = mix(DEEP, SHALLOW, 0.5 + 0.5 * h)
    glint = max(0.0, (h - 0.72) / 0.28) ** 2  # only the highest crests catch the light
    return mix(colour, GLINT, glint) + (255,)


def main():
    rows = [[c for x in range(SIZE) for c in texel(x, y)] for y in range(SIZE)]
    out = os.path.join(ROOT, "textures", "water.png")
    png(out, SIZE, SIZE, rows)
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
