#!/usr/bin/env python3
# Writes the layouts of the screens around the levels: the skin shop, the
# achievements screen and its pan, the leaderboard and the four chapter
# pictures. Only the child names matter to the game; everything else here is
# the look. The pictures they show are story_art.py's.
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "ui")
FONT = "fonts/DejaVuSans.ttf"
DARK_TEXT = [20, 20, 24]
PALE_TEXT = [236, 236, 240]


def text(name, x, y, size, colour=None, anchor=None, value="", **more):
    node = {"type": "Text", "name": name, "position": [x, y], "text": value, "font": FONT, "fontSize": size}
    if colour:
        node["textColor"] = colour
    if anchor:
        node["anchor"] = anchor
    node.update(more)
    return node


def sprite(name, x, y, picture, **more):
    node = {"type": "Sprite", "name": name, "position": [x, y], "picture": picture}
    node.update(more)
    return node


def node(name, x=0, y=0, children=(), **more):
    made = {"type": "Node", "name": name, "position": [x, y], "children": list(children)}
    made.update(more)
    return made


def button(name, x, y, label_size=26, **more):
    return sprite(name, x, y, "ui/demo/button_normal.png", cascadeOpacity=True,
                  children=[text("text", 100, 30, label_size)], **more)


def write(name, comment, root):
    doc = {"version": 1, "comment": comment, "root": root}
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def skin_shop():
    items = []
    for i in range(4):
        x = 150 + i * 300 - 120
        items.append(node(str(i + 1), x, 150, size=[240, 340], cascadeOpacity=True, children=[
            sprite("2", 120, 170, "ui/skin/card.png"),
            sprite("1", 120, 170, "ui/skin/plain.png"),
            sprite("4", 120, 170, "ui/skin/worn.png", visible=False),
            text("name", 120, 304, 24, DARK_TEXT),
            sprite("5", 96, 46, "ui/dialog/coin.png"),
            text("6", 116, 46, 24, [120, 80, 10], [0, 0.5]),
            button("3", 120, -48),
            text("text", 120, -48, 26),
        ]))
    root = {"type": "Node", "name": "csb", "size": [1200, 640], "anchor": [0.5, 0.5], "cascadeOpacity": True,
            "children": [
                {"type": "Panel", "name": "panel", "size": [1200, 640], "backgroundColor": [232, 232, 236],
                 "backgroundOpacity": 245, "z": -1},
                text("title", 600, 598, 36, DARK_TEXT),
                sprite("back", 1166, 606, "ui/dialog/close.png"),
                node("coins", 60, 598, children=[sprite("coin", 0, 0, "ui/dialog/coin.png"),
                                                 text("count", 24, 0, 28, [120, 80, 10], [0, 0.5])]),
            ] + items}
    write("skin.csb", "The skin shop: items '1' to '4', each with its card '2', frames '1' (not worn) and '4' "
          "(worn), the button '3' with the state text 'text', the coin '5' and the price '6'; 'coins' counts "
          "the balance.", root)


def record_row(y, colour):
    # Records: time, deaths, jumps, flips, and the chapter's own fifth.
    children = []
    for k in range(4):
        x = 160 + k * 220
        children.append(sprite("i%d" % (k + 1), x, y, "ui/achievement/icon_%d.png" % (k + 1)))
        children.append(text(str(k + 1), x + 30, y, 28, colour, [0, 0.5]))
    children.append(text("5", 1070, y, 28, colour, [0, 0.5]))
    return children


def achievement():
    main_children = [text("num", 640, 640, 40, PALE_TEXT)]
    for c in range(1, 5):
        x = 200 + (c - 1) * 293
        main_children.append(sprite(str(c), x, 400, "ui/achievement/plate_%d.png" % c, scale=0.7))
        main_children.append(text(str(c * 11), x, 270, 24, PALE_TEXT))
    main_children.append(node("text", 0, 0, [text("0", 640, 180, 30, PALE_TEXT)] + record_row(120, PALE_TEXT)))

    chapter_children = [text("num", 640, 640, 40, PALE_TEXT)]
    for c in range(1, 5):
        chapter_children.append(sprite(str(c), 420, 380, "ui/achievement/plate_%d.png" % c, scale=1.2))
    chapter_children += [
        node("light", 0, 0, [sprite(str(c), 420, 380, "ui/achievement/light.png", scale=1.2) for c in range(1, 5)]),
        # Rotations are clockwise: the up arrow turned to point left and right.
        sprite("pageup", 140, 380, "ui/achievement/page_up.png", rotation=-90),
        sprite("pagedown", 700, 380, "ui/achievement/page_up.png", rotation=90,
               children=[sprite("lock", 48, 48, "ui/achievement/lock.png", rotation=-90)]),
        node("icon", 0, 0, [sprite(str(n), 1040, 120, "ui/achievement/icon_%d.png" % n) for n in (6, 7, 8)] +
             [text("x5", 1062, 120, 28, PALE_TEXT, [0, 0.5], "\u00d7")]),
        node("text", 0, 0, [text("0", 960, 470, 34, PALE_TEXT)] +
             [c for c in record_row(120, PALE_TEXT) if c["name"] != "5"] +
             [text("5", 1090, 120, 28, PALE_TEXT, [0, 0.5])]),
    ]
    root = {"type": "Node", "name": "csb", "size": [1280, 720], "anchor": [0.5, 0.5], "cascadeOpacity": True,
            "children": [
                {"type": "Panel", "name": "bg", "size": [1280, 720], "backgroundColor": [26, 26, 32],
                 "backgroundOpacity": 240},
                sprite("back", 1236, 680, "ui/dialog/close.png"),
                node("main", 0, 0, main_children, cascadeOpacity=True),
                node("chapter", 0, 0, chapter_children, cascadeOpacity=True, visible=False),
                sprite("f0", 60, 660, "ui/achievement/share.png", scale=0.6),
                sprite("f", 60, 660, "ui/achievement/share.png", scale=0.6, visible=False),
                node("guide", 0, 0),
            ]}
    write("achievement.csb", "The achievements screen: the overview 'main' (plates 1 to 4, their names 11 to 44, "
          "'num', 'text' 0 to 5) with its share 'f0', the chapter page 'chapter' (plates, 'num', 'pageup', "
          "'pagedown' with 'lock', 'light' 1 to 4, 'icon' 6 to 8 and 'x5', 'text') with its share 'f'; 'guide', "
          "'bg', 'back'.", root)


def pan():
    root = {"type": "Node", "name": "csb", "size": [1280, 720], "anchor": [0.5, 0.5], "cascadeOpacity": True,
            "children": [sprite(str(c), 640, 380, "ui/achievement/plate_%d.png" % c, scale=1.1) for c in range(1, 5)] +
            [text("num", 640, 140, 40, PALE_TEXT, value="\u2726  \u2726"),
             {"type": "Particle", "name": "particle", "position": [640, 380], "file": "particles/destination.plist"}]}
    write("particle.csb", "The pan after a level finished with all its pieces: the chapter plates 1 to 4, 'num' "
          "and the sparkles 'particle'.", root)


def leaderboard():
    row_children = [text("number", 24, 28, 24, DARK_TEXT, [0, 0.5]),
                    text("name", 90, 28, 24, DARK_TEXT, [0, 0.5]),
                    text("stage", 736, 28, 22, [80, 80, 96], [1, 0.5])]
    root = {"type": "Node", "name": "csb", "size": [900, 640], "anchor": [0.5, 0.5], "cascadeOpacity": True,
            "children": [
                {"type": "Panel", "name": "panel", "size": [900, 640], "backgroundColor": [232, 232, 236],
                 "backgroundOpacity": 245, "z": -1},
                text("title", 450, 598, 34, DARK_TEXT),
                sprite("back", 866, 606, "ui/dialog/close.png"),
                button("Button_friends", 220, 530, 24),
                button("Button_country", 450, 530, 24),
                button("Button_world", 680, 530, 24),
                {"type": "Panel", "name": "Panel_self", "position": [70, 440], "size": [760, 56],
                 "backgroundPicture": "ui/leaderboard/self.png", "children": row_children},
                {"type": "ListView", "name": "ListView", "position": [70, 30], "size": [760, 396],
                 "direction": "vertical", "margin": 8, "bounce": False, "itemModel": 0,
                 "children": [{"type": "Panel", "name": "row", "size": [760, 56],
                               "backgroundPicture": "ui/leaderboard/row.png", "children": row_children}]},
                text("Text_Tip", 450, 260, 28, [80, 80, 96], maxWidth=700),
            ]}
    write("leaderboard.csb", "The leaderboard: tabs 'Button_friends', 'Button_country', 'Button_world', the "
          "player's row 'Panel_self', the list 'ListView' (its row 0 the model: 'number', 'name', 'stage') and "
          "'Text_Tip' for an empty board.", root)


def chapter_pictures():
    for c in range(1, 5):
        root = {"type": "Node", "name": "csb", "size": [2560, 1440], "anchor": [0.5, 0.5], "cascadeOpacity": True,
                "children": [sprite("picture", 1280, 720, "ui/cg/%d.png" % c, scale=2)]}
        write("CG%d.csb" % c, "The picture of chapter %d, drawn at twice the screen (the viewer halves it)." % c,
              root)


def main():
    skin_shop()
    achievement()
    pan()
    leaderboard()
    chapter_pictures()
    print("screen_layouts: skin.csb, achievement.csb, particle.csb, leaderboard.csb, CG1-4.csb")


if __name__ == "__main__":
    main()
