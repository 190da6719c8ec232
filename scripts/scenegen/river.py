"""River tiles of the boat courses: the water and its banks swept along a
tile's centre line, and what stands by a river (reeds on the shore, buoys in
the water, things on the banks). A River holds a course's look: its colours
and the bank's cross section beyond the shore. The water's half width may
change along a tile (a lake, a narrows) as long as it is the course's usual
width at both ends, so every tile meets every other without a seam.

Everything but the water keeps CLEARANCE metres from the route: the boat
with its paddle is about 3 m wide."""
from .geometry import v
from .objects import mr, obj
from .sweep import band, beside, blades, distance_to_polyline, flecks

CLEARANCE = 3.5
SHORE = [(-0.6, -0.25), (0.8, 0.12), (2.2, 0.35)]  # (beyond the water's edge, height)
FAR_GROUND_Y = -0.45
# The foam, pale blue: from a third of a metre out on the water to under the shore, where it rises
# out of the water (about 0.35 m beyond the edge), a little above the water.
FOAM_BAND = [(-0.35, 0.03), (0.6, 0.03)]
FOAM = "#b4d9ec"


class River:
    def __init__(self, half_width, water, deep, shore, bank, bank_profile, ripple="#d8f0fb88", foam=FOAM,
                 shore_detail="sand", bank_detail="grass"):
        """bank_profile: (metres beyond the shore's top, height) going
        outward, from the shore's top (0, 0.35) to the far ground's height.
        The details name the shore's and the bank's surface patterns."""
        self.half_width = half_width
        self.colors = {"water": water, "deep": deep, "shore": shore, "bank": bank, "ripple": ripple, "foam": foam}
        self.details = {"shore": shore_detail, "bank": bank_detail}
        self.bank_profile = bank_profile
        self.profile = SHORE + [(SHORE[-1][0] + o, y) for o, y in bank_profile[1:]]

    def width(self, w):
        return w or (lambda s: self.half_width)

    def height(self, beyond_edge):
        """The ground's height this far beyond the water's edge."""
        d = abs(beyond_edge)
        for (a, ya), (b, yb) in zip(self.profile, self.profile[1:]):
            if d <= b:
                return round(ya + (yb - ya) * (d - a) / (b - a), 3)
        return self.profile[-1][1]

    def bands(self, path, w=None, bank_colors=None):
        """The water (its edges and the deeper middle), both shores and both
        banks of a tile along `path`; w(s) is the water's half width (the
        course's own when None). bank_colors splits the bank: (index of a
        bank_profile point, colour, detail) for each part from that point
        outward. A line of foam lies where each shore comes out of the water."""
        w = self.width(w)
        c = self.colors

        def across(sign, pts):
            def at(s):
                row = [(sign * (w(s) + o), y) for o, y in pts]
                return row if sign > 0 else row[::-1]
            return at

        out = [obj("WaterEdgeL", comps=[band(path, lambda s: [(-w(s) - 1.5, 0), (-w(s) + 2.5, 0)], c["water"], detail="water")]),
               obj("WaterDeep", comps=[band(path, lambda s: [(-w(s) + 2.5, 0), (w(s) - 2.5, 0)], c["deep"], detail="water")]),
               obj("WaterEdgeR", comps=[band(path, lambda s: [(w(s) - 2.5, 0), (w(s) + 1.5, 0)], c["water"], detail="water")])]
        bank = [(SHORE[-1][0] + o, y) for o, y in self.bank_profile]
        parts = bank_colors or [(0, c["bank"], self.details["bank"])]
        for sign, tag in ((-1, "L"), (1, "R")):
            out.append(obj("Foam" + tag, comps=[band(path, across(sign, FOAM_BAND), c["foam"], detail="water")]))
            out.append(obj("Shore" + tag, comps=[band(path, across(sign, SHORE), c["shore"], detail=self.details["shore"])]))
            for k, (start, color, detail) in enumerate(parts):
                stop = parts[k + 1][0] if k + 1 < len(parts) else len(bank) - 1
                name = "Bank%s%s" % (tag, k if len(parts) > 1 else "")
                out.append(obj(name, comps=[band(path, across(sign, bank[start:stop + 1]), color, detail=detail)]))
        return out

    def ripples(self, path, rng, count=26, w=None):
        """Light streaks on the water along the flow."""
        w = self.width(w)
        spots = []
        for _ in range(count):
            s = rng.uniform(0, path.length)
            h = path.frame(s)[2]
            p = path.point(s, rng.uniform(-w(s) + 0.8, w(s) - 0.8), 0.03)
            spots.append((p, rng.uniform(0.6, 1.7), rng.uniform(0.05, 0.11), h + rng.uniform(-0.12, 0.12)))
        return obj("Ripples", comps=[flecks(spots, self.colors["ripple"])])

    def reeds(self, path, rng, route, w=None, per_side=55, color="#8aa04a", name="Reeds"):
        """Reed beds along both shores, at the water's edge and just beyond."""
        def make(k, p, side, s):
            return (v(p[0], max(p[1], -0.1), p[2]), rng.uniform(1.0, 2.0), path.frame(s)[2] + rng.uniform(-1.2, 1.2))
        roots = beside(path, rng, 2 * per_side, (-0.7, 1.6), make, self.width(w), self.height, spacing=0.0,
                       keep=lambda p: distance_to_polyline(p, route) >= CLEARANCE + 0.4)
        return obj(name, comps=[blades(roots, color)])

    def on_bank(self, path, rng, n, beyond, make, w=None, spacing=3.0, taken=None):
        """n things on the banks, `beyond` (min, max) metres past the water's
        edge (see sweep.beside), standing on the bank."""
        return beside(path, rng, n, beyond, make, self.width(w), self.height, spacing, taken)


def buoy(name, pos, color="#e53935"):
    return obj(name, pos=pos, children=[
        obj("Float", pos=(0, 0.15, 0), comps=[mr("cylinder", [0.5, 0.5, 0.5], color)]),
        obj("Band", pos=(0, 0.32, 0), comps=[mr("cylinder", [0.52, 0.1, 0.52], "#ffffff")]),
        obj("Top", pos=(0, 0.55, 0), comps=[mr("sphere", [0.26, 0.26, 0.26], color)])])


def buoys(path, route, places, prefix="Buoy"):
    """Buoys at (s, offset, colour); refused where the boat would hit one."""
    out = []
    for k, (s, o, color) in enumerate(places):
        p = path.point(s, o, 0.0)
        if distance_to_polyline(p, route) < CLEARANCE + 0.4:
            raise ValueError("%s%d would stand in the boat's way" % (prefix, k))
        out.append(buoy("%s%d" % (prefix, k), p, color))
    return out
