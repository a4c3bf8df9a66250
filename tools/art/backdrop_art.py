#!/usr/bin/env python3
# Draws the chapters' own backdrops (content/res/art/bg/chapter_C_WORLD.png):
# the sky a level's blocks stand against, stretched over the whole map. Chapter
# 3, the hall of echoes, is a colonnade of arches repeated into the distance,
# faint enough that the blocks, the heroes and the objects always read first.
# The game draws the top rows on upwards above the map: plain sky in the black
# world, the piers of a vault in the white one.
# level_maps.py writes, for every section of such a chapter, the layouts that
# show its backdrop (res/C_L_S_WORLD.csb). The same script gives the same
# files every run.
import math
import os

from world_art import ART, Canvas, mix, rgba, write_png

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
    for world, (top, bottom, tone, hanging) in CHAPTER_3.items():
        path = os.path.join(ART, "bg", "chapter_3_%s.png" % world)
        write_png(path, backdrop(top, bottom, tone, hanging))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
