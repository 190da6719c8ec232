"""S2: a loop round a lake with two climbs and their descents."""
import math
import random

from scenegen.course import course
from scenegen.geometry import Clearance, on_ground, path_points, ring, scatter
from scenegen.objects import mr, obj
from scenegen.pieces import random_tree

# Height of each of the 24 waypoints: the long climb, then the short one. The
# waypoints at the foot of each climb ease the road onto the flat, so the
# smooth path does not dip below the grass there.
PROFILE = [0, 0, 0.8, 5.8, 11.6, 21.6, 31.6, 31.6, 31.6, 25.8, 20, 10, 2, 0, 0.8, 5.8, 11.6, 11.6, 5.8, 0.8, 0, 0, 0, 0]
# How far trees keep from the running line: half the road, a margin, a crown.
TREE_CLEARANCE = 9.5


def shore(t):
    """The loop's ground plan: a wavy circle of about 180 m."""
    r = 180 + 22 * math.sin(2 * t + 0.6) + 10 * math.sin(3 * t)
    return r * math.cos(t), r * math.sin(t)


def build():
    rng = random.Random(2)
    wps = ring(PROFILE, shore)
    ground = [obj("Ground", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#6fae58")]),
              obj("Lake", pos=(0, -0.3, 0), comps=[mr("cylinder", [300, 0.1, 300], "#3d8fd1")]),
              obj("LakeShore", pos=(0, -0.33, 0), comps=[mr("cylinder", [318, 0.1, 318], "#d8cf9a")]),
              obj("Island", pos=(30, -0.6, -20), comps=[mr("sphere", [40, 6, 34], "#5d9e4b")])]
    clear = Clearance(path_points(wps))
    scen = scatter(rng, 70, wps, (9, 60), -0.4, lambda k, p: random_tree("round", "Tree%d" % k, p, rng),
                   clear, TREE_CLEARANCE, rmin=162)
    scen += [obj("Boat", pos=(-40, -0.1, 50), rot=(0, 30, 0), children=[
        obj("Hull", comps=[mr("box", [2.2, 0.6, 6], "#f5f5f5")]),
        obj("Mast", pos=(0, 2.5, 0), comps=[mr("cylinder", [0.15, 4.5, 0.15], "#8d6e63")]),
        obj("Sail", pos=(0, 2.8, -1), comps=[mr("box", [0.05, 3.6, 2], "#ffca28")])]),
        obj("Pier", pos=(0, -0.05, -140), comps=[mr("box", [4, 0.3, 30], "#a1887f")])]
    return course("S2_Demo_Scene_Lake",
                  "A loop of about 1.1 km round a lake, with two climbs and their descents (about 7 and 12 degrees) that the slope link turns into resistance on a resistance machine.",
                  {"rot": [48, -40, 0], "light": {"intensity": 1.05}}, ground, wps, 11, "#8a8f98",
                  (on_ground(wps[0]), on_ground(wps[12])), scen, banks=[("DollyTrack1", "#5f9a4c")])
