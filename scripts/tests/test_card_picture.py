"""The home cards' pictures, drawn from the courses' own scenes."""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scenegen import card_picture  # noqa: E402
from scenegen.objects import mr, obj  # noqa: E402

GROUND, TRACK, ROOF, POND = "#00aa00", "#777777", "#ff0000", "#0000ff"


def scene(*objects):
    return {"name": "T", "objects": list(objects)}


# A 100 m square track round the origin, a pond in its middle, a house on its
# near side whose roof stands above the pond's level.
TRACK_OBJ = obj("Track", comps=[{"type": "PathTrack", "waypoints": [[-50, 0, -50], [50, 0, -50], [50, 0, 50], [-50, 0, 50]]}])
POND_OBJ = obj("Pond", pos=(0, -0.2, 0), comps=[mr("cylinder", [30, 0.1, 30], POND)])
HOUSE = obj("House", pos=(0, 2, -40), children=[obj("Roof", pos=(0, 2, 0), comps=[mr("box", [8, 1, 8], ROOF)])])


def cell_at(grid, x, z, frame):
    """The colour of the cell over world (x, z)."""
    x0, z0, x1, z1 = frame
    col = int((x - x0) / (x1 - x0) * card_picture.COLS)
    row = int((z1 - z) / (z1 - z0) * card_picture.ROWS)
    return grid[row][col]


class CardPicture(unittest.TestCase):
    def setUp(self):
        self.shapes, self.tracks = [], []

    def picture(self, *objects):
        s = scene(*objects)
        grid = card_picture.cells(s, {}, GROUND, TRACK)
        for o in s["objects"]:
            card_picture._shapes(o, card_picture._Place(), {}, self.shapes, self.tracks)
        return grid, card_picture._fit(self.tracks, self.shapes)

    def test_what_the_scene_holds_shows_where_it_stands_the_highest_on_top(self):
        grid, frame = self.picture(TRACK_OBJ, POND_OBJ, HOUSE)
        self.assertEqual(len(grid), card_picture.ROWS)
        self.assertEqual({len(r) for r in grid}, {card_picture.COLS})
        self.assertEqual(cell_at(grid, 0, 0, frame), POND, "the pond in the middle")
        self.assertEqual(cell_at(grid, 0, -40, frame), ROOF, "the roof on the near side, placed through its parent")
        self.assertEqual(cell_at(grid, 50, 0, frame), TRACK, "the track along its waypoints")
        self.assertEqual(cell_at(grid, 25, 25, frame), GROUND, "the ground elsewhere")
        self.assertEqual(cell_at(grid, 0, 30, frame), GROUND, "the far side holds nothing")

    def test_a_prefab_instance_is_drawn_as_its_template_with_its_overrides(self):
        templates = {"Hut": obj("Hut", children=[obj("Roof", comps=[mr("box", [8, 1, 8], "#123456")])])}
        inst = {"prefab": "Hut", "name": "Hut1", "position": [0, 0, -40], "overrides": {"Roof#MeshRenderer": {"color": ROOF}}}
        whole = card_picture.expand(inst, templates)
        self.assertEqual(whole["position"], [0, 0, -40])
        self.assertEqual(whole["children"][0]["components"][0]["color"], ROOF)
        self.assertEqual(templates["Hut"]["children"][0]["components"][0]["color"], "#123456", "the template is kept")

    def test_hidden_templates_stand_in_only_where_the_scene_has_no_track(self):
        tile = obj("Tile", active=False, children=[obj("Road", comps=[mr("box", [10, 0.2, 60], ROOF)])])
        grid, frame = self.picture(tile)
        self.assertEqual(cell_at(grid, 0, 0, frame), ROOF, "an endless scene shows its first tile")
        self.shapes, self.tracks = [], []
        grid, frame = self.picture(TRACK_OBJ, tile)
        self.assertEqual(cell_at(grid, 0, 0, frame), GROUND, "a course shows only what it shows")

    def test_the_plates_cover_every_cell_once_in_its_colour(self):
        grid, _ = self.picture(TRACK_OBJ, POND_OBJ, HOUSE)
        seen = [[0] * card_picture.COLS for _ in range(card_picture.ROWS)]
        plates = card_picture.rectangles(grid)
        for c, r, w, h, color in plates:
            for rr in range(r, r + h):
                for cc in range(c, c + w):
                    seen[rr][cc] += 1
                    self.assertEqual(grid[rr][cc], color)
        self.assertEqual({n for row in seen for n in row}, {1})
        self.assertLess(len(plates), card_picture.COLS * card_picture.ROWS / 4, "neighbours of one colour merge")


if __name__ == "__main__":
    unittest.main()
