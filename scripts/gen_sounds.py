#!/usr/bin/env python3
"""Writes the game's short sound effects into content/audio/ as 16-bit mono
WAV files, synthesised here (no recorded or third-party sounds), and the
words of the kilometre announcement, spoken by Debian's espeak-ng (its own
Mandarin voice; nothing is downloaded). The output is committed; run this
after changing a sound and commit both.

  python3 scripts/gen_sounds.py            write into content/audio/
  python3 scripts/gen_sounds.py --check    exit 1 naming each committed file
                                           that differs from what it would write
"""
import argparse
import io
import math
import os
import shutil
import struct
import subprocess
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


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def chime():
    """Two bell partials that ring out together."""
    n = int(RATE * 0.9)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.6 * math.sin(2 * math.pi * 1046.5 * t) + 0.4 * math.sin(2 * math.pi * 1568.0 * t)
        out.append(v * min(1.0, i / (0.005 * RATE)) * math.exp(-4.0 * t) * 0.45)
    return out


def speak(words):
    """The words said by espeak-ng's Mandarin voice at the game's rate, with
    the silence it leaves around them cut to a few milliseconds."""
    if not shutil.which("espeak-ng"):
        sys.exit("gen_sounds: espeak-ng is missing (scripts/setup installs it)")
    data = subprocess.run(["espeak-ng", "-v", "cmn", "-s", "170", "--stdout", words],
                          check=True, capture_output=True).stdout
    with wave.open(io.BytesIO(data), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            sys.exit("gen_sounds: espeak-ng spoke in a format this script does not expect")
        frames = w.readframes(w.getnframes())
    samples = [v / 32768.0 for v in struct.unpack("<%dh" % (len(frames) // 2), frames)]
    loud = [i for i, v in enumerate(samples) if abs(v) > 0.01]
    if not loud:
        return silence(0.1)
    pad = int(RATE * 0.01)
    return samples[max(0, loud[0] - pad):loud[-1] + pad]


# What the kilometre announcement is said with; the game puts the words
# together for each split (game/training/SplitSpeech.cpp names them).
SPEECH = {
    "say_0": "零", "say_1": "一", "say_2": "二", "say_3": "三", "say_4": "四", "say_5": "五",
    "say_6": "六", "say_7": "七", "say_8": "八", "say_9": "九", "say_10": "十", "say_100": "百",
    "say_1000": "千", "say_liang": "两", "say_km": "公里", "say_took": "用时", "say_min": "分",
    "say_sec": "秒",
}

# Friendly power-ups rise and ring; hostile ones fall and buzz. The workout's
# cues: short beeps counting in, a higher one for go, a chime each kilometre
# and a rising fanfare at the finish.
SOUNDS = {
    "countdown_3": lambda: tone([880.0], 0.18),
    "countdown_2": lambda: tone([880.0], 0.18),
    "countdown_1": lambda: tone([880.0], 0.18),
    "countdown_go": lambda: tone([1760.0], 0.45),
    "step_beep": lambda: tone([1318.5], 0.12, "square", 0.35),
    "km_chime": chime,
    "finish": lambda: tone([523.25, 659.25, 783.99, 1046.5, 1318.5], 0.14) + tone([1046.5], 0.5),
    "say_pause": lambda: silence(0.15),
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
    makers = dict(SOUNDS)
    makers.update({name: (lambda words=words: speak(words)) for name, words in SPEECH.items()})
    files = {os.path.join(folder, name + ".wav"): wav_bytes(make()) for name, make in sorted(makers.items())}
    return write_or_check("gen_sounds", files, args.check, shown=lambda path: os.path.relpath(path, args.content))


if __name__ == "__main__":
    sys.exit(main())
