# The puzzle-object half of check_maps: every trigger object of a map against
# its catalogue record (pictures, property types, where it stands), and what
# the object test sections (tests/assets/map) promise a replay walking right
# from the hero.
import json
import os
import zlib

TRIGGER_KEYS_INT = ("ItemType", "switchType", "switchID", "pieces", "raftColor")
TRIGGER_KEYS_FLOAT = ("moveLength", "currLength", "moveSpeed", "speed", "triggerInterval", "risingSpeed",
                      "fallingSpeed", "remainDuration", "dismissDelay", "rebirthDuration", "chainDelay")
TRIGGER_KEYS_BOOL = ("isClone", "useShader", "check", "blend", "flipped")
ITEM_PIECE = 7
ITEM_FLIP = 1
SWITCH_HOLD = 2
# Objects that stand on the ground; the gravity token hangs in the air, and a
# box either fills a cell on the ground or falls from where it is drawn.
STANDING = ("destination", "stab", "common_switch", "key_switch", "item", "one_side_door", "deformer_switch",
            "raft_switch")
# Of those, what may hang under a roof instead, for a hero upside down.
HANGING = ("key_switch", "item", "common_switch")
# Objects drawn as plain rectangles: no picture of their own (tips name a key,
# story steps and spawners have none), and the beginning item of an opening,
# taken where the hero starts, and the ending item, a zone across the way at
# the story's end.
RECTANGLES = ("tips", "aux", "schedule_block")
ITEM_BEGINNING = 6
ITEM_ENDING = 5
ITEM_GRAVITY = 2
# Objects that shape the terrain are rectangles over whole cells too, their
# records (and sounds) checked like the pictured ones'.
SHAPING_RECTANGLES = ("stone", "stonehenge", "grower", "deformer")
# The moving pieces are rectangles too: their records give their pictures, the
# map only where they lie (in the air; an elevator's shaft may start inside the
# ground, so that its rafts leave level with it).
RECT_KINDS = ("raft", "raft_switch", "elevator", "floating", "glass", "domino", "elastomer")
# The token's body is 0.8 of its picture high, centred on it.
TOKEN_BODY = 0.8
# A jump lifts her feet about 104 points (take-off 640 against gravity 1960).
JUMP_RISE = 640.0 ** 2 / (2 * 1960.0)
# An elastomer's first throw (its record's velocityUp1) rises this far.
BOUNCE_RISE = 900.0 ** 2 / (2 * 1960.0)


def catalogue(content, report):
    path = os.path.join(content, "data", "data.json")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        report.fail(os.path.relpath(path), "the plain catalogue does not read: %s" % e)
        return {}, set()
    if not isinstance(data, dict):
        return {}, set()
    records = {r.get("entityID"): r for r in data.get("trigger", []) if isinstance(r, dict)}
    effects = set((data.get("audio", {}).get("effect") or {}).keys())
    return records, effects


def game_picture(name, record):
    # The picture the trigger's recipe shows for this record.
    if name == "item":
        textures = record.get("itemTextures")
        kind = as_int(record.get("ItemType", 0))
        index = 1 if kind == ITEM_PIECE else 2 if kind == ITEM_GRAVITY else 0
        if index == 2 and isinstance(textures, list) and len(textures) <= index:
            index = 0
        return textures[index] if isinstance(textures, list) and len(textures) > index else None
    return record.get("textureFile")


def as_int(value):
    try:
        return int(str(value).strip())
    except ValueError:
        return None


def record_pictures(record):
    names = []
    for key in ("textureFile", "pressedTexture"):
        if isinstance(record.get(key), str):
            names.append(record[key])
    for key in ("itemTextures", "buttonTextures", "normalTextures", "edgeTextures"):
        if isinstance(record.get(key), list):
            names.extend(n for n in record[key] if isinstance(n, str))
    return names


def check_records(content, records, effects, cm, report, names):
    # The records the maps use: their pictures decode, their sounds exist and are registered.
    for entity in sorted(names):
        record = records.get(entity)
        if record is None:
            continue
        where = "catalogue %s" % entity
        for picture in record_pictures(record):
            path = cm.asset_path(content, picture)
            if not path:
                report.fail(where, "picture %r is missing" % picture)
                continue
            try:
                cm.decode_png(path)
            except (ValueError, zlib.error, OSError) as e:
                report.fail(where, "picture %r does not decode: %s" % (picture, e))
        sound = record.get("soundID")
        if sound:
            if not os.path.isfile(os.path.join(content, "audio", "ogg", sound + ".ogg")):
                report.fail(where, "soundID %r has no audio/ogg/%s.ogg" % (sound, sound))
            if sound not in effects:
                report.fail(where, "soundID %r is not named in the catalogue's audio \"effect\" list, "
                                   "so it never plays" % sound)


def is_turned(obj):
    # A tile object turned half round about its written corner.
    try:
        return abs(float(obj.get("rotation", 0)) - 180.0) < 0.5
    except ValueError:
        return False


def object_left(obj):
    # A turned object is written by the far corner of its rectangle.
    w = float(obj.get("width", 0))
    return float(obj.get("x", 0)) - (w if is_turned(obj) else 0.0)


def object_cell(m, obj):
    # (column of its centre, row its bottom stands on) and its size.
    w, h = float(obj.get("width", 0)), float(obj.get("height", 0))
    # Tile objects: y is the bottom, y down (the top when turned half round).
    bottom = m.height * m.tile[1] - float(obj.get("y", 0)) - (h if is_turned(obj) else 0.0)
    return int((object_left(obj) + w / 2) // m.tile[0]), bottom, (w, h)


def check_object(m, obj, records, content, cm, report):
    name = obj["props"].get("name", obj.get("name"))
    where = "%s: %s object %s" % (m.where, name, obj.get("id"))
    record = records.get("trigger_%s" % name)
    if record is None:
        report.fail(where, "the catalogue has no record trigger_%s" % name)
        return None
    if name in SHAPING_RECTANGLES and not as_int(obj.get("gid", 0)):
        return shaping_rectangle(m, obj, name, where, report)
    merged = dict(record)
    for key, value in obj["props"].items():
        if key in TRIGGER_KEYS_INT and as_int(value) is None:
            report.fail(where, "property %s %r is not a whole number" % (key, value))
        if key in TRIGGER_KEYS_BOOL and value not in ("0", "1"):
            report.fail(where, "property %s %r is not 1 or 0" % (key, value))
        if key in TRIGGER_KEYS_FLOAT and as_float(value) is None:
            report.fail(where, "property %s %r is not a number" % (key, value))
        merged[key] = value
    if "gid" not in obj and name in RECT_KINDS:
        return rect_object(m, obj, name, merged, where, report)
    gid = int(obj.get("gid", 0)) & 0x1FFFFFFF
    if not gid and (name in RECTANGLES or (name == "item" and as_int(merged.get("ItemType", 0)) in (ITEM_BEGINNING, ITEM_ENDING))):
        return None
    if not gid and name == "one_side_door":
        return lying_door(m, obj, where, report)
    ts = m.tileset_for_object(gid) if gid else None
    if not ts or ts["first"] != gid or ts["count"] != 1:
        report.fail(where, "gid %d is not the first gid of a one-tile tileset" % gid)
        return None
    x, bottom, size = object_cell(m, obj)
    if size != (float(ts["tile"][0]), float(ts["tile"][1])):
        report.fail(where, "is %r but its picture is %r" % (size, ts["tile"]))
    shown = game_picture(name, merged)
    found = cm.asset_path(m.root, shown) or cm.asset_path(content, shown) if shown else None
    if ts.get("image") and shown and os.path.normpath(found or "") != ts["image"]:
        report.fail(where, "the map shows %s, the game %r" % (os.path.relpath(ts["image"]), shown))
    if name == "item":
        kind = as_int(merged.get("ItemType", 0))
        if kind is None or not 1 <= kind <= ITEM_PIECE:
            report.fail(where, "ItemType %r is not 1 to 7" % merged.get("ItemType"))
        if kind == ITEM_PIECE and as_int(merged.get("pieces", 0)) not in (1, 2, 3):
            report.fail(where, "a piece needs \"pieces\" 1, 2 or 3, not %r" % merged.get("pieces"))
    if "switch" in name and name != "gravity_switch" and as_int(merged.get("switchType", 1)) not in (0, 1, 2):
        report.fail(where, "switchType %r is not 0, 1 or 2" % merged.get("switchType"))
    return {"name": name, "record": merged, "cell": (x, int(bottom // m.tile[1])), "bottom": bottom,
            "size": size, "left": object_left(obj), "turned": is_turned(obj), "where": where}


def lying_door(m, obj, where, report):
    # A one-way door laid down, a platform or a trapdoor: a rectangle wider
    # than tall (the game turns the record's upright picture to lie in it),
    # inside the map and clear of blocks.
    x, y = float(obj.get("x", 0)), float(obj.get("y", 0))
    w, h = float(obj.get("width", 0)), float(obj.get("height", 0))
    tw, th = m.tile
    if not w > h > 0:
        report.fail(where, "a one-way door drawn as a rectangle must lie, wider than tall (%g x %g)" % (w, h))
    elif x < 0 or y < 0 or x + w > m.width * tw or y + h > m.height * th:
        report.fail(where, "reaches past the map")
    else:
        bottom = m.height * th - y - h
        cells = [(c, r) for c in range(int(x // tw), int((x + w - 1) // tw) + 1)
                 for r in range(int(bottom // th), int((bottom + h - 1) // th) + 1)]
        if any(m.solid(c, r) for c, r in cells):
            report.fail(where, "lies inside a block")
    return {"name": "one_side_door", "rect": True, "where": where,
            "cell": (int((x + w / 2) // tw), int((m.height * th - y - h) // th))}


def as_float(value):
    try:
        return float(str(value).strip())
    except ValueError:
        return None


def rect_object(m, obj, name, merged, where, report):
    # A rectangle object: y is its top, y down.
    left, top = float(obj.get("x", 0)), float(obj.get("y", 0))
    w, h = float(obj.get("width", 0)), float(obj.get("height", 0))
    map_w, map_h = m.width * m.tile[0], m.height * m.tile[1]
    if w <= 0 or h <= 0 or left < 0 or top < 0 or left + w > map_w or top + h > map_h:
        report.fail(where, "its rectangle does not lie on the map")
        return None
    bottom = map_h - top - h
    return {"name": name, "record": merged, "cell": (int((left + w / 2) // m.tile[0]), int(bottom // m.tile[1])),
            "bottom": bottom, "size": (w, h), "left": left, "where": where, "rect": True, "moving": True}


def check_rect_placement(m, o, cm, report):
    if o["name"] == "raft_switch":
        cm.check_standing(m, o["left"], o["size"][0], o["bottom"], "%s %s" % (o["name"], o["where"]), report)
    if o["name"] == "elevator":
        return
    x0, y0 = o["left"] / m.tile[0], o["bottom"] / m.tile[1]
    x1, y1 = x0 + o["size"][0] / m.tile[0], y0 + o["size"][1] / m.tile[1]
    cells = [(c, r) for c in range(int(x0), int(-(-x1 // 1))) for r in range(int(y0), int(-(-y1 // 1)))]
    if any(m.solid(c, r) for c, r in cells if 0 <= c < m.width and 0 <= r < m.height):
        report.fail(o["where"], "covers a block")


def shaping_rectangle(m, obj, name, where, report):
    # Whole cells inside the map; the game reads the cells it covers.
    x, y = float(obj.get("x", 0)), float(obj.get("y", 0))
    w, h = float(obj.get("width", 0)), float(obj.get("height", 0))
    tw, th = m.tile
    if w <= 0 or h <= 0 or any(v % t for v, t in ((x, tw), (y, th), (w, tw), (h, th))):
        report.fail(where, "is not a rectangle of whole cells (%g, %g, %g x %g)" % (x, y, w, h))
    elif x < 0 or y < 0 or x + w > m.width * tw or y + h > m.height * th:
        report.fail(where, "reaches past the map")
    return {"name": name, "rect": True, "where": where,
            "cell": (int(x // tw), int((m.height * th - y - h) // th))}


# The moving pieces she stands on or hangs from at their place in the map.
DECKS = ("raft", "floating", "glass")


def deck_faces(objects, m, x):
    # The tops and undersides (in points) of the decks over column x.
    faces = []
    for o in objects:
        if o.get("rect") and o["name"] in DECKS and o["left"] < (x + 1) * m.tile[0] and \
                o["left"] + o["size"][0] > x * m.tile[0]:
            faces.append((o["bottom"] + o["size"][1], o["bottom"]))
    return faces


def riding_into(objects, m, x, body_bottom, cm):
    # A token in an elevator's shaft is met riding one of its rafts up: the
    # shaft reaches within her height of the token's body.
    for o in objects:
        if o.get("rect") and o["name"] == "elevator" and o["left"] < (x + 1) * m.tile[0] and \
                o["left"] + o["size"][0] > x * m.tile[0] and \
                o["bottom"] <= body_bottom <= o["bottom"] + o["size"][1] + cm.HERO_SIZE[1]:
            return True
    return False


def check_placement(m, o, cm, report, decks=()):
    if o.get("rect"):
        if o.get("moving"):
            check_rect_placement(m, o, cm, report)
        return
    x_left, w, h = o["left"], o["size"][0], o["size"][1]
    if o["name"] == "terrain_box":
        x, row = o["cell"]
        if m.solid(x, row):
            report.fail(o["where"], "is inside a block")
        return
    cols = range(int(x_left // m.tile[0]), int((x_left + w - 1) // m.tile[0]) + 1)
    rows = range(int(o["bottom"] // m.tile[1]), int((o["bottom"] + h - 1) // m.tile[1]) + 1)
    x, row = o["cell"]
    # Hung under a roof (a key, a lever or a piece): met by a hero walking
    # upside down beneath it.
    under_roof = row + 1 < m.height and m.solid(x, row + 1)
    # A piece may also hang in mid-air, met from a raft, a platform or a jump.
    piece = o["name"] == "item" and as_int(o["record"].get("ItemType", 0)) == ITEM_PIECE
    if o["name"] in STANDING and not (o["name"] in HANGING and (under_roof or piece)):
        cm.check_standing(m, x_left, w, o["bottom"], "%s %s" % (o["name"], o["where"]), report)
        return
    # A token (or a key under a roof): in the air, clear of blocks.
    if any(m.solid(c, r) for c in cols for r in rows if 0 <= c < m.width and 0 <= r < m.height):
        report.fail(o["where"], "hangs inside a block")
        return
    if o["name"] in HANGING:
        return
    if o.get("turned"):
        # Turned half round it sends her gravity down: it is met by a hero
        # hanging from the ceiling above it, walking when it is within her
        # height of it, else by a jump (which takes her down, away from the
        # ceiling), as an upright token is met from the floor.
        ceiling = next((r * m.tile[1] for r in range(row, m.height) if m.solid(x, r)), None)
        body_top = o["bottom"] + h - h * (1 - TOKEN_BODY) / 2
        # A pane or a raft over it is a ceiling too.
        undersides = [under for _, under in deck_faces(decks, m, x) if under >= body_top]
        if undersides:
            ceiling = min(undersides + ([ceiling] if ceiling is not None else []))
        if ceiling is None or ceiling - body_top >= cm.HERO_SIZE[1] + JUMP_RISE:
            report.fail(o["where"], "turned half round, it is out of reach of a hero hanging under a ceiling, "
                                    "even jumping")
        return
    ground = next((r * m.tile[1] for r in range(row, 0, -1) if m.solid(x, r - 1)), None)
    # A deck under it (a raft, a floating platform, a pane) is ground too.
    body_bottom = o["bottom"] + h * (1 - TOKEN_BODY) / 2
    if riding_into(decks, m, x, body_bottom, cm):
        return
    tops = [top for top, _ in deck_faces(decks, m, x) if top <= body_bottom]
    if tops:
        ground = max(tops + ([ground] if ground is not None else []))
    if ground is None:
        report.fail(o["where"], "has no ground under it to jump from")
        return
    # An elastomer at most two cells aside throws her higher than a jump.
    centre = x_left + w / 2
    springs = [s["bottom"] + s["size"][1] for s in decks
               if s.get("rect") and s["name"] == "elastomer" and s["bottom"] + s["size"][1] <= o["bottom"]
               and abs(s["left"] + s["size"][0] / 2 - centre) <= 2 * m.tile[0]]
    rise = max([JUMP_RISE] + [top - ground + BOUNCE_RISE for top in springs])
    body_bottom -= ground
    if body_bottom <= cm.HERO_SIZE[1]:
        report.fail(o["where"], "is touched by walking under it (%g above the ground)" % body_bottom)
    elif body_bottom >= cm.HERO_SIZE[1] + rise:
        report.fail(o["where"], "is out of a jump's reach (%g above the ground)" % body_bottom)


def walk(black, hero_cell, cm):
    # The cells she stands in going right from the hero, jumping steps of one
    # block and dropping off ledges, as far as a wall or the map's edge.
    cells, (x, y) = [hero_cell], hero_cell
    while x + 1 < black.width:
        n = x + 1
        if black.solid(n, y):
            rise = 0
            while y + rise < black.height and black.solid(n, y + rise):
                rise += 1
            if rise > cm.JUMP_BLOCKS or any(black.solid(n, y + rise + k) for k in range(2)
                                            if y + rise + k < black.height):
                break
            y += rise
        else:
            while y > 0 and not black.solid(n, y - 1):
                y -= 1
            if y == 0:
                break
        x = n
        cells.append((x, y))
    return cells


def check_walk(name, black, placed, hero_cell, cm, report):
    # What each object test section promises a replay that holds right (and
    # jumps the one-block steps).
    cells = walk(black, hero_cell, cm)
    where = "%s: walking right from the hero %r" % (name, hero_cell)
    met = [o for c in cells for o in placed if o["cell"] == c]
    wall = cells[-1][0] + 1

    def first(pred):
        return next((o for o in met if pred(o)), None)

    if name == "1_1_1":
        flip = first(lambda o: o["name"] == "item" and as_int(o["record"].get("ItemType")) == ITEM_FLIP)
        if not flip:
            report.fail(where, "meets no flip item before the wall on column %d" % wall)
    elif name == "1_3_1":
        stab = first(lambda o: o["name"] == "stab")
        piece = first(lambda o: o["name"] == "item" and as_int(o["record"].get("ItemType")) == ITEM_PIECE)
        if not stab or not 4 <= stab["cell"][0] - hero_cell[0] <= 5:
            report.fail(where, "meets no spikes 4 or 5 blocks on")
        if not piece or (stab and piece["cell"][0] >= stab["cell"][0]):
            report.fail(where, "meets no piece before the spikes")
    elif name == "1_4_1":
        hold = first(lambda o: o["name"] == "common_switch" and as_int(o["record"].get("switchType")) == SWITCH_HOLD)
        dest = first(lambda o: o["name"] == "destination")
        tokens = [o for o in placed if o["name"] == "gravity_switch" and (o["cell"][0], hero_cell[1]) in cells]
        if not hold:
            report.fail(where, "crosses no hold switch")
        if not dest:
            report.fail(where, "does not reach the destination")
        if not tokens:
            report.fail(where, "passes under no gravity token")


OBJECT_SECTIONS = ("1_1_1", "1_3_1", "1_4_1")


def check_sections(name, black, white, content, cm, report, seen_records, test):
    records, effects = catalogue(content, report)
    placed = []
    for m in (black, white):
        objects = []
        for obj in m.groups.get("trigger", []):
            o = check_object(m, obj, records, content, cm, report)
            if o:
                seen_records.add("trigger_" + o["name"])
                objects.append(o)
        for o in objects:
            check_placement(m, o, cm, report, objects)
        if m is black:
            placed += objects
    heroes = [o for o in black.groups.get("character", []) if cm.name_of(o) == "hero"]
    if test and name in OBJECT_SECTIONS and len(heroes) == 1:
        hero = heroes[0]
        map_h = black.height * black.tile[1]
        cell = (int((float(hero.get("x", 0)) + cm.HERO_SIZE[0] / 2) // black.tile[0]),
                int((map_h - float(hero.get("y", 0)) - cm.HERO_SIZE[1]) // black.tile[1]))
        check_walk(name, black, placed, cell, cm, report)


def check_used_records(content, cm, report, seen_records):
    records, effects = catalogue(content, report)
    check_records(content, records, effects, cm, report, seen_records)

