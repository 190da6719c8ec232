"""Prefab instances made by scenegen.objects.Piece: applying an instance's
overrides to its template, as the scene loader does, gives back the object
it stands for; shapes an override cannot express are refused.
  python3 scripts/tests/test_pieces.py"""
import copy
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from scenegen.objects import PLACEMENT_DEFAULTS, Piece, mr, obj  # noqa: E402


def expand(template, inst):
    """The object a prefab instance loads to, written out in full."""
    o = copy.deepcopy(template)
    o.pop("comment", None)
    o["name"] = inst["name"]
    for key in PLACEMENT_DEFAULTS:
        if key in inst:
            o[key] = inst[key]
    for key, val in inst.get("overrides", {}).items():
        path, _, comp = key.partition("#")
        target = o
        for name in [p for p in path.split("/") if p not in ("", ".")]:
            target = next(c for c in target["children"] if c["name"] == name)
        if comp:
            next(c for c in target["components"] if c["type"] == comp).update(val)
        else:
            target.update(val)
    return o


def normal(o):
    """Placement written out, so an absent default equals an explicit one."""
    o = dict(o)
    o.pop("comment", None)
    for key, d in PLACEMENT_DEFAULTS.items():
        o.setdefault(key, d)
    if "children" in o:
        o["children"] = [normal(c) for c in o["children"]]
    return o


TEMPLATE = obj("Tree", comps=[mr("sphere", [1, 1, 1], "#00ff00")], children=[
    obj("Trunk", pos=(0, 1, 0), comps=[mr("cylinder", [0.4, 2, 0.4], "#553311")]),
    obj("Top", rot=(0, 45, 0), children=[obj("Leaf", comps=[mr("sphere", [1, 0.2, 2], "#00ff00")])])])


def tree(name="T1", pos=None, trunk_pos=(0, 1, 0), top_rot=(0, 45, 0), leaf_size=(1, 0.2, 2), root_color="#00ff00",
         top_active=None):
    top = obj("Top", rot=top_rot, children=[obj("Leaf", comps=[mr("sphere", list(leaf_size), "#00ff00")])])
    if top_active is not None:
        top["active"] = top_active
    return obj(name, pos=pos, comps=[mr("sphere", [1, 1, 1], root_color)], children=[
        obj("Trunk", pos=trunk_pos, comps=[mr("cylinder", [0.4, 2, 0.4], "#553311")]), top])


class PieceInstances(unittest.TestCase):
    def test_an_instance_loads_back_to_the_whole_object(self):
        piece = Piece("Tree", TEMPLATE, "a test tree")
        cases = {
            "as the template": (tree(), 0),
            "placed": (tree(pos=(3, 0, 4)), 0),
            "a child moved": (tree(trunk_pos=(0, 2, 0)), 1),
            "a rotation back to none": (tree(top_rot=None), 1),
            "a field two levels down": (tree(leaf_size=(2, 0.2, 2)), 1),
            "a field of the root": (tree(root_color="#ff0000"), 1),
            "a child hidden": (tree(top_active=False), 1),
            "all at once": (tree(pos=(1, 2, 3), trunk_pos=(0, 3, 0), leaf_size=(3, 1, 3), root_color="#0000ff"), 3),
        }
        for label, (whole, count) in cases.items():
            with self.subTest(label):
                inst = piece.instance(whole)
                self.assertEqual(normal(expand(piece.template, inst)), normal(whole))
                self.assertEqual(len(inst.get("overrides", {})), count, inst.get("overrides"))

    def test_shapes_an_override_cannot_express_are_refused(self):
        cases = {
            "a child missing": (obj("T", comps=TEMPLATE["components"], children=TEMPLATE["children"][:1]), "children differ"),
            "another component": (obj("T", comps=[mr("box", [1, 1, 1], "#00ff00"), {"type": "MeshCollider"}],
                                      children=TEMPLATE["children"]), "components differ"),
            "a field left out": (obj("T", comps=[{"type": "MeshRenderer", "mesh": "sphere", "size": [1, 1, 1]}],
                                     children=TEMPLATE["children"]), "leaves out fields"),
            "a tag": (dict(tree(), tag="Player"), "tag differs"),
        }
        piece = Piece("Tree", TEMPLATE, "a test tree")
        for label, (whole, message) in cases.items():
            with self.subTest(label):
                with self.assertRaisesRegex(ValueError, message):
                    piece.instance(whole)
        twin = obj("Twin", comps=[mr("box", [1, 1, 1], "#000000"), mr("box", [1, 1, 1], "#000000")])
        with self.assertRaisesRegex(ValueError, "cannot tell two MeshRenderer apart"):
            Piece("Twin", twin, "").instance(obj("T", comps=[mr("box", [1, 1, 1], "#000000"), mr("box", [2, 1, 1], "#000000")]))
        with self.assertRaisesRegex(ValueError, "placement from the instance"):
            Piece("Placed", obj("P", pos=(1, 0, 0)), "")


if __name__ == "__main__":
    unittest.main()
