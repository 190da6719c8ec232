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

    def test_the_lagoons_islands_have_foam_where_their_spheres_cut_the_water(self):
        """Where the engine's island sphere (12 round, 6 rings from pole to
        pole) crosses the lagoon's top: at each meridian and between them."""
        with open(os.path.join(CONTENT, "S4_LagoonDemo.json"), encoding="utf-8") as f:
            top = json.load(f)["objects"]
        objs = {o["name"]: o for o in top + [c for o in top for c in o.get("children", [])]}
        water_y = meshes("S4_LagoonDemo.json")["Lagoon"]["vertices"][0][1]
        k = 0
        while "Island%d" % k in objs:
            island = objs["Island%d" % k]
            (cx, cy, cz), (w, h, d) = island["position"], island["components"][0]["size"]
            shore_obj = objs["IslandShore%d" % k]
            foam = next(c for ch in shore_obj["children"] if ch["name"].endswith("Foam") for c in ch["components"])
            y = (water_y - cy) / h
            lat = [(0.5 * math.sin(math.pi * r / 6), -0.5 * math.cos(math.pi * r / 6)) for r in range(7)]
            (r0, y0), (r1, y1) = next((a, b) for a, b in zip(lat, lat[1:]) if a[1] <= y <= b[1])
            rho = r0 + (r1 - r0) * (y - y0) / (y1 - y0)
            corners = [(w * rho * math.cos(math.pi * m / 6), d * rho * math.sin(math.pi * m / 6)) for m in range(12)]
            cut = corners + [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(corners, corners[1:] + corners[:1])]
            for x, z in cut:
                ring = reach(foam, math.atan2(z, x), spread=0.03)
                self.assertTrue(ring and ring[0] + 0.2 < math.hypot(x, z) < ring[1] - 0.2, "island %d at %s: %s" % (k, (x, z), ring))
                self.assertGreater(ring[2], water_y)
            k += 1
        self.assertEqual(k, 5)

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
