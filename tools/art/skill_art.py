#!/usr/bin/env python3
# Draws what the hero's skills show: the blur (a hazy square over the air it
# marks and over the hole its twin carves) and the refusal cue, the crossed
# ring that pops up when a key is refused. Into res/art/trigger/ and ui/.
import math
import os

from trigger_art import glow, ring
from world_art import Canvas, rgba, write_png

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ART = os.path.join(CONTENT, "res", "art")

HAZE = (128, 128, 136)  # a middle grey reads over a light sky and a dark one alike
RED = (206, 72, 68)
DARK = (30, 28, 36)
LIGHT = (250, 250, 246)


def blur():
    # Two by two cells (128 x 128): a soft square of haze streaked sideways, as
    # if the terrain there were smeared; its edges fade so that it sits on the
    # grid without hard lines.
    cv = Canvas(128, 128)
    for y in range(128):
        for x in range(128):
            # Distance inside the square's edge, in pixels, for the soft border.
            inside = min(x + 0.5, 127.5 - x, y + 0.5, 127.5 - y)
            edge = min(1.0, inside / 14.0)
            streak = 0.5 + 0.5 * math.sin(y * 0.55 + 2.0 * math.sin(x * 0.05))
            alpha = edge * (70 + 60 * streak)
            cv.blend(x, y, rgba(HAZE, int(alpha)))
    return cv


def refused():
    # A ring crossed by one bar, red on a dark disc with a light rim, so that
    # it reads over either world; 112 x 112 (56 points on screen).
    cv = Canvas(112, 112)
    glow(cv, 56, 56, 56, DARK, 90)
    cv.disc(56, 56, 44, rgba(LIGHT))
    cv.disc(56, 56, 41, rgba(DARK, 235))
    ring(cv, 56, 56, 34, 25, rgba(RED))
    bar = 4.5
    a = math.pi / 4
    dx, dy = math.cos(a) * 29, math.sin(a) * 29
    nx, ny = -math.sin(a) * bar, math.cos(a) * bar
    cv.polygon([(56 - dx + nx, 56 - dy + ny), (56 + dx + nx, 56 + dy + ny), (56 + dx - nx, 56 + dy - ny),
                (56 - dx - nx, 56 - dy - ny)], rgba(RED))
    return cv


def main():
    out = {
        os.path.join(ART, "trigger", "blur.png"): blur(),
        os.path.join(CONTENT, "ui", "refused.png"): refused(),
    }
    for path, cv in sorted(out.items()):
        write_png(path, cv)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
