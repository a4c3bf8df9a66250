#!/usr/bin/env python3
# Draws the puzzle objects the test sections place: the destination door, the
# spikes, the floor lever with its pressed plate, the gravity token, the
# one-way door and the items (flip, gravity, piece), into res/art/trigger/ and
# res/art/item/; the flash of a used object (res/art/1.png) and the spark the
# destination gives off (particles/destination.png).
import math
import os

from world_art import Canvas, rgba, write_png

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ART = os.path.join(CONTENT, "res", "art")

# Each picture but the spikes is drawn once per world: the black world has a
# light sky and dark ground, the white world the reverse, so the ink of one is
# the paper of the other. The spikes are drawn for the light sky only: the
# white world's copy is shown through the flip shader ("useShader" 1).
BLACK_WORLD = {"ink": (22, 22, 28), "mid": (70, 70, 80), "paper": (250, 250, 246), "glow": (255, 244, 206)}
WHITE_WORLD = {"ink": (234, 234, 230), "mid": (170, 170, 176), "paper": (20, 20, 26), "glow": (255, 236, 170)}

ITEM = 48  # items are smaller than a block, so the touch reads as reaching for it


def arc_points(cx, cy, r, a0, a1, steps):
    return [(cx + r * math.cos(a0 + (a1 - a0) * k / steps), cy + r * math.sin(a0 + (a1 - a0) * k / steps))
            for k in range(steps + 1)]


def glow(cv, cx, cy, r, colour, strength):
    # A soft halo: alpha falls off with the distance from the centre.
    for y in range(max(0, int(cy - r)), min(cv.h, int(cy + r) + 1)):
        for x in range(max(0, int(cx - r)), min(cv.w, int(cx + r) + 1)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1.0:
                cv.blend(x, y, rgba(colour, int(strength * (1.0 - d) ** 2)))


def ring(cv, cx, cy, r_out, r_in, colour):
    for y in range(max(0, int(cy - r_out - 1)), min(cv.h, int(cy + r_out + 2))):
        for x in range(max(0, int(cx - r_out - 1)), min(cv.w, int(cx + r_out + 2))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cover = min(r_out + 0.5 - d, d - r_in + 0.5)
            cv.blend(x, y, colour, cover)


# ---- destination -------------------------------------------------------------------

def destination(p):
    # A door in a round-topped frame, its opening full of warm light; the foot
    # is the bottom edge (the record's anchors are middle-bottom), 64 x 128.
    cv = Canvas(64, 128)
    glow(cv, 32, 70, 40, p["glow"], 150)
    outer = [(6, 128), (6, 40)] + arc_points(32, 40, 26, math.pi, 2 * math.pi, 16)[1:-1] + [(58, 40), (58, 128)]
    inner = [(14, 128), (14, 42)] + arc_points(32, 42, 18, math.pi, 2 * math.pi, 16)[1:-1] + [(50, 42), (50, 128)]
    cv.polygon(outer, rgba(p["ink"]))
    cv.polygon(inner, rgba(p["glow"]))
    for y in range(24, 124):
        t = (y - 24) / 100.0
        for x in range(15, 50):
            cv.blend(x, y, rgba((255, 255, 255), int(140 * (1.0 - t))))
    # Two keystones and a sill, in the middle tone so the frame is not flat.
    cv.rect(29, 12, 35, 18, rgba(p["mid"]))
    cv.rect(2, 122, 62, 128, rgba(p["ink"]))
    cv.rect(4, 120, 60, 122, rgba(p["mid"]))
    return cv


# ---- spikes ------------------------------------------------------------------------

def stab():
    # Five dark spikes on a base strip, in the lower 40 points of the cell: the
    # body covers the middle 55 % of the cell's height, so the tips and the
    # base both lie inside what hurts.
    p = BLACK_WORLD
    cv = Canvas(64, 64)
    cv.rect(0, 56, 64, 64, rgba(p["ink"]))
    for k in range(5):
        x0 = 1 + k * 12.4
        cv.polygon([(x0, 57), (x0 + 6.2, 22 + (k % 2) * 4), (x0 + 12.4, 57)], rgba(p["ink"]))
        cv.polygon([(x0 + 6.2, 26 + (k % 2) * 4), (x0 + 7.6, 50), (x0 + 6.2, 54)], rgba(p["mid"]))
    return cv


# ---- the floor lever ---------------------------------------------------------------

def switch_plate(p, pressed):
    # A low plinth, 64 x 32, with a slot on top; pressed, the slot glows.
    cv = Canvas(64, 32)
    cv.polygon([(4, 32), (8, 14), (56, 14), (60, 32)], rgba(p["ink"]))
    cv.rect(14, 14, 50, 19, rgba(p["mid"]))
    if pressed:
        glow(cv, 32, 16, 20, p["glow"], 200)
        cv.rect(16, 15, 48, 18, rgba(p["glow"]))
    else:
        cv.rect(16, 15, 48, 18, rgba(p["paper"], 160))
    return cv


def switch_button(p):
    # The lever stick that stands in the slot and tilts when the switch is on:
    # 12 x 36, pivot at the middle of its bottom edge ("buttonAnchor").
    cv = Canvas(12, 36)
    cv.rect(4, 8, 8, 36, rgba(p["ink"]))
    cv.disc(6, 7, 5.5, rgba(p["ink"]))
    cv.disc(6, 7, 2.5, rgba(p["glow"]))
    return cv


# Key and raft colours by the records' "color" and "raftColor" indices; key
# colour 7 is the white key (no light, no check point).
KEY_COLOURS = [(214, 72, 64), (236, 170, 52), (226, 214, 70), (92, 180, 90), (70, 160, 214), (92, 96, 210),
               (180, 92, 200), (244, 244, 240)]
RAFT_COLOURS = [(214, 120, 64), (70, 160, 214), (92, 180, 90), (200, 92, 150)]


def key_switch(p, colour, lit):
    # A key floating over the ground: a ring bow, a shaft and two teeth, 48 x 64.
    cv = Canvas(48, 64)
    if lit:
        glow(cv, 24, 24, 22, p["glow"], 170)
    ring(cv, 24, 18, 12, 6, rgba(p["ink"]))
    ring(cv, 24, 18, 9, 6, rgba(colour))
    # The shaft and teeth are ink alone, six points (three pixels at half
    # size) wide: wherever the key lands between pixels the shaft keeps two
    # whole columns. A coloured stripe inside an outline makes bands of one
    # pixel, blended at both edges, that can sit between two blends of the
    # same brightness and read as a lone one-pixel line.
    cv.rect(21, 28, 27, 58, rgba(p["ink"]))
    cv.rect(27, 44, 34, 50, rgba(p["ink"]))
    cv.rect(27, 52, 37, 58, rgba(p["ink"]))
    return cv


def raft_switch(p, colour, pressed):
    # The floor plate of a raft's switch: the lever's plinth with a coloured slot.
    cv = switch_plate(p, pressed)
    cv.rect(16, 15, 48, 18, rgba(p["glow"] if pressed else colour))
    return cv


# ---- gravity token -----------------------------------------------------------------

def gravity_token(p, lit):
    # A floating ring with an arrow pointing up (the way it turns her gravity
    # when it is not turned itself), 64 x 64.
    cv = Canvas(64, 64)
    glow(cv, 32, 32, 32, p["glow"], 220 if lit else 110)
    ring(cv, 32, 32, 24, 18, rgba(p["ink"]))
    cv.polygon([(32, 16), (43, 30), (36, 30), (36, 46), (28, 46), (28, 30), (21, 30)], rgba(p["ink"]))
    if lit:
        ring(cv, 32, 32, 17, 15, rgba(p["glow"]))
    return cv


# ---- items -------------------------------------------------------------------------

def item_base(p):
    cv = Canvas(ITEM, ITEM)
    glow(cv, 24, 24, 24, p["glow"], 170)
    cv.disc(24, 24, 17, rgba(p["ink"]))
    cv.disc(24, 24, 14, rgba(p["mid"]))
    return cv


def flip_item(p):
    # The flip: two half discs, one of each world, turned about each other.
    cv = item_base(p)
    cv.polygon(arc_points(24, 24, 11, -math.pi / 2, math.pi / 2, 16), rgba(p["paper"]))
    cv.polygon(arc_points(24, 24, 11, math.pi / 2, 3 * math.pi / 2, 16), rgba(p["ink"]))
    cv.disc(24, 18.5, 5.5, rgba(p["ink"]))
    cv.disc(24, 29.5, 5.5, rgba(p["paper"]))
    return cv


def gravity_item(p):
    # The gravity flip: an arrow up over an arrow down.
    cv = item_base(p)
    cv.polygon([(24, 11), (31, 20), (17, 20)], rgba(p["paper"]))
    cv.rect(22, 20, 26, 28, rgba(p["paper"]))
    cv.polygon([(24, 37), (31, 28), (17, 28)], rgba(p["ink"]))
    return cv


def piece(p):
    # A collectible shard: a four-pointed star with a bright core.
    cv = Canvas(ITEM, ITEM)
    glow(cv, 24, 24, 24, p["glow"], 200)
    star = []
    for k in range(8):
        a = -math.pi / 2 + k * math.pi / 4
        r = 20 if k % 2 == 0 else 7
        star.append((24 + r * math.cos(a), 24 + r * math.sin(a)))
    cv.polygon(star, rgba(p["ink"]))
    cv.disc(24, 24, 4.5, rgba(p["glow"]))
    return cv



# ---- box ---------------------------------------------------------------------------

def crate(p):
    # A crate of boards in a frame, filling its cell (64 x 64): in the black
    # world it is ground the hero can move, so it takes the ground's ink.
    cv = Canvas(64, 64)
    cv.rect(0, 0, 64, 64, rgba(p["ink"]))
    cv.rect(6, 6, 58, 58, rgba(p["mid"]))
    for y0 in (6, 23, 40):
        cv.rect(6, y0 + 15, 58, y0 + 17, rgba(p["ink"]))
    # The brace from corner to corner, drawn as a thick band.
    cv.polygon([(6, 52), (12, 58), (58, 12), (52, 6)], rgba(p["ink"]))
    for x, y in ((3, 3), (61, 3), (3, 61), (61, 61)):
        cv.disc(x, y, 2.0, rgba(p["paper"], 160))
    return cv


def crate_hollow(p):
    # The crate's mirror in the other world is the hole it cuts: a dashed
    # outline of the crate round the opening, so the player sees what moved it.
    cv = Canvas(64, 64)
    for k in range(0, 64, 8):
        for x0, y0, x1, y1 in ((k, 0, k + 5, 3), (k, 61, k + 5, 64), (0, k, 3, k + 5), (61, k, 64, k + 5)):
            cv.rect(x0, y0, x1, y1, rgba(p["ink"], 200))
    cv.polygon([(8, 52), (12, 56), (56, 12), (52, 8)], rgba(p["ink"], 70))
    return cv


def one_way_door(p):
    # A door of bars standing upright, 32 x 128, with chevrons pointing the way
    # it lets her through: left, as a door stood upright does; the map's
    # "flipped" mirrors it with its way (and a door laid down is turned to
    # point down).
    cv = Canvas(32, 128)
    cv.rect(0, 0, 32, 128, rgba(p["mid"], 120))
    cv.rect(0, 0, 4, 128, rgba(p["ink"]))
    cv.rect(28, 0, 32, 128, rgba(p["ink"]))
    cv.rect(0, 0, 32, 5, rgba(p["ink"]))
    cv.rect(0, 123, 32, 128, rgba(p["ink"]))
    for y0 in (20, 52, 84):
        cv.polygon([(23, y0), (15, y0), (7, y0 + 12), (15, y0 + 24), (23, y0 + 24), (15, y0 + 12)], rgba(p["ink"]))
    return cv


def light_burst():
    # A round burst of white light with four soft rays, 128 x 128; the flash
    # scales it up from nothing while it fades.
    cv = Canvas(128, 128)
    glow(cv, 64, 64, 62, (255, 255, 255), 255)
    for angle in (0.0, math.pi / 2):
        for k in range(-60, 61):
            x = 64 + k * math.cos(angle)
            y = 64 + k * math.sin(angle)
            a = int(180 * (1.0 - abs(k) / 60.0) ** 2)
            for w in (-1, 0, 1):
                cv.blend(int(x - w * math.sin(angle)), int(y + w * math.cos(angle)), rgba((255, 255, 255), a))
    return cv


def spark():
    # One particle of the destination's sparkle: a small warm dot, 16 x 16.
    cv = Canvas(16, 16)
    glow(cv, 8, 8, 8, (255, 248, 220), 255)
    return cv


def main():
    out = {}
    for suffix, p in (("", BLACK_WORLD), ("_white", WHITE_WORLD)):
        out["trigger/destination%s.png" % suffix] = destination(p)
        out["trigger/switch%s.png" % suffix] = switch_plate(p, False)
        out["trigger/switch_on%s.png" % suffix] = switch_plate(p, True)
        out["trigger/gravity_switch%s.png" % suffix] = gravity_token(p, False)
        out["trigger/gravity_switch_on%s.png" % suffix] = gravity_token(p, True)
        out["item/flip%s.png" % suffix] = flip_item(p)
        out["item/gravity%s.png" % suffix] = gravity_item(p)
        out["item/piece%s.png" % suffix] = piece(p)
        for i, colour in enumerate(KEY_COLOURS):
            out["trigger/key_switch_%d%s.png" % (i, suffix)] = key_switch(p, colour, False)
        out["trigger/key_switch_on%s.png" % suffix] = key_switch(p, p["glow"], True)
        for i, colour in enumerate(RAFT_COLOURS):
            out["trigger/raft_switch_%d%s.png" % (i, suffix)] = raft_switch(p, colour, False)
        out["trigger/raft_switch_on%s.png" % suffix] = raft_switch(p, colour, True)
    # The lever is drawn without the flip shader, so it has a picture per world by name.
    out["trigger/switch_button_black.png"] = switch_button(BLACK_WORLD)
    out["trigger/switch_button_white.png"] = switch_button(WHITE_WORLD)
    out["trigger/stab.png"] = stab()
    out["trigger/box.png"] = crate(BLACK_WORLD)
    out["trigger/box_hollow_white.png"] = crate_hollow(WHITE_WORLD)
    out["trigger/door.png"] = one_way_door(BLACK_WORLD)
    out["trigger/door_white.png"] = one_way_door(WHITE_WORLD)
    out["1.png"] = light_burst()
    out["../../particles/destination.png"] = spark()
    for name, cv in sorted(out.items()):
        path = os.path.join(ART, name)
        write_png(path, cv)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
