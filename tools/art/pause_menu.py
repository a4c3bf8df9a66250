#!/usr/bin/env python3
# Draws the pause menu's round buttons (resume, home, restart, camera, sound on
# and off, the flip's turn or cross-fade) and the pieces overlay's icons (the piece and the energy bolt) and
# its backing plate, in the grey-disc look of the on-screen pad.
import math, os

from raster import ROOT, canvas, png, save

def put(cv, x, y, c):
    w, h, px = cv
    if 0 <= x < w and 0 <= y < h:
        px[(y * w + x) * 4:(y * w + x) * 4 + 4] = bytes(c)

def rect(cv, x0, y0, x1, y1, c):
    for y in range(y0, y1):
        for x in range(x0, x1):
            put(cv, x, y, c)

def disc(cv, cx, cy, r, c, inner=-1.0):
    # A filled disc, or a ring when `inner` is given.
    for y in range(cv[1]):
        for x in range(cv[0]):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if inner < d <= r:
                put(cv, x, y, c)

def polygon(cv, points, c):
    # Even-odd fill, sampled at pixel centres (rows top to bottom).
    n = len(points)
    for y in range(cv[1]):
        py = y + 0.5
        xs = []
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 <= py < y1) or (y1 <= py < y0):
                xs.append(x0 + (py - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(int(a + 0.5), int(b + 0.5)):
                put(cv, x, y, c)

def arc(cv, cx, cy, r0, r1, start, end, c):
    # A ring between radii r0 and r1 from angle `start` to `end` (degrees, 0 right, counter-clockwise).
    import math
    for y in range(cv[1]):
        for x in range(cv[0]):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            d = (dx * dx + dy * dy) ** 0.5
            a = math.degrees(math.atan2(dy, dx)) % 360
            if r0 <= d <= r1 and start <= a <= end:
                put(cv, x, y, c)

def line(cv, x0, y0, x1, y1, width, c):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(steps + 1):
        t = i / steps
        disc_at = (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
        for y in range(int(disc_at[1] - width), int(disc_at[1] + width) + 1):
            for x in range(int(disc_at[0] - width), int(disc_at[0] + width) + 1):
                if ((x + 0.5 - disc_at[0]) ** 2 + (y + 0.5 - disc_at[1]) ** 2) ** 0.5 <= width / 2:
                    put(cv, x, y, c)


S = 96
GLYPH = (245, 245, 245, 255)
MUTED = (230, 110, 100, 255)

def button():
    cv = canvas(S, S)
    disc(cv, S / 2, S / 2, S / 2 - 1, (200, 200, 204, 255))
    disc(cv, S / 2, S / 2, S / 2 - 5, (72, 72, 78, 240))
    return cv

cv = button()
polygon(cv, [(37, 28), (37, 68), (70, 48)], GLYPH)
save(cv, "ui/pause/resume.png")

cv = button()
polygon(cv, [(48, 24), (22, 48), (74, 48)], GLYPH)
rect(cv, 30, 48, 66, 72, GLYPH)
rect(cv, 43, 56, 53, 72, (72, 72, 78, 240))
save(cv, "ui/pause/home.png")

cv = button()
arc(cv, 48, 49, 16, 24, 60, 360, GLYPH)
polygon(cv, [(54, 18), (54, 40), (70, 29)], GLYPH)
save(cv, "ui/pause/restart.png")

cv = button()
rect(cv, 22, 34, 74, 68, GLYPH)
rect(cv, 36, 27, 54, 34, GLYPH)
disc(cv, 48, 51, 12, (72, 72, 78, 240))
disc(cv, 48, 51, 7, GLYPH)
save(cv, "ui/pause/camera.png")

for name, muted in (("mute_no", False), ("mute_yes", True)):
    cv = button()
    rect(cv, 22, 40, 34, 56, GLYPH)
    polygon(cv, [(33, 40), (50, 26), (50, 70), (33, 56)], GLYPH)
    if muted:
        line(cv, 57, 38, 73, 58, 5, MUTED)
        line(cv, 73, 38, 57, 58, 5, MUTED)
    else:
        arc(cv, 50, 48, 9, 13, 0, 50, GLYPH)
        arc(cv, 50, 48, 9, 13, 310, 360, GLYPH)
        arc(cv, 50, 48, 18, 22, 0, 50, GLYPH)
        arc(cv, 50, 48, 18, 22, 310, 360, GLYPH)
    save(cv, "ui/pause/%s.png" % name)

# The flip's look: the turn (a half-round arrow) or, with reduced motion, the
# cross-fade (two overlapping squares, one of each world).
cv = button()
arc(cv, 48, 48, 17, 23, 20, 200, GLYPH)
polygon(cv, [(16, 52), (36, 52), (26, 66)], GLYPH)
save(cv, "ui/pause/motion_turn.png")

cv = button()
rect(cv, 24, 26, 56, 58, GLYPH)
rect(cv, 40, 40, 72, 72, (150, 150, 156, 255))
rect(cv, 40, 40, 56, 58, (200, 200, 204, 255))
save(cv, "ui/pause/motion_fade.png")

# The piece: a small two-tone diamond, one half from each world, in a grey rim
# so that each half still shows against a sky of its own colour.
cv = canvas(40, 40)
polygon(cv, [(20, 0), (40, 20), (20, 40), (0, 20)], (150, 150, 158, 255))
polygon(cv, [(20, 4), (36, 20), (20, 36), (4, 20)], (235, 235, 240, 255))
polygon(cv, [(20, 4), (20, 36), (4, 20)], (30, 30, 36, 255))
save(cv, "ui/coin_piece/piece.png")

# The plate behind the level's overlay: a dark, half-clear rounded panel, so
# that its light texts read over the black world's pale sky and the white
# world's dark one alike. Drawn at the size it is shown (no stretching).
def plate(w, h, r, c):
    cv = canvas(w, h)
    for y in range(h):
        for x in range(w):
            dx = max(r - x - 0.5, 0, x + 0.5 - (w - r))
            dy = max(r - y - 0.5, 0, y + 0.5 - (h - r))
            edge = r - (dx * dx + dy * dy) ** 0.5
            if edge > 0:
                put(cv, x, y, c[:3] + (int(c[3] * min(1.0, edge)),))
    return cv

save(plate(140, 100, 16, (22, 22, 26, 190)), "ui/coin_piece/plate.png")

cv = canvas(32, 32)
polygon(cv, [(19, 1), (6, 18), (15, 18), (12, 31), (26, 12), (17, 12)], (120, 200, 240, 255))
save(cv, "ui/coin_piece/energy.png")
