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

CHAPTER_4_EXTRA = [
    {"name": "4_6_2", "drawing": DRAWING_4_6_2,
     "white": [(6, "tuft"), (11, "stone"), (21, "flower"), (58, "tuft")], "rects": RECTS_4_6_2},
]
