"""Draws the game's icon: a yellow gantry crane lifting a plate over a red hull, on a blue tile.

Writes packaging/icons/slipway.svg and packaging/icons/slipway-<size>.png (48 to 512 px), and the window
icon content/textures/icon.png (64 px). Run with Debian's /usr/bin/python3 (python3-numpy).
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "texgen"))
from pngfile import png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "packaging", "icons")


def rounded_rect(x0, y0, x1, y1, r, steps=8):
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


# Shapes in a 0..1 square, y down: (colour, polygon).
SHAPES = [
    ("#1d4f86", rounded_rect(0.04, 0.04, 0.96, 0.96, 0.18)),
    ("#2f6fb0", rounded_rect(0.04, 0.04, 0.96, 0.62, 0.18)),  # lighter sky over the water line
    ("#1d4f86", rect(0.04, 0.50, 0.96, 0.62)),
    ("#7a2a1c", [(0.16, 0.70), (0.84, 0.70), (0.76, 0.86), (0.24, 0.86)]),  # hull
    ("#b8402a", [(0.16, 0.70), (0.84, 0.70), (0.81, 0.76), (0.19, 0.76)]),  # boot top
    ("#f2b51d", rect(0.12, 0.16, 0.88, 0.24)),  # gantry beam
    ("#f2b51d", [(0.14, 0.24), (0.22, 0.24), (0.20, 0.70), (0.12, 0.70)]),  # left leg
    ("#f2b51d", [(0.78, 0.24), (0.86, 0.24), (0.88, 0.70), (0.80, 0.70)]),  # right leg
    ("#2b2d31", rect(0.46, 0.24, 0.56, 0.30)),  # trolley
    ("#2b2d31", rect(0.505, 0.30, 0.515, 0.44)),  # cable
    ("#2b2d31", [(0.47, 0.44), (0.55, 0.44), (0.53, 0.48), (0.49, 0.48)]),  # hook block
    ("#c9ced3", rect(0.36, 0.49, 0.66, 0.54)),  # plate on the hook
]


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def inside(poly, xs, ys):
    """Even-odd test of sample points against a polygon (vectorised)."""
    result = np.zeros(xs.shape, dtype=bool)
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        crosses = (y0 > ys) != (y1 > ys)
        with np.errstate(divide="ignore", invalid="ignore"):
            xi = x0 + (ys - y0) * (x1 - x0) / (y1 - y0)
        result ^= crosses & (xs < xi)
    return result


def render(size, ss=4):
    n = size * ss
    c = (np.arange(n) + 0.5) / n
    xs, ys = np.meshgrid(c, c)
    rgb = np.zeros((n, n, 3))
    alpha = np.zeros((n, n))
    for colour, poly in SHAPES:
        m = inside(poly, xs, ys)
        rgb[m] = hex_rgb(colour)
        alpha[m] = 255
    rgb = rgb.reshape(size, ss, size, ss, 3).mean(axis=(1, 3))
    alpha = alpha.reshape(size, ss, size, ss).mean(axis=(1, 3))
    # Colours were painted over each other at full coverage; un-premultiply is not needed since edges
    # only meet the transparent background at the tile's rounded border.
    out = np.dstack([rgb, alpha]).clip(0, 255).astype(np.uint8)
    return [out[y].reshape(-1).tolist() for y in range(size)]


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512" width="512" height="512">']
    for colour, poly in SHAPES:
        pts = " ".join(f"{x * 512:.1f},{y * 512:.1f}" for x, y in poly)
        parts.append(f'  <polygon fill="{colour}" points="{pts}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "slipway.svg"), "w") as f:
        f.write(svg())
    for size in (48, 64, 128, 256, 512):
        png(os.path.join(OUT, f"slipway-{size}.png"), size, size, render(size))
    png(os.path.join(ROOT, "content", "textures", "icon.png"), 64, 64, render(64))
    print("icons written to", OUT)


if __name__ == "__main__":
    main()
