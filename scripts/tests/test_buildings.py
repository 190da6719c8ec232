"""The houses by the canal and the endless road: every one the scenes hold
stands on a plinth under a roof that covers its walls, with a door at the
front's foot and windows darker than its walls, and the scenes show every
kind of house.
  python3 scripts/tests/test_buildings.py"""
import json
import os
import random
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from scenegen import buildings  # noqa: E402
from scenegen.objects import mr, obj  # noqa: E402
from scenegen.shore import luma  # noqa: E402

CONTENT = os.path.join(HERE, "..", "..", "content", "scenes")


def boxes(o, at=(0, 0, 0)):
    """(name, centre, size, colour) of every mesh under `o`, placed by the
    positions above it (a house's parts are not turned but for its roof's
    slopes, whose reach the unturned size overstates a little)."""
    p = [at[i] + o.get("position", [0, 0, 0])[i] for i in range(3)]
    out = []
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer":
            s = o.get("scale", [1, 1, 1])
            out.append((o["name"], p, [c["size"][i] * s[i] for i in range(3)], c["color"]))
    for ch in o.get("children", []):
        out += [(ch["name"] if n == ch["name"] else ch["name"] + "/" + n, q, s, col) for n, q, s, col in boxes(ch, p)]
    return out


def problems(house):
    """What a house lacks, in words; empty when it has it all."""
    parts = {}
    for name, p, s, col in boxes({"name": "", "children": house.get("children", [])}):
        parts.setdefault(name.split("/")[0], []).append((name, p, s, col))
    if "Walls" not in parts:
        return ["no walls"]
    _, wp, ws, wcol = parts["Walls"][0]
    top = wp[1] + ws[1] / 2
    out = []
    base = parts.get("Base")
    if not base or base[0][2][0] <= ws[0] or base[0][2][2] <= ws[2]:
        out.append("no plinth wider than its walls")
    roof = [b for group in parts.values() for b in group if b[1][1] > top - 0.01 and b[0] != "Lantern"]
    reach_x = max([abs(p[0]) + s[0] / 2 for _, p, s, _ in roof], default=0)
    reach_z = max([abs(p[2]) + s[2] / 2 for _, p, s, _ in roof], default=0)
    if reach_x < ws[0] / 2 or reach_z < ws[2] / 2:
        out.append("no roof over its walls")
    doors = [b for b in parts.get("Door", []) if b[1][2] >= ws[2] / 2 and abs(b[1][1] - b[2][1] / 2 - (wp[1] - ws[1] / 2)) < 0.05]
    if not doors:
        out.append("no door at the foot of its front")
    glass = [b for name, group in parts.items() if name.startswith(("Window", "Side")) for b in group
             if luma(b[3]) < luma(wcol) - 40]
    if len(glass) < 2:
        out.append("%d windows darker than its walls" % len(glass))
    return out


def houses(o):
    if o.get("name", "").startswith("House") and "children" in o:
        yield o
    for ch in o.get("children", []):
        yield from houses(ch)


class Buildings(unittest.TestCase):
    def test_plain_blocks_are_told_apart(self):
        cases = [
            ("a box", obj("House", children=[obj("Walls", pos=(0, 2, 0), comps=[mr("box", [6, 4, 5], "#f2efe8")])]),
             ["no plinth wider than its walls", "no roof over its walls", "no door at the foot of its front",
              "0 windows darker than its walls"]),
            ("a roof too small", obj("House", children=[
                obj("Base", pos=(0, 0.25, 0), comps=[mr("box", [6.3, 0.5, 5.3], "#8e8e8e")]),
                obj("Walls", pos=(0, 2.5, 0), comps=[mr("box", [6, 4, 5], "#f2efe8")]),
                obj("Roof", pos=(0, 4.6, 0), comps=[mr("box", [3, 0.2, 5.2], "#3b3f45")]),
                obj("Door", pos=(0, 1.55, 2.55), comps=[mr("box", [1.1, 2.1, 0.06], "#5d4037")]),
                buildings.window("WindowA", (-2, 3, 2.53)), buildings.window("WindowB", (2, 3, 2.53))]),
             ["no roof over its walls"]),
            ("a floating door and pale windows", obj("House", children=[
                obj("Base", pos=(0, 0.25, 0), comps=[mr("box", [6.3, 0.5, 5.3], "#8e8e8e")]),
                obj("Walls", pos=(0, 2.5, 0), comps=[mr("box", [6, 4, 5], "#f2efe8")]),
                obj("Roof", pos=(0, 4.6, 0), comps=[mr("box", [6.3, 0.2, 5.3], "#3b3f45")]),
                obj("Door", pos=(0, 2.55, 2.55), comps=[mr("box", [1.1, 2.1, 0.06], "#5d4037")]),
                obj("WindowA", pos=(-2, 3, 2.53), comps=[mr("box", [1, 1, 0.06], "#ffffff")])]),
             ["no door at the foot of its front", "0 windows darker than its walls"]),
        ]
        for label, house, expected in cases:
            self.assertEqual(problems(house), expected, label)

    def test_every_kind_is_a_whole_house(self):
        for kind_seed in range(30):
            h = buildings.house("House%d" % kind_seed, (kind_seed * 10.0, 0, 0), 0, random.Random(kind_seed))
            self.assertEqual(problems(h), [], h["name"])

    def test_the_scenes_houses_are_whole_and_of_every_kind(self):
        roofs = set()
        for scene in ("S7_BoatOld.json", "S9_EndlessRoad.json"):
            with open(os.path.join(CONTENT, scene), encoding="utf-8") as f:
                found = list(houses({"children": json.load(f)["objects"]}))
            self.assertGreater(len(found), 3, scene)
            for h in found:
                self.assertEqual(problems(h), [], "%s %s" % (scene, h["name"]))
                names = {c["name"] for c in h["children"]}
                roofs.add("gable" if "Gable" in names else "flat" if "Parapet0" in names else
                          "hipped" if "Eaves" in names else "none")
        self.assertEqual(roofs, set(buildings.KINDS))


if __name__ == "__main__":
    unittest.main()
