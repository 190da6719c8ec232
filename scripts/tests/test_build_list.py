"""The build list (scenegen.build_list, scripts/courses): its indices run
from 0 without a gap or repeat, content/build.json, the home screen's cards
and the hosts' scene table are all written from it, and a new scene is
one module plus its line in the list.
  python3 scripts/tests/test_build_list.py"""
import os
import sys
import types
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import courses  # noqa: E402
from courses import home  # noqa: E402
from scenegen import build_list  # noqa: E402
from scenegen.build_list import Card, Entry  # noqa: E402

CARD = Card(ground="#111111", track="#222222")


def module(**entry):
    return types.SimpleNamespace(ENTRY=Entry(about="about " + entry["name"], **entry))


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


class Order(unittest.TestCase):
    def test_faults_in_the_list_are_refused_by_name(self):
        cases = {
            # modules, a part of the message
            "a gap": ([module(index=0, name="A"), module(index=2, name="C")], "no scene at index 1"),
            "no index 0": ([module(index=1, name="B")], "no scene at index 0"),
            "a repeated index": ([module(index=0, name="A"), module(index=0, name="B")], "index 0 is given to both A and B"),
            "a repeated name": ([module(index=0, name="A"), module(index=1, name="A")], "A is in the build list twice"),
            "a title without colours": ([module(index=0, name="A", title="甲")], "A: a home card needs both"),
            "colours without a title": ([module(index=0, name="A", card=CARD)], "A: a home card needs both"),
        }
        for label, (modules, message) in cases.items():
            with self.subTest(label):
                with self.assertRaises(ValueError) as raised:
                    build_list.ordered(modules)
                self.assertIn(message, str(raised.exception))

    def test_entries_come_in_index_order_whatever_the_modules_order(self):
        modules = [module(index=2, name="C"), module(index=0, name="A"), module(index=1, name="B")]
        self.assertEqual(build_list.build_json(build_list.ordered(modules)), '{"scenes": ["A", "B", "C"]}\n')


class Written(unittest.TestCase):
    def test_spans_of_indices(self):
        cases = [([1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13], "1 to 6, 9 to 13"), ([3], "3"), ([1, 3, 4], "1, 3 to 4"),
                 ([], "")]
        for numbers, text in cases:
            with self.subTest(numbers):
                self.assertEqual(build_list.spans(numbers), text)

    def test_the_scene_table_is_written_between_its_markers_and_only_there(self):
        entries = build_list.ordered([module(index=0, name="Loading"),
                                      module(index=1, name="S1", title="甲", card=CARD),
                                      module(index=2, name="Menu"),
                                      module(index=3, name="S2", title="乙", card=CARD)])
        entries[2] = Entry(index=2, name="Menu", about="a button per scene ({cards})")
        doc = "before\n%s\n| old | table |\n%s\nafter\n" % (build_list.TABLE_START, build_list.TABLE_END)
        out = build_list.with_scene_table(doc, entries)
        self.assertTrue(out.startswith("before\n" + build_list.TABLE_START + "\n| index | scene | what it is |\n"))
        self.assertTrue(out.endswith("| 3 | `S2` | about S2 |\n" + build_list.TABLE_END + "\nafter\n"))
        self.assertIn("| 2 | `Menu` | a button per scene (1, 3) |", out)
        self.assertNotIn("old", out)
        self.assertEqual(build_list.with_scene_table(out, entries), out, "writing it again changes nothing")
        with self.assertRaises(ValueError):
            build_list.with_scene_table("a guide without the markers\n", entries)


class TheGamesList(unittest.TestCase):
    def test_home_offers_each_card_of_the_list_at_its_build_index(self):
        entries = build_list.ordered(courses.BUILD_LIST)
        scene = home.build()
        canvas = find(scene["objects"], "CanvasHome")
        links = next(c for c in canvas["components"] if c["type"] == "HomeSceneFreeCamera")["buttons"]
        offered = build_list.cards(entries)
        self.assertGreater(len(offered), 0)
        for entry in entries:
            with self.subTest(entry.name):
                link = links[entry.index - 1] if 0 < entry.index <= len(links) else None
                if not entry.card:
                    self.assertIsNone(link, "no button for a scene without a card")
                    continue
                self.assertEqual(link, "CanvasHome/Buttons/Button%d" % entry.index)
                button = find(canvas["children"], "Button%d" % entry.index)
                title = find(button["children"], "Text")["components"][-1]["text"]
                self.assertEqual(title, entry.title)
                # The picture is the course seen from above: more than its ground.
                plates = find(button["children"], "Picture")["children"]
                colours = {p["components"][-1]["color"] for p in plates}
                self.assertGreater(len(colours), 1, "the course's own colours, not its ground alone")


if __name__ == "__main__":
    unittest.main()
