"""S2: a loop round a lake with two climbs and their descents. The lake
follows the loop's shape a few metres inside it, and the loop runs clockwise
seen from above, so the water lies on the runner's right, where the
treadmill's camera looks past the runner and the resistance machine's camera
looks: in view all the way round. The trees stand outside the loop."""
import math
import random

from scenegen.build_list import Card, Entry
from scenegen.course import course
from scenegen.geometry import Clearance, on_ground, path_points, ring, scatter, v
from scenegen.objects import mr, obj
from scenegen.pieces import random_tree
from scenegen.shore import waterline

ENTRY = Entry(index=2, name="S2_Demo_Scene_Lake",
              title="湖畔环线", card=Card(ground="#6fae58", track="#8a8f98"),
              about="a loop round a lake with two climbs")

# Height of each of the 24 waypoints: the long climb, then the short one. The
# waypoints at the foot of each climb ease the road onto the flat, so the
# smooth path does not dip below the grass there.
PROFILE = [0, 0, 0.8, 5.8, 11.6, 21.6, 31.6, 31.6, 31.6, 25.8, 20, 10, 2, 0, 0.8, 5.8, 11.6, 11.6, 5.8, 0.8, 0, 0, 0, 0]
# How far trees keep from the running line: half the road, a margin, a crown.
TREE_CLEARANCE = 9.5
# From the running line in to the sand of the shore, and to the water.
SHORE_INSET = 7
WATER_INSET = 12
RING_POINTS = 120


def radius(t):
    """The loop's distance from the lake's middle at angle t round it: a wavy circle of about 180 m."""
    return 180 + 22 * math.sin(2 * t + 0.6) + 10 * math.sin(3 * t)


def shore(t):
    """The loop's ground plan, run clockwise seen from above (the point at t
    lies at the angle -t)."""
    r = radius(t)
    return r * math.cos(t), -r * math.sin(t)


def radius_at(angle):
    """The loop's distance from the lake's middle in the direction `angle`."""
    return radius(-angle)


def outside(x, z):
    """Whether (x, z) lies outside the loop."""
    return math.hypot(x, z) > radius_at(math.atan2(z, x))


def inset(depth, y):
    """A flat disc following the loop `depth` metres inside it, at height y:
    the vertices and triangles of a custom mesh, facing up."""
    ring = []
    for k in range(RING_POINTS):
        t = 2 * math.pi * k / RING_POINTS
        r = radius_at(t) - depth
        ring.append(v(r * math.cos(t), y, r * math.sin(t)))
    verts = [v(0, y, 0)] + ring
    idx = []
    for k in range(RING_POINTS):
        idx += [0, 1 + (k + 1) % RING_POINTS, 1 + k]
    return {"vertices": verts, "indices": idx}


def build():
    rng = random.Random(2)
    wps = ring(PROFILE, shore)
    ground = [obj("Ground", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#6fae58", detail="grass")]),
              obj("Lake", comps=[mr("custom", [1, 1, 1], "#3d8fd1", detail="water", **inset(WATER_INSET, -0.3))]),
              obj("LakeShore", comps=[mr("custom", [1, 1, 1], "#d8cf9a", detail="sand", **inset(SHORE_INSET, -0.34))]),
              *waterline("Lake", lambda t: radius_at(t) - WATER_INSET, -0.3, -0.34, "#b8ab76"),
              obj("Island", pos=(30, -0.6, -20), comps=[mr("sphere", [40, 6, 34], "#5d9e4b", detail="grass")])]
    clear = Clearance(path_points(wps))
    scen = scatter(rng, 70, wps, (9, 60), -0.4, lambda k, p: random_tree("round", "Tree%d" % k, p, rng),
                   clear, TREE_CLEARANCE, keep=outside)
    scen += [obj("Boat", pos=(-40, -0.1, 50), rot=(0, 30, 0), children=[
        obj("Hull", comps=[mr("box", [2.2, 0.6, 6], "#f5f5f5")]),
        obj("Mast", pos=(0, 2.5, 0), comps=[mr("cylinder", [0.15, 4.5, 0.15], "#8d6e63")]),
        obj("Sail", pos=(0, 2.8, -1), comps=[mr("box", [0.05, 3.6, 2], "#ffca28")])]),
        obj("Pier", pos=(0, -0.05, -150), comps=[mr("box", [4, 0.3, 30], "#a1887f")])]
    return course(name=ENTRY.name,
                  comment="A loop of about 1.1 km round a lake, with two climbs and their descents (about 7 and 12 degrees) that the slope link turns into resistance on a resistance machine.",
                  light={"rot": [48, -40, 0], "light": {"intensity": 1.05}}, ground=ground, waypoints=wps,
                  road_width=11, road_color="#8a8f98", road_markings="lines", points=(on_ground(wps[0]), on_ground(wps[12])), scenery=scen,
                  banks=[("DollyTrack1", "#5f9a4c", "grass")])
