"""The text of generated files (scenegen.output): what fits stays on a line,
long lists of numbers or of many number triples fill their lines, and the
text always reads back to the value it was made from.
  python3 scripts/tests/test_output.py"""
import json
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scenegen.output import MANY, WIDTH, text  # noqa: E402


class OutputText(unittest.TestCase):
    def test_values_read_back_and_lines_keep_their_width(self):
        triple = [1.234, -5.678, 9.012]
        cases = {
            # value, the most lines it may take
            "a short list on one line": ({"size": [1, 2, 3]}, 1),
            "a mesh's indices fill their lines": ({"indices": list(range(600))}, 30),
            "many vertices fill their lines": ({"vertices": [triple] * (MANY + 1)}, (MANY + 1) // 2),
            "a track's waypoints keep a line each": ({"waypoints": [triple] * MANY}, MANY + 4),
            "nested objects": ({"objects": [{"name": "A" * 90, "components": [{"type": "T", "v": list(range(80))}]}]}, 40),
        }
        for label, (value, most) in cases.items():
            with self.subTest(label):
                out = text(value)
                self.assertEqual(json.loads(out), value)
                lines = out.rstrip("\n").split("\n")
                self.assertLessEqual(len(lines), most)
                self.assertTrue(all(len(l) <= WIDTH for l in lines if not l.lstrip().startswith('"name"')), out)
        waypoints = text({"waypoints": [triple] * MANY}).split("\n")
        self.assertEqual(sum(1 for l in waypoints if "1.234" in l), MANY, "one waypoint a line")


if __name__ == "__main__":
    unittest.main()
