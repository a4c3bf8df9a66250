#!/usr/bin/env python3
# Shape painting for the characters' pictures: parts are signed-distance shapes
# in the bone's own space (points, y up), filled flat and ringed with one dark
# outline, so a figure reads over the light sky and the dark one alike.
import math

from world_art import Canvas


# ---- shapes: each is a function (x, y) -> signed distance, negative inside ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, turn=0.0):
    # Not an exact distance, close enough for soft edges on parts this small.
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    k = min(rx, ry)

    def f(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (math.hypot(u / rx, v / ry) - 1.0) * k
    return f


def capsule(ax, ay, bx, by, ra, rb=None):
    # A segment with round ends; rb tapers it towards b.
    rb = ra if rb is None else rb

    def f(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        vv = vx * vx + vy * vy
        t = 0.0 if vv == 0 else max(0.0, min(1.0, (px * vx + py * vy) / vv))
        return math.hypot(px - vx * t, py - vy * t) - (ra + (rb - ra) * t)
    return f


def polyline(points, r):
    parts = [capsule(a[0], a[1], b[0], b[1], r) for a, b in zip(points, points[1:])]
    return union(*parts)


def polygon(points, rounding=0.0):
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            px, py = x - ax, y - ay
            vv = vx * vx + vy * vy
            t = 0.0 if vv == 0 else max(0.0, min(1.0, (px * vx + py * vy) / vv))
            d = min(d, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return (-d if inside else d) - rounding
    return f


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def below(level):
    return lambda x, y: y - level


def above(level):
    return lambda x, y: level - y


def left_of(level):
    return lambda x, y: x - level


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def star(cx, cy, r):
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


# ---- pictures ----------------------------------------------------------------

class Picture:
    """A w x h picture whose shapes are given in bone space: the bone's point
    sits at pixel (px, py) counted from the picture's bottom-left, y up."""

    def __init__(self, w, h, px, py):
        self.canvas = Canvas(w, h)
        self.w, self.h, self.px, self.py = w, h, px, py

    def pivot(self):
        # As the armature file wants it: fractions of the size from the bottom-left.
        return [round(self.px / self.w, 4), round(self.py / self.h, 4)]

    def fill(self, shape, colour, alpha=1.0):
        cv = self.canvas
        for row in range(self.h):
            y = self.h - row - 0.5 - self.py
            for col in range(self.w):
                d = shape(col + 0.5 - self.px, y)
                cover = 0.5 - d
                if cover > 0.0:
                    cv.blend(col, row, colour, min(1.0, cover) * alpha)

    def part(self, layers, ink, outline=1.3):
        # One outline around the whole part, then its fills in painter's order.
        self.fill(grown(union(*[s for s, _ in layers]), outline), ink)
        for shape, colour in layers:
            self.fill(shape, colour)
