"""S4: a lagoon with a beach loop for runners and an islands trail for
resistance machines."""
import math
import random

from scenegen.build_list import Card, Entry
from scenegen.course import course, lanes_beside
from scenegen.geometry import Clearance, path_points, ring, scatter, v
from scenegen.objects import mr, obj
from scenegen.pieces import HUT, hut, random_tree, road
from scenegen.shore import disc, ellipse, sphere_waterline, waterline

ENTRY = Entry(index=3, name="S4_LagoonDemo",
              title="泻湖群岛", card=Card(ground="#e7d7a5", track="#b8a888"),
              about="a lagoon with islands; its track depends on the machine type")

# (x, z, width, depth) of the islands the trail crosses.
ISLANDS = [(-60, -65, 70, 40), (10, -55, 60, 36), (110, 10, 80, 60), (40, 65, 90, 40), (-110, 50, 70, 50)]
HUTS = [(0, 0, 10), (-30, 15, 40), (35, -10, 70)]  # (x, z, yaw)
# The lagoon's edge and the sand bar's, round the middle.
LAGOON, SAND_BAR = ellipse(210, 125), ellipse(250, 160)
WET_SAND = "#d2b77c"
LAGOON_Y = -0.4  # the water's top
ISLAND_Y, ISLAND_HEIGHT = -2.2, 6  # the middle and height of an island's sphere
# How far palms keep from either running line: half the wider road, a margin, the fronds.
PALM_CLEARANCE = 10


def build():
    rng = random.Random(4)
    beach = ring([0] * 20, lambda t: (230 * math.cos(t), 140 * math.sin(t)))
    # The islands trail: a sandy causeway over the islands. Its low waypoints
    # sit a little above the water so the smooth path never dips into it.
    trail = [v(-150, 0.3, -20), v(-100, 0.6, -60), v(-50, 4, -70), v(0, 8, -50), v(40, 4, -60), v(90, 0.6, -40),
             v(140, 0.3, 0), v(110, 3, 50), v(60, 7, 70), v(0, 3, 60), v(-60, 0.6, 70), v(-120, 2, 40)]
    clear = Clearance(path_points(beach), path_points(trail))
    ground = [obj("Sea", pos=(0, -0.6, 0), comps=[mr("plane", [1600, 1, 1600], "#1b8fb5", detail="water")]),
              obj("Lagoon", comps=[mr("custom", [1, 1, 1], "#3fd0c9", detail="water", **disc(LAGOON, LAGOON_Y))]),
              obj("SandBar", comps=[mr("custom", [1, 1, 1], "#eed9a0", detail="sand", **disc(SAND_BAR, -0.45))]),
              *waterline("Lagoon", LAGOON, LAGOON_Y, -0.45, WET_SAND),
              *waterline("SandBar", SAND_BAR, -0.6, -0.45, WET_SAND, land_outside=False)]
    scen = [obj("Island%d" % k, pos=(x, ISLAND_Y, z), comps=[mr("sphere", [w, ISLAND_HEIGHT, d], "#e8cf8e", detail="sand")]) for k, (x, z, w, d) in enumerate(ISLANDS)]
    # Foam round each island where its sphere comes out of the lagoon; its
    # sides rise from there, so no flat strip of wet sand.
    out_of_water = (LAGOON_Y - (ISLAND_Y - ISLAND_HEIGHT / 2)) / ISLAND_HEIGHT
    ground += [obj("IslandShore%d" % k, pos=(x, 0, z), children=waterline(
        "Island", sphere_waterline(w, d, out_of_water), LAGOON_Y, LAGOON_Y, None, land_outside=False))
        for k, (x, z, w, d) in enumerate(ISLANDS)]
    scen += scatter(rng, 55, beach, (8, 30), -0.5, lambda k, p: random_tree("palm", "Palm%d" % k, p, rng, crown="#2e9e4f"),
                    clear, PALM_CLEARANCE)
    scen += scatter(rng, 25, trail, (8, 24), 0.5,
                    lambda k, p: random_tree("palm", "IslandPalm%d" % k, p, rng, crown="#37a85a"), clear, PALM_CLEARANCE)
    scen += [HUT.instance(obj("Hut%d" % k, pos=(x, 0, z), rot=(0, a, 0), children=hut())) for k, (x, z, a) in enumerate(HUTS)]
    return course(name=ENTRY.name,
                  comment="A lagoon: runners (machine type 1) take the beach loop DollyTrack1; resistance machines (type 2) the islands trail DollyTrack2 with its bridges. The mini map switches the runner, the computer runners (to their lanes beside it) and the finish to the chosen track.",
                  light={"rot": [55, 20, 0], "light": {"intensity": 1.15}}, ground=ground, waypoints=beach,
                  road_width=11, road_color="#c9a477", road_detail="sand", points=(v(-230, 0, 0), v(230, 0, 0)), scenery=scen,
                  more_tracks=[road("DollyTrack2", trail, 6, "#9c7b55", detail="gravel")], more_lanes=lanes_beside("DollyTrack2", trail, 6),
                  foot_colors=("#f3e2b3", "#b08d57"),
                  banks=[("DollyTrack2", "#e8cf8e", "sand")], zones=[("DollyTrack1", None), ("DollyTrack2", 4.2)])
