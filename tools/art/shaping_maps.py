#!/usr/bin/env python3
# Writes what the terrain-shaping objects need: the deformers' shape maps
# (content/data/deformer_state_NAME.tmx) and the test sections of stone walls,
# stone circles, growers and deformers (tests/assets/map). The sections are
# drawn and written by level_maps.py's rules; the shaping objects, which are
# rectangles over cells rather than pictures, are then added to the trigger
# group of the map they stand in.
#   shaping_maps.py [--root DIR]   (DIR instead of the repository)
import os
import sys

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
# The turntable that drives a deformer, a tile object like the drawings' others.
level_maps.OBJECTS.setdefault("Z", {"name": "deformer_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
                                    "props": [("switchType", "int", "1"), ("switchID", "int", "3")],
                                    "place": "ground"})
level_maps.OBJECT_ORDER += "" if "Z" in level_maps.OBJECT_ORDER else "Z"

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
    "...H..p...Z.K..........................D........",  # 4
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


def add_rects(path, rects, map_height):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head = 'nextobjectid="'
    start = text.index(head) + len(head)
    end = text.index('"', start)
    next_id = int(text[start:end])
    objects = "".join(rect_text(next_id + k, *r, map_height) for k, r in enumerate(rects))
    text = text[:start] + str(next_id + len(rects)) + text[end:]
    empty = ' <objectgroup id="4" name="trigger"/>\n'
    if empty in text:
        text = text.replace(empty, ' <objectgroup id="4" name="trigger">\n%s </objectgroup>\n' % objects)
    else:
        group = text.index(' <objectgroup id="4" name="trigger">')
        close = text.index(' </objectgroup>', group)
        text = text[:close] + objects + text[close:]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def check_rect(section, name, x, y, w, h):
    width, height = len(section["drawing"][0]), len(section["drawing"])
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise level_maps.DrawingError("%s: %s at (%d, %d) size %dx%d leaves the map" % (section["name"], name, x, y, w, h))


def main(argv):
    root = level_maps.REPO
    if len(argv) == 2 and argv[0] == "--root":
        root = argv[1]
    elif argv:
        print("usage: shaping_maps.py [--root DIR]", file=sys.stderr)
        return 2
    data = os.path.join(root, "content", "data")
    os.makedirs(data, exist_ok=True)
    for name, rows in SHAPES.items():
        path = os.path.join(data, "deformer_state_%s.tmx" % name)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(shape_text(rows, SHAPE_ICON))
        print("wrote", os.path.normpath(path))
    pictures = []
    try:
        for section in SECTIONS:
            pictures += level_maps.build_section(section, root)
            map_height = len(section["drawing"]) * TILE
            folder = os.path.join(root, "tests", "assets", "map")
            for world in ("black", "white"):
                rects = [r[1:] for r in section["rects"] if r[0] == world]
                for r in rects:
                    check_rect(section, *r[:5])
                if rects:
                    add_rects(os.path.join(folder, "%s_%s.tmx" % (section["name"], world)), rects, map_height)
    except level_maps.DrawingError as e:
        print("shaping_maps: " + str(e), file=sys.stderr)
        return 1
    level_maps.copy_pictures(pictures, root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
