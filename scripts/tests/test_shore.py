"""Where water meets land a pale line of foam lies over the edge: round the
lake and the lagoon in the committed scenes, and along both shores of every
river tile, a little above the water and the land beside it.
  python3 scripts/tests/test_shore.py"""
import json
import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from scenegen import shore  # noqa: E402
from scenegen.river import FOAM_BAND, River  # noqa: E402
from scenegen.sweep import Path, straight  # noqa: E402

CONTENT = os.path.join(HERE, "..", "..", "content", "scenes")


def reach(mesh, t, spread=0.06):
    """(nearest, farthest) distance from the middle of a flat mesh's points
    within `spread` radians of the direction t, and their height."""
    rs = []
    for x, y, z in mesh["vertices"]:
        a = math.atan2(z, x)
        if math.hypot(x, z) > 1 and abs((a - t + math.pi) % (2 * math.pi) - math.pi) < spread:
            rs.append(math.hypot(x, z))
    return (min(rs), max(rs), mesh["vertices"][0][1]) if rs else None


def uncovered(water, foam, land_y, samples=90):
    """The directions where the water's edge is not under the foam, or the
    foam does not lie above the water and the land."""
    out = []
    for k in range(samples):
        t = 2 * math.pi * k / samples
        edge, ring = reach(water, t), reach(foam, t)
        if not edge or not ring or not ring[0] + 0.3 < edge[1] < ring[1] - 0.3 or ring[2] <= max(edge[2], land_y):
            out.append(round(math.degrees(t)))
    return out


def meshes(scene):
    with open(os.path.join(CONTENT, scene), encoding="utf-8") as f:
        objs = json.load(f)["objects"]
    return {o["name"]: c for o in objs for c in o.get("components", []) if c.get("mesh") == "custom"}


class Shore(unittest.TestCase):
    def test_a_line_of_foam_is_told_from_none_or_one_beside_the_edge(self):
        edge = shore.ellipse(100, 60)
        water = shore.disc(edge, -0.4)
        self.assertEqual(uncovered(water, shore.annulus(edge, 0.9, 0.6, -0.36), -0.45), [])
        self.assertEqual(len(uncovered(water, shore.annulus(edge, 4, -2, -0.36), -0.45)), 90, "foam short of the edge")
        self.assertEqual(len(uncovered(water, shore.annulus(edge, 0.9, 0.6, -0.42), -0.45)), 90, "foam under the water")
        self.assertGreater(len(uncovered(water, shore.annulus(shore.ellipse(80, 60), 0.9, 0.6, -0.36), -0.45)), 60,
                           "foam round another ellipse meets the edge only near its ends")

    def test_the_lake_and_the_lagoon_have_their_foam(self):
        # (scene, the mesh whose edge meets the water, its foam, the other
        # side's height, the water's colour)
        cases = [("S2_Demo_Scene_Lake.json", "Lake", "LakeFoam", -0.34, "#3d8fd1"),
                 ("S4_LagoonDemo.json", "Lagoon", "LagoonFoam", -0.45, "#3fd0c9"),
                 ("S4_LagoonDemo.json", "SandBar", "SandBarFoam", -0.6, "#1b8fb5")]
        for scene, edge, foam, other_y, water in cases:
            m = meshes(scene)
            self.assertEqual(uncovered(m[edge], m[foam], other_y), [], "%s %s" % (scene, edge))
            self.assertGreater(shore.luma(m[foam]["color"]), shore.luma(water) + 60, foam)

    def test_a_rivers_foam_lies_where_each_shore_comes_out_of_the_water(self):
        river = River(6.0, water="#2f9c93", deep="#217a74", shore="#a19d94", bank="#9a8f82",
                      bank_profile=[(0, 0.35), (3, 0.6), (30, -0.45)])
        out_of_water = next(x / 100 for x in range(-200, 300) if river.height(x / 100) > 0 and x > 0)
        foam_y = FOAM_BAND[0][1]
        self.assertTrue(FOAM_BAND[0][0] < 0 < out_of_water < FOAM_BAND[1][0], (FOAM_BAND, out_of_water))
        self.assertLess(river.height(FOAM_BAND[1][0]), 1.0)
        self.assertGreater(foam_y, 0)
        parts = {o["name"]: o for o in river.bands(Path([straight(20)]))}
        for side in "LR":
            self.assertIn("Foam" + side, parts)
            self.assertEqual(parts["Foam" + side]["components"][0]["detail"], "water")


if __name__ == "__main__":
    unittest.main()
