"""S8: an endless kayak river down a rocky gorge in an autumn forest. Five
tiles: an S-bend, a narrows under a rope bridge with a waterfall, a left and
a right bend of 40 degrees, and rapids among boulders. The river is
narrower than the old town's and green; cliffs of about 7 m carry red,
orange and yellow trees and dark firs."""
import math
import random

from scenegen.boat_course import boat_scene, river_tile
from scenegen.build_list import Card, Entry
from scenegen.endless import light
from scenegen.geometry import v
from scenegen.objects import mr, obj
from scenegen.pieces import boulder, random_tree
from scenegen.river import CLEARANCE, River
from scenegen.sweep import Path, arc, beside, distance_to_polyline, flecks, straight

ENTRY = Entry(index=10, name="S8_KayakRiver",
              title="秋谷漂流", card=Card(ground="#a86f32", track="#2f9c93"),
              about="an endless kayak river down an autumn gorge, with pickups and the power-up screen")
HALF = 6.0
WET_ROCK, CLIFF, LEAVES = "#6f675e", "#9a8f82", "#a86f32"
CLIFF_TOP = 5.0
RIVER = River(HALF, water="#2f9c93", deep="#217a74", shore="#a19d94", bank=CLIFF, ripple="#e3f7f488", shore_detail="gravel",
              bank_profile=[(0, 0.35), (1.0, 1.0), (2.0, 2.6), (2.8, 4.6), (3.6, CLIFF_TOP), (9, 5.4), (40, 6.0),
                            (58, -0.45)])
BANK_COLORS = [(0, WET_ROCK, "rock"), (2, CLIFF, "rock"), (4, LEAVES, "leaves")]
AUTUMN = ["#e07b24", "#c0392b", "#f1c40f", "#d35400", "#b9770e"]
TOP = (4.0, 34.0)  # where trees stand: beyond the water's edge, on the cliff tops


def forest(path, rng, n, taken, w=None):
    """Autumn broadleaves with a fir in four, on the cliff tops."""
    def make(k, p, side, s):
        if k % 4 == 3:
            return random_tree("fir", "Fir%d" % k, p, rng)
        return random_tree("round", "Tree%d" % k, p, rng, trunk="#5d4037", crown=rng.choice(AUTUMN))
    return RIVER.on_bank(path, rng, n, TOP, make, w=w, spacing=3.5, taken=taken)


def boulders(path, rng, route, w, n, foam):
    """Boulders in the water near both edges, each with foam round it."""
    def make(k, p, side, s):
        r = rng.uniform(0.5, 1.0)
        foam.append((v(p[0], 0.03, p[2]), r * 1.5, r * 1.2, path.frame(s)[2]))
        return obj("Boulder%d" % k, pos=p, comps=[mr("sphere", v(2 * r, 1.3 * r, 1.8 * r), "#6f6a63")])
    return beside(path, rng, n, (-1.6, -0.6), make, edge=w, spacing=2.5,
                  keep=lambda p: distance_to_polyline(p, route) >= CLEARANCE + 1.5)


def rope_bridge(path, s, w):
    """Planks on ropes from cliff top to cliff top, sagging to 6.3 m over
    the water: the chase camera (5.7 m up) passes under."""
    x, z, h = path.frame(s)
    reach = w + 4.5
    deck = CLIFF_TOP + 1.8
    planks = [obj("Plank%d" % k, pos=(-reach + 0.5 + k * 1.0, deck - 0.5 * math.sin(math.pi * (k + 0.5) / (2 * reach)), 0),
                  comps=[mr("box", [0.85, 0.1, 1.8], "#8d6e63")]) for k in range(int(2 * reach))]
    ropes = [obj("Rope" + "LR"[k], pos=(0, deck + 0.8, (k * 2 - 1) * 0.95), comps=[mr("box", v(2 * reach, 0.06, 0.06), "#4e342e")])
             for k in range(2)]
    posts = [obj("Post%d" % k, pos=(sx * reach, CLIFF_TOP + 1.3, sz * 0.95), comps=[mr("cylinder", [0.2, 2.6, 0.2], "#5d4037")])
             for k, (sx, sz) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1)))]
    return obj("RopeBridge", pos=(x, 0, z), rot=(0, round(math.degrees(h), 2), 0), children=planks + ropes + posts)


def waterfall(path, s, side, w):
    """A fall down the cliff face into a foaming pool at its foot."""
    edge = w + 2.0
    x, z, h = path.frame(s)
    return obj("Waterfall", pos=path.point(s, side * edge, 0), rot=(0, round(math.degrees(h), 2), 0), children=[
        obj("Fall", pos=(side * 0.1, CLIFF_TOP / 2 + 0.2, 0), rot=(0, 0, side * 14), comps=[mr("box", v(0.25, CLIFF_TOP + 0.6, 4.0), "#e8f8fb")]),
        obj("Pool", pos=(-side * 0.9, 0.03, 0), comps=[mr("cylinder", [2.6, 0.02, 5.0], "#f2fbfcc8")])])


def s_bend(rng):
    path = Path([straight(4), arc(45, -28), arc(45, 28), straight(4)])
    return river_tile(RIVER, "SBend", path, rng, lambda route: forest(path, rng, 22, []),
                      reeds=30, reed_color="#b08d3c", bank_colors=BANK_COLORS)


def narrows(rng):
    length = 56.0
    path = Path([straight(length)])
    w = lambda s: HALF - 1.8 * math.sin(math.pi * s / length) ** 2  # noqa: E731

    def scenery(route):
        taken = [path.point(length / 2, o) for o in (-w(length / 2) - 6, w(length / 2) + 6)]
        return ([rope_bridge(path, length / 2, w(length / 2)), waterfall(path, length * 0.78, -1, w(length * 0.78))]
                + forest(path, rng, 20, taken, w))
    return river_tile(RIVER, "Narrows", path, rng, scenery, w=w, reeds=0, bank_colors=BANK_COLORS)


def bend(rng, name, degrees):
    path = Path([straight(5), arc(55, degrees), straight(5)])

    def scenery(route):
        out = forest(path, rng, 24, [])
        for k in range(3):
            p = path.point(path.length * (0.2 + 0.3 * k), (1 if k % 2 else -1) * (HALF + rng.uniform(6, 12)), 0)
            p = v(p[0], RIVER.height(HALF + 8), p[2])
            size = v(rng.uniform(2, 4), rng.uniform(1.5, 3), rng.uniform(2, 4))
            out.append(boulder("Rock%d" % k, p, rng.uniform(0, 90), size, "#7d756b", k))
        return out
    return river_tile(RIVER, name, path, rng, scenery, reeds=30, reed_color="#b08d3c", bank_colors=BANK_COLORS)


def rapids(rng):
    path = Path([straight(50)])
    w = lambda s: HALF  # noqa: E731

    def scenery(route):
        foam = []
        out = boulders(path, rng, route, w, 9, foam)
        for _ in range(30):
            s = rng.uniform(0, path.length)
            p = path.point(s, rng.uniform(-HALF + 0.6, HALF - 0.6), 0.035)
            foam.append((p, rng.uniform(0.5, 1.4), rng.uniform(0.15, 0.35), path.frame(s)[2]))
        out.append(obj("Foam", comps=[flecks(foam, "#f4fbfcc8", sides=6)]))
        return out + forest(path, rng, 20, [])
    return river_tile(RIVER, "Rapids", path, rng, scenery, ripples=40, reeds=0, bank_colors=BANK_COLORS)


def build():
    rng = random.Random(8)
    templates = [s_bend(rng), narrows(rng), bend(rng, "BendLeft", -40), bend(rng, "BendRight", 40), rapids(rng)]
    return boat_scene(ENTRY.name, "An endless kayak river down a rocky gorge in an autumn forest: an S-bend, a narrows under a "
                      "rope bridge by a waterfall, bends of 40 degrees and rapids among boulders.",
                      templates, light((38, 40, 0), 1.05, color="#ffe8c8", fogColor="#efe0c8", fogStart=60, fogEnd=240),
                      ("#5f93cc", "#f2e2c8"), "#7a5a30")
