# The drawings of chapter 2's later levels (2-5 to 2-8), read by
# level_maps.py, which writes their maps to content/map. Marks as
# level_maps.py describes them; white-world decorations and objects go by
# white column (W - 1 - x for black column x) and stand on the white ground
# there. The moving pieces are rectangles ("pieces": name, the lower-left
# cell, the size in cells, the properties), drawn as air, as in
# moving_maps.py.
#
# The gravity flip is open in every section here (only 2-1-1 locks it until
# its item is taken). Upside down she walks the undersides of roofs: a token
# 'T' two blocks over a floor is jumped into to turn her up, a token 'A'
# turned half round sends her down, met walking under a roof when it hangs
# just beneath it, or by a jump (which takes her down, away from the roof)
# when it hangs two blocks lower.


def air(rows, width):
    return ["." * width] * rows


def glass(x, y):
    return ("glass", (x, y), (2, 0.5), [])


# 2-5, glass overhead. Ground four blocks deep, the roof (rows 10-11) two
# blocks thick from 17 to 48 with two openings.
#   10-15 a spike pit with one pane in it (12-13): she jumps onto the pane
#   and off again before it lets go (glass gives way under her feet).
#   20 the token that turns her up onto the roof (the one hung under its left
#   end, 17, sets her down again); under the roof a spike pit
#   runs from 22 to 46 with a pillar (33-36) in it.
#   28-33 a window of three panes in the roof: hanging from glass she does not
#   break it, so she walks its underside over the pit.
#   37 a key hung under the roof (a check point); 39-42 a gap in the roof,
#   crossed hanging under a raft that shuttles across it; missing it she falls
#   up into the tokens under the cap over the gap, which send her down onto
#   the spikes. 47 the token that sets her down past the pit; the destination
#   on 56.
# The first piece is in the white world inside the roof, under 19: hanging
# from the roof (two blocks thick) she flips, and her twin hangs in the
# tunnel that the roof is in the white world; she flips back from there. The
# second is on the pillar (34): the token hung two blocks under the roof on 34
# is met only by a jump (down, away from the roof), and the token on 36 takes
# her back up.
DRAWING_2_5_1 = air(9, 60) + [
    "......................................######................",  # 14: the cap over the gap
    ".......................................AAAA.................",  # 13
    "............................................................",  # 12
    ".................###########......#####....######...........",  # 11: the roof
    ".................###########......#####....######...........",  # 10
    ".....................................J......................",  # 9
    ".................A.............................A............",  # 8
    "..................................A.........................",  # 7
    "#...................T...............T......................#",  # 6
    "#........................................................bb#",  # 5
    "#..H..p..s.......t..s.............R............p.f..s...DBb#",  # 4
    "##########......######...........####..........#############",  # 3: the pits
    "##########XXXXXX######XXXXXXXXXXX####XXXXXXXXXX#############",  # 2
] + ["#" * 60] * 2

PIECES_2_5_1 = [glass(12, 3.5), glass(28, 10), glass(30, 10), glass(32, 10),
                ("raft", (39, 10), (2, 0.5), [("direction", "string", "right"), ("moveLength", "int", "2"),
                                              ("currLength", "float", "0"), ("moveSpeed", "float", "1"),
                                              ("raftColor", "int", "2")])]

# 2-6, the crate on the shelf. Ground four blocks deep; the floor gives way
# to a spike pit from 25 to 50, as deep as the ground, crossed on two slabs in
# the air (rows 10-11: 25-33 and 40-50).
#   6 the token that turns her up onto the roof (rows 12-13, 4-22); walking
#   its underside she meets the token on 12, which sets her down on the shelf
#   (11-15, five blocks high), where the crate stands at the right end (15).
#   Pushed off, it falls onto the hold switch at the shelf's foot (16), and
#   while it holds the switch down the elevator in front of the first slab
#   (23-24) sends its rafts up; she rides one and steps off onto the slab.
#   Tokens under both ends of the roof (4, 22) set her down on the floor, and
#   the one on 19 takes her back up should she drop off the shelf too soon.
#   34-39 the gap between the slabs, with a floating platform (36-37) that
#   sinks under her towards the spikes; the token two blocks over it (37) is
#   in reach of a jump only while it has not sunk far (and from the first slab
#   not at all), and turns her up onto
#   the roof over the gap (rows 17-18, 30-46), whose end token (46) sets her
#   down on the second slab; the destination is on the floor past the pit (60).
# The first piece is in the white world, in the shelf's mirror: she flips on
# the shelf's top and back. The second is on the roof's top (8): riding the
# elevator to the top of its shaft, she steps off to the left onto the roof.
DRAWING_2_6_1 = air(5, 64) + [
    "..............................#################.................",  # 18
    "..............................#################.................",  # 17
    "..............................A...............A.................",  # 16
    "................................................................",  # 15
    "......p.R.......s....................T..........................",  # 14
    "....###################.........................................",  # 13
    "....###################....p....s..........t....p...............",  # 12
    "....A.......A.........A..#########......###########.............",  # 11
    ".........................#########......###########.............",  # 10
    ".............f.O................................................",  # 9
    "...........#####................................................",  # 8
    "...........#####................................................",  # 7
    "#.....T....#####...T...........................................#",  # 6
    "#..........#####.............................................bb#",  # 5
    "#s.H...p.f.#####S...t.................................s..p..DBb#",  # 4
    "#########################..........................#############",  # 3
    "#########################..........................#############",  # 2
    "#########################XXXXXXXXXXXXXXXXXXXXXXXXXX#############",  # 1
    "################################################################",  # 0
]
PIECES_2_6_1 = [("elevator", (23, 3.75), (2, 10.5), [("switchID", "int", "1")]),
                ("floating", (36, 11.5), (2, 0.5), [])]

# 2-7, bounce and crumble. Ground four blocks deep; the floor gives way to a
# spike pit from 15 to 46, as deep as the ground, and to a second one (54-56).
#   12 an elastomer on the floor, left of the first slab (rows 8-9, 13-26,
#   its top seven blocks over the floor): each bounce on it that follows
#   the last one soon throws her higher, and the third is high enough to
#   drift onto the slab.
#   27-30 the slab's end is two dominoes, the lid of a well (26-31, rows
#   4-9): they crumble under her and she drops into the well, where a token
#   (28, two blocks over its floor) turns her up, back through the hole
#   while the dominoes are gone (or onto their undersides, which crumble in
#   turn), up to the roof (rows 15-16, 25-42). Its end tokens set her down
#   on the first slab (25) or on the second (42; rows 8-9, 39-46), whose end
#   she drops from onto the floor past the pit.
#   53 a second elastomer at the edge of the last pit: bounced on, it
#   carries her over; walked into, its side throws her back. The destination
#   is on 60.
# The second piece is on the ledge (9-10, top six blocks over the
# elastomer's): only the fourth bounce in a row is high enough, and from the
# ledge she drops onto the slab. The first is in the white world inside the
# first slab, under 15: she flips on the slab's top and back.
DRAWING_2_7_1 = air(7, 64) + [
    ".........................##################.....................",  # 16
    ".........................##################.....................",  # 15
    ".........................A................A.....................",  # 14
    ".........R......................................................",  # 13
    ".........##.....................................................",  # 12
    ".........##.....................................................",  # 11
    "...............p...s.....................t...p..................",  # 10
    ".............##############....#.......########.................",  # 9
    ".............##############....#.......########.................",  # 8
    "..........................#.T..#................................",  # 7
    "#.........................#....#...............................#",  # 6
    "#.........................#....#.............................bb#",  # 5
    "#s.H..p.f.................######.................s.p......t.DBb#",  # 4
    "###############................................#######...#######",  # 3
    "###############................................#######...#######",  # 2
    "###############XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX#######XXX#######",  # 1
    "################################################################",  # 0
]
PIECES_2_7_1 = [("elastomer", (12, 4), (1, 1), []), ("domino", (27, 8), (4, 2), []),
                ("elastomer", (53, 4), (1, 1), [])]

# 2-8, the long way home: two sections, the chapter's last level.
# 2-8-1: the floor gives way at 13 to a spike pit as deep as the ground that
# runs to the map's end; everything after is crossed high up.
#   1 the raft switch, behind her start: until she has stepped on it the raft
#   further on lies still. 11 the token up onto the roof (rows 10-11, 9-39;
#   the token under its left end sets her down again).
#   19-20 a block hung under the roof bars her way: hanging from the roof she
#   flips, and in the white world the roof is a tunnel that the block's mirror
#   does not reach; she walks it and flips back beyond.
#   28-31 a gap in the roof, crossed hanging under the raft once its switch has
#   run it (tokens under the cap over the gap send a miss back down); 34 a key
#   hung under the roof (a check point).
#   40-45 the roof's end is three dominoes: they crumble under her and she
#   falls up to the upper roof (rows 16-17, 36-62), whose end token (62) sets
#   her down on the destination's slab (rows 8-9, 60-70; the destination on
#   68).
# The first piece is in the white world, at the far end of the roof's tunnel
# (under 11), back from the block. The second is on the roof's top past the
# gap (34): the token under the upper roof's left end (36) sets her down
# there, and the token on 38 takes her back up.
DRAWING_2_8_1 = air(5, 80) + [
    ".............................................p..................................",  # 18
    "....................................###########################.................",  # 17
    "....................................###########################.................",  # 16
    "...........................######...A.........................A.................",  # 15
    "...........................######.....T.........................................",  # 14
    "............................AAAA................................................",  # 13
    "...............p........s........tR.............................................",  # 12
    ".........###################....########........................................",  # 11
    ".........###################....########........................s.p.D...........",  # 10
    ".........A........................J.........................###########.........",  # 9
    "...................##.......................................###########.........",  # 8
    "...................##...........................................................",  # 7
    "#..........T....................................................................",  # 6
    "#...............................................................................",  # 5
    "#.sH.p...f..t...................................................................",  # 4
    "#############...................................................................",  # 3
    "#############...................................................................",  # 2
    "#############XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",  # 1
    "################################################################################",  # 0
]
PIECES_2_8_1 = [("raft_switch", (1, 4), (1, 0.5), [("switchID", "int", "2"), ("raftColor", "int", "3")]),
                ("raft", (28, 10), (2, 0.5), [("switchID", "int", "2"), ("direction", "string", "right"),
                                              ("moveLength", "int", "2"), ("currLength", "float", "0"),
                                              ("moveSpeed", "float", "1"), ("raftColor", "int", "3")]),
                ("domino", (40, 10), (6, 2), [])]

# 2-8-2: the last stretch, with no pieces (the level's two are in 2-8-1).
#   7-8 an elevator whose rafts rise past two tokens (row 11): riding it she
#   is turned up onto the roof (rows 17-18, 4-18), whose window of glass
#   (12-15) holds her; the token on 17 sets her down on a slab (17-20), then
#   a floating platform (22-23) sinks under her over the spikes while she
#   jumps on to the next slab (26-32); the elastomer at its end (32) throws
#   her, three bounces in a row, up to the destination's ledge (rows 13-14,
#   33-47; the destination on 42).
DRAWING_2_8_2 = air(5, 52) + [
    "....########....###.................................",  # 18
    "....########....###.................................",  # 17
    "....A............A..................................",  # 16
    "....................................p..s..D..f......",  # 15
    ".................................###############....",  # 14
    ".................................###############....",  # 13
    "....................................................",  # 12
    ".......TT...........................................",  # 11
    "....................................................",  # 10
    "..................p........p.s......................",  # 9
    ".................####.....#######...................",  # 8
    ".................####.....#######...................",  # 7
    "#...................................................",  # 6
    "#...................................................",  # 5
    "#s.H.p....t.........................................",  # 4
    "###########.........................................",  # 3
    "###########.........................................",  # 2
    "###########XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",  # 1
    "####################################################",  # 0
]
PIECES_2_8_2 = [("elevator", (7, 3.75), (2, 8), []), glass(12, 17), glass(14, 17),
                ("floating", (22, 8.5), (2, 0.5), []), ("elastomer", (32, 9), (1, 1), [])]

CHAPTER_2_LATE = [
    {"name": "2_5_1", "drawing": DRAWING_2_5_1, "pieces": PIECES_2_5_1,
     "white": [(3, "tuft"), (10, "stone"), (48, "flower"), (55, "tuft")],
     "white_objects": [(40, "P")]},
    {"name": "2_6_1", "drawing": DRAWING_2_6_1, "pieces": PIECES_2_6_1,
     "white": [(4, "tuft"), (9, "stone"), (56, "flower")],
     "white_objects": [(50, 15, "P")]},
    {"name": "2_7_1", "drawing": DRAWING_2_7_1, "pieces": PIECES_2_7_1,
     "white": [(4, "tuft"), (9, "stone"), (56, "flower")],
     "white_objects": [(48, "P")]},
    {"name": "2_8_1", "drawing": DRAWING_2_8_1, "pieces": PIECES_2_8_1,
     "white": [(70, "tuft"), (75, "stone")],
     "white_objects": [(68, "P")]},
    {"name": "2_8_2", "drawing": DRAWING_2_8_2, "pieces": PIECES_2_8_2,
     "white": [(44, "tuft"), (48, "stone")]},
]
