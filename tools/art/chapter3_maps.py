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

# The chapter's backdrop, a picture for each world (tools/art/backdrop_art.py).
BACKDROP = "art/bg/chapter_3_%s.png"

# The chapter's own marks, each a kind of object as level_maps.OBJECTS has them.
MARKS = {
    # A lever that turns its switch on at the first touch, for good (the
    # catalogue's own kind: for what opens once, stone walls and growers).
    "W": {"name": "common_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
          "props": [("switchType", "int", "0"), ("switchID", "int", "2")], "place": "ground"},
    # A lever that turns its switch on at one touch and off at the next.
    "I": {"name": "common_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
          "props": [("switchType", "int", "1"), ("switchID", "int", "1")], "place": "ground"},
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

# 3-1-2, a stone wall and its lever across the wall that parts the worlds (as
# in 3-1-1: from the ground to the top of the map on 22-24, a chasm with
# spikes at its foot in white). The hero's way to the destination on 19 is
# sealed by the stone wall on 12-13, which stands over the spike pit on 12
# (the pit keeps the white corridor closed there); the lever that crumbles it
# is on 41, across the wall, in the black world. Her clone waits in the white
# world (white 20, black 27): past the white pit of the wall on 34 she flips
# to the black world and pulls the lever; swapped back, the hero jumps the
# pit where the wall stood. The level's pieces are in its first section.
DRAWING_3_1_2 = [
    "................................................",  # 23
    "......................XXX.......................",  # 22: spikes whose white copies floor the chasm
] + ["......................###......................."] * 14 + [
    "........k.............###.......................",  # 7: the clone's tip
    "#.....................###.........#............#",  # 6
    "#...............bb....###.........#............#",  # 5
    "#..H..p..s......Bb.D..###...t.....#...f..W..p..#",  # 4
    "############.###################################",  # 3: the spike pit under the stone wall
    "############.###################################",  # 2
    "############X###################################",  # 1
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

# 3-3, deformers that answer one lever: the lever on 3, behind the heroes,
# toggles both bridges, the one over the spike pit on 12-20 (its deformer on
# 16, folded at the start) and the one over the pit on 29-37 (on 33, out at
# the start), so that one is out while the other is folded. A deformer never moves blocks from
# under a hero's feet: the clone stands on the first bridge while the hero
# turns the lever again, and both bridges are out. Ground four blocks deep;
# the pits are white walls that close the white corridor.
#   The first piece is in the white world between the pits (white 22), by a
#   flip there; the second on the pillar on 1 behind the start: drop into its
#   white pit and flip from the pit's floor. A key on 24.
DRAWING_3_3_1 = ["." * 48] * 15 + [
    "#...............................................",  # 8
    "#R.............................................#",  # 7
    "##.............................................#",  # 6
    "##......................................bb.....#",  # 5
    "##.I.H.C.p............s.K.t.............Bb.D.f.#",  # 4
    "############.........########.........##########",  # 3: the two pits
    "############.........########.........##########",  # 2
    "############XXXXXXXXX########XXXXXXXXX##########",  # 1: their spikes
    "################################################",  # 0
]

# 3-4, crushing stones, blocks on a timetable and a one-way platform, in a
# relay across the wall that parts the worlds (22 wide of black map on each
# side; the wall on 26-28, a chasm with spikes at its foot in white). Ground
# four blocks deep.
#   The hero's side: 6-12 a trench three deep whose floor is a single block
#   (no flip there, and in white it is a wall that closes the corridor); over
#   8-10 a roof, and under it three stone pillars that drop and rise together
#   every two seconds. Out of the trench there is only a one-way door laid
#   over 11-12 as a platform: she jumps up through it, stands on it and jumps
#   on to 13, a step lower than the ground. The lever on 16 crumbles the
#   clone's stone wall (white 20-21, in and over the white pit of the black
#   wall on 34); a key on 15.
#   The clone's side, in white from white 24: past that pit, the white pit of
#   the wall on 38-40, spiked, is bridged by blocks that come and go every two
#   seconds; a key (white 12) and her lever (white 10), which crumbles the
#   hero's stone wall on 18-19. The hero jumps the spike pit on 20 (it keeps
#   the white corridor closed at the stone wall) to the destination on 23.
#   The first piece is in the white world past the trench (white 39); the
#   second on top of the wall on 34, reached through its white pit once the
#   clone's stone wall is gone.
DRAWING_3_4_1 = [
    "........................................................",  # 23
    "..........................XXX...........................",  # 22: spikes whose white copies floor the chasm
] + ["..........................###..........................."] * 14 + [
    "..........................###.....R.....................",  # 7
    "#.........................###.....#...###..............#",  # 6
    "#.........................###.....#...###.........bb...#",  # 5
    "#.H.p...###....KW.....sD..###.t...#...###...f.....Bb.p.#",  # 4: the trench's roof on 8-10
    "######..###...######.###################################",  # 3: the trench, the spike pit
    "######.......#######.###################################",  # 2
    "######.......#######X###################################",  # 1
    "########################################################",  # 0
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
}

CHAPTER_3 = [
    {"name": "3_1_1", "drawing": DRAWING_3_1_1,
     "white": [(3, "tuft"), (10, "stone"), (21, "flower"), (36, "tuft"), (42, "sprout")],
     "white_objects": [(27, "C"), (13, "K"), (6, "D")]},
    {"name": "3_1_2", "drawing": DRAWING_3_1_2,
     "white": [(5, "tuft"), (14, "stone"), (31, "flower"), (43, "tuft")],
     "white_objects": [(20, "C")],
     "rects": [("black", "stone", 12, 2, 2, 5, [("switchID", "int", "2"), ("color", "int", "1")])]},
    {"name": "3_2_1", "drawing": DRAWING_3_2_1,
     "white": [(4, "tuft"), (19, "stone"), (28, "flower"), (34, "sprout"), (42, "tuft")],
     # The hero's second lever crumbles the clone's stone wall.
     "props": {(14, 6): [("switchID", "int", "4")]},
     "white_objects": [(20, "C"), (30, "P"), (13, "K"), (11, "W", [("switchID", "int", "3")]), (3, "D")],
     "rects": [("black", "stone", 6, 6, 2, 3, [("switchID", "int", "3"), ("color", "int", "1")]),
               ("black", "grower", 30, 2, 4, 4, [("switchID", "int", "2")]),
               ("white", "stone", 8, 15, 2, 6, [("switchID", "int", "4"), ("color", "int", "1")])]},
    {"name": "3_3_1", "drawing": DRAWING_3_3_1,
     "white": [(3, "tuft"), (20, "stone"), (25, "flower"), (38, "sprout")],
     "white_objects": [(22, "P")],
     "rects": [("black", "deformer", 16, 3, 1, 1, [("states", "string", "bridge_in,bridge_out"),
                                                   ("switchID", "int", "1")]),
               ("black", "deformer", 33, 3, 1, 1, [("states", "string", "bridge_out,bridge_in"),
                                                   ("switchID", "int", "1")])]},
    {"name": "3_4_1", "drawing": DRAWING_3_4_1,
     "white": [(6, "tuft"), (22, "stone"), (37, "flower"), (51, "sprout")],
     "props": {(16, 4): [("switchID", "int", "3")]},
     "white_objects": [(24, "C"), (39, "P"), (12, "K"), (10, "W", [("switchID", "int", "4")]),
                       (15, "X"), (16, "X"), (17, "X")],
     "rects": [("black", "stonehenge", 8, 1, 3, 2, [("code", "string", "d"), ("cycleDuration", "float", "2")]),
               ("black", "stone", 18, 4, 2, 3, [("switchID", "int", "4"), ("color", "int", "1")]),
               ("white", "stone", 20, 17, 2, 6, [("switchID", "int", "3"), ("color", "int", "1")]),
               ("white", "schedule_block", 15, 19, 3, 1, [])],
     # The way out of the trench: a one-way door laid down and turned over, a
     # platform jumped up through from below (points from the bottom-left).
     "point_rects": [("black", "one_side_door", 704, 96, 128, 32, [("flipped", "int", "1")])]},
]
