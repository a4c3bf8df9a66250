#!/usr/bin/env python3
# Draws the level pictures: blocks of both worlds, the mud and grass pieces that
# dress block edges (with their atlas), the default backdrops, the two dust
# puffs with their sheets and animation lists, and the map editor's tilesets.
import math
import os
import random
import struct
import zlib

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ART = os.path.join(CONTENT, "res", "art")
TILES = os.path.join(CONTENT, "map", "tiles")

BLOCK = 64
# The game places an edge piece by fixed anchors: the near edge of a piece lies
# 0.49 (grass) or 0.4925 (mud) of its depth from the block centre. A depth of
# one block puts that edge on the block's face, so every edge piece is a full
# block deep and its visible part hugs the edge facing the block.
EDGE_DEPTH = BLOCK

# Black-world tones; the white world turns them with its shader.
INK = (16, 16, 20)
MUD = (34, 32, 34)
MUD_LIGHT = (58, 55, 56)
DUST = (104, 102, 106)


# ---- PNG and drawing -------------------------------------------------------------

def write_png(path, canvas):
    w, h, px = canvas.w, canvas.h, canvas.px
    raw = b"".join(b"\0" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(colour) * (w * h))

    def blend(self, x, y, colour, cover=1.0):
        # Straight-alpha "over"; cover is the share of the pixel the shape hides.
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0.0:
            return
        i = (y * self.w + x) * 4
        sa = colour[3] / 255.0 * min(cover, 1.0)
        da = self.px[i + 3] / 255.0
        oa = sa + da * (1.0 - sa)
        if oa <= 0.0:
            return
        for k in range(3):
            c = (colour[k] * sa + self.px[i + k] * da * (1.0 - sa)) / oa
            self.px[i + k] = max(0, min(255, int(round(c))))
        self.px[i + 3] = max(0, min(255, int(round(oa * 255))))

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, r + 0.5 - d)

    def polygon(self, points, colour):
        # Even-odd fill, 3 x 3 samples a pixel for soft edges.
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        n = len(points)
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(max(xs)) + 1)):
                hits = 0
                for sy in (0.17, 0.5, 0.83):
                    for sx in (0.17, 0.5, 0.83):
                        px, py = x + sx, y + sy
                        inside = False
                        for k in range(n):
                            ax, ay = points[k]
                            bx, by = points[(k + 1) % n]
                            if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                                inside = not inside
                        hits += inside
                self.blend(x, y, colour, hits / 9.0)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            start = ((oy + y) * self.w + ox) * 4
            self.px[start:start + other.w * 4] = other.px[y * other.w * 4:(y + 1) * other.w * 4]

    def flipped_x(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                s = (y * self.w + self.w - 1 - x) * 4
                d = (y * self.w + x) * 4
                out.px[d:d + 4] = self.px[s:s + 4]
        return out


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(len(a)))


# ---- blocks ----------------------------------------------------------------------

def block(base, grain, seed):
    # Flat with a faint grain, no border: neighbouring blocks read as one mass.
    cv = Canvas(BLOCK, BLOCK, rgba(base))
    rng = random.Random(seed)
    for _ in range(14):
        x, y = rng.randrange(4, BLOCK - 4), rng.randrange(4, BLOCK - 4)
        cv.disc(x, y, rng.choice((1.0, 1.5, 2.0)), rgba(grain, 120))
    return cv


def deformer(base, line):
    # Nested squares and corner studs, so a block that changes shape stands out.
    # The lines are four pixels wide, two on screen at the level's scale: a
    # one-pixel line down a block reads as a seam in the drawing.
    cv = Canvas(BLOCK, BLOCK, rgba(base))
    for inset, alpha in ((6, 255), (16, 170), (25, 110)):
        c = rgba(line, alpha)
        cv.rect(inset, inset, BLOCK - inset, inset + 4, c)
        cv.rect(inset, BLOCK - inset - 4, BLOCK - inset, BLOCK - inset, c)
        cv.rect(inset, inset + 4, inset + 4, BLOCK - inset - 4, c)
        cv.rect(BLOCK - inset - 4, inset + 4, BLOCK - inset, BLOCK - inset - 4, c)
    for x, y in ((3, 3), (BLOCK - 4, 3), (3, BLOCK - 4), (BLOCK - 4, BLOCK - 4)):
        cv.disc(x + 0.5, y + 0.5, 2.0, rgba(line))
    return cv


# ---- mud and grass ---------------------------------------------------------------

def grass(seed, left_end, right_end):
    # Blades grow up from the picture's bottom edge, which the game lays on the
    # block's top face; an end piece thins and rounds off over the cliff side.
    cv = Canvas(BLOCK, EDGE_DEPTH)
    rng = random.Random(seed)
    base = cv.h
    x0 = 3 if left_end else 0
    x1 = BLOCK - 3 if right_end else BLOCK
    cv.rect(x0, base - 4, x1, base, rgba(INK))
    if left_end:
        cv.disc(x0 + 0.5, base - 2.0, 3.0, rgba(INK))
    if right_end:
        cv.disc(x1 - 0.5, base - 2.0, 3.0, rgba(INK))
    x = x0 + rng.uniform(0.0, 2.5)
    while x < x1 - 1:
        edge = min(x - x0, x1 - x)
        taper = 1.0
        if (left_end and x - x0 < 12) or (right_end and x1 - x < 12):
            taper = 0.45 + 0.55 * edge / 12.0
        height = rng.uniform(7.0, 19.0) * taper
        lean = rng.uniform(-3.5, 3.5)
        width = rng.uniform(2.2, 3.6)
        tone = mix(INK, MUD, rng.uniform(0.0, 0.6))
        cv.polygon([(x - width / 2, base - 3), (x + width / 2, base - 3), (x + lean, base - 3 - height)], rgba(tone))
        x += rng.uniform(2.0, 4.2)
    return cv


def rim_profile(rng, length, depth_min, depth_max):
    # A wavy edge: a few soft bumps summed, then clamped to the rim's depth.
    waves = [(rng.uniform(0.05, 0.35), rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0)) for _ in range(3)]
    out = []
    for i in range(length):
        v = sum(a * math.sin(f * i + p) for f, p, a in waves) / 2.5
        out.append(depth_min + (depth_max - depth_min) * (0.5 + 0.5 * max(-1.0, min(1.0, v))))
    return out


def mud_rim(seed, length, depth):
    # Irregular mud along the top edge of a strip `length` long and `depth`
    # deep: the game turns it to face the block (see side_mud, bottom_mud).
    rng = random.Random(seed)
    cv = Canvas(length, depth)
    profile = rim_profile(rng, length, 3.0, 9.0)
    for x in range(length):
        d = profile[x]
        for y in range(int(d) + 1):
            cv.blend(x, y, rgba(MUD), min(1.0, d - y))
        cv.blend(x, 0, rgba(MUD_LIGHT, 150))
    for _ in range(rng.randrange(2, 5)):
        # A few drops of mud hanging off the rim.
        x = rng.uniform(6, length - 6)
        cv.disc(x, profile[int(x)] + rng.uniform(1.0, 3.0), rng.uniform(1.2, 2.2), rgba(MUD))
    return cv


def bottom_mud(seed):
    # Hangs under a block: the game puts the picture's top edge on the block's underside.
    return mud_rim(seed, BLOCK, EDGE_DEPTH)


def side_mud(seed):
    # Left of a block, unturned: the picture's right edge touches the block's
    # left face (the game turns it half round for the right face). So the rim
    # runs down the right edge, drawn as the strip turned a quarter.
    strip = mud_rim(seed, BLOCK, EDGE_DEPTH)
    cv = Canvas(EDGE_DEPTH, BLOCK)
    for y in range(BLOCK):
        for x in range(EDGE_DEPTH):
            s = (x * BLOCK + y) * 4  # strip row = distance from the block, column = along the face
            d = (y * EDGE_DEPTH + (EDGE_DEPTH - 1 - x)) * 4
            cv.px[d:d + 4] = strip.px[s:s + 4]
    return cv


def border_mud(seed):
    # The world border places these itself; a plain strip, rim on the top edge.
    return mud_rim(seed, BLOCK, 16)


# ---- backdrops -------------------------------------------------------------------

def backdrop(top, bottom, glow, w=256, h=144, paint=None):
    # The sky; paint(x, y, colour), when given, lays scenery over each pixel.
    cv = Canvas(w, h)
    for y in range(h):
        t = y / (h - 1)
        row = mix(top, bottom, t * t * (3 - 2 * t))
        for x in range(w):
            # A faint light in the upper middle keeps the gradient from looking flat.
            d = math.hypot((x - w * 0.5) / w, (y - h * 0.3) / h)
            c = mix(row, glow, max(0.0, 0.35 - d) * 0.9)
            if paint:
                c = paint(x, y, c)
            i = (y * w + x) * 4
            cv.px[i:i + 4] = bytes(rgba(c))
    return cv


# ---- dust ------------------------------------------------------------------------

def dust_move_frames():
    # A small puff kicked up at the heel; the sprite's anchor (0.3, 0.2) is the foot.
    frames = []
    w, h = 96, 64
    rng = random.Random(71)
    blobs = [(rng.uniform(-4, 6), rng.uniform(-2, 4), rng.uniform(0.6, 1.0)) for _ in range(5)]
    count = 6
    for f in range(count):
        t = f / (count - 1)
        cv = Canvas(w, h)
        alpha = int(220 * (1.0 - t) ** 1.3) + 12
        for k, (dx, dy, s) in enumerate(blobs):
            cx = w * 0.3 + dx + k * 9 * (0.5 + t)
            cy = h * 0.78 - dy - 14 * t - k * 2
            cv.disc(cx, cy, (8 + 10 * t) * s, rgba(DUST, alpha))
        frames.append(cv)
    return frames


def dust_fall_frames():
    # Half of the landing cloud, rolling outwards to the right; the game mirrors
    # a second copy for the left foot. The anchor (0.55, 0.3) is the foot.
    frames = []
    w, h = 128, 64
    count = 5
    for f in range(count):
        t = f / (count - 1)
        cv = Canvas(w, h)
        alpha = int(225 * (1.0 - t) ** 1.2) + 10
        for k in range(4):
            cx = w * 0.55 + k * (8 + 6 * t) + 12 * t
            cy = h * 0.7 - 6 * t - (3 if k % 2 else 0)
            cv.disc(cx, cy, (9 + 8 * t) * (1.0 - 0.15 * k), rgba(DUST, alpha))
        frames.append(cv)
    return frames


# ---- property lists --------------------------------------------------------------

PLIST_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n'


def sheet_plist(frames, texture, size):
    # frames: [(name, x, y, w, h)] in texture pixels from the top-left.
    lines = [PLIST_HEAD, "<dict>\n", "  <key>frames</key>\n  <dict>\n"]
    for name, x, y, w, h in frames:
        lines.append("    <key>%s</key>\n    <dict>\n" % name)
        lines.append("      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n" % (x, y, w, h))
        lines.append("      <key>offset</key><string>{0,0}</string>\n")
        lines.append("      <key>rotated</key><false/>\n")
        lines.append("      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n" % (w, h))
        lines.append("      <key>sourceSize</key><string>{%d,%d}</string>\n" % (w, h))
        lines.append("    </dict>\n")
    lines.append("  </dict>\n  <key>metadata</key>\n  <dict>\n")
    lines.append("    <key>format</key><integer>2</integer>\n")
    lines.append("    <key>size</key><string>{%d,%d}</string>\n" % size)
    lines.append("    <key>textureFileName</key><string>%s</string>\n" % texture)
    lines.append("  </dict>\n</dict>\n</plist>\n")
    return "".join(lines)


def animation_plist(name, frame_names, delay, sheet):
    lines = [PLIST_HEAD, "<dict>\n", "  <key>animations</key>\n  <dict>\n"]
    lines.append("    <key>%s</key>\n    <dict>\n      <key>frames</key>\n      <array>\n" % name)
    for frame in frame_names:
        lines.append("        <dict><key>spriteframe</key><string>%s</string>"
                     "<key>delayUnits</key><real>1</real></dict>\n" % frame)
    lines.append("      </array>\n")
    lines.append("      <key>delayPerUnit</key><real>%s</real>\n" % repr(delay))
    lines.append("      <key>loops</key><integer>1</integer>\n")
    lines.append("      <key>restoreOriginalFrame</key><false/>\n    </dict>\n  </dict>\n")
    lines.append("  <key>properties</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n")
    lines.append("    <key>spritesheets</key><array><string>%s</string></array>\n" % sheet)
    lines.append("  </dict>\n</dict>\n</plist>\n")
    return "".join(lines)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_dust(kind, frames, delay):
    # One folder per puff: its strip, the strip's sheet and the animation list.
    folder = os.path.join(ART, "dust", kind)
    w, h = frames[0].w, frames[0].h
    strip = Canvas(w * len(frames), h)
    names = []
    rects = []
    for i, frame in enumerate(frames):
        strip.paste(frame, i * w, 0)
        names.append("dust_%s_%d.png" % (kind, i))
        rects.append((names[-1], i * w, 0, w, h))
    write_png(os.path.join(folder, "dust_%s.png" % kind), strip)
    write_text(os.path.join(folder, "dust_%s.plist" % kind),
               sheet_plist(rects, "dust_%s.png" % kind, (strip.w, strip.h)))
    write_text(os.path.join(folder, "Animation.plist"),
               animation_plist("dust_" + kind, names, delay, "dust_%s.plist" % kind))


# ---- map editor tilesets ---------------------------------------------------------

LEAF = (118, 122, 116)
LEAF_DARK = (62, 66, 62)
STONE = (138, 136, 134)
STONE_DARK = (74, 72, 72)
PALE = (206, 204, 200)


def decoration_tiles():
    # 8 x 2 tiles. Mid greys with a dark edge and a pale catch-light, so the
    # pieces read over the light sky of the black world and the dark one of
    # the white world. Ids: 0 tuft, 1 stone, 2 flower, 3 sprout; the bush fills
    # columns 4-5 of both rows (ids 4, 5 over 12, 13), its lower-left is 12.
    cv = Canvas(8 * BLOCK, 2 * BLOCK)
    rng = random.Random(5)

    def tile(i):
        return (i % 8) * BLOCK, (i // 8) * BLOCK

    x0, y0 = tile(0)  # tuft
    for k in range(9):
        bx = x0 + 14 + k * 4.5
        top = y0 + BLOCK - rng.uniform(16, 34)
        cv.polygon([(bx - 3, y0 + BLOCK), (bx + 3, y0 + BLOCK), (bx + rng.uniform(-6, 6), top)], rgba(LEAF_DARK))
        cv.polygon([(bx - 1.5, y0 + BLOCK), (bx + 1.5, y0 + BLOCK), (bx + rng.uniform(-4, 4), top + 4)], rgba(LEAF))

    x0, y0 = tile(1)  # stone
    cv.polygon([(x0 + 10, y0 + 64), (x0 + 14, y0 + 48), (x0 + 26, y0 + 38), (x0 + 42, y0 + 40),
                (x0 + 54, y0 + 52), (x0 + 56, y0 + 64)], rgba(STONE_DARK))
    cv.polygon([(x0 + 13, y0 + 64), (x0 + 17, y0 + 50), (x0 + 27, y0 + 41), (x0 + 41, y0 + 43),
                (x0 + 51, y0 + 53), (x0 + 53, y0 + 64)], rgba(STONE))
    cv.disc(x0 + 27, y0 + 47, 3.0, rgba(PALE, 200))

    x0, y0 = tile(2)  # flower
    cv.polygon([(x0 + 31, y0 + 64), (x0 + 34, y0 + 64), (x0 + 34, y0 + 30), (x0 + 31, y0 + 30)], rgba(LEAF_DARK))
    cv.polygon([(x0 + 33, y0 + 52), (x0 + 46, y0 + 42), (x0 + 40, y0 + 54)], rgba(LEAF))
    for a in range(5):
        ang = a * 2 * math.pi / 5
        cv.disc(x0 + 32.5 + 6 * math.cos(ang), y0 + 24 + 6 * math.sin(ang), 4.5, rgba(STONE_DARK))
    for a in range(5):
        ang = a * 2 * math.pi / 5
        cv.disc(x0 + 32.5 + 5.5 * math.cos(ang), y0 + 24 + 5.5 * math.sin(ang), 3.4, rgba(PALE))
    cv.disc(x0 + 32.5, y0 + 24, 3.0, rgba(STONE_DARK))

    x0, y0 = tile(3)  # sprout
    cv.polygon([(x0 + 31, y0 + 64), (x0 + 34, y0 + 64), (x0 + 33, y0 + 44)], rgba(LEAF_DARK))
    cv.polygon([(x0 + 33, y0 + 48), (x0 + 22, y0 + 40), (x0 + 20, y0 + 46)], rgba(LEAF))
    cv.polygon([(x0 + 33, y0 + 46), (x0 + 44, y0 + 36), (x0 + 46, y0 + 43)], rgba(LEAF))

    x0, y0 = tile(4)  # bush, 128 x 128 from the top-left of tile 4
    for cx, cy, r in ((34, 96, 26), (66, 78, 32), (96, 96, 25), (52, 60, 20), (82, 56, 18)):
        cv.disc(x0 + cx, y0 + cy, r + 2.5, rgba(LEAF_DARK))
    for cx, cy, r in ((34, 96, 26), (66, 78, 32), (96, 96, 25), (52, 60, 20), (82, 56, 18)):
        cv.disc(x0 + cx, y0 + cy, r, rgba(LEAF))
    for cx, cy in ((48, 70), (70, 60), (90, 84), (30, 90)):
        cv.disc(x0 + cx, y0 + cy, 3.0, rgba(PALE, 180))
    return cv


def terrain_tiles():
    # Only the editor shows these; the game takes block pictures from the catalogue.
    cv = Canvas(2 * BLOCK, BLOCK)
    cv.paste(block((22, 22, 26), (40, 40, 46), 1), 0, 0)
    cv.paste(block((236, 236, 232), (214, 214, 210), 2), BLOCK, 0)
    return cv


def destination_tile():
    # A standing arch with a pale glow, 64 x 128, foot on the bottom edge.
    cv = Canvas(BLOCK, 2 * BLOCK)
    outer = [(6, 128), (6, 44)] + [(32 - 26 * math.cos(a * math.pi / 16), 44 - 26 * math.sin(a * math.pi / 16))
                                   for a in range(1, 16)] + [(58, 44), (58, 128)]
    inner = [(14, 128), (14, 46)] + [(32 - 18 * math.cos(a * math.pi / 16), 46 - 18 * math.sin(a * math.pi / 16))
                                     for a in range(1, 16)] + [(50, 46), (50, 128)]
    cv.polygon(outer, rgba(STONE_DARK))
    cv.polygon(inner, rgba(PALE))
    for y in range(30, 128):
        t = (y - 30) / 98.0
        for x in range(16, 49):
            cv.blend(x, y, rgba((255, 252, 236), int(120 * (1 - t))))
    cv.rect(2, 122, 62, 128, rgba(STONE_DARK))
    return cv


# ---- all of it -------------------------------------------------------------------

def main():
    write_png(os.path.join(ART, "block", "block_black.png"), block((22, 22, 26), (40, 40, 46), 1))
    write_png(os.path.join(ART, "block", "block_white.png"), block((236, 236, 232), (214, 214, 210), 2))
    write_png(os.path.join(ART, "block", "deformer_black.png"), deformer((26, 26, 30), (92, 92, 100)))
    write_png(os.path.join(ART, "block", "deformer_white.png"), deformer((232, 232, 228), (150, 150, 156)))

    pieces = {}  # frame name -> canvas, for the atlas
    for i in range(4):
        pieces["grass/%d" % i] = grass(100 + i, False, False)
    pieces["grass/4"] = grass(104, True, False)
    pieces["grass/5"] = grass(104, True, False).flipped_x()
    pieces["grass/6"] = grass(106, True, True)
    for i in range(3):
        pieces["side/%d" % i] = side_mud(200 + i)
        pieces["bottom/%d" % i] = bottom_mud(300 + i)
    for i in range(2):
        pieces["border/%d" % i] = border_mud(400 + i)
    for name, cv in pieces.items():
        write_png(os.path.join(ART, "mud", name + ".png"), cv)

    # The atlas: the same pictures as frames named the way the game asks for
    # files, so either mud create type finds them.
    order = ["grass/%d" % i for i in range(7)] + ["side/%d" % i for i in range(3)] + \
            ["bottom/%d" % i for i in range(3)] + ["border/%d" % i for i in range(2)]
    rows = [order[0:7], order[7:13], order[13:15]]
    atlas_w = max(sum(pieces[n].w for n in row) for row in rows)
    atlas_h = sum(max(pieces[n].h for n in row) for row in rows)
    atlas = Canvas(atlas_w, atlas_h)
    rects = []
    y = 0
    for row in rows:
        x = 0
        for n in row:
            atlas.paste(pieces[n], x, y)
            rects.append(("art/mud/%s.png" % n, x, y, pieces[n].w, pieces[n].h))
            x += pieces[n].w
        y += max(pieces[n].h for n in row)
    write_png(os.path.join(ART, "mud.png"), atlas)
    write_text(os.path.join(ART, "mud.plist"), sheet_plist(rects, "mud.png", (atlas_w, atlas_h)))

    # Black world: light sky so the black terrain reads; white world: dark sky.
    write_png(os.path.join(ART, "bg", "default_black.png"), backdrop((252, 252, 250), (200, 201, 204), (255, 255, 255)))
    write_png(os.path.join(ART, "bg", "default_white.png"), backdrop((18, 18, 22), (58, 58, 64), (80, 80, 88)))

    write_dust("move", dust_move_frames(), 0.06)
    write_dust("fall", dust_fall_frames(), 0.07)

    write_png(os.path.join(TILES, "terrain.png"), terrain_tiles())
    write_png(os.path.join(TILES, "decoration.png"), decoration_tiles())
    write_png(os.path.join(TILES, "destination.png"), destination_tile())


if __name__ == "__main__":
    main()
