#!/usr/bin/env python3
# Draws the title pictures: the two worlds meeting on one stepped horizon (each
# the other turned half round), the hero's upside-down twin (the hero herself is
# the armature, standing where the twin is mirrored), and the logo.
# The loader decodes by content, so these are PNG-coded under the names the game asks for.
import os
import struct
import zlib

W, H = 1280, 720
BLOCK = 40
LIGHT = (236, 234, 228)
DARK = (20, 20, 24)
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "res", "main_scene")


def write_png(path, width, height, rows, alpha):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Horizon offset (in blocks, screen y down) for each block column; the middle stays
# flat under the logo, and offset(W - x) = -offset(x) keeps the picture point-symmetric.
LEFT_STEPS = [3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]


def horizon_offset(column):
    count = W // BLOCK
    if column < count // 2:
        return LEFT_STEPS[column] * BLOCK
    return -horizon_offset(count - 1 - column)


def hero_mask(cx, feet_y, up):
    # A small figure: a square head over a trapezoid dress, feet on the horizon.
    pixels = set()
    sign = -1 if up else 1
    for dy in range(0, 44):
        half = 6 + dy // 5 if dy < 30 else 0
        if dy < 30:
            for dx in range(-half, half + 1):
                pixels.add((cx + dx, feet_y - sign * dy))
    for dy in range(32, 48):
        for dx in range(-8, 9):
            pixels.add((cx + dx, feet_y - sign * dy))
    return pixels


def world_rows(with_heroes):
    heroes = set()
    if with_heroes:
        hx = 3 * BLOCK + BLOCK // 2
        # Only her twin, hanging under the other world's horizon: she herself
        # stands at the mirrored place as the game's figure, in the player's skin.
        heroes = hero_mask(hx, H // 2 + horizon_offset(hx // BLOCK), True)
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            light = y < H // 2 + horizon_offset(x // BLOCK)
            # A faint grid of cells in each world, the blocks both share.
            grid = (x % BLOCK == 0 or y % BLOCK == 0)
            colour = LIGHT if light else DARK
            if grid:
                colour = tuple(c - 10 if light else c + 10 for c in colour)
            if (x, y) in heroes:
                colour = DARK if light else LIGHT
            row += bytes(colour)
        rows.append(row)
    return rows


# 5 x 7 capitals for the logo.
GLYPHS = {
    "P": ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "L": ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "W": ["1...1", "1...1", "1...1", "1.1.1", "1.1.1", "11.11", "1...1"],
    "Y": ["1...1", "1...1", ".1.1.", "..1..", "..1..", "..1..", "..1.."],
    "F": ["11111", "1....", "1....", "1111.", "1....", "1....", "1...."],
    "R": ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def logo_rows(text, cell):
    # Letters sit astride the horizon: dark above it, light below, each readable
    # on the world it stands in.
    cols = len(text) * 6 - 1
    width, height = cols * cell + 2 * cell, 7 * cell + 2 * cell
    rows = [bytearray(width * 4) for _ in range(height)]
    for i, ch in enumerate(text):
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(line):
                if bit != "1":
                    continue
                for py in range(cell):
                    for px in range(cell):
                        x = cell + (i * 6 + gx) * cell + px
                        y = cell + gy * cell + py
                        colour = DARK if y < height // 2 else LIGHT
                        rows[y][x * 4:x * 4 + 4] = bytes(colour) + b"\xff"
    return width, height, rows


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "1.jpg"), W, H, world_rows(False), False)
    write_png(os.path.join(OUT, "tmp.jpg"), W, H, world_rows(True), False)
    width, height, rows = logo_rows("PALE WAYFARE", 10)
    write_png(os.path.join(OUT, "logo.jpg"), width, height, rows, True)


if __name__ == "__main__":
    main()
