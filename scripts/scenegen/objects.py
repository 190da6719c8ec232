"""Scene objects as the files write them, and prefab instances of them."""
from .geometry import v

PLACEMENT_DEFAULTS = {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "active": True}


def mr(mesh, size, color, **fields):
    """A MeshRenderer component."""
    d = {"type": "MeshRenderer", "mesh": mesh, "size": size, "color": color}
    d.update(fields)
    return d


def obj(name, pos=None, rot=None, comps=None, children=None, **keys):
    o = {"name": name}
    if pos is not None:
        o["position"] = v(*pos)
    if rot is not None:
        o["rotation"] = v(*rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(keys)
    return o


class Piece:
    """A prefab the generator writes (content/prefabs/NAME.json) from a
    template object, and instances of it. An instance is given the whole
    object it stands for and keeps only what differs from the template as
    overrides, so it loads to exactly that object."""

    def __init__(self, name, template, comment):
        for key in PLACEMENT_DEFAULTS:
            if key in template:
                raise ValueError("%s: a prefab's root takes its placement from the instance" % name)
        self.name = name
        self.template = dict({"comment": comment}, **template)

    def instance(self, whole):
        inst = {"prefab": self.name, "name": whole["name"]}
        for key in PLACEMENT_DEFAULTS:
            if key in whole:
                inst[key] = whole[key]
        overrides = {}
        self._diff(self.template, whole, "", overrides)
        if overrides:
            inst["overrides"] = overrides
        return inst

    def _diff(self, t, w, path, out):
        where = "%s: %s" % (self.name, path or ".")
        for key in ("tag", "layer"):
            if t.get(key) != w.get(key):
                raise ValueError("%s: %s differs from the prefab" % (where, key))
        if path:
            moved = {k: w.get(k, d) for k, d in PLACEMENT_DEFAULTS.items() if w.get(k, d) != t.get(k, d)}
            if moved:
                out[path] = moved
        tc, wc = t.get("components", []), w.get("components", [])
        if [c["type"] for c in tc] != [c["type"] for c in wc]:
            raise ValueError("%s: components differ from the prefab" % where)
        types = [c["type"] for c in tc]
        for a, b in zip(tc, wc):
            if set(a) - set(b):
                raise ValueError("%s: %s leaves out fields the prefab sets: %s" % (where, a["type"], sorted(set(a) - set(b))))
            fields = {k: val for k, val in b.items() if k != "type" and a.get(k) != val}
            if fields:
                if types.count(a["type"]) > 1:
                    raise ValueError("%s: an override cannot tell two %s apart" % (where, a["type"]))
                out["%s#%s" % (path or ".", a["type"])] = fields
        tk, wk = t.get("children", []), w.get("children", [])
        if [c["name"] for c in tk] != [c["name"] for c in wk]:
            raise ValueError("%s: children differ from the prefab" % where)
        for a, b in zip(tk, wk):
            self._diff(a, b, (path + "/" if path else "") + a["name"], out)
