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

CHAPTER_4_LATE = [
    {"name": "4_5_1", "drawing": DRAWING_4_5_1, "monster": "crawler",
     "white": [(4, "tuft"), (22, "stone"), (45, "flower"), (52, "sprout")],
     "white_objects": [(26, "R")]},
]
