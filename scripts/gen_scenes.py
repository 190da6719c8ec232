#!/usr/bin/env python3
"""Writes the generated content: the course scenes (scripts/courses/) and the
prefabs of the pieces they share (scripts/scenegen/pieces.py). The output is
committed; run this after changing a course or a piece and commit both.

  python3 scripts/gen_scenes.py            write into content/
  python3 scripts/gen_scenes.py --check    exit 1 naming each committed file
                                           that differs from what it would write
  --content DIR                            another content folder
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import courses  # noqa: E402
from scenegen import output, pickups, pieces, powerup_effects, powerup_screen, runner_pickups  # noqa: E402


def generated():
    """{path below the content folder: text} of every generated file."""
    files = {}
    for piece in pieces.ALL + [powerup_screen.SCREEN, pickups.PICKUPS, runner_pickups.PICKUPS, powerup_effects.EFFECTS_PIECE]:
        files["prefabs/%s.json" % piece.name] = output.text(piece.template)
    for course in courses.ALL:
        scene = course.build()
        files["scenes/%s.json" % scene["name"]] = output.text(scene)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Write or check the generated scenes and prefabs.")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--content", default=os.path.join(here, "..", "content"), help="the content folder")
    args = parser.parse_args()
    try:
        files = generated()
    except ValueError as e:  # a piece used with another shape than its prefab's
        print("gen_scenes: %s" % e, file=sys.stderr)
        return 2
    if args.check:
        stale = []
        for rel, text in files.items():
            path = os.path.join(args.content, rel)
            if not os.path.exists(path):
                stale.append((rel, "is missing"))
                continue
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append((rel, "differs from the generator's output"))
        for rel, why in stale:
            print("gen_scenes: %s %s" % (rel, why))
        if stale:
            print("gen_scenes: run python3 scripts/gen_scenes.py and commit the result")
            return 1
        print("gen_scenes: %d generated files match" % len(files))
        return 0
    for rel, text in files.items():
        path = os.path.join(args.content, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(rel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
