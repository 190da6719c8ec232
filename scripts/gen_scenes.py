#!/usr/bin/env python3
"""Writes the generated content: the course scenes (scripts/courses/), the
prefabs of the pieces they share (scripts/scenegen/pieces.py), and from the
build list in scripts/courses content/build.json and the scene table of
docs/host-guide.md. The output is committed; run this after changing a
course, a piece or the list and commit both (ctest checks that they match).

  python3 scripts/gen_scenes.py            write into content/ and docs/
  python3 scripts/gen_scenes.py --check    exit 1 naming each committed file
                                           that differs from what it would write
  --content DIR, --docs DIR                other content and docs folders
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import courses  # noqa: E402
from generated_files import write_or_check  # noqa: E402
from scenegen import build_list, output, pickups, pieces, powerup_effects, powerup_screen, runner_pickups  # noqa: E402

HOST_GUIDE = "host-guide.md"


def generated(host_guide):
    """{path below the content folder: text} of every generated content file,
    and the text of the host guide (given as it is) with its scene table."""
    files = {}
    for piece in pieces.ALL + [powerup_screen.SCREEN, pickups.PICKUPS, runner_pickups.PICKUPS, powerup_effects.EFFECTS_PIECE]:
        files["prefabs/%s.json" % piece.name] = output.text(piece.template)
    entries = build_list.ordered(courses.BUILD_LIST)
    for module in courses.BUILD_LIST:
        if not hasattr(module, "build"):
            continue  # a scene kept by hand
        scene = module.build()
        if scene["name"] != module.ENTRY.name:
            raise ValueError("%s builds %s, not its entry's %s" % (module.__name__, scene["name"], module.ENTRY.name))
        files["scenes/%s.json" % scene["name"]] = output.text(scene)
    files["build.json"] = build_list.build_json(entries)
    return files, build_list.with_scene_table(host_guide, entries)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Write or check the generated scenes, prefabs and build list.")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--content", default=os.path.join(here, "..", "content"), help="the content folder")
    parser.add_argument("--docs", default=os.path.join(here, "..", "docs"), help="the docs folder (the host guide)")
    args = parser.parse_args()
    guide = os.path.join(args.docs, HOST_GUIDE)
    try:
        with open(guide, encoding="utf-8") as f:
            content, guide_text = generated(f.read())
    except (OSError, ValueError) as e:  # no guide, a piece used with another shape than its prefab's, a bad list
        print("gen_scenes: %s" % e, file=sys.stderr)
        return 2
    files = {os.path.join(args.content, rel): text for rel, text in content.items()}
    files[guide] = guide_text
    names = {path: rel for rel, path in zip(content, files)}
    names[guide] = "docs/" + HOST_GUIDE
    return write_or_check("gen_scenes", files, args.check, shown=lambda path: names[path])


if __name__ == "__main__":
    sys.exit(main())
