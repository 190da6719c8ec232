#!/usr/bin/env python3
# Writes the generated course scenes (lake, lagoon, canyon, snow forest) into
# the folder given as the only argument, usually content/scenes. The output is
# committed; run this again after changing a course and commit both.
#   python3 scripts/gen_course_scenes.py content/scenes
import json, math, random

def v(*a): return [round(x, 3) for x in a]

def offset_track(wps, off, looped=True):
    out = []
    n = len(wps)
    for i, p in enumerate(wps):
        a = wps[(i - 1) % n] if looped or i > 0 else p
        b = wps[(i + 1) % n] if looped or i < n - 1 else p
        dx, dz = b[0] - a[0], b[2] - a[2]
        l = math.hypot(dx, dz) or 1
        # right of travel: forward (dx,dz) -> right (dz,-dx)
        out.append(v(p[0] + dz / l * off, p[1], p[2] - dx / l * off))
    return out

def heading(wps, i):
    n = len(wps)
    a, b = wps[(i - 1) % n], wps[(i + 1) % n]
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))

def mr(mesh, size, color, **kw):
    d = {"type": "MeshRenderer", "mesh": mesh, "size": size, "color": color}
    d.update(kw)
    return d

def obj(name, pos=None, rot=None, comps=None, children=None, **kw):
    o = {"name": name}
    if pos is not None: o["position"] = v(*pos)
    if rot is not None: o["rotation"] = v(*rot)
    if comps: o["components"] = comps
    if children: o["children"] = children
    o.update(kw)
    return o

def track_obj(name, wps, road_width, road_color, looped=True, road=True):
    comps = [{"type": "PathTrack", "waypoints": wps, "looped": looped}]
    if road:
        comps += [{"type": "TrackRoad", "spacing": 2},
                  {"type": "MeshRenderer", "mesh": "ribbon", "width": road_width, "color": road_color, "loop": looped},
                  {"type": "MeshCollider"}]
    return obj(name, comps=comps)

ROBOT_NAMES = ["李娜", "王芳", "张伟", "刘洋", "陈静", "杨帆", "赵磊", "孙悦", "周强", "吴敏"]

def course(name, comment, light, camera, ground, tracks, robot_track_base, points, footzone, scenery,
           start=0.0, finish_track="DollyTrack1", foot_colors=None):
    objs = [obj("Directional Light", rot=light["rot"], comps=[dict({"type": "Light"}, **light["light"])])]
    objs += ground
    objs += tracks
    objs.append(obj("Points", children=[obj("P1", pos=points[0]), obj("P2", pos=points[1])]))
    objs.append({"prefab": "PlayerRunner", "name": "DollyCart1", "overrides": dict({
        ".#PathCart": {"track": "DollyTrack1", "position": start}}, **camera)})
    # Each course rotates the robots' names so the field differs from course to course.
    shift = sum(map(ord, name)) % len(ROBOT_NAMES)
    for i in range(2, 9):
        robot_name = ROBOT_NAMES[(i - 2 + shift) % len(ROBOT_NAMES)]
        objs.append({"prefab": "RobotRunner", "name": "DollyCart%d" % i,
                     "overrides": {".#PathCart": {"track": "%s%d" % (robot_track_base, i), "position": start},
                                   "Canvas/TextName#Text": {"text": robot_name}}})
    objs.append({"prefab": "FinishLine", "name": "FinishLine",
                 "overrides": {".#PathCart": {"track": finish_track, "position": start}}})
    fz = {"prefab": "FootprintZone", "name": "FootprintZone", "position": footzone["pos"], "rotation": [0, footzone["yaw"], 0],
          "overrides": {".#CreateFootprints": {"dollyCart1": "DollyCart1"}}}
    if foot_colors:
        fz["overrides"]["Surface#MeshRenderer"] = {"color": foot_colors[0]}
        fz["overrides"]["FootprintL#MeshRenderer"] = {"color": foot_colors[1]}
        fz["overrides"]["FootprintR#MeshRenderer"] = {"color": foot_colors[1]}
    objs.append(fz)
    objs.append(obj("SlopeTools", comps=[{"type": "SlopeTools"}]))
    objs.append(obj("Scenery", children=scenery))
    objs.append({"prefab": "WorkoutCanvas", "name": "CanvasMain"})
    objs.append(obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData", "mainUI": "CanvasMain#MainUI",
                                                 "characterControl": "DollyCart1#CharacterControl"}]))
    return {"name": name, "comment": comment, "objects": objs}

def robot_tracks(base, wps, looped=True):
    offs = [-1.2, 1.2, -2.4, 2.4, -3.6, 3.6, 4.8]
    return [track_obj("%s%d" % (base, i + 2), offset_track(wps, offs[i], looped), 0, "", looped, road=False) for i in range(7)]

def tree(name, pos, rng, trunk="#6d4c2f", crown="#3f8f3a", kind="round"):
    h = rng.uniform(3.5, 6.5)
    ch = []
    if kind == "round":
        ch = [obj("Trunk", pos=(0, h * 0.3, 0), comps=[mr("cylinder", v(0.45, h * 0.6, 0.45), trunk)]),
              obj("Crown", pos=(0, h * 0.7, 0), comps=[mr("sphere", v(h * 0.55, h * 0.6, h * 0.55), crown)])]
    elif kind == "fir":
        ch = [obj("Trunk", pos=(0, 0.8, 0), comps=[mr("cylinder", v(0.4, 1.6, 0.4), trunk)])]
        for k in range(3):
            s = h * (0.65 - 0.18 * k)
            ch.append(obj("Tier%d" % k, pos=(0, 1.6 + k * h * 0.25, 0), comps=[mr("sphere", v(s, h * 0.35, s), crown)]))
        ch.append(obj("Snow", pos=(0, 1.6 + 2 * h * 0.25 + h * 0.12, 0), comps=[mr("sphere", v(h * 0.2, h * 0.12, h * 0.2), "#f4f8ff")]))
    elif kind == "palm":
        lean = rng.uniform(-12, 12)
        ch = [obj("Trunk", pos=(0, h * 0.5, 0), rot=(lean, 0, 0), comps=[mr("cylinder", v(0.35, h, 0.35), "#a0784f")])]
        for k in range(5):
            a = k * 72 + rng.uniform(-10, 10)
            ch.append(obj("Frond%d" % k, pos=(math.sin(math.radians(a)) * 1.2, h, math.cos(math.radians(a)) * 1.2),
                          rot=(0, a, 0), comps=[mr("sphere", v(0.7, 0.18, 2.8), crown)]))
    return obj(name, pos=pos, comps=None, children=ch)

def scatter(rng, n, wps, band, ground_y, make, avoid=6.0, centre=(0, 0), rmin=None, rmax=None):
    """Trees off the road: random points at `band` (min, max) distance from the nearest waypoint."""
    out = []
    tries = 0
    while len(out) < n and tries < n * 60:
        tries += 1
        i = rng.randrange(len(wps))
        p = wps[i]
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(*band)
        x, z = p[0] + math.cos(a) * d, p[2] + math.sin(a) * d
        near = min(math.hypot(x - q[0], z - q[2]) for q in wps)
        if near < avoid: continue
        r = math.hypot(x - centre[0], z - centre[1])
        if rmin is not None and r < rmin: continue
        if rmax is not None and r > rmax: continue
        out.append(make(len(out), (x, ground_y, z)))
    return out

def hills(wps, color, base_y, name="Hill"):
    out = []
    for i, p in enumerate(wps):
        if p[1] > 1.5:
            r = 34
            out.append(obj("%s%d" % (name, i), pos=(p[0], p[1] - r - 1.2, p[2]), comps=[mr("sphere", v(2 * r, 2 * r, 2 * r), color)]))
    return out

# ---------------- S2: a loop around a lake with climbs and descents ----------------
def lake():
    rng = random.Random(2)
    n = 24
    prof = [0, 0, 0, 5.8, 11.6, 21.6, 31.6, 31.6, 31.6, 25.8, 20, 10, 0, 0, 0, 5.8, 11.6, 11.6, 5.8, 0, 0, 0, 0, 0]
    wps = []
    for i in range(n):
        t = 2 * math.pi * i / n
        r = 180 + 22 * math.sin(2 * t + 0.6) + 10 * math.sin(3 * t)
        wps.append(v(r * math.cos(t), prof[i], r * math.sin(t)))
    ground = [obj("Ground", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#6fae58")]),
              obj("Lake", pos=(0, -0.3, 0), comps=[mr("cylinder", [300, 0.1, 300], "#3d8fd1")]),
              obj("LakeShore", pos=(0, -0.33, 0), comps=[mr("cylinder", [318, 0.1, 318], "#d8cf9a")]),
              obj("Island", pos=(30, -0.6, -20), comps=[mr("sphere", [40, 6, 34], "#5d9e4b")])]
    scen = hills(wps, "#5f9a4c", -0.4)
    scen += scatter(rng, 70, wps, (9, 60), -0.4, lambda k, p: tree("Tree%d" % k, p, rng), rmin=162)
    scen += [obj("Boat", pos=(-40, -0.1, 50), rot=(0, 30, 0), children=[
        obj("Hull", comps=[mr("box", [2.2, 0.6, 6], "#f5f5f5")]),
        obj("Mast", pos=(0, 2.5, 0), comps=[mr("cylinder", [0.15, 4.5, 0.15], "#8d6e63")]),
        obj("Sail", pos=(0, 2.8, -1), comps=[mr("box", [0.05, 3.6, 2], "#ffca28")])]),
        obj("Pier", pos=(0, -0.05, -140), comps=[mr("box", [4, 0.3, 30], "#a1887f")])]
    tracks = [track_obj("DollyTrack1", wps, 11, "#8a8f98")] + robot_tracks("RobotTrack", wps)
    pts = (v(wps[0][0], 0, wps[0][2]), v(wps[12][0], 0, wps[12][2]))
    fz = {"pos": v(*[(wps[0][k] + wps[1][k]) / 2 for k in range(3)]), "yaw": round(heading(wps, 0) if False else math.degrees(math.atan2(wps[1][0] - wps[0][0], wps[1][2] - wps[0][2])), 2)}
    return course("S2_Demo_Scene_Lake", "A loop of about 1.1 km round a lake, with two climbs and their descents (about 7 and 12 degrees) that the slope link turns into resistance on a resistance machine.",
                  {"rot": [48, -40, 0], "light": {"intensity": 1.05}}, {}, ground, tracks, "RobotTrack", pts, fz, scen)

# ---------------- S4: a lagoon with a beach loop and an islands trail ----------------
def lagoon():
    rng = random.Random(4)
    n = 20
    wps1 = []
    for i in range(n):
        t = 2 * math.pi * i / n
        wps1.append(v(230 * math.cos(t), 0, 140 * math.sin(t)))
    # The islands trail: over three islands and their bridges.
    wps2 = [v(-150, 0, -20), v(-100, 0, -60), v(-50, 4, -70), v(0, 8, -50), v(40, 4, -60), v(90, 0, -40),
            v(140, 0, 0), v(110, 3, 50), v(60, 7, 70), v(0, 3, 60), v(-60, 0, 70), v(-120, 2, 40)]
    ground = [obj("Sea", pos=(0, -0.6, 0), comps=[mr("plane", [1600, 1, 1600], "#1b8fb5")]),
              obj("Lagoon", pos=(0, -0.45, 0), comps=[mr("cylinder", [420, 0.1, 250], "#3fd0c9")]),
              obj("SandBar", pos=(0, -0.5, 0), comps=[mr("cylinder", [500, 0.1, 320], "#eed9a0")])]
    isl = [(-60, -65, 70, 40), (10, -55, 60, 36), (110, 10, 80, 60), (40, 65, 90, 40), (-110, 50, 70, 50)]
    scen = [obj("Island%d" % k, pos=(x, -2.2, z), comps=[mr("sphere", [w, 6, d], "#e8cf8e")]) for k, (x, z, w, d) in enumerate(isl)]
    scen += scatter(rng, 55, wps1, (8, 30), -0.5, lambda k, p: tree("Palm%d" % k, p, rng, crown="#2e9e4f", kind="palm"))
    scen += scatter(rng, 25, wps2, (6, 18), 0.5, lambda k, p: tree("IslandPalm%d" % k, p, rng, crown="#37a85a", kind="palm"), avoid=5)
    scen += [obj("Hut%d" % k, pos=(x, 0, z), rot=(0, a, 0), children=[
        obj("Stilts", pos=(0, 1, 0), comps=[mr("box", [4, 2, 4], "#8d6e63")]),
        obj("Roof", pos=(0, 3, 0), rot=(0, 45, 0), comps=[mr("sphere", [6, 2.4, 6], "#c8a165")])]) for k, (x, z, a) in enumerate([(0, 0, 10), (-30, 15, 40), (35, -10, 70)])]
    tracks = [track_obj("DollyTrack1", wps1, 11, "#c9a477"), track_obj("DollyTrack2", wps2, 6, "#9c7b55")] + robot_tracks("RobotTrack", wps1)
    pts = (v(-230, 0, 0), v(230, 0, 0))
    fz = {"pos": v((wps1[0][0] + wps1[1][0]) / 2, 0, (wps1[0][2] + wps1[1][2]) / 2),
          "yaw": round(math.degrees(math.atan2(wps1[1][0] - wps1[0][0], wps1[1][2] - wps1[0][2])), 2)}
    return course("S4_LagoonDemo", "A lagoon: runners (machine type 1) take the beach loop DollyTrack1; resistance machines (type 2) the islands trail DollyTrack2 with its bridges. The mini map switches both the runner and the finish to the chosen track.",
                  {"rot": [55, 20, 0], "light": {"intensity": 1.15}}, {}, ground, tracks, "RobotTrack", pts, fz, scen,
                  foot_colors=("#f3e2b3", "#b08d57"))

# ---------------- S5: a red-rock canyon ----------------
def canyon():
    rng = random.Random(5)
    wps = [v(0, 0, -200), v(40, 0, -150), v(20, 2, -90), v(-30, 4, -40), v(-10, 6, 20), v(40, 6, 70), v(30, 3, 130),
           v(-20, 0, 180), v(-90, 0, 170), v(-130, 2, 110), v(-120, 5, 40), v(-140, 3, -40), v(-110, 0, -120), v(-60, 0, -190)]
    ground = [obj("Desert", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#d99a5b")]),
              obj("Riverbed", pos=(-50, -0.35, 0), comps=[mr("cylinder", [60, 0.1, 300], "#c98a4f")])]
    scen = hills(wps, "#c7804a", -0.4, "Rise")
    mesas = []
    for k in range(26):
        a = rng.uniform(0, 2 * math.pi); r = rng.uniform(240, 420)
        x, z = -50 + math.cos(a) * r, math.sin(a) * r
        w, h = rng.uniform(25, 60), rng.uniform(30, 80)
        mesas.append(obj("Mesa%d" % k, pos=(x, h / 2 - 0.4, z), comps=[mr("cylinder" if k % 3 else "box", v(w, h, w * rng.uniform(0.6, 1.2)), rng.choice(["#b5532f", "#a24a2a", "#c2653a"]))]))
    for k in range(14):
        i = rng.randrange(len(wps)); p = wps[i]
        x, z = p[0] + rng.choice([-1, 1]) * rng.uniform(15, 35), p[2] + rng.uniform(-20, 20)
        mesas.append(obj("Rock%d" % k, pos=(x, 2, z), rot=(0, rng.uniform(0, 90), 0), comps=[mr("box", v(rng.uniform(4, 9), rng.uniform(4, 10), rng.uniform(4, 9)), "#9c4a2b")]))
    scen += mesas
    scen += scatter(rng, 30, wps, (8, 40), -0.4, lambda k, p: obj("Cactus%d" % k, pos=p, children=[
        obj("Stem", pos=(0, 1.5, 0), comps=[mr("capsule", [0.6, 3, 0.6], "#3f7d3a")]),
        obj("Arm", pos=(0.5, 1.9, 0), rot=(0, 0, -35), comps=[mr("capsule", [0.4, 1.4, 0.4], "#3f7d3a")])]))
    tracks = [track_obj("DollyTrack1", wps, 10, "#a6764c")] + robot_tracks("RobotTrack", wps)
    pts = (v(0, 0, -200), v(-20, 0, 180))
    fz = {"pos": v(20, 0, -175), "yaw": round(math.degrees(math.atan2(40, 50)), 2)}
    cam = {"Main Camera#Camera": {"skyTop": "#3b6fb6", "skyHorizon": "#f6c48f"}}
    return course("S5_CanyonRun", "A red-rock canyon loop of about 1.3 km between mesas, over two low rises.",
                  {"rot": [35, 60, 0], "light": {"intensity": 1.1, "color": "#ffe0b8", "fogColor": "#f3c99b"}}, cam, ground, tracks, "RobotTrack", pts, fz, scen,
                  foot_colors=("#e2b07a", "#8f5a32"))

# ---------------- S6: a snowy forest by a frozen lake ----------------
def snow():
    rng = random.Random(6)
    n = 18
    prof = [0, 0, 0, 2, 5, 7, 7, 5, 2, 0, 0, 0, 0, 3, 3, 0, 0, 0]
    wps = []
    for i in range(n):
        t = 2 * math.pi * i / n
        r = 150 + 30 * math.sin(3 * t)
        wps.append(v(r * math.cos(t) + 20 * math.sin(t), prof[i], r * math.sin(t) * 0.8))
    ground = [obj("Snowfield", pos=(0, -0.4, 0), comps=[mr("plane", [1400, 1, 1400], "#eef3fa")]),
              obj("FrozenLake", pos=(10, -0.32, 0), comps=[mr("cylinder", [170, 0.1, 120], "#a9d3ea")])]
    scen = hills(wps, "#e3ebf5", -0.4, "Drift")
    scen += scatter(rng, 110, wps, (8, 70), -0.4, lambda k, p: tree("Fir%d" % k, p, rng, trunk="#4e342e", crown="#1f5b3a", kind="fir"), rmin=110)
    scen += [obj("Cabin", pos=(-60, -0.4, -30), rot=(0, 25, 0), children=[
        obj("Walls", pos=(0, 2, 0), comps=[mr("box", [8, 4, 6], "#7b4a2a")]),
        obj("Roof", pos=(0, 4.6, 0), comps=[mr("box", [9, 1.2, 7], "#f7fbff")]),
        obj("Chimney", pos=(2.5, 5.5, 1), comps=[mr("box", [0.8, 2, 0.8], "#5d4037")])])]
    tracks = [track_obj("DollyTrack1", wps, 10, "#cfd8e3")] + robot_tracks("RobotTrack", wps)
    pts = (v(wps[0][0], 0, wps[0][2]), v(wps[9][0], 0, wps[9][2]))
    fz = {"pos": v(*[(wps[0][k] + wps[1][k]) / 2 for k in range(3)]),
          "yaw": round(math.degrees(math.atan2(wps[1][0] - wps[0][0], wps[1][2] - wps[0][2])), 2)}
    cam = {"Main Camera#Camera": {"skyTop": "#7fa7d6", "skyHorizon": "#eaf2fb"}}
    return course("S6_SnowForest", "A snowy forest loop of about 1 km round a frozen lake; the start straight is fresh snow that keeps the runners' footprints.",
                  {"rot": [40, -70, 0], "light": {"intensity": 0.95, "color": "#eef4ff", "fogColor": "#e6eef8", "fogStart": 60, "fogEnd": 320}}, cam, ground, tracks, "RobotTrack", pts, fz, scen,
                  foot_colors=("#fbfdff", "#9fb3c8"))

import sys
outdir = sys.argv[1]
for s in (lake(), lagoon(), canyon(), snow()):
    with open("%s/%s.json" % (outdir, s["name"]), "w") as f:
        json.dump(s, f, ensure_ascii=False, indent=1)
    print(s["name"])
