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
# the key 'k' (a check point in the air that ends it), and a lever hung under
# a roof, turned half round, which she works walking upside down.
GRAVITY_LESSON_KEY = 21
MARKS = {
    "1": {"name": "item", "picture": "art/item/piece.png", "size": (48, 48),
          "props": [("ItemType", "int", "7"), ("pieces", "int", "1")], "place": "air"},
    "2": {"name": "item", "picture": "art/item/piece.png", "size": (48, 48),
          "props": [("ItemType", "int", "7"), ("pieces", "int", "2")], "place": "air"},
    "g": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "1"), ("tipsText", "string", "tips_gravity"), ("showItem", "int", "2"),
                    ("hideKey", "int", str(GRAVITY_LESSON_KEY))], "place": "air"},
    "k": {"name": "key_switch", "picture": "art/trigger/key_switch_0.png", "size": (48, 64),
          "props": [("color", "int", "0"), ("switchID", "int", str(GRAVITY_LESSON_KEY))], "place": "air"},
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
# is taken; then the token on 14 shows, and with it its lesson. The roof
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
    "..........1................k....A.......................",  # 8
    "........................................................",  # 7
    "#.............T....g.....................#.............#",  # 6: the token and its lesson
    "#........................................#.............#",  # 5
    "#..H..pG...s.........................t.^.#.^..f...D....#",  # 4
    "####################.....###############################",  # 3: the pit
    "####################XXXXX###############################",  # 2
] + ["#" * 56] * 2

CHAPTER_2 = [
    {"name": "2_1_1", "drawing": DRAWING_2_1_1, "opening": OPENING_2_1_1,
     "white": [(4, "tuft"), (9, "stone"), (47, "sprout"), (52, "flower")],
     "white_objects": [(19, 20, "R")]},
]
