"""What the courses place many times, each a prefab: trees of three kinds,
rocks, mesas, hills, huts, cacti and roads; and the banks that carry roads."""
import math

from . import rock_shapes
from .buildings import HIPPED
from .geometry import v
from .objects import Piece, mr, obj

TRUNK = "#6d4c2f"
CROWN = "#3f8f3a"
FIR_TRUNK = "#4e342e"
FIR_CROWN = "#1f5b3a"
PALM_CROWN = "#2e9e4f"
MESA_SHAPES = [rock_shapes.mesa_shape(50 + k) for k in range(rock_shapes.MESA_VARIANTS)]
BOULDER_SHAPES = [rock_shapes.boulder_shape(70 + k) for k in range(rock_shapes.BOULDER_VARIANTS)]


def round_tree(h, trunk=TRUNK, crown=CROWN):
    """A broadleaf tree: a trunk with two boughs into a crown of three lobes."""
    return [obj("Trunk", pos=(0, h * 0.3, 0), comps=[mr("cylinder", v(0.45, h * 0.6, 0.45), trunk)]),
            obj("BoughL", pos=(-h * 0.08, h * 0.55, 0), rot=(0, 0, 35), comps=[mr("cylinder", v(0.2, h * 0.3, 0.2), trunk)]),
            obj("BoughR", pos=(h * 0.08, h * 0.58, 0), rot=(0, 0, -35), comps=[mr("cylinder", v(0.2, h * 0.3, 0.2), trunk)]),
            obj("Crown", pos=(0, h * 0.72, 0), comps=[mr("sphere", v(h * 0.5, h * 0.52, h * 0.5), crown, detail="leaves")]),
            obj("CrownL", pos=(-h * 0.2, h * 0.62, h * 0.04), comps=[mr("sphere", v(h * 0.34, h * 0.32, h * 0.34), crown, detail="leaves")]),
            obj("CrownR", pos=(h * 0.2, h * 0.66, -h * 0.06), comps=[mr("sphere", v(h * 0.32, h * 0.3, h * 0.32), crown, detail="leaves")])]


def fir_tree(h, trunk=FIR_TRUNK, crown=FIR_CROWN):
    """A fir of three cones narrowing upward, under a cap of snow."""
    ch = [obj("Trunk", pos=(0, 0.8, 0), comps=[mr("cylinder", v(0.4, 1.6, 0.4), trunk)])]
    for k in range(3):
        s, tall = h * (0.62 - 0.15 * k), h * 0.42
        ch.append(obj("Tier%d" % k, pos=(0, 1.0 + k * h * 0.24 + tall / 2, 0),
                      comps=[mr("cone", v(s, tall, s), crown, detail="leaves")]))
    tip = 1.0 + 2 * h * 0.24 + h * 0.42
    ch.append(obj("Snow", pos=(0, tip - h * 0.1, 0), comps=[mr("cone", v(h * 0.17, h * 0.2, h * 0.17), "#f4f8ff")]))
    return ch


def palm_tree(h, lean, angles, crown=PALM_CROWN):
    """A palm: a trunk curving over in four segments, thinner toward the top,
    and at its top a crown of fronds (`angles`, degrees round it) that rise
    and then droop, over a cluster of coconuts."""
    ch, base, seg = [], (0.0, 0.0), h / 4
    for k in range(4):
        tilt = lean * (0.4 + 0.4 * k)
        d = (math.cos(math.radians(tilt)), math.sin(math.radians(tilt)))  # (up, forward)
        centre = (base[0] + d[0] * seg / 2, base[1] + d[1] * seg / 2)
        r = 0.4 - 0.05 * k
        ch.append(obj("Trunk%d" % k, pos=(0, centre[0], centre[1]), rot=(tilt, 0, 0),
                      comps=[mr("cylinder", v(r, seg * 1.08, r), "#a0784f" if k % 2 else "#8d6a45")]))
        base = (base[0] + d[0] * seg, base[1] + d[1] * seg)
    top_y, top_z = base
    ch.append(obj("Crown", pos=(0, top_y, top_z), comps=[mr("sphere", v(0.7, 0.5, 0.7), "#6b8e3a")]))
    for k, a in enumerate(angles):
        sx, cz = math.sin(math.radians(a)), math.cos(math.radians(a))
        ch.append(obj("Frond%d" % k, pos=(sx * 0.95, top_y + 0.12, top_z + cz * 0.95), rot=(-12, a, 0),
                      comps=[mr("sphere", v(0.6, 0.1, 2.1), crown, detail="leaves")]))
        ch.append(obj("FrondTip%d" % k, pos=(sx * 2.3, top_y - 0.35, top_z + cz * 2.3), rot=(38, a, 0),
                      comps=[mr("sphere", v(0.48, 0.08, 1.7), crown, detail="leaves")]))
    for k, (x, z) in enumerate(((0.18, 0.1), (-0.16, 0.12), (0.0, -0.2))):
        ch.append(obj("Nut%d" % k, pos=(x, top_y - 0.3, top_z + z), comps=[mr("sphere", v(0.24, 0.26, 0.24), "#5d4037")]))
    return ch


def cactus():
    return [obj("Stem", pos=(0, 1.5, 0), comps=[mr("capsule", [0.6, 3, 0.6], "#3f7d3a")]),
            obj("Arm", pos=(0.5, 1.9, 0), rot=(0, 0, -35), comps=[mr("capsule", [0.4, 1.4, 0.4], "#3f7d3a")])]


def mesa(w, h, d, color, band, talus, variant=0):
    """A flat-topped rock of one of the seeded shapes (rock_shapes): a broken
    skirt of fallen stone, a wall with a lighter stratum, two ledges stepping
    in and a flat cap."""
    shape = MESA_SHAPES[variant]
    colors = {"Talus": talus, "Wall": color, "Stratum": band, "Ledges": color, "Cap": band}
    return [obj(part, pos=(0, h / 2, 0), comps=[mr("custom", v(w, h, d), colors[part], detail="rock", cullBackFaces=True,
                                                   **shape[part])])
            for part in rock_shapes.MESA_RINGS]


def boulder(name, pos, yaw, size, color, variant):
    """A boulder of one of the seeded lumps, `size` its box."""
    return ROCKS[variant % len(ROCKS)].instance(obj(name, pos=pos, rot=(0, yaw, 0), comps=[boulder_mesh(size, color, variant)]))


def boulder_mesh(size, color, variant):
    return mr("custom", size, color, detail="rock", cullBackFaces=True, **BOULDER_SHAPES[variant % len(BOULDER_SHAPES)])


def hut():
    """A hut on four stilts over the water: a deck, walls of woven cane with a
    door and a window, and a thatched hipped roof on wide eaves."""
    stilts = [obj("Stilt%d" % k, pos=(x, 0.6, z), comps=[mr("cylinder", [0.22, 2.6, 0.22], "#6d4c2f")])
              for k, (x, z) in enumerate(((-1.6, -1.6), (1.6, -1.6), (1.6, 1.6), (-1.6, 1.6)))]
    return stilts + [
        obj("Deck", pos=(0, 1.95, 0.4), comps=[mr("box", [4.4, 0.2, 5.2], "#8d6e63", detail="paving")]),
        obj("Walls", pos=(0, 3.05, 0), comps=[mr("box", [3.6, 2.0, 3.6], "#c9a26b", detail="leaves")]),
        obj("Door", pos=(0, 2.85, 1.82), comps=[mr("box", [0.9, 1.6, 0.06], "#4e342e")]),
        obj("Window", pos=(1.84, 3.2, 0), comps=[mr("box", [0.06, 0.7, 0.9], "#4e342e")]),
        obj("Roof", pos=(0, 5.05, 0), comps=[mr("custom", [5.6, 2.0, 5.6], "#c8a165", detail="sand", **HIPPED)])]


def road_components(wps, width, color, looped, detail="asphalt", markings=None, centre_offset=0.0):
    """`markings` "lines" paints an asphalt road's edge and centre lines, the
    dashed one `centre_offset` metres right of the track."""
    path = {"type": "PathTrack", "looped": looped}
    if wps is not None:
        path = {"type": "PathTrack", "waypoints": wps, "looped": looped}
    track_road = {"type": "TrackRoad", "spacing": 2}
    if markings:
        track_road["markings"] = markings
    if centre_offset:
        track_road["centreOffset"] = centre_offset
    return [path, track_road,
            {"type": "MeshRenderer", "mesh": "ribbon", "width": width, "color": color, "loop": looped, "detail": detail},
            {"type": "MeshCollider"}]


ROUND_TREE = Piece("RoundTree", obj("RoundTree", children=round_tree(5.0)),
                   "A broadleaf tree; instances set its height through the trunk's and crown's places and sizes.")
FIR_TREE = Piece("FirTree", obj("FirTree", children=fir_tree(5.0)),
                 "A fir of three tiers under a cap of snow; instances set its height through the tiers and the cap.")
PALM_TREE = Piece("PalmTree", obj("PalmTree", children=palm_tree(5.0, 0, [k * 72 for k in range(5)])),
                  "A palm of five fronds; instances set its height, lean and the fronds' directions.")
CACTUS = Piece("Cactus", obj("Cactus", children=cactus()), "A cactus with one arm.")
MESAS = [Piece("Mesa" + ("%d" % (k + 1) if k else ""), obj("Mesa", children=mesa(40, 50, 40, "#b5532f", "#d98a5c", "#8f4326", k)),
                "A mesa of red rock, one of the seeded shapes: a broken talus, a wall with a lighter stratum, ledges and a flat cap; instances set its size and colours.")
         for k in range(len(MESA_SHAPES))]
HUT = Piece("Hut", obj("Hut", children=hut()), "A hut on four stilts with a deck, cane walls, a door and a window under a thatched hipped roof.")
ROCKS = [Piece("Rock" + ("%d" % (k + 1) if k else ""), obj("Rock", comps=[boulder_mesh([6, 7, 6], "#9c4a2b", k)]),
                "A low-poly boulder, one of the seeded lumps; instances set its size and colour.")
         for k in range(len(BOULDER_SHAPES))]
HILL = Piece("Hill", obj("Hill", comps=[mr("sphere", [68, 68, 68], "#5f9a4c")]),
             "A rounded hill away from the road (the endless road's autumn hills); instances set its place, size and colour.")
ROAD = Piece("Road", obj("Road", comps=road_components(None, 10, "#8a8f98", True)),
             "A track with its road: a ribbon mesh along the waypoints that runners stand on; instances give the waypoints, width and colour.")

ROAD_SLAB_HEIGHT = 0.12


def road_slab(length, width, color):
    """A flat piece of path whose top is 6 cm above its object's origin: walkers
    stand on it, and its collider's object name marks it as road."""
    size = v(width, ROAD_SLAB_HEIGHT, length)
    return [mr("box", size, color), {"type": "BoxCollider", "size": size}]


def bench():
    return [obj("Seat", pos=(0, 0.45, 0), comps=[mr("box", [1.8, 0.08, 0.5], "#8d5a3b")]),
            obj("Back", pos=(0, 0.8, -0.22), rot=(-10, 0, 0), comps=[mr("box", [1.8, 0.45, 0.06], "#8d5a3b")]),
            obj("LegL", pos=(-0.75, 0.22, 0), comps=[mr("box", [0.08, 0.45, 0.45], "#3a3a3a")]),
            obj("LegR", pos=(0.75, 0.22, 0), comps=[mr("box", [0.08, 0.45, 0.45], "#3a3a3a")])]


def lamp_post():
    return [obj("Post", pos=(0, 1.8, 0), comps=[mr("cylinder", [0.14, 3.6, 0.14], "#2f3640")]),
            obj("Lamp", pos=(0, 3.7, 0), comps=[mr("sphere", [0.45, 0.45, 0.45], "#fff3c4")])]


ROAD_SLAB = Piece("RoadSlab", obj("RoadCollider", comps=road_slab(4, 4, "#c9b48f")),
                  "A flat stretch of path a walker may stand on (its object's name begins RoadCollider); instances set its length, width and colour.")
BENCH = Piece("Bench", obj("Bench", children=bench()), "A park bench facing along its forward axis.")
LAMP_POST = Piece("LampPost", obj("LampPost", children=lamp_post()), "A lamp post by a path.")

ALL = [ROUND_TREE, FIR_TREE, PALM_TREE, CACTUS, *MESAS, HUT, *ROCKS, HILL, ROAD, ROAD_SLAB, BENCH, LAMP_POST]


def random_tree(kind, name, pos, rng, trunk=TRUNK, crown=CROWN):
    """A tree of 3.5 to 6.5 m (palms lean up to 12 degrees, fronds turn up to 10)."""
    h = rng.uniform(3.5, 6.5)
    if kind == "round":
        return ROUND_TREE.instance(obj(name, pos=pos, children=round_tree(h, trunk, crown)))
    if kind == "fir":
        return FIR_TREE.instance(obj(name, pos=pos, children=fir_tree(h, trunk, crown)))
    lean = rng.uniform(-12, 12)
    angles = [k * 72 + rng.uniform(-10, 10) for k in range(5)]
    return PALM_TREE.instance(obj(name, pos=pos, children=palm_tree(h, lean, angles, crown)))


def road(name, wps, width, color, looped=True, detail="asphalt", markings=None, centre_offset=0.0):
    return ROAD.instance(obj(name, comps=road_components(wps, width, color, looped, detail, markings, centre_offset)))


def bank(track, color, detail, base=-0.45):
    """The ground that carries the road of `track` over its climbs (a
    TrackEmbankment): its top under the road, its sides falling to `base`."""
    return obj(track + "Bank", comps=[mr("custom", [1, 1, 1], color, detail=detail),
                                      {"type": "TrackEmbankment", "road": track + "#TrackRoad", "base": base}])
