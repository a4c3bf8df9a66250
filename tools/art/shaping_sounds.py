#!/usr/bin/env python3
# Synthesises the sounds of the objects that reshape the terrain (a stone wall
# crumbling, a grower's rows rising, a deformer changing shape) with the tools
# of effect_sounds.py, into audio/ogg/NAME.ogg beside the other effects.
import sys

import effect_sounds as fx
from effect_sounds import add, noise, ring, scaled, sweep


def stone_crumble():
    # A wall giving way: a low rumble with stones knocking as they fall, one
    # diagonal after another.
    s = scaled(noise(1.3, 0.6, 0.97, 21), 0.7)
    for k, at in enumerate((0.05, 0.32, 0.6, 0.9)):
        add(s, ring(0.25, [(140 - 12 * k, 0.9, 0.06), (310 + 20 * k, 0.4, 0.03)]), at)
        add(s, scaled(noise(0.12, 0.03, 0.6, 30 + k), 0.35), at + 0.01)
    return s


def grow():
    # Blocks pushing up out of the ground: a grinding tone rising in steps
    # under a scrape of earth, row by row.
    s = scaled(noise(1.0, 0.5, 0.9, 22), 0.4)
    for k in range(4):
        add(s, scaled(sweep(0.22, 110 + 30 * k, 150 + 30 * k, 0.12, 0.02, "triangle"), 0.8), k * 0.2)
    return s


def deform():
    # A block shape folding into another: a clunk in, a slide and a clunk out.
    s = ring(0.18, [(180, 0.9, 0.05), (420, 0.4, 0.025)])
    add(s, scaled(noise(0.2, 0.1, 0.85, 23), 0.4), 0.05)
    add(s, scaled(sweep(0.18, 240, 330, 0.1, 0.01, "triangle"), 0.5), 0.12)
    add(s, ring(0.2, [(210, 0.9, 0.05), (480, 0.4, 0.025)]), 0.3)
    return s


if __name__ == "__main__":
    # The same writer and encoder as the other effects, over these three.
    fx.EFFECTS = {"stone_crumble": stone_crumble, "grow": grow, "deform": deform}
    sys.exit(fx.main())
