#!/usr/bin/env python3
"""Writes the yard's surface textures into content/textures/yard/: for each surface an albedo map
(<name>.png), a tangent-space normal map (<name>_n.png, +Y up) and, where the surface varies in
roughness or metal, an occlusion-roughness-metallic map (<name>_orm.png: R occlusion, G roughness,
B metallic, the glTF packing, so one file serves as both the metallic-roughness and the occlusion map).

Everything tiles: all noise is built on whole-period lattices and every filter wraps around the edges.
The painted steels share one light albedo that each paint material tints with its colour, and the hull's
primer and grey share one plate texture in the same way, which keeps texture memory small.

Run by hand: /usr/bin/python3 tools/texgen/make_yard_textures.py (needs python3-numpy)."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "textures", "yard")


# ---------------------------------------------------------------- noise (all periodic over the tile)
def value_noise(n, cells, rng):
    g = rng.random((cells, cells))
    x = np.arange(n) * cells / n
    i0 = np.floor(x).astype(int) % cells
    i1 = (i0 + 1) % cells
    f = x - np.floor(x)
    f = f * f * (3 - 2 * f)
    fx, fy = f[None, :], f[:, None]
    a, b = g[i0][:, i0], g[i0][:, i1]
    c, d = g[i1][:, i0], g[i1][:, i1]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fbm(n, base, octaves, rng, gain=0.5):
    total, amp, norm = np.zeros((n, n)), 1.0, 0.0
    cells = base
    for _ in range(octaves):
        total += amp * value_noise(n, min(cells, n), rng)
        norm += amp
        amp *= gain
        cells *= 2
    return total / norm


def stretched(n, cx, cy, octaves, rng):
    """Noise with cx cells across and cy cells down (grain, streaks)."""
    total, amp, norm = np.zeros((n, n)), 1.0, 0.0
    for o in range(octaves):
        gx, gy = min(cx << o, n), min(cy << o, n)
        g = rng.random((gy, gx))
        x = np.arange(n) * gx / n
        y = np.arange(n) * gy / n
        ix0 = np.floor(x).astype(int) % gx
        iy0 = np.floor(y).astype(int) % gy
        ix1, iy1 = (ix0 + 1) % gx, (iy0 + 1) % gy
        fx = (x - np.floor(x))[None, :]
        fy = (y - np.floor(y))[:, None]
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = (g[iy0][:, ix0] * (1 - fx) + g[iy0][:, ix1] * fx) * (1 - fy) + \
            (g[iy1][:, ix0] * (1 - fx) + g[iy1][:, ix1] * fx) * fy
        total += amp * v
        norm += amp
        amp *= 0.5
    return total / norm


def cells_noise(n, count, rng):
    """Distance to the nearest and second-nearest of `count` random points, wrapping (stones, chips)."""
    pts = rng.random((count, 2)) * n
    yy, xx = np.mgrid[0:n, 0:n].astype(np.float32)
    d1 = np.full((n, n), 1e9, np.float32)
    d2 = np.full((n, n), 1e9, np.float32)
    ident = np.zeros((n, n), np.int32)
    for k, (px, py) in enumerate(pts):
        dx = np.abs(xx - px)
        dx = np.minimum(dx, n - dx)
        dy = np.abs(yy - py)
        dy = np.minimum(dy, n - dy)
        d = np.sqrt(dx * dx + dy * dy)
        closer = d < d1
        d2 = np.where(closer, d1, np.minimum(d2, d))
        ident = np.where(closer, k, ident)
        d1 = np.where(closer, d, d1)
    return d1, d2, ident


def blur(a, r):
    """Wrapping box blur, applied twice (close to a small gaussian)."""
    for _ in range(2):
        acc = np.zeros_like(a)
        for dx in range(-r, r + 1):
            acc += np.roll(a, dx, axis=1)
        a = acc / (2 * r + 1)
        acc = np.zeros_like(a)
        for dy in range(-r, r + 1):
            acc += np.roll(a, dy, axis=0)
        a = acc / (2 * r + 1)
    return a


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    t = t[..., None] if np.ndim(t) == 2 else t
    return np.asarray(a, np.float64) * (1 - t) + np.asarray(b, np.float64) * t


def rgb(c):
    return np.array(c, np.float64) / 255.0


# ---------------------------------------------------------------- writing
def write_rgb(name, img, levels=256):
    """img: H x W x 3 in 0..1. `levels` below 256 posterises slightly, which keeps noisy maps small."""
    n = img.shape[0]
    q = np.clip(img, 0, 1)
    if levels < 256:
        step = 256 // levels
        q = np.floor(q * 255 / step + 0.5) * step / 255
    q = (np.clip(q, 0, 1) * 255 + 0.5).astype(np.uint8)
    rgba = np.concatenate([q, np.full((n, n, 1), 255, np.uint8)], axis=2)
    path = os.path.join(OUT, name + ".png")
    png(path, n, n, [row.tobytes() for row in rgba])
    print(f"wrote {os.path.relpath(path, os.path.join(OUT, '..', '..', '..'))}: {n}x{n}, "
          f"{os.path.getsize(path) // 1024} KiB")


def normal_map(height, strength):
    """Height (0..1, wrapping) to a +Y-up tangent-space normal map."""
    dx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5 * strength
    dy = (np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)) * 0.5 * strength
    nx, ny, nz = -dx, dy, np.ones_like(dx)  # image rows run down, the map's +Y runs up
    ln = np.sqrt(nx * nx + ny * ny + nz * nz)
    return np.stack([nx / ln, ny / ln, nz / ln], axis=2) * 0.5 + 0.5


def orm(occlusion, roughness, metallic):
    n = occlusion.shape[0]
    f = lambda v: np.broadcast_to(np.asarray(v, np.float64), (n, n))  # noqa: E731
    return np.stack([f(occlusion), f(roughness), f(metallic)], axis=2)


def save(name, albedo, height=None, strength=1.0, orm_map=None, levels=256):
    write_rgb(name, albedo)
    if height is not None:
        write_rgb(name + "_n", normal_map(height, strength), levels)
    if orm_map is not None:
        write_rgb(name + "_orm", orm_map, levels)


# ---------------------------------------------------------------- surfaces
def concrete():
    """Two by two cast slabs (the tile is 8 m, so 4 m slabs; the ground plane stretches it to 11.4 m) with sawn joints, aggregate, oil and rust
    stains; each slab a slightly different pour."""
    n = 1024
    rng = np.random.default_rng(11)
    yy, xx = np.mgrid[0:n, 0:n]
    slab = (xx // (n // 2)) + 2 * (yy // (n // 2))
    tone = np.array([0.0, 0.035, -0.03, 0.015])[slab]
    dist = np.minimum(np.minimum(xx % (n // 2), (n // 2) - xx % (n // 2)),
                      np.minimum(yy % (n // 2), (n // 2) - yy % (n // 2))).astype(np.float64)
    joint = 1 - smoothstep(1.0, 3.0, dist)
    near_joint = 1 - smoothstep(3, 18, dist)
    broad = fbm(n, 4, 4, rng)
    fine = value_noise(n, 512, rng)
    speck = (value_noise(n, 256, rng) > 0.82).astype(np.float64) * 0.5
    oil_n = fbm(n, 6, 4, rng)
    oil = smoothstep(0.76, 0.84, oil_n)
    rust_n = stretched(n, 24, 3, 3, rng)
    rust = smoothstep(0.68, 0.8, rust_n) * near_joint
    base = rgb((142, 138, 130))
    lum = 1 + tone + (broad - 0.5) * 0.16 + (fine - 0.5) * 0.06 - speck * 0.12
    albedo = base[None, None, :] * lum[..., None]
    albedo = mix(albedo, albedo * 0.75, oil * 0.6)
    albedo = mix(albedo, rgb((132, 92, 60)), rust * 0.5)
    albedo = mix(albedo, rgb((92, 89, 84)), joint * 0.7)
    albedo = mix(albedo, albedo * 0.9, near_joint * 0.5)
    height = 1 - joint * 0.9 + (fine - 0.5) * 0.04 + (broad - 0.5) * 0.05
    rough = 0.88 + (fine - 0.5) * 0.08 - oil * 0.35
    occl = 1 - joint * 0.6 - near_joint * 0.1
    save("concrete", albedo, height, 3.0, orm(occl, rough, 0.0), levels=64)


def asphalt():
    """Rolled asphalt: dark binder, pale stone grains, a few sealed cracks and tyre polish (tile 4 m)."""
    n = 512
    rng = np.random.default_rng(12)
    grain = value_noise(n, 256, rng)
    grain2 = value_noise(n, 128, rng)
    stones = smoothstep(0.72, 0.85, grain) * 0.6 + smoothstep(0.75, 0.9, grain2) * 0.4
    broad = fbm(n, 4, 3, rng)
    crack_n = fbm(n, 8, 4, rng)
    crack = 1 - smoothstep(0.004, 0.012, np.abs(crack_n - 0.5))
    crack *= smoothstep(0.6, 0.7, fbm(n, 2, 2, rng))
    base = rgb((58, 59, 62))
    albedo = base[None, None, :] * (1 + (broad - 0.5) * 0.25)[..., None]
    albedo = mix(albedo, rgb((120, 118, 114)), stones * 0.6)
    albedo = mix(albedo, rgb((22, 22, 24)), crack * 0.9)
    height = stones * 0.6 + (grain - 0.5) * 0.3 - crack * 0.8
    rough = 0.9 - stones * 0.1 - (broad - 0.5) * 0.15 - crack * 0.1
    save("asphalt", albedo, height, 1.6, orm(1 - crack * 0.4, rough, 0.0), levels=64)


def paint():
    """Light paint over steel (tinted by each paint's colour): orange-peel, chips to bare metal, scuffs and
    a faint run of grime; tile 2 m."""
    n = 512
    rng = np.random.default_rng(13)
    peel = value_noise(n, 128, rng)
    broad = fbm(n, 4, 4, rng)
    chip_n = fbm(n, 16, 5, rng)
    chips = smoothstep(0.8, 0.815, chip_n)
    chip_rim = smoothstep(0.775, 0.8, chip_n) * (1 - chips)
    scuff = smoothstep(0.8, 0.95, stretched(n, 64, 4, 3, rng)) * 0.6
    grime = smoothstep(0.45, 0.8, stretched(n, 20, 2, 3, rng))
    base = np.full((n, n, 3), 0.93)
    base *= (1 - (broad - 0.5) * 0.08 - grime * 0.16)[..., None]
    albedo = mix(base, base * 0.8, scuff)
    albedo = mix(albedo, albedo * 0.8, chip_rim)
    albedo = mix(albedo, rgb((128, 124, 118)), chips)
    height = 1 - chips * 0.6 + (peel - 0.5) * 0.06
    rough = 0.42 + grime * 0.2 + scuff * 0.15 + chips * 0.05
    metal = chips * 0.85
    save("paint", albedo, height, 2.0, orm(1 - chip_rim * 0.3, rough, metal), levels=64)


def steel():
    """Rolled steel (tinted dark or bare by its material): mill scale, brushed scratches, some rust
    bloom; tile 2 m."""
    n = 512
    rng = np.random.default_rng(14)
    scale_n = fbm(n, 6, 5, rng)
    brush = stretched(n, 2, 256, 2, rng)
    scratches = smoothstep(0.85, 0.95, stretched(n, 128, 6, 2, rng))
    rust = smoothstep(0.7, 0.82, fbm(n, 8, 4, rng))
    lum = 0.78 + (scale_n - 0.5) * 0.3 + (brush - 0.5) * 0.08 + scratches * 0.18
    albedo = np.stack([lum, lum * 1.01, lum * 1.03], axis=2)
    albedo = mix(albedo, rgb((120, 70, 42)), rust * 0.55)
    height = (scale_n - 0.5) * 0.3 + (brush - 0.5) * 0.05 - scratches * 0.1 + rust * 0.2
    rough = 0.45 + (scale_n - 0.5) * 0.2 - scratches * 0.15 + rust * 0.4
    metal = 1 - rust * 0.8
    save("steel", albedo, height, 1.5, orm(1 - rust * 0.2, rough, metal), levels=64)


def corrugated():
    """Painted trapezoid sheet: 8 ribs across the tile (a 1.6 m tile, 200 mm pitch), vertical weather
    streaks, a lap joint and rust at the bottom edge of the lap."""
    n = 512
    rng = np.random.default_rng(15)
    x = np.arange(n) / n * 8.0
    phase = (x % 1.0)
    prof = np.clip(np.abs(phase - 0.5) * 4 - 0.6, 0, 1)  # flat tops, sloping webs
    rib = np.broadcast_to(prof[None, :], (n, n))
    streak = stretched(n, 48, 2, 3, rng)
    broad = fbm(n, 4, 3, rng)
    lap = np.zeros(n)
    lap[int(n * 0.97):] = 1
    lap = np.broadcast_to(lap[:, None], (n, n))
    rust = smoothstep(0.6, 0.8, stretched(n, 40, 3, 3, rng)) * smoothstep(0.8, 0.97, np.arange(n) / n)[:, None]
    lum = 0.9 - (streak - 0.5) * 0.14 - (broad - 0.5) * 0.06 - rib * 0.06
    albedo = np.stack([lum, lum, lum], axis=2)
    albedo = mix(albedo, rgb((140, 92, 58)), rust * 0.6)
    albedo = mix(albedo, albedo * 0.6, lap)
    height = rib * 1.0 + (streak - 0.5) * 0.02
    rough = 0.5 + (streak - 0.5) * 0.2 + rust * 0.3
    save("corrugated", albedo, height, 8.0, orm(1 - rib * 0.25 - lap * 0.3, rough, 0.5 - rust * 0.4),
         levels=64)


def rubber():
    """Worn black rubber with a fine cast texture (tracks, tyres, fenders); tile 1 m."""
    n = 256
    rng = np.random.default_rng(16)
    fine = value_noise(n, 128, rng)
    broad = fbm(n, 4, 3, rng)
    lum = 0.2 + (broad - 0.5) * 0.08 + (fine - 0.5) * 0.04
    albedo = np.stack([lum, lum, lum * 1.05], axis=2)
    save("rubber", albedo, fine * 0.5 + broad * 0.5, 2.0)


def timber():
    """Tarred sleepers and blocks: four boards to the tile (tile 1 m), grain along U, dark gaps, end
    splits."""
    n = 512
    rng = np.random.default_rng(17)
    yy, xx = np.mgrid[0:n, 0:n]
    board = yy // (n // 4)
    offset = np.array([0.0, 0.37, 0.71, 0.19])[board]
    grain = stretched(n, 3, 96, 4, rng)
    rings = np.sin((grain * 40 + offset * 10) * np.pi) * 0.5 + 0.5
    board_tone = np.array([0.0, -0.06, 0.05, -0.03])[board]
    gap_d = np.minimum(yy % (n // 4), (n // 4) - yy % (n // 4)).astype(np.float64)
    gap = 1 - smoothstep(1.0, 3.0, gap_d)
    tar = smoothstep(0.55, 0.75, fbm(n, 6, 4, rng))
    lum = 1 + board_tone + (rings - 0.5) * 0.18
    albedo = rgb((128, 94, 62))[None, None, :] * lum[..., None]
    albedo = mix(albedo, rgb((50, 38, 28)), tar * 0.6)
    albedo = mix(albedo, rgb((30, 24, 18)), gap)
    height = 1 - gap + (rings - 0.5) * 0.15
    rough = 0.8 - tar * 0.25
    save("timber", albedo, height, 3.0, orm(1 - gap * 0.6, rough, 0.0), levels=64)


def gravel():
    """Rail ballast and yard edges: packed angular stones; tile 1 m."""
    n = 512
    rng = np.random.default_rng(18)
    d1, d2, ident = cells_noise(n, 900, rng)
    edge = d2 - d1
    stone = smoothstep(0.5, 4.0, edge)
    tones = rng.random(900)[ident]
    hue = rng.random(900)[ident]
    base = mix(rgb((150, 146, 140)), rgb((182, 172, 158)), hue)
    albedo = base * (0.75 + tones * 0.4)[..., None]
    albedo = mix(rgb((96, 92, 88))[None, None, :] * np.ones_like(albedo), albedo, stone)
    height = stone * (0.6 + tones * 0.4) - d1 / 20.0
    save("gravel", albedo, height, 2.5, levels=64)


def grass():
    """Short yard-edge grass with dry tufts and bare patches; tile 2 m."""
    n = 512
    rng = np.random.default_rng(19)
    blades = stretched(n, 256, 64, 2, rng)
    blades2 = stretched(n, 64, 256, 2, rng)
    broad = fbm(n, 4, 4, rng)
    dry = smoothstep(0.55, 0.75, fbm(n, 8, 3, rng))
    bare = smoothstep(0.68, 0.78, fbm(n, 5, 4, rng))
    g = (blades * 0.6 + blades2 * 0.4)
    albedo = mix(rgb((58, 92, 40)), rgb((102, 134, 58)), g)
    albedo = albedo * (0.85 + broad * 0.3)[..., None]
    albedo = mix(albedo, rgb((142, 136, 82)), dry * 0.5)
    albedo = mix(albedo, rgb((110, 94, 72)), bare * 0.7)
    height = g * (1 - bare * 0.7)
    save("grass", albedo, height, 2.0, levels=64)


def rust():
    """Heavy rust for old scrap, sheet laps and chains: blotchy oxide with flaking; tile 2 m."""
    n = 512
    rng = np.random.default_rng(20)
    a = fbm(n, 6, 6, rng)
    b = fbm(n, 16, 4, rng)
    flake = smoothstep(0.6, 0.64, b)
    albedo = mix(rgb((96, 46, 24)), rgb((170, 92, 44)), a)
    albedo = mix(albedo, rgb((60, 34, 24)), flake * 0.6)
    height = a * 0.6 + flake * 0.4
    save("rust", albedo, height, 3.0, levels=64)


def glass():
    """Window glass: a faint sky gradient with dust and a drying-streak pattern, used with low roughness
    so the sky and sun give it its life; tile 1 m."""
    n = 256
    rng = np.random.default_rng(21)
    dust = fbm(n, 8, 4, rng)
    streak = stretched(n, 32, 2, 2, rng)
    lum = 0.85 + (dust - 0.5) * 0.15 + (streak - 0.5) * 0.1
    albedo = np.stack([lum * 0.8, lum * 0.92, lum], axis=2)
    write_rgb("glass", albedo)


def hull():
    """Ship plating (tinted primer or grey by its material): one 4 m tile with two strakes of 2 m plates
    whose butts are staggered, weld beads on every seam, rust streaks below the seams and grinding
    marks."""
    n = 512
    rng = np.random.default_rng(22)
    yy, xx = np.mgrid[0:n, 0:n]
    half = n // 2
    strake = yy // half
    # Butts: every 2 m (a quarter... half tile) along, offset by half a plate on the second strake.
    bx = (xx + strake * (n // 4)) % half
    dist_butt = np.minimum(bx, half - bx).astype(np.float64)
    dist_seam = np.minimum(yy % half, half - yy % half).astype(np.float64)
    dist = np.minimum(dist_butt, dist_seam)
    bead_ripple = 0.5 + 0.5 * np.sin((xx + yy) * 1.6)
    bead = 1 - smoothstep(1.0, 4.0, dist)
    heat = 1 - smoothstep(3.0, 16.0, dist)
    broad = fbm(n, 4, 4, rng)
    fine = value_noise(n, 256, rng)
    grind = smoothstep(0.8, 0.95, stretched(n, 6, 80, 2, rng)) * heat
    below_seam = ((yy % half) < 60) & ((yy % half) > 2)
    streaks = smoothstep(0.6, 0.85, stretched(n, 64, 2, 3, rng)) * below_seam * \
        (1 - smoothstep(2, 60, (yy % half).astype(np.float64)))
    lum = 0.9 + (broad - 0.5) * 0.12 + (fine - 0.5) * 0.04
    albedo = np.stack([lum, lum, lum], axis=2)
    albedo = mix(albedo, albedo * 0.78, heat * 0.6)
    albedo = mix(albedo, rgb((150, 150, 150)), grind * 0.5)
    # Plating that faces the sky (decks, the inner bottom) gets the same plates without the runs, which
    # only make sense below a seam on a wall: seen from above they read as smeared texture. Scuffs and
    # puddle stains in their place; the normal and ORM maps are shared with the hull's.
    scuff = smoothstep(0.62, 0.8, fbm(n, 8, 3, rng)) * 0.5 + smoothstep(0.75, 0.9, stretched(n, 3, 40, 2, rng)) * 0.3
    deck = mix(albedo, albedo * 0.72, scuff[..., None] * np.ones(3))
    deck = mix(deck, rgb((90, 86, 82)) * (0.8 + 0.4 * bead_ripple)[..., None], bead)
    write_rgb("hull_deck", deck)
    albedo = mix(albedo, rgb((105, 60, 34)), streaks * 0.6)
    albedo = mix(albedo, rgb((90, 86, 82)) * (0.8 + 0.4 * bead_ripple)[..., None], bead)
    height = 0.5 + bead * (0.6 + 0.2 * bead_ripple) + (fine - 0.5) * 0.03 + (broad - 0.5) * 0.04
    rough = 0.6 + (broad - 0.5) * 0.1 - grind * 0.2 + streaks * 0.2
    metal = 0.15 + bead * 0.5 + grind * 0.5
    save("hull", albedo, height, 4.0, orm(1 - heat * 0.15, rough, metal), levels=64)


def bark():
    """Tree bark: vertical furrows; tile 1 m."""
    n = 256
    rng = np.random.default_rng(23)
    f = stretched(n, 24, 3, 4, rng)
    furrow = smoothstep(0.35, 0.6, f)
    albedo = mix(rgb((50, 38, 28)), rgb((112, 90, 68)), furrow)
    save("bark", albedo, furrow, 3.0, levels=64)


def leaves():
    """Tree crowns: clustered leaves in several greens, lit from above by the crown's own shading."""
    n = 256
    rng = np.random.default_rng(24)
    d1, d2, ident = cells_noise(n, 260, rng)
    leaf = smoothstep(0.0, 3.0, d2 - d1)
    tone = rng.random(260)[ident]
    albedo = mix(rgb((46, 82, 34)), rgb((104, 146, 58)), tone)
    albedo = albedo * (0.6 + 0.4 * leaf)[..., None]
    save("leaves", albedo, leaf * (0.5 + tone * 0.5), 2.0, levels=64)


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for make in (concrete, asphalt, paint, steel, corrugated, rubber, timber, gravel, grass, rust, glass, hull,
                 bark, leaves):
        if not only or make.__name__ in only:
            make()


if __name__ == "__main__":
    main()
