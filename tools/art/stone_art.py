#!/usr/bin/env python3
# Draws the stone objects: the blocks of a stone wall in each world's style
# (res/art/stone/black_N.png and white_N.png, one pair per "color" of the
# wall record) and the pillar of a stone circle (res/art/stone/pillar.png; the
# white world shows it through the flip shader). Walls are masonry, so that a
# wall reads as something laid into the ground that can crumble; the pillar is
# a heavy column with a crushing foot.
import os
import random

from world_art import Canvas, mix, rgba, write_png

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "res", "art", "stone")
BLOCK = 64

# Black world: dark stones with light mortar; white world: the reverse.
WORLDS = {
    "black": {"stone": (34, 34, 40), "edge": (64, 64, 74), "mortar": (150, 150, 156)},
    "white": {"stone": (226, 226, 220), "edge": (196, 196, 190), "mortar": (96, 96, 104)},
}


def masonry(p, courses, seed):
    # Courses of stones with offset joints, each stone a little lighter at its
    # top edge; `courses` picks the look of a colour.
    cv = Canvas(BLOCK, BLOCK, rgba(p["mortar"]))
    rng = random.Random(seed)
    height = BLOCK // courses
    for row in range(courses):
        y0 = row * height
        x = -(rng.randrange(8, 24) if row % 2 else 0)
        while x < BLOCK:
            w = rng.randrange(20, 34)
            shade = mix(p["stone"], p["edge"], rng.random() * 0.35)
            cv.rect(x + 2, y0 + 2, x + w - 1, y0 + height - 1, rgba(shade))
            cv.rect(x + 2, y0 + 2, x + w - 1, y0 + 4, rgba(p["edge"]))
            x += w
    return cv


def pillar():
    # 64 x 192, stretched to the circle's height: a shaft with flutes, a band
    # at the top and a wide foot at the bottom, where it crushes.
    w, h = 64, 192
    ink, mid, light = (22, 22, 28), (70, 70, 80), (120, 120, 130)
    cv = Canvas(w, h)
    cv.rect(6, 0, 58, h, rgba(ink))
    for x in (16, 28, 40):
        cv.rect(x, 12, x + 4, h - 22, rgba(mid))
    cv.rect(2, 0, 62, 10, rgba(mid))
    cv.rect(0, h - 18, 64, h, rgba(ink))
    cv.rect(2, h - 18, 62, h - 14, rgba(light))
    return cv


def main():
    for world, p in WORLDS.items():
        for colour, courses in ((0, 2), (1, 4)):
            write_png(os.path.join(ART, "%s_%d.png" % (world, colour)), masonry(p, courses, 10 * colour + 1))
    write_png(os.path.join(ART, "pillar.png"), pillar())


if __name__ == "__main__":
    main()
