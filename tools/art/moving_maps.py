# The drawings of the test sections of the moving pieces (level 1-6 of the
# tests: rafts, an elevator, a floating platform, glass, an elastomer and
# dominoes), read by level_maps.py, which writes their maps to tests/assets/map.
# Marks as level_maps.py describes them; the pieces themselves are rectangles
# ("pieces": name, the lower-left cell, the size in cells, the properties),
# drawn here as air. Each section has a key (a check point) placed where the
# piece is on its way when she passes, so that a recovery starts mid-way.

GROUND = ["#" * 48] * 2


def air(rows):
    return ["." * 48] * rows


# 1-6-1, a raft and its switch: the raft switch on 8 (she walks over it: on)
# runs the raft lying at the near end of the spike pit 20-33; the key on 14 is
# passed while the raft is out on its track. She waits at the edge for it to
# come back, rides it across, and walks off at the far end.
DRAWING_1_6_1 = air(19) + [
    "...H..p.......K.....................t.....D.....",  # 4
    "####################..............##############",  # 3: the pit
    "####################XXXXXXXXXXXXXX##############",  # 2
] + GROUND
RECTS_1_6_1 = [
    ("raft_switch", (8, 4), (1, 0.5), [("switchID", "int", "2"), ("switchType", "int", "1"),
                                       ("raftColor", "int", "0")]),
    ("raft", (20, 3.5), (2, 0.5), [("switchID", "int", "2"), ("moveLength", "int", "12"),
                                   ("currLength", "float", "0"), ("direction", "string", "right"),
                                   ("moveSpeed", "float", "3"), ("raftColor", "int", "0")]),
]

# 1-6-2, an elevator: a cliff four high from 20 on, and in front of it the
# shaft 18-19, whose rafts leave level with the ground every two seconds and
# rise past the cliff's top. She walks into the shaft, rides up and steps off
# onto the cliff; the destination is on top. The key on 16 is passed while a
# ride is half-way up.
DRAWING_1_6_2 = air(15) + [
    "........................................D.......",  # 8
    "....................############################",  # 7
    "....................############################",  # 6
    "....................############################",  # 5
    "...H..p.........K...############################",  # 4
] + ["#" * 48] * 4
RECTS_1_6_2 = [
    ("elevator", (18, 3.75), (2, 5.25), []),
]

# 1-6-3, a floating platform over a spike pit four wide and three deep
# (20-23), level with the ground between two one-cell gaps: she jumps on, it
# sinks under her, and she jumps out to the far side before it reaches the
# spikes. The key on 25 is passed while it rises back.
DRAWING_1_6_3 = air(19) + [
    "...H..p..................K.........s....D.......",  # 4
    "####################....########################",  # 3
    "####################....########################",  # 2
    "####################XXXX########################",  # 1
    "################################################",  # 0
]
RECTS_1_6_3 = [
    ("floating", (21, 3.5), (2, 0.5), []),
]

# 1-6-4, glass: three panes over the spike pit 20-29, one cell apart and from
# its edges; each holds for a moment after she lands on it, then drops. She
# runs across, jumping from pane to pane. The key on 30 is passed while the
# last pane still holds.
DRAWING_1_6_4 = air(19) + [
    "...H..p.......................K.........D.......",  # 4
    "####################..........##################",  # 3
    "####################XXXXXXXXXX##################",  # 2
] + GROUND
RECTS_1_6_4 = [("glass", (21 + 3 * k, 3.5), (2, 0.5), []) for k in range(3)]

# 1-6-5, an elastomer: a wall three high from 24 on, and the bouncy block on
# 22 just in front of it; she jumps onto its top, is thrown up and lands on the wall.
# The key on 30 is on the wall.
DRAWING_1_6_5 = air(16) + [
    "..............................K.........D.......",  # 7
    "........................########################",  # 6
    "........................########################",  # 5
    "...H..p.................########################",  # 4
] + ["#" * 48] * 4
RECTS_1_6_5 = [
    ("elastomer", (22, 4), (1, 1), []),
]

# 1-6-6, dominoes: the way on top is walled off from 30; the floor 14-29 is
# eight domino blocks over a shaft down to the tunnel below, which leads on to
# the destination. She walks onto the dominoes; they crumble one after the
# other, the chain running ahead of her, and she drops into the tunnel. The key
# on 19 below is passed while the chain is still on its way along the row.
DRAWING_1_6_6 = air(13) + [
    "..............................##################",  # 10
    "..............................##################",  # 9
    "...H..p.......................##################",  # 8
    "##############................##################",  # 7: the dominoes
    "##############................##################",  # 6
    "##############................##################",  # 5: the shaft
    "##############................##################",  # 4
    "############..................................##",  # 3: the tunnel
    "############.......K....................D.....##",  # 2
] + GROUND
RECTS_1_6_6 = [
    ("domino", (14, 6), (16, 2), []),
]

# White-world decorations by white column, as level_maps.py places them (0
# tuft, 1 stone).
SECTIONS = [
    {"name": "1_6_1", "drawing": DRAWING_1_6_1, "white": [(4, 0), (38, 1)], "pieces": RECTS_1_6_1},
    {"name": "1_6_2", "drawing": DRAWING_1_6_2, "white": [(6, 1), (36, 0)], "pieces": RECTS_1_6_2},
    {"name": "1_6_3", "drawing": DRAWING_1_6_3, "white": [(8, 0), (34, 1)], "pieces": RECTS_1_6_3},
    {"name": "1_6_4", "drawing": DRAWING_1_6_4, "white": [(6, 1), (40, 0)], "pieces": RECTS_1_6_4},
    {"name": "1_6_5", "drawing": DRAWING_1_6_5, "white": [(10, 0), (38, 1)], "pieces": RECTS_1_6_5},
    {"name": "1_6_6", "drawing": DRAWING_1_6_6, "white": [(5, 1), (40, 0)], "pieces": RECTS_1_6_6},
]
