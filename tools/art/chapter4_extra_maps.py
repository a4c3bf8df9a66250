# Chapter 4's further sections, which bring the earlier chapters' mechanisms
# to the blur: read by level_maps.py beside chapter4_late_maps.py, written to
# content/map. Marks as level_maps.py describes them; white-world decorations
# go by white column (W - 1 - x for black column x). The level's pieces stay
# in its first section.


def air(rows, width):
    return ["." * width] * rows


# 4-6-2, the roof over the mass. A mass (10-25, rows 6-9) lies over a tunnel;
# a roof (11-43, rows 14-15) hangs four blocks over the mass's top, closed at
# both ends by walls hung from it (11, 43) that reach down to a block above
# the mass's top, so she walks it upside down without ever falling off towards the
# sky. Past the tunnel a spike pit ten wide (30-39) cannot be jumped, and its
# white mirror is a bump three high; beyond it an island (40-45), a second pit
# (46-49) with a floating platform in it, and the destination (58), whose
# white mirror is walled off by the second pit's bump. She makes the blur in
# the tunnel and flips, drops into the mass's white cavity and flips onto the
# mass's top; there a jump into the token (20) turns her up onto the roof,
# whose underside she walks over the pit, and the token down (41) drops her
# onto the island by a key; she jumps onto the floating platform before it
# sinks into the spikes and off it to the destination. The roof is four
# blocks up, not three, so that a blur made on the mass's top leaves two
# blocks of white ground under the cells it carves: a flip there takes her
# back out instead of shutting her in a pocket she cannot jump out of.
DRAWING_4_6_2 = air(8, 64) + [
    "...........#################################....................",  # 15: the roof
    "...........#################################....................",  # 14
    "...........#.............................A.#....................",  # 13: the walls hung from it, the token down
    "...........#........T......................#....................",  # 12: the token up
    "...........#...............................#....................",  # 11
    "................................................................",  # 10: the mass's top
    "..........################......................................",  # 9: the mass
    "..........################......................................",  # 8
    "#.........################.....................................#",  # 7
    "#.........################.....................................#",  # 6
    "#..............................................................#",  # 5: the tunnel
    "#.fH..p.............s......s...............K......t.......D....#",  # 4: the key on the island
    "##############################..........######....##############",  # 3: the pits
    "##############################..........######....##############",  # 2
    "##############################XXXXXXXXXX######XXXX##############",  # 1
    "################################################################",  # 0
]
RECTS_4_6_2 = [("black", "floating", 47, 3.5, 2, 0.5, [])]

# 4-7-2, the lever on the mass. A stone wall (28, rows 1-8) stands in a spike
# pit one wide and five blocks over the ground, and beyond it a spike pit
# eight wide (34-41) holds a grower; their white mirrors are bumps three high,
# so the white world passes neither. The lever that crumbles the wall and
# grows the grower (one switch for both) is on the top of a mass (10-25, rows
# 6-9) over a tunnel: she makes the blur in the tunnel, flips, drops into the
# mass's white cavity and flips onto the top (a key there, on 17), pulls the
# lever (23), drops off the mass's right end, jumps the wall's pit and walks
# the grown pit to the destination (56). The mass's top is open to the sky,
# so a blur made there leaves white ground enough under it for a flip back.
DRAWING_4_7_2 = air(13, 64) + [
    ".................K.....W........................................",  # 10: the key, the lever
    "..........################......................................",  # 9: the mass
    "..........################......................................",  # 8
    "#.........################.....................................#",  # 7
    "#.........################.....................................#",  # 6
    "#..............................................................#",  # 5: the tunnel
    "#..H..p..........s.............t..............f.........D......#",  # 4
    "############################.#####........######################",  # 3: the wall's pit, the grower's
    "############################.#####........######################",  # 2
    "############################X#####XXXXXXXX######################",  # 1
    "################################################################",  # 0
]
RECTS_4_7_2 = [
    ("black", "stone", 28, 1, 1, 8, [("switchID", "int", "2"), ("color", "int", "1")]),
    ("black", "grower", 34, 1, 8, 3, [("switchID", "int", "2")]),
]

# 4-5-2, the lift off the mass. A cliff eleven high (28-63, rows 0-14)
# holds the destination in a closed chamber (42-49, rows 9-12) whose lid is a
# row of two dominoes (44-47, rows 13-14) in the cliff's top; an elevator
# shaft (26-27) stands over a spike pit two wide at the cliff's foot, its
# rafts leaving level with the top of a mass (10-25, rows 6-9) over a tunnel
# and riding up to the cliff's top, out of reach of the ground. In the white
# world the pit is a bump three high that bars the way to the cliff, whose
# mirror is a chasm. She makes the blur in the tunnel and flips, drops into
# the mass's white cavity and flips onto the top (a key there, on 17), walks
# onto a raft as it leaves, steps off onto the cliff at the top of its ride
# and walks onto the dominoes, which crumble under her and drop her into the
# chamber by the destination. A raft missed, or ridden to the end of its
# ride, drops her onto the spikes, and she starts again by the key.
DRAWING_4_5_2 = air(9, 64) + [
    "............................################....################",  # 14: the cliff's top, the dominoes' cells
    "............................################....################",  # 13
    "............................##############........##############",  # 12: the chamber
    "............................##############........##############",  # 11
    ".................K..........##############........##############",  # 10: the key on the mass's top
    "..........################..##############....D...##############",  # 9: the mass, the destination
    "..........################..####################################",  # 8
    "#.........################..####################################",  # 7
    "#.........################..####################################",  # 6
    "#...........................####################################",  # 5: the tunnel
    "#..H..p..........s..........####################################",  # 4
    "##########################..####################################",  # 3: the pit under the shaft
    "##########################..####################################",  # 2
    "##########################XX####################################",  # 1
    "################################################################",  # 0
]
PIECES_4_5_2 = [("elevator", (26, 9.75), (2, 7.75), []), ("domino", (44, 13), (4, 2), [])]

# 4-3-2, the blur among the pillars. A mass (10-29, rows 8-11) over a
# tunnel four high, so that a blur made under it leaves the white floor of
# its cavity whole, but for a dip in its underside (16-18, rows 6-7) where the
# tunnel is two high; in the dip stands a stone circle of three pillars
# (rows 4-5) that drop together and rise into the dip every three seconds.
# She takes the key (7), waits by the dip while the pillars are down, walks
# in as they rise, makes the blur and flips at once: in the white world she
# drops through the carved floor into the cavity and flips onto the mass's
# top, where the destination is (27). Caught under a pillar as it drops, she
# starts again by the key. The tunnel is four high, not three, so that a blur
# made elsewhere in it, which opens a hole two deep in the white world (too
# deep to jump out of), leaves room in the black world for the flip back.
DRAWING_4_3_2 = air(8, 64) + [
    "................................................................",  # 15
    "................................................................",  # 14
    "................................................................",  # 13
    "...........................D....................................",  # 12: the destination on the mass's top
    "..........####################..................................",  # 11: the mass
    "..........####################..................................",  # 10
    "..........####################..................................",  # 9
    "#.........####################.................................#",  # 8
    "#...............###............................................#",  # 7: the dip over the circle
    "#...............###............................................#",  # 6
    "#..............................................................#",  # 5: the tunnel
    "#..H...K....p...........s...............t......................#",  # 4: the key
    "################################################################",  # 3
    "################################################################",  # 2
    "################################################################",  # 1
    "################################################################",  # 0
]
RECTS_4_3_2 = [("black", "stonehenge", 16, 4, 3, 2, [("code", "string", "d"), ("cycleDuration", "float", "3")])]

CHAPTER_4_EXTRA = [
    {"name": "4_3_2", "drawing": DRAWING_4_3_2,
     "white": [(4, "tuft"), (20, "stone"), (44, "flower"), (58, "tuft")], "rects": RECTS_4_3_2},
    {"name": "4_5_2", "drawing": DRAWING_4_5_2,
     "white": [(4, "tuft"), (12, "stone"), (30, "flower"), (58, "tuft")], "pieces": PIECES_4_5_2},
    {"name": "4_6_2", "drawing": DRAWING_4_6_2,
     "white": [(6, "tuft"), (11, "stone"), (21, "flower"), (58, "tuft")], "rects": RECTS_4_6_2},
    {"name": "4_7_2", "drawing": DRAWING_4_7_2,
     "white": [(4, "tuft"), (12, "stone"), (19, "flower"), (58, "tuft")], "rects": RECTS_4_7_2},
]
