"""S9: an endless road for the runner through changing country, laid tile
by tile by RoadMapManager. Six tiles, each its own landscape: a meadow with
fences, a forest bend, a village bend, a lakeside, a desert S-bend and
autumn hills. The road (6 m of tarmac with white edge lines) is the same on
every tile, so they join; the ground beside it changes with the tile. The
user's runner is carried by the route follower down the middle of the road
and runs at the machine's speed."""
import math
import random

from scenegen import endless, powerup_screen
from scenegen.build_list import Card, Entry
from scenegen.buildings import house
from scenegen.geometry import v
from scenegen.objects import mr, obj
from scenegen.pieces import BENCH, CACTUS, HILL, LAMP_POST, MESAS, bench, boulder, cactus, lamp_post, mesa, random_tree
from scenegen.shore import disc, ellipse, waterline
from scenegen.sweep import Path, arc, band, beside, facing, flecks, sides, straight
from scenegen.tiles import route_points, template_paths, tile

ENTRY = Entry(index=11, name="S9_EndlessRoad",
              title="无尽公路", card=Card(ground="#7cb850", track="#55595f"),
              about="an endless road for the runner through changing country, with the power-up screen")
TILES = "RoadTiles"
PLAYER = "PlayerRunner"
ROAD_HALF = 3.0
ROAD_Y = 0.04  # the tarmac's top: the runner's feet
VERGE = 4.2  # the gravel shoulder ends here; the land begins


def road(path):
    """Tarmac, its edge lines and the gravel shoulders: the same on every tile."""
    line = lambda sign: lambda s: [(sign * 2.85 - 0.08, ROAD_Y + 0.005), (sign * 2.85 + 0.08, ROAD_Y + 0.005)]  # noqa: E731
    return ([obj("Tarmac", comps=[dict(band(path, lambda s: [(-ROAD_HALF, ROAD_Y), (ROAD_HALF, ROAD_Y)], "#55595f"), detail="asphalt")]),
             obj("LineL", comps=[band(path, line(-1), "#f2f2f2")]),
             obj("LineR", comps=[band(path, line(1), "#f2f2f2")])]
            + sides(path, "Shoulder", ROAD_HALF, VERGE, "#b8ab8c", y=0.02, drop=0.0, fall=0.6, detail="gravel"))


def road_tile(name, path, parts):
    """A tile template: the road along `path`, its route down the middle and the tile's own landscape."""
    return tile(TILES, name, path, road(path) + parts, route_points(path, ROAD_Y))


def land(path, color, detail="grass"):
    return sides(path, "Land", VERGE + 0.6, 60.0, color, detail=detail)


def trees(path, rng, n, kind, crowns, taken, beyond=(3, 30), prefix="Tree"):
    return beside(path, rng, n, beyond, lambda k, p, side, s: random_tree(
        kind, "%s%d" % (prefix, k), p, rng, crown=rng.choice(crowns)), edge=lambda s: VERGE, spacing=3.5, taken=taken)


def flowers(path, rng, n, colors, name="Flowers"):
    spots = {c: [] for c in colors}
    for _ in range(n):
        s = rng.uniform(0, path.length)
        p = path.point(s, rng.choice((-1, 1)) * rng.uniform(VERGE + 1, 30), 0.03)
        spots[rng.choice(colors)].append((p, 0.18, 0.18, 0.0))
    return [obj("%s%d" % (name, k), comps=[flecks(spots[c], c, sides=5)]) for k, c in enumerate(colors) if spots[c]]


def fence(path, side, every=3.0):
    """Posts and two rails along one side of the road, 5.5 m out."""
    posts = []
    n = int(path.length / every)
    for k in range(n + 1):
        s = path.length * k / n
        posts.append(obj("Post%d" % k, pos=path.point(s, side * 5.5, 0.55), comps=[mr("box", [0.14, 1.1, 0.14], "#8d6e63")]))
    rails = []
    for k in range(n):
        a, b = path.point(path.length * k / n, side * 5.5), path.point(path.length * (k + 1) / n, side * 5.5)
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        length = math.dist((a[0], a[2]), (b[0], b[2]))
        for j, y in enumerate((0.45, 0.85)):
            rails.append(obj("Rail%d_%d" % (k, j), pos=(mid[0], y, mid[2]), rot=(0, round(yaw, 2), 0),
                             comps=[mr("box", v(0.06, 0.1, length), "#a1887f")]))
    return obj("Fence" + "LR"[side > 0], children=posts + rails)


def meadow(rng):
    path = Path([straight(50)])
    parts = land(path, "#7cb850") + flowers(path, rng, 90, ["#fff176", "#ffffff", "#f48fb1"])
    parts += [fence(path, -1), fence(path, 1)]
    bales = [obj("Bale%d" % k, pos=path.point(s, o, 0.6), rot=(0, 0, 90), comps=[mr("cylinder", [1.2, 1.4, 1.2], "#d9b54a")])
             for k, (s, o) in enumerate(((12, -14), (15, -16.5), (34, 18), (38, 13)))]
    parts += bales + trees(path, rng, 10, "round", ["#3f8f3a", "#4caf50"], [], beyond=(8, 34))
    return road_tile("Meadow", path, parts)


def forest(rng):
    path = Path([straight(5), arc(50, -30), straight(5)])
    parts = land(path, "#4f7f3a") + trees(path, rng, 34, "fir", ["#1f5b3a", "#2e6b45"], [], beyond=(3.5, 28), prefix="Fir")
    return road_tile("Forest", path, parts)


def village(rng):
    path = Path([straight(5), arc(50, 30), straight(5)])
    taken = []
    parts = land(path, "#8fb36a")
    parts += beside(path, rng, 6, (4, 7), lambda k, p, side, s: house(
        "House%d" % k, p, facing(path, s, side), rng, wall="#f5e6c8", roof="#a5442f", lantern_lit=False),
        edge=lambda s: VERGE, spacing=9.0, taken=taken)
    for k, s in enumerate((8, 22, 36)):
        side = 1 if k % 2 else -1
        parts.append(LAMP_POST.instance(obj("Lamp%d" % k, pos=path.point(s, side * 5.2), rot=(0, facing(path, s, side), 0),
                                            children=lamp_post())))
    parts.append(BENCH.instance(obj("Bench", pos=path.point(28, -5.0), rot=(0, facing(path, 28, -1), 0), children=bench())))
    parts += trees(path, rng, 8, "round", ["#558b2f", "#689f38"], taken, beyond=(12, 30))
    return road_tile("Village", path, parts)


def lakeside(rng):
    path = Path([straight(56)])
    centre = path.point(28, -24, 0.02)
    parts = land(path, "#78b35a")
    edge = ellipse(16, 23)
    parts += [obj("LakeWater", pos=(centre[0], 0, centre[2]), children=[
                  obj("LakeShore", comps=[mr("custom", [1, 1, 1], "#d8c79a", detail="sand", **disc(ellipse(18, 25), 0.025))]),
                  obj("Lake", comps=[mr("custom", [1, 1, 1], "#3f8fc6", detail="water", **disc(edge, 0.035))]),
                  *waterline("Lake", edge, 0.035, 0.025, "#b9a878")]),
              obj("Pier", pos=path.point(28, -9.5, 0.25), rot=(0, 90, 0), comps=[mr("box", [2.0, 0.2, 4.0], "#a1887f")])]
    taken = [path.point(s, -24) for s in (10, 28, 46)]
    parts += trees(path, rng, 14, "round", ["#3f8f3a", "#6aa84f"], taken, beyond=(3, 28))
    return road_tile("Lakeside", path, parts)


def desert(rng):
    path = Path([straight(4), arc(45, -25), arc(45, 25), straight(4)])
    parts = land(path, "#d9b36c", "sand")
    parts += beside(path, rng, 14, (2, 26), lambda k, p, side, s: CACTUS.instance(
        obj("Cactus%d" % k, pos=p, rot=(0, rng.uniform(0, 360), 0), children=cactus())), edge=lambda s: VERGE, spacing=4.0)
    parts += beside(path, rng, 6, (6, 30), lambda k, p, side, s: boulder(
        "Rock%d" % k, v(p[0], 1.0, p[2]), rng.uniform(0, 90),
        v(rng.uniform(2, 5), rng.uniform(2, 4), rng.uniform(2, 5)), "#b5653a", k), edge=lambda s: VERGE, spacing=6.0)
    for k, (s, o) in enumerate(((10, 48), (40, -52))):
        p = path.point(s, o)
        parts.append(MESAS[k].instance(obj("Mesa%d" % k, pos=(p[0], -0.5, p[2]), rot=(0, 30 * k, 0),
                                           children=mesa(26, 15, 22, "#c2653a", "#e39a6a", "#9c4f2d", k))))
    return road_tile("Desert", path, parts)


def autumn_hills(rng):
    path = Path([straight(52)])
    parts = land(path, "#a3a04a")
    for k, (s, o) in enumerate(((8, -46), (30, 50), (48, -40))):
        p = path.point(s, o)
        parts.append(HILL.instance(obj("Hill%d" % k, pos=(p[0], -22, p[2]), comps=[mr("sphere", [68, 68, 68], "#8f9a45")])))
    parts += trees(path, rng, 20, "round", ["#e07b24", "#c0392b", "#f1c40f", "#d35400"], [], beyond=(3, 26))
    return road_tile("AutumnHills", path, parts)


def runner():
    """The user's runner, carried by the route follower along the road: a
    running model, its name above it, the camera rig and the travelling ground."""
    model = {"prefab": "Character", "name": "Model", "overrides": {".#CharacterModel": {
        "style": "runner", "shirtColor": "#e53935", "shortsColor": "#1a237e", "hairColor": "#1b1410", "shoeColor": "#f5f5f5"}}}
    return obj(PLAYER, pos=(0, ROAD_Y, 0), comps=[{"type": "RoadPointMove"}], children=[
        model, {"prefab": "NameLabel", "name": "Canvas"}, endless.camera_rig("#3f82d6", "#dcecf8", scale=0.5),
        endless.far_ground("#6f9f52")])


def build():
    rng = random.Random(9)
    templates = [meadow(rng), forest(rng), village(rng), lakeside(rng), desert(rng), autumn_hills(rng)]
    objs = [endless.light((45, -30, 0), 1.1, fogColor="#dcecf8", fogStart=80, fogEnd=300), obj(TILES, children=templates),
            runner()]
    objs += endless.route_follower_skeleton(PLAYER, template_paths(TILES, [t["name"] for t in templates]),
                                            "%s/Model#Animator" % PLAYER, label="%s/Canvas" % PLAYER)
    screen = powerup_screen.instance(boat=False, player=PLAYER, follower="%s#RoadPointMove" % PLAYER)
    return endless.scene(ENTRY.name, "An endless road for the runner through changing country: meadow, forest, village, "
                         "lakeside, desert and autumn hills, laid tile by tile ahead of the runner.",
                         objs, "DollyCart1#CharacterControl", screen)
