#!/usr/bin/env python3
# Writes what the map editor needs to offer the game's objects from a list:
# palewayfare.tiled-project at the repository's root (the editor's project:
# the map folders and one object class per kind of character and trigger, with
# every property the game reads from it, typed and with its default), the
# same classes as an object-types file for older editors
# (tools/tiled/objecttypes.xml), and the property tables of docs/levels.md.
# The kinds and their defaults come from the catalogue's records
# (content/data/data.json: "trigger_X" is the kind X); PROPERTIES below adds
# what the code reads that a record may leave out, and says what each means.
#   tiled_project.py           write the three files
#   tiled_project.py --check   exit 1, naming the file, when one is not what it would write
import json
import os
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CATALOGUE = os.path.join(REPO, "content", "data", "data.json")
PROJECT = os.path.join(REPO, "palewayfare.tiled-project")
OBJECT_TYPES = os.path.join(REPO, "tools", "tiled", "objecttypes.xml")
LEVELS_DOC = os.path.join(REPO, "docs", "levels.md")
DOC_BEGIN = "<!-- object properties: written by tools/art/tiled_project.py -->"
DOC_END = "<!-- end of object properties -->"

# Read by the game on every object: they come from the object itself, not
# from a property, so the classes leave them out.
ATTRIBUTES = {"x", "y", "width", "height", "rotation", "gid", "name", "type", "id", "visible", "entityID"}

# Keys the code reads as booleans (the catalogue writes them 0 and 1).
BOOLEANS = {"useShader", "recoverable", "isUpSideDown", "isShowBlack", "isDangerous", "isClone", "check",
            "cancontrol", "blend", "modelIgnoreSize", "isSchedule", "isShow", "isGrowed", "flipped", "zoom_in",
            "isNormal"}

# kind -> [(property, type, default, meaning)]; "*trigger" applies to every
# trigger kind, "*character" to every character. A default of None means
# the record's value (or, without one, the code's default given here).
PROPERTIES = {
    "*trigger": [
        ("useShader", "bool", None, "draw the black world's picture flipped to white in the white world"),
        ("recoverable", "bool", True, "saved with the level at a check point"),
    ],
    "*character": [
        ("facing", "string", None, "\"left\" or \"right\" at the start"),
        ("isUpSideDown", "bool", False, "stands on the ceiling (gravity turned)"),
        ("recoverable", "bool", True, "saved with the level at a check point"),
    ],
    "item": [
        ("ItemType", "int", 0, "1 the flip, 2 gravity flip, 3 clone, 4 blur zone, 5 ending, 6 beginning, 7 a piece"),
        ("pieces", "int", 0, "with ItemType 7: which piece, 1 the first, 2 the second"),
    ],
    "common_switch": [
        ("switchType", "int", None, "1 toggles at each arrival, 2 held while something stands on it, any other value turns on at the first arrival and stays on"),
        ("switchID", "int", -1, "what the switch drives: the objects with the same switchID"),
    ],
    "gravity_switch": [("switchID", "int", -1, "what the switch drives: the objects with the same switchID")],
    "deformer_switch": [("switchID", "int", -1, "what the switch drives: the objects with the same switchID")],
    "key_switch": [
        ("color", "int", 0, "the key's colour, 0 to 6; 7 is white (no check point)"),
        ("switchID", "int", -1, "what the switch drives: the objects with the same switchID"),
    ],
    "elevator": [
        ("raftColor", "int", None, "the colour of its rafts: 0 to 3, as the rafts' pictures go"),
        ("switchID", "int", -1, "launches only while the switch of this id is on; -1 always"),
        ("spawnOrigin", "string", None, "where its rafts leave, {x,y} in shares of the shaft; y 0.5 or more rides down"),
    ],
    "raft": [
        ("switchID", "int", -1, "runs while the switch of this id is on; -1 runs from the start"),
        ("direction", "string", "up", "the way its track goes from where it is drawn"),
        ("moveLength", "float", 0.0, "the track's length in blocks"),
        ("currLength", "float", 0.5, "where on its track it starts, a share of it"),
        ("moveSpeed", "float", None, "blocks a second"),
        ("raftColor", "int", 0, "its picture, 0 to 3, the colour of its switch"),
        ("isNormal", "bool", True, "shows its lit picture while it runs"),
    ],
    "raft_switch": [
        ("switchID", "int", -1, "what the switch drives: the objects with the same switchID"),
        ("raftColor", "int", 0, "its picture, 0 to 3, the colour of its rafts"),
    ],
    "floating": [
        ("risingSpeed", "float", None, "points a second it rises back when left (above 0)"),
        ("fallingSpeed", "float", None, "points a second it sinks under a rider (below 0)"),
    ],
    "elastic_edge": [("direction", "string", None, "\"up\", \"down\", \"left\" or \"right\": where it throws")],
    "tips": [
        ("tipsId", "int", 0, "the lesson: 1 jump, 2 flip, 3 clone, 4 blur, 5 and 6 walk; 9 and 10 a picture of its own"),
        ("tipsText", "string", "", "the string naming the lesson beside its key; empty: the lesson's own"),
        ("isShow", "bool", False, "shown from the start"),
        ("showKey", "int", -2, "shown when the switch of this id turns on"),
        ("hideKey", "int", -2, "gone for good when the switch of this id turns on"),
        ("showItem", "int", 0, "shown when an item of this type is taken (2 the gravity item); 0 none"),
    ],
}

# The tiles of a map's "decoration" tileset are a class of their own.
DECORATION_TILE = [
    ("animationPath", "string", "", "an animated decoration: its frames are animationPath/0.png, 1.png..."),
    ("frameCount", "int", 1, "with animationPath: how many frames (at most 256)"),
    ("frameInterval", "float", 0.1, "with animationPath: seconds between frames"),
    ("layer", "string", "", "\"back\" or \"front\" of the hero; the middle layer when empty"),
    ("size", "string", "{1,1}", "the lower-left tile of a picture {w,h} tiles large; the map paints all of it"),
]

# The colours the editor draws each kind's objects in.
COLOURS = ["#ffe0604a", "#ff4a90e0", "#ff60c060", "#ffc060c0", "#ffc0a040", "#ff40c0c0", "#ffa0a0a4"]


def kind_type(value):
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, int):
        return "int"
    if isinstance(value, float):
        return "float"
    if isinstance(value, str):
        return "string"
    return None  # lists and objects are the record's own, not an object's


def classes():
    with open(CATALOGUE, encoding="utf-8") as f:
        catalogue = json.load(f)
    found = []
    for group, prefix in (("character", "character_"), ("trigger", "trigger_")):
        for record in catalogue.get(group, []):
            entity = record.get("entityID", "")
            if not entity.startswith(prefix):
                continue
            kind = entity[len(prefix):]
            # The hero's record has its own name; maps name her "hero".
            if group == "character" and record.get("characterType") == "hero":
                kind = "hero"
            members = {}
            for key, value in record.items():
                t = kind_type(value)
                if key in ATTRIBUTES or t is None:
                    continue
                if key in BOOLEANS and value in (0, 1):
                    t, value = "bool", bool(value)
                members[key] = [t, value, "the record's " + key]
            for key, t, default, meaning in PROPERTIES.get("*" + group, []) + PROPERTIES.get(kind, []):
                if key in members:
                    members[key][2] = meaning
                    if members[key][0] != t:
                        members[key][0] = t
                        members[key][1] = bool(members[key][1]) if t == "bool" else members[key][1]
                else:
                    members[key] = [t, default if default is not None else {"int": 0, "float": 0.0,
                                                                          "bool": False, "string": ""}[t], meaning]
            found.append((group, kind, sorted((k, v[0], v[1], v[2]) for k, v in members.items())))
    found.append(("tile", "decoration", sorted(DECORATION_TILE)))
    return found


def project_text(kinds):
    types = []
    for i, (group, kind, members) in enumerate(kinds):
        types.append({
            "color": COLOURS[i % len(COLOURS)],
            "drawFill": True,
            "id": i + 1,
            "members": [{"name": k, "type": t, "value": v} for k, t, v, _ in members],
            "name": kind,
            "type": "class",
            "useAs": ["tile"] if group == "tile" else ["object"],
        })
    project = {
        "automappingRulesFile": "",
        "commands": [],
        "extensionsPath": "tools/tiled/extensions",
        "folders": ["content/map", "tests/assets/map"],
        "objectTypesFile": "tools/tiled/objecttypes.xml",
        "propertyTypes": types,
    }
    return json.dumps(project, indent=4, sort_keys=True) + "\n"


def xml_value(t, v):
    if t == "bool":
        return "true" if v else "false"
    text = str(v)
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


def object_types_text(kinds):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<objecttypes>"]
    for i, (group, kind, members) in enumerate(kinds):
        lines.append(' <objecttype name="%s" color="#%s">' % (kind, COLOURS[i % len(COLOURS)][3:]))
        for k, t, v, _ in members:
            lines.append('  <property name="%s" type="%s" default="%s"/>' % (k, t, xml_value(t, v)))
        lines.append(" </objecttype>")
    lines.append("</objecttypes>")
    return "\n".join(lines) + "\n"


def doc_section(kinds):
    out = [DOC_BEGIN, ""]
    for group, kind, members in kinds:
        if group == "tile":
            out.append("**%s** (a tile of the \"decoration\" tileset)" % kind)
        else:
            out.append("**%s** (%s; record `%s_%s`)" % (kind, group, group, "hero_little_girl" if kind == "hero" else kind))
        out.append("")
        out.append("| Property | Type | Default | Meaning |")
        out.append("|---|---|---|---|")
        for k, t, v, meaning in members:
            shown = ("true" if v else "false") if t == "bool" else json.dumps(v) if t == "string" else str(v)
            out.append("| `%s` | %s | `%s` | %s |" % (k, t, shown, meaning))
        out.append("")
    out.append(DOC_END)
    return "\n".join(out)


def levels_doc_text(kinds):
    with open(LEVELS_DOC, encoding="utf-8") as f:
        text = f.read()
    if DOC_BEGIN not in text or DOC_END not in text:
        raise SystemExit("tiled_project: %s has no '%s' ... '%s' section" % (LEVELS_DOC, DOC_BEGIN, DOC_END))
    head, rest = text.split(DOC_BEGIN, 1)
    _, tail = rest.split(DOC_END, 1)
    return head + doc_section(kinds) + tail


def main(argv):
    check = argv == ["--check"]
    if argv and not check:
        print("usage: tiled_project.py [--check]", file=sys.stderr)
        return 2
    kinds = classes()
    outputs = [(PROJECT, project_text(kinds)), (OBJECT_TYPES, object_types_text(kinds)),
               (LEVELS_DOC, levels_doc_text(kinds))]
    stale = []
    for path, text in outputs:
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, REPO))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, REPO))
    if stale:
        print("tiled_project: %s not what the catalogue gives: run tools/art/tiled_project.py" % ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
