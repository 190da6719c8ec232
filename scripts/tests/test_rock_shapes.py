"""The generated rock shapes: their faces point outward (the game skips the
back faces of these meshes, so a face wound the wrong way would leave a hole),
they fit the unit box an instance's size scales, and a seed always gives the
same shape.
  python3 scripts/tests/test_rock_shapes.py"""
import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scenegen import rock_shapes  # noqa: E402


def faces(mesh):
    vs, idx = mesh["vertices"], mesh["indices"]
    return [(vs[idx[k]], vs[idx[k + 1]], vs[idx[k + 2]]) for k in range(0, len(idx), 3)]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def shapes():
    """(label, mesh) of every part of every variant."""
    out = []
    for seed in range(50, 50 + rock_shapes.MESA_VARIANTS):
        out += [("mesa %d %s" % (seed, part), m) for part, m in rock_shapes.mesa_shape(seed).items()]
    out += [("boulder %d" % seed, rock_shapes.boulder_shape(seed)) for seed in range(70, 70 + rock_shapes.BOULDER_VARIANTS)]
    return out


class RockShapes(unittest.TestCase):
    def test_every_face_points_away_from_the_middle(self):
        for label, mesh in shapes():
            self.assertEqual(len(mesh["indices"]) % 3, 0, label)
            self.assertTrue(all(0 <= i < len(mesh["vertices"]) for i in mesh["indices"]), label)
            for a, b, c in faces(mesh):
                n = rock_shapes._cross(sub(b, a), sub(c, a))
                centre = [(a[i] + b[i] + c[i]) / 3 for i in range(3)]
                if label.startswith("boulder"):
                    away = sum(n[i] * centre[i] for i in range(3))
                elif math.hypot(n[0], n[2]) < 0.2 * math.hypot(*n):
                    away = n[1]  # a cap or a ledge looks up
                else:
                    away = n[0] * centre[0] + n[2] * centre[2]  # a wall looks away from the mesa's axis
                self.assertGreater(away, 0, "%s: %s faces inward" % (label, (a, b, c)))

    def test_shapes_fit_the_unit_box(self):
        for label, mesh in shapes():
            for p in mesh["vertices"]:
                self.assertTrue(all(-0.53 <= x <= 0.5 for x in p[1:2]), "%s: %s" % (label, p))
                self.assertLessEqual(max(abs(p[0]), abs(p[2])), 0.75, "%s: %s" % (label, p))
        for seed in range(70, 74):
            vs = rock_shapes.boulder_shape(seed)["vertices"]
            for axis in range(3):  # a boulder fills its box: its size is its size
                self.assertAlmostEqual(min(p[axis] for p in vs), -0.5, places=3)
                self.assertAlmostEqual(max(p[axis] for p in vs), 0.5, places=3)

    def test_a_mesas_parts_meet_and_its_cap_is_flat(self):
        parts = rock_shapes.mesa_shape(51)
        order = list(rock_shapes.MESA_RINGS)
        for lower, upper in zip(order, order[1:]):
            top = max(p[1] for p in parts[lower]["vertices"])
            ring = sorted(tuple(p) for p in parts[lower]["vertices"] if p[1] == top)
            bottom = sorted(tuple(p) for p in parts[upper]["vertices"] if p[1] == min(q[1] for q in parts[upper]["vertices"]))
            self.assertEqual(ring, bottom, "%s and %s leave a gap" % (lower, upper))
        cap_top = {p[1] for p in parts["Cap"]["vertices"] if p[1] > 0.45}
        self.assertEqual(cap_top, {0.5})

    def test_a_seed_gives_one_shape_and_seeds_differ(self):
        self.assertEqual(rock_shapes.mesa_shape(52), rock_shapes.mesa_shape(52))
        self.assertNotEqual(rock_shapes.mesa_shape(52)["Wall"], rock_shapes.mesa_shape(53)["Wall"])
        self.assertEqual(rock_shapes.boulder_shape(71), rock_shapes.boulder_shape(71))
        self.assertNotEqual(rock_shapes.boulder_shape(71), rock_shapes.boulder_shape(72))


if __name__ == "__main__":
    unittest.main()
