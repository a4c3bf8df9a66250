#!/usr/bin/env python3
# Draws the picture guide of the first section's opening: three panels that
# tell the story of the two worlds in the game's own ink, written as
# res/guide/1_1_1_a.jpg, _b and _c (PNG data under the names the game asks for,
# as title_art.py does for the title pictures).
#   a: the girl on the dark ground of the black world, under a pale sky;
#   b: the white world, the same place turned half round: pale ground, dark sky;
#   c: the two worlds as halves of one disc, with the turn between them.
import math
import os

from world_art import Canvas, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "res", "guide")
W, H = 360, 270
INK = (22, 22, 28, 255)
PAPER = (250, 250, 246, 255)
MID = (120, 120, 128, 255)


def frame(cv):
    for k in range(4):
        cv.rect(k, k, W - k, k + 1, MID)
        cv.rect(k, H - k - 1, W - k, H - k, MID)
        cv.rect(k, k, k + 1, H - k, MID)
        cv.rect(W - k - 1, k, W - k, H - k, MID)


def girl(cv, x, ground, ink, up=True):
    # A small figure: head, dress and legs; standing on `ground`, head up or down.
    s = 1 if up else -1
    cv.rect(x - 3, min(ground, ground - s * 14), x - 1, max(ground, ground - s * 14), ink)
    cv.rect(x + 1, min(ground, ground - s * 14), x + 3, max(ground, ground - s * 14), ink)
    cv.polygon([(x - 12, ground - s * 14), (x + 12, ground - s * 14), (x + 5, ground - s * 44), (x - 5, ground - s * 44)], ink)
    cv.disc(x, ground - s * 54, 10, ink)


def world_panel(black):
    sky, ground = (PAPER, INK) if black else (INK, PAPER)
    cv = Canvas(W, H, sky)
    top = 190 if black else 80
    if black:
        cv.rect(0, top, W, H, ground)
        cv.rect(230, top - 50, 262, top, ground)
        girl(cv, 120, top, ground, True)
    else:
        cv.rect(0, 0, W, top, ground)
        cv.rect(98, top, 130, top + 50, ground)
        girl(cv, W - 120, top, ground, False)
    frame(cv)
    return cv


def turn_panel():
    cv = Canvas(W, H, (200, 200, 204, 255))
    cx, cy, r = W // 2, H // 2, 90
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r + 0.5:
                cv.blend(x, y, INK if y < cy else PAPER, min(1.0, r + 0.5 - d))
    # The turn: an arc round the disc with an arrow head.
    for k in range(0, 140):
        a = math.pi * (0.15 + 1.2 * k / 140.0)
        cv.disc(cx + (r + 22) * math.cos(a), cy - (r + 22) * math.sin(a), 4, INK)
    a = math.pi * 1.35
    tip = (cx + (r + 22) * math.cos(a), cy - (r + 22) * math.sin(a))
    cv.polygon([(tip[0] - 14, tip[1] - 6), (tip[0] + 10, tip[1] - 14), (tip[0] + 2, tip[1] + 14)], INK)
    girl(cv, cx - 30, cy, PAPER, True)
    girl(cv, cx + 30, cy, INK, False)
    frame(cv)
    return cv


def main():
    for suffix, cv in (("a", world_panel(True)), ("b", world_panel(False)), ("c", turn_panel())):
        path = os.path.join(OUT, "1_1_1_%s.jpg" % suffix)
        write_png(path, cv)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
