#!/usr/bin/env python3
# Writes the two maps of a level section from one drawing of the black world.
# The white map is worked out, never drawn: its terrain is the black terrain's
# complement turned half round, so the two can never drift apart. The chapter's
# levels go to content/map; the sections the tests play go to tests/assets/map,
# where they shadow the shipped maps of the same name inside the tests only.
#   level_maps.py [--root DIR] [--overwrite FILE]...
#       DIR instead of the repository: the files go to DIR/content/map and
#       DIR/tests/assets. --overwrite lets the script replace that map even
#       though it was changed since the script wrote it (the change is lost).
#
# The maps are the source. A map edited in the map editor is never written
# over: the script keeps a fingerprint of every map it writes
# (tools/art/drawn/<map path>.sha1) and refuses, naming the file, to replace a
# map whose bytes are neither what it last wrote nor what it would write now.
# Once a section is edited in the editor, give it "source": "tmx" below (its
# drawing is then kept only as a sketch and never written again) or delete
# its drawing.
import contextlib
import hashlib
import json
import os
import shutil
import sys

import chapter1_maps
import chapter2_maps
import chapter3_maps
import chapter4_maps
import moving_maps

try:
    # Chapter 2's later levels are drawn in a file of their own, when it is there.
    import chapter2_late_maps
except ImportError:
    chapter2_late_maps = None
try:
    # Chapter 3's later levels are drawn in a file of their own, when it is there.
    import chapter3_late_maps
except ImportError:
    chapter3_late_maps = None
try:
    # Chapter 4's later levels, likewise.
    import chapter4_late_maps
except ImportError:
    chapter4_late_maps = None
try:
    # Chapter 4's further sections, which bring the other chapters' mechanisms to the blur.
    import chapter4_extra_maps
except ImportError:
    chapter4_extra_maps = None

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(REPO, "content")
MAP_DIR = os.path.join(CONTENT, "map")
CATALOGUE = os.path.join(CONTENT, "data", "data.json")
TILE = 64

# Tilesets, in gid order. The game finds an object's picture as the first
# tileset whose first gid is at least the object's gid, so they must be written
# in ascending first gids, and each object picture is a tileset of one tile.
TERRAIN_TILES = 2       # map/tiles/terrain.png, 128 x 64: dark, light
DECORATION_COLUMNS = 8  # map/tiles/decoration.png, 512 x 128
DECORATION_ROWS = 2
DECORATION_FIRST = 1 + TERRAIN_TILES
OBJECTS_FIRST = DECORATION_FIRST + DECORATION_COLUMNS * DECORATION_ROWS

# Decoration tile ids (see world_art.py); the bush is 2 x 2 with its
# lower-left tile at id 12 and the "size" property on that tile.
TUFT, STONE, FLOWER, SPROUT = 0, 1, 2, 3
BUSH_LOWER_LEFT = 12
BUSH = [(0, 0, 12), (1, 0, 13), (0, 1, 4), (1, 1, 5)]  # (dx, dy up, tile id)
SINGLE_MARKS = {"p": TUFT, "s": STONE, "f": FLOWER, "t": SPROUT}

HERO_SIZE = (40, 92)

# The puzzle objects a drawing can place, by mark: the trigger name, the
# picture (under res/, the same one the catalogue record shows, so the editor
# and the game agree), its size, the properties written on the object (they
# override the record's keys; booleans are 1/0) and whether it stands on the
# ground or hangs in the air. Tile objects take their picture's size.
OBJECTS = {
    "D": {"name": "destination", "picture": "art/trigger/destination.png", "size": (64, 128), "props": [],
          "place": "ground"},
    "X": {"name": "stab", "picture": "art/trigger/stab.png", "size": (64, 64), "props": [], "place": "ground"},
    "S": {"name": "common_switch", "picture": "art/trigger/switch.png", "size": (64, 32),
          "props": [("switchType", "int", "2"), ("switchID", "int", "1")], "place": "ground"},
    "T": {"name": "gravity_switch", "picture": "art/trigger/gravity_switch.png", "size": (64, 64), "props": [],
          "place": "air"},
    "F": {"name": "item", "picture": "art/item/flip.png", "size": (48, 48), "props": [("ItemType", "int", "1")],
          "place": "ground"},
    "P": {"name": "item", "picture": "art/item/piece.png", "size": (48, 48),
          "props": [("ItemType", "int", "7"), ("pieces", "int", "1")], "place": "ground"},
    "R": {"name": "item", "picture": "art/item/piece.png", "size": (48, 48),
          "props": [("ItemType", "int", "7"), ("pieces", "int", "2")], "place": "ground"},
    "O": {"name": "terrain_box", "picture": "art/trigger/box.png", "size": (64, 64), "props": [], "place": "ground"},
    "K": {"name": "key_switch", "picture": "art/trigger/key_switch_0.png", "size": (48, 64),
          "props": [("color", "int", "0")], "place": "ground"},
    "Q": {"name": "terrain_box", "picture": "art/trigger/box.png", "size": (64, 64), "props": [], "place": "air"},
    # A one-way door two cells high that lets her through rightwards only
    # ("flipped" turns the door's leftward way round).
    "Y": {"name": "one_side_door", "picture": "art/trigger/door.png", "size": (32, 128),
          "props": [("flipped", "int", "1")], "place": "ground"},
    # Tips: no picture of their own, a rectangle over the air cell where the
    # lesson floats. They are shown from the start, but for the flip's, which
    # the flip item brings ('V' is one shown from the start).
    "w": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "6"), ("isShow", "int", "1")], "place": "air"},
    "j": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "1"), ("isShow", "int", "1")], "place": "air"},
    "v": {"name": "tips", "picture": None, "size": (64, 64), "props": [("tipsId", "int", "2")], "place": "air"},
    "V": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "2"), ("isShow", "int", "1")], "place": "air"},
    "u": {"name": "tips", "picture": None, "size": (64, 64),
          "props": [("tipsId", "int", "6"), ("isShow", "int", "1"), ("tipsText", "string", "tips_push")],
          "place": "air"},
    # The skills' objects: the gravity, clone and blur-zone items (the game
    # shows the gravity item with its own picture and the others with the
    # flip item's), a gravity token
    # turned half round (it sends her gravity back down) and a key hung in the
    # air (a check point she reaches walking upside down).
    "G": {"name": "item", "picture": "art/item/gravity.png", "size": (48, 48), "props": [("ItemType", "int", "2")],
          "place": "ground"},
    "L": {"name": "item", "picture": "art/item/flip.png", "size": (48, 48), "props": [("ItemType", "int", "3")],
          "place": "ground"},
    "Z": {"name": "item", "picture": "art/item/flip.png", "size": (48, 48), "props": [("ItemType", "int", "4")],
          "place": "ground"},
    "A": {"name": "gravity_switch", "picture": "art/trigger/gravity_switch.png", "size": (64, 64), "props": [],
          "place": "air", "rotation": 180},
    "J": {"name": "key_switch", "picture": "art/trigger/key_switch_0.png", "size": (48, 64),
          "props": [("color", "int", "0")], "place": "air"},
    # The skills' lessons: the clone's tip, which its item shows, and the
    # blur's, shown while she stands in the zone.
    "c": {"name": "tips", "picture": None, "size": (64, 64), "props": [("tipsId", "int", "3")], "place": "air"},
    "z": {"name": "tips", "picture": None, "size": (64, 64), "props": [("tipsId", "int", "4")], "place": "air"},
}
# The order their tilesets take in a map, when used.
OBJECT_ORDER = "DXSTFPROQKYwjvVuGLZAJcz"


# The opening of a section with "opening": the hero stands in a beginning item
# that starts the story relay, whose three steps zoom in on her, show the
# picture guide (closed by a key or a touch) and zoom out; the first section's
# destination appears when the third ends. Any key skips the story.
OPENING_STEPS = [
    [("auxID", "int", "1"), ("nextID", "int", "2"), ("auxType", "int", "2"), ("zoom_in", "int", "0"),
     ("delay", "float", "0.3")],
    [("auxID", "int", "2"), ("nextID", "int", "3"), ("auxType", "int", "1"), ("delay", "float", "0.2")],
    [("auxID", "int", "3"), ("nextID", "int", "4"), ("auxType", "int", "2"), ("zoom_out", "int", "0"),
     ("delay", "float", "0.2")],
]
OPENING_ITEM = [("ItemType", "int", "6"), ("beginID", "int", "1"), ("endID", "int", "3")]
# Schedule blocks: each run of 'E' cells in a row is one spawner, which makes
# a block in every cell of it.

# Drawings are of the black world, upright; top line is the top row. '#' block,
# '.' air, 'H' the cell the hero stands in, 'D' the destination's foot cell,
# 'X' spikes, 'S' a hold switch (a floor lever held down while stood on), 'F'
# a flip item, 'P' and 'R' a level's first and second piece (each in the cell
# it stands in), 'T' a gravity
# token (the air cell it hangs in),
# 'M' the cell a monster stands in (the section names which monster), '^' a
# spot she can flip from (no object: check_maps holds the map to it), p/s/f/t
# a tuft, stone, flower or sprout, 'O' a box (it makes its own mirror in the
# white world), 'Q' a box drawn in the air (it falls at once), 'K' a
# key (a check point: the level save is taken when she passes it), 'B' the lower-left cell of a bush whose
# other three cells are 'b'. The skills add 'C' a second hero (the clone,
# chapter 3), 'G', 'L' and 'Z' the gravity, clone and blur-zone items, 'A' a
# gravity token turned half round, 'J' a key in the air, and 'c' and 'z' the
# clone's and the blur's tips. Every mark is an air cell.

# ---- The test sections (written to tests/assets/map; the chapter's own
# levels are drawn in chapter1_maps.py) ----

# Section 1-1-1:
#   columns 1-7 start; 8 a notch one deep; 13-15 a step, 16-19 the ledge two
#   up; 20-23 the step down; 24 a wall three high, passed only in the white
#   world: the flip item on 22 opens the flip, and 23 is a spot to flip from;
#   32 a gap two deep, jumped or left by flipping; 0 and 47 edge walls.
# tests/cli/CheckOutcomes.cmake holds the replay that plays it to its end.
DRAWING_1_1_1 = [
    "................................................",  # 23
    "................................................",  # 22
    "................................................",  # 21
    "................................................",  # 20
    "................................................",  # 19
    "................................................",  # 18
    "................................................",  # 17
    "................................................",  # 16
    "................................................",  # 15
    "................................................",  # 14
    "................................................",  # 13
    "................................................",  # 12
    "................................................",  # 11
    "................................................",  # 10
    "................................................",  # 9
    "................................................",  # 8
    "................................................",  # 7
    "#................f......#......................#",  # 6
    "#.............t.####....#...bb........t........#",  # 5
    "#..H..p...s..#######.pF^#...Bb.....s.##..f..D..#",  # 4
    "########.#######################.###############",  # 3
    "################################.###############",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# White-world decorations, by white column (counted from the white map's left);
# each stands on the white ground of its column.
WHITE_DECORATIONS_1_1_1 = [(4, TUFT), (11, STONE), (19, FLOWER), (29, "bush"), (38, SPROUT), (44, TUFT)]

# Section 1-2-1, where flipping is open: a test ground for the hero's moves.
#   columns 1-12 a flat start, the hero on column 3; 13-18 a ledge one block
#   up; off its right end a drop of two onto the low ground (19-31), whose
#   first three columns are a floor one block thin over a hollow (no flip
#   there) and whose column 25 is the flip spot, three deep; 29 the
#   destination; 32 a wall two high she cannot jump; 33-46 the crawler's pen,
#   walled by column 32 and the edge wall 47, where it paces and turns.
DRAWING_1_2_1 = [
    "................................................",  # 23
    "................................................",  # 22
    "................................................",  # 21
    "................................................",  # 20
    "................................................",  # 19
    "................................................",  # 18
    "................................................",  # 17
    "................................................",  # 16
    "................................................",  # 15
    "................................................",  # 14
    "................................................",  # 13
    "................................................",  # 12
    "................................................",  # 11
    "................................................",  # 10
    "................................................",  # 9
    "................................................",  # 8
    "................................................",  # 7
    "#..............................................#",  # 6
    "#..............f...............................#",  # 5
    "#..H..p...s..######.............#..............#",  # 4
    "###################...t..^...D..#....s.....M.p.#",  # 3
    "################################################",  # 2
    "###################...##########################",  # 1
    "###################...##########################",  # 0
]

WHITE_DECORATIONS_1_2_1 = [(4, TUFT), (9, "bush"), (20, STONE), (23, FLOWER), (33, SPROUT), (40, TUFT)]

# Section 1-3-1, the hazards: walking right the hero takes a piece on 6 and
# dies on the spikes on 8 (their white copy blocks the mirrored place); the
# destination is behind her, on 1. tests/cli/CheckOutcomes.cmake walks her
# into the spikes.
DRAWING_1_3_1 = [
    "................................................",  # 23
    "................................................",  # 22
    "................................................",  # 21
    "................................................",  # 20
    "................................................",  # 19
    "................................................",  # 18
    "................................................",  # 17
    "................................................",  # 16
    "................................................",  # 15
    "................................................",  # 14
    "................................................",  # 13
    "................................................",  # 12
    "................................................",  # 11
    "................................................",  # 10
    "................................................",  # 9
    "................................................",  # 8
    "................................................",  # 7
    "#..............................................#",  # 6
    "#...................bb.........................#",  # 5
    "#D.H..P.X..p....s...Bb.....f.......t.....p.....#",  # 4
    "################################################",  # 3
    "################################################",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# The spikes' white copy takes the white block at the mirrored cell (39, 19):
# no white decoration stands on that column or next to it.
WHITE_DECORATIONS_1_3_1 = [(4, TUFT), (12, "bush"), (21, STONE), (27, FLOWER), (33, SPROUT), (44, TUFT)]

# Section 1-4-1, the switches: a hold switch on 7 she walks over; from 11 on a
# roof four blocks up (row 7), and under it on 14 a gravity token two blocks
# above the floor, out of reach walking and in reach of a jump; turned up, she
# lands on the roof, which runs to the edge wall, so the destination on 44 is
# reached walking on either side.
# Holding right she crosses the switch, passes under the token and reaches the
# destination; a jump under the token turns her gravity up onto the roof.
DRAWING_1_4_1 = [
    "................................................",  # 23
    "................................................",  # 22
    "................................................",  # 21
    "................................................",  # 20
    "................................................",  # 19
    "................................................",  # 18
    "................................................",  # 17
    "................................................",  # 16
    "................................................",  # 15
    "................................................",  # 14
    "................................................",  # 13
    "................................................",  # 12
    "................................................",  # 11
    "................................................",  # 10
    "................................................",  # 9
    "................................................",  # 8
    "...........#####################################",  # 7
    "#.............T................................#",  # 6
    "#.........................bb...................#",  # 5
    "#..H.p.S.....s.....f......Bb.....t.......p.D...#",  # 4
    "################################################",  # 3
    "################################################",  # 2
    "################################################",  # 1
    "################################################",  # 0
]

# White columns 0-36 have the roof's complement, a tunnel on white row 16, as
# their lowest floor; 37-46 stand on the white ground (row 20).
WHITE_DECORATIONS_1_4_1 = [(8, STONE), (22, TUFT), (39, TUFT), (42, "bush"), (45, STONE)]


# Sections 1-5-1 to 1-5-4, the boxes. Ground four blocks deep unless said.
# 1-5-1, across a gap: a pit one block deep with spikes in it on 20; the box
# on 14, pushed six cells, drops into the pit over the spikes and she walks
# across on it.
DRAWING_1_5_1 = ["." * 48] * 19 + [
    "...H.p........O.........s...............D...p...",  # 4
    "####################X###########################",  # 3: the pit, spikes in it
] + ["#" * 48] * 3

# 1-5-2, a step out of a hole: a hole two blocks deep on 22; without the box she
# would be stuck in it, with the box pushed in (it falls two cells) it is one
# block deep and she jumps out. A key on 27 is a check point: recovering the
# section starts her there, with the box still in the hole.
DRAWING_1_5_2 = ["." * 48] * 17 + [
    "...H..s.......O............K.f..........D....p..",  # 6
    "######################.#########################",  # 5
    "######################.#########################",  # 4
] + ["#" * 48] * 4

# 1-5-3, the box on the hold switch: pushed ten cells it stops on the switch on
# 24 and holds it down, and the switch runs the raft lying in the spike pit
# 26-37 (its deck level with the ground), which carries her across. Standing
# on the switch herself she starts the raft, but it halts as soon as she steps
# off. A second box hangs high over 5 and falls as the section starts: walking
# on at once she is past it long before it lands, standing under it she is
# crushed.
DRAWING_1_5_3 = ["." * 48] * 4 + [
    ".....Q..........................................",  # 19
] + ["." * 48] * 14 + [
    "...H..p.......O.........S..............s...D....",  # 4
    "##########################............##########",  # 3: the pit
    "##########################XXXXXXXXXXXX##########",  # 2: spikes along its floor
] + ["#" * 48] * 2
RECTS_1_5_3 = [
    ("raft", (26, 3.5), (2, 0.5), [("switchID", "int", "1"), ("moveLength", "int", "10"),
                                    ("currLength", "float", "0"), ("direction", "string", "right"),
                                    ("moveSpeed", "float", "3")]),
]

# 1-5-4, a passage in the other world: the ground is two blocks deep, so that
# the white world is a corridor two blocks high along the map's top, with a
# wall one block high (the mirror of the notch on black 20) that she cannot
# get past. Pushed into the notch, the box carves the wall away: she flips on
# 19 and walks the corridor to the destination, which is in the white world.
DRAWING_1_5_4 = ["." * 48] * 21 + [
    "...H..p.......O...^.........s..........f........",  # 2
    "####################.###########################",  # 1
    "################################################",  # 0
]
WHITE_OBJECTS_1_5_4 = [(10, "D")]

# The skills, each in the section of its chapter that teaches it (the skill is
# locked there until its item is taken). Ground four blocks deep.
# 2-1-1, the gravity flip: the gravity item on 6 opens the skill and shows the
# token on 14, two blocks over the floor under a roof five blocks up (row 9);
# a jump into it turns her gravity up onto the roof, under which she walks
# over the wall on 22 (three high, not to be jumped), past a key hung under
# the roof on 28 (a check point, taken upside down), into the token on 34
# turned half round, which sends her back down onto the floor before the
# destination on 42.
DRAWING_2_1_1 = ["." * 48] * 14 + [
    "..........###############################.......",  # 9: the roof
    "............................J.....A.............",  # 8
    "................................................",  # 7
    "..............T.......#.........................",  # 6
    "......................#.........................",  # 5
    "...H..G..p.....s......#.....t.............D..f..",  # 4
] + ["#" * 48] * 4

# 3-1-1, the clone: a wall from the ground to the map's top on 12 parts the
# black world, and its mirror in the white world is a chasm: the hero cannot
# pass it in either. The clone item on 6 opens the clone and shows its tip;
# her clone stands in the white world beyond the wall (white column 26, black
# column 21), so the swap turns the worlds to her without counting a flip.
# Walking left in white she passes a key (white 16, a check point) and
# reaches the destination (white 6).
DRAWING_3_1_1 = ["." * 12 + "#" + "." * 35] * 16 + [
    "........c...#...................................",  # 7: the clone's tip
] + ["." * 12 + "#" + "." * 35] * 2 + [
    "...H..L..p..#.......s.........t.........f.......",  # 4
] + ["#" * 48] * 4
WHITE_OBJECTS_3_1_1 = [(26, "C"), (16, "K"), (6, "D")]

# 4-1-1, the blur: columns 14-30 are solid from row 6 to row 20, over a tunnel
# two blocks high (rows 4-5). In the white world that mass is a closed cavity
# (white rows 3-17 of white columns 17-33) under a floor two blocks thin: the
# mirror of the tunnel. The blur zone on 20 opens the blur; made there, its
# twin carves the thin floor above the cavity, and a flip from the tunnel drops
# her through it: the blur's tip shows in the zone, and once the blur is made
# the flip's tip is forced. In the cavity she passes a key (white 24, a check
# point) and reaches the destination (white 19).
DRAWING_4_1_1 = ["." * 48] * 3 + [
    "..............#################.................",  # 20
] * 15 + [
    "....................z.v.........................",  # 5: the tunnel, the blur's and the flip's tips
    "...H..p.....s.......Z.............t.......f.....",  # 4
] + ["#" * 48] * 4
WHITE_OBJECTS_4_1_1 = [(24, "K"), (19, "D")]

# The game's ending, as the last level's last section (4-8-2) plays it: the hero
# starts without control and walks on her own over the level's two pieces
# into the ending item, a zone across the floor; the destination beyond it is
# never reached.
DRAWING_4_8_2 = ["." * 48] * 19 + [
    "...H......P.....R.......p...s.........f....D....",  # 4
] + ["#" * 48] * 4
RECTS_4_8_2 = [("item", (30, 4), (1, 3), [("ItemType", "int", "5")])]

# The sections the tests play ("test": written to tests/assets/map). Their
# names are the chapter's own; the tests put tests/assets first on the asset
# path, so there these maps shadow the shipped ones.
TEST_SECTIONS = [
    {"name": "1_1_1", "drawing": DRAWING_1_1_1, "white": WHITE_DECORATIONS_1_1_1},
    {"name": "1_2_1", "drawing": DRAWING_1_2_1, "white": WHITE_DECORATIONS_1_2_1, "monster": "crawler"},
    {"name": "1_3_1", "drawing": DRAWING_1_3_1, "white": WHITE_DECORATIONS_1_3_1},
    {"name": "1_4_1", "drawing": DRAWING_1_4_1, "white": WHITE_DECORATIONS_1_4_1},
    {"name": "1_5_1", "drawing": DRAWING_1_5_1, "white": [(6, TUFT), (30, STONE)]},
    {"name": "1_5_2", "drawing": DRAWING_1_5_2, "white": [(9, STONE), (35, TUFT)]},
    {"name": "1_5_3", "drawing": DRAWING_1_5_3, "white": [(4, TUFT), (40, STONE)], "pieces": RECTS_1_5_3},
    {"name": "1_5_4", "drawing": DRAWING_1_5_4, "white": [(20, TUFT), (40, STONE)], "white_objects": WHITE_OBJECTS_1_5_4},
] + moving_maps.SECTIONS + [
    {"name": "2_1_1", "drawing": DRAWING_2_1_1, "white": [(3, TUFT), (44, STONE)]},
    {"name": "3_1_1", "drawing": DRAWING_3_1_1, "white": [(30, TUFT), (40, STONE)], "white_objects": WHITE_OBJECTS_3_1_1},
    {"name": "4_1_1", "drawing": DRAWING_4_1_1, "white": [(8, TUFT), (40, STONE)], "white_objects": WHITE_OBJECTS_4_1_1},
    {"name": "4_8_2", "drawing": DRAWING_4_8_2, "white": [(6, TUFT), (30, STONE)],
     "hero": [("cancontrol", "int", "0")], "pieces": RECTS_4_8_2},
]
for _section in TEST_SECTIONS:
    _section["test"] = True

# The chapters' levels (chapter1_maps.py, chapter2_maps.py, chapter3_maps.py,
# chapter4_maps.py and, when they are there, chapter2_late_maps.py,
# chapter3_late_maps.py and chapter4_late_maps.py), written to content/map. A
# white decoration is (column, kind), or (column, row, kind) on a ground of its
# own.
WHITE_KINDS = {"tuft": TUFT, "stone": STONE, "flower": FLOWER, "sprout": SPROUT, "bush": "bush"}
CHAPTER_MODULES = [module for module in (chapter1_maps, chapter2_maps, chapter2_late_maps, chapter3_maps,
                                         chapter3_late_maps, chapter4_maps, chapter4_late_maps,
                                         chapter4_extra_maps)
                   if module is not None]
CHAPTER_DRAWINGS = chapter1_maps.CHAPTER_1 + chapter2_maps.CHAPTER_2
if chapter2_late_maps is not None:
    CHAPTER_DRAWINGS = CHAPTER_DRAWINGS + chapter2_late_maps.CHAPTER_2_LATE
CHAPTER_DRAWINGS = CHAPTER_DRAWINGS + chapter3_maps.CHAPTER_3
if chapter3_late_maps is not None:
    CHAPTER_DRAWINGS = CHAPTER_DRAWINGS + chapter3_late_maps.CHAPTER_3_LATE
CHAPTER_DRAWINGS = CHAPTER_DRAWINGS + chapter4_maps.CHAPTER_4
if chapter4_late_maps is not None:
    CHAPTER_DRAWINGS = CHAPTER_DRAWINGS + chapter4_late_maps.CHAPTER_4_LATE
if chapter4_extra_maps is not None:
    CHAPTER_DRAWINGS = CHAPTER_DRAWINGS + chapter4_extra_maps.CHAPTER_4_EXTRA
CHAPTER_SECTIONS = [dict(section, white=[tuple(place[:-1]) + (WHITE_KINDS[place[-1]],)
                                          for place in section["white"]])
                    for section in CHAPTER_DRAWINGS]


def add_marks(marks, where):
    # A chapter's own marks join the drawings' (see chapter3_maps.MARKS); a
    # mark is never given two meanings.
    global OBJECT_ORDER
    for ch, kind in marks.items():
        if ch in OBJECTS or ch in "#.HCMB^bE" or ch in SINGLE_MARKS:
            raise SystemExit("level_maps: %s gives the mark %r a meaning it already has" % (where, ch))
        OBJECTS[ch] = kind
        OBJECT_ORDER += ch


# A chapter's own backdrop, by chapter: the picture of each world
# (backdrop_art.py draws them), which every section of the chapter shows
# through its layouts res/C_L_S_WORLD.csb, written with the maps.
BACKDROPS = {2: chapter2_maps.BACKDROP, 3: chapter3_maps.BACKDROP, 4: chapter4_maps.BACKDROP}


def backdrop_layout(picture):
    return ('{\n  "version": 1,\n  "comment": "the chapter\'s backdrop, written by tools/art/level_maps.py",\n'
            '  "root": {"type": "Node", "name": "csb", "children": [\n'
            '    {"type": "Sprite", "name": "bg", "picture": "%s"}\n  ]}\n}\n' % picture)


add_marks(chapter2_maps.MARKS, "chapter2_maps.py")
if chapter2_late_maps is not None:
    add_marks(getattr(chapter2_late_maps, "MARKS", {}), "chapter2_late_maps.py")
add_marks(chapter3_maps.MARKS, "chapter3_maps.py")
if chapter3_late_maps is not None:
    add_marks(getattr(chapter3_late_maps, "MARKS", {}), "chapter3_late_maps.py")
add_marks(getattr(chapter4_maps, "MARKS", {}), "chapter4_maps.py")
if chapter4_late_maps is not None:
    add_marks(getattr(chapter4_late_maps, "MARKS", {}), "chapter4_late_maps.py")
if chapter4_extra_maps is not None:
    add_marks(getattr(chapter4_extra_maps, "MARKS", {}), "chapter4_extra_maps.py")

SECTIONS = TEST_SECTIONS + CHAPTER_SECTIONS


class DrawingError(Exception):
    pass


def parse_drawing(lines):
    # Returns the solid grid (rows from the top), the marks by (x, y up) and the size.
    height = len(lines)
    width = len(lines[0]) if lines else 0
    if width < 40 or height < 23:
        raise DrawingError("a map must be at least 40 x 23 tiles to cover the screen, got %d x %d" % (width, height))
    solid = []
    marks = {}
    for r, line in enumerate(lines):
        if len(line) != width:
            raise DrawingError("row %d is %d wide, not %d" % (r, len(line), width))
        row = []
        for x, ch in enumerate(line):
            if ch not in "#.HCMB^bE" + "".join(SINGLE_MARKS) + "".join(OBJECTS):
                raise DrawingError("row %d column %d: unknown mark %r" % (r, x, ch))
            row.append(ch == "#")
            if ch not in "#.":
                marks[(x, height - 1 - r)] = ch
        solid.append(row)
    return solid, marks, width, height


def is_solid(solid, x, y):
    # y counted from the bottom; outside the map counts as air.
    height = len(solid)
    if 0 <= y < height and 0 <= x < len(solid[0]):
        return solid[height - 1 - y][x]
    return False


def white_of(black):
    # Cell (x, y) of the black world is solid exactly when (W-1-x, H-1-y) of
    # the white one is empty; in rows from the top that is the same formula.
    height, width = len(black), len(black[0])
    return [[not black[height - 1 - r][width - 1 - c] for c in range(width)] for r in range(height)]


def standing_cell(solid, x, y, what):
    if is_solid(solid, x, y) or not is_solid(solid, x, y - 1):
        raise DrawingError("%s at cell (%d, %d) must be air with a block under it" % (what, x, y))


def surface_of_column(solid, x):
    # The lowest air cell with a block under it.
    for y in range(1, len(solid)):
        if not is_solid(solid, x, y) and is_solid(solid, x, y - 1):
            return y
    raise DrawingError("column %d has no ground to stand on" % x)


def decorations_from_marks(solid, marks, width, height):
    gids = [[0] * width for _ in range(height)]

    def paint(x, y, tile_id):
        gids[height - 1 - y][x] = DECORATION_FIRST + tile_id

    for (x, y), ch in marks.items():
        if ch in SINGLE_MARKS:
            standing_cell(solid, x, y, "decoration %r" % ch)
            paint(x, y, SINGLE_MARKS[ch])
        elif ch == "B":
            for dx, dy, tile_id in BUSH:
                if dy == 0:
                    standing_cell(solid, x + dx, y, "the bush")
                if (dx, dy) != (0, 0) and marks.get((x + dx, y + dy)) != "b":
                    raise DrawingError("the bush at (%d, %d) needs 'b' at (%d, %d)" % (x, y, x + dx, y + dy))
                paint(x + dx, y + dy, tile_id)
    for (x, y), ch in marks.items():
        if ch == "b" and gids[height - 1 - y][x] == 0:
            raise DrawingError("'b' at (%d, %d) belongs to no bush" % (x, y))
    return gids


def decorations_by_column(solid, placements, width, height):
    # Each on the lowest ground of its column, or (column, row, kind) on a
    # ground of its own (a white floor above a tunnel).
    gids = [[0] * width for _ in range(height)]
    for place in placements:
        x, kind = place[0], place[-1]
        y = surface_of_column(solid, x) if len(place) == 2 else place[1]
        if len(place) == 3:
            standing_cell(solid, x, y, "white decoration at column %d" % x)
        if kind == "bush":
            if surface_of_column(solid, x + 1) != y:
                raise DrawingError("white bush at column %d: its two columns stand at different heights" % x)
            for dx, dy, tile_id in BUSH:
                if is_solid(solid, x + dx, y + dy):
                    raise DrawingError("white bush at column %d does not fit" % x)
                gids[height - 1 - (y + dy)][x + dx] = DECORATION_FIRST + tile_id
        else:
            gids[height - 1 - y][x] = DECORATION_FIRST + kind
    return gids


def all_marks(marks, ch):
    return sorted(cell for cell, c in marks.items() if c == ch)


def character_size(name):
    # The map object's size overrides the record's, so it is taken from the record.
    with open(CATALOGUE, encoding="utf-8") as f:
        records = json.load(f).get("character", [])
    for record in records:
        if record.get("entityID") == "character_" + name:
            return int(record.get("width", 0)), int(record.get("height", 0))
    raise DrawingError("the catalogue has no record character_%s" % name)


def one_mark(marks, ch):
    cells = [cell for cell, c in marks.items() if c == ch]
    if len(cells) != 1:
        raise DrawingError("the drawing needs exactly one %r, it has %d" % (ch, len(cells)))
    return cells[0]


def csv_rows(gids):
    lines = [",".join(str(g) for g in row) for row in gids]
    return ",\n".join(lines) + "\n"


def tmx_text(width, height, terrain, decoration, characters, triggers, object_tilesets):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n']
    next_object = 1 + len(characters) + len(triggers)
    out.append('<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="5" '
               'nextobjectid="%d">\n' % (width, height, TILE, TILE, next_object))
    out.append(' <tileset firstgid="1" name="terrain" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">\n'
               '  <image source="tiles/terrain.png" width="%d" height="%d"/>\n </tileset>\n'
               % (TILE, TILE, TERRAIN_TILES, TERRAIN_TILES, TILE * TERRAIN_TILES, TILE))
    out.append(' <tileset firstgid="%d" name="decoration" tilewidth="%d" tileheight="%d" tilecount="%d" '
               'columns="%d">\n  <image source="tiles/decoration.png" width="%d" height="%d"/>\n'
               % (DECORATION_FIRST, TILE, TILE, DECORATION_COLUMNS * DECORATION_ROWS, DECORATION_COLUMNS,
                  TILE * DECORATION_COLUMNS, TILE * DECORATION_ROWS))
    out.append('  <tile id="%d">\n   <properties>\n    <property name="size" value="{2,2}"/>\n'
               '   </properties>\n  </tile>\n </tileset>\n' % BUSH_LOWER_LEFT)
    for first, name, picture, (w, h) in object_tilesets:
        out.append(' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="1" '
                   'columns="1">\n  <image source="../res/%s" width="%d" height="%d"/>\n </tileset>\n'
                   % (first, name, w, h, picture, w, h))
    for layer_id, name, gids in ((1, "terrain", terrain), (2, "decoration", decoration)):
        out.append(' <layer id="%d" name="%s" width="%d" height="%d">\n  <data encoding="csv">\n'
                   % (layer_id, name, width, height))
        out.append(csv_rows(gids))
        out.append('</data>\n </layer>\n')
    for group_id, name, objects in ((3, "character", characters), (4, "trigger", triggers)):
        if not objects:
            out.append(' <objectgroup id="%d" name="%s"/>\n' % (group_id, name))
            continue
        out.append(' <objectgroup id="%d" name="%s">\n' % (group_id, name))
        for obj in objects:
            out.append(obj)
        out.append(' </objectgroup>\n')
    out.append('</map>\n')
    return "".join(out)


def object_props(kind_props, extra):
    # The kind's properties with a section's own for one object on top: one
    # of the same name replaces the kind's, others are added after them.
    names = [p[0] for p in extra]
    return [p for p in kind_props if p[0] not in names] + list(extra)


def trigger_objects(solid, marks, map_height, first_id, extra_props=None):
    # The drawn puzzle objects as tile objects, each kind with its own
    # one-tile tileset after the decoration's; returns the objects and tilesets.
    # extra_props gives some objects, by cell, properties of their own.
    extra_props = extra_props or {}
    for cell in extra_props:
        if cell not in marks or marks[cell] not in OBJECTS:
            raise DrawingError("properties for cell %r, where the drawing has no object" % (cell,))
    used = [ch for ch in OBJECT_ORDER if all_marks(marks, ch)]
    # Kinds that show the same picture (the two pieces) share its tileset.
    pictures = []
    for ch in used:
        if OBJECTS[ch]["picture"] and OBJECTS[ch]["picture"] not in pictures:
            pictures.append(OBJECTS[ch]["picture"])
    gids = {ch: OBJECTS_FIRST + pictures.index(OBJECTS[ch]["picture"]) for ch in used if OBJECTS[ch]["picture"]}
    tilesets = [(OBJECTS_FIRST + k, os.path.splitext(os.path.basename(picture))[0], picture,
                 next(OBJECTS[ch]["size"] for ch in used if OBJECTS[ch]["picture"] == picture))
                for k, picture in enumerate(pictures)]
    objects = []
    for ch in used:
        kind = OBJECTS[ch]
        w, h = kind["size"]
        for x, y in all_marks(marks, ch):
            what = "%s %r" % (kind["name"], ch)
            if kind["place"] == "ground":
                standing_cell(solid, x, y, what)
            elif is_solid(solid, x, y):
                raise DrawingError("%s at (%d, %d) hangs inside a block" % (what, x, y))
            for k in range(-(-h // TILE)):
                if is_solid(solid, x, y + k):
                    raise DrawingError("%s at (%d, %d) has no room above it" % (what, x, y))
            props = "".join('    <property name="%s" type="%s" value="%s"/>\n' % p
                            for p in object_props(kind["props"], extra_props.get((x, y), [])))
            if props:
                props = "   <properties>\n%s   </properties>\n" % props
            if kind["picture"]:
                # Tile objects are written by their bottom-left corner, centred
                # in their cell. A tile object turns about that corner, so one
                # turned half round is written by the far corner of the same
                # rectangle.
                left, bottom = x * TILE + (TILE - w) // 2, map_height - y * TILE
                if kind.get("hang"):
                    # Hung from the top of its cell, against the block above.
                    bottom -= TILE - h
                turn = ""
                if kind.get("rotation") == 180:
                    left, bottom, turn = left + w, bottom - h, ' rotation="180"'
                head = ('  <object id="%d" name="%s" gid="%d" x="%d" y="%d" width="%d" height="%d"%s'
                        % (first_id + len(objects), kind["name"], gids[ch], left, bottom, w, h, turn))
            else:
                # Rectangles by their top-left corner, over their cell.
                head = ('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"'
                        % (first_id + len(objects), kind["name"], x * TILE + (TILE - w) // 2,
                           map_height - (y + 1) * TILE + (TILE - h) // 2, w, h))
            objects.append(head + (">\n%s  </object>\n" % props if props else "/>\n"))
    return objects, tilesets


def rect_object(object_id, name, x, y, w, h, props):
    # A rectangle object by its top-left corner, y down from the map's top.
    text = '  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d"' % (object_id, name, x, y, w, h)
    if not props:
        return text + "/>\n"
    body = "".join('    <property name="%s" type="%s" value="%s"/>\n' % p for p in props)
    return text + ">\n   <properties>\n%s   </properties>\n  </object>\n" % body


def rect_text(object_id, name, x, y, w, h, props, map_height):
    # A rectangle over whole cells, from the bottom-left; the file wants the
    # top-left corner in points, y down.
    return rect_object(object_id, name, x * TILE, map_height - (y + h) * TILE, w * TILE, h * TILE, props)


def point_rect_text(object_id, name, x, y, w, h, props, map_height):
    # A rectangle placed in points, from the map's bottom-left, for objects
    # that do not fill whole cells (a one-way door laid as a platform).
    return rect_object(object_id, name, x, map_height - (y + h), w, h, props)


def with_rects(text, rects, map_height, make=rect_text):
    # The map's text with the rectangles added to its trigger group, numbered
    # on from its next object id.
    head = 'nextobjectid="'
    start = text.index(head) + len(head)
    end = text.index('"', start)
    next_id = int(text[start:end])
    objects = "".join(make(next_id + k, *r, map_height) for k, r in enumerate(rects))
    text = text[:start] + str(next_id + len(rects)) + text[end:]
    empty = ' <objectgroup id="4" name="trigger"/>\n'
    if empty in text:
        return text.replace(empty, ' <objectgroup id="4" name="trigger">\n%s </objectgroup>\n' % objects)
    group = text.index(' <objectgroup id="4" name="trigger">')
    close = text.index(' </objectgroup>', group)
    return text[:close] + objects + text[close:]


def check_rect(section, name, x, y, w, h):
    width, height = len(section["drawing"][0]), len(section["drawing"])
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise DrawingError("%s: %s at (%d, %d) size %dx%d leaves the map" % (section["name"], name, x, y, w, h))


def schedule_spawners(solid, marks, map_height, first_id):
    # One spawner over each run of 'E' cells in a row.
    objects = []
    cells = set(all_marks(marks, "E"))
    for x, y in sorted(cells, key=lambda c: (c[1], c[0])):
        if (x - 1, y) in cells:
            continue
        n = 1
        while (x + n, y) in cells:
            n += 1
        for k in range(n):
            if is_solid(solid, x + k, y):
                raise DrawingError("schedule block at (%d, %d) is inside a block" % (x + k, y))
        objects.append(rect_object(first_id + len(objects), "schedule_block", x * TILE,
                                   map_height - (y + 1) * TILE, n * TILE, TILE, []))
    return objects


def opening_objects(hx, hy, map_height, first_id, opening):
    # The beginning item, small, at the hero's feet so that she takes it at
    # once, and the story steps above her (they have no picture of their own).
    # An opening is the story (True) or its own {"item": ..., "steps": ...}.
    item_props, step_props = (OPENING_ITEM, OPENING_STEPS) if opening is True else (opening["item"], opening["steps"])
    item = rect_object(first_id, "item", hx * TILE + TILE // 2 - 4, map_height - hy * TILE - 8, 8, 8, item_props)
    steps = [rect_object(first_id + 1 + k, "aux", hx * TILE, map_height - (hy + 3 + k) * TILE, TILE, TILE, props)
             for k, props in enumerate(step_props)]
    return [item] + steps


def rect_objects(solid, rects, map_height, first_id):
    # Puzzle objects that are rectangles, not tiles: (name, (column, row) of
    # the lower-left corner, (columns, rows), properties), in cells (halves
    # allowed). They show the picture of their record; all but an elevator
    # shaft (which may start inside the ground, so that its rafts come level
    # with it) lie in the air.
    objects = []
    height = len(solid)
    width = len(solid[0]) if solid else 0
    for name, (x, y), (w, h), props in rects:
        what = "%s at (%g, %g)" % (name, x, y)
        if x < 0 or y < 0 or x + w > width or y + h > height or w <= 0 or h <= 0:
            raise DrawingError("%s, %g x %g cells, does not lie on the map" % (what, w, h))
        if name != "elevator":
            for cx in range(int(x), int(-(-(x + w) // 1))):
                for cy in range(int(y), int(-(-(y + h) // 1))):
                    if is_solid(solid, cx, cy):
                        raise DrawingError("%s covers the block at (%d, %d)" % (what, cx, cy))
        objects.append(rect_object(first_id + len(objects), name, round(x * TILE), round(map_height - (y + h) * TILE),
                                   round(w * TILE), round(h * TILE), props))
    return objects


@contextlib.contextmanager
def section_marks(section):
    # A section may bring marks of its own ("marks", as OBJECTS); they hold
    # for its drawing only, so that two chapters drawn apart can never give
    # one mark two meanings.
    global OBJECT_ORDER
    own = section.get("marks", {})
    taken = [ch for ch in own if ch in OBJECTS or ch in "#.HCMB^bE" or ch in SINGLE_MARKS]
    if taken:
        raise DrawingError("section %s gives its own meaning to the marks %r, which have one already"
                           % (section["name"], "".join(taken)))
    order = OBJECT_ORDER
    OBJECTS.update(own)
    OBJECT_ORDER += "".join(own)
    try:
        yield
    finally:
        for ch in own:
            del OBJECTS[ch]
        OBJECT_ORDER = order


def parse_section(section):
    # parse_drawing with the section's own marks.
    with section_marks(section):
        return parse_drawing(section["drawing"])


def build_section(section, root):
    with section_marks(section):
        return build_drawn_section(section, root)


def build_drawn_section(section, root):
    name, drawing, white_decorations = section["name"], section["drawing"], section["white"]
    black, marks, width, height = parse_drawing(drawing)
    white = white_of(black)
    map_height = height * TILE

    hx, hy = one_mark(marks, "H")
    standing_cell(black, hx, hy, "the hero")
    # Objects of the white map, by white column, each standing on the white
    # ground of its column: (x, mark), or (x, row, mark) at a cell of its own;
    # properties of its own may follow the mark.
    def white_place(entry):
        at_row = isinstance(entry[1], int)
        y = entry[1] if at_row else surface_of_column(white, entry[0])
        rest = entry[2:] if at_row else entry[1:]
        return (entry[0], y), rest[0], rest[1] if len(rest) > 1 else None

    white_places = [white_place(entry) for entry in section.get("white_objects", [])]
    white_marks = {cell: mark for cell, mark, _ in white_places}
    white_props = {cell: props for cell, _, props in white_places if props is not None}
    destinations = len(all_marks(marks, "D")) + len(all_marks(white_marks, "D"))
    if destinations != 1:
        raise DrawingError("the section needs exactly one 'D' over both maps, it has %d" % destinations)
    # Rectangles are written by their top-left corner, y down from the map's top.
    def hero_object(object_id, cell, shown_in_black, props=()):
        # A hero standing in the white map is shown there: "isShowBlack" 0.
        shown = "" if shown_in_black else '    <property name="isShowBlack" type="int" value="0"/>\n'
        shown += "".join('    <property name="%s" type="%s" value="%s"/>\n' % p for p in props)
        return ('  <object id="%d" name="hero" x="%d" y="%d" width="%d" height="%d">\n'
                '   <properties>\n%s    <property name="name" value="hero"/>\n   </properties>\n  </object>\n'
                % (object_id, cell[0] * TILE + (TILE - HERO_SIZE[0]) // 2, map_height - cell[1] * TILE - HERO_SIZE[1],
                   HERO_SIZE[0], HERO_SIZE[1], shown))

    # "hero": properties of the hero's own (an ending's "cancontrol" 0).
    characters = [hero_object(1, (hx, hy), True, section.get("hero", ()))]
    # The clone: a second hero, in either map.
    clones = [("black", cell) for cell in all_marks(marks, "C")] + [("white", cell) for cell in all_marks(white_marks, "C")]
    if len(clones) > 1:
        raise DrawingError("section %s draws %d clones; a section has one at most" % (name, len(clones)))
    white_characters = []
    for world, cell in clones:
        standing_cell(black if world == "black" else white, cell[0], cell[1], "the clone")
        if world == "black":
            characters.append(hero_object(len(characters) + 1, cell, True))
        else:
            white_characters.append(hero_object(1, cell, False))
    monster_cells = all_marks(marks, "M")
    if monster_cells and not section.get("monster"):
        raise DrawingError("section %s draws a monster but names none" % name)
    for mx, my in monster_cells:
        standing_cell(black, mx, my, "the monster")
        size = character_size(section["monster"])
        characters.append('  <object id="%d" name="%s" x="%d" y="%d" width="%d" height="%d">\n'
                          '   <properties>\n    <property name="name" value="%s"/>\n   </properties>\n'
                          '  </object>\n'
                          % (len(characters) + 1, section["monster"], mx * TILE + (TILE - size[0]) // 2,
                             map_height - my * TILE - size[1], size[0], size[1], section["monster"]))
    for fx, fy in all_marks(marks, "^"):
        standing_cell(black, fx, fy, "the flip spot")
    triggers, object_tilesets = trigger_objects(black, marks, map_height, len(characters) + 1,
                                                section.get("props"))
    triggers += schedule_spawners(black, marks, map_height, len(characters) + 1 + len(triggers))
    if section.get("opening"):
        triggers += opening_objects(hx, hy, map_height, len(characters) + 1 + len(triggers), section["opening"])
    triggers += rect_objects(black, section.get("pieces", []), map_height, len(characters) + 1 + len(triggers))
    black_gids = [[1 if cell else 0 for cell in row] for row in black]
    white_gids = [[2 if cell else 0 for cell in row] for row in white]
    black_text = tmx_text(width, height, black_gids, decorations_from_marks(black, marks, width, height),
                          characters, triggers, object_tilesets)
    white_objects = {cell: ch for cell, ch in white_marks.items() if ch != "C"}
    white_triggers, white_tilesets = trigger_objects(white, white_objects, map_height, 1 + len(white_characters),
                                                     white_props)
    # Rectangles of the white map ("white_pieces", by white cells), as the
    # black map's "pieces".
    white_triggers += rect_objects(white, section.get("white_pieces", []), map_height,
                                   1 + len(white_characters) + len(white_triggers))
    white_text = tmx_text(width, height, white_gids,
                          decorations_by_column(white, white_decorations, width, height), white_characters,
                          white_triggers, white_tilesets)
    # Objects drawn as rectangles over cells (stone walls and circles,
    # growers, deformers...): (world, name, x, y, width, height, properties).
    for r in section.get("rects", []):
        check_rect(section, *r[1:6])
    # "point_rects" are the same in points from the map's bottom-left.
    texts = {"black": black_text, "white": white_text}
    for world in texts:
        rects = [r[1:] for r in section.get("rects", []) if r[0] == world]
        if rects:
            texts[world] = with_rects(texts[world], rects, map_height)
        points = [r[1:] for r in section.get("point_rects", []) if r[0] == world]
        for r in points:
            if r[1] < 0 or r[2] < 0 or r[1] + r[3] > width * TILE or r[2] + r[4] > map_height:
                raise DrawingError("%s: %s at (%d, %d) size %dx%d points leaves the map" % ((name,) + tuple(r[:5])))
        if points:
            texts[world] = with_rects(texts[world], points, map_height, point_rect_text)
    folder = section_folder(section, root)
    os.makedirs(folder, exist_ok=True)
    writes = []
    for world, text in texts.items():
        path = os.path.join(folder, "%s_%s.tmx" % (name, world))
        guard_map(path, text, root)
        writes.append((path, text))
    for path, text in writes:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        write_stamp(path, text, root)
        print("wrote", os.path.normpath(path))
    chapter = int(name.split("_")[0])
    if not section.get("test") and chapter in BACKDROPS:
        for world in ("black", "white"):
            write_guarded(os.path.join(root, "content", "res", "%s_%s.csb" % (name, world)),
                          backdrop_layout(BACKDROPS[chapter] % world), root)
    return [ts[2] for ts in object_tilesets + white_tilesets]


def section_folder(section, root):
    if section.get("test"):
        return os.path.join(root, "tests", "assets", "map")
    return os.path.join(root, "content", "map")


OVERWRITE = set()  # maps (absolute paths) the command line lets the script replace whatever they hold

# ---- deformer shapes: data/deformer_state_NAME.tmx ----
SHAPE_ICON = "art/block/deformer_black.png"


def shape_text(rows, icon):
    height, width = len(rows), len(rows[0])
    csv = ",\n".join(",".join("1" if c == "#" else "0" for c in row) for row in rows) + "\n"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
            'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="2" nextobjectid="1">\n'
            ' <properties>\n  <property name="icon" value="%s"/>\n </properties>\n'
            ' <tileset firstgid="1" name="terrain" tilewidth="%d" tileheight="%d" tilecount="2" columns="2">\n'
            '  <image source="../map/tiles/terrain.png" width="%d" height="%d"/>\n </tileset>\n'
            ' <layer id="1" name="terrain" width="%d" height="%d">\n  <data encoding="csv">\n%s</data>\n </layer>\n'
            '</map>\n' % (width, height, TILE, TILE, icon, TILE, TILE, 2 * TILE, TILE, width, height, csv))


def write_shape(name, rows, root):
    # A shape is drawn upright, '#' a cell of it, centred on its middle tile
    # (the deformer's own cell): both sides odd, rows of one width.
    if not rows or len(rows) % 2 == 0 or len(rows[0]) % 2 == 0 or any(len(r) != len(rows[0]) for r in rows):
        raise DrawingError("deformer shape %r: rows of one odd width, an odd number of them" % name)
    write_guarded(os.path.join(root, "content", "data", "deformer_state_%s.tmx" % name),
                  shape_text(rows, SHAPE_ICON), root)


def write_guarded(path, text, root):
    # As the maps are written: never over a file edited since.
    guard_map(path, text, root)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    write_stamp(path, text, root)
    print("wrote", os.path.normpath(path))



def stamp_path(path, root):
    return os.path.join(root, "tools", "art", "drawn", os.path.relpath(path, root) + ".sha1")


def fingerprint(data):
    return hashlib.sha1(data).hexdigest()


def write_stamp(path, text, root):
    stamp = stamp_path(path, root)
    os.makedirs(os.path.dirname(stamp), exist_ok=True)
    with open(stamp, "w", encoding="utf-8", newline="\n") as f:
        f.write(fingerprint(text.encode("utf-8")) + "\n")


def guard_map(path, text, root):
    # Nothing is lost when the file is missing, is what would be written, or
    # is exactly what the script wrote last time.
    if not os.path.exists(path) or os.path.abspath(path) in OVERWRITE:
        return
    with open(path, "rb") as f:
        have = f.read()
    if have == text.encode("utf-8"):
        return
    stamp = stamp_path(path, root)
    if os.path.exists(stamp):
        with open(stamp, encoding="utf-8") as f:
            if f.read().strip() == fingerprint(have):
                return
    raise DrawingError("%s has changed since level_maps.py wrote it (edited in the map editor?) and is not "
                       "written over; the map is the source: give its section \"source\": \"tmx\" to keep the "
                       "edit, or run again with --overwrite %s to lose it" % (os.path.normpath(path), path))


def keep_map_source(section, root):
    # A section whose maps are the source is not drawn; a copy into another
    # root keeps the folder complete for the checks that compare folders.
    if os.path.abspath(root) == os.path.abspath(REPO):
        return
    source = section_folder(section, REPO)
    folder = section_folder(section, root)
    os.makedirs(folder, exist_ok=True)
    for world in ("black", "white"):
        name = "%s_%s.tmx" % (section["name"], world)
        shutil.copyfile(os.path.join(source, name), os.path.join(folder, name))


def copy_pictures(pictures, root):
    # The test maps name their tiles and object pictures relative to their own
    # folder, as the shipped ones do, so those files are copied beside them
    # from content/ each time: the copies never drift from the originals.
    copies = [("map/tiles/" + f, "map/tiles/" + f) for f in sorted(os.listdir(os.path.join(MAP_DIR, "tiles")))]
    copies += [("res/" + p, "res/" + p) for p in sorted(set(pictures))]
    for source, target in copies:
        path = os.path.join(root, "tests", "assets", target)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(os.path.join(CONTENT, source), path)
        print("copied", os.path.normpath(path))


def main(argv):
    root = REPO
    overwrite = []
    args = list(argv)
    while args:
        if len(args) >= 2 and args[0] == "--root":
            root = args[1]
        elif len(args) >= 2 and args[0] == "--overwrite":
            overwrite.append(args[1])
        else:
            print("usage: level_maps.py [--root DIR] [--overwrite FILE]...", file=sys.stderr)
            return 2
        args = args[2:]
    OVERWRITE.update(os.path.abspath(p) for p in overwrite)
    test_pictures = []
    try:
        for module in CHAPTER_MODULES:
            for name, rows in getattr(module, "SHAPES", {}).items():
                write_shape(name, rows, root)
        for section in SECTIONS:
            if section.get("source") == "tmx":
                keep_map_source(section, root)
                continue
            pictures = build_section(section, root)
            if section.get("test"):
                test_pictures += pictures
    except DrawingError as e:
        print("level_maps: " + str(e), file=sys.stderr)
        return 1
    copy_pictures(test_pictures, root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
