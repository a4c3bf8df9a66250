#!/usr/bin/env python3
# Synthesises the hero's sound effects (jumping and landing on ground or on an
# object, dying, winning), her skills' (cloning, blurring terrain) and a key
# refused, the puzzle objects' (taking a piece or a key, a switch, touching a
# gravity token, a raft starting and stopping) and the achievement chime, and
# encodes them to audio/ogg/NAME.ogg, the file the
# catalogue's "effect" names lead to. Needs oggenc (Debian: vorbis-tools) to
# author them; the game only plays the .ogg files.
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio", "ogg")
RATE = 44100
PEAK = 0.7  # about -3 dB: room for the mixer when several effects overlap


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(dest, src, at=0.0):
    start = int(at * RATE)
    if len(dest) < start + len(src):
        dest.extend([0.0] * (start + len(src) - len(dest)))
    for i, v in enumerate(src):
        dest[start + i] += v
    return dest


def sweep(seconds, f0, f1, tau, attack=0.004, wave_shape="sine"):
    # A tone gliding exponentially from f0 to f1 under an exponential decay.
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (t / seconds)
        phase += 2 * math.pi * f / RATE
        if wave_shape == "triangle":
            v = 2.0 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        env = min(1.0, t / attack) * math.exp(-t / tau)
        out.append(v * env)
    return out


def ring(seconds, partials):
    # Damped resonances [(frequency, amplitude, decay seconds)]: knocks and bells.
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        out.append(sum(a * math.sin(2 * math.pi * f * t) * math.exp(-t / tau) for f, a, tau in partials) *
                   min(1.0, t / 0.002))
    return out


def noise(seconds, tau, smooth, seed):
    # Noise through a one-pole low-pass; smooth near 1 keeps only the rumble.
    rng = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(seconds * RATE)):
        y = smooth * y + (1.0 - smooth) * rng.uniform(-1.0, 1.0)
        out.append(y * math.exp(-i / RATE / tau))
    peak = max(abs(v) for v in out) or 1.0
    return [v / peak for v in out]


def scaled(samples, k):
    return [v * k for v in samples]


def finish(samples):
    # Normalise, then short fades so no effect starts or stops with a click.
    peak = max(abs(v) for v in samples) or 1.0
    out = [v / peak * PEAK for v in samples]
    fade_in, fade_out = int(0.002 * RATE), int(0.012 * RATE)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(min(fade_out, len(out))):
        out[-1 - i] *= i / fade_out
    return out


def refused():
    # A key that cannot act now: a soft, muffled double knock falling a little,
    # short and low so that pressing again and again never grates.
    s = []
    add(s, ring(0.09, [(196, 0.9, 0.03), (392, 0.25, 0.015)]), 0.0)
    add(s, ring(0.12, [(165, 0.8, 0.035), (330, 0.2, 0.015)]), 0.07)
    add(s, scaled(noise(0.05, 0.012, 0.9, 9), 0.2))
    return s


def jump_ground():
    # A light hop: a rising chirp over a scuff of earth.
    s = sweep(0.16, 260, 620, 0.05)
    add(s, scaled(noise(0.06, 0.015, 0.82, 1), 0.35))
    return s


def jump_object():
    # The same hop off something hollow: the chirp and a short wooden tick.
    s = sweep(0.15, 300, 700, 0.045)
    add(s, ring(0.08, [(540, 0.6, 0.018), (1210, 0.3, 0.01)]))
    return s


def fall_ground():
    # A soft thud into earth with a little dust.
    s = sweep(0.22, 150, 55, 0.06)
    add(s, scaled(noise(0.12, 0.03, 0.93, 2), 0.5))
    return s


def fall_object():
    # Landing on a box: a hollow wooden clunk.
    s = ring(0.2, [(210, 0.8, 0.05), (470, 0.45, 0.03), (890, 0.25, 0.016)])
    add(s, scaled(noise(0.01, 0.003, 0.5, 3), 0.4))
    return s


def die():
    # Three falling notes, the last one sinking and fading.
    s = []
    add(s, sweep(0.22, 659, 655, 0.25, 0.01, "triangle"), 0.0)
    add(s, sweep(0.22, 523, 520, 0.25, 0.01, "triangle"), 0.18)
    add(s, sweep(0.6, 392, 300, 0.3, 0.01, "triangle"), 0.36)
    add(s, scaled(sweep(0.9, 131, 98, 0.4, 0.02), 0.35), 0.0)
    return s


def win():
    # A rising bell arpeggio that rings out on the octave.
    s = []
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        tau = 0.25 if k < 3 else 0.45
        add(s, ring(1.0 - k * 0.12, [(f, 1.0, tau), (2 * f, 0.3, tau * 0.6), (3 * f, 0.12, tau * 0.4)]), k * 0.11)
    return s


def piece():
    # Taking a piece: two quick high bell notes a fifth apart with a sparkle.
    s = []
    add(s, ring(0.5, [(1318.5, 1.0, 0.12), (2637.0, 0.25, 0.06)]), 0.0)
    add(s, ring(0.7, [(1975.5, 1.0, 0.2), (3951.0, 0.2, 0.08)]), 0.08)
    add(s, scaled(noise(0.25, 0.06, 0.2, 4), 0.08), 0.05)
    return s


def gravity_switch():
    # The world's pull turning over: a hollow tone sweeping up an octave and a half
    # under a soft rush of air.
    s = sweep(0.55, 180, 520, 0.3, 0.03, "triangle")
    add(s, scaled(noise(0.5, 0.2, 0.96, 5), 0.45))
    add(s, scaled(ring(0.4, [(1040, 0.6, 0.12)]), 0.4), 0.3)
    return s


def box_slide():
    # A crate dragged over earth, looped while it slides: a low wooden grind
    # over gritty scraping; the faded ends make each loop a push.
    s = scaled(noise(0.5, 0.25, 0.9, 6), 0.55)
    add(s, scaled(ring(0.5, [(95, 0.6, 0.3), (190, 0.3, 0.2)]), 0.5))
    add(s, scaled(noise(0.5, 0.25, 0.55, 7), 0.18))
    return s


def box_fall():
    # The crate landing: a heavy hollow thump with a rattle of boards.
    s = sweep(0.3, 120, 45, 0.08)
    add(s, ring(0.3, [(160, 0.9, 0.07), (330, 0.5, 0.04), (720, 0.2, 0.02)]))
    add(s, scaled(noise(0.15, 0.04, 0.7, 8), 0.45), 0.02)
    return s


def cloned():
    # A second self stepping out: two bright tones a hair apart that beat,
    # then part, over a soft shimmer.
    s = sweep(0.5, 660, 880, 0.22, 0.01)
    add(s, scaled(sweep(0.5, 668, 660, 0.22, 0.01), 0.8))
    add(s, scaled(noise(0.35, 0.12, 0.35, 9), 0.12), 0.04)
    return s


def blur():
    # Ground melting out of the way: a falling, breathy whoosh with a low hum.
    s = scaled(noise(0.7, 0.3, 0.9, 10), 0.8)
    add(s, scaled(sweep(0.7, 240, 90, 0.35, 0.05, "triangle"), 0.5))
    return s


def raft_on():
    # A raft waking: a short wooden knock and a rising hum.
    s = ring(0.15, [(260, 0.8, 0.04), (560, 0.35, 0.02)])
    add(s, scaled(sweep(0.45, 110, 180, 0.25, 0.05, "triangle"), 0.6), 0.05)
    return s


def raft_off():
    # The same raft settling: the hum sinking into a softer knock.
    s = scaled(sweep(0.4, 180, 100, 0.2, 0.02, "triangle"), 0.6)
    add(s, ring(0.15, [(220, 0.7, 0.04), (470, 0.3, 0.02)]), 0.3)
    return s


def achievement():
    # A short fanfare of three rising bell notes and a held chord.
    s = []
    for k, f in enumerate((659.25, 830.61, 987.77)):
        add(s, ring(0.4, [(f, 1.0, 0.12), (2 * f, 0.25, 0.06)]), k * 0.09)
    for f in (659.25, 830.61, 987.77, 1318.5):
        add(s, ring(1.1, [(f, 0.5, 0.4), (2 * f, 0.12, 0.2)]), 0.3)
    return s


def key():
    # Taking a key (a check point): a metallic jingle of three close pings.
    s = []
    for k, f in enumerate((2093.0, 2637.0, 2349.3)):
        add(s, ring(0.35, [(f, 1.0, 0.07), (f * 2.76, 0.3, 0.03)]), k * 0.05)
    return s


def switch():
    # A lever or plate: a firm click and a little latch.
    s = ring(0.08, [(1400, 0.8, 0.01), (3100, 0.3, 0.005)])
    add(s, scaled(noise(0.02, 0.004, 0.3, 11), 0.5))
    add(s, scaled(ring(0.1, [(800, 0.6, 0.02)]), 0.6), 0.05)
    return s


EFFECTS = {
    "refused": refused,
    "jump_ground": jump_ground,
    "jump_object": jump_object,
    "fall_ground": fall_ground,
    "fall_object": fall_object,
    "die": die,
    "win": win,
    "piece": piece,
    "gravity_switch": gravity_switch,
    "box_slide": box_slide,
    "box_fall": box_fall,
    "cloned": cloned,
    "blur": blur,
    "raft_on": raft_on,
    "raft_off": raft_off,
    "achievement": achievement,
    "key": key,
    "switch": switch,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples))


def main(argv):
    # Names given on the command line: only those; none: every effect.
    names = argv or list(EFFECTS)
    unknown = [n for n in names if n not in EFFECTS]
    if unknown:
        print("effect_sounds: no effect named " + ", ".join(unknown), file=sys.stderr)
        return 2
    encoder = shutil.which("oggenc")
    if not encoder:
        print("effect_sounds: oggenc is missing (Debian package vorbis-tools)", file=sys.stderr)
        return 1
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            samples = finish(EFFECTS[name]())
            wav = os.path.join(scratch, name + ".wav")
            write_wav(wav, samples)
            target = os.path.join(OUT, name + ".ogg")
            # A fixed stream serial keeps the files the same from run to run.
            subprocess.run([encoder, "--quiet", "-q", "4", "--serial", "1", "-o", target, wav], check=True)
            print("wrote %s (%.2f s)" % (os.path.normpath(target), len(samples) / RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
