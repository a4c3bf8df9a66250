#!/usr/bin/env python3
# Draws the selection screen's pictures: one card per level (opaque, so that a
# card drawn over its neighbour hides it), the light and shadow behind the
# centred card, the placeholder card, the chapter titles in English and
# French, the level dots, the lock on cards not open yet and the small
# top-right icons.
import math, os

from raster import ROOT, canvas, png, save

def rect(cv, x0, y0, x1, y1, c):
    w, h, px = cv
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(c)

def tint(cv, x0, y0, x1, y1, c, alpha):
    # Lays a colour over what is drawn there, leaving the pixels opaque: a card
    # must hide whatever lies behind it on the screen.
    w, h, px = cv
    a = alpha / 255.0
    for y in range(max(0, y0), min(h, y1)):
        for x in range(max(0, x0), min(w, x1)):
            i = (y * w + x) * 4
            for k in range(3):
                px[i + k] = int(round(px[i + k] * (1 - a) + c[k] * a))
            px[i + 3] = 255

def disc(cv, cx, cy, r, c, soft=False):
    w, h, px = cv
    for y in range(h):
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r:
                a = c[3] if not soft else int(c[3] * (1 - d / r) ** 1.5)
                px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes((c[0], c[1], c[2], a))

FONT = {  # 5 x 7 glyphs, rows top to bottom
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["01110", "10000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}

def text(cv, s, x, y, cell, c):
    for ch in s:
        for r, row in enumerate(FONT[ch]):
            for k, bit in enumerate(row):
                if bit == "1":
                    rect(cv, x + k * cell, y + r * cell, x + (k + 1) * cell, y + (r + 1) * cell, c)
        x += 6 * cell


CHAPTER_COLOURS = [(64, 92, 140), (120, 70, 110), (70, 120, 90), (150, 110, 60)]

for chapter in range(1, 5):
    base = CHAPTER_COLOURS[chapter - 1]
    for level in range(1, 9):
        cv = canvas(275, 155, base + (255,))
        # The two worlds: the lower half dark, the upper half pale, split by the level's own step.
        split = 60 + level * 4
        rect(cv, 0, split, 275, 155, (24, 24, 28, 255))
        rect(cv, 0, 0, 275, split, (228, 228, 232, 255))
        tint(cv, 8, 8, 267, 147, base, 90)
        text(cv, "%d-%d" % (chapter, level), 85, 50, 7, (250, 250, 250, 255))
        text(cv, "%d-%d" % (chapter, level), 88, 53, 7, (20, 20, 24, 255))
        save(cv, "ui/select_scene/%d_%d.png" % (chapter, level))

cv = canvas(275, 155, (60, 60, 66, 255))
save(cv, "res/art/0.png")
cv = canvas(160, 160)
disc(cv, 80, 80, 80, (255, 244, 200, 255), soft=True)
save(cv, "ui/select_scene/light.png")
cv = canvas(160, 160)
disc(cv, 80, 80, 80, (0, 0, 0, 200), soft=True)
save(cv, "ui/select_scene/shadow.png")
cv = canvas(24, 24)
disc(cv, 12, 12, 11, (255, 255, 255, 255))
save(cv, "ui/select_scene/dot.png")

# The lock on a card the player cannot enter yet: a padlock, pale with a dark
# edge so that it reads on the greyed card of either world's colours.
cv = canvas(72, 84)
w, h, px = cv
for y in range(44):
    for x in range(w):
        d = ((x + 0.5 - 36) ** 2 + (y + 0.5 - 34) ** 2) ** 0.5
        if 11 <= d <= 24:
            px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes((24, 24, 28, 255) if d < 14 or d > 21 else (236, 236, 240, 255))
rect(cv, 8, 38, 64, 82, (24, 24, 28, 255))
rect(cv, 12, 42, 60, 78, (236, 236, 240, 255))
disc(cv, 36, 56, 6, (24, 24, 28, 255))
rect(cv, 33, 58, 39, 70, (24, 24, 28, 255))
save(cv, "ui/select_scene/lock.png")
for name, colour in (("achi", (230, 190, 60, 255)), ("leaderboard", (90, 170, 230, 255)),
                     ("more_app", (140, 200, 110, 255)), ("plain", (180, 180, 180, 255))):
    cv = canvas(64, 64)
    disc(cv, 32, 32, 30, colour)
    save(cv, "ui/select_scene/icon_%s.png" % name)
for chapter in range(1, 5):
    for folder, word in (("res", "CHAPTER"), ("res_fr", "CHAPITRE")):
        label = "%s %d" % (word, chapter)
        cv = canvas(len(label) * 6 * 6, 7 * 6)
        text(cv, label, 0, 0, 6, (245, 245, 245, 255))
        save(cv, "%s/text/chap_%d.png" % (folder, chapter))
