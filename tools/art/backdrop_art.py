#!/usr/bin/env python3
# Draws the chapters' own backdrops and lays them behind their sections. A
# chapter here has one picture per world (res/art/bg/chapter_C_black.png and
# _white.png); each of its sections gets the backdrop layouts the level asks
# for first (res/C_L_S_black.csb and _white.csb, a picture named "bg", which
# the game stretches over the map), so that every section of the chapter,
# whoever drew it, shows the chapter's sky. Sections of chapters without a
# backdrop of their own keep the default one. Run it again after adding a
# section: it writes the layouts of every section in content/map.
#   backdrop_art.py            write the pictures and the layouts
#   backdrop_art.py --check    exit 1, naming the file, when one is not what it would write
import json
import math
import os
import random
import re
import sys

from world_art import backdrop, mix, write_png

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
RES = os.path.join(CONTENT, "res")
MAPS = os.path.join(CONTENT, "map")
SECTION_MAP = re.compile(r"^(\d+)_(\d+)_(\d+)_black\.tmx$")

W, H = 1024, 384  # stretched over the map: about a section's proportions
# The top rows stay plain sky: the game draws them on upwards past the map.
CLEAR_TOP = 6
TOP_FADE = 48


# ---- chapter 2: the upside gardens --------------------------------------------------
# Gardens that grow both ways: hills along the foot, the same hills hanging
# from the top, and floating islands with grass on top and roots hanging under
# them. Everything is a faint tone of the sky, far behind the terrain, so the
# ground, the hero and the puzzle pieces keep all their contrast.

def field(w, h):
    return [[0.0] * w for _ in range(h)]


def hills(rng, count, base, amp):
    # A height at each column: a few slow waves.
    waves = [(rng.uniform(1.5, 5.0), rng.uniform(0, 2 * math.pi), rng.uniform(0.4, 1.0)) for _ in range(count)]
    norm = sum(a for _, _, a in waves)
    return [base + amp * sum(a * math.sin(f * 2 * math.pi * x / W + p) for f, p, a in waves) / norm
            for x in range(W)]


def fill_under(mask, heights, strength, from_top):
    # Columns filled from the foot (or the top) up to their height, the edge
    # soft over a pixel. Hung from the top they fade out towards it, into the
    # plain sky the game draws on above the map.
    for x, top in enumerate(heights):
        for y in range(H):
            depth = (y - (H - top)) if not from_top else (top - y)
            cover = max(0.0, min(1.0, depth + 0.5))
            if from_top:
                cover *= max(0.0, min(1.0, (y - CLEAR_TOP) / max(1.0, top - CLEAR_TOP))) ** 1.5
            if cover > 0.0:
                row = mask[y]
                row[x] = max(row[x], strength * cover)


def island(mask, rng, cx, cy, r, strength):
    # A floating lump: a flat top with tufts, a belly narrowing to a point,
    # and roots hanging from it.
    for x in range(int(cx - r) - 1, int(cx + r) + 2):
        if not 0 <= x < W:
            continue
        t = (x + 0.5 - cx) / r
        if abs(t) >= 1.0:
            continue
        top = cy - r * 0.18 * math.sqrt(1 - t * t)
        bottom = cy + r * 0.55 * (1 - t * t) ** 1.6
        for y in range(max(CLEAR_TOP, int(top) - 1), min(H, int(bottom) + 2)):
            cover = max(0.0, min(1.0, min(y + 0.5 - top, bottom - (y + 0.5)) + 0.5))
            mask[y][x] = max(mask[y][x], strength * cover)
    for _ in range(int(r / 6)):
        x0 = cx + rng.uniform(-0.8, 0.8) * r
        grass_h = rng.uniform(3, 7)
        for k in range(int(grass_h * 3)):
            px, py = x0 + rng.uniform(-1.5, 1.5), cy - r * 0.15 - k / 3.0
            dot(mask, px, py, 0.9, strength)
    for _ in range(int(r / 9)):
        x0 = cx + rng.uniform(-0.6, 0.6) * r
        t = (x0 - cx) / r
        y0 = cy + r * 0.55 * (1 - t * t) ** 1.6 - 2
        length = rng.uniform(0.3, 0.9) * r
        phase = rng.uniform(0, 2 * math.pi)
        for k in range(int(length)):
            dot(mask, x0 + 2.5 * math.sin(k / 7.0 + phase), y0 + k, 1.1 - 0.6 * k / length, strength * 0.8)


def dot(mask, cx, cy, r, strength):
    for y in range(max(CLEAR_TOP, int(cy - r - 1)), min(H, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 1)), min(W, int(cx + r + 2))):
            cover = max(0.0, min(1.0, r + 0.5 - math.hypot(x + 0.5 - cx, y + 0.5 - cy)))
            if cover > 0.0:
                mask[y][x] = max(mask[y][x], strength * cover)


def garden_layers(seed):
    # Two masks: the far layer (hills both ways) and the near one (islands).
    rng = random.Random(seed)
    far, near = field(W, H), field(W, H)
    fill_under(far, hills(rng, 4, H * 0.16, H * 0.07), 1.0, from_top=False)
    fill_under(far, [CLEAR_TOP + h for h in hills(rng, 4, H * 0.14, H * 0.06)], 1.0, from_top=True)
    for y in range(CLEAR_TOP):
        far[y] = [0.0] * W
    for cx, cy, r in ((150, 150, 64), (430, 205, 46), (640, 120, 58), (880, 190, 70)):
        island(near, rng, cx, cy, r, 1.0)
    return far, near


def garden(sky_top, sky_bottom, glow, far_tone, near_tone, seed, turned):
    # The white world is the black one turned half round: so are its gardens
    # (their hills hang from its top, where its ground is, and its islands
    # float with their roots up); its sky keeps its own light.
    far, near = garden_layers(seed)
    if turned:
        far, near = ([row[::-1] for row in reversed(layer)] for layer in (far, near))
        # What now stands at the top fades out into the sky drawn above it.
        for layer in (far, near):
            for y in range(H):
                fade = max(0.0, min(1.0, (y - CLEAR_TOP) / TOP_FADE)) ** 1.5
                if fade < 1.0:
                    layer[y] = [v * fade for v in layer[y]]
    return backdrop(sky_top, sky_bottom, glow, W, H,
                    lambda x, y, c: mix(mix(c, far_tone, far[y][x]), near_tone, near[y][x]))


# Each chapter's pictures, by world. The black world's sky is pale (its ground
# is ink), the white world's dark; the gardens are a shade off the sky.
CHAPTERS = {
    2: {
        "black": lambda: garden((250, 251, 248), (206, 208, 210), (255, 255, 255), (226, 228, 226),
                                (216, 219, 216), 2, False),
        "white": lambda: garden((16, 17, 22), (52, 54, 62), (74, 76, 86), (30, 32, 40), (40, 42, 52), 2, True),
    },
}


def picture_name(chapter, world):
    return "art/bg/chapter_%d_%s.png" % (chapter, world)


def layout_text(chapter, world):
    return json.dumps({
        "version": 1,
        "comment": "chapter %d's backdrop, written by tools/art/backdrop_art.py" % chapter,
        "root": {"type": "Node", "name": "backdrop",
                 "children": [{"type": "Sprite", "name": "bg", "picture": picture_name(chapter, world)}]},
    }, indent=2) + "\n"


def sections():
    found = []
    for name in sorted(os.listdir(MAPS)):
        m = SECTION_MAP.match(name)
        if m and int(m.group(1)) in CHAPTERS:
            found.append(tuple(int(g) for g in m.groups()))
    return found


def wanted():
    # (path, bytes or a function making the picture) for everything this script owns.
    files = []
    for chapter, worlds in sorted(CHAPTERS.items()):
        for world, draw in sorted(worlds.items()):
            files.append((os.path.join(RES, picture_name(chapter, world)), draw))
    for chapter, level, section in sections():
        for world in ("black", "white"):
            path = os.path.join(RES, "%d_%d_%d_%s.csb" % (chapter, level, section, world))
            files.append((path, layout_text(chapter, world).encode("utf-8")))
    return files


def main(argv):
    check = argv == ["--check"]
    if argv and not check:
        print("usage: backdrop_art.py [--check]", file=sys.stderr)
        return 2
    stale = []
    for path, content in wanted():
        if check:
            # The pictures take a while to draw: only their presence is checked.
            if not os.path.exists(path) or (isinstance(content, bytes) and open(path, "rb").read() != content):
                stale.append(path)
            continue
        if isinstance(content, bytes):
            with open(path, "wb") as f:
                f.write(content)
        else:
            write_png(path, content())
        print("wrote", os.path.normpath(path))
    for path in stale:
        print("backdrop_art: %s is missing or not what the script writes; run tools/art/backdrop_art.py"
              % os.path.normpath(path), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
