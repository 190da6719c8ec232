#!/usr/bin/env python3
"""Writes the game's short sound effects into content/audio/ as 16-bit mono
WAV files, synthesised here (no recorded or third-party sounds). The output is
committed; run this after changing a sound and commit both.

  python3 scripts/gen_sounds.py            write into content/audio/
  python3 scripts/gen_sounds.py --check    exit 1 naming each committed file
                                           that differs from what it would write
"""
import argparse
import io
import math
import os
import struct
import sys
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from generated_files import write_or_check  # noqa: E402

RATE = 22050


def tone(notes, note_seconds, wave_shape="sine", volume=0.45):
    """Samples of the notes (Hz) one after another, each with a short attack
    and a decay so that notes do not click."""
    out = []
    n = int(RATE * note_seconds)
    for f in notes:
        for i in range(n):
            t = i / RATE
            phase = (f * t) % 1.0
            if wave_shape == "sine":
                v = math.sin(2 * math.pi * phase)
            elif wave_shape == "square":
                v = 1.0 if phase < 0.5 else -1.0
                v *= 0.5
            else:  # a soft saw
                v = (2 * phase - 1) * 0.6
            attack = min(1.0, i / (0.01 * RATE))
            decay = 1.0 - i / n
            out.append(v * attack * decay * volume)
    return out


def glide(f0, f1, seconds, wave_shape="sine", volume=0.45):
    out = []
    n = int(RATE * seconds)
    phase = 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase = (phase + f / RATE) % 1.0
        v = math.sin(2 * math.pi * phase) if wave_shape == "sine" else (2 * phase - 1) * 0.6
        attack = min(1.0, i / (0.01 * RATE))
        out.append(v * attack * (1.0 - i / n) * volume)
    return out


# Friendly power-ups rise and ring; hostile ones fall and buzz.
SOUNDS = {
    "powerup_speed": lambda: glide(440, 1320, 0.35),
    "powerup_light": lambda: tone([523.25, 659.25, 783.99, 1046.5], 0.08),
    "powerup_shield": lambda: tone([392.0, 587.33, 783.99], 0.12),
    "powerup_slow": lambda: glide(660, 180, 0.4, "saw"),
    "powerup_ice": lambda: tone([1567.98, 1174.66, 880.0, 659.25], 0.07, "square", 0.3),
    "powerup_heavy": lambda: tone([220.0, 164.81, 110.0], 0.12, "saw"),
}


def wav_bytes(samples):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    return buf.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Write or check the synthesised sound effects.")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--content", default=os.path.join(here, "..", "content"), help="the content folder")
    args = parser.parse_args()
    folder = os.path.join(args.content, "audio")
    files = {os.path.join(folder, name + ".wav"): wav_bytes(make()) for name, make in sorted(SOUNDS.items())}
    return write_or_check("gen_sounds", files, args.check, shown=lambda path: os.path.relpath(path, args.content))


if __name__ == "__main__":
    sys.exit(main())
