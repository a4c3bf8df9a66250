#!/usr/bin/env python3
# Draws the moving pieces into res/art/trigger/: rafts (one per raft colour,
# and lit while running), the floating platform, the glass pane, the domino
# block, the elastomer and its four springy edges. They are drawn for the
# black world's light sky; the white world shows all but the rafts through the
# flip shader (their records set "useShader"), so each reads as its world's
# ink. Rafts keep the colour of their switch in both worlds.
import math
import os

from trigger_art import BLACK_WORLD, RAFT_COLOURS, WHITE_WORLD, glow
from world_art import Canvas, rgba, write_png

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ART = os.path.join(CONTENT, "res", "art", "trigger")

BLOCK = 64
# Rafts, floating platforms and glass are two blocks wide and half a block thick.
SLAB = (2 * BLOCK, BLOCK // 2)
EDGE = 12  # how far an elastomer's edge stands out of its side


def raft(p, colour, lit):
    # A plank deck on two dark runners, a coloured lamp strip along its face
    # (the colour of its switch); lit while the raft runs. Rafts keep their
    # colours in both worlds (no flip shader, like their switches), so a pale
    # rim lets the dark raft show against the white world's dark sky too.
    w, h = SLAB
    cv = Canvas(w, h)
    rim = rgba(WHITE_WORLD["ink"], 230)
    cv.rect(0, 0, w, 24, rim)
    for x0 in (6, w - 26):
        cv.polygon([(x0, 22), (x0 + 20, 22), (x0 + 15, h), (x0 + 5, h)], rim)
    cv.rect(2, 2, w - 2, 10, rgba(p["ink"]))
    for x0 in range(6, w - 6, 20):
        cv.rect(x0, 3, x0 + 16, 8, rgba(p["mid"]))
    cv.rect(5, 10, w - 5, 22, rgba(p["ink"]))
    cv.rect(10, 13, w - 10, 19, rgba(p["glow"] if lit else colour))
    if lit:
        glow(cv, w / 2, 16, 40, p["glow"], 120)
    for x0 in (8, w - 24):
        cv.polygon([(x0, 22), (x0 + 16, 22), (x0 + 12, h - 2), (x0 + 4, h - 2)], rgba(p["ink"]))
    return cv


def floating(p):
    # A slab of rock on a cushion of cloud: it floats, and sinks under weight.
    w, h = SLAB
    cv = Canvas(w, h)
    for k, (cx, r) in enumerate(((20, 10), (44, 12), (70, 11), (96, 12), (114, 9))):
        cv.disc(cx, h - r + 2, r, rgba(p["mid"], 150 + 20 * (k % 2)))
    cv.polygon([(0, 2), (w, 2), (w - 6, 18), (6, 18)], rgba(p["ink"]))
    cv.rect(8, 6, w - 8, 9, rgba(p["mid"]))
    return cv


def glass(p):
    # A thin pane in a dark frame, with two glints across it.
    w, h = SLAB
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, rgba(p["ink"]))
    cv.rect(3, 3, w - 3, h - 3, rgba(p["paper"], 150))
    for x0 in (18, 80):
        cv.polygon([(x0, h - 4), (x0 + 10, 4), (x0 + 16, 4), (x0 + 6, h - 4)], rgba((255, 255, 255), 200))
    cv.rect(3, 3, w - 3, 5, rgba(p["mid"]))
    return cv


def domino(p):
    # A two-by-two stone with a cracked face: it will not hold for long.
    s = 2 * BLOCK
    cv = Canvas(s, s)
    cv.rect(0, 0, s, s, rgba(p["ink"]))
    cv.rect(6, 6, s - 6, s - 6, rgba(p["mid"]))
    cv.rect(12, 12, s - 12, s - 12, rgba(p["ink"]))
    crack = [(64, 12), (58, 40), (70, 58), (52, 84), (62, 116)]
    for (x0, y0), (x1, y1) in zip(crack, crack[1:]):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)))
        for k in range(steps + 1):
            cv.disc(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, 1.6, rgba(p["mid"]))
    for x, y in ((18, 18), (s - 18, 18), (18, s - 18), (s - 18, s - 18)):
        cv.disc(x, y, 3.0, rgba(p["mid"]))
    return cv


def elastomer(p):
    # A rubbery block, its corners rounded, coils showing through its face. Its
    # picture is its size: the edges are laid along the picture's sides.
    s = BLOCK
    cv = Canvas(s, s)
    r = 12
    cv.rect(r, 0, s - r, s, rgba(p["ink"]))
    cv.rect(0, r, s, s - r, rgba(p["ink"]))
    for cx, cy in ((r, r), (s - r, r), (r, s - r), (s - r, s - r)):
        cv.disc(cx, cy, r, rgba(p["ink"]))
    for k in range(3):
        y = 16 + k * 16
        for x in range(10, s - 10):
            yy = y + 4 * math.sin((x - 10) / 6.0)
            cv.disc(x, yy, 1.2, rgba(p["mid"]))
    return cv


def edge(p, horizontal):
    # The spring along one side: a wavy band; stretched when she bounces off it.
    w, h = (BLOCK, EDGE) if horizontal else (EDGE, BLOCK)
    cv = Canvas(w, h)
    length, depth = (w, h) if horizontal else (h, w)
    for t in range(length):
        d = depth / 2 + (depth / 2 - 3) * math.sin(t / 4.0)
        x, y = (t, d) if horizontal else (d, t)
        cv.disc(x, y, 1.8, rgba(p["ink"]))
    return cv


def main():
    p = BLACK_WORLD
    out = {}
    for i, colour in enumerate(RAFT_COLOURS):
        out["raft_%d.png" % i] = raft(p, colour, False)
    out["raft_on.png"] = raft(p, RAFT_COLOURS[0], True)
    out["floating.png"] = floating(p)
    out["glass.png"] = glass(p)
    out["domino.png"] = domino(p)
    out["elastomer.png"] = elastomer(p)
    out["elastic_edge_h.png"] = edge(p, True)
    out["elastic_edge_v.png"] = edge(p, False)
    for name, cv in sorted(out.items()):
        path = os.path.join(ART, name)
        write_png(path, cv)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
