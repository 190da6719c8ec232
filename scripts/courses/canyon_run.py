"""S5: a red-rock canyon loop between mesas, over two low rises."""
import math
import random

from scenegen.build_list import Card, Entry
from scenegen.course import course
from scenegen.geometry import Clearance, path_points, scatter, v
from scenegen.objects import mr, obj
from scenegen.pieces import CACTUS, MESAS, boulder, cactus, mesa

ENTRY = Entry(index=4, name="S5_CanyonRun",
              title="红岩峡谷", card=Card(ground="#c2653a", track="#8c6f5a"),
              about="a canyon loop between mesas")

TRACK = [v(0, 0, -200), v(40, 0, -150), v(20, 2, -90), v(-30, 4, -40), v(-10, 6, 20), v(40, 6, 70), v(30, 3, 130),
         v(-20, 0, 180), v(-90, 0, 170), v(-130, 2, 110), v(-120, 5, 40), v(-140, 3, -40), v(-110, 0, -120), v(-60, 0, -190)]
MESA_COLORS = ["#b5532f", "#a24a2a", "#c2653a"]
MESA_BANDS = ["#d98a5c", "#c9784e", "#e39a6a"]  # the lighter stratum and cap of each
MESA_TALUS = ["#8f4326", "#7e3b22", "#9c4f2d"]
# How far from the running line things keep: half the road and a margin, then
# their own half-width (a cactus's arm, a boulder's corner).
CLEAR = 6.5


def mesas(rng, clear):
    """Flat-topped rocks in a ring 240 to 420 m round the canyon, clear of the road."""
    out = []
    for k in range(26):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(240, 420)
        x, z = -50 + math.cos(a) * r, math.sin(a) * r
        w, h = rng.uniform(25, 60), rng.uniform(30, 80)
        d = w * rng.uniform(0.6, 1.2)
        c = rng.randrange(len(MESA_COLORS))
        if not clear.clear(x, z, CLEAR + max(w, d) * 0.75):  # the broken foot reaches out to 0.72
            continue
        shape = k % len(MESAS)
        out.append(MESAS[shape].instance(obj("Mesa%d" % k, pos=(x, -0.4, z), rot=(0, rng.uniform(0, 90), 0),
                                             children=mesa(w, h, d, MESA_COLORS[c], MESA_BANDS[c], MESA_TALUS[c], shape))))
    return out


def rocks(rng, wps, clear):
    """Boulders 15 to 35 m to either side of a waypoint, clear of the road."""
    out = []
    while len(out) < 14:
        p = wps[rng.randrange(len(wps))]
        x, z = p[0] + rng.choice([-1, 1]) * rng.uniform(15, 35), p[2] + rng.uniform(-20, 20)
        yaw = rng.uniform(0, 90)
        size = v(rng.uniform(4, 9), rng.uniform(4, 10), rng.uniform(4, 9))
        if not clear.clear(x, z, CLEAR + math.hypot(size[0], size[2]) / 2):
            continue
        out.append(boulder("Rock%d" % len(out), (x, 2, z), yaw, size, "#9c4a2b", len(out)))
    return out


def build():
    rng = random.Random(5)
    ground = [obj("Desert", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#d99a5b", detail="sand")]),
              obj("Riverbed", pos=(-50, -0.35, 0), comps=[mr("cylinder", [60, 0.1, 300], "#c98a4f", detail="gravel")])]
    clear = Clearance(path_points(TRACK))
    scen = mesas(rng, clear)
    scen += rocks(rng, TRACK, clear)
    scen += scatter(rng, 30, TRACK, (8, 40), -0.4, lambda k, p: CACTUS.instance(obj("Cactus%d" % k, pos=p, children=cactus())),
                    clear, CLEAR + 1.5)
    cam = {"Main Camera#Camera": {"skyTop": "#3b6fb6", "skyHorizon": "#f6c48f"}}
    return course(name=ENTRY.name,
                  comment="A red-rock canyon loop of about 1.3 km between layered mesas, over two low rises.",
                  light={"rot": [35, 60, 0], "light": {"intensity": 1.1, "color": "#ffe0b8", "fogColor": "#f3c99b"}},
                  ground=ground, waypoints=TRACK, road_width=10, road_color="#a6764c", road_detail="gravel",
                  points=(v(0, 0, -200), v(-20, 0, 180)), scenery=scen, camera=cam,
                  foot_colors=("#e2b07a", "#8f5a32"), banks=[("DollyTrack1", "#d99a5b", "sand")])
