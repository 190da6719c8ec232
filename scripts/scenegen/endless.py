"""What every endless scene holds besides its tiles and its player: the light
with its fog, the workout screen (no mini map: there is no track to draw),
the receiver, the registry and tile generator of the route follower, the
user's runner controller "DollyCart1" that turns the machine's speed into
the follower's, and the camera rig the controller glides with speed."""
from .objects import mr, obj
from .screen import show_fps

# The controller glides the rig to (0, 2, -4) or (0, 2.8, -7) with a 15
# degree pitch; the power-ups glide the camera in it to (0, 2, -20) and back
# to (0, 0, -11).
RIG_POS, RIG_PITCH, CAMERA_POS = (0, 2, -4), 15, (0, 0, -11)


def light(rot, intensity=1.05, **fields):
    return obj("Directional Light", rot=rot, comps=[dict({"type": "Light", "intensity": intensity}, **fields)])


def camera_rig(sky_top, sky_horizon, far=900, scale=1.0):
    """The rig and its camera. `scale` draws the camera nearer to a small
    player without changing the local places the controller and the
    power-ups glide it to (a view is taken from position and rotation only)."""
    cam = obj("Main Camera", tag="MainCamera", pos=CAMERA_POS, comps=[
        {"type": "Camera", "fieldOfView": 60, "nearClip": 0.1, "farClip": far, "skyTop": sky_top, "skyHorizon": sky_horizon},
        {"type": "AudioSource", "playOnAwake": True, "loop": True, "volume": 0.6}])
    keys = {"scale": [scale, scale, scale]} if scale != 1.0 else {}
    return obj("CameraRig", pos=RIG_POS, rot=(RIG_PITCH, 0, 0), children=[cam], **keys)


def far_ground(color, y=-0.45, size=1400, detail="grass"):
    """Ground that travels with the player under the tiles, so nothing past
    a tile's edge or outside a bend shows the sky from below."""
    return obj("FarGround", pos=(0, y, 0), comps=[mr("plane", [size, 1, size], color, detail=detail)])


def screen_flow():
    """In the endless mode the workout screen leaves its start and pause
    buttons to the scene: a click on one gives way to the other."""
    start, pause = "CanvasMain/buttonStart", "CanvasMain/buttonPause"
    return [obj("StartGivesWayToPause", comps=[{"type": "ShowOnClick", "button": start + "#Button",
                                                 "show": [pause], "hide": [start]}]),
            obj("PauseGivesWayToStart", comps=[{"type": "ShowOnClick", "button": pause + "#Button",
                                                 "show": [start], "hide": [pause]}])]


# The workout screen's own readings, which the power-up screen shows once
# in the endless scenes.
READINGS = ("InfoBG", "TextTime", "TextSpeed", "TextSlope", "TextDistance", "TextHeartRate")


def workout_screen(extra=(), endless=True, kayak=False):
    """The workout screen with `extra` children; in the endless scenes with
    the start and pause flow of screen_flow(), its readings left to the
    power-up screen, and on the kayak without the slope control."""
    children = list(extra) + (screen_flow() if endless else [])
    overrides = {"MiniMap": {"active": False}}
    if endless:
        for name in READINGS:
            overrides[name] = {"active": False}
        # The machine controls a little smaller, so that the panels cover at
        # most a quarter of the view; a workout's step panel right of the
        # readings, above the controls.
        overrides["Workout/Panel"] = {"position": [190, -100, 0]}
        overrides["speedSetting"] = {"position": [-24, 12, 0], "scale": [0.75, 0.75, 0.75]}
        overrides["poDuSetting"] = {"scale": [0.75, 0.75, 0.75]}
    if kayak:
        overrides["poDuSetting"] = {"active": False}  # a river has no slope
    return {"prefab": "WorkoutCanvas", "name": "CanvasMain", "overrides": overrides,
            **({"children": children} if children else {})}


def receiver(control):
    return obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData", "mainUI": "CanvasMain#MainUI",
                                           "characterControl": control}])


def route_follower_skeleton(player, tiles, animator, label=None):
    """The registry handing new routes to the follower on `player`, the tile
    generator over `tiles` (template paths), and the controller DollyCart1
    driving the follower and `animator` (the model's Animator link), its
    camera the rig under the player; `label` is the player's name label."""
    follower = "%s#RoadPointMove" % player
    control = {"type": "CharacterControl", "roleAnimator": animator, "roadPointMove": follower,
               "cameraGo": "%s/CameraRig" % player}
    if label:
        control.update({"canvasName": "%s#Canvas" % label, "textName": "%s/TextName#Text" % label})
    return [obj("SceneObjectManager", comps=[{"type": "SceneObjectManager", "romPlayer": follower}]),
            obj("RoadMapManager", comps=[{"type": "RoadMapManager", "AllTP": list(tiles)}]),
            obj("DollyCart1", comps=[control])]


def scene(name, comment, objs, control, screen, extra_ui=(), kayak=False):
    """The scene: its objects, then the power-up screen (the result of
    powerup_screen.instance), the workout screen, the receiver linking the
    workout screen and `control`, and the frame-rate label."""
    return {"name": name, "comment": comment,
            "objects": list(objs) + [screen, workout_screen(extra_ui, kayak=kayak), receiver(control), show_fps()]}
