# The drawings of chapter 2's first levels (2-1 to 2-4), read by
# level_maps.py, which writes their maps to content/map; the chapter's later
# levels are drawn in chapter2_late_maps.py. Marks as level_maps.py describes
# them, with the ones below added; white-world decorations and objects go by
# white column (W - 1 - x for black column x) and stand on the white ground
# there, or (column, row, mark) for one hanging in the air. The moving pieces
# are rectangles ("pieces": name, the lower-left cell, the size in cells, the
# properties), drawn as air, as in moving_maps.py.

# The chapter's own marks: the two pieces hung in the air (she takes them
# walking upside down under a roof), the gravity token's lesson (the jump key
# and "jump into the token"), shown when the gravity item is taken and gone at
# the key 'i' (a check point in the air that ends it), and a lever hung under
# a roof, turned half round, which she works walking upside down (a toggle:
# each visit turns what has switch id 3 on or off).
GRAVITY_LESSON_KEY = 21
# The chapter's backdrop, a picture for each world (tools/art/backdrop_art.py).
BACKDROP = "art/bg/chapter_2_%s.png"
MARKS = {
    "1": {"name": "item", "picture": "art/item/piece.png", "size": (48, 48),
          "props": [("ItemType", "int", "7"), ("pieces", "int", "1")], "place": "air"},
    "2": {"name": "item", "picture": "art/item/piece.png", "size": (48, 48),
          "props": [("ItemType", "int", "7"), ("pieces", "int", "2")], "place": "air"},
    "g": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "1"), ("tipsText", "string", "tips_gravity"), ("showItem", "int", "2"),
                    ("hideKey", "int", str(GRAVITY_LESSON_KEY))], "place": "air"},
    "i": {"name": "key_switch", "picture": "art/trigger/key_switch_0.png", "size": (48, 64),
          "props": [("color", "int", "0"), ("switchID", "int", str(GRAVITY_LESSON_KEY))], "place": "air"},
    "l": {"name": "common_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
          "props": [("switchType", "int", "0"), ("switchID", "int", "3")], "place": "air", "rotation": 180,
          "hang": True},
}

# The opening of 2-1-1: a fresh entry zooms in on her (the hero's own
# "zoom_in" preset), a moment's look, then the zoom out hands her the control.
OPENING_2_1_1 = {
    "item": [("ItemType", "int", "6"), ("beginID", "int", "1"), ("endID", "int", "2")],
    "steps": [
        [("auxID", "int", "1"), ("nextID", "int", "2"), ("auxType", "int", "-1"), ("delay", "float", "1.6")],
        [("auxID", "int", "2"), ("nextID", "int", "3"), ("auxType", "int", "2"), ("zoom_out", "int", "0"),
         ("delay", "float", "0.2")],
    ],
}


def air(rows, width):
    return ["." * width] * rows


# 2-1, the gravity flip. The skill is locked here until the gravity item on 7
# is taken; then the token on 14 shows, and its lesson to its right. The roof
# (row 9, 9-36) runs over a spike pit five wide (20-24), which neither world
# lets her pass (its white mirror is a wall two high in the white corridor).
# A jump into the token turns her gravity up: she falls onto the roof and
# walks its underside, past a key hung there (27, a check point, which ends the
# lesson), into the token on 32 turned half round, which sets her down beyond
# the pit. A wall three high on 41 is passed in the white world as chapter 1
# taught: flip on 39, jump its white pit, flip back on 43; the destination on
# 50. The first piece hangs under the roof's left end (10), behind her once she
# is up; the second is in the white world under 36, back from the flip spot.
DRAWING_2_1_1 = air(13, 56) + [
    ".........############################...................",  # 10
    ".........############################...................",  # 9: the roof
    "..........1................i....A.......................",  # 8
    "........................................................",  # 7
    "#.............T........g.................#.............#",  # 6: the token and its lesson
    "#........................................#.............#",  # 5
    "#..H..pG...s.........................t.^.#.^..f...D....#",  # 4
    "####################.....###############################",  # 3: the pit
    "####################XXXXX###############################",  # 2
] + ["#" * 56] * 2

# 2-2, the lever under the roof. The start is a room under a roof (row 9, to
# 22, whose right end hangs down two cells): the token on 11 turns her up onto
# its underside, where a lever hangs (17); it starts the raft lying at the near
# end of the spike pit 26-39, and the token on 21 turned half round sets her
# down again. She rides the raft over the pit to an island with a key (42, a
# check point). Beyond it a shelf four high (52-62) holds the destination,
# under a second roof (row 13, from a wall hung at 44 to the edge): the token
# on 48 turns her up onto it, and the one on 55 drops her onto the shelf. The
# narrow spike pit 50-51 is a wall in the white corridor, so the shelf's white
# pit (whose floor would be a flip spot onto the shelf) is out of reach.
# The first piece hangs under the first roof behind the token (8); the second
# is in the white world under 48, past the flip spot on 45.
DRAWING_2_2_1 = air(10, 64) + [
    "............................................####################",  # 13: the second roof
    "............................................#..........A.......#",  # 12
    "............................................#..................#",  # 11
    "............................................#..................#",  # 10
    "#######################........................................#",  # 9: the first roof
    "#.......1........l...A#.................................t..D...#",  # 8
    "#.....................#.............................############",  # 7
    "#..........T....................................T...############",  # 6
    "#...................................................############",  # 5
    "#..H..p.......s..........................fK..^......############",  # 4
    "##########################..............##########..############",  # 3: the pits
    "##########################XXXXXXXXXXXXXX##########XX############",  # 2
] + ["#" * 64] * 2
RECTS_2_2_1 = [
    ("raft", (26, 3.5), (2, 0.5), [("switchID", "int", "3"), ("moveLength", "int", "12"),
                                   ("currLength", "float", "0"), ("direction", "string", "right"),
                                   ("moveSpeed", "float", "3"), ("raftColor", "int", "2")]),
]

# 2-3, up and over, two sections. 2-3-1: a cliff six high (14-27) is climbed
# in the elevator shaft before it (12-13), whose rafts rise level with the
# ground every two seconds and ride past the cliff's top; a spike notch on 10
# is jumped on the way (it walls the white corridor, whose way into the
# cliff's white pit would be a flip onto its top). From the top, four
# floating platforms cross the chasm 28-40, each sinking under her, to the
# second cliff (41-50), with a key on 43 (a check point). There the token on
# 48 turns her up onto the roof over the last spike pit (51-58), and the one
# on 60 sets her down by the destination. The first piece hangs at the top of
# the shaft (12): she rides a raft to its end instead of stepping off. The
# second lies in the white world inside the second cliff, its white pit,
# under 47: a flip from its top on 44 and back.
DRAWING_2_3_1 = air(9, 64) + [
    "............................................####################",  # 14: the roof over the last pit
    "............................................#...............A..#",  # 13
    "............1...............................#...T..............#",  # 12
    "...............................................................#",  # 11
    "....................t......................K^f.................#",  # 10
    "..............##############.............##########............#",  # 9: the cliffs' tops are row 10
    "..............##############.............##########............#",  # 8
    "..............##############.............##########............#",  # 7
    "#.............##############.............##########............#",  # 6
    "#.............##############.............##########............#",  # 5
    "#..H..p.s.....##############XXXXXXXXXXXXX##########..........D.#",  # 4
    "##########.########################################........#####",  # 3
    "##########X########################################XXXXXXXX#####",  # 2
] + ["#" * 64] * 2
RECTS_2_3_1 = [
    ("elevator", (12, 3.75), (2, 8.75), []),
] + [("floating", (x, 9.5), (2, 0.5), []) for x in (29, 32, 35, 38)]

# 2-3-2: the box, the elevator and the glass. The shaft (18-19) launches its
# rafts only while the plate on 13 is held: pushed six cells, the box rests
# on it against the step on 14, and she rides up to the cliff (20-40). The
# cliffs stand on a slot one block high, so that their white pits are closed
# cavities (a flip from their floors would otherwise skip the climb). Beyond
# a key on 36 (a check point) the glass pit 41-59 has two panes at each end
# and none between; a jump from the second pane into the token on 46 turns
# her up onto the roof (row 15, hung down at 30), and the token on 55 drops
# her onto the third pane: pane, pane, and the far cliff's destination, each
# pane holding for a second after she lands. The first piece is on the ledge
# left of the shaft (16), stepped onto from a raft; the second hangs under
# the roof (38), back along it from the token.
DRAWING_2_3_2 = air(8, 64) + [
    "..............................##################################",  # 15: the roof
    "..............................#.......2................A.......#",  # 14
    "..............................#................................#",  # 13
    "................P.............#...............T................#",  # 12
    "...............###.............................................#",  # 11: the ledge by the shaft
    ".........................t.......s..K........................D.#",  # 10: the cliff's top
    "....................#####################...................####",  # 9
    "....................#####################...................####",  # 8
    "....................#####################...................####",  # 7
    "#...................#####################...................####",  # 6
    "#...................#####################...................####",  # 5
    "#..H.p.O.....S#..........................XXXXXXXXXXXXXXXXXXX...#",  # 4: the cliffs stand on a slot one block high
] + ["#" * 64] * 4
RECTS_2_3_2 = [
    ("elevator", (18, 3.75), (2, 8.75), [("switchID", "int", "1")]),
] + [("glass", (x, 9.5), (2, 0.5), []) for x in (42, 45, 55, 58)]

# 2-4, the bounce and the crumbling ceiling. The start is a room under roof A
# (row 13). A wall three wide (17-19) with spikes on its top bars the way; its
# white pit is three wide with spikes at its foot. She jumps onto the
# elastomer (10), which throws her into the token hung high on 12, out of a
# jump's reach; turned up, she walks roof A's underside over the spikes, and
# the token on 25 sets her down. Ahead, a row of dominoes (32-47) is the floor
# of a chamber (rows 10-13, under roof C); the token on 34 turns her up onto
# their undersides, they crumble one after the other, and she falls up through
# them onto roof C. The chamber leads over the wall on 50 (spiked on top, like
# the first) to the token on 59, which drops her beyond it. A key on 61 (a
# check point), a wall three high on 68 passed in the white world (flip on 66,
# back on 70), a spike in a notch on 73, the destination on 76. The spike
# notch on 41 walls the white corridor, so the two walls' white pits cannot be
# skipped round. The first piece hangs over the elastomer (10): a second
# bounce on it, higher than the first, reaches it. The second hangs in the
# chamber behind where she falls into it (31).
DRAWING_2_4_1 = air(9, 80) + [
    "..............................##################################................",  # 14: roof C, over the chamber
    "###############################2...........................A...#................",  # 13: roof A
    "#........................A....#................................#................",  # 12
    "#.............................#................................#................",  # 11
    "#.........1......XXX..........#.................XXX............#................",  # 10: spikes on the walls' tops
    "#...........T....###..........##................###.............................",  # 9
    "#................###..........##................###.............................",  # 8: the domino row (32-47)
    "#................###..............................#.............................",  # 7
    "#................###..............T...............#.................#..........#",  # 6
    "#................###..............................#.................#..........#",  # 5
    "#..H.p...........###...s..........................#......f...K....^.#.^t....D..#",  # 4
    "#########################################.###############################X######",  # 3
    "#########################################X######################################",  # 2: a spike notch
] + ["#" * 80] * 2
RECTS_2_4_1 = [
    ("elastomer", (10, 4), (1, 1), []),
    ("domino", (32, 8), (16, 2), []),
]

CHAPTER_2 = [
    {"name": "2_1_1", "drawing": DRAWING_2_1_1, "opening": OPENING_2_1_1,
     "white": [(4, "tuft"), (9, "stone"), (47, "sprout"), (52, "flower")],
     "white_objects": [(19, 20, "R")]},
    {"name": "2_2_1", "drawing": DRAWING_2_2_1, "pieces": RECTS_2_2_1,
     "white": [(21, 20, "tuft"), (39, 20, "stone"), (17, 20, "sprout")],
     "white_objects": [(15, 20, "R")]},
    {"name": "2_3_1", "drawing": DRAWING_2_3_1, "pieces": RECTS_2_3_1,
     "white": [(2, 20, "tuft"), (20, 14, "stone"), (30, 20, "sprout"), (55, 20, "flower")],
     "white_objects": [(16, 14, "R")]},
    {"name": "2_3_2", "drawing": DRAWING_2_3_2, "pieces": RECTS_2_3_2,
     "white": [(6, 20, "tuft"), (30, 20, "stone"), (52, 20, "sprout"), (58, 20, "flower")]},
    {"name": "2_4_1", "drawing": DRAWING_2_4_1, "pieces": RECTS_2_4_1,
     "white": [(4, 20, "tuft"), (20, 20, "stone"), (45, 20, "sprout"), (70, 20, "flower")]},
]
