#!/usr/bin/env python3
# Writes what the terrain-shaping objects need: the deformers' shape maps
# (content/data/deformer_state_NAME.tmx) and the test sections of stone walls,
# stone circles, growers and deformers (tests/assets/map). The sections are
# drawn and written by level_maps.py's rules; the shaping objects, which are
# rectangles over cells rather than pictures, are then added to the trigger
# group of the map they stand in.
#   shaping_maps.py [--root DIR] [--overwrite FILE]...   (as level_maps.py: DIR
#       instead of the repository; a map edited since it was written is not
#       written over unless named)
import contextlib
import io
import os
import sys
import tempfile

import level_maps

TILE = level_maps.TILE

# ---- shape maps ----------------------------------------------------------------
# Drawn upright, '#' a cell of the shape; the middle tile is the deformer's own
# cell, so both sides are odd.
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
SHAPE_ICON = "art/block/deformer_black.png"


def shape_text(rows, icon):
    height, width = len(rows), len(rows[0])
    csv = ",\n".join(",".join("1" if c == "#" else "0" for c in row) for row in rows) + "\n"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
            'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="2" nextobjectid="1">\n'
            ' <properties>\n  <property name="icon" value="%s"/>\n </properties>\n'
            ' <tileset firstgid="1" name="terrain" tilewidth="%d" tileheight="%d" tilecount="2" columns="2">\n'
            '  <image source="../map/tiles/terrain.png" width="%d" height="%d"/>\n </tileset>\n'
            ' <layer id="1" name="terrain" width="%d" height="%d">\n  <data encoding="csv">\n%s</data>\n </layer>\n'
            '</map>\n' % (width, height, TILE, TILE, icon, TILE, TILE, 2 * TILE, TILE, width, height, csv))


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


def rect_text(object_id, name, x, y, w, h, props, map_height):
    # Cells from the bottom-left; the file wants the top-left corner in points, y down.
    text = ('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"'
            % (object_id, name, x * TILE, map_height - (y + h) * TILE, w * TILE, h * TILE))
    if not props:
        return text + "/>\n"
    body = "".join('    <property name="%s" type="%s" value="%s"/>\n' % p for p in props)
    return text + ">\n   <properties>\n%s   </properties>\n  </object>\n" % body


def with_rects(text, rects, map_height):
    # The map's text with the rectangles added to its trigger group, numbered
    # on from its next object id.
    head = 'nextobjectid="'
    start = text.index(head) + len(head)
    end = text.index('"', start)
    next_id = int(text[start:end])
    objects = "".join(rect_text(next_id + k, *r, map_height) for k, r in enumerate(rects))
    text = text[:start] + str(next_id + len(rects)) + text[end:]
    empty = ' <objectgroup id="4" name="trigger"/>\n'
    if empty in text:
        return text.replace(empty, ' <objectgroup id="4" name="trigger">\n%s </objectgroup>\n' % objects)
    group = text.index(' <objectgroup id="4" name="trigger">')
    close = text.index(' </objectgroup>', group)
    return text[:close] + objects + text[close:]


def check_rect(section, name, x, y, w, h):
    width, height = len(section["drawing"][0]), len(section["drawing"])
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise level_maps.DrawingError("%s: %s at (%d, %d) size %dx%d leaves the map" % (section["name"], name, x, y, w, h))


def write_guarded(path, text, root):
    # As level_maps.py writes its maps: never over a map edited since.
    level_maps.guard_map(path, text, root)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    level_maps.write_stamp(path, text, root)
    print("wrote", os.path.normpath(path))


def build_section(section, root):
    # level_maps.py draws the section into a scratch root; the rectangles are
    # added to its text before the maps are written here.
    map_height = len(section["drawing"]) * TILE
    for r in section["rects"]:
        check_rect(section, *r[1:6])
    with tempfile.TemporaryDirectory() as scratch:
        with contextlib.redirect_stdout(io.StringIO()):
            pictures = level_maps.build_section(section, scratch)
        for world in ("black", "white"):
            name = "%s_%s.tmx" % (section["name"], world)
            with open(os.path.join(level_maps.section_folder(section, scratch), name), encoding="utf-8") as f:
                text = f.read()
            rects = [r[1:] for r in section["rects"] if r[0] == world]
            if rects:
                text = with_rects(text, rects, map_height)
            write_guarded(os.path.join(level_maps.section_folder(section, root), name), text, root)
    return pictures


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
            write_guarded(os.path.join(root, "content", "data", "deformer_state_%s.tmx" % name),
                          shape_text(rows, SHAPE_ICON), root)
        for section in SECTIONS:
            pictures += build_section(section, root)
    except level_maps.DrawingError as e:
        print("shaping_maps: " + str(e), file=sys.stderr)
        return 1
    level_maps.copy_pictures(pictures, root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
