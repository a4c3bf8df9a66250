#!/usr/bin/env python3
# Draws chapter 4's backdrop (content/res/art/bg/chapter_4_WORLD.png), the
# blurred tower: slabs float one over the other in staggered flights, as the
# chapter's levels climb them, and a far tower stands in the haze. The farther
# a slab, the fainter and the softer its edges, so that the sky itself looks
# blurred and the level's sharp blocks, the hero and the objects read first.
# The white world shows the same sky turned half round, dark, the slabs
# hanging from its top, where the white world's sky is. The game draws the top
# rows on upwards above the map: they are kept plain. level_maps.py writes,
# for every chapter-4 section, the layouts that show it. The same script gives
# the same files every run.
import math
import os
import random

from world_art import ART, Canvas, mix, rgba, write_png

W, H = 512, 256
PLAIN_SKY_ROWS = 28

# world: (sky at the top, sky at the foot, the slabs' tone), as the black
# world's sky stands: its foot is over the ground.
WORLDS = {
    "black": ((246, 246, 249), (218, 216, 226), (140, 138, 160)),
    "white": ((14, 14, 20), (46, 45, 58), (88, 86, 110)),
}

# Flights of slabs from the farthest to the nearest: (seed, slab width, slab
# height, the blur of its edges in pixels, opacity, how many flights).
FLIGHTS = [(41, 26, 6, 5.0, 0.2, 5), (42, 40, 9, 3.2, 0.28, 4), (43, 60, 12, 2.0, 0.36, 3)]


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def soft_rect(mask, x0, y0, x1, y1, blur, strength):
    # A rectangle whose edges fade over `blur` pixels either side.
    for y in range(max(0, int(y0 - blur)), min(H, int(y1 + blur) + 1)):
        cy = y + 0.5
        sy = smooth((cy - (y0 - blur)) / (2 * blur)) * smooth(((y1 + blur) - cy) / (2 * blur))
        if sy <= 0.0:
            continue
        row = mask[y]
        for x in range(max(0, int(x0 - blur)), min(W, int(x1 + blur) + 1)):
            cx = x + 0.5
            s = sy * smooth((cx - (x0 - blur)) / (2 * blur)) * smooth(((x1 + blur) - cx) / (2 * blur))
            if s > 0.0:
                row[x] = max(row[x], strength * s)


def far_tower(mask):
    # A tall shaft in the haze, a little left of the middle, widening in
    # storeys as it goes down, its top lost in the sky.
    cx = W * 0.42
    for k, (half, top) in enumerate(((10, 0.22), (15, 0.46), (21, 0.7))):
        soft_rect(mask, cx - half, H * top, cx + half, H + 8, 7.0 - k, 0.12 + 0.02 * k)


def flights(mask):
    for seed, sw, sh, blur, strength, count in FLIGHTS:
        rng = random.Random(seed)
        x = rng.uniform(-sw, W / count)
        for _ in range(count):
            # A flight climbs to the right, each slab one step up and over.
            y = H - rng.uniform(6, 24)
            steps = rng.randint(3, 5)
            sx = x
            for _ in range(steps):
                y -= sh * rng.uniform(2.2, 3.0)
                if y < PLAIN_SKY_ROWS + sh:
                    break
                soft_rect(mask, sx, y, sx + sw, y + sh, blur, strength)
                sx += sw * rng.uniform(0.45, 0.7)
            x += W / count + rng.uniform(-sw / 3, sw / 3)


def backdrop(top, bottom, tone, turned):
    mask = [[0.0] * W for _ in range(H)]
    far_tower(mask)
    flights(mask)
    cv = Canvas(W, H)
    for y in range(H):
        # Turned half round, the picture's row y shows the black sky's row
        # H - 1 - y, read from the other side.
        sy = H - 1 - y if turned else y
        t = max(0.0, (sy - PLAIN_SKY_ROWS) / (H - 1 - PLAIN_SKY_ROWS))
        sky = mix(top, bottom, smooth(t))
        for x in range(W):
            sx = W - 1 - x if turned else x
            # A soft light low in the sky, behind the tower.
            d = math.hypot((sx - W * 0.42) / W, (sy - H * 0.62) / H)
            c = mix(sky, top, max(0.0, 0.32 - d) * 0.9)
            c = mix(c, tone, mask[sy][sx])
            i = (y * W + x) * 4
            cv.px[i:i + 4] = bytes(rgba(c))
    return cv


def main():
    for world, (top, bottom, tone) in WORLDS.items():
        path = os.path.join(ART, "bg", "chapter_4_%s.png" % world)
        write_png(path, backdrop(top, bottom, tone, world == "white"))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
