#!/usr/bin/env python3
# Synthesises the moving pieces' own sounds, with the tools of effect_sounds:
# an elevator shaft launching a raft (a low hum rising under a latch's clack)
# and an elastic edge throwing the hero (a springy boing). Writes
# audio/ogg/NAME.ogg; needs oggenc (Debian: vorbis-tools).
import sys

import effect_sounds
from effect_sounds import add, noise, ring, scaled, sweep


def elevator():
    # The latch lets go with a clack, then the platform hums upwards.
    s = ring(0.12, [(420, 0.8, 0.02), (980, 0.4, 0.012)])
    add(s, scaled(sweep(0.6, 90, 160, 0.35, 0.05, "triangle"), 0.7), 0.04)
    add(s, scaled(noise(0.5, 0.25, 0.97, 11), 0.25), 0.05)
    return s


def bounce():
    # A spring let go: a wobbling tone that leaps up and settles.
    s = []
    for k, (f0, f1) in enumerate(((180, 520), (520, 380), (380, 440))):
        add(s, scaled(sweep(0.12, f0, f1, 0.09, 0.004, "triangle"), 1.0 - 0.25 * k), 0.07 * k)
    add(s, scaled(noise(0.05, 0.012, 0.6, 12), 0.3))
    return s


EFFECTS = {"elevator": elevator, "bounce": bounce}


def main():
    # The encoder of effect_sounds, over these effects only.
    effect_sounds.EFFECTS = EFFECTS
    return effect_sounds.main()


if __name__ == "__main__":
    sys.exit(main())
