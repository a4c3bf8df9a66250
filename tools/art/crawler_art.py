#!/usr/bin/env python3
# Draws the crawler, the small spiny monster that paces a floor and turns at
# walls: its frames, their sheet and animation list (animation/crawler/) and a
# still picture (res/art/monster/crawler.png), the files its catalogue record names.
import math
import os

from figure_paint import Picture, capsule, circle, ellipse, intersect, polygon, union
from world_art import PLIST_HEAD, Canvas, rgba, sheet_plist, write_png, write_text

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
OUT = os.path.join(CONTENT, "animation", "crawler")
STILL = os.path.join(CONTENT, "res", "art", "monster", "crawler.png")

# The record's width and height: the game scales the picture by its height and
# sizes the body from it, so every frame is exactly this, feet on the bottom edge.
W, H = 56, 48

# A dark body ringed in pale, so it reads over the light sky and on black ground;
# it faces left, as the record's "facing" says.
BODY = (44, 42, 52)
BODY_LIGHT = (78, 76, 90)
SPIKE = (30, 28, 36)
RIM = (214, 214, 222)
EYE = (250, 248, 236)
PUPIL = (20, 18, 24)
LEGS = (36, 34, 42)


def crawler(legs_phase=0.0, stride=4.0, squash=1.0, lift=0.0, eyes="open", look=(0.0, 0.0), tuck=0.0,
            splay=0.0, upside_down=False, alpha=1.0):
    # One pose. Coordinates are points from the feet's centre, y up.
    pic = Picture(W, H, W // 2, 0)
    ry = 14.0 * squash
    cy = 5.5 + ry + lift
    body = ellipse(1.0, cy, 21.5 / math.sqrt(squash), ry)
    spikes = [polygon([(x - 4.0, cy + ry * 0.55), (x + 4.0, cy + ry * 0.55), (x + 1.5, cy + ry + 8.5)])
              for x in (-9.0, -0.5, 8.0, 15.5)]
    legs = []
    for i, x in enumerate((-11.0, -1.0, 9.0)):
        # Alternate legs swing against each other; a leg moving forward is lifted.
        swing = math.sin(legs_phase + (math.pi if i % 2 else 0.0))
        foot_x = x + stride * swing - splay * (1 if i == 0 else -1 if i == 2 else 0)
        foot_y = 1.6 + max(0.0, 1.8 * math.cos(legs_phase + (math.pi if i % 2 else 0.0))) * (stride > 0) + tuck
        legs.append(capsule(x, cy - ry * 0.6, foot_x, foot_y, 2.2, 1.7))
    head = circle(-17.5, cy - 1.5, 8.5)
    antenna = union(capsule(-20.0, cy + 5.5, -25.0, cy + 12.0, 0.9), capsule(-16.0, cy + 6.5, -18.5, cy + 14.0, 0.9))
    layers = [(s, rgba(LEGS)) for s in legs] + [(antenna, rgba(SPIKE))] + \
             [(s, rgba(SPIKE)) for s in spikes] + [(body, rgba(BODY)), (head, rgba(BODY))]
    pic.part(layers, rgba(RIM), 1.4)
    pic.fill(intersect(body, ellipse(3.0, cy + ry * 0.45, 12.0, ry * 0.35)), rgba(BODY_LIGHT))
    for ex in (-21.0, -14.5):
        ey = cy + 0.5
        if eyes == "shut":
            pic.fill(capsule(ex - 2.0, ey, ex + 2.0, ey, 0.7), rgba(EYE))
        elif eyes == "crossed":
            pic.fill(union(capsule(ex - 2.0, ey - 2.0, ex + 2.0, ey + 2.0, 0.6),
                           capsule(ex - 2.0, ey + 2.0, ex + 2.0, ey - 2.0, 0.6)), rgba(EYE))
        else:
            pic.fill(circle(ex, ey, 2.9), rgba(EYE))
            pic.fill(circle(ex - 0.9 + look[0], ey + look[1], 1.5), rgba(PUPIL))
    if upside_down:
        pic.canvas = turned_over(pic.canvas)
    if alpha < 1.0:
        for i in range(3, len(pic.canvas.px), 4):
            pic.canvas.px[i] = int(pic.canvas.px[i] * alpha)
    return pic.canvas


def turned_over(cv):
    # Belly up, still resting on the same bottom row.
    out = Canvas(cv.w, cv.h)
    stride = cv.w * 4
    rows = [cv.px[y * stride:(y + 1) * stride] for y in range(cv.h)]
    filled = [y for y in range(cv.h) if any(rows[y][3::4])]
    top, bottom = min(filled), max(filled)
    for y in range(top, bottom + 1):
        dest = bottom - (y - top)
        out.px[dest * stride:(dest + 1) * stride] = rows[y]
    return out


def frames():
    out = {}
    for i in range(6):
        phase = 2 * math.pi * i / 6
        out["move_%d" % i] = crawler(phase, lift=0.8 * abs(math.sin(phase)))
    for i, (sq, eyes) in enumerate(((1.0, "open"), (0.96, "open"), (0.93, "open"), (0.96, "shut"))):
        out["idle_%d" % i] = crawler(0.0, stride=0.0, squash=sq, eyes=eyes)
    out["look_upon_0"] = crawler(0.0, stride=0.0, look=(0.3, 1.2))
    out["look_down_0"] = crawler(0.0, stride=0.0, squash=0.95, look=(-0.2, -1.2))
    out["jump_0"] = crawler(0.0, stride=0.0, squash=1.06, tuck=3.0)
    out["jump_1"] = crawler(0.0, stride=0.0, squash=1.08, tuck=5.0)
    out["fall_0"] = crawler(0.0, stride=0.0, squash=1.04, splay=3.0)
    out["fall_1"] = crawler(0.0, stride=0.0, squash=1.02, splay=5.0)
    # The still of the animation list is its first animation's first frame,
    # and "die" sorts first: so the death starts from the standing pose.
    out["die_0"] = crawler(0.0, stride=0.0)
    out["die_1"] = crawler(0.0, stride=0.0, squash=0.72, eyes="crossed")
    out["die_2"] = crawler(0.0, stride=0.0, squash=0.9, eyes="crossed", upside_down=True)
    out["die_3"] = crawler(0.0, stride=0.0, squash=0.8, eyes="crossed", upside_down=True, alpha=0.55)
    out["die_4"] = crawler(0.0, stride=0.0, squash=0.7, eyes="crossed", upside_down=True, alpha=0.2)
    return out


ANIMATIONS = [
    # name, frames, seconds per frame
    ("die", ["die_%d" % i for i in range(5)], 0.1),
    ("fall", ["fall_0", "fall_1"], 0.12),
    ("idle", ["idle_0", "idle_1", "idle_2", "idle_1", "idle_0", "idle_3"], 0.16),
    ("jump", ["jump_0", "jump_1"], 0.1),
    ("look_down", ["look_down_0"], 0.5),
    ("look_upon", ["look_upon_0"], 0.5),
    ("move", ["move_%d" % i for i in range(6)], 0.08),
]


def animation_list(sheet):
    lines = [PLIST_HEAD, "<dict>\n", "  <key>animations</key>\n  <dict>\n"]
    for name, names, delay in ANIMATIONS:
        lines.append("    <key>%s</key>\n    <dict>\n      <key>frames</key>\n      <array>\n" % name)
        for frame in names:
            lines.append("        <dict><key>spriteframe</key><string>crawler_%s.png</string>"
                         "<key>delayUnits</key><real>1</real></dict>\n" % frame)
        lines.append("      </array>\n      <key>delayPerUnit</key><real>%s</real>\n" % repr(delay))
        lines.append("      <key>loops</key><integer>1</integer>\n")
        lines.append("      <key>restoreOriginalFrame</key><false/>\n    </dict>\n")
    lines.append("  </dict>\n  <key>properties</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n")
    lines.append("    <key>spritesheets</key><array><string>%s</string></array>\n" % sheet)
    lines.append("  </dict>\n</dict>\n</plist>\n")
    return "".join(lines)


def main():
    pics = frames()
    columns = 8
    sheet = Canvas(columns * W, ((len(pics) + columns - 1) // columns) * H)
    rects = []
    for i, (name, cv) in enumerate(pics.items()):
        x, y = (i % columns) * W, (i // columns) * H
        sheet.paste(cv, x, y)
        rects.append(("crawler_%s.png" % name, x, y, W, H))
    write_png(os.path.join(OUT, "crawler_sheet.png"), sheet)
    write_text(os.path.join(OUT, "crawler_sheet.plist"), sheet_plist(rects, "crawler_sheet.png", (sheet.w, sheet.h)))
    write_text(os.path.join(OUT, "crawler.plist"), animation_list("crawler_sheet.plist"))
    write_png(STILL, pics["idle_0"])
    print("crawler_art: %d frames, %d animations" % (len(pics), len(ANIMATIONS)))


if __name__ == "__main__":
    main()
