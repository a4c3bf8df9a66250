#!/usr/bin/env python3
# Writes the game's music: a calm looping piece for the menus and one per
# chapter, synthesised (soft plucked arpeggios over a pad) and encoded to MP3
# with Debian's lame, an authoring tool only. The same script gives the same
# files every run.
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio", "BGM")
RATE = 22050

# name: (tonic as a MIDI note, chord degrees of the progression, beats a minute)
TRACKS = {
    "menu": (57, [[0, 3, 7], [-4, 0, 3], [-7, -3, 0], [-5, -2, 2]], 72),
    "chapter_1": (60, [[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]], 84),
    "chapter_2": (62, [[0, 3, 7], [-2, 2, 5], [-4, 0, 3], [-5, -2, 2]], 78),
    "chapter_3": (55, [[0, 4, 7], [2, 5, 9], [-3, 0, 4], [-5, -1, 2]], 90),
    "chapter_4": (59, [[0, 3, 7], [-4, -1, 3], [-2, 2, 5], [-7, -3, 0]], 66),
}
BARS = 8  # two rounds of the progression: the loop point falls on a bar


def frequency(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def render(tonic, chords, bpm):
    beat = 60.0 / bpm
    length = int(RATE * beat * 4 * BARS)
    samples = [0.0] * length
    for bar in range(BARS):
        chord = [tonic + d for d in chords[bar % len(chords)]]
        start = bar * 4 * beat
        # The pad: the chord held softly for the whole bar, fading in and out.
        for note in chord:
            f = frequency(note - 12)
            n0, n1 = int(start * RATE), int((start + 4 * beat) * RATE)
            for i in range(n0, min(n1, length)):
                t = (i - n0) / RATE
                env = min(1.0, t / 0.4) * min(1.0, (n1 - i) / RATE / 0.4)
                samples[i] += 0.05 * env * math.sin(2 * math.pi * f * t)
        # The arpeggio: eighth notes up and down the chord, plucked.
        order = [0, 1, 2, 1 + 3, 2, 1, 0, 1]
        for k, step in enumerate(order):
            note = chord[step % 3] + 12 * (step // 3)
            f = frequency(note)
            n0 = int((start + k * beat / 2) * RATE)
            for i in range(n0, min(n0 + int(RATE * beat * 1.5), length)):
                t = (i - n0) / RATE
                env = math.exp(-t * 4.0)
                samples[i] += 0.12 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
    peak = max(abs(s) for s in samples) or 1.0
    return [s / peak * 0.7 for s in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    if not shutil.which("lame"):
        sys.exit("music.py: needs lame (Debian package lame) to encode MP3")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (tonic, chords, bpm) in sorted(TRACKS.items()):
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, render(tonic, chords, bpm))
            out = os.path.join(OUT, name + ".mp3")
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", wav, out], check=True)
            print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
