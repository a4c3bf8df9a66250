# The drawings of chapter 3's later levels (3-5 to 3-8), read by level_maps.py,
# which writes their maps to content/map. Marks as level_maps.py describes
# them, and this file's own below (MARKS); white-world decorations and objects
# go by white column (W - 1 - x for black column x) and stand on the white
# ground there; an entry of "white_objects" may carry the object's own
# properties as a third member, and "props" gives a drawn black object its
# own, by cell. "rects" are the objects laid over whole cells (stone walls,
# stone circles, growers, deformers): (world, name, column, row, width,
# height, properties), the cell counted from the bottom-left.
#
# Every section holds the clone, a second hero ('C', or in "white_objects"
# when she stands in the white world); the clone is open from the start of
# each of these sections (the chapter's first section taught it), and Y passes
# control between the two.
#
# How the two worlds keep these puzzles honest. A gate (a deformer between the
# shapes "gate_shut" and "gate_open", under a wall that reaches the top of the
# map) closes both worlds at once: shut, it is a door two high over an empty
# slot in black and a bump two high in the white corridor, with the slot's
# cells under it; open, both worlds are flat there. So a section cut by gates
# is cut into rooms that neither world joins, and whoever holds a gate's plate
# stays in the room behind.

# ---- deformer shapes (data/deformer_state_NAME.tmx) ----
# Drawn upright, '#' a cell, centred on the deformer's own cell (the middle
# row): the door stands in its own cell and the one above; open, it has sunk
# into the two cells below.
SHAPES = {
    "gate_shut": [
        ".",
        "#",
        "#",
        ".",
        ".",
    ],
    "gate_open": [
        ".",
        ".",
        ".",
        "#",
        "#",
    ],
}

# ---- this file's own marks ----
MARKS = {}


def gate(x, y, switch_id):
    # A gate's deformer, standing in the door's lower cell.
    return ("black", "deformer", x, y, 1, 1, [("states", "string", "gate_shut,gate_open"),
                                              ("switchID", "int", str(switch_id))])


# 3-5, the plates held from the other world. Three rooms cut by two gates
# (14 and 30), each gate held open by a plate while someone stands on it.
#   Room one, the hero's: 1 a step behind the start with the first piece; 9 a
#   wall two high, passed through the white world (flip on 8, jump its white
#   pit, flip back on 10); the second piece on its top, reached by dropping
#   into its white pit and flipping from the pit's floor.
#   Room two: the clone stands in its white corridor (white 30); the plate of
#   gate 14 lies there too (white 22): she holds it while the hero comes
#   through. The plate of gate 30 is in black (21): one of them holds it while
#   the other goes on.
#   Room three: a stone circle of three pillars under a roof (36-38), dropped
#   and raised together every two seconds, before the destination (44); the
#   black floor under the circle is thin over a hollow, whose white mirror
#   closes the white corridor there.
DRAWING_3_5_1 = ["..............#...............#................."] * 14 + [
    "..............#...............#...#######.......",  # 9
    "..............#...............#...#######.......",  # 8
    "..............#...............#...#######.......",  # 7
    "#........R....#...............#................#",  # 6
    "#P.......#.....................................#",  # 5
    "###p.H..^#^.s.....t..S.....f..............s.D..#",  # 4
    "##############.###############.#################",  # 3
    "##############.###############.#####...#########",  # 2
    "####################################...#########",  # 1
    "####################################...#########",  # 0
]

CHAPTER_3_LATE = [
    {"name": "3_5_1", "drawing": DRAWING_3_5_1,
     "white": [(3, "tuft"), (12, "stone"), (25, "flower"), (40, "tuft")],
     "props": {(21, 4): [("switchID", "int", "2")]},
     "white_objects": [(30, "C"), (22, "S", [("switchID", "int", "1")])],
     "rects": [gate(14, 4, 1), gate(30, 4, 2),
               ("black", "stonehenge", 36, 4, 3, 3, [("code", "string", "d"), ("cycleDuration", "float", "2")])]},
]
