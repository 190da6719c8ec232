"""S10: the runner's power-up course, a seaside promenade. One long loop of
stone paving, 8 m wide (two straights of 160 m joined by half circles of 40 m,
about 570 m round), one swept mesh with its collider on "RoadCollider" so the
free runner walks it and stops at its edges; the beach and the sea east of
the seaside straight, a lawn with a fountain, flower beds and trees inside
the loop and west of it. Pickups spin at the spots under BuffSpots, along the
whole loop and across its width (singles left, centre and right, and pairs
side by side), so steering decides which the runner takes; the first stands
on the runner's line 20 m ahead of its start. The power-up effects travel
under the runner."""
import math
import random

from scenegen import powerup_effects, runner_pickups
from scenegen.build_list import Card, Entry
from scenegen.endless import scene
from scenegen.free_runner import NAME as RUNNER
from scenegen.free_runner import CONTROL, ON_PATH, chase_camera, runner, turn_buttons
from scenegen.geometry import v
from scenegen.objects import mr, obj
from scenegen.powerup_screen import SCREEN, STEERING_HINTS
from scenegen.powerup_screen import canvas as screen_canvas
from scenegen.pieces import BENCH, LAMP_POST, bench, lamp_post, random_tree
from scenegen.sweep import Path, arc, band, distance_to_polyline, straight

ENTRY = Entry(index=13, name="S10_PowerUpPark",
              title="海滨道具跑", card=Card(ground="#7cc45a", track="#ad9f8a"),
              about="the runner's power-up course: a seaside promenade loop where the user steers into pickups; "
                    "each power-up sets the resistance for a while (`setResistance`) and shows on the power-up panel")
HALF = 4.0  # half the paving's width
PAVING = "#ad9f8a"
KERB = "#f1e9d8"
STRAIGHT, RADIUS = 160.0, 40.0
START_AT = 20.0  # metres along the loop where the runner starts
FIRST_AHEAD = 20.0  # the first spot, straight ahead of it
SPOT_EVERY = 22.0
SHORE = HALF + 0.5  # x of the railing; the beach runs east of it to the water
SEA_EDGE = 36.0
# Higher than the park's, so the pickups ahead show over the runner's head.
CAMERA = (0, 3.2, -5.5)


def loop():
    """The centre line from (0, 0) heading north (+z) along the sea, left
    round the north bend, south, left round the south bend back."""
    return Path([straight(STRAIGHT), arc(RADIUS, -180), straight(STRAIGHT), arc(RADIUS, -180)])


def road(line):
    """The paving, which the runner walks (its edges dip to the lawn), a kerb
    along both sides and a pale stripe down the middle, drawn only."""
    paving = band(line, lambda s: [(-HALF, 0.0), (-HALF + 0.05, ON_PATH), (HALF - 0.05, ON_PATH), (HALF, 0.0)], PAVING, detail="paving")
    kerb = [(0.0, 0.0), (0.04, 0.12), (0.32, 0.12), (0.36, 0.0)]
    out = [obj("RoadCollider", comps=[paving, {"type": "MeshCollider"}])]
    for side in (-1, 1):
        edge = sorted((side * (HALF - 0.02 + o), y) for o, y in kerb)
        out.append(obj("Kerb" + "LR"[side > 0], comps=[band(line, lambda s, e=edge: e, KERB)]))
    out.append(obj("Stripe", comps=[band(line, lambda s: [(-0.08, ON_PATH + 0.006), (0.08, ON_PATH + 0.006)], KERB)]))
    return out


def spot_sides(k):
    """Across the road for the k-th place along it: the first on the centre
    line, every third a pair to choose between, the rest one each, moving
    between the left, the centre and the right."""
    if k == 0:
        return [0.0]
    if k % 3 == 2:
        return [-2.2, 2.2]
    return [[-2.6, 1.7, 2.6, -1.7, 0.0][k % 5]]


def spots(line):
    out = []
    k = 0
    s = START_AT + FIRST_AHEAD
    # None within 15 m behind the start, where a runner just set off would
    # pass them before it sees them.
    while s < line.length + START_AT - 15:
        at = s % line.length
        yaw = round(math.degrees(line.frame(at)[2]), 2)
        for side in spot_sides(k):
            out.append(obj("Spot%d" % len(out), pos=line.point(at, side, ON_PATH), rot=(0, yaw, 0)))
        k += 1
        s += SPOT_EVERY
    return out


class Clearance:
    """How far a place on the ground is from the road's centre line."""

    def __init__(self, line):
        self.pts = [line.point(s) for s in line.stations()]

    def clear(self, x, z, radius):
        return distance_to_polyline((x, 0, z), self.pts) > HALF + 1.0 + radius


def seaside(rng):
    """East of the seaside straight: a railing, benches facing the water,
    palms, beach huts and parasols on the sand, boats and buoys at sea."""
    out = [obj("Railing", pos=(SHORE, 0.95, STRAIGHT / 2), comps=[mr("box", [0.08, 0.08, STRAIGHT], "#f2f4f7")])]
    for k, z in enumerate(range(0, int(STRAIGHT) + 1, 8)):
        out.append(obj("RailPost%d" % k, pos=(SHORE, 0.48, z), comps=[mr("box", [0.1, 0.96, 0.1], "#d5dbe3")]))
    for k, z in enumerate(range(10, int(STRAIGHT), 20)):
        out.append(BENCH.instance(obj("Bench%d" % k, pos=(SHORE + 1.2, 0, z), rot=(0, 90, 0), children=bench())))
    for k, z in enumerate(range(4, int(STRAIGHT), 16)):
        out.append(random_tree("palm", "Palm%d" % k, v(SHORE + 4 + rng.uniform(-1, 1), 0, z + rng.uniform(-2, 2)), rng))
    colors = ["#e74c3c", "#3498db", "#f1c40f", "#2ecc71", "#e67e22", "#9b59b6"]
    for k, z in enumerate(range(20, int(STRAIGHT), 24)):
        out.append(obj("BeachHut%d" % k, pos=(SHORE + 11, 0, z), rot=(0, -90, 0), children=[
            obj("Walls", pos=(0, 1.1, 0), comps=[mr("box", [2.6, 2.2, 2.2], colors[k % len(colors)])]),
            obj("Door", pos=(0, 0.9, 1.11), comps=[mr("box", [0.9, 1.6, 0.02], "#fdfefe")]),
            obj("Roof", pos=(0, 2.45, 0), rot=(0, 0, 45), comps=[mr("box", [1.9, 1.9, 2.4], "#f7f1e3")])]))
    for k, (x, z) in enumerate(((24, 34), (28, 82), (22, 128))):
        out.append(obj("Parasol%d" % k, pos=(x, 0, z), children=[
            obj("Pole", pos=(0, 1.1, 0), comps=[mr("cylinder", [0.06, 2.2, 0.06], "#ecf0f1")]),
            obj("Shade", pos=(0, 2.2, 0), comps=[mr("sphere", [2.6, 0.5, 2.6], colors[k * 2])])]))
    for k, (x, z, c) in enumerate(((110, 20, "#e74c3c"), (80, 100, "#f1c40f"), (170, 150, "#3498db"))):
        out.append(obj("Boat%d" % k, pos=(x, 0, z), rot=(0, 20 + 50 * k, 0), children=[
            obj("Hull", pos=(0, 0.3, 0), comps=[mr("capsule", [1.6, 0.9, 6], "#fdfefe")]),
            obj("Mast", pos=(0, 3.2, 0.4), comps=[mr("cylinder", [0.1, 5.2, 0.1], "#7f8c8d")]),
            obj("Sail", pos=(0, 3.2, -0.8), comps=[mr("box", [0.04, 4.4, 2.2], c)])]))
    for k, z in enumerate(range(-40, 201, 30)):
        out.append(obj("Buoy%d" % k, pos=(SEA_EDGE + 28, 0.15, z), comps=[mr("sphere", [0.7, 0.7, 0.7], "#ff6f3c")]))
    for k in range(3):
        out.append(obj("Foam%d" % k, pos=(SEA_EDGE + 1 + 3 * k, -0.02, 80), comps=[mr("box", [0.6 - 0.15 * k, 0.02, 500], "#f4fbff")]))
    return out


def park(line, rng):
    """Inside the loop and west of it: a fountain, flower beds, lamps along
    the inner edge, trees clear of the road."""
    cx, cz = -RADIUS, STRAIGHT / 2  # the middle of the loop
    out = [obj("Fountain", pos=(cx, 0, cz), children=[
        obj("Basin", pos=(0, 0.3, 0), comps=[mr("cylinder", [9, 0.6, 9], "#d9d2c3")]),
        obj("Water", pos=(0, 0.58, 0), comps=[mr("cylinder", [8.2, 0.04, 8.2], "#5fc3e4")]),
        obj("Column", pos=(0, 1.2, 0), comps=[mr("cylinder", [0.7, 1.8, 0.7], "#d9d2c3")]),
        obj("Jet", pos=(0, 2.9, 0), comps=[mr("capsule", [0.5, 2.2, 0.5], "#c9f0ffb0", unlit=True)])])]
    beds = ["#ff5e7e", "#ffd23f", "#b185ff", "#ff8c42"]
    for k, (x, z) in enumerate(((-18, -40), (18, -40), (-18, 40), (18, 40), (0, -18), (0, 18))):
        out.append(obj("FlowerBed%d" % k, pos=(cx + x, 0.12, cz + z), children=[
            obj("Soil", comps=[mr("cylinder", [4, 0.24, 7], "#6b4f32")]),
            obj("Flowers", pos=(0, 0.2, 0), comps=[mr("sphere", [3.4, 0.4, 6.4], beds[k % len(beds)])])]))
    s, k = 13.0, 0
    while s < line.length:
        x, z, h = line.frame(s)
        out.append(LAMP_POST.instance(obj("LampPost%d" % k, pos=line.point(s, -(HALF + 1.2)),
                                          rot=(0, round(math.degrees(h) + 90, 2), 0), children=lamp_post())))
        s, k = s + 26, k + 1
    room = Clearance(line)
    trees = []
    while len(trees) < 80:
        x, z = rng.uniform(-200, 0), rng.uniform(-60, 220)
        if not room.clear(x, z, 3.5) or math.hypot(x - cx, z - cz) < 9 or (abs(x - cx) < 22 and abs(z - cz) < 46):
            continue
        trees.append(random_tree("round", "Tree%d" % len(trees), v(x, 0, z), rng, crown=rng.choice(["#3f8f3a", "#4fa64a", "#2f7d3a"])))
    return out + trees


def build():
    rng = random.Random(10)
    line = loop()
    start_x, start_z, heading = line.frame(START_AT)
    start_yaw = round(math.degrees(heading), 2)
    spot_objs = spots(line)
    objs = [obj("Directional Light", rot=(55, -125, 0), comps=[{"type": "Light", "intensity": 1.15}]),
            obj("Lawn", pos=(HALF - 300, 0, 80), comps=[mr("plane", [600, 1, 700], "#7cc45a", detail="grass")]),
            obj("Beach", pos=((HALF + SEA_EDGE) / 2, 0, 80), comps=[mr("plane", [SEA_EDGE - HALF, 1, 700], "#e6cf96", detail="sand")]),
            obj("Sea", pos=(SEA_EDGE + 400, -0.05, 80), comps=[mr("plane", [800, 1, 1400], "#2b9fd6", detail="water")]),
            obj("GroundCollider", pos=(0, -0.5, 80), comps=[{"type": "BoxCollider", "size": [700, 1, 700]}]),
            obj("Promenade", children=road(line)),
            obj("Scenery", children=seaside(rng) + park(line, rng)),
            obj("BuffSpots", children=spot_objs),
            runner_pickups.SET.instance(),
            obj("BuffManager", comps=[{"type": "S10BuffManager",
                                       "allCubes": ["BuffSpots/%s" % s["name"] for s in spot_objs],
                                       "allBuffItems": runner_pickups.SET.links(),
                                       "buffs": powerup_effects.links(RUNNER)}]),
            runner((start_x, start_z), start_yaw, children=[powerup_effects.instance()]),
            chase_camera((start_x, start_z), "#3a8ee6", "#e8f4ff", yaw=start_yaw, offset=CAMERA, look_height=1.0)]
    return scene(ENTRY.name, "The runner's power-up course: a seaside promenade loop with pickups at spots along and across it; "
                 "the free runner steered into or round them, each power-up setting the machine's resistance for a "
                 "while, its effect following the runner and the power-up panel counting it down.",
                 objs, CONTROL, power_up_screen(), extra_ui=turn_buttons())


def power_up_screen():
    """The power-up screen as this course wants it. Its power-ups come from
    the pickups, so the screen's six buttons (the boat's power-ups) are put
    away with the button that unfolds them and their dock (the bottom frame), and the two hints speak of steering (collect the bright pickups,
    avoid the dark ones); the power-up panel moves to the top right,
    clear of the runner and of what lies ahead of it."""
    whole = screen_canvas(boat=False, buff_items=runner_pickups.SET.links(), player=RUNNER)
    buttons = child(whole, "Buttons")
    for k in range(6):
        child(buttons, "Button%d" % k)["active"] = False
    child(whole, "PowerUpsOpen")["active"] = False  # nothing to unfold
    for k, hint in zip((6, 7), STEERING_HINTS):
        child(child(buttons, "Button%d" % k), "Text")["components"][1]["text"] = hint
    # Without the boat's buttons the bottom frame would be an empty band
    # under the workout screen's start button: the screen shows it (and the
    # top bar's expand icon) only when that icon is linked.
    page = next(c for c in whole["components"] if c["type"] == "ImageBootUIPage")
    page["szk上展开图标TopTitle"] = None
    panel = child(whole, "buffPlan")
    panel["position"] = [-24, -124, 0]
    panel["components"][0].update({"anchor": [1, 1], "pivot": [1, 1]})
    return SCREEN.instance(whole)


def child(o, name):
    return next(c for c in o["children"] if c["name"] == name)
