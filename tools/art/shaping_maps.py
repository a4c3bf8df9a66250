#!/usr/bin/env python3
# Writes what the terrain-shaping objects need: the deformers' shape maps
# (content/data/deformer_state_NAME.tmx) and the test sections of stone walls,
# stone circles, growers and deformers (tests/assets/map). The sections are
# drawn and written by level_maps.py's rules; the shaping objects, which are
# rectangles over cells rather than pictures, are its "rects", added to the
# trigger group of the map they stand in.
#   shaping_maps.py [--root DIR] [--overwrite FILE]...   (as level_maps.py: DIR
#       instead of the repository; a map edited since it was written is not
#       written over unless named)
import os
import sys

import level_maps

TILE = level_maps.TILE

# ---- shape maps ----------------------------------------------------------------
# Drawn upright, '#' a cell of the shape; the middle tile is the deformer's own
# cell, so both sides are odd (level_maps.write_shape writes them; the chapters'
# own shapes are in their drawings' files).
SHAPES = {
    # A wall two blocks high standing in a notch of the floor.
    "closed": [
        ".#.",
        ".#.",
        ".#.",
    ],
    # The same blocks lying in the floor's notch: the way is flat.
    "open": [
        "...",
        "...",
        "###",
    ],
}
# ---- the test sections ----------------------------------------------------------
# The turntable that drives a deformer ('N' in the drawings), a tile object like
# the drawings' others.
TURNTABLE = {"name": "deformer_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
             "props": [("switchType", "int", "1"), ("switchID", "int", "3")], "place": "ground"}
if level_maps.OBJECTS.setdefault("N", TURNTABLE) is not TURNTABLE:
    raise SystemExit("shaping_maps: level_maps.py gives the mark 'N' to another object; pick another for the turntable")
if "N" not in level_maps.OBJECT_ORDER:
    level_maps.OBJECT_ORDER += "N"

# 1-5-5, a stone wall: three blocks high and two wide on 20-21, sealed until
# the hold switch on 1, behind the hero, is pressed. Walking left over the
# switch to the key on 0 (a check point, taken while the wall crumbles) and
# back right she finds the wall gone; walking right at once she is held in
# front of it.
DRAWING_1_5_5 = ["." * 48] * 19 + [
    "KS.H..p....................s...........D........",  # 4
] + ["#" * 48] * 4

# 1-5-6, a stone circle: three pillars on 19-21 under a roof four blocks thick
# (rows 7-10 over 15-25), raised and dropped together every two seconds. She
# waits beside the first pillar while they are down and walks under them while
# they are up; standing under one as it drops she is crushed.
DRAWING_1_5_6 = ["." * 48] * 13 + ["..............." + "#" * 11 + "." * 22] * 4 + ["." * 48] * 2 + [
    "...H..p.....................s..........D........",  # 4
] + ["#" * 48] * 4

# 1-5-7, a grower: a pit four wide and four deep on 20-23, filled row by row by
# the grower over it when she crosses the hold switch on 10. The key on 11 is a
# check point taken while the rows are still rising: recovering the section
# shows the pit filled at once in black and opened in white.
DRAWING_1_5_7 = ["." * 48] * 19 + [
    "...H..p...SK...........................D........",  # 4
    "####################....########################",  # 3
    "####################....########################",  # 2
    "####################....########################",  # 1
    "####################....########################",  # 0
]

# 1-5-8, a deformer on (24, 4): its first shape is a wall two high standing in
# a notch of the floor (23-25 on row 3), its second lies flat in the notch.
# Crossing the turntable on 10 changes the shape, and she walks on; the key on
# 12 is a check point taken after the change.
DRAWING_1_5_8 = ["." * 48] * 19 + [
    "...H..p...N.K..........................D........",  # 4
    "#######################...######################",  # 3
] + ["#" * 48] * 3

SECTIONS = [
    {"name": "1_5_5", "drawing": DRAWING_1_5_5, "white": [(8, level_maps.TUFT), (36, level_maps.STONE)],
     "rects": [("black", "stone", 20, 4, 2, 3, [("switchID", "int", "1")])]},
    {"name": "1_5_6", "drawing": DRAWING_1_5_6, "white": [(8, level_maps.TUFT), (40, level_maps.STONE)],
     "rects": [("black", "stonehenge", 19, 4, 3, 3, [("code", "string", "d"), ("cycleDuration", "float", "2")])]},
    {"name": "1_5_7", "drawing": DRAWING_1_5_7, "white": [(8, level_maps.TUFT), (40, level_maps.STONE)],
     "rects": [("black", "grower", 20, 0, 4, 4, [("switchID", "int", "1")])]},
    {"name": "1_5_8", "drawing": DRAWING_1_5_8, "white": [(8, level_maps.TUFT), (40, level_maps.STONE)],
     "rects": [("black", "deformer", 24, 4, 1, 1, [("switchID", "int", "3")])]},
]
for _section in SECTIONS:
    _section["test"] = True


def main(argv):
    root = level_maps.REPO
    args = list(argv)
    while args:
        if len(args) >= 2 and args[0] == "--root":
            root = args[1]
        elif len(args) >= 2 and args[0] == "--overwrite":
            level_maps.OVERWRITE.add(os.path.abspath(args[1]))
        else:
            print("usage: shaping_maps.py [--root DIR] [--overwrite FILE]...", file=sys.stderr)
            return 2
        args = args[2:]
    pictures = []
    try:
        for name, rows in SHAPES.items():
            level_maps.write_shape(name, rows, root)
        for section in SECTIONS:
            pictures += level_maps.build_section(section, root)
    except level_maps.DrawingError as e:
        print("shaping_maps: " + str(e), file=sys.stderr)
        return 1
    level_maps.copy_pictures(pictures, root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
