#!/usr/bin/env python3
# Draws the hero, a small girl in a pale dress and a scarf, as a skeletal
# armature: her pictures and their sheet, and animation/hero2/hero.ExportJson
# with every movement the game asks for, skin by skin (the title's too) and for
# chapter 3.
import copy
import json
import math
import os
import sys

from figure_paint import (Picture, above, below, capsule, circle, ellipse, grown, intersect, left_of, polygon,
                          polyline, star, union)
from world_art import Canvas, rgba, sheet_plist, write_png, write_text

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "animation", "hero2")
PREFIX = "hero2_"  # frame names are global in the game: keep ours apart

# The catalogue's hero record says 40 x 92 with anchor (0.5, 0); the setup pose
# must fill exactly that box around her feet, since the game scales the model
# by its height and sizes her body from it.
BOX = (-20.0, 0.0, 20.0, 92.0)

# Skins in the catalogue's "skinName" order; only the accent colour changes.
SKINS = [("", (120, 120, 130)), ("_red", (212, 58, 64)), ("_blue", (62, 112, 206)), ("_star", (236, 186, 58))]
STAR_MARK = (255, 248, 214)

INK = (30, 28, 36)
SKIN = (252, 236, 224)
SKIN_SHADE = (232, 206, 194)
BLUSH = (240, 172, 172)
HAIR = (204, 192, 184)
HAIR_SHADE = (172, 160, 154)
HAIR_SHINE = (230, 222, 216)
DRESS = (246, 246, 242)
DRESS_SHADE = (214, 214, 220)
STOCKING = (232, 230, 228)
SHOE = (62, 58, 68)
WING = (250, 250, 255)
WING_MARK = (150, 150, 164)
WISP = (255, 226, 140)
WISP_CORE = (255, 252, 236)


def shade(c, k):
    return tuple(int(round(v * k)) for v in c)


# ---- pictures ----------------------------------------------------------------

def head_picture(face):
    # Bone at the neck; a bob with a small bun at the back, facing right.
    pic = Picture(40, 36, 20, 1)
    hair = circle(-1.5, 19.0, 15.0)
    bun = circle(-13.5, 21.0, 4.6)
    skull = circle(1.5, 15.5, 12.0)
    pic.part([(bun, rgba(HAIR_SHADE)), (hair, rgba(HAIR)), (skull, rgba(SKIN))], rgba(INK))
    # The fringe falls over the forehead in soft scallops.
    fringe = intersect(hair, union(above(22.0), circle(-4.0, 22.0, 2.8), circle(1.0, 21.2, 2.9),
                                   circle(6.2, 21.0, 2.9), circle(11.0, 21.8, 2.6), left_of(-6.5)))
    pic.fill(grown(fringe, 0.7), rgba(INK))
    pic.fill(fringe, rgba(HAIR))
    pic.fill(ellipse(3.5, 29.5, 5.5, 1.8, -8), rgba(HAIR_SHINE), 0.9)
    pic.fill(capsule(-8.0, 19, -9.0, 8.5, 2.3, 1.5), rgba(HAIR_SHADE))  # the lock behind the cheek
    pic.fill(ellipse(2.2, 9.6, 1.9, 1.1), rgba(BLUSH), 0.65)
    pic.fill(ellipse(9.6, 9.6, 1.7, 1.0), rgba(BLUSH), 0.65)
    ink = rgba(INK)
    eyes = ((3.6, 13.6), (10.2, 13.6))
    if face == "open":
        for ex, ey in eyes:
            pic.fill(ellipse(ex, ey, 1.5, 2.3), ink)
            pic.fill(circle(ex + 0.5, ey + 0.9, 0.55), rgba((255, 255, 255)))
        pic.fill(capsule(6.6, 7.6, 8.4, 7.6, 0.5), ink)
    elif face == "closed":
        for ex, ey in eyes:
            pic.fill(polyline([(ex - 1.5, ey + 0.4), (ex, ey - 0.8), (ex + 1.5, ey + 0.4)], 0.55), ink)
        pic.fill(capsule(6.6, 7.6, 8.4, 7.6, 0.5), ink)
    elif face == "happy":
        for ex, ey in eyes:
            pic.fill(polyline([(ex - 1.5, ey - 0.8), (ex, ey + 1.0), (ex + 1.5, ey - 0.8)], 0.6), ink)
        pic.fill(polyline([(6.0, 8.2), (7.5, 6.9), (9.0, 8.2)], 0.55), ink)
    else:  # hurt: eyes squeezed shut, mouth open
        (lx, ly), (rx, ry) = eyes
        pic.fill(polyline([(lx - 1.4, ly + 1.3), (lx + 1.0, ly), (lx - 1.4, ly - 1.3)], 0.55), ink)
        pic.fill(polyline([(rx + 1.4, ry + 1.3), (rx - 1.0, ry), (rx + 1.4, ry - 1.3)], 0.55), ink)
        pic.fill(ellipse(7.5, 7.2, 1.3, 1.6), ink)
    return pic


def body_picture(accent, starry):
    # Bone at the hip; neck, then an A-line dress whose hem carries the skin's colour.
    pic = Picture(34, 47, 17, 10)
    neck = capsule(0.5, 26.0, 0.5, 32.5, 2.4)
    dress = polygon([(-14.5, -8), (14.5, -8), (12.5, -3), (7.5, 22), (5.5, 28), (-5.5, 28), (-7.5, 22),
                     (-12.5, -3)], 1.2)
    pic.part([(neck, rgba(SKIN)), (dress, rgba(DRESS))], rgba(INK))
    pic.fill(intersect(dress, left_of(-5.5), above(-3.5)), rgba(DRESS_SHADE))  # the side away from the light
    pic.fill(intersect(dress, below(-3.6)), rgba(accent))
    pic.fill(intersect(dress, below(-3.0), above(-3.9)), rgba(INK), 0.8)
    pic.fill(capsule(-6.5, 8.5, 6.8, 8.5, 0.8), rgba(shade(DRESS_SHADE, 0.92)))  # the waist seam
    if starry:
        for sx in (-9.0, -1.5, 6.0, 12.0):
            pic.fill(star(sx, -6.0, 1.9), rgba(STAR_MARK))
    return pic


def scarf_picture(accent, starry):
    # Bone at the neck: the wrap and its knot at the throat.
    pic = Picture(19, 10, 9, 6)
    wrap = polygon([(-6.8, -3.6), (6.6, -3.6), (7.6, 1.4), (-6.6, 1.8)], 1.4)
    knot = circle(6.4, -2.4, 2.6)
    pic.part([(wrap, rgba(accent)), (knot, rgba(shade(accent, 0.86)))], rgba(INK), 1.2)
    pic.fill(capsule(-5.5, -0.8, 4.0, -1.4, 0.45), rgba(shade(accent, 0.72)))
    if starry:
        pic.fill(star(-2.5, -1.0, 1.6), rgba(STAR_MARK))
    return pic


def scarf_tail_picture(accent, starry):
    # Bone at the back of the neck; it hangs down in setup and streams when she moves.
    pic = Picture(12, 22, 6, 19)
    tail = polygon([(-2.8, 0.8), (2.8, 0.8), (2.4, -13.5), (0.2, -16.6), (-2.6, -13.0)], 0.8)
    pic.part([(tail, rgba(shade(accent, 0.9)))], rgba(INK), 1.2)
    pic.fill(capsule(-0.2, -1.0, 0.0, -13.0, 0.45), rgba(shade(accent, 0.7)))
    if starry:
        pic.fill(star(0.2, -9.0, 1.5), rgba(STAR_MARK))
    return pic


def arm_picture(back):
    # Bone at the shoulder: sleeve, forearm and hand hanging straight down.
    k = 0.9 if back else 1.0
    pic = Picture(10, 28, 5, 24)
    sleeve = capsule(0, 0, 0, -7.5, 3.4, 3.0)
    forearm = capsule(0, -7, 0, -16.5, 2.1, 1.9)
    hand = circle(0, -18.6, 2.9)
    pic.part([(forearm, rgba(shade(SKIN, k))), (hand, rgba(shade(SKIN, k))),
              (sleeve, rgba(shade(DRESS if not back else DRESS_SHADE, k)))], rgba(INK), 1.2)
    return pic


def leg_picture(back):
    # Bone at the hip: stocking and a shoe whose toe points forward; the sole is
    # the picture's bottom edge, which is where her feet touch the ground.
    k = 0.88 if back else 1.0
    pic = Picture(14, 28, 5, 26)
    leg = capsule(0, 0.5, 0, -21.5, 2.7, 2.4)
    shoe = polygon([(-3.0, -24.6), (6.4, -24.6), (6.4, -23.0), (3.6, -20.8), (-3.0, -20.8)], 0.9)
    pic.part([(leg, rgba(shade(STOCKING, k))), (shoe, rgba(shade(SHOE, 1.0 if not back else 0.85)))],
             rgba(INK), 1.2)
    return pic


def butterfly_picture(closed):
    pic = Picture(26, 22, 13, 11)
    if closed:
        # Wings raised together, seen almost edge on.
        wings = [(ellipse(-1.4, 4.0, 2.6, 7.0, 8), rgba(WING)), (ellipse(1.2, -2.4, 2.0, 4.2, -14), rgba(WING))]
    else:
        wings = [(ellipse(-5.8, 3.6, 6.0, 4.4, 32), rgba(WING)), (ellipse(5.8, 3.6, 6.0, 4.4, -32), rgba(WING)),
                 (ellipse(-4.2, -3.8, 3.8, 3.0, -28), rgba(WING)), (ellipse(4.2, -3.8, 3.8, 3.0, 28), rgba(WING))]
    body = capsule(0, -6.0, 0, 4.6, 1.3)
    pic.part(wings + [(body, rgba(INK))], rgba(INK), 1.2)
    if not closed:
        for x, y, r in ((-6.5, 4.2, 1.6), (6.5, 4.2, 1.6), (-4.4, -4.2, 1.1), (4.4, -4.2, 1.1)):
            pic.fill(circle(x, y, r), rgba(WING_MARK))
    pic.fill(polyline([(-0.5, 4.6), (-2.8, 8.8)], 0.4), rgba(INK))
    pic.fill(polyline([(0.5, 4.6), (2.8, 8.8)], 0.4), rgba(INK))
    return pic


def wisp_picture():
    # A small light that floats over the head of the hero in control in
    # chapter 3, where she and her clone look alike: bone at its middle.
    pic = Picture(30, 30, 15, 15)
    pic.fill(circle(0, 0, 13.0), rgba(WISP), 0.18)
    pic.fill(circle(0, 0, 9.0), rgba(WISP), 0.3)
    pic.part([(circle(0, 0, 6.4), rgba(WISP))], rgba(INK), 1.4)
    pic.fill(star(0, 0, 4.6), rgba(WISP_CORE))
    return pic


# ---- bones ---------------------------------------------------------------------

FACES = ["open", "closed", "happy", "hurt"]
OPEN, CLOSED, HAPPY, HURT = range(4)


def pictures():
    # name -> Picture, in sheet order; and bone -> list of picture names.
    pics, displays = {}, {}

    def add(bone, name, pic):
        pics[PREFIX + name + ".png"] = pic
        displays.setdefault(bone, []).append(PREFIX + name + ".png")

    add("leg_back", "leg_back", leg_picture(True))
    add("leg_front", "leg_front", leg_picture(False))
    add("arm_back", "arm_back", arm_picture(True))
    add("arm_front", "arm_front", arm_picture(False))
    for face in FACES:
        add("head", "head_" + face, head_picture(face))
    for suffix, accent in SKINS:
        starry = suffix == "_star"
        add("body", "dress" + suffix, body_picture(accent, starry))
        add("scarf", "scarf" + suffix, scarf_picture(accent, starry))
        add("scarf_tail", "scarf_tail" + suffix, scarf_tail_picture(accent, starry))
    add("butterfly", "butterfly_open", butterfly_picture(False))
    add("butterfly", "butterfly_closed", butterfly_picture(True))
    add("wisp", "wisp", wisp_picture())
    return pics, displays


# (name, parent, x, y, z). Drawing order: the far leg, arm and scarf end
# behind the dress, the near arm in front of everything.
BONES = [
    ("root", "", 0, 0, 0),
    ("hip", "root", 0, 26, 0),
    ("leg_back", "hip", -3, 0, -4),
    ("leg_front", "hip", 3, 0, -3),
    ("scarf_tail", "body", -5, 29, -2),
    ("arm_back", "body", -1.5, 27, -1),
    ("body", "hip", 0, 0, 0),
    ("scarf", "body", 0, 31, 2),
    ("head", "body", 0, 31, 3),
    ("arm_front", "body", 1.5, 27, 4),
    ("butterfly", "", 26, 84, 10),
    ("wisp", "", 0, 110, 11),
]
# Bones hidden in the setup pose, shown only by the movements that need them.
HIDDEN_BONES = ("butterfly", "wisp")
ACCENT_BONES = ("body", "scarf", "scarf_tail")
GIRL_BONES = [b[0] for b in BONES if b[0] not in ("root", "hip") + HIDDEN_BONES]
BUTTERFLY_HOME = (26, 84)


def setup_box(pics, displays):
    # The union of the pictures shown in the setup pose (no bone turns there).
    by_name = {b[0]: b for b in BONES}

    def world(bone):
        _, parent, x, y, _ = by_name[bone]
        if not parent:
            return x, y
        px, py = world(parent)
        return px + x, py + y

    box = None
    for bone, names in displays.items():
        if bone in HIDDEN_BONES:
            continue  # hidden until a movement shows it
        pic = pics[names[0]]
        wx, wy = world(bone)
        r = (wx - pic.px, wy - pic.py, wx - pic.px + pic.w, wy - pic.py + pic.h)
        box = r if box is None else (min(box[0], r[0]), min(box[1], r[1]), max(box[2], r[2]), max(box[3], r[3]))
    return box


# ---- movements -------------------------------------------------------------------

def K(frame, r=None, x=None, y=None, sx=None, sy=None, o=None, d=None, e=None):
    key = {"frame": frame}
    for name, value in (("x", x), ("y", y), ("rotation", r), ("scaleX", sx), ("scaleY", sy)):
        if value is not None:
            key[name] = round(value, 2)
    if o is not None:
        key["opacity"] = int(o)
    if d is not None:
        key["display"] = d
    if e is not None:
        key["tweenEasing"] = e
    return key


def flight(path, flap=5, start_open=True):
    # Butterfly keys along path [(frame, x, y, opacity)], given in armature space:
    # a key at every wing beat, the wings alternating open and closed.
    keys = []
    first, last = path[0][0], path[-1][0]
    frames = list(range(first, last, flap)) + [last]
    for n, f in enumerate(frames):
        for (f0, x0, y0, o0), (f1, x1, y1, o1) in zip(path, path[1:]):
            if f0 <= f <= f1:
                t = 0.0 if f1 == f0 else (f - f0) / (f1 - f0)
                x, y, o = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, o0 + (o1 - o0) * t
                break
        closed = (n % 2 == 1) if start_open else (n % 2 == 0)
        keys.append(K(f, x=x - BUTTERFLY_HOME[0], y=y - BUTTERFLY_HOME[1], o=o if o < 255 else None,
                      d=1 if closed else 0, e="linear"))
    return keys


def movement(name, duration, loop, duration_to, easing, bones):
    return {"name": name, "duration": duration, "loop": loop, "durationTo": duration_to, "tweenEasing": easing,
            "bones": bones}


def base_movements():
    # Rotations are degrees clockwise: for a limb hanging down, negative swings
    # it forward (she faces right), positive back; for the body, positive leans forward.
    m = {}
    m["idle"] = movement("idle", 60, True, 5, "sineInOut", {
        "body": [K(0), K(30, y=-0.8), K(60)],
        "head": [K(0), K(30, r=2), K(44, r=1.2, d=CLOSED), K(48, r=0.8), K(60)],
        "arm_front": [K(0, r=-3), K(30, r=3), K(60, r=-3)],
        "arm_back": [K(0, r=3), K(30, r=-3), K(60, r=3)],
        "scarf_tail": [K(0, r=4), K(20, r=10), K(40, r=1), K(60, r=4)],
    })
    m["move"] = movement("move", 32, True, 5, "sineInOut", {
        "hip": [K(0, y=-2.5), K(8), K(16, y=-2.5), K(24), K(32, y=-2.5)],
        "leg_front": [K(0, r=-26), K(16, r=26), K(32, r=-26)],
        "leg_back": [K(0, r=26), K(16, r=-26), K(32, r=26)],
        "body": [K(0, r=5), K(8, r=6.5), K(16, r=5), K(24, r=6.5), K(32, r=5)],
        "arm_front": [K(0, r=24), K(16, r=-24), K(32, r=24)],
        "arm_back": [K(0, r=-24), K(16, r=24), K(32, r=-24)],
        "head": [K(0, r=-4), K(8, r=-2), K(16, r=-4), K(24, r=-2), K(32, r=-4)],
        "scarf_tail": [K(0, r=58), K(8, r=70), K(16, r=58), K(24, r=70), K(32, r=58)],
    })
    m["jump"] = movement("jump", 24, False, 3, "quadOut", {
        "hip": [K(0, y=-2), K(6), K(24)],
        "leg_front": [K(0, r=-10), K(6, r=-50), K(24, r=-42)],
        "leg_back": [K(0, r=10), K(6, r=30), K(24, r=24)],
        "body": [K(0, r=2), K(6, r=-4), K(24, r=-2)],
        "arm_front": [K(0, r=-40), K(6, r=-118), K(24, r=-108)],
        "arm_back": [K(0, r=20), K(6, r=118), K(24, r=104)],
        "head": [K(0, r=3), K(6, r=-8), K(24, r=-6)],
        "scarf_tail": [K(0, r=40), K(6, r=120), K(24, r=105)],
    })
    m["fall"] = movement("fall", 20, False, 3, "sineInOut", {
        "leg_front": [K(0, r=-14), K(10, r=-20), K(20, r=-14)],
        "leg_back": [K(0, r=16), K(10, r=10), K(20, r=16)],
        "body": [K(0, r=-3)],
        "arm_front": [K(0, r=-122), K(10, r=-100), K(20, r=-118)],
        "arm_back": [K(0, r=112), K(10, r=132), K(20, r=116)],
        "head": [K(0, r=8), K(20, r=6)],
        "scarf_tail": [K(0, r=160), K(10, r=175), K(20, r=165)],
    })
    m["push"] = movement("push", 40, True, 3, "sineInOut", {
        "hip": [K(0, y=-2.5), K(20, y=-1.5), K(40, y=-2.5)],
        "body": [K(0, r=18), K(20, r=16), K(40, r=18)],
        "leg_front": [K(0, r=-16), K(20, r=-4), K(40, r=-16)],
        "leg_back": [K(0, r=30), K(20, r=22), K(40, r=30)],
        "arm_front": [K(0, r=-100), K(20, r=-96), K(40, r=-100)],
        "arm_back": [K(0, r=-92), K(20, r=-88), K(40, r=-92)],
        "head": [K(0, r=-10), K(20, r=-8), K(40, r=-10)],
        "scarf_tail": [K(0, r=30), K(20, r=38), K(40, r=30)],
    })
    # Both looks end on the setup pose, so the idle that follows starts smoothly.
    m["look_upon"] = movement("look_upon", 48, False, 3, "sineInOut", {
        "head": [K(0), K(12, r=-18), K(26, r=-18, d=CLOSED), K(30, r=-18), K(36, r=-18), K(48)],
        "body": [K(0), K(12, r=-3), K(36, r=-3), K(48)],
        "arm_front": [K(0), K(12, r=8), K(36, r=8), K(48)],
        "arm_back": [K(0), K(12, r=6), K(36, r=6), K(48)],
    })
    m["look_down"] = movement("look_down", 48, False, 3, "sineInOut", {
        "hip": [K(0), K(12, y=-1), K(36, y=-1), K(48)],
        "body": [K(0), K(12, r=8), K(36, r=8), K(48)],
        "head": [K(0), K(12, r=20), K(36, r=20), K(48)],
        "arm_front": [K(0), K(12, r=-18), K(36, r=-18), K(48)],
        "arm_back": [K(0), K(12, r=12), K(36, r=12), K(48)],
    })
    # Hurt, then she topples backwards about her feet and lies still.
    m["die"] = movement("die", 48, False, 4, "quadOut", {
        "root": [K(0), K(6, y=5), K(30, r=-78, x=-6, y=17, e="quadIn"), K(38, r=-72, x=-8, y=19),
                 K(48, r=-78, x=-8, y=17)],
        "leg_front": [K(0), K(6, r=-20), K(30, r=-35), K(48, r=-30)],
        "leg_back": [K(0), K(6, r=10), K(30, r=-10), K(48, r=-6)],
        "body": [K(0), K(6, r=-8), K(30, r=4), K(48, r=4)],
        "arm_front": [K(0), K(6, r=-150), K(30, r=-100), K(48, r=-95)],
        "arm_back": [K(0), K(6, r=-130), K(30, r=-60), K(48, r=-55)],
        "head": [K(0, d=HURT), K(6, r=-10, d=HURT), K(30, r=10, d=HURT), K(40, r=8, d=CLOSED),
                 K(48, r=8, d=CLOSED)],
        "scarf_tail": [K(0, r=10), K(6, r=100), K(30, r=60), K(48, r=40)],
    })
    # A hop with both arms up, a twirl, and she stays cheering.
    m["win"] = movement("win", 64, False, 4, "quadOut", {
        "root": [K(0), K(10, e="quadOut"), K(20, y=16, e="quadIn"), K(30), K(38, e="sineInOut"),
                 K(44, y=8, sx=-1, e="sineInOut"), K(50), K(64)],
        "hip": [K(0), K(8, y=-3), K(12), K(28, y=-2), K(32), K(64)],
        "leg_front": [K(0), K(8, r=-8), K(14, r=-30), K(24, r=-10), K(30), K(64)],
        "leg_back": [K(0), K(8, r=8), K(14, r=25), K(24, r=8), K(30), K(64)],
        "body": [K(0), K(8, r=4), K(16, r=-4), K(64, r=-2)],
        "arm_front": [K(0), K(8, r=-20), K(16, r=-132), K(40, r=-120), K(64, r=-135)],
        "arm_back": [K(0), K(8, r=10), K(16, r=128), K(40, r=118), K(64, r=130)],
        "head": [K(0), K(8, r=4), K(16, r=-10, d=HAPPY), K(64, r=-8, d=HAPPY)],
        "scarf_tail": [K(0, r=10), K(16, r=120), K(24, r=60), K(40, r=80), K(64, r=50)],
    })
    # The story's end: she looks to the sky, reaches up, a butterfly leaves her
    # hand and she lowers her head with her eyes closed.
    m["ending"] = movement("ending", 150, False, 6, "sineInOut", {
        "head": [K(0), K(30, r=-22), K(60, r=-22, d=CLOSED), K(64, r=-22), K(100, r=-22), K(120, r=6, d=CLOSED),
                 K(150, r=8, d=CLOSED)],
        "arm_front": [K(0), K(40, r=-128), K(60, r=-116), K(75, r=-128), K(90, r=-116), K(110, r=-20),
                      K(150, r=-15)],
        "arm_back": [K(0), K(40, r=-10), K(110, r=-25), K(150, r=-28)],
        "body": [K(0), K(30, r=-4), K(100, r=-4), K(120, r=4), K(150, r=5)],
        "scarf_tail": [K(0, r=5), K(40, r=40), K(70, r=70), K(100, r=45), K(150, r=20)],
        "butterfly": [K(0, x=12 - BUTTERFLY_HOME[0], y=74 - BUTTERFLY_HOME[1], d=-1, e="none")] +
                     flight([(40, 12, 74, 255), (80, 30, 110, 255), (120, 20, 150, 200), (150, 56, 178, 0)]),
    })
    # Her first sight of the butterfly: it comes down, circles her head and
    # hovers in front of her; she follows it with her eyes and reaches out.
    m["look_butterfly"] = movement("look_butterfly", 100, False, 4, "sineInOut", {
        "butterfly": flight([(0, 70, 130, 255), (30, 34, 96, 255), (55, 8, 114, 255), (70, 16, 124, 255),
                             (100, 30, 106, 255)]),
        "head": [K(0, r=-20), K(30, r=-8), K(55, r=-24), K(70, r=-16), K(80, r=-18, d=HAPPY),
                 K(100, r=-18, d=HAPPY)],
        "arm_front": [K(0), K(50), K(75, r=-110), K(100, r=-105)],
        "body": [K(0), K(55, r=-4), K(100, r=-3)],
        "scarf_tail": [K(0, r=4), K(50, r=12), K(100, r=6)],
    })
    # Starts on look_butterfly's last pose: the butterfly flies off, she settles.
    m["look_butterfly_end"] = movement("look_butterfly_end", 40, False, 4, "sineInOut", {
        "butterfly": flight([(0, 30, 106, 255), (30, 90, 170, 0), (40, 90, 170, 0)]),
        "head": [K(0, r=-18, d=HAPPY), K(20, r=-22, d=HAPPY), K(40)],
        "arm_front": [K(0, r=-105), K(20, r=-120), K(40)],
        "body": [K(0, r=-3), K(40)],
        "scarf_tail": [K(0, r=6), K(40, r=4)],
    })
    return m


def title_movements():
    m = {}
    # The title screen: a butterfly flies in, rests on her raised hand, and
    # goes up again; the title leaves when this ends.
    m["main_scene"] = movement("main_scene", 180, False, 0, "sineInOut", {
        "butterfly": flight([(0, -150, 120, 255), (40, -60, 140, 255), (80, 20, 110, 255), (105, 21, 60, 255)]) +
                     [K(115, x=21 - BUTTERFLY_HOME[0], y=60 - BUTTERFLY_HOME[1], d=1, e="none"),
                      K(130, x=21 - BUTTERFLY_HOME[0], y=60 - BUTTERFLY_HOME[1], d=0, e="none")] +
                     flight([(140, 21, 60, 255), (180, 70, 160, 255)], start_open=False),
        "head": [K(0), K(40, r=-10), K(60, r=-16, d=CLOSED), K(64, r=-16), K(80, r=-20), K(110, r=-6, d=HAPPY),
                 K(140, r=-6, d=HAPPY), K(170, r=-20), K(180, r=-22)],
        "arm_front": [K(0, r=-3), K(80, r=3), K(105, r=-100), K(140, r=-100), K(170, r=-140), K(180, r=-135)],
        "arm_back": [K(0, r=3), K(90, r=-3), K(180, r=4)],
        "body": [K(0), K(60, y=-0.8), K(105, r=-3), K(180, r=-4)],
        "scarf_tail": [K(0, r=4), K(45, r=12), K(90, r=2), K(135, r=14), K(180, r=6)],
    })
    # The guide that flies from a dialog to the button it means: the butterfly
    # alone, beating its wings in place; the girl is hidden.
    hover = []
    for n, f in enumerate(range(0, 49, 4)):
        bob = 4.0 * math.sin(2 * math.pi * f / 48)
        hover.append(K(f, x=-BUTTERFLY_HOME[0], y=46 - BUTTERFLY_HOME[1] + bob, r=6 * math.sin(2 * math.pi * f / 24),
                       d=n % 2, e="linear"))
    hover[-1] = dict(hover[0], frame=48)
    bones = {bone: [K(0, d=-1)] for bone in GIRL_BONES}
    bones["butterfly"] = hover
    m["gravity_butterfly_2"] = movement("gravity_butterfly_2", 48, True, 0, "linear", bones)
    return m


SKINNED = ["idle", "move", "jump", "fall", "push", "look_upon", "look_down", "die", "win", "ending",
           "look_butterfly", "look_butterfly_end"]
NO_CHAPTER_3 = ("die", "win")


def skinned(base, index):
    # The accent bones show the skin's pictures on every key, since a key that
    # names no picture shows the bone's setup one.
    out = copy.deepcopy(base)
    for bone in ACCENT_BONES:
        keys = out["bones"].setdefault(bone, [K(0)])
        for key in keys:
            key["display"] = index
    return out


def chapter3_variant(variant):
    # Chapter 3 asks for "_1" after the skin, for the hero in control only: the
    # same key frames with the wisp over her head, so that the player tells her
    # from her clone. It bobs once a loop, and stays still in a single play.
    out = copy.deepcopy(variant)
    out["name"] = variant["name"] + "_1"
    d = variant["duration"]
    if variant["loop"]:
        out["bones"]["wisp"] = [K(0, d=0), K(d // 2, y=3, d=0), K(d, d=0)]
    else:
        out["bones"]["wisp"] = [K(0, d=0)]
    return out


def all_movements():
    base = base_movements()
    out = []
    for name in SKINNED:
        for index, (suffix, _) in enumerate(SKINS):
            variant = skinned(base[name], index)
            variant["name"] = name + suffix
            out.append(variant)
            if name not in NO_CHAPTER_3:
                out.append(chapter3_variant(variant))
    title = title_movements()
    out.extend(title.values())
    # The title shows her in the player's skin as well.
    for index, (suffix, _) in enumerate(SKINS):
        if suffix:
            variant = skinned(title["main_scene"], index)
            variant["name"] = "main_scene" + suffix
            out.append(variant)
    return out


def check_movements(movements):
    names = [m["name"] for m in movements]
    if len(names) != len(set(names)):
        raise ValueError("movement names repeat")
    bone_names = {b[0] for b in BONES}
    for m in movements:
        for bone, keys in m["bones"].items():
            if bone not in bone_names:
                raise ValueError("%s: no bone %r" % (m["name"], bone))
            frames = [k["frame"] for k in keys]
            if frames != sorted(set(frames)) or frames[0] < 0 or frames[-1] > m["duration"]:
                raise ValueError("%s/%s: key frames %r out of order or range" % (m["name"], bone, frames))
            if m["loop"]:
                # A loop never shows its last frame, so it must equal the first.
                a = {k: v for k, v in keys[0].items() if k not in ("frame", "tweenEasing")}
                b = {k: v for k, v in keys[-1].items() if k not in ("frame", "tweenEasing")}
                if len(keys) > 1 and (a != b or frames[-1] != m["duration"] or frames[0] != 0):
                    raise ValueError("%s/%s: a loop must end on its first key" % (m["name"], bone))


# ---- output --------------------------------------------------------------------

def pack(pics, width=256):
    # Shelf packing in sheet order, one pixel apart.
    x = y = shelf = 0
    rects = []
    for name, pic in pics.items():
        if x + pic.w > width:
            x, y, shelf = 0, y + shelf + 1, 0
        rects.append((name, x, y, pic.w, pic.h))
        x += pic.w + 1
        shelf = max(shelf, pic.h)
    height = 1
    while height < y + shelf:
        height *= 2
    sheet = Canvas(width, height)
    for name, x, y, w, h in rects:
        sheet.paste(pics[name].canvas, x, y)
    return sheet, rects


def armature_json(pics, displays, movements):
    bones = []
    for name, parent, x, y, z in BONES:
        bone = {"name": name}
        if parent:
            bone["parent"] = parent
        if x:
            bone["x"] = x
        if y:
            bone["y"] = y
        if z:
            bone["z"] = z
        if name in displays:
            bone["displays"] = [{"frame": n, "pivot": pics[n].pivot()} for n in displays[name]]
            if name in HIDDEN_BONES:
                bone["display"] = -1
        bones.append(bone)

    def dumps(v):
        return json.dumps(v, separators=(", ", ": "))

    # One bone per line and one movement per block keep the file readable in a diff.
    lines = ['{', '  "version": 1,', '  "sheets": ["hero.plist"],', '  "armatures": [', '    {',
             '      "name": "hero",', '      "bones": [']
    lines.append(",\n".join("        " + dumps(b) for b in bones))
    lines.append('      ],')
    lines.append('      "movements": [')
    blocks = []
    for m in movements:
        head = {k: m[k] for k in ("name", "duration", "loop", "durationTo", "tweenEasing")}
        text = "        " + dumps(head)[:-1] + ', "bones": [\n'
        text += ",\n".join('          {"name": %s, "frames": %s}' % (json.dumps(bone), dumps(keys))
                           for bone, keys in m["bones"].items())
        text += "\n        ] }"
        blocks.append(text)
    lines.append(",\n".join(blocks))
    lines.append('      ]')
    lines.append('    }')
    lines.append('  ]')
    lines.append('}')
    return "\n".join(lines) + "\n"


def main():
    pics, displays = pictures()
    box = setup_box(pics, displays)
    if tuple(float(v) for v in box) != BOX:
        print("hero_armature: the setup pose covers %r, not %r" % (box, BOX), file=sys.stderr)
        return 1
    movements = all_movements()
    try:
        check_movements(movements)
    except ValueError as e:
        print("hero_armature: " + str(e), file=sys.stderr)
        return 1
    sheet, rects = pack(pics)
    write_png(os.path.join(OUT, "hero.png"), sheet)
    write_text(os.path.join(OUT, "hero.plist"), sheet_plist(rects, "hero.png", (sheet.w, sheet.h)))
    write_text(os.path.join(OUT, "hero.ExportJson"), armature_json(pics, displays, movements))
    print("hero_armature: %d pictures, %d movements, setup box %r" % (len(pics), len(movements), box))
    return 0


if __name__ == "__main__":
    sys.exit(main())
