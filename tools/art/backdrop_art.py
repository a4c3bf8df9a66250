#!/usr/bin/env python3
# Draws the chapters' own backdrops (content/res/art/bg/chapter_C_WORLD.png):
# the sky a level's blocks stand against, stretched over the whole map, faint
# enough that the blocks, the heroes and the objects always read first.
# Chapter 2, the upside gardens: hills along the foot and hanging from the
# top, islands floating with grass on top and roots hanging under them, all
# turned half round in the white world. Chapter 3, the hall of echoes, is a
# colonnade of arches repeated into the distance. The game draws the top rows
# on upwards above the map.
# level_maps.py writes, for every section of such a chapter, the layouts that
# show its backdrop (res/C_L_S_WORLD.csb). The same script gives the same
# files every run.
import math
import os
import random

import world_art
from world_art import ART, Canvas, mix, rgba, write_png

# Chapter 2's pictures are stretched over the map: about a section's
# proportions. Their top rows stay plain sky: the game draws them on upwards
# past the map.
GW, GH = 1024, 384
CLEAR_TOP = 6
TOP_FADE = 48

# ---- chapter 2: the upside gardens --------------------------------------------------
# Gardens that grow both ways: hills along the foot, the same hills hanging
# from the top, and floating islands with grass on top and roots hanging under
# them. Everything is a faint tone of the sky, far behind the terrain, so the
# ground, the hero and the puzzle pieces keep all their contrast.

def field(w, h):
    return [[0.0] * w for _ in range(h)]


def hills(rng, count, base, amp):
    # A height at each column: a few slow waves.
    waves = [(rng.uniform(1.5, 5.0), rng.uniform(0, 2 * math.pi), rng.uniform(0.4, 1.0)) for _ in range(count)]
    norm = sum(a for _, _, a in waves)
    return [base + amp * sum(a * math.sin(f * 2 * math.pi * x / GW + p) for f, p, a in waves) / norm
            for x in range(GW)]


def fill_under(mask, heights, strength, from_top):
    # Columns filled from the foot (or the top) up to their height, the edge
    # soft over a pixel. Hung from the top they fade out towards it, into the
    # plain sky the game draws on above the map.
    for x, top in enumerate(heights):
        for y in range(GH):
            depth = (y - (GH - top)) if not from_top else (top - y)
            cover = max(0.0, min(1.0, depth + 0.5))
            if from_top:
                cover *= max(0.0, min(1.0, (y - CLEAR_TOP) / max(1.0, top - CLEAR_TOP))) ** 1.5
            if cover > 0.0:
                row = mask[y]
                row[x] = max(row[x], strength * cover)


def island(mask, rng, cx, cy, r, strength):
    # A floating lump: a flat top with tufts, a belly narrowing to a point,
    # and roots hanging from it.
    for x in range(int(cx - r) - 1, int(cx + r) + 2):
        if not 0 <= x < GW:
            continue
        t = (x + 0.5 - cx) / r
        if abs(t) >= 1.0:
            continue
        top = cy - r * 0.18 * math.sqrt(1 - t * t)
        bottom = cy + r * 0.55 * (1 - t * t) ** 1.6
        for y in range(max(CLEAR_TOP, int(top) - 1), min(GH, int(bottom) + 2)):
            cover = max(0.0, min(1.0, min(y + 0.5 - top, bottom - (y + 0.5)) + 0.5))
            mask[y][x] = max(mask[y][x], strength * cover)
    for _ in range(int(r / 6)):
        x0 = cx + rng.uniform(-0.8, 0.8) * r
        grass_h = rng.uniform(3, 7)
        for k in range(int(grass_h * 3)):
            px, py = x0 + rng.uniform(-1.5, 1.5), cy - r * 0.15 - k / 3.0
            dot(mask, px, py, 0.9, strength)
    for _ in range(int(r / 9)):
        x0 = cx + rng.uniform(-0.6, 0.6) * r
        t = (x0 - cx) / r
        y0 = cy + r * 0.55 * (1 - t * t) ** 1.6 - 2
        length = rng.uniform(0.3, 0.9) * r
        phase = rng.uniform(0, 2 * math.pi)
        for k in range(int(length)):
            dot(mask, x0 + 2.5 * math.sin(k / 7.0 + phase), y0 + k, 1.1 - 0.6 * k / length, strength * 0.8)


def dot(mask, cx, cy, r, strength):
    for y in range(max(CLEAR_TOP, int(cy - r - 1)), min(GH, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 1)), min(GW, int(cx + r + 2))):
            cover = max(0.0, min(1.0, r + 0.5 - math.hypot(x + 0.5 - cx, y + 0.5 - cy)))
            if cover > 0.0:
                mask[y][x] = max(mask[y][x], strength * cover)


def garden_layers(seed):
    # Two masks: the far layer (hills both ways) and the near one (islands).
    rng = random.Random(seed)
    far, near = field(GW, GH), field(GW, GH)
    fill_under(far, hills(rng, 4, GH * 0.16, GH * 0.07), 1.0, from_top=False)
    fill_under(far, [CLEAR_TOP + h for h in hills(rng, 4, GH * 0.14, GH * 0.06)], 1.0, from_top=True)
    for y in range(CLEAR_TOP):
        far[y] = [0.0] * GW
    for cx, cy, r in ((150, 150, 64), (430, 205, 46), (640, 120, 58), (880, 190, 70)):
        island(near, rng, cx, cy, r, 1.0)
    return far, near


def garden(sky_top, sky_bottom, glow, far_tone, near_tone, seed, turned):
    # The white world is the black one turned half round: so are its gardens
    # (their hills hang from its top, where its ground is, and its islands
    # float with their roots up); its sky keeps its own light.
    far, near = garden_layers(seed)
    if turned:
        far, near = ([row[::-1] for row in reversed(layer)] for layer in (far, near))
        # What now stands at the top fades out into the sky drawn above it.
        for layer in (far, near):
            for y in range(GH):
                fade = max(0.0, min(1.0, (y - CLEAR_TOP) / TOP_FADE)) ** 1.5
                if fade < 1.0:
                    layer[y] = [v * fade for v in layer[y]]
    return world_art.backdrop(sky_top, sky_bottom, glow, GW, GH,
                              lambda x, y, c: mix(mix(c, far_tone, far[y][x]), near_tone, near[y][x]))


# world: the sky at the top and at the foot, its light, the far and the near
# gardens' tones, turned half round. The black world's sky is pale (its ground
# is ink), the white world's dark; the gardens are a shade off the sky.
CHAPTER_2 = {
    "black": ((250, 251, 248), (206, 208, 210), (255, 255, 255), (226, 228, 226), (216, 219, 216), False),
    "white": ((16, 17, 22), (52, 54, 62), (74, 76, 86), (30, 32, 40), (40, 42, 52), True),
}
GARDEN_SEED = 2


# ---- chapter 3: the hall of echoes -------------------------------------------------

W, H = 512, 256
PLAIN_SKY_ROWS = 24

# world: (sky at the top, sky at the foot, the arches' tone, hanging). The
# black world's sky is above its ground, at the foot of the picture: arches
# stand there. The white world's is a band along the top of its map: there
# the same arches hang from above, a vault, the hall seen the other way up.
CHAPTER_3 = {
    "black": ((247, 247, 250), (214, 213, 222), (150, 148, 166), False),
    "white": ((16, 16, 22), (50, 49, 60), (126, 124, 148), True),
}
# Rows of arches from the farthest to the nearest: (height of the row's
# foot as a share of the picture, arch width, arch height, opacity).
COLONNADES = [(0.78, 22, 46, 22), (0.9, 34, 72, 30), (1.02, 52, 110, 38)]
# Hanging, the rows come down from the picture's top edge into the band of sky
# the white world shows; their piers reach the top, which the game draws on
# upwards, so that they rise out of sight as columns.
HANGING_COLONNADES = [(1.0, 30, 28, 16), (1.0, 48, 44, 28)]


def arch_cover(x, y, left, width, foot, height):
    # How much of pixel (x, y) a pier-and-arch opening's frame covers: the
    # frame is the band between the opening and its outline.
    pier = max(2.0, width * 0.16)
    inner_w = width - 2 * pier
    spring = foot - (height - width / 2)  # where the round top begins
    cx = left + width / 2
    top = foot - height
    if not (left <= x < left + width and top <= y <= foot):
        return 0.0
    # Inside the opening?
    r = inner_w / 2
    if y >= spring:
        inside = left + pier <= x < left + width - pier
    else:
        inside = math.hypot(x - cx, y - spring) <= r
    if inside:
        return 0.0
    # The outer round top.
    if y < spring:
        return 1.0 if math.hypot(x - cx, y - spring) <= width / 2 else 0.0
    return 1.0


def colonnade(cv, tone, foot_share, width, height, alpha):
    foot = H * foot_share
    offset = (width * 0.37) % width
    x0 = -offset
    while x0 < W:
        for y in range(max(0, int(foot - height)), min(H, int(foot) + 1)):
            for x in range(max(0, int(x0)), min(W, int(x0 + width) + 1)):
                c = arch_cover(x + 0.5, y + 0.5, x0, width, foot, height)
                if c > 0.0:
                    cv.blend(x, y, rgba(tone, alpha), c)
        x0 += width


def backdrop(top, bottom, tone, hanging):
    cv = Canvas(W, H)
    for y in range(H):
        plain = 0 if hanging else PLAIN_SKY_ROWS
        t = max(0.0, (y - plain) / (H - 1 - plain))
        row = mix(top, bottom, t * t * (3 - 2 * t))
        for x in range(W):
            # A soft light far down the hall keeps the sky from looking flat.
            d = math.hypot((x - W * 0.5) / W, (y - H * (0.3 if hanging else 0.55)) / H)
            c = mix(row, top, max(0.0, 0.3 - d) * 0.8)
            i = (y * W + x) * 4
            cv.px[i:i + 4] = bytes(rgba(c))
    arches = Canvas(W, H)
    for foot_share, width, height, alpha in HANGING_COLONNADES if hanging else COLONNADES:
        colonnade(arches, tone, foot_share, width, height, alpha)
    for y in range(H):
        # Hanging, the arches are drawn upside down.
        source = H - 1 - y if hanging else y
        if not 0 <= source < H:
            continue
        for x in range(W):
            i = (source * W + x) * 4
            a = arches.px[i + 3]
            if a:
                cv.blend(x, y, tuple(arches.px[i:i + 3]) + (255,), a / 255.0)
    return cv


def main():
    for world, (top, bottom, glow, far_tone, near_tone, turned) in CHAPTER_2.items():
        path = os.path.join(ART, "bg", "chapter_2_%s.png" % world)
        write_png(path, garden(top, bottom, glow, far_tone, near_tone, GARDEN_SEED, turned))
        print("wrote", os.path.normpath(path))
    for world, (top, bottom, tone, hanging) in CHAPTER_3.items():
        path = os.path.join(ART, "bg", "chapter_3_%s.png" % world)
        write_png(path, backdrop(top, bottom, tone, hanging))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
