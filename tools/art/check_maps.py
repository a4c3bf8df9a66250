#!/usr/bin/env python3
# Checks the level content before it reaches the game: both maps of every
# section (sizes, the complement rule cell by cell, hero and destination, the
# monsters and their records, the flip spots of the drawings, the tilesets and
# decorations, the puzzle objects against their records, a chapter's own
# backdrop), the moves a test ground must offer and what the object sections promise, that every PNG under the
# level folders decodes, and that the property lists read the way the
# engine's strict reader wants. The test sections under tests/assets/map are
# checked the same way (their pictures are the copies beside them, their
# records the shipped catalogue's), and they alone carry the promises the
# tests' replays rely on. Exits 1 after listing every problem.
#   check_maps.py [content folder]
import base64
import glob
import json
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

import check_objects
import level_maps  # the drawings say where the flip spots are meant to be

HERE = os.path.dirname(os.path.abspath(__file__))
TEST_ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "assets"))
SCREEN_TILES = (40, 23)  # 1280 x 720 at scale 0.5 with 64-point tiles
HERO_SIZE = (40.0, 92.0)
# The chapter whose levels hold the hero's clone, a second hero.
CLONE_CHAPTER = "3"
MAP_NAME = re.compile(r"^(\d+)_(\d+)_(\d+)_(black|white)\.tmx$")
# A jump (take-off 640 against gravity 1960) lifts her about 104 points: one
# block up is a step she can take, two are a wall.
JUMP_BLOCKS = 1
# Sections that must offer every basic move, in this order along the way from
# the hero to the destination, for the replays that exercise them.
TEST_GROUNDS = ("1_2_1",)
MIN_FLAT_RUN = 6
# Animations the game asks a monster's sprite for.
MONSTER_ANIMATIONS = ("idle", "move", "jump", "die")


class Report:
    def __init__(self):
        self.problems = []

    def fail(self, where, what):
        self.problems.append("%s: %s" % (where, what))


# ---- PNG -------------------------------------------------------------------------

def decode_png(path):
    # Returns (width, height, rows of RGBA bytes) or raises ValueError. Only the
    # kinds our scripts write are accepted: 8-bit RGBA or RGB, not interlaced.
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise ValueError("truncated %s chunk" % tag.decode("latin-1"))
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if crc != zlib.crc32(tag + body) & 0xFFFFFFFF:
            raise ValueError("bad CRC in %s" % tag.decode("latin-1"))
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
        pos += 12 + length
    if not header:
        raise ValueError("no IHDR")
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("not 8-bit RGB(A) without interlace")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    if len(raw) != h * (stride + 1):
        raise ValueError("pixel data holds %d bytes, %d expected" % (len(raw), h * (stride + 1)))
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError("unknown filter %d in row %d" % (kind, y))
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


# ---- property lists --------------------------------------------------------------

def read_plist(path):
    # The engine's grammar: <plist> around one value; dicts alternate <key> and
    # a value; numbers must be wholly numbers. Raises ValueError on anything else.
    root = ET.parse(path).getroot()
    if root.tag == "plist":
        if len(root) != 1:
            raise ValueError("<plist> must hold exactly one value")
        root = root[0]
    return plist_value(root, 0)


def plist_value(e, depth):
    if depth > 64:
        raise ValueError("nested deeper than 64")
    if e.tag == "dict":
        out, children = {}, list(e)
        if len(children) % 2:
            raise ValueError("a <dict> whose keys and values do not pair up")
        for k, v in zip(children[0::2], children[1::2]):
            if k.tag != "key":
                raise ValueError("<%s> where a <key> belongs" % k.tag)
            out[k.text or ""] = plist_value(v, depth + 1)
        return out
    if e.tag == "array":
        return [plist_value(c, depth + 1) for c in e]
    if e.tag in ("string", "date", "data"):
        return e.text or ""
    if e.tag == "integer":
        if not re.fullmatch(r"\s*[-+]?\d+\s*", e.text or ""):
            raise ValueError("<integer> %r is not a number" % e.text)
        return int(e.text)
    if e.tag == "real":
        try:
            return float(e.text)
        except (TypeError, ValueError):
            raise ValueError("<real> %r is not a number" % e.text)
    if e.tag in ("true", "false"):
        return e.tag == "true"
    if e.tag == "key":
        raise ValueError("a <key> where a value belongs")
    raise ValueError("unknown element <%s>" % e.tag)


def plain_relative(name):
    return bool(name) and name[0] not in "/\\" and ".." not in re.split(r"[/\\]", name)


def rect_of(text):
    nums = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", text or "")]
    return nums if len(nums) == 4 else None


def check_sheet(path, report, frames_seen):
    # A sprite sheet: every frame lies inside its texture.
    where = os.path.relpath(path)
    try:
        sheet = read_plist(path)
    except (ValueError, ET.ParseError) as e:
        report.fail(where, "unreadable property list: %s" % e)
        return
    frames = sheet.get("frames") if isinstance(sheet, dict) else None
    if not isinstance(frames, dict) or not frames:
        report.fail(where, "no \"frames\" dict")
        return
    meta = sheet.get("metadata", {})
    if meta.get("format", 0) not in (0, 1, 2, 3):
        report.fail(where, "format %r is not 0 to 3" % meta.get("format"))
    texture = meta.get("realTextureFileName") or meta.get("textureFileName") or \
        os.path.splitext(os.path.basename(path))[0] + ".png"
    if not plain_relative(texture):
        report.fail(where, "texture %r is not a plain relative name" % texture)
        return
    texture_path = os.path.join(os.path.dirname(path), texture)
    size = png_size(texture_path) if os.path.isfile(texture_path) else None
    if not size:
        report.fail(where, "texture %r is missing or not a PNG" % texture)
        return
    for name, frame in frames.items():
        r = rect_of(frame.get("frame") or frame.get("textureRect")) if isinstance(frame, dict) else None
        if not r:
            report.fail(where, "frame %r has no rectangle" % name)
            continue
        x, y, w, h = r
        if frame.get("rotated") or frame.get("textureRotated"):
            w, h = h, w
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > size[0] or y + h > size[1]:
            report.fail(where, "frame %r %r does not fit its %dx%d texture" % (name, r, size[0], size[1]))
        frames_seen.add(name)


def check_animation_list(path, wanted, report):
    # An animation list: its sheets load, the wanted animation is there and
    # every frame it names is in those sheets.
    where = os.path.relpath(path)
    try:
        data = read_plist(path)
    except (ValueError, ET.ParseError) as e:
        report.fail(where, "unreadable property list: %s" % e)
        return
    animations = data.get("animations") if isinstance(data, dict) else None
    if not isinstance(animations, dict):
        report.fail(where, "no \"animations\" dict")
        return
    frames_seen = set()
    for sheet in data.get("properties", {}).get("spritesheets", []):
        if not plain_relative(sheet):
            report.fail(where, "sheet %r is not a plain relative name" % sheet)
            continue
        sheet_path = os.path.join(os.path.dirname(path), sheet)
        if not os.path.isfile(sheet_path):
            report.fail(where, "sheet %r is missing" % sheet)
            continue
        check_sheet(sheet_path, report, frames_seen)
    if wanted not in animations:
        report.fail(where, "no animation %r" % wanted)
    for name, anim in animations.items():
        frames = anim.get("frames") if isinstance(anim, dict) else None
        if not isinstance(frames, list) or not frames:
            report.fail(where, "animation %r has no frames" % name)
            continue
        delay = anim.get("delayPerUnit", anim.get("delay"))
        if not isinstance(delay, (int, float)) or delay < 0:
            report.fail(where, "animation %r has no usable delay" % name)
        for f in frames:
            frame = f.get("spriteframe") if isinstance(f, dict) else f
            if frame not in frames_seen:
                report.fail(where, "animation %r names frame %r that no sheet holds" % (name, frame))


# ---- maps ------------------------------------------------------------------------

def decode_layer(layer, where, report):
    data = layer.find("data")
    if data is None:
        report.fail(where, "layer %r has no <data>" % layer.get("name"))
        return None
    width, height = int(layer.get("width")), int(layer.get("height"))
    encoding, compression = data.get("encoding"), data.get("compression")
    text = data.text or ""
    if encoding == "csv":
        gids = [int(v) for v in text.replace("\n", "").split(",") if v.strip()]
    elif encoding == "base64":
        raw = base64.b64decode("".join(text.split()))
        if compression == "zlib":
            raw = zlib.decompress(raw)
        elif compression == "gzip":
            raw = zlib.decompress(raw, 16 + zlib.MAX_WBITS)
        gids = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
    else:
        report.fail(where, "layer %r: encoding %r is not read" % (layer.get("name"), encoding))
        return None
    if len(gids) != width * height:
        report.fail(where, "layer %r holds %d cells, not %d" % (layer.get("name"), len(gids), width * height))
        return None
    return [[g & 0x1FFFFFFF for g in gids[r * width:(r + 1) * width]] for r in range(height)]


class MapFile:
    def __init__(self, path, content, report):
        # content: the asset root whose map/ folder holds the file.
        self.path, self.where, self.ok, self.root = path, os.path.relpath(path), False, content
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as e:
            report.fail(self.where, "not well-formed XML: %s" % e)
            return
        if root.tag != "map" or root.get("orientation", "orthogonal") != "orthogonal" or root.get("infinite") == "1":
            report.fail(self.where, "not a finite orthogonal map")
            return
        self.width, self.height = int(root.get("width")), int(root.get("height"))
        self.tile = (int(root.get("tilewidth")), int(root.get("tileheight")))
        self.tilesets = []
        for ts in root.findall("tileset"):
            image = ts.find("image")
            source = image.get("source") if image is not None else None
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), source)) if source else None
            if resolved and not resolved.startswith(os.path.normpath(content) + os.sep):
                report.fail(self.where, "tileset %r image %r lies outside the assets" % (ts.get("name"), source))
            elif resolved and not os.path.isfile(resolved):
                report.fail(self.where, "tileset %r image %r is missing" % (ts.get("name"), source))
            elif resolved:
                size = png_size(resolved)
                written = (int(image.get("width", 0)), int(image.get("height", 0)))
                if size != written:
                    report.fail(self.where, "tileset %r says its image is %r, it is %r" % (ts.get("name"), written, size))
            props = {}
            for tile in ts.findall("tile"):
                for p in tile.iter("property"):
                    props.setdefault(int(tile.get("id")), {})[p.get("name")] = p.get("value")
            self.tilesets.append({"name": ts.get("name"), "first": int(ts.get("firstgid")), "image": resolved,
                                  "count": int(ts.get("tilecount", 0)), "columns": int(ts.get("columns", 0)),
                                  "tile": (int(ts.get("tilewidth")), int(ts.get("tileheight"))),
                                  "props": props})
        self.layers = {}
        for layer in root.findall("layer"):
            cells = decode_layer(layer, self.where, report)
            if cells is not None:
                if (int(layer.get("width")), int(layer.get("height"))) != (self.width, self.height):
                    report.fail(self.where, "layer %r is not the map's size" % layer.get("name"))
                self.layers[layer.get("name")] = cells
        self.groups = {}
        for group in root.findall("objectgroup"):
            objects = []
            for obj in group.findall("object"):
                props = {p.get("name"): p.get("value") for p in obj.iter("property")}
                objects.append(dict(obj.attrib, props=props))
            self.groups[group.get("name")] = objects
        self.ok = "terrain" in self.layers
        if not self.ok:
            report.fail(self.where, "no \"terrain\" tile layer")

    def solid(self, x, y):
        # (x, y) with y counted from the bottom row.
        return self.layers["terrain"][self.height - 1 - y][x] != 0

    def tileset_for_object(self, gid):
        # As the game finds it: the first tileset in file order whose first gid is at least gid.
        for ts in self.tilesets:
            if ts["first"] >= gid:
                return ts
        return None


def name_of(obj):
    return obj["props"].get("name", obj.get("name"))


def check_standing(m, x_left, width, feet_y, what, report):
    # Feet on the top of a block, body in air.
    if feet_y % m.tile[1]:
        report.fail(m.where, "%s does not stand on a block top (feet at %g)" % (what, feet_y))
        return
    row = int(feet_y // m.tile[1])
    cols = range(int(x_left // m.tile[0]), int((x_left + width - 1) // m.tile[0]) + 1)
    if row < 1 or not any(m.solid(c, row - 1) for c in cols):
        report.fail(m.where, "%s has no ground under its feet" % what)
    if any(m.solid(c, row) for c in cols):
        report.fail(m.where, "%s stands inside a block" % what)


def check_decorations(m, report):
    layer = m.layers.get("decoration")
    if layer is None:
        return
    used = {g for row in layer for g in row if g}
    owners = [ts for ts in m.tilesets if any(ts["first"] <= g < ts["first"] + ts["count"] for g in used)]
    if len(owners) != 1:
        report.fail(m.where, "the decoration layer must use exactly one tileset, it uses %d" % len(owners))
        return
    ts = owners[0]
    first, columns = ts["first"], ts["columns"]
    anchors = {}
    for tile_id, props in ts["props"].items():
        size = re.fullmatch(r"\{\s*(\d+)\s*,\s*(\d+)\s*\}", props.get("size", "{1,1}"))
        if not size:
            report.fail(m.where, "decoration tile %d has a bad size %r" % (tile_id, props.get("size")))
            continue
        w, h = int(size.group(1)), int(size.group(2))
        for f in range(h):
            for i in range(w):
                anchors[first + tile_id - columns * f + i] = (first + tile_id, i, f)
    for r, row in enumerate(layer):
        for x, g in enumerate(row):
            if not g:
                continue
            y = m.height - 1 - r
            if m.solid(x, y):
                report.fail(m.where, "decoration at (%d, %d) sits inside a block" % (x, y))
            anchor = anchors.get(g)
            if anchor and anchor[0] != g:
                # A piece of a bigger picture: its lower-left tile must be painted where it belongs.
                lx, ly = x - anchor[1], y - anchor[2]
                if not (0 <= lx < m.width and 0 <= ly < m.height) or \
                        layer[m.height - 1 - ly][lx] != anchor[0]:
                    report.fail(m.where, "decoration piece at (%d, %d) has no lower-left tile at (%d, %d)"
                                % (x, y, lx, ly))
            elif y == 0 or not m.solid(x, y - 1):
                report.fail(m.where, "decoration at (%d, %d) has no ground under it" % (x, y))


def open_ground(m):
    # Somewhere to stand with room for the hero above.
    need = -(-int(HERO_SIZE[1]) // m.tile[1])
    for x in range(m.width):
        for y in range(1, m.height - need + 1):
            if m.solid(x, y - 1) and not any(m.solid(x, y + k) for k in range(need)):
                return True
    return False


def check_section(name, black, white, report):
    for m in (black, white):
        if m.width < SCREEN_TILES[0] or m.height < SCREEN_TILES[1]:
            report.fail(m.where, "%d x %d tiles do not cover the screen (at least %d x %d)"
                        % ((m.width, m.height) + SCREEN_TILES))
        if not open_ground(m):
            report.fail(m.where, "no ground with open air above it")
        firsts = [ts["first"] for ts in m.tilesets]
        if firsts != sorted(firsts):
            report.fail(m.where, "tilesets are not in ascending first gids")
        check_decorations(m, report)
    if (black.width, black.height, black.tile) != (white.width, white.height, white.tile):
        report.fail(name, "the two maps differ in size or tile size")
        return
    w, h = black.width, black.height
    wrong = [(x, y) for y in range(h) for x in range(w) if black.solid(x, y) == white.solid(w - 1 - x, h - 1 - y)]
    if wrong:
        report.fail(name, "%d cells break the complement rule, first black (%d, %d)" % ((len(wrong),) + wrong[0]))

    map_h = h * black.tile[1]
    heroes = {world: [o for o in m.groups.get("character", []) if name_of(o) == "hero"]
              for world, m in (("black", black), ("white", white))}
    # Chapter 3 teaches the clone: a second hero, her clone, may stand in
    # either map there (shown in the white one when "isShowBlack" is 0).
    chapter = name.split()[-1].split("_")[0]
    clones = len(heroes["black"]) - 1 + len(heroes["white"]) if heroes["black"] else 0
    if not heroes["black"] or clones > (1 if chapter == CLONE_CHAPTER else 0):
        report.fail(name, "the hero must stand once in the black map and, but for a clone in chapter %s, not "
                          "in the white one (black %d, white %d)"
                    % (CLONE_CHAPTER, len(heroes["black"]), len(heroes["white"])))
    for world, m in (("black", black), ("white", white)):
        for hero in heroes[world]:
            size = (float(hero.get("width", 0)), float(hero.get("height", 0)))
            if size != HERO_SIZE or "gid" in hero:
                report.fail(m.where, "the hero must be a %gx%g rectangle" % HERO_SIZE)
            shown_black = hero.get("props", {}).get("isShowBlack", "1") != "0"
            if shown_black != (world == "black"):
                report.fail(m.where, "a hero of the %s map must have \"isShowBlack\" %s"
                            % (world, "1 (or none)" if world == "black" else "0"))
            feet = map_h - (float(hero.get("y", 0)) + size[1])
            check_standing(m, float(hero.get("x", 0)), size[0], feet, "the hero", report)

    # One destination over both maps: most stand in the black world, a section
    # whose way ends in the other world has it in the white map.
    destinations = [(m, o) for m in (black, white) for o in m.groups.get("trigger", []) if name_of(o) == "destination"]
    if len(destinations) != 1:
        report.fail(black.where, "needs exactly one destination over both maps, has %d" % len(destinations))
    for m, d in destinations:
        gid = int(d.get("gid", 0)) & 0x1FFFFFFF
        ts = m.tileset_for_object(gid) if gid else None
        if not ts or ts["first"] != gid or ts["count"] != 1:
            report.fail(m.where, "the destination's gid %d is not the first gid of a one-tile tileset" % gid)
            continue
        size = (float(d.get("width", ts["tile"][0])), float(d.get("height", ts["tile"][1])))
        if size != (float(ts["tile"][0]), float(ts["tile"][1])):
            report.fail(m.where, "the destination is %r but its picture is %r" % (size, ts["tile"]))
        check_standing(m, float(d.get("x", 0)), size[0], map_h - float(d.get("y", 0)), "the destination",
                       report)


# ---- characters, flip spots and test grounds ---------------------------------------

def character_records(content, report):
    path = os.path.join(content, "data", "data.json")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        report.fail(os.path.relpath(path), "the plain catalogue does not read: %s" % e)
        return {}
    records = data.get("character", []) if isinstance(data, dict) else []
    return {r.get("entityID"): r for r in records if isinstance(r, dict)}


def asset_path(content, name):
    # The game's search order: the content root, then res/, then animation/.
    for folder in ("", "res", "animation"):
        path = os.path.join(content, folder, name)
        if os.path.isfile(path):
            return path
    return None


def check_monster_record(content, record, where, report, checked):
    render = record.get("render", {})
    body = record.get("rigidbody", {})
    if record.get("characterType") != "monster":
        report.fail(where, "characterType is %r, not \"monster\"" % record.get("characterType"))
    if body.get("bodyType") != 2 or not body.get("sizeFactor"):
        report.fail(where, "a monster needs a dynamic body (bodyType 2) with a sizeFactor")
    if not (record.get("width", 0) > 0 and record.get("height", 0) > 0):
        report.fail(where, "width and height must be set")
    if not record.get("movement", {}).get("moveSpeed", 0) > 0:
        report.fail(where, "the movement record has no moveSpeed")
    for key in ("animationFile", "textureFile"):
        name = render.get(key)
        if not name:
            continue
        path = asset_path(content, name)
        if not path:
            report.fail(where, "render %s %r is missing" % (key, name))
        elif key == "animationFile" and path not in checked:
            checked.add(path)
            for wanted in MONSTER_ANIMATIONS:
                check_animation_list(path, wanted, report)
        elif key == "textureFile":
            try:
                decode_png(path)
            except (ValueError, zlib.error, OSError) as e:
                report.fail(where, "render textureFile %r does not decode: %s" % (name, e))
    if not render.get("animationFile") and not render.get("textureFile"):
        report.fail(where, "render names neither an animationFile nor a textureFile")


def pace(m, x, y):
    # The stretch of floor a monster standing in (x, y) walks, and what ends it
    # on each side: "wall" (a block in its way), "drop" or "edge" (the map's).
    ends = []
    span = [x, x]
    for step, side in ((-1, 0), (1, 1)):
        c = x
        while True:
            n = c + step
            if not 0 <= n < m.width:
                ends.append("edge")
                break
            if m.solid(n, y):
                ends.append("wall")
                break
            if not m.solid(n, y - 1):
                ends.append("drop")
                break
            c = n
        span[side] = c
    return span, ends


def check_monsters(name, black, white, content, records, report, checked):
    # Every character but the hero is a monster standing on the floor it paces.
    map_h = black.height * black.tile[1]
    monsters = []
    for m in (black, white):
        for obj in m.groups.get("character", []):
            who = name_of(obj)
            if who == "hero":
                continue
            where = "%s: %s" % (m.where, who)
            record = records.get("character_" + str(who))
            if record is None:
                report.fail(where, "the catalogue has no record character_%s" % who)
                continue
            check_monster_record(content, record, "catalogue character_%s" % who, report, checked)
            size = (float(obj.get("width", 0)), float(obj.get("height", 0)))
            if size != (float(record.get("width", 0)), float(record.get("height", 0))):
                report.fail(where, "the object is %gx%g, its record %rx%r" % (size + (record.get("width"),
                                                                                        record.get("height"))))
            feet = map_h - (float(obj.get("y", 0)) + size[1])
            check_standing(m, float(obj.get("x", 0)), size[0], feet, "the monster " + str(who), report)
            cx, cy = int((float(obj.get("x", 0)) + size[0] / 2) // m.tile[0]), int(feet // m.tile[1])
            if 0 <= cx < m.width and 1 <= cy < m.height and not m.solid(cx, cy) and m.solid(cx, cy - 1):
                span, ends = pace(m, cx, cy)
                if span[1] - span[0] < 1:
                    report.fail(where, "has no floor to walk: (%d..%d, %d)" % (span[0], span[1], cy))
                monsters.append({"world": m, "name": who, "cell": (cx, cy), "span": span, "ends": ends})
    return monsters


def check_flip_spot(name, black, white, x, y, report):
    # She stands in black (x, y); her twin stands in white at the mirrored
    # cell. The ground under her must be deeper than she is tall (two blocks),
    # and the white world must have ground under the twin and room above it.
    w, h = black.width, black.height
    need = -(-int(HERO_SIZE[1]) // black.tile[1])
    where = "%s: flip spot (%d, %d)" % (name, x, y)
    ground = y >= need and all(black.solid(x, y - 1 - k) for k in range(need))
    if black.solid(x, y) or not ground:
        report.fail(where, "needs air with %d blocks of black ground under it" % need)
    wx, wy = w - 1 - x, h - y  # the cell the twin stands in
    room = 1 <= wy and wy + need <= h and not any(white.solid(wx, wy + k) for k in range(need))
    if not room or not white.solid(wx, wy - 1):
        report.fail(where, "the white world has no ground with room at the mirrored cell (%d, %d)" % (wx, wy))


def route(m, x, y, stop_x):
    # Walks right from (x, y) along the ground as far as she can go without
    # flipping: a list of ("flat", length), ("up", blocks), ("down", blocks),
    # ending with ("wall", column) or ("edge", column), or ("there", stop_x).
    steps, flat = [], 0
    while True:
        if x == stop_x:
            break
        n = x + 1
        if n >= m.width:
            steps.append(("edge", x))
            break
        if m.solid(n, y):
            rise = 0
            while y + rise < m.height and m.solid(n, y + rise):
                rise += 1
            if rise > JUMP_BLOCKS or any(m.solid(n, y + rise + k) for k in range(2) if y + rise + k < m.height):
                steps.append(("wall", n))
                break
            steps.append(("flat", flat))
            steps.append(("up", rise))
            flat, x, y = 0, n, y + rise
            continue
        if not m.solid(n, y - 1):
            fall = 0
            while y - fall - 1 >= 0 and not m.solid(n, y - fall - 1):
                fall += 1
            if y - fall - 1 < 0:
                steps.append(("edge", n))
                break
            steps.append(("flat", flat))
            steps.append(("down", fall))
            flat, x, y = 0, n, y - fall
            continue
        flat += 1
        x = n
    steps.append(("flat", flat))
    return [s for s in steps if s != ("flat", 0)], x, y


def check_test_ground(name, black, monsters, flip_spots, report):
    # From the hero, walking right: a flat run, a step of one up, a drop, a
    # flip spot on the way, and the destination, with no monster on the way.
    map_h = black.height * black.tile[1]
    heroes = [o for o in black.groups.get("character", []) if name_of(o) == "hero"]
    dests = [o for o in black.groups.get("trigger", []) if name_of(o) == "destination"]
    if len(heroes) != 1 or len(dests) != 1:
        return
    hero, dest = heroes[0], dests[0]
    hx = int((float(hero.get("x", 0)) + HERO_SIZE[0] / 2) // black.tile[0])
    hy = int((map_h - float(hero.get("y", 0)) - HERO_SIZE[1]) // black.tile[1])
    dx = int(float(dest.get("x", 0)) // black.tile[0])
    steps, end_x, end_y = route(black, hx, hy, dx)
    where = "%s: the way from the hero (%d, %d)" % (name, hx, hy)
    kinds = [k for k, _ in steps]
    if end_x != dx:
        report.fail(where, "does not reach the destination's column %d: %r" % (dx, steps))
        return
    if not steps or steps[0][0] != "flat" or steps[0][1] < MIN_FLAT_RUN:
        report.fail(where, "must start with a flat run of at least %d blocks: %r" % (MIN_FLAT_RUN, steps))
    if ("up", 1) not in steps:
        report.fail(where, "has no step one block up to jump onto: %r" % steps)
    elif "down" not in kinds[kinds.index("up"):]:
        report.fail(where, "has no ledge to fall off after the step up: %r" % steps)
    if not any(hx < x <= dx for x, _ in flip_spots):
        report.fail(where, "passes no flip spot")
    for mon in monsters:
        if mon["world"] is black and mon["span"][0] <= dx and mon["span"][1] >= hx and mon["cell"][1] in (hy, end_y):
            report.fail(where, "crosses the floor of the monster %s" % mon["name"])
    if not any(m["world"] is black and "wall" in m["ends"] for m in monsters):
        report.fail(name, "needs a monster in the black world pacing a floor that ends at a wall")


def drawn_flip_spots(name, test, report):
    for section in level_maps.SECTIONS:
        if section["name"] == name and bool(section.get("test")) == test:
            try:
                _, marks, _, _ = level_maps.parse_section(section)
            except level_maps.DrawingError as e:
                report.fail(name, "its drawing does not read: %s" % e)
                return []
            return level_maps.all_marks(marks, "^")
    return []


def check_backdrop(name, content, report):
    # A chapter with a backdrop of its own shows it in every section: both
    # layouts are there and name its pictures (level_maps.py writes them).
    chapter = int(name.split("_")[0])
    picture = level_maps.BACKDROPS.get(chapter)
    if not picture:
        return
    for world in ("black", "white"):
        path = os.path.join(content, "res", "%s_%s.csb" % (name, world))
        try:
            with open(path, encoding="utf-8") as f:
                layout = json.load(f)
            shown = [c.get("picture") for c in layout["root"]["children"] if c.get("name") == "bg"]
        except (OSError, ValueError, KeyError, TypeError, AttributeError):
            report.fail(os.path.relpath(path), "missing or unreadable: run tools/art/level_maps.py")
            continue
        if shown != [picture % world] or not os.path.isfile(os.path.join(content, "res", picture % world)):
            report.fail(os.path.relpath(path), "does not show the chapter's backdrop %s" % (picture % world))


def main():
    content = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content"))
    report = Report()
    records = character_records(content, report)
    checked_lists = set()
    used_triggers = set()
    folders = [(content, False)]
    if len(sys.argv) <= 1 and os.path.isdir(os.path.join(TEST_ASSETS, "map")):
        folders.append((TEST_ASSETS, True))
    count = 0
    for root, test in folders:
        sections = {}
        for path in sorted(glob.glob(os.path.join(root, "map", "*.tmx"))):
            match = MAP_NAME.match(os.path.basename(path))
            if match:
                sections.setdefault("_".join(match.groups()[:3]), {})[match.group(4)] = path
        if not sections:
            report.fail(root, "no level maps under map/")
        count += len(sections)
        for name, worlds in sorted(sections.items()):
            label = ("test section " if test else "") + name
            if set(worlds) != {"black", "white"}:
                report.fail(label, "a section needs both a black and a white map")
                continue
            black, white = MapFile(worlds["black"], root, report), MapFile(worlds["white"], root, report)
            if black.ok and white.ok:
                check_section(label, black, white, report)
                if (black.width, black.height) == (white.width, white.height):
                    monsters = check_monsters(label, black, white, content, records, report, checked_lists)
                    spots = drawn_flip_spots(name, test, report)
                    for x, y in spots:
                        check_flip_spot(label, black, white, x, y, report)
                    if test and name in TEST_GROUNDS:
                        check_test_ground(label, black, monsters, spots, report)
                    check_objects.check_sections(name if test else label, black, white, content,
                                                 sys.modules[__name__], report, used_triggers, test)
            if not test:
                check_backdrop(name, content, report)
    check_objects.check_used_records(content, sys.modules[__name__], report, used_triggers)

    pngs = sorted(glob.glob(os.path.join(content, "res", "art", "**", "*.png"), recursive=True) +
                  glob.glob(os.path.join(content, "map", "**", "*.png"), recursive=True))
    for path in pngs:
        try:
            decode_png(path)
        except (ValueError, zlib.error, OSError) as e:
            report.fail(os.path.relpath(path), "does not decode: %s" % e)

    mud = os.path.join(content, "res", "art", "mud.plist")
    if os.path.isfile(mud):
        seen = set()
        check_sheet(mud, report, seen)
    for kind in ("move", "fall"):
        path = os.path.join(content, "res", "art", "dust", kind, "Animation.plist")
        if not os.path.isfile(path):
            report.fail(os.path.relpath(path), "missing")
        else:
            check_animation_list(path, "dust_" + kind, report)
    hero_sheet = os.path.join(content, "animation", "hero2", "hero.plist")
    if not os.path.isfile(hero_sheet):
        report.fail(os.path.relpath(hero_sheet), "missing")
    else:
        check_sheet(hero_sheet, report, set())

    for line in report.problems:
        print("check_maps: " + line, file=sys.stderr)
    if report.problems:
        return 1
    print("check_maps: %d section(s), %d pictures and the property lists are fine" % (count, len(pngs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
