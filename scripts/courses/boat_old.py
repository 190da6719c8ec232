"""S7: an endless river through an old water town. Four tiles: a straight
under a moon bridge between white houses, a left and a right bend (32
degrees) past willows, moored sampans and a pagoda, and a wide lake with a
pavilion on an island that the route swings round. Reeds line the shores,
buoys mark the water."""
import math
import random

from scenegen.boat_course import boat_scene, river_tile
from scenegen.build_list import Card, Entry
from scenegen.buildings import house, lantern
from scenegen.endless import light
from scenegen.geometry import v
from scenegen.objects import mr, obj
from scenegen.pieces import random_tree
from scenegen.river import CLEARANCE, River, buoys
from scenegen.sweep import Path, arc, distance_to_polyline, facing, flecks, straight

ENTRY = Entry(index=9, name="S7_BoatOld",
              title="水乡皮划艇", card=Card(ground="#6fa84f", track="#3f8fc6"),
              about="an endless river through an old water town for a kayak, with pickups and the power-up screen")
HALF = 7.0
RIVER = River(HALF, water="#3f8fc6", deep="#2f74b0", shore="#b8a27a", bank="#6fa84f",
              bank_profile=[(0, 0.35), (6, 0.55), (28, 0.7), (50, -0.45)])
STONE, ROOF = "#d9d4c7", "#3b3f45"
WILLOW = "#8bc34a"


def moon_bridge(path, s):
    """A semicircular stone arch over the river, its humped walkway along the
    arch's back, parapets on both sides; its feet stand on the shores and its
    inside clears the water by over 10 m where the boat passes."""
    r, cy, n = 9.1, 1.8, 16
    reach = math.degrees(math.acos((0.3 - cy) / r))
    parts = []
    for k in range(n):
        a = -reach + 2 * reach * (k + 0.5) / n
        t = math.radians(a)
        seg = 2 * reach / n * math.pi / 180 * (r + 0.35) * 1.06
        parts.append(obj("Arch%d" % k, pos=((r + 0.35) * math.sin(t), cy + (r + 0.35) * math.cos(t), 0), rot=(0, 0, -a),
                         comps=[mr("box", v(seg, 0.7, 2.4), STONE)]))
        if abs(a) < 78:
            for side in (-1, 1):
                parts.append(obj("Parapet%d%s" % (k, "LR"[side > 0]), rot=(0, 0, -a),
                                 pos=((r + 0.95) * math.sin(t), cy + (r + 0.95) * math.cos(t), side * 1.12),
                                 comps=[mr("box", v(seg, 0.5, 0.14), "#bfb8a8")]))
    for side in (-1, 1):
        parts.append(obj("Landing" + "LR"[side > 0], pos=(side * 11.2, 0.5, 0), comps=[mr("box", [3.4, 0.5, 2.6], STONE)]))
        parts.append(obj("Lantern" + "LR"[side > 0], pos=(side * 10.6, 2.0, 1.5), children=lantern()))
    x, z, h = path.frame(s)
    return obj("MoonBridge", pos=(x, 0, z), rot=(0, round(math.degrees(h), 2), 0), children=parts)


def sampan(name, pos, yaw):
    """An old wooden boat moored by the shore under its bamboo canopy."""
    return obj(name, pos=pos, rot=(0, yaw, 0), children=[
        obj("Hull", pos=(0, 0.1, 0), comps=[mr("box", [1.3, 0.5, 4.6], "#6d4c41")]),
        obj("Canopy", pos=(0, 0.4, -0.3), rot=(90, 0, 0), comps=[mr("cylinder", [1.2, 1.9, 1.0], "#3e2723")])])


def pagoda(name, pos, yaw):
    tiers = []
    for k in range(5):
        w = 5.2 - 0.8 * k
        y = 0.6 + k * 2.6
        tiers.append(obj("Storey%d" % k, pos=(0, y + 1.0, 0), comps=[mr("box", v(w, 2.0, w), "#efe3cf")]))
        tiers.append(obj("Eave%d" % k, pos=(0, y + 2.15, 0), comps=[mr("box", v(w + 1.8, 0.3, w + 1.8), ROOF)]))
    tiers.append(obj("Spire", pos=(0, 0.6 + 5 * 2.6 + 0.9, 0), comps=[mr("cylinder", [0.25, 1.8, 0.25], "#c9a227")]))
    return obj(name, pos=pos, rot=(0, yaw, 0), children=tiers)


def pavilion(name, pos):
    """A red pavilion on a round island."""
    posts = [obj("Post%d" % k, pos=(1.4 * sx, 1.7, 1.4 * sz), comps=[mr("cylinder", [0.22, 2.6, 0.22], "#b71c1c")])
             for k, (sx, sz) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1)))]
    return obj(name, pos=pos, children=[
        obj("Island", pos=(0, -0.4, 0), comps=[mr("sphere", [9, 1.6, 9], "#6fa84f")]),
        obj("Beach", pos=(0, -0.05, 0), comps=[mr("cylinder", [10, 0.1, 10], "#d8c79a")]),
        obj("Floor", pos=(0, 0.45, 0), comps=[mr("cylinder", [4.2, 0.3, 4.2], STONE)]),
        *posts,
        obj("Roof", pos=(0, 3.1, 0), scale=[1, 0.5, 1], children=[
            obj("RoofA", rot=(0, 0, 45), comps=[mr("box", [3.0, 3.0, 4.6], ROOF)]),
            obj("RoofB", rot=(45, 0, 0), comps=[mr("box", [4.6, 3.0, 3.0], ROOF)])]),
        obj("Finial", pos=(0, 4.0, 0), comps=[mr("sphere", [0.4, 0.5, 0.4], "#c9a227")])])


def willows(path, rng, n, taken, prefix="Willow", beyond=(3.5, 22)):
    return RIVER.on_bank(path, rng, n, beyond, lambda k, p, side, s: random_tree(
        "round", "%s%d" % (prefix, k), p, rng, trunk="#5d4037", crown=WILLOW), spacing=4.0, taken=taken)


def houses(path, rng, n, taken, beyond=(5.5, 9.5)):
    return RIVER.on_bank(path, rng, n, beyond, lambda k, p, side, s: house(
        "House%d" % k, p, facing(path, s, side), rng), spacing=8.0, taken=taken)


def straight_tile(rng):
    path = Path([straight(48)])

    def scenery(route):
        bridge = moon_bridge(path, 24)
        taken = [path.point(24, o) for o in (-11, -14, 11, 14)]
        out = [bridge] + houses(path, rng, 4, taken) + willows(path, rng, 8, taken)
        out += buoys(path, route, [(6, -5, "#e53935"), (6, 5, "#ffffff"), (42, -5, "#e53935"), (42, 5, "#ffffff")])
        return out
    return river_tile(RIVER, "Straight", path, rng, scenery)


def bend_tile(rng, name, degrees):
    path = Path([straight(6), arc(60, degrees), straight(6)])
    outer = 1 if degrees < 0 else -1  # the outside of the bend

    def scenery(route):
        taken = []
        out = []
        for k, s in enumerate((12, 22)):
            x, z, h = path.frame(s)
            out.append(sampan("Sampan%d" % k, path.point(s, outer * (HALF - 1.3), -0.05), round(math.degrees(h) + 8 * k, 2)))
            taken.append(path.point(s, outer * (HALF + 2)))
        if degrees > 0:
            s = path.length * 0.55
            out.append(pagoda("Pagoda", path.point(s, outer * (HALF + 16), RIVER.height(16)), facing(path, s, outer)))
            taken.append(path.point(s, outer * (HALF + 16)))
        out += houses(path, rng, 3, taken) + willows(path, rng, 10, taken)
        out += buoys(path, route, [(path.length * 0.5, -outer * 4.8, "#ffca28")])
        return out
    return river_tile(RIVER, name, path, rng, scenery)


def lake_tile(rng):
    """The river opens into a lake (half width up to 23 m); the route swings
    right round an island with a pavilion and back to the middle."""
    length = 72.0
    path = Path([straight(length)])
    w = lambda s: HALF + 16 * math.sin(math.pi * s / length) ** 2  # noqa: E731
    swing = lambda s: 7 * math.sin(math.pi * s / length) ** 2  # noqa: E731
    island = path.point(length / 2, -9.5)

    def scenery(route):
        out = [pavilion("Pavilion", island)]
        pads, flowers = [], []
        while len(pads) < 40:
            s = rng.uniform(8, length - 8)
            p = path.point(s, rng.uniform(-w(s) + 1, w(s) - 1), 0.02)
            if distance_to_polyline(p, route) < CLEARANCE + 1 or math.dist((p[0], p[2]), (island[0], island[2])) < 6:
                continue
            pads.append((p, rng.uniform(0.4, 0.7), rng.uniform(0.4, 0.7), rng.uniform(0, math.pi)))
            if rng.random() < 0.3:
                flowers.append((v(p[0], 0.05, p[2]), 0.16, 0.16, 0.0))
        out.append(obj("LilyPads", comps=[flecks(pads, "#3f8f3a", sides=7)]))
        out.append(obj("LilyFlowers", comps=[flecks(flowers, "#f48fb1", sides=5)]))
        out += buoys(path, route, [(14, -3.5, "#e53935"), (30, 12, "#ffffff"), (44, 12.5, "#ffffff"), (58, -3.5, "#e53935")])
        out += willows(path, rng, 14, [], beyond=(3, 20), prefix="Willow")
        return out
    return river_tile(RIVER, "Lake", path, rng, scenery, w=w, route_offset=swing, ripples=40, reeds=80)


def build():
    rng = random.Random(7)
    templates = [straight_tile(rng), bend_tile(rng, "BendLeft", -32), bend_tile(rng, "BendRight", 32), lake_tile(rng)]
    return boat_scene(ENTRY.name, "An endless river through an old water town, laid tile by tile ahead of the user's kayak: "
                      "straights under moon bridges, bends past willows and a pagoda, a lake with an island pavilion.",
                      templates, light((42, -35, 0), 1.1, color="#fff4e0", fogColor="#dfeaf2", fogStart=70, fogEnd=260),
                      ("#4f8fd8", "#dfeaf2"), "#5f9a48")
