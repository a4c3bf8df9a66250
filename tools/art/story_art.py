#!/usr/bin/env python3
# Draws the pictures around the levels: the four chapter pictures shown when a
# chapter is complete (each keeps a pale band across its middle, where the
# story's lines are written in black), the chapter plates of the achievements
# screen with its small pieces (arrows, lock, share, record icons, the
# selection ring, the spinner's blade, the close cross), the skin shop's cards,
# the leaderboard's row and the selection screen's corner buttons.
import math
import os
import random

from raster import ROOT, png

W, H = 1280, 720


# ---- a fast opaque-or-alpha canvas; y counts up from the bottom ---------------

class Paper:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(colour) * (w * h))

    def put(self, x, y, c, a=1.0):
        # Straight-alpha "over" at column x, row y counted from the bottom.
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0.0:
            return
        i = ((self.h - 1 - y) * self.w + x) * 4
        sa = (c[3] / 255.0 if len(c) > 3 else 1.0) * min(a, 1.0)
        da = self.px[i + 3] / 255.0
        oa = sa + da * (1.0 - sa)
        if oa <= 0.0:
            return
        for k in range(3):
            self.px[i + k] = max(0, min(255, int(round((c[k] * sa + self.px[i + k] * da * (1.0 - sa)) / oa))))
        self.px[i + 3] = max(0, min(255, int(round(oa * 255))))

    def gradient(self, stops):
        # Rows blended between (height fraction, colour) stops, bottom to top.
        for y in range(self.h):
            t = y / (self.h - 1)
            for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
                if t0 <= t <= t1:
                    k = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
                    c = tuple(int(round(a + (b - a) * k)) for a, b in zip(c0, c1)) + (255,)
                    break
            row = bytes(c) * self.w
            i = (self.h - 1 - y) * self.w * 4
            self.px[i:i + self.w * 4] = row

    def poly(self, points, c, a=1.0):
        # Even-odd scanline fill with soft ends on each span.
        ys = [p[1] for p in points]
        n = len(points)
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            py = y + 0.5
            xs = []
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 <= py < y1) or (y1 <= py < y0):
                    xs.append(x0 + (py - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for left, right in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(left)), min(self.w, int(right) + 1)):
                    cover = min(x + 1.0, right) - max(float(x), left)
                    if cover > 0:
                        self.put(x, y, c, a * min(1.0, cover))

    def disc(self, cx, cy, r, c, a=1.0, ry=None):
        ry = r if ry is None else ry
        for y in range(max(0, int(cy - ry - 1)), min(self.h, int(cy + ry + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                d = math.hypot((x + 0.5 - cx) / r, (y + 0.5 - cy) / ry)
                cover = (1.0 - d) * min(r, ry) + 0.5
                if cover > 0:
                    self.put(x, y, c, a * min(1.0, cover))

    def ring(self, cx, cy, r0, r1, c, a=1.0):
        for y in range(max(0, int(cy - r1 - 1)), min(self.h, int(cy + r1 + 2))):
            for x in range(max(0, int(cx - r1 - 1)), min(self.w, int(cx + r1 + 2))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = min(d - r0 + 0.5, r1 - d + 0.5)
                if cover > 0:
                    self.put(x, y, c, a * min(1.0, cover))

    def line(self, x0, y0, x1, y1, width, c, a=1.0):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], c, a)

    def save(self, rel):
        png(os.path.join(ROOT, rel), self.w, self.h, self.px)


INK = (18, 18, 22)
PALE = (238, 236, 230)
MIST = (214, 214, 216)


def girl(p, x, ground, scale, ink, up=True, accent=None, facing=1):
    # The wayfarer in silhouette: a bob with a bun, an A-line dress, a scarf end.
    # facing -1 looks the other way.
    s = scale if up else -scale
    def pt(dx, dy):
        return (x + dx * scale * facing, ground + dy * s)
    p.poly([pt(-9, 0), pt(-6, 0), pt(-5, 16), pt(-3, 16), pt(-2, 0), pt(2, 0), pt(3, 16), pt(5, 16),
            pt(6, 0), pt(9, 0), pt(5, 18), pt(14, 22), pt(8, 50), pt(-8, 50), pt(-14, 22), pt(-5, 18)], ink)
    p.disc(x, ground + 62 * s, 13 * scale, ink)
    p.disc(x - 12 * scale * facing, ground + 64 * s, 5 * scale, ink)
    p.poly([pt(-6, 49), pt(6, 49), pt(4, 54), pt(-4, 54)], accent or ink)
    p.poly([pt(-4, 50), pt(-18, 40), pt(-16, 36), pt(-2, 46)], accent or ink)


def butterfly(p, x, y, size, c):
    for side in (-1, 1):
        p.disc(x + side * size * 0.55, y + size * 0.35, size * 0.6, c, 1.0, size * 0.45)
        p.disc(x + side * size * 0.45, y - size * 0.3, size * 0.4, c, 1.0, size * 0.32)
    p.line(x, y - size * 0.6, x, y + size * 0.6, size * 0.14, c)


def shore(p, rng, base, up, ink):
    # A rolling shore line with stones, from `base` (a height) into the edge of the picture.
    sign = 1 if up else -1
    edge = 0 if up else H
    pts = [(0, edge)]
    for x in range(0, W + 40, 40):
        wave = 14 * math.sin(x / 170.0) + 6 * math.sin(x / 53.0 + 1.3)
        pts.append((x, base + sign * wave))
    pts.append((W, edge))
    p.poly(pts, ink)
    for _ in range(9):
        sx = rng.uniform(40, W - 40)
        p.disc(sx, base + sign * (14 * math.sin(sx / 170.0) + 6), rng.uniform(8, 18), ink, 1.0, rng.uniform(5, 10))


def picture_1():
    # The Quiet Shore: her shore below, its twin hanging above, footsteps in both.
    rng = random.Random(11)
    p = Paper(W, H)
    p.gradient([(0.0, (196, 198, 204)), (0.35, PALE), (0.65, PALE), (1.0, (196, 198, 204))])
    for k in range(3):
        # Slow swell lines of the sea on either side of the pale band.
        for y0, sign in ((150 + 26 * k, 1), (H - 150 - 26 * k, -1)):
            pts = [(x, y0 + 5 * math.sin(x / 90.0 + k)) for x in range(0, W + 20, 20)]
            for (x0, a), (x1, b) in zip(pts, pts[1:]):
                p.line(x0, a, x1, b, 2.0, (150, 152, 160), 0.6)
    shore(p, rng, 96, True, INK)
    shore(p, rng, H - 96, False, INK)
    for i in range(8):
        fx = 210 + i * 46
        p.disc(fx, 104 + (i % 2) * 7 + 14 * math.sin(fx / 170.0), 5, PALE, 0.8, 3)
        p.disc(W - fx, H - 104 - (i % 2) * 7 - 14 * math.sin((W - fx) / 170.0), 5, PALE, 0.8, 3)
    girl(p, 640, 104, 1.3, INK, True, (120, 120, 130))
    girl(p, 640, H - 104, 1.3, INK, False, (120, 120, 130))
    return p


def tree(p, x, base, height, up, ink):
    sign = 1 if up else -1
    p.poly([(x - 9, base), (x + 9, base), (x + 5, base + sign * height), (x - 5, base + sign * height)], ink)
    for k, (dx, dy, r) in enumerate(((0, 1.0, 52), (-40, 0.82, 38), (42, 0.86, 40), (-18, 1.18, 34), (24, 1.15, 30))):
        p.disc(x + dx, base + sign * height * dy, r, ink, 1.0, r * 0.8)


def flower(p, x, base, height, up, ink, petal):
    sign = 1 if up else -1
    p.line(x, base, x + 6, base + sign * height, 3, ink)
    for a in range(5):
        ang = a * 2 * math.pi / 5
        p.disc(x + 6 + 9 * math.cos(ang), base + sign * height + 9 * math.sin(ang), 7, petal)
    p.disc(x + 6, base + sign * height, 5, ink)


def picture_2():
    # Upside Gardens: a garden below and its mirror hanging from above; petals
    # fall from one and rise into the other.
    rng = random.Random(22)
    p = Paper(W, H)
    p.gradient([(0.0, (204, 210, 204)), (0.3, PALE), (0.7, PALE), (1.0, (204, 210, 204))])
    ground = [(0, 0)] + [(x, 70 + 12 * math.sin(x / 140.0)) for x in range(0, W + 40, 40)] + [(W, 0)]
    p.poly(ground, INK)
    p.poly([(W - x, H - y) for x, y in ground], INK)
    for x, hgt in ((120, 150), (330, 120), (980, 135), (1170, 160)):
        tree(p, x, 70 + 12 * math.sin(x / 140.0) - 4, hgt, True, INK)
        tree(p, W - x, H - 70 - 12 * math.sin(x / 140.0) + 4, hgt, False, INK)
    for i in range(14):
        x = 430 + i * 32 + rng.uniform(-8, 8)
        flower(p, x, 74, rng.uniform(24, 46), True, INK, (236, 180, 186))
        flower(p, W - x, H - 74, rng.uniform(24, 46), False, INK, (236, 180, 186))
    for _ in range(40):
        x, y = rng.uniform(200, W - 200), rng.uniform(150, H - 150)
        p.disc(x, y, rng.uniform(3, 6), (224, 150, 160), 0.75, rng.uniform(2, 4))
    girl(p, 700, 76 + 12 * math.sin(700 / 140.0), 1.2, INK, True, (212, 58, 64))
    return p


def picture_3():
    # Hall of Echoes: columns from floor to ceiling, a tall closed door, and
    # two of her facing each other before it.
    p = Paper(W, H)
    p.gradient([(0.0, (186, 186, 192)), (0.28, PALE), (0.72, PALE), (1.0, (186, 186, 192))])
    p.poly([(0, 0), (W, 0), (W, 64), (0, 64)], INK)
    p.poly([(0, H), (W, H), (W, H - 64), (0, H - 64)], INK)
    for x in (70, 230, 1050, 1210):
        p.poly([(x - 34, 64), (x + 34, 64), (x + 26, H - 64), (x - 26, H - 64)], (48, 48, 56))
        p.poly([(x - 44, 64), (x + 44, 64), (x + 40, 84), (x - 40, 84)], INK)
        p.poly([(x - 44, H - 64), (x + 44, H - 64), (x + 40, H - 84), (x - 40, H - 84)], INK)
    # The door: a frame only, so the middle stays pale.
    for a, b in (((520, 64), (520, 300)), ((760, 64), (760, 300))):
        p.line(a[0], a[1], b[0], b[1], 10, INK)
    p.ring(640, 300, 112, 122, INK)
    p.poly([(500, 64), (780, 64), (780, 300), (770, 300), (770, 74), (510, 74), (510, 300), (500, 300)], INK)
    p.poly([(510, 64), (770, 64), (770, 300), (510, 300)], PALE)
    p.line(640, 64, 640, 300, 4, (120, 120, 128))
    girl(p, 580, 64, 1.25, INK, True, (62, 112, 206))
    girl(p, 700, 64, 1.25, INK, True, (62, 112, 206), -1)
    for x, y in ((330, 520), (950, 200), (400, 240), (880, 540)):
        p.ring(x, y, 26, 29, (170, 170, 180), 0.7)
        p.ring(x, y, 40, 42, (190, 190, 198), 0.5)
    return p


def picture_4():
    # The Blurred Tower: a tower of blocks on the left whose top comes apart
    # into squares drifting up and away; she stands on its top with the
    # butterfly, where the two skies meet.
    rng = random.Random(44)
    p = Paper(W, H)
    p.gradient([(0.0, (60, 60, 68)), (0.32, (214, 212, 210)), (0.5, PALE), (0.7, (214, 212, 210)), (1.0, PALE)])
    p.poly([(0, 0), (W, 0), (W, 48), (0, 48)], INK)
    block = 44
    for row in range(10):
        for col in range(4):
            x = 60 + col * block
            y = 48 + row * block
            fade = max(0.0, 1.0 - max(0, row - 6) * 0.28)
            p.poly([(x + 1, y + 1), (x + block - 1, y + 1), (x + block - 1, y + block - 1), (x + 1, y + block - 1)],
                   (28 + row * 4, 28 + row * 4, 34 + row * 4), fade)
    for i in range(46):
        t = i / 46.0
        x = 240 + t * 900 + rng.uniform(-30, 30)
        y = 500 + t * 160 + rng.uniform(-80, 40)
        size = 30 * (1.0 - t) + 6
        p.poly([(x, y), (x + size, y), (x + size, y + size), (x, y + size)], (70, 70, 80), 0.8 * (1.0 - t) + 0.1)
    girl(p, 148, 48 + 10 * block, 1.1, INK, True, (236, 186, 58))
    butterfly(p, 232, 560, 16, (250, 250, 255))
    return p


# ---- the achievements screen -------------------------------------------------------

def plate(chapter):
    # A round plate: the lower half her world, the upper half the other, with
    # the chapter's sign across them.
    size = 300
    p = Paper(size, size)
    c = size / 2
    r = size / 2 - 4
    p.disc(c, c, r, PALE)
    half = Paper(size, size)
    half.disc(c, c, r, INK)
    for y in range(int(c), size):
        for x in range(size):
            i = ((size - 1 - y) * size + x) * 4
            half.px[i + 3] = 0
    for i in range(0, len(p.px), 4):
        if half.px[i + 3]:
            a = half.px[i + 3] / 255.0
            for k in range(3):
                p.px[i + k] = int(round(p.px[i + k] * (1 - a) + half.px[i + k] * a))
    p.ring(c, c, r - 6, r, (150, 150, 158))
    if chapter == 1:
        for k in (-1, 1):
            for j in range(3):
                y0 = c + k * (26 + j * 22)
                pts = [(x, y0 + 6 * math.sin(x / 16.0)) for x in range(40, size - 40, 6)]
                for (x0, a), (x1, b) in zip(pts, pts[1:]):
                    p.line(x0, a, x1, b, 4, PALE if k < 0 else INK)
    elif chapter == 2:
        flower(p, c - 6, c - 70, 60, True, PALE, (236, 180, 186))
        flower(p, c - 6, c + 70, 60, False, INK, (236, 180, 186))
    elif chapter == 3:
        girl(p, c - 30, c - 80, 1.0, PALE, True, (62, 112, 206))
        girl(p, c + 30, c - 80, 1.0, PALE, True, (62, 112, 206), -1)
        girl(p, c, c + 80, 1.0, INK, False, (62, 112, 206))
    else:
        for row in range(4):
            for col in range(2):
                x = c - 40 + col * 40
                y = c - 110 + row * 40
                a = 1.0 if row < 2 else 0.6 - (row - 2) * 0.25
                p.poly([(x + 2, y + 2), (x + 38, y + 2), (x + 38, y + 38), (x + 2, y + 38)],
                       PALE if y < c else INK, a)
        butterfly(p, c + 70, c + 70, 18, INK)
    return p


def small_pieces():
    glyph = (245, 245, 245, 255)
    dark = (60, 60, 68, 240)
    out = {}

    p = Paper(96, 96)
    p.disc(48, 48, 46, (200, 200, 204, 255))
    p.disc(48, 48, 42, dark)
    p.line(30, 30, 66, 66, 9, glyph)
    p.line(30, 66, 66, 30, 9, glyph)
    out["ui/achievement/6.png"] = p

    # The spinner's blade, also the piece guide's picture: a petal pointing up from its foot.
    p = Paper(48, 96)
    p.poly([(24, 2), (40, 30), (34, 70), (24, 94), (14, 70), (8, 30)], (240, 240, 244, 255))
    p.poly([(24, 8), (30, 34), (24, 84), (18, 34)], (200, 200, 208, 255))
    out["ui/achievement/4.png"] = p

    p = Paper(400, 400)
    p.ring(200, 200, 176, 196, (250, 250, 255, 255))
    p.ring(200, 200, 160, 170, (250, 250, 255, 160))
    out["ui/achievement/ui/2.png"] = p

    p = Paper(360, 360)
    for k in range(18):
        p.ring(180, 180, 150 + k, 151 + k, (255, 244, 200, 255), 0.9 * (1 - k / 18.0))
    out["ui/achievement/light.png"] = p

    for name, pts in (("page_up", [(48, 74), (22, 34), (74, 34)]), ("page_down", [(48, 22), (22, 62), (74, 62)])):
        p = Paper(96, 96)
        p.disc(48, 48, 46, (200, 200, 204, 255))
        p.disc(48, 48, 42, dark)
        p.poly(pts, glyph)
        out["ui/achievement/%s.png" % name] = p

    p = Paper(48, 56)
    p.ring(24, 34, 11, 17, (230, 230, 236, 255))
    p.poly([(4, 2), (44, 2), (44, 32), (4, 32)], (230, 230, 236, 255))
    p.disc(24, 17, 5, dark)
    out["ui/achievement/lock.png"] = p

    p = Paper(96, 96)
    p.disc(48, 48, 46, (200, 200, 204, 255))
    p.disc(48, 48, 42, dark)
    for x, y in ((30, 48), (64, 30), (64, 66)):
        p.disc(x, y, 9, glyph)
    p.line(30, 48, 64, 30, 5, glyph)
    p.line(30, 48, 64, 66, 5, glyph)
    out["ui/achievement/share.png"] = p

    # Record icons: time, deaths, jumps, flips, gravity flips, clones, blurs.
    ink = (232, 232, 236, 255)
    p = Paper(40, 40)
    p.ring(20, 20, 13, 17, ink)
    p.line(20, 20, 20, 31, 3, ink)
    p.line(20, 20, 28, 20, 3, ink)
    out["ui/achievement/icon_1.png"] = p
    p = Paper(40, 40)
    p.disc(20, 22, 13, ink)
    p.disc(15, 24, 3, (40, 40, 48, 255))
    p.disc(25, 24, 3, (40, 40, 48, 255))
    p.poly([(12, 4), (28, 4), (28, 12), (12, 12)], ink)
    out["ui/achievement/icon_2.png"] = p
    p = Paper(40, 40)
    p.poly([(20, 37), (34, 20), (25, 20), (25, 3), (15, 3), (15, 20), (6, 20)], ink)
    out["ui/achievement/icon_3.png"] = p
    p = Paper(40, 40)
    p.disc(20, 20, 17, ink)
    for y in range(40):
        for x in range(20, 40):
            i = ((39 - y) * 40 + x) * 4
            if p.px[i + 3]:
                p.px[i:i + 3] = bytes((60, 60, 68))
    out["ui/achievement/icon_4.png"] = p
    p = Paper(40, 40)
    p.poly([(20, 3), (34, 20), (25, 20), (25, 37), (15, 37), (15, 20), (6, 20)], ink)
    p.line(4, 20, 36, 20, 2, (60, 60, 68, 255))
    out["ui/achievement/icon_6.png"] = p
    p = Paper(40, 40)
    p.disc(14, 24, 8, ink)
    p.disc(27, 24, 8, ink, 0.55)
    p.poly([(6, 4), (22, 4), (20, 16), (8, 16)], ink)
    p.poly([(19, 4), (35, 4), (33, 16), (21, 16)], ink, 0.55)
    out["ui/achievement/icon_7.png"] = p
    p = Paper(40, 40)
    for k in range(4):
        p.poly([(4 + k * 9, 4), (11 + k * 9, 4), (11 + k * 9, 11 + k * 7), (4 + k * 9, 11 + k * 7)], ink, 1.0 - k * 0.22)
    out["ui/achievement/icon_8.png"] = p
    return out


# ---- the skin shop and the leaderboard ------------------------------------------------

def rounded(p, x0, y0, x1, y1, r, c, a=1.0):
    p.poly([(x0 + r, y0), (x1 - r, y0), (x1 - r, y1), (x0 + r, y1)], c, a)
    p.poly([(x0, y0 + r), (x1, y0 + r), (x1, y1 - r), (x0, y1 - r)], c, a)
    for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
        p.disc(cx, cy, r, c, a)


def shop_pieces():
    out = {}
    # The card the figure stands on, its frame as it is and as it is when worn.
    p = Paper(240, 340)
    rounded(p, 4, 4, 236, 336, 22, (214, 214, 220, 255))
    rounded(p, 10, 10, 230, 330, 18, (236, 236, 240, 255))
    p.poly([(30, 96), (210, 96), (210, 100), (30, 100)], (190, 190, 198, 255))
    out["ui/skin/card.png"] = p
    p = Paper(250, 350)
    rounded(p, 0, 0, 250, 350, 26, (120, 120, 130, 255))
    rounded(p, 6, 6, 244, 344, 22, (0, 0, 0, 0))
    out["ui/skin/plain.png"] = p
    for i in range(0, len(p.px), 4):
        p.px[i + 3] = 0
    p = Paper(250, 350)
    rounded(p, 0, 0, 250, 350, 26, (236, 186, 58, 255))
    q = Paper(250, 350)
    rounded(q, 8, 8, 242, 342, 20, (255, 255, 255, 255))
    for i in range(0, len(p.px), 4):
        if q.px[i + 3]:
            p.px[i + 3] = int(p.px[i + 3] * (1 - q.px[i + 3] / 255.0))
    out["ui/skin/worn.png"] = p
    # A row of the leaderboard list.
    p = Paper(760, 56)
    rounded(p, 2, 2, 758, 54, 12, (226, 226, 232, 255))
    out["ui/leaderboard/row.png"] = p
    p = Paper(760, 56)
    rounded(p, 2, 2, 758, 54, 12, (236, 214, 160, 255))
    out["ui/leaderboard/self.png"] = p
    return out


def corner_icons():
    # The selection screen's corner buttons: the achievements earned, the
    # records, the maker's other games. Grey discs like the pause buttons.
    glyph = (245, 245, 245, 255)
    out = {}

    def disc():
        p = Paper(64, 64)
        p.disc(32, 32, 31, (200, 200, 204, 255))
        p.disc(32, 32, 28, (60, 60, 68, 240))
        return p

    p = disc()
    p.poly([(32, 50), (36, 38), (49, 38), (39, 30), (43, 17), (32, 25), (21, 17), (25, 30), (15, 38), (28, 38)], glyph)
    out["ui/select_scene/icon_achi.png"] = p
    p = disc()
    # Bars apart by more than a pixel, so no thin dark line stands between them.
    for x0, h in ((14, 14), (27, 26), (40, 20)):
        p.poly([(x0, 16), (x0 + 10, 16), (x0 + 10, 16 + h), (x0, 16 + h)], glyph)
    out["ui/select_scene/icon_leaderboard.png"] = p
    p = disc()
    for x0, y0 in ((18, 18), (34, 18), (18, 34), (34, 34)):
        p.poly([(x0, y0), (x0 + 12, y0), (x0 + 12, y0 + 12), (x0, y0 + 12)], glyph)
    out["ui/select_scene/icon_more_app.png"] = p
    return out


def main():
    for number, draw in ((1, picture_1), (2, picture_2), (3, picture_3), (4, picture_4)):
        draw().save("ui/cg/%d.png" % number)
        plate(number).save("ui/achievement/plate_%d.png" % number)
    for rel, paper in list(small_pieces().items()) + list(shop_pieces().items()) + list(corner_icons().items()):
        paper.save(rel)
    print("story_art: 4 chapter pictures, 4 plates and the screens' pieces")


if __name__ == "__main__":
    main()
