"""What every generated course holds besides its ground and scenery: the
light, the player's and seven computer runners' tracks and carts, the ghost, the banks
that carry the roads over their climbs, the map's reference points, finish
line, footprint zones, slope link and workout screen."""
from .geometry import offset_track
from .objects import obj
from .pieces import bank, road
from .screen import show_fps

ROBOT_NAMES = ["李娜", "王芳", "张伟", "刘洋", "陈静", "杨帆", "赵磊", "孙悦", "周强", "吴敏"]
# The computer runners' own outfits for their two running models (man, woman):
# (shirt, shorts) each, in colours far from the player's red, pink, orange
# and violet, so the player's runner stands out in the field.
ROBOT_OUTFITS = [
    (("#43a047", "#263238"), ("#fdd835", "#37474f")),
    (("#1e88e5", "#eceff1"), ("#26a69a", "#212121")),
    (("#fdd835", "#1b5e20"), ("#00acc1", "#eceff1")),
    (("#6d4c41", "#eceff1"), ("#c0ca33", "#263238")),
    (("#3949ab", "#90a4ae"), ("#eceff1", "#1a237e")),
    (("#c0ca33", "#3e2723"), ("#1e88e5", "#263238")),
    (("#00897b", "#fafafa"), ("#78909c", "#212121")),
    (("#eceff1", "#1565c0"), ("#43a047", "#eceff1")),
    (("#78909c", "#1b1b1b"), ("#6d4c41", "#fafafa")),
    (("#26c6da", "#37474f"), ("#9e9d24", "#fafafa")),
]
# What the computer runners wear, in turn down the field: shirts with short
# sleeves, singlets, long sleeves and tights.
ROBOT_CUTS = ["tee", "singlet", "long", "singlet", "tee", "long", "tee"]
# The computer runners' lanes: metres right of the player's track.
ROBOT_OFFSETS = [-1.2, 1.2, -2.4, 2.4, -3.6, 3.6, 4.8]
# A painted road's dashed line: halfway from the player's track to the first
# lane on its right, so nobody runs on it.
CENTRE_LINE = min(off for off in ROBOT_OFFSETS if off > 0) / 2


def robot_tracks(base, wps, looped=True, scale=1.0):
    """Tracks base2..base8 beside the player's, without a road of their own;
    `scale` draws the lanes closer together for a narrower road."""
    return [obj("%s%d" % (base, i + 2), comps=[{"type": "PathTrack", "waypoints": offset_track(wps, off * scale, looped),
                                                "looped": looped}])
            for i, off in enumerate(ROBOT_OFFSETS)]


def lanes_beside(track, wps, road_width):
    """The computer runners' lanes beside another track of the course (one
    the mini map may switch the player to): <track>RobotTrack2..8, kept on
    its road."""
    widest = max(abs(off) for off in ROBOT_OFFSETS)
    return robot_tracks(track + "RobotTrack", wps, scale=min(1.0, (road_width / 2 - 0.4) / widest))


# Where a footprint zone lies on its track: metres after the start, and its length.
ZONE_FROM = 6
ZONE_LENGTH = 40


def course(*, name, comment, light, ground, waypoints, road_width, road_color, points, scenery, road_detail="asphalt", road_markings=None,
           camera=None, more_tracks=(), more_lanes=(), foot_colors=None, start=0.0, banks=(),
           zones=(("DollyTrack1", None),)):
    """A course scene. `waypoints` are the player's track's (DollyTrack1, with
    a road), which the computer runners and the finish follow; `more_tracks`
    come after it; `points` are the mini map's two reference points; `camera`
    overrides of the runner's camera; `foot_colors` the zones' (surface,
    footprint) colours; `banks` (track, colour) the roads carried over their
    climbs; `zones` (track, width) the footprint zones laid along the tracks'
    first stretch (width None: most of the player's road); `more_lanes` the
    computer runners' lanes beside the other tracks (results of lanes_beside)."""
    tracks = ([road("DollyTrack1", waypoints, road_width, road_color, detail=road_detail, markings=road_markings,
                    centre_offset=CENTRE_LINE if road_markings else 0.0)] + list(more_tracks) +
              robot_tracks("RobotTrack", waypoints) + list(more_lanes))
    objs = [obj("Directional Light", rot=light["rot"], comps=[dict({"type": "Light"}, **light["light"])])]
    objs += ground
    objs += tracks
    objs += [bank(track, colour, detail) for track, colour, detail in banks]
    objs.append(obj("Points", children=[obj("P1", pos=points[0]), obj("P2", pos=points[1])]))
    objs.append({"prefab": "PlayerRunner", "name": "DollyCart1", "overrides": dict({
        ".#PathCart": {"track": "DollyTrack1", "position": start}}, **(camera or {}))})
    # Each course rotates the robots' names so the field differs from course to course.
    shift = sum(map(ord, name)) % len(ROBOT_NAMES)
    for i in range(2, 9):
        robot_name = ROBOT_NAMES[(i - 2 + shift) % len(ROBOT_NAMES)]
        man, woman = ROBOT_OUTFITS[(i - 2 + shift) % len(ROBOT_OUTFITS)]
        cut = ROBOT_CUTS[(i - 2 + shift) % len(ROBOT_CUTS)]
        objs.append({"prefab": "RobotRunner", "name": "DollyCart%d" % i,
                     "overrides": {".#PathCart": {"track": "RobotTrack%d" % i, "position": start},
                                   "Canvas/TextName#Text": {"text": robot_name},
                                   "Role/Model0#CharacterModel": {"shirtColor": man[0], "shortsColor": man[1],
                                                                  "outfit": cut},
                                   "Role/Model1#CharacterModel": {"shirtColor": man[0], "shortsColor": man[1],
                                                                  "outfit": cut},
                                   "Role/Model2#CharacterModel": {"shirtColor": woman[0], "shortsColor": woman[1],
                                                                  "outfit": cut},
                                   "Role/Model3#CharacterModel": {"shirtColor": woman[0], "shortsColor": woman[1],
                                                                  "outfit": cut}}})
    objs.append(ghost("DollyTrack1", start))
    objs.append({"prefab": "FinishLine", "name": "FinishLine",
                 "overrides": {".#PathCart": {"track": "DollyTrack1", "position": start}}})
    for k, (track, width) in enumerate(zones):
        objs.append(footprint_zone("FootprintZone" + (str(k + 1) if k else ""), track, width or road_width * 0.7,
                                   foot_colors))
    objs.append(obj("SlopeTools", comps=[{"type": "SlopeTools"}]))
    objs.append(obj("CameraClearView", comps=[{"type": "CameraClearView", "target": "DollyCart1",
                                               "containers": ["Scenery"], "units": ["FinishLine"]}]))
    objs.append(obj("Scenery", children=scenery))
    objs.append({"prefab": "WorkoutCanvas", "name": "CanvasMain"})
    objs.append({"prefab": "DebugCanvas", "name": "CanvasTest"})
    objs.append(obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData", "mainUI": "CanvasMain#MainUI",
                                                 "characterControl": "DollyCart1#CharacterControl"}]))
    objs.append(show_fps())
    return {"name": name, "comment": comment, "objects": objs}


def ghost(track, start=0.0):
    """The see-through runner that replays an earlier workout, on the
    player's track, with the workout screen's gap label and result line."""
    return {"prefab": "GhostRunner", "name": "Ghost", "overrides": {
        ".#PathCart": {"track": track, "position": start},
        ".#Ghost": {"textGap": "CanvasMain/GhostGap", "textResult": "CanvasMain/dialogExitRank/GhostResult"}}}


def footprint_zone(name, track, width, colors=None):
    """A stretch of soft ground laid along `track` from just after the start,
    that keeps the player's footprints."""
    over = {".#TrackRoad": {"track": track, "from": ZONE_FROM, "length": ZONE_LENGTH},
            ".#MeshRenderer": {"width": round(width, 3)},
            ".#CreateFootprints": {"dollyCart1": "DollyCart1"}}
    if colors:
        over[".#MeshRenderer"]["color"] = colors[0]
        over["FootprintL#MeshRenderer"] = {"color": colors[1]}
        over["FootprintR#MeshRenderer"] = {"color": colors[1]}
    return {"prefab": "FootprintZone", "name": name, "overrides": over}
