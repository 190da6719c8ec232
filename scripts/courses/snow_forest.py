"""S6: a snowy forest loop round a frozen lake."""
import math
import random

from scenegen.build_list import Card, Entry
from scenegen.course import course
from scenegen.geometry import Clearance, on_ground, path_points, ring, scatter
from scenegen.objects import mr, obj
from scenegen.pieces import random_tree

ENTRY = Entry(index=5, name="S6_SnowForest",
              title="雪林小径", card=Card(ground="#eef3f8", track="#9aa6b2"),
              about="a loop through a snowy forest")

# Height of each of the 18 waypoints.
PROFILE = [0, 0, 0, 2, 5, 7, 7, 5, 2, 0, 0, 0, 0, 3, 3, 0, 0, 0]
# How far firs keep from the running line: half the road, a margin, the lowest tier.
FIR_CLEARANCE = 9


def plan(t):
    """The loop's ground plan: a three-lobed ring of about 150 m, squeezed north to south."""
    r = 150 + 30 * math.sin(3 * t)
    return r * math.cos(t) + 20 * math.sin(t), r * math.sin(t) * 0.8


def build():
    rng = random.Random(6)
    wps = ring(PROFILE, plan)
    ground = [obj("Snowfield", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#eef3fa", detail="snow")]),
              obj("FrozenLake", pos=(10, -0.32, 0), comps=[mr("cylinder", [170, 0.1, 120], "#a9d3ea", detail="snow")])]
    clear = Clearance(path_points(wps))
    scen = scatter(rng, 110, wps, (8, 70), -0.4,
                   lambda k, p: random_tree("fir", "Fir%d" % k, p, rng, trunk="#4e342e", crown="#1f5b3a"),
                   clear, FIR_CLEARANCE, keep=lambda x, z: math.hypot(x, z) >= 110)
    scen += [obj("Cabin", pos=(-60, -0.4, -30), rot=(0, 25, 0), children=[
        obj("Walls", pos=(0, 2, 0), comps=[mr("box", [8, 4, 6], "#7b4a2a")]),
        obj("Roof", pos=(0, 4.6, 0), comps=[mr("box", [9, 1.2, 7], "#f7fbff")]),
        obj("Chimney", pos=(2.5, 5.5, 1), comps=[mr("box", [0.8, 2, 0.8], "#5d4037")])])]
    cam = {"Main Camera#Camera": {"skyTop": "#7fa7d6", "skyHorizon": "#eaf2fb"}}
    return course(name=ENTRY.name,
                  comment="A snowy forest loop of about 1 km round a frozen lake; the start straight is fresh snow that keeps the runners' footprints.",
                  light={"rot": [40, -70, 0], "light": {"intensity": 0.95, "color": "#eef4ff", "fogColor": "#e6eef8", "fogStart": 60, "fogEnd": 320}},
                  ground=ground, waypoints=wps, road_width=10, road_color="#8fa2b8", road_detail="snow",
                  points=(on_ground(wps[0]), on_ground(wps[9])), scenery=scen, camera=cam,
                  foot_colors=("#fbfdff", "#9fb3c8"), banks=[("DollyTrack1", "#e3ebf5", "snow")])
