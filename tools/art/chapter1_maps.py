# The drawings of chapter 1's levels, read by level_maps.py, which writes their
# maps to content/map. Marks as level_maps.py describes them; white-world
# decorations and objects go by white column (counted from the white map's
# left, W - 1 - x for black column x) and stand on the white ground there.

# 1-1, walking and jumping, then the flip. Flipping is locked in this section
# until the flip item is taken.
#   2-3 a step behind the start with the first piece on it (a first jump, the
#   other way); 10-14 a step up and down; 18 a notch one deep; 24 the flip
#   item; 26 a spot to flip from, 28 a wall three high that only the white
#   world passes (there it is a pit one wide, jumped), 30 the spot to flip
#   back. The second piece lies in the white world under 22, a few steps back
#   from where she arrives there.
#   Tips float over her start (walking), before the step (jumping) and over
#   the spot to flip from (flipping, shown once the flip item is taken); the
#   section opens with the story (see level_maps.py, OPENING_STEPS).
DRAWING_1_1_1 = ["." * 48] * 16 + [
    ".....w......j.............v.....................",  # 7
    "#...........................#..................#",  # 6
    "#P..........s...............#.........bb.......#",  # 5
    "###..H.p..#####......f..F.^.#.^..t..#.Bbp..D...#",  # 4
    "##################.#############################",  # 3
    "################################################",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# 1-2, the flip both ways: what stands up in one world is a hole in the other.
#   10 a wall four high: flip on 8, jump its white pit, flip back on 12; 15-16
#   a pit two wide, a wall in the white world, jumped in black; 21-22 a wall
#   two wide (its white pit is jumped from 19 to 24); 28 a notch two deep,
#   jumped in black; 33 a wall again, 31 and 35 the spots.
#   The first piece is in the white world under 14, past the spot on 12 where
#   the way flips back. The second is on top of the wall on 21-22: in the white
#   world she drops into the wall's pit and flips from its floor, which is the
#   wall's top in black.
#   Tips over the first spot (flipping, gone at the first flip) and before
#   the pit on 15-16 (jumping).
DRAWING_1_2_1 = ["." * 48] * 15 + [
    "........V.......................................",  # 8
    "..........#..........^R.........................",  # 7
    "#.........#..j.......##..........#.............#",  # 6
    "#.........#..........##..........#..........bb.#",  # 5
    "#..H.p..^.#.^.....s^.##.^.f....^.#.^..t...D.Bb.#",  # 4
    "###############..###########.###################",  # 3
    "###############..###########.###################",  # 2
    "###############..###############################",  # 1
    "################################################",  # 0
]

# 1-3, both worlds: the way up goes through the white world. A wall she
# cannot climb in black is a pit in white; she drops into it there and flips
# from its floor, which is the wall's top in black.
#   7 a step; 12-17 a cliff three high: flip on 10, fall into its white pit,
#   flip back on 14, on top; 18-27 a second tier three higher, reached the same
#   way from inside the cliff (flip on 14 again, fall, flip on 20); the
#   destination on 26 on the top tier.
#   The first piece is in the white world at the far end of the tier's pit
#   (under 25); the second on the cliff's end, 17, past the spot on 14.
DRAWING_1_3_1 = ["." * 48] * 12 + [
    ".......................bb.......................",  # 11
    "....................^.tBb.D.....................",  # 10
    "..................##########....................",  # 9
    "..................##########....................",  # 8
    ".............f^..R##########....................",  # 7
    "#...........################...................#",  # 6
    "#...........################........bb.........#",  # 5
    "#..H.p.#.s^.################.....s..Bb..p......#",  # 4
    "################################################",  # 3
    "################################################",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# 1-4, spikes: they kill on touch in both worlds (a spike's white copy takes
# the white block at its cell, so the white floor there is spikes too). One
# spike is jumped with a run-up; two in a row never are.
#   3 spikes between the start and the first piece behind it, on 1; 10 spikes
#   on the flat; 14 spikes in a notch; 18 and 21 two spikes with two cells to
#   land on between them; 24 a step with spikes at its foot on 25, jumped from
#   the step; 30 a wall three
#   high: flip on 28, jump its white pit, then the white copy of the spikes on
#   32, flip back on 34. The second piece is in the white world under 37, past
#   that spot.
DRAWING_1_4_1 = ["." * 48] * 17 + [
    "#.............................#................#",  # 6
    "#.............................#.....bb.........#",  # 5
    "#P.X.H.p..X.....s.X.fX..#X.t^.#.X.^.Bb..s..D...#",  # 4
    "##############X#################################",  # 3
    "################################################",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# 1-5, boxes: pushed one cell at a time, a box falls into any hole.
#   8 a box (a tip over it says to push): pushed right it drops into the spike pit on 14 and she walks over
#   it; 19 a second box, pushed against the wall two high on 24, is the step up
#   to it; on the high ground a bump on 30-31 and the destination on 44. The
#   first piece is behind the start, on 1; the second is in the white world
#   inside the high ground, under 40: flip on 38 and back.
DRAWING_1_5_1 = ["." * 48] * 16 + [
    "........................................bb......",  # 7
    "#......u..................t...##......^.Bb.pD..#",  # 6
    "#.......................########################",  # 5
    "#P..H.p.O..s.....f.O....########################",  # 4
    "##############X#################################",  # 3
    "################################################",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# 1-6, a box and the flip: a box fills its cell in its own world and carves
# the same cell out of the other. The ground is two blocks deep, so the white
# world is a corridor two blocks high along the map's top.
#   16 a notch one deep: in white a bump in the corridor she cannot pass; 9 a
#   box, pushed into the notch, carves the bump away; 15 the spot to flip
#   from; 30 a wall eight high that black never passes, a pit one wide in
#   white, jumped; the destination is in the white world, under 40.
#   The first piece is behind the start, on 1; the second in the white world
#   under 11, back from the flip spot.
DRAWING_1_6_1 = ["." * 48] * 14 + [
    "..............................#.................",  # 9
    "..............................#.................",  # 8
    "..............................#.................",  # 7
    "..............................#.................",  # 6
    "..............................#.................",  # 5
    "#.............................#................#",  # 4
    "#.............................#.......bb.......#",  # 3
    "#P..H.p..O..s..^....f.....t...#....s..Bb..p....#",  # 2
    "################.###############################",  # 1
    "################################################",  # 0
]

# 1-6-2, schedule blocks: the pit on 26-29 is three deep with spikes at its
# foot, and bridged by blocks that come and go on a timetable (the defaults:
# there for six seconds from the start, then gone three, there three, and so
# on). She waits at its edge while they are gone and crosses when they are back.
DRAWING_1_6_2 = ["." * 48] * 19 + [
    "#..H.p......s........f.........t.........D.....#",  # 4
    "##########################EEEE##################",  # 3
    "##########################....##################",  # 2
    "##########################XXXX##################",  # 1
    "################################################",  # 0
]

# 1-6-3, a one-way door on 20: she walks through it rightwards and cannot come
# back; the destination is on 40.
DRAWING_1_6_3 = ["." * 48] * 19 + [
    "#..H.p.....s........Y..........f.........D.....#",  # 4
] + ["#" * 48] * 4

# 1-7, the long way, with two check points (keys on 18 and 38: dying after one
# starts her again there). Everything the chapter has shown, in one section.
#   8 a wall three high: flip on 6, jump its white pit, flip back on 10; 14
#   spikes; 22 a box pushed into the spike pit on 27 and walked over; 33 a
#   wall four high: flip on 31, jump its pit, flip back on 35; 42 a notch two
#   deep, jumped; 48 a wall six high, flip on 46 and back on 50; 52 spikes
#   and the destination on 58.
#   The first piece is in the white world under 12, past the spot on 10; the
#   second is on top of the wall on 33: in white she drops into its pit and
#   flips from its floor.
DRAWING_1_7_1 = ["." * 64] * 14 + [
    "................................................#...............",  # 9
    ".................................R..............#...............",  # 8
    ".................................#..............#...............",  # 7
    "#.......#........................#..............#..............#",  # 6
    "#.......#........................#..............#...........bb.#",  # 5
    "#..H.p^.#.^.s.X.f.K.t.O..p....s^.#.^..K.f....t^.#.^.X..s..D.Bb.#",  # 4
    "###########################X##############.#####################",  # 3
    "##########################################.#####################",  # 2
    "################################################################",  # 1
    "################################################################",  # 0
]

# 1-8, monsters: a crawler paces its floor from wall to wall and kills on
# touch. The black world's crawlers are not in the white one, so their pens are
# passed underneath, in white.
#   10-20 the first pen (walls two high): flip on 8, jump the walls' white
#   pits, flip back on 22; a key on 24 (a check point); 28-38 the second pen,
#   with spikes on 34 whose white copy is jumped too: flip on 26, back on 40;
#   the destination on 49.
#   The first piece is behind the start, on 1; the second on top of the first
#   pen's right wall, 20: in white she drops into the wall's pit and flips from
#   its floor, then jumps down out of the pen's way.
DRAWING_1_8_1 = ["." * 56] * 17 + [
    "#...................R..................................#",  # 6
    "#.........#.........#.......#.........#......bb........#",  # 5
    "#P..H.p.^.#.s..M..f.#.^.K.^.#.tM..X.p.#.^..s.Bb..D..f..#",  # 4
    "########################################################",  # 3
    "########################################################",  # 2
    "########################################################",  # 1
    "########################################################",  # 0
]

# 1-8-2, the gravity token, last of the chapter: touched, it turns her
# gravity up and she falls onto the roof (row 8, from 12 to the edge), whose
# underside she walks. Under the roof lie what the ground cannot pass: three
# spikes in a row on 20-22 and a crawler between the blocks on 25 and 37. The
# token hangs on 14, out of reach walking and in reach of a jump; the
# destination stands on the block 41-43, high enough to be touched from the
# roof. The level's pieces are in its first section.
DRAWING_1_8_2 = ["." * 48] * 15 + [
    "............####################################",  # 8
    "#..............................................#",  # 7
    "#.............T................................#",  # 6
    "#.........................................D....#",  # 5
    "#..H..p...s......f..XXX..#..t..M..s..#...###.p.#",  # 4
] + ["#" * 48] * 4

CHAPTER_1 = [
    {"name": "1_1_1", "drawing": DRAWING_1_1_1, "opening": True,
     "white": [(3, "tuft"), (13, "stone"), (27, "flower"), (31, "bush"), (39, "sprout")],
     "white_objects": [(25, "R")]},
    {"name": "1_2_1", "drawing": DRAWING_1_2_1,
     "white": [(4, "tuft"), (9, "bush"), (22, "stone"), (40, "flower")],
     "white_objects": [(33, "P")]},
    {"name": "1_3_1", "drawing": DRAWING_1_3_1,
     "white": [(4, "tuft"), (14, "bush"), (28, "stone"), (38, "flower")],
     "white_objects": [(22, "P")]},
    {"name": "1_4_1", "drawing": DRAWING_1_4_1,
     "white": [(4, "tuft"), (9, "stone"), (25, "flower"), (34, "bush")],
     "white_objects": [(10, "R")]},
    {"name": "1_5_1", "drawing": DRAWING_1_5_1,
     "white": [(3, "tuft"), (26, "stone"), (38, "flower")],
     "white_objects": [(7, "R")]},
    {"name": "1_6_1", "drawing": DRAWING_1_6_1,
     "white": [(3, "tuft"), (12, "stone"), (24, "bush"), (40, "sprout")],
     "white_objects": [(7, "D"), (36, "R")]},
    {"name": "1_6_2", "drawing": DRAWING_1_6_2,
     "white": [(6, "tuft"), (30, "stone")]},
    {"name": "1_6_3", "drawing": DRAWING_1_6_3,
     "white": [(8, "tuft"), (36, "stone")]},
    {"name": "1_7_1", "drawing": DRAWING_1_7_1,
     "white": [(5, "tuft"), (24, "stone"), (40, "bush"), (57, "flower")],
     "white_objects": [(51, "P")]},
    {"name": "1_8_1", "drawing": DRAWING_1_8_1, "monster": "crawler",
     "white": [(5, "tuft"), (13, "stone"), (30, "bush"), (48, "flower")]},
    {"name": "1_8_2", "drawing": DRAWING_1_8_2, "monster": "crawler",
     "white": [(17, "tuft"), (42, "stone")]},
]
