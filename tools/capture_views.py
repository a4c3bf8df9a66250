#!/usr/bin/env python3
# Captures what a player sees, under SDL's offscreen driver, into one folder:
# the title, the selection screen, the pause menu in both worlds, the flip in
# both of its styles, and for every shipped section its first frame and three
# frames of its solution replay in each world; then checks every picture by
# its pixels (build/bin/pwshots check) and lays them out on one contact sheet
# (contact.png). The runs go side by side; each is a capture run of the game
# (--screenshot-at), which draws only the frames it keeps.
#
#   tools/capture_views.py [--build DIR] [--out DIR] [--jobs N] [--sections 1_1_1,1_2_1]
#
# Exit status: 0 when every picture was taken and passed its checks, 1 when
# one was not, 2 for a usage error. Only the standard library is used.
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPLAYS = os.path.join(ROOT, "content", "replays")

# The level fades in over half a second: its first frame is the first after it.
FIRST_FRAME = 40
# A flip freezes the world for a second (60 frames) and a reduced-motion one
# a little less; frames this close after a flip key are left out.
FLIP_FRAMES = 60
SETTLE = 15
# Frames of the run spent before the level's first frame (the level loads in
# the run's first frame).
RUN_OFFSET = 1
PICTURES_PER_WORLD = 3
# Frames where a fault was once seen, captured again so that the checks watch
# them: the camera and the overlay (1-6 at 800), the goal sinking into the
# ground (1-3, 1-4), grey lines beside walls (1-7, 1-8-1, 1-8-2), a bush over
# the hero (1-1 at 1100).
WATCHED = {
    "1_1_1": [1100],
    "1_3_1": [420, 470, 520],
    "1_4_1": [850],
    "1_6_1": [800],
    "1_7_1": [700],
    "1_8_1": [680, 700],
    "1_8_2": [600],
}


def read_replay(path):
    """The header lines and the (frame, key, state) events of a replay file."""
    header, events = [], []
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 3 and words[0].isdigit():
                events.append((int(words[0]), words[1], words[2]))
            elif words:
                header.append(" ".join(words))
    return header, events


def other(world):
    return "white" if world == "black" else "black"


def world_spans(events, end, clone_world=None):
    """(world, first, last) level frames spent in each world, away from flips.

    With a clone (chapter 3), Y passes control to the other hero, and the
    worlds turn to her when she stands in the other one: each hero's world is
    followed, the one in control's is shown."""
    spans, start = [], 0
    heroes = ["black"] + ([clone_world] if clone_world else [])
    current = 0
    for frame, key, state in events:
        if state != "down":
            continue
        if key == "b":
            turned = True
            heroes[current] = other(heroes[current])
        elif key == "y" and len(heroes) > 1:
            turned = heroes[1 - current] != heroes[current]
            current = 1 - current
        else:
            continue
        if turned:
            spans.append((other(heroes[current]), start + SETTLE, frame - 2))
            start = frame + FLIP_FRAMES + 1
    spans.append((heroes[current], start + SETTLE, end - 2))
    return [s for s in spans if s[2] > s[1]]


def clone_world(section):
    """The world the section's second hero stands in, or None without one."""
    heroes = {}
    for world in ("black", "white"):
        path = os.path.join(ROOT, "content", "map", "%s_%s.tmx" % (section, world))
        try:
            with open(path) as f:
                heroes[world] = len(re.findall(r'<object [^>]*name="hero"', f.read()))
        except OSError:
            heroes[world] = 0
    if heroes["white"]:
        return "white"
    return "black" if heroes["black"] > 1 else None


def spread(spans, count):
    """`count` frames spread evenly over the time the spans cover."""
    total = sum(last - first for _, first, last in spans)
    if total <= 0:
        return []
    picks = []
    for i in range(count):
        at = total * (i + 0.5) / count
        for _, first, last in spans:
            if at <= last - first:
                picks.append(first + int(at))
                break
            at -= last - first
    return picks


def write_replay(path, header, events):
    with open(path, "w") as f:
        f.write("\n".join(header) + "\n")
        for frame, key, state in events:
            f.write("%d %s %s\n" % (frame, key, state))


class Capture:
    """One run of the game and the pictures it should leave behind."""

    def __init__(self, name, args, frames, expect):
        self.name = name        # the pictures' name stem
        self.args = args        # what the run is given besides the picture options
        self.frames = frames    # run frames to capture
        self.expect = expect    # frame -> the world the picture must show ("" for none, None for any)


def walks_alone(section):
    """Whether the section's hero starts without control ("cancontrol" 0)."""
    path = os.path.join(ROOT, "content", "map", section + "_black.tmx")
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return False
    return re.search(r'<property name="cancontrol"[^>]*value="0"', text) is not None


def section_captures(section, work):
    replay = os.path.join(REPLAYS, section + ".txt")
    with open(os.path.join(REPLAYS, section + ".result.json")) as f:
        length = json.load(f)["frames"]
    header, events = read_replay(replay)
    spans = world_spans(events, length, clone_world(section))
    frames = {FIRST_FRAME: "black"}
    extra = []
    for world in ("black", "white"):
        mine = [s for s in spans if s[0] == world]
        picks = spread(mine, PICTURES_PER_WORLD)
        if len(picks) == PICTURES_PER_WORLD:
            frames.update({f: world for f in picks})
        else:
            extra.append(world)
    expect = dict(frames)
    for frame in WATCHED.get(section, []):
        if frame < length and frame not in expect:
            expect[frame] = None  # whichever world the solution is in then
    captures = [Capture(section, ["--replay", replay], expect, expect)]
    # A solution that never goes to the other world: she flips at the start
    # and walks a little, so that world is seen all the same; but a hero who
    # walks on her own (the story's ending) takes no keys, and that world is
    # not hers to see.
    for world in ([] if walks_alone(section) else extra):
        keys = [(FIRST_FRAME, "b", "down"), (FIRST_FRAME + 2, "b", "up"), (130, "right", "down"), (230, "right", "up")]
        path = os.path.join(work, "%s-%s.txt" % (section, world))
        write_replay(path, [h for h in header if not h.startswith("maps ")], keys)
        picks = {160: world, 200: world, 260: world}
        captures.append(Capture("%s-flipped" % section, ["--replay", path], picks, picks))
    return captures


def screen_captures(work):
    captures = []
    # The title, then the selection screen entered from it.
    title = os.path.join(work, "title.txt")
    write_replay(title, ["palewayfare-replay 1", "level title"], [(100, "enter", "down"), (102, "enter", "up")])
    captures.append(Capture("screens", ["--replay", title], {60: "", 200: ""}, {60: "", 200: ""}))
    # The pause menu over each world of 1-2-1, its focus moved once.
    header, events = read_replay(os.path.join(REPLAYS, "1_2_1.txt"))
    for world, at in (("black", 100), ("white", 320)):
        keys = [e for e in events if e[0] < at]
        held = {}
        for frame, key, state in keys:
            held[key] = state == "down"
        keys += [(at, key, "up") for key, down in sorted(held.items()) if down]
        keys += [(at + 1, "pause", "down"), (at + 3, "pause", "up"),
                 (at + 20, "right", "down"), (at + 22, "right", "up")]
        path = os.path.join(work, "pause-%s.txt" % world)
        write_replay(path, header, keys)
        captures.append(Capture("pause-%s" % world, ["--replay", path], {at + 40: world}, {at + 40: world}))
    # Both styles of the flip, a third and two thirds into 1-2-1's first one.
    flip = next(f for f, key, state in events if key == "b" and state == "down")
    for style, args, later in (("turn", [], (20, 40)), ("fade", ["--reduced-motion"], (6, 14))):
        frames = {flip + later[0]: "turn", flip + later[1]: "turn"}
        captures.append(Capture("flip-%s" % style, ["--replay", os.path.join(REPLAYS, "1_2_1.txt")] + args,
                                frames, frames))
    return captures


def run_capture(capture, game, out, data):
    picture = os.path.join(out, capture.name + ".png")
    frames = ",".join(str(f) for f in sorted(capture.frames))
    command = [game] + capture.args + ["--frames", str(max(capture.frames)), "--screenshot-at", frames,
                                       "--screenshot", picture, "--data-dir", os.path.join(data, capture.name)]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    problems = []
    if done.returncode != 0:
        problems.append("%s: the run exited %d: %s" % (capture.name, done.returncode, done.stderr.strip()[-400:]))
    # The exit picture repeats the last capture; only the chosen frames stay.
    if os.path.exists(picture):
        os.remove(picture)
    kept = []
    for frame, world in sorted(capture.expect.items()):
        pattern = os.path.join(out, "%s-%05d*.png" % (capture.name, frame))
        found = glob.glob(pattern)
        if not found:
            problems.append("%s: no picture of frame %d" % (capture.name, frame))
            continue
        shown = re.sub(r"^.*-\d{5}-?", "", os.path.splitext(found[0])[0])
        if world is not None and shown != world:
            problems.append("%s: frame %d shows '%s', expected '%s'" % (capture.name, frame, shown, world))
        kept.append(found[0])
    return kept, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=None, help="the folder for the pictures (default BUILD/views)")
    parser.add_argument("--jobs", type=int, default=max(1, min(4, os.cpu_count() or 1)))
    parser.add_argument("--sections", default="", help="C_L_S,... instead of every shipped section")
    args = parser.parse_args()
    game = os.path.join(args.build, "bin", "palewayfare")
    shots = os.path.join(args.build, "bin", "pwshots")
    for tool in (game, shots):
        if not os.access(tool, os.X_OK):
            print("capture_views: %s is not built" % tool, file=sys.stderr)
            return 2
    out = os.path.abspath(args.out or os.path.join(args.build, "views"))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    sections = [s for s in args.sections.split(",") if s] or sorted(
        os.path.basename(p)[:-4] for p in glob.glob(os.path.join(REPLAYS, "*_*_*.txt")))
    for section in sections:
        if not os.path.exists(os.path.join(REPLAYS, section + ".txt")):
            print("capture_views: no solution replay for section %s" % section, file=sys.stderr)
            return 2

    work = tempfile.mkdtemp(prefix="capture_views-")
    try:
        captures = screen_captures(work)
        for section in sections:
            captures += section_captures(section, work)
        pictures, problems = [], []
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for kept, found in pool.map(lambda c: run_capture(c, game, out, work), captures):
                pictures += kept
                problems += found
    finally:
        shutil.rmtree(work, ignore_errors=True)
    pictures.sort()
    checked = subprocess.run([shots, "check"] + pictures, stdout=subprocess.PIPE, text=True)
    problems += [line for line in checked.stdout.splitlines() if line]
    sheet = subprocess.run([shots, "sheet", os.path.join(out, "contact.png"), "--columns", "8",
                            "--thumb-width", "240"] + pictures, stdout=subprocess.PIPE, text=True)
    problems += [line for line in sheet.stdout.splitlines() if line]
    for problem in problems:
        print(problem)
    print("capture_views: %d pictures and contact.png in %s, %d problems" % (len(pictures), out, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
