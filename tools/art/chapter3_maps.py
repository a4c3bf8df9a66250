# The drawings of chapter 3's first four levels, read by level_maps.py, which
# writes their maps to content/map. Marks as level_maps.py describes them, and
# this chapter's own below (MARKS); white-world decorations and objects go by
# white column (counted from the white map's left, W - 1 - x for black column
# x) and stand on the white ground there. An entry of "white_objects" may carry
# the object's own properties as a third member, and "props" gives a drawn
# black object its own, by cell. "rects" are the objects laid over whole cells
# (stone walls, stone circles, growers, deformers): (world, name, column, row,
# width, height, properties), the cell counted from the bottom-left.
#
# Chapter 3 is the clone's: each section holds a second hero ('C' in a drawing,
# or in "white_objects" when she stands in the white world), and Y passes
# control between the two.

# The chapter's own marks, each a kind of object as level_maps.OBJECTS has them.
MARKS = {
    # A lever that turns its switch on at the first touch and off at the next.
    "W": {"name": "common_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
          "props": [("switchType", "int", "0"), ("switchID", "int", "2")], "place": "ground"},
    # A one-way door two cells high that lets her through leftwards only.
    "y": {"name": "one_side_door", "picture": "art/trigger/door.png", "size": (32, 128), "props": [],
          "place": "ground"},
    # The clone's tip shown from the start (the lesson of the swap, where no
    # item brings it).
    "k": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "3"), ("isShow", "int", "1")], "place": "air"},
}

# 3-1, the clone. Flipping is open; the clone is locked in this section until
# the clone item is taken.
#   1-2 a step behind the start with the first piece on it; 9 the clone item,
#   which shows the clone's tip; 14-16 a wall from the ground to the top of the
#   map that no jump clears, and in the white world a chasm three wide down to
#   a floor of spikes (the white copies of the spikes drawn on the wall's top):
#   she passes neither. Her clone waits beyond it in the white world (white
#   column 27, black 20): the swap turns the worlds to her.
#   Beyond the wall, in white: a bump (the notch on black 23), a pit two deep
#   (the pillar on black 29), a key (white 13, a check point) and the
#   destination (white 6). The second piece is on top of the black pillar on
#   29: the clone drops into its white pit and flips from the pit's floor.
DRAWING_3_1_1 = [
    "................................................",  # 23
    "..............XXX...............................",  # 22: spikes whose white copies floor the chasm
] + ["..............###..............................."] * 14 + [
    ".........c....###...............................",  # 7
    "#.............###............R.................#",  # 6
    "#P............###............#.................#",  # 5
    "###..H.p.L..s.###.....t......#.....f......s....#",  # 4
    "#######################.########################",  # 3
] + ["#" * 48] * 3

# 3-1-2, the clone holds a plate: the pit on 16-24 is too wide to jump, with
# spikes at its foot three deep (in white it is a wall three high). A
# deformer block in the pit's top row on 20 slides a bridge across it while
# the hold plate on 11 is down, and takes it back when the plate comes up. Both
# heroes start in the black world, the clone on 6: she walks onto the plate
# and stays there while the hero, swapped back, crosses. The level's pieces
# are in its first section.
DRAWING_3_1_2 = ["." * 48] * 16 + [
    "........k.......................................",  # 7: the clone's tip
    "#..............................................#",  # 6
    "#.......................................bb.....#",  # 5
    "#..H..C.s..S.....................t......Bb.D...#",  # 4
    "################.........#######################",  # 3
    "################.........#######################",  # 2
    "################XXXXXXXXX#######################",  # 1
    "################################################",  # 0
]

# 3-2, growers and stone walls: a relay between the two heroes across a wall
# that neither passes. The ground is six blocks deep, so that the white world
# is a corridor six blocks high along the map's top.
#   22-24 a wall from the ground to the top of the map; in white a chasm three
#   wide with spikes at its foot (the white copies of the spikes on its top).
#   The hero's side, 0-21: the lever on 4 grows the grower over the spike pit
#   on 30-33, across the wall: its rising blocks take the white wall that the
#   pit is in the white world away, and the clone, who waits there (white 20),
#   walks on under the pit's spikes. Her lever (white 11) crumbles the stone
#   wall on 6-7, after which the hero jumps the spike pit on 8 (it keeps the
#   white corridor closed at the stone wall), passes a key on 12 and turns the
#   lever on 14: it crumbles the clone's stone wall (white 8-9, standing in and
#   over the white pit that the black wall on 39 makes), and the clone jumps
#   that pit to the destination (white 3), past a key (white 13).
#   The first piece is in the white world on the hero's side (white 30), by a
#   flip after the spike pit; the second on the step on 28, by a flip of the
#   clone to the black world at her start.
DRAWING_3_2_1 = [
    "................................................",  # 23
    "......................XXX.......................",  # 22: spikes whose white copies floor the chasm
] + ["......................###......................."] * 13 + [
    "#.....................###..............#.......#",  # 8
    "#.....................###...R..........#....bb.#",  # 7
    "#.H.W.....s.K.W..t....###.p.#......f...#....Bb.#",  # 6
] + [
    "########.#####################....##############",  # 5
] * 4 + [
    "########X#####################XXXX##############",  # 1: the pits' spikes
    "################################################",  # 0
]

# 3-3, one-way doors and a gate: a box holds the first plate, the clone the
# second. Ground four blocks deep.
#   5 a box, pushed onto the hold plate on 7, keeps the bridge over the spike
#   pit on 18-26 out (the deformer in its top row on 22, as in 3-1-2); the
#   one-way door on 10 lets the heroes through rightwards and never the box.
#   15 a wall three high, crossed in the white world (a pit one wide there):
#   flip on 11-14 and back on 16-17. Beyond the bridge a key on 28 and a hold
#   plate on 30 that opens the gate on 37 while it is held: a deformer whose
#   wall stands in a notch of the floor (36-38) and lies flat in it when open.
#   The spike pit on 39 keeps the white corridor closed at the gate. Both
#   heroes cross; one holds the plate and the other goes through the gate to
#   the destination on 43.
#   The first piece is in the white world beyond the bridge (white 12), by a
#   flip; the second on top of the wall on 15: drop into its white pit and flip
#   from the pit's floor.
#   A box pushed back against the edge wall is lost; the spike pit or the
#   pause menu's restart starts the section again.
DRAWING_3_3_1 = ["." * 48] * 16 + [
    "#..............R...............................#",  # 7
    "#..............#...............................#",  # 6
    "#..............#.........................bb....#",  # 5
    "#.HC.O.S..Y.p..#.t..........K.S..f.......BbD...#",  # 4
    "##################.........#########....########",  # 3: the pit, the gate's notch
    "##################.........############.########",  # 2
    "##################XXXXXXXXX############X########",  # 1: the pits' spikes
    "################################################",  # 0
]

# Deformer shapes of this chapter, drawn as level_maps.write_shape wants them.
SHAPES = {
    # The bridge folded into the deformer's own cell: one block in the air.
    "bridge_in": [
        "#",
    ],
    # The bridge out, nine cells long, the deformer's cell in its middle.
    "bridge_out": [
        "#########",
    ],
    # A gate: a wall standing in a notch of the floor, three blocks above it,
    # the deformer's cell in the wall's middle...
    "gate_shut": [
        "...",
        ".#.",
        ".#.",
        ".#.",
        ".#.",
    ],
    # ... and the same blocks lying in the notch: the way is flat.
    "gate_open": [
        "...",
        "...",
        "...",
        "...",
        "###",
    ],
}

CHAPTER_3 = [
    {"name": "3_1_1", "drawing": DRAWING_3_1_1,
     "white": [(3, "tuft"), (10, "stone"), (21, "flower"), (36, "tuft"), (42, "sprout")],
     "white_objects": [(27, "C"), (13, "K"), (6, "D")]},
    {"name": "3_1_2", "drawing": DRAWING_3_1_2,
     "white": [(5, "tuft"), (14, "stone"), (36, "flower"), (43, "tuft")],
     "rects": [("black", "deformer", 20, 3, 1, 1, [("states", "string", "bridge_in,bridge_out"),
                                                   ("switchID", "int", "1")])]},
    {"name": "3_2_1", "drawing": DRAWING_3_2_1,
     "white": [(4, "tuft"), (16, "stone"), (28, "flower"), (34, "sprout"), (42, "tuft")],
     # The hero's second lever crumbles the clone's stone wall.
     "props": {(14, 6): [("switchID", "int", "4")]},
     "white_objects": [(20, "C"), (30, "P"), (13, "K"), (11, "W", [("switchID", "int", "3")]), (3, "D")],
     "rects": [("black", "stone", 6, 6, 2, 3, [("switchID", "int", "3")]),
               ("black", "grower", 30, 2, 4, 4, [("switchID", "int", "2")]),
               ("white", "stone", 8, 15, 2, 6, [("switchID", "int", "4")])]},
    {"name": "3_3_1", "drawing": DRAWING_3_3_1,
     "white": [(3, "tuft"), (19, "stone"), (34, "flower"), (41, "sprout")],
     "props": {(30, 4): [("switchID", "int", "2")]},
     "white_objects": [(12, "P")],
     "rects": [("black", "deformer", 22, 3, 1, 1, [("states", "string", "bridge_in,bridge_out"),
                                                   ("switchID", "int", "1")]),
               ("black", "deformer", 37, 5, 1, 1, [("states", "string", "gate_shut,gate_open"),
                                                   ("switchID", "int", "2")])]},
]
