# The drawings of chapter 4's later levels (4-5 to 4-8), read by level_maps.py,
# which writes their maps to content/map. Marks as level_maps.py describes
# them; white-world decorations and objects go by white column (W - 1 - x for
# black column x) and stand on the first white ground from the black world's
# top down (inside the highest cavity, where a column crosses one).
#
# The blur (key X) takes the two-by-two square of air at her feet and ahead
# of her and carves the same cells out of the white world: a black mass over
# a gap two high is, in white, a cavity over a floor two thick, and after a
# blur and a flip in the gap she drops through that floor into the cavity; a
# flip from the cavity's floor sets her on the mass's top. One blur at a time:
# X gives the last back before the next is made.


def air(rows, width):
    return ["." * width] * rows


# 4-5, two storeys over the spikes. A long mass (10-39, rows 6-9) lies over a
# tunnel where a crawler paces, turning at the bump on 7 and at the spike pit
# 40-45 beyond the tunnel's end; a second mass (32-51, rows 12-15) hangs over
# the first's right end, two blocks above it, and over the pit. Neither can be
# climbed, the pit is too wide to jump and its white mirror is a bump three
# high: the way is up through both cavities. She follows the crawler into the
# tunnel once it has turned, makes the blur well inside (the cavity starts at
# 10) and flips, drops into the first cavity and flips onto the first mass
# (a key there, on 20); under the second mass she gives the first blur back,
# makes the second and flips, drops into the second cavity and flips onto the
# top, from whose far end she drops past the pit to the destination (56). The
# first piece is behind the start on a step (1); the second is in the second
# cavity at its left end (white 26, black 33), back from where she lands.
DRAWING_4_5_1 = air(8, 60) + [
    "................................####################........",  # 15: the upper mass
    "................................####################........",  # 14
    "................................####################........",  # 13
    "................................####################........",  # 12
    "............................................................",  # 11: the gap under it
    "....................K.......................................",  # 10: the key, on the lower mass
    "..........##############################....................",  # 9: the lower mass
    "..........##############################....................",  # 8
    "#.........##############################...................#",  # 7
    "#.........##############################...................#",  # 6
    "#P.........................................................#",  # 5: the tunnel
    "###p.H.#......M.s...............t...............f.......D..#",  # 4: the bump on 7
    "########################################......##############",  # 3: the spike pit
    "########################################......##############",  # 2
    "########################################XXXXXX##############",  # 1
    "############################################################",  # 0
]

# 4-6, the box from above. A box (30) stands on a mass (12-33, rows 6-9) over
# a tunnel; below the mass's right end is a hold switch (34), which runs the
# raft lying in the spike pit 38-49 only while it is held down; a bump (36)
# stops a box pushed along the ground short of the pit. Standing on the switch
# herself she starts the raft, but it halts when she steps off: the box must
# hold it. The mass cannot be climbed: she makes the blur in the tunnel,
# flips, drops into its white cavity and flips onto its top (a key there, on
# 16), pushes the box off the right end onto the switch, drops after it onto
# the box, jumps the bump and rides the raft over the pit. A box pushed off
# the left end instead lands on the ground and is pushed back through the
# tunnel, so nothing can be broken. The first piece is in the cavity at its
# left end (white 50, black 13), back from where she drops in; the second in
# the white world past the destination (white 2, black 61): a flip on the
# far side, there and back.
DRAWING_4_6_1 = air(13, 64) + [
    "................K.............O.................................",  # 10: the key and the box
    "............######################..............................",  # 9: the mass
    "............######################..............................",  # 8
    "#...........######################.............................#",  # 7
    "#...........######################.............................#",  # 6
    "#..............................................................#",  # 5: the tunnel
    "#...H..p............s.............S.#................t....D..f.#",  # 4: the switch, the bump
    "######################################............##############",  # 3: the spike pit
    "######################################XXXXXXXXXXXX##############",  # 2
    "################################################################",  # 1
    "################################################################",  # 0
]
RECTS_4_6_1 = [
    ("black", "raft", 38, 3.5, 2, 0.5, [("switchID", "int", "1"), ("moveLength", "int", "10"),
                                        ("currLength", "float", "0"), ("direction", "string", "right"),
                                        ("moveSpeed", "float", "3")]),
]

# 4-7, everything at once. Two storeys as in 4-5 (a mass 8-29 over a tunnel,
# rows 6-9; a second mass 24-45, rows 12-15, two blocks over the first's
# right end), but a crawler paces the first mass's top, under the second
# mass too, turning at the bumps on its ends (8, 29); on the top of the second mass stands a box
# (40), and below its right end the hold switch (46), the bump (48) and the
# raft's spike pit 50-61 of 4-6. She makes the blur in the tunnel and flips
# into the first cavity; from there she flips onto the first mass (the key,
# 25) once the crawler has gone by, runs under the second mass, gives the
# blur back, makes it again and flips into the second cavity before it turns
# back; from there onto the top, where she pushes the box off onto the
# switch, follows it down, jumps the bump and rides the raft to the
# destination (68). The first piece is in the first cavity at its left end
# (white 62, black 9), back from where she drops in; the second on the top's
# left end (24), away from the box. A box pushed off the top's left end lands
# on the first mass between its bumps, stuck: a death or a restart brings it
# back (docs/levels.md).
DRAWING_4_7_1 = air(7, 72) + [
    "........................R...............O...............................",  # 16: the piece, the box
    "........................######################..........................",  # 15: the upper mass
    "........................######################..........................",  # 14
    "........................######################..........................",  # 13
    "........................######################..........................",  # 12
    "........................................................................",  # 11: the gap under it
    "........#.........M......K...#..........................................",  # 10: the crawler between bumps, the key
    "........######################..........................................",  # 9: the lower mass
    "........######################..........................................",  # 8
    "#.......######################.........................................#",  # 7
    "#.......######################.........................................#",  # 6
    "#......................................................................#",  # 5: the tunnel
    "#..H.p..............................s.........S.#...............t...D..#",  # 4: the switch, the bump
    "##################################################............##########",  # 3: the spike pit
    "##################################################XXXXXXXXXXXX##########",  # 2
    "########################################################################",  # 1
    "########################################################################",  # 0
]
RECTS_4_7_1 = [
    ("black", "raft", 50, 3.5, 2, 0.5, [("switchID", "int", "1"), ("moveLength", "int", "10"),
                                        ("currLength", "float", "0"), ("direction", "string", "right"),
                                        ("moveSpeed", "float", "3")]),
]

# 4-8, the top of the tower, in two sections. 4-8-1 climbs three storeys
# (masses 6-25 rows 6-9, 20-39 rows 12-15, 34-53 rows 18-21, each hanging two
# blocks over the one below's right end): the blur in the tunnel, a flip into
# the first cavity and onto the first mass; under the second, the blur given
# back and made again, into the second cavity and onto the second mass, where
# a crawler paces between bumps (20, 39) under the third; the blur made a
# third time under it while the crawler is away, into the third cavity and
# onto the top, to the destination on its left end (35). A key on the second
# mass (33), where she flips up behind the crawler. The first piece is on the
# first mass's left end (7), away from the way up; the second in the third
# cavity at its right end (white 7, black 52). 4-8-2 is the story's end: on
# the tower's top she walks on her own (no control, no pad) into the ending
# item across the way (a zone at 30, shown as the orb of both worlds); the
# destination, which the map must hold, waits in the white world, out of her
# reach.
DRAWING_4_8_1 = air(3, 60) + [
    "...................................D........................",  # 22: on the top
    "..................................####################......",  # 21: the third mass
    "..................................####################......",  # 20
    "..................................####################......",  # 19
    "..................................####################......",  # 18
    "............................................................",  # 17
    "....................#............K..M..#....................",  # 16: bumps, the key, the crawler
    "....................####################....................",  # 15: the second mass
    "....................####################....................",  # 14
    "....................####################....................",  # 13
    "....................####################....................",  # 12
    "............................................................",  # 11
    ".......P....................................................",  # 10: the first piece
    "......####################..................................",  # 9: the first mass
    "......####################..................................",  # 8
    "#.....####################.................................#",  # 7
    "#.....####################.................................#",  # 6
    "#..........................................................#",  # 5: the tunnel
    "#..H..........................s..............p......f......#",  # 4
] + ["#" * 60] * 4
DRAWING_4_8_2 = air(19, 56) + [
    "#...H....p.........s..................t.......f........#",  # 4: the walk; the ending item on 30
] + ["#" * 56] * 4
RECTS_4_8_2 = [("black", "item", 30, 4, 1, 3, [("ItemType", "int", "5")])]

CHAPTER_4_LATE = [
    {"name": "4_5_1", "drawing": DRAWING_4_5_1, "monster": "crawler",
     "white": [(4, "tuft"), (22, "stone"), (45, "flower"), (52, "sprout")],
     "white_objects": [(26, "R")]},
    {"name": "4_6_1", "drawing": DRAWING_4_6_1,
     "white": [(3, "tuft"), (20, "stone"), (40, "flower"), (58, "tuft")],
     "white_objects": [(50, "P"), (2, "R")], "rects": RECTS_4_6_1},
    {"name": "4_7_1", "drawing": DRAWING_4_7_1, "monster": "crawler",
     "white": [(4, "tuft"), (30, "stone"), (52, "flower"), (66, "sprout")],
     "white_objects": [(62, "P")], "rects": RECTS_4_7_1},
    {"name": "4_8_1", "drawing": DRAWING_4_8_1, "monster": "crawler",
     "white": [(5, "tuft"), (24, "stone"), (40, "flower"), (55, "tuft")],
     "white_objects": [(7, "R")]},
    {"name": "4_8_2", "drawing": DRAWING_4_8_2, "hero": [("cancontrol", "int", "0")],
     "white": [(10, "tuft"), (44, "stone")], "white_objects": [(50, "D")], "rects": RECTS_4_8_2},
]
