# The drawings of chapter 4's first levels (4-1 to 4-4), read by level_maps.py,
# which writes their maps to content/map; the chapter's later levels and its
# ending are drawn in chapter4_late_maps.py. Marks as level_maps.py describes
# them; a section's own marks are in its "marks" (they hold for its drawing
# only). White-world decorations and objects go by white column (W - 1 - x for
# black column x) and stand on the white ground there, or (column, row, mark)
# at a cell of their own. The moving and shaping pieces are rectangles
# ("pieces" in the black map, "white_pieces" in the white one: name, the
# lower-left cell, the size in cells, the properties), drawn as air.
#
# The blur (key X, open in chapter 4 only) takes the two-by-two square of air
# at her feet and ahead of her and carves the same cells, half turned, out of
# the other world: after a flip at the same spot she drops through. A black
# mass floating over a tunnel is, in the white world, a closed cavity under a
# floor two blocks thin: the blur made in the tunnel is the way in, and a flip
# from the cavity's floor sets her on top of the mass. So the chapter climbs
# by falling in the other world.


# The chapter's backdrop, by world (chapter4_backdrop.py draws it).
BACKDROP = "art/bg/chapter_4_%s.png"


def air(rows, width):
    return ["." * width] * rows


# A tip that names the blur key over a lesson of its own, shown from the start.
def blur_tip(text):
    return {"name": "tips", "picture": None, "size": (64, 64),
            "props": [("tipsId", "int", "4"), ("isShow", "int", "1"), ("tipsText", "string", text)], "place": "air"}


# The opening of 4-1-1: a fresh entry zooms in on her (the hero's own
# "zoom_in" preset, the pad hidden), a moment's look at the tower, then the
# zoom out gives the pad back.
OPENING_4_1_1 = {
    "item": [("ItemType", "int", "6"), ("beginID", "int", "1"), ("endID", "int", "2")],
    "steps": [
        [("auxID", "int", "1"), ("nextID", "int", "2"), ("auxType", "int", "-1"), ("delay", "float", "1.6")],
        [("auxID", "int", "2"), ("nextID", "int", "3"), ("auxType", "int", "2"), ("zoom_out", "int", "0"),
         ("delay", "float", "0.2")],
    ],
}

# 4-1-1, the blur. The blur is locked here until she stands in the blur zone
# (24), under a mass floating two blocks over the ground (16-41, rows 6-10): in
# the white world that mass is a closed cavity under a floor two blocks thin,
# the mirror of the tunnel. In the zone the blur's tip shows; once the blur is
# made the flip's tip is forced, and the flip drops her through the carved
# floor into the cavity. There she passes a key (white 28, a check point) and
# walks to the destination (white 16). The first piece is behind the start, on
# a step (1); the second is in the cavity on a bump (white 36, the mirror of
# the notch in the mass's top on 19), back the other way from where she lands.
DRAWING_4_1_1 = air(13, 56) + [
    "................###.######################..............",  # 10: the mass's top, a notch on 19
    "................##########################..............",  # 9
    "................##########################..............",  # 8
    "#...............##########################.............#",  # 7
    "#...............##########################.............#",  # 6
    "#P....................z.v..............................#",  # 5: the tunnel; the blur's and the flip's tips
    "###.H..p....s.......t...Z..........f..............s....#",  # 4: the blur zone on 24
] + ["#" * 56] * 4

# 4-1-2, the tower: three slabs float one over the other, each shifted right
# (12-31 on rows 6-7, 24-43 on rows 10-11, 36-47 on rows 14-15), and none can
# be climbed: their white mirrors are closed cavities. Under each she makes
# the blur, flips, drops through the carved floor into the cavity of the slab
# above her, and flips back onto that slab's top: she climbs by falling in
# the other world. One blur at a time: on each storey X gives the last one
# back and X again makes the next (a tip says so, shown by the key on 20,
# which she passes on the first slab: the spike pit 18-31 under it leaves
# only its left end to stand under). The destination is on the top slab
# (45). The level's pieces are both in 4-1-1.
MARKS_4_1_2 = {
    "&": {"name": "key_switch", "picture": "art/trigger/key_switch_0.png", "size": (48, 64),
          "props": [("color", "int", "0"), ("switchID", "int", "5")], "place": "ground"},
    "%": dict(blur_tip("tips_blur_again"), props=[("tipsId", "int", "4"), ("showKey", "int", "5"),
                                                 ("tipsText", "string", "tips_blur_again")]),
}
DRAWING_4_1_2 = air(11, 56) + [
    ".............................................D..........",  # 16: on the top slab
    "....................................############........",  # 15: the third slab
    "....................................############........",  # 14
    "........................................................",  # 13
    "....................................t...................",  # 12: the second slab's top
    "........................####################............",  # 11: the second slab
    "........................####################............",  # 10
    ".....................%..................................",  # 9: the tip, over the key
    "..............s.....&...f...............................",  # 8: the first slab's top
    "............####################........................",  # 7: the first slab
    "#...........####################.......................#",  # 6
    "#......................................................#",  # 5
    "#..H..p....t..f.......................s.........p......#",  # 4
    "##################..............########################",  # 3: the spike pit
    "##################..............########################",  # 2
    "##################XXXXXXXXXXXXXX########################",  # 1
    "########################################################",  # 0
]

# 4-2, the crate through the floor: in the white world a crate stands on the
# thin floor over the cavity of a floating mass (16-38, rows 7-8; the crate's
# mirror is the notch in the tunnel's ground on 38, which she jumps out of).
# The mass's right end (38) reaches down a row and up two, with a cap over it
# (row 12): in the white world it is the cavity's lower end, one wide and five
# deep, where a flip is refused (the cap's mirror is a slit under its floor),
# beside a ledge two high (white 14-35) with the key and the destination.
# Elsewhere the tunnel is three high, so a blur there leaves the white floor
# whole: only a blur under the crate opens it, and the crate drops into the
# lower end first (the crate falls only while the white world is shown), the
# step she climbs to the ledge by. The first piece is in the white world
# far beyond the mass (white 3), by a flip on the open ground; the second on
# the mass's top (18), by a flip from the ledge and back.
DRAWING_4_2 = air(11, 52) + [
    "......................................#.............",  # 12: the cap
    "....................................................",  # 11
    "......................................#.............",  # 10: the right end's top
    "..................R...................#.............",  # 9: on the mass's top
    "................#######################.............",  # 8: the mass
    "................#######################.............",  # 7
    "......................................#.............",  # 6: the right end reaches down
    "....................................................",  # 5
    "...H..p......s.........t.......f.........p.....s....",  # 4
] + ["#" * 52] * 4

# 4-3, the sealed room: the destination is in a closed black room on the
# ground (walls 18 and 31, rows 4-9, a roof two thick on rows 10-11), its
# floor over spikes (20-26) and one block thin: a cellar under it (20-30,
# rows 0-2) keeps any flip out of the room and covers the white ground over
# it, so the white world cannot be crossed there. The cell by the left wall
# (19) keeps its ground: a drop there is left by a flip, and the spikes'
# white mirrors never touch the shaft. In the white world the walls are two
# shafts down to a tunnel (the roof's mirror, white 16-29, a key on 18): this
# time she blurs in the white world, and the flip sets her on the roof over
# the carved cells, through which she drops into the room. Only a drop on
# 27-30 reaches the destination; a drop on the spikes starts her again at the
# key. The first piece is on the roof's left end (18), by a flip from the
# tunnel; the second on the white ground beyond the right shaft (white 11),
# by walking off the roof's right end and a flip on the ground past the room.
DRAWING_4_3 = air(10, 48) + [
    "..................P.............................",  # 12: on the roof
    "..................##############................",  # 11: the roof
    "..................##############................",  # 10
    "..................#............#................",  # 9: the walls
    "..................#............#................",  # 8
    "..................#............#................",  # 7
    "..................#............#................",  # 6
    "..................#............#................",  # 5
    "...H..p.....t.....#.XXXXXXX..D.#...s.......f....",  # 4: the spikes and the destination
    "################################################",  # 3: the room's floor
    "####################...........#################",  # 2: the cellar
    "####################...........#################",  # 1
    "####################...........#################",  # 0
]

# 4-4, the crate on the roof: a closed black room on the ground (walls 14 and
# 33, rows 4-9, its roof on rows 10-11) holds the destination on a ledge two
# high (26-31) over a cellar, which seals the ledge's white pit; the rest of
# its floor is deep ground, so a flip takes her in and out there (the first
# piece is on it, 16). A crate stands on the roof (24), its mirror a notch in
# the floor of the white tunnel that the room's walls lead down to (a key on
# white 30, the second piece at the tunnel's far end, white 16). A blur made
# in the tunnel by the notch carves the roof under the crate, which drops into
# the room as soon as the black world shows: so she flips from elsewhere in
# the tunnel onto the roof, walks to the hole and drops in after the crate,
# the step up to the ledge.
DRAWING_4_4 = air(10, 48) + [
    "........................O.......................",  # 12: the crate on the roof
    "..............####################..............",  # 11: the roof
    "..............####################..............",  # 10
    "..............#..................#..............",  # 9: the walls
    "..............#..................#..............",  # 8
    "..............#..................#..............",  # 7
    "..............#...............D..#..............",  # 6: the destination on the ledge
    "..............#...........######.#..............",  # 5: the ledge
    "...H..p....t..#.P.....s...######.#...f.....s....",  # 4
    "################################################",  # 3
    "##########################......################",  # 2: the cellar
    "##########################......################",  # 1
    "##########################......################",  # 0
]

# 4-4-2, the room on the slab: both blurs, one after the other. A slab
# floats over a tunnel (12-43, rows 6-7), and on it stands a closed room
# (walls 22 and 33, rows 8-13, roof on rows 14-15) with the destination.
# Under the room the slab is one block thin (23-32): its white cavity is a
# slit there, parting the cavity into two halves, and the tunnel under it is
# three high, so a blur there opens nothing; the room's floor is too thin for
# a flip. A blur in the tunnel drops her into the cavity's half under the
# room's left wall (white 29-39); the wall's mirror is a shaft down to the
# roof's mirror, a tunnel (white 18-29). There X gives the first blur back
# and X again makes a blur in the white world, and the flip sets her on the
# roof over the carved cells: she drops into the room. The level's pieces are
# both in 4-4-1.
DRAWING_4_4_2 = air(8, 52) + [
    "......................############..................",  # 15: the room's roof
    "......................############..................",  # 14
    "......................#..........#..................",  # 13: the walls
    "......................#..........#..................",  # 12
    "......................#..........#..................",  # 11
    "......................#..........#..................",  # 10
    "......................#..........#..................",  # 9
    "......................#...t...D..#..................",  # 8: the destination in the room
    "............################################........",  # 7: the slab, thin under the room
    "............###########..........###########........",  # 6
    "....................................................",  # 5
    "...H...p........s..........f..........t........s....",  # 4
] + ["#" * 52] * 4

CHAPTER_4 = [
    {"name": "4_1_1", "drawing": DRAWING_4_1_1, "opening": OPENING_4_1_1,
     "white": [(4, 20, "tuft"), (11, 20, "stone"), (22, "sprout"), (33, "tuft"), (45, 20, "flower"), (50, 20, "tuft")],
     "white_objects": [(28, "K"), (16, "D"), (36, "R")]},
    {"name": "4_1_2", "drawing": DRAWING_4_1_2, "marks": MARKS_4_1_2,
     "white": [(3, 24, "tuft"), (9, 24, "stone"), (50, 24, "sprout"), (30, 20, "tuft"), (20, 16, "stone"),
               (13, 16, "flower")]},
    {"name": "4_2_1", "drawing": DRAWING_4_2,
     "white": [(8, 20, "tuft"), (24, 20, "stone"), (44, 20, "sprout"), (26, 15, "tuft"), (33, 15, "flower")],
     "white_objects": [(13, 20, "O"), (20, 15, "K"), (30, 15, "D"), (3, 20, "P")]},
    {"name": "4_3_1", "drawing": DRAWING_4_3,
     "white": [(40, 19, "tuft"), (34, 19, "stone"), (5, 19, "sprout"), (21, 11, "tuft"), (26, 11, "stone")],
     "white_objects": [(18, 11, "K"), (11, 19, "R")]},
    {"name": "4_4_1", "drawing": DRAWING_4_4,
     "white": [(41, 19, "tuft"), (36, 19, "stone"), (6, 19, "sprout"), (27, 11, "tuft"), (19, 11, "stone")],
     "white_objects": [(30, 11, "K"), (16, 11, "R")]},
    {"name": "4_4_2", "drawing": DRAWING_4_4_2,
     "white": [(40, 20, "tuft"), (12, 20, "stone"), (33, 16, "sprout"), (25, 8, "tuft")]},
]
