"""S3: a park to walk freely. Paths of gravel with long straights, bends and
five junctions (a loop, two streets crossing inside it, a spur to a lookout
that ends), laid as flat slabs whose objects are named RoadCollider...; a
pond, trees, benches and lamp posts off the paths; the user's free runner
with a camera that follows it, the workout screen and two turn buttons. No
computer runners, countdown or finish: the user starts with the start button."""
import math
import random

from scenegen.build_list import Card, Entry
from scenegen.endless import receiver, workout_screen
from scenegen.free_runner import CONTROL, chase_camera, runner, slab, turn_buttons
from scenegen.geometry import v
from scenegen.objects import mr, obj
from scenegen.pieces import BENCH, LAMP_POST, bench, lamp_post, random_tree
from scenegen.screen import show_fps

ENTRY = Entry(index=6, name="S3_FreePark",
              title="自由公园", card=Card(ground="#74b056", track="#cdb891"),
              about="a park to walk freely: the user steers with two turn buttons, no race")
WIDTH = 4.0
PATH_COLOR = "#cdb891"
CLEARANCE = 3.5  # metres kept free of scenery beyond a path's edge
POND = ((30.0, 20.0), 10.0)
START = (0.0, -30.0)  # on the north-south street, facing north


def arc(cx, cz, r, a0, a1, steps):
    """Points on a circle round (cx, cz) from angle a0 to a1 (degrees)."""
    out = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        out.append((cx + r * math.cos(a), cz + r * math.sin(a)))
    return out


def paths():
    """The centre lines, (name, points): a rounded loop of 120 by 80 m, the
    streets crossing it, and the spur that bends away to a dead end."""
    r, hx, hz = 16.0, 60.0, 40.0
    loop = [(-hx + r, -hz), (hx - r, -hz)]
    loop += arc(hx - r, -hz + r, r, -90, 0, 9)[1:] + [(hx, hz - r)]
    loop += arc(hx - r, hz - r, r, 0, 90, 9)[1:] + [(-hx + r, hz)]
    loop += arc(-hx + r, hz - r, r, 90, 180, 9)[1:] + [(-hx, -hz + r)]
    loop += arc(-hx + r, -hz + r, r, 180, 270, 9)[1:]
    spur = [(0.0, hz), (0.0, 56.0)] + arc(16.0, 56.0, 16.0, 180, 135, 6)[1:]
    return [("Loop", loop), ("NorthSouth", [(0.0, -hz), (0.0, hz)]), ("EastWest", [(-hx, 0.0), (hx, 0.0)]), ("Spur", spur)]


def segments():
    for name, pts in paths():
        for a, b in zip(pts, pts[1:]):
            yield name, a, b


def slabs():
    """One slab per segment, reaching half a width past both ends so bends
    and junctions leave no gap."""
    return [slab("RoadCollider%d" % (k + 1), a, b, WIDTH, PATH_COLOR, WIDTH / 2) for k, (_, a, b) in enumerate(segments())]


def distance_to_paths(x, z):
    best = float("inf")
    for _, a, b in segments():
        dx, dz = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - a[0] - t * dx, z - a[1] - t * dz))
    return best


def clear_of_paths(x, z, radius):
    return distance_to_paths(x, z) > WIDTH / 2 + CLEARANCE + radius


def along(name, every, side):
    """Places along a path every `every` metres, `side` metres right of travel
    (left when negative), with the yaw that faces the path."""
    out = []
    pts = dict(paths())[name]
    carried = every / 2
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        while carried < length:
            t = carried / length
            rx, rz = dz / length, -dx / length
            x, z = a[0] + dx * t + rx * side, a[1] + dz * t + rz * side
            facing = math.degrees(math.atan2(-rx * math.copysign(1, side), -rz * math.copysign(1, side)))
            out.append((x, z, round(facing, 2)))
            carried += every
        carried -= length
    return out


def scenery(rng):
    (px, pz), pr = POND
    out = [obj("PondRim", pos=(px, 0.01, pz), comps=[mr("cylinder", v(2 * pr + 2, 0.08, 2 * pr + 2), "#b7ab84")]),
           obj("Pond", pos=(px, 0.03, pz), comps=[mr("cylinder", v(2 * pr, 0.08, 2 * pr), "#4d9bd6", detail="water")])]
    # Benches and lamps stand beside their path, and never where another one
    # passes (at a junction).
    benches = [b for b in along("Loop", 30, 3.6) if distance_to_paths(b[0], b[1]) > WIDTH / 2 + 1.4]
    for k, (x, z, yaw) in enumerate(benches):
        out.append(BENCH.instance(obj("Bench%d" % (k + 1), pos=(x, 0, z), rot=(0, yaw, 0), children=bench())))
    lamps = along("Loop", 22, -3.0) + along("EastWest", 22, -3.0) + along("NorthSouth", 22, 3.0)
    lamps = [p for p in lamps if distance_to_paths(p[0], p[1]) > WIDTH / 2 + 0.8]
    for k, (x, z, yaw) in enumerate(lamps):
        out.append(LAMP_POST.instance(obj("LampPost%d" % (k + 1), pos=(x, 0, z), rot=(0, yaw, 0), children=lamp_post())))
    trees = []
    while len(trees) < 110:
        x, z = rng.uniform(-120, 120), rng.uniform(-100, 110)
        if not clear_of_paths(x, z, 3.5) or math.hypot(x - px, z - pz) < pr + 6:
            continue
        trees.append(random_tree("round", "Tree%d" % (len(trees) + 1), v(x, 0, z), rng))
    return out + trees


def build():
    rng = random.Random(3)
    objs = [obj("Directional Light", rot=(50, -30, 0), comps=[{"type": "Light", "intensity": 1.05}]),
            obj("Grass", pos=(0, 0, 0), comps=[mr("plane", [600, 1, 600], "#74b056", detail="grass")]),
            obj("GrassCollider", pos=(0, -0.5, 0), comps=[{"type": "BoxCollider", "size": [600, 1, 600]}]),
            obj("Paths", children=slabs()),
            obj("Scenery", children=scenery(rng)),
            runner(START),
            chase_camera(START, "#2f74d0", "#d6e8f8"),
            workout_screen(turn_buttons(), endless=False),
            receiver(CONTROL),
            show_fps()]
    return {"name": ENTRY.name,
            "comment": "A park to walk freely: paths with bends and five junctions, a pond, trees, benches and lamps; the free runner steered by the turn buttons, the Horizontal axis and the host's turn commands.",
            "objects": objs}
