"""S11: an endless winding trail for the free runner, laid by MapManager
seven tiles ahead: whenever the runner steps onto the next tile, the one
behind is retired and a new one laid at the far end. The user steers with
the turn buttons (or the host's turn commands). Each tile's gravel path is
its one ground collider, a direct child named "RoadCollider"; nothing else
on a tile has a collider, so the generator's downward ray meets only paths.
Each tile is a long straight through woods and meadows, then (on most) one
bend of 20 or 30 degrees, and ends straight, so any tile meets any other. A
user on a treadmill walks a straight for a quarter of a minute at 12 km/h
without touching the buttons, and turns only where the trail visibly bends:
an arrow on the ground at the end of each bend points the way on."""
import math
import random

from scenegen import pieces, powerup_screen
from scenegen.build_list import Card, Entry
from scenegen.endless import light, receiver, workout_screen
from scenegen.free_runner import CONTROL, chase_camera, runner, turn_buttons
from scenegen.geometry import v
from scenegen.objects import mr, obj
from scenegen.pieces import BENCH, bench, random_tree
from scenegen.screen import show_fps
from scenegen.sweep import Path, arc, beside, facing, flecks, sides, straight
from scenegen.tiles import template_paths, tile

ENTRY = Entry(index=12, name="S11_EndlessTrail",
              title="无尽小径", card=Card(ground="#74b056", track="#cdb891"),
              about="an endless winding trail for the free runner (turn buttons), with the power-up screen")
TILES = "TrailTiles"
WIDTH = 4.0
TRAIL_Y = 0.06  # the path's top
EDGE = WIDTH / 2 + 1.5  # scenery keeps this far from the centre line
LEAD = 96.0  # the straight a tile starts with: 16 s at the runner's 6 m/s of 12 km/h
BEND = 20.0  # metres of trail a bend takes, its arrow at the end: a few seconds' walk
ARROW = "BendArrow"
ARROW_COLOR = "#ffd54f"


def trail(path):
    """The walkable path: a ribbon along the centre line with its collider."""
    pts = [path.point(s, 0, TRAIL_Y) for s in path.stations()]
    return obj("RoadCollider", comps=[mr("ribbon", [1, 1, 1], "#cdb891", points=pts, width=WIDTH, detail="gravel"),
                                      {"type": "MeshCollider"}])


def grounds(path, color):
    return sides(path, "Verge", 0.0, WIDTH / 2 + 0.8, "#9fbf6a", y=0.0, drop=0.0, fall=0.1, detail="grass") + \
        sides(path, "Meadow", WIDTH / 2 + 0.9, 55.0, color, detail="grass")


def woods(path, rng, n, kinds, crowns, beyond=(1.5, 30), taken=None):
    return beside(path, rng, n, beyond, lambda k, p, side, s: random_tree(
        rng.choice(kinds), "Tree%d" % k, p, rng, crown=rng.choice(crowns)), edge=lambda s: EDGE, spacing=3.5, taken=taken)


def wild_flowers(path, rng, n):
    spots = []
    for _ in range(n):
        s = rng.uniform(0, path.length)
        spots.append((path.point(s, rng.choice((-1, 1)) * rng.uniform(EDGE, 25), 0.03), 0.16, 0.16, 0.0))
    return obj("Flowers", comps=[flecks(spots, "#fff59d", sides=5)])


def bend(degrees):
    """A bend of BEND metres turning `degrees` (negative: left)."""
    return arc(BEND / math.radians(abs(degrees)), degrees)


def arrow(path, s):
    """A chevron flat on the trail at s, pointing along it: where a bend
    ends, the way the trail goes on."""
    x, z, h = path.frame(s)
    bar = [0.4, 0.03, 1.4]
    return obj(ARROW, pos=(x, TRAIL_Y + 0.02, z), rot=(0, round(math.degrees(h), 3), 0), children=[
        obj("Shaft", pos=(0, 0, -0.9), comps=[mr("box", [0.4, 0.03, 2.0], ARROW_COLOR)]),
        obj("HeadLeft", pos=(-0.42, 0, 0.42), rot=(0, 45, 0), comps=[mr("box", bar, ARROW_COLOR)]),
        obj("HeadRight", pos=(0.42, 0, 0.42), rot=(0, -45, 0), comps=[mr("box", bar, ARROW_COLOR)])])


def bend_arrows(path):
    """An arrow at the end of every bend of the path."""
    out, s = [], 0.0
    for seg in path.segments:
        s += seg[1] if seg[0] == "straight" else seg[1] * math.radians(abs(seg[2]))
        if seg[0] == "arc":
            out.append(arrow(path, s))
    return out


def trail_tile(rng, name, segments, ground, trees, crowns, kinds=("round",), extra=()):
    path = Path([straight(4)] + list(segments) + [straight(4)])
    parts = [trail(path)] + bend_arrows(path) + grounds(path, ground) + [wild_flowers(path, rng, 70)]
    parts.append(obj("Scenery", children=woods(path, rng, trees, kinds, crowns) + [e(path, rng) for e in extra]))
    return tile(TILES, name, path, parts)


def boulder(path, rng):
    s = path.length * 0.5
    p = path.point(s, rng.choice((-1, 1)) * (EDGE + 3), 0.9)
    return pieces.boulder("Boulder", p, rng.uniform(0, 90), v(2.4, 1.8, 2.0), "#8d8a82", 1)


def rest_bench(path, rng):
    s = path.length * 0.4
    return BENCH.instance(obj("Bench", pos=path.point(s, EDGE + 0.5), rot=(0, facing(path, s, 1), 0), children=bench()))


def build():
    rng = random.Random(11)
    green = ["#3f8f3a", "#4caf50", "#558b2f"]
    templates = [
        trail_tile(rng, "Straight", [straight(LEAD + BEND)], "#7cb850", 26, green, extra=[rest_bench]),
        trail_tile(rng, "BendLeft", [straight(LEAD), bend(-20)], "#74b056", 28, green, ("round", "fir")),
        trail_tile(rng, "BendRight", [straight(LEAD), bend(20)], "#74b056", 28, green, ("round", "fir"), [boulder]),
        trail_tile(rng, "CurveLeft", [straight(LEAD), bend(-30)], "#86b95a", 24, ["#8bc34a", "#e0a030"]),
        trail_tile(rng, "CurveRight", [straight(LEAD), bend(30)], "#86b95a", 24, ["#8bc34a", "#e0a030"],
                   extra=[boulder])]
    # Ground that walks with the runner under the tiles (no collider).
    far_ground = obj("FarGround", pos=(0, -0.45 - TRAIL_Y, 0), comps=[mr("plane", [1400, 1, 1400], "#6f9f52", detail="grass")])
    objs = [light((50, -30, 0), 1.05, fogColor="#d6e8f8", fogStart=70, fogEnd=260),
            obj(TILES, children=templates),
            obj("MapManager", comps=[{"type": "MapManager", "AllTP": template_paths(TILES, [t["name"] for t in templates]),
                                      "roleGo": "FreeRunner"}]),
            runner((0, 2), children=[far_ground]),
            chase_camera((0, 2), "#2f74d0", "#d6e8f8", far=900),
            powerup_screen.instance(boat=False, player="FreeRunner"),
            workout_screen(turn_buttons()),
            receiver(CONTROL),
            show_fps()]
    return {"name": ENTRY.name,
            "comment": "An endless winding trail for the free runner: MapManager keeps seven tiles ahead, retiring the "
                       "tile behind as the runner steps onto the next; each tile's path is its RoadCollider: a long "
                       "straight, then a bend whose end a BendArrow on the ground marks.",
            "objects": objs}
