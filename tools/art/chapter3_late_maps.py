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

# 3-6, the door held by standing in it. Three rooms cut by two gates (16 and
# 40), and both heroes start in the first: the plate of gate 16 (12) lies on
# their side, so whoever holds it stays behind, unless the one who went
# through waits in the doorway: a gate never moves its blocks from under her
# feet, and the other steps off the plate and follows. The gate shuts behind
# them once both are through.
#   Room one: the hero (3) and the clone (6); the notch two deep on 9 is a
#   wall in white, behind which the first piece lies (white 54, over the
#   start: a flip there and back).
#   Room two: a stone circle of four pillars under a roof (24-27), one gap
#   of two raised pillars travelling along it, which each of them follows
#   across; the hollow under it closes the white corridor there. A key (30,
#   a check point); the plate of gate 40 (35): one holds it, the other goes
#   on.
#   Room three: a spike pit bridged by schedule blocks (45-47), a wall two high
#   (50) with the second piece on it, passed through the white world, and the
#   destination (52).
DRAWING_3_6_1 = ["................#.......................#..............."] * 14 + [
    "................#.....########..........#...............",  # 9
    "................#.....########..........#...............",  # 8
    "................#.....########..........#...............",  # 7
    "#...............#.......................#.........R....#",  # 6
    "#.................................................#....#",  # 5
    "#.pH..C.....S.s....f..........K.t..S.p.....f......#.Dp.#",  # 4
    "#########.######.#######################.####EEE########",  # 3
    "#########.######.#######....############.####...########",  # 2
    "########################....#################XXX########",  # 1
    "########################....############################",  # 0
]

# 3-7, the grower that fills one world and opens the other (3-7-1), and the
# stone circle crossed by both (3-7-2).
# 3-7-1: a slab (20-40, rows 8-13) hangs over a passage four high; in white it
# is a cavern under the corridor's floor, and the destination stands on the
# slab's top (38), reached only by a flip from the cavern's floor. The lever on
# the far side (45) makes the grower (30) fill the passage from the ground to
# the slab: in black it shuts the way back behind whoever pulled it; in white
# it digs a shaft through the corridor's floor into the cavern (white 25),
# where the one who stayed behind drops in. The white corridor is closed
# beside the shaft (the hollow under 31) and at the far side (under 41), so
# the one who pulled the lever never reaches it.
#   Before the slab: a step (7), a spike on the flat (12), a notch two wide
#   (16-17). The clone waits in the white corridor (white 50). The far side: a
#   key (43, a check point), the lever, a spike pit bridged by schedule blocks
#   (48-50) and the second piece (53). The first piece is at the cavern's far
#   end (white 34), back from the landing.
DRAWING_3_7_1 = ["." * 56] * 9 + [
    ".........................s.......t....D.................",  # 14
] + ["....................#####################..............."] * 6 + [
    "........................................................",  # 7
    "#......................................................#",  # 6
    "#......................................................#",  # 5
    "#.pH...#.s..X.t.........f..........p.......K.St......R.#",  # 4
    "################..##############################EEE#####",  # 3
    "###############################.#########.######...#####",  # 2
    "###############################.#########.######XXX#####",  # 1
    "###############################.#########.##############",  # 0
]

# 3-8, the last of the chapter: everything at once.
# 3-8-1: a gate, then a slab with its grower, as in 3-5 and 3-7, and what
# comes between. Gate 14's plate is in the white corridor behind it (white
# 44), where the clone waits (white 46): she holds it while the hero comes
# through. Past the slab's passage (23-45, rows 8-13 over a passage four high,
# seven high on 36-39) the far side is black only (hollow under its floor,
# 46-62): the lever (56) stands on a ledge two high that only the box (50)
# pushed against it lets her climb, and there is no white world to go round
# by; a one-way door (47) lets her onto it and never back. The lever makes the
# grower (33) shut the passage behind her and dig a
# shaft into the cavern under the white corridor (white 30, the white
# corridor closed beside it by the hollow under 34); the one still in white
# drops in, follows the gap of a white stone circle that travels her way
# (white 24-27, under the roof that the passage's taller stretch makes), and
# flips from the cavern's floor (white 20) onto the slab's top, where the
# destination stands (44). A key on the far side (48) is a check point.
#   The first piece is at the cavern's far end (white 38), back from the
#   landing; the second on the wall two high on 9, through its white pit.
DRAWING_3_8_1 = ["..............#................................................."] * 9 + [
    "..............#...............t.......s.....D...................",  # 14
    "..............#........#######################..................",  # 13
    "..............#........#######################..................",  # 12
    "..............#........#######################..................",  # 11
    "..............#........#############....######..................",  # 10
    "..............#........#############....######..................",  # 9
    "..............#........#############....######..................",  # 8
    "..............#.................................................",  # 7
    "#........R....#.........................................S......#",  # 6
    "#........#.............................................##......#",  # 5
    "#.pH..s..#..t....f...s......t............p.....YK.O.f..##...s..#",  # 4
    "##############.#################################################",  # 3
    "##############.###################.###########.................#",  # 2
    "##################################.###########.................#",  # 1
    "##################################.###########.................#",  # 0
]

# 3-8-2: the last stretch. A spike pit five wide (11-15) stops the hero; in
# white it is a wall that shuts the clone into a pocket (white 28-31), where
# the lever of the grower over the pit lies (white 30): pulled, it builds the
# hero's bridge and digs the wall away, under the white copies of the spikes,
# which still hang from its top. Then a stone circle of five pillars under a
# roof (20-24), all raised together every third beat, which both cross; the
# plate (28) of the gate (33), past a one-way door (30): one holds it, the
# other goes through to the destination (44). The hollows under the circle and
# the door close the white corridor.
#   The first piece is on the step behind the start (1); the second in the
#   white world past the gate (white 10), back from the destination.
DRAWING_3_8_2 = [".................................#.............."] * 14 + [
    "..................#########......#..............",  # 9
    "..................#########......#..............",  # 8
    "..................#########......#..............",  # 7
    "#................................#.............#",  # 6
    "#P.............................................#",  # 5
    "##.pH...s........t.........fS.Y......s...p..D..#",  # 4
    "###########.....#################.##############",  # 3
    "###########.....####.....#####.##.##############",  # 2
    "###########XXXXX####.....#####.#################",  # 1
    "####################.....#####.#################",  # 0
]

CHAPTER_3_LATE = [
    {"name": "3_5_1", "drawing": DRAWING_3_5_1,
     "white": [(3, "tuft"), (12, "stone"), (25, "flower"), (40, "tuft")],
     "props": {(21, 4): [("switchID", "int", "2")]},
     "white_objects": [(30, "C"), (22, "S", [("switchID", "int", "1")])],
     "rects": [gate(14, 4, 1), gate(30, 4, 2),
               ("black", "stonehenge", 36, 4, 3, 3, [("code", "string", "d"), ("cycleDuration", "float", "2")])]},
    {"name": "3_6_1", "drawing": DRAWING_3_6_1,
     "white": [(6, "tuft"), (20, "stone"), (33, "flower"), (44, "tuft")],
     "props": {(35, 4): [("switchID", "int", "2")]},
     "white_objects": [(54, "P")],
     "rects": [gate(16, 4, 1), gate(40, 4, 2),
               ("black", "stonehenge", 24, 4, 4, 3, [("code", "string", "b"), ("cycleDuration", "float", "1.5")])]},
    {"name": "3_7_1", "drawing": DRAWING_3_7_1,
     "white": [(6, "tuft"), (30, "flower"), (47, "stone")],
     "props": {(45, 4): [("switchType", "int", "0")]},
     "white_objects": [(50, "C"), (34, "P")],
     "rects": [("black", "grower", 30, 4, 1, 4, [("switchID", "int", "1")])]},
    {"name": "3_8_1", "drawing": DRAWING_3_8_1,
     "white": [(5, "tuft"), (33, "stone"), (52, "flower")],
     "props": {(56, 6): [("switchType", "int", "0")]},
     "white_objects": [(46, "C"), (44, "S", [("switchID", "int", "2")]), (38, "P")],
     "rects": [gate(14, 4, 2), ("black", "grower", 33, 4, 1, 4, [("switchID", "int", "1")]),
               ("white", "stonehenge", 24, 10, 4, 3, [("code", "string", "e"), ("cycleDuration", "float", "1.5")])]},
    {"name": "3_8_2", "drawing": DRAWING_3_8_2,
     "white": [(6, "tuft"), (22, "stone"), (40, "flower")],
     "props": {(28, 4): [("switchID", "int", "2")]},
     "white_objects": [(31, "C"), (30, "S", [("switchType", "int", "0")]), (10, "R")],
     "rects": [("black", "grower", 11, 2, 5, 2, [("switchID", "int", "1")]), gate(33, 4, 2),
               ("black", "stonehenge", 20, 4, 5, 3, [("code", "string", "c"), ("cycleDuration", "float", "2.4")])]},
]
