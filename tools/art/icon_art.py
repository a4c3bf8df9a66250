#!/usr/bin/env python3
# Draws the game's icon at the sizes desktops ask for (the hicolor theme's
# 16 to 256 pixel squares): a rounded square whose light upper half and dark
# lower half meet on a stepped horizon, with the hero standing on it and her
# twin hanging under it, the picture point-symmetric like the two worlds.
# Written to content/icons/hicolor/NxN/apps/; the game uses one as its window
# icon and the install puts them all in the icon theme.
import os

import raster

APP_ID = "org.palewayfare.PaleWayfare"
SIZES = [16, 24, 32, 48, 64, 128, 256]
LIGHT = (236, 234, 228)
DARK = (20, 20, 24)
SAMPLES = 4  # per axis, for smooth edges at every size


def horizon(u):
    # The horizon's height at u (0..1 across), in the same units, y down. One
    # step up on the left and down on the right, so h(1 - u) = 1 - h(u).
    if u < 0.30:
        return 0.56
    if u < 0.70:
        return 0.50
    return 0.44


def figure(u, v, cx, feet):
    # The hero as a head over a dress, standing with her feet at `feet`.
    head = 0.055
    if abs(u - cx) <= head and feet - 0.24 <= v <= feet - 0.24 + 2 * head:
        return True
    top, bottom = feet - 0.12, feet
    if top <= v <= bottom:
        half = 0.04 + 0.05 * (v - top) / (bottom - top)
        return abs(u - cx) <= half
    return False


def inside_rounded_square(u, v):
    r, m = 0.18, 0.04
    x = min(max(u, m + r), 1 - m - r)
    y = min(max(v, m + r), 1 - m - r)
    return (u - x) ** 2 + (v - y) ** 2 <= r * r and m <= u <= 1 - m and m <= v <= 1 - m


def colour_at(u, v):
    if not inside_rounded_square(u, v):
        return None
    light = v < horizon(u)
    # The hero stands on the light half's floor; her twin is the same figure
    # turned half round about the centre, in the dark half.
    # A hair above the floor, so that her dress does not run into it.
    feet = horizon(0.36) - 0.03
    if figure(u, v, 0.36, feet) or figure(1 - u, 1 - v, 0.36, feet):
        light = not light
    return LIGHT if light else DARK


def draw(size):
    cv = raster.canvas(size, size)
    px = cv[2]
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            at = (y * size + x) * 4
            if hits:
                px[at:at + 4] = bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits,
                                       255 * hits // (SAMPLES * SAMPLES)])
    return cv


def main():
    for size in SIZES:
        rel = "icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)
        raster.save(draw(size), rel)
        print("wrote content/" + rel)


if __name__ == "__main__":
    main()
