"""The free runner "FreeRunner" and what goes with it in every scene that has
one: its turn buttons on the workout screen, the camera that follows it, and
the flat path slabs it walks on (objects named RoadCollider...); the
receiver links CONTROL."""
import math

from .geometry import v, yaw_from
from .objects import obj
from .screen import image, rect, text
from .pieces import ROAD_SLAB, ROAD_SLAB_HEIGHT, road_slab

NAME = "FreeRunner"
CONTROL = NAME + "#RoleRun"  # what the receiver hands the machine's speed
# Where a walker stands: the top of a path lying on the ground (a slab, say).
ON_PATH = 0.06


# A turn button's side: big enough to hold with a thumb, small enough that
# the endless trail's panels, power-ups unfolded, cover at most a quarter of
# the screen.
TURN_BUTTON = 140


def turn_button(name, anchor_x, x, caption):
    """A round button at a lower corner, big enough to hold with a thumb."""
    return {"prefab": "WorkoutButton", "name": name, "position": [x, 24, 0], "overrides": {
        ".#RectTransform": {"size": [TURN_BUTTON, TURN_BUTTON], "anchor": [anchor_x, 0], "pivot": [anchor_x, 0]},
        ".#Image": {"color": "#1f2d3dcc", "cornerRadius": TURN_BUTTON // 2},
        "Text#RectTransform": {"size": [TURN_BUTTON, TURN_BUTTON]},
        "Text#Text": {"text": caption, "fontSize": 40}}}


EDGE_HINT = "CanvasMain/TextTurnHint"


def edge_hint():
    """The hint the runner shows while it stands at a path's edge, walking
    into it: hidden until then."""
    return obj("TextTurnHint", pos=(0, 120, 0), active=False,
               comps=[rect((340, 72), anchor=(0.5, 0.5)), image("#1f2d3dcc", 36)],
               children=[obj("Text", comps=[rect((340, 72)), text("转向以继续", 34, bold=True)])])


def turn_buttons():
    """The left and right buttons, children of the workout screen CanvasMain,
    and the hint to turn at an edge."""
    return [turn_button("btLeft", 0, 36, "◀ 左转"), turn_button("btRight", 1, -36, "右转 ▶"), edge_hint()]


def runner(start, yaw=None, children=()):
    """The free runner at `start` (x, z) on a slab, facing `yaw` degrees
    (north when None), its model dressed from the user's data and its name
    above it; `children` follow it (effects, say). It stands until the
    machine gives it a speed: the user has not started walking yet."""
    role = {"type": "RoleRun", "speed": 0, "rotationSpeed": 100,
            "btLeft": "CanvasMain/btLeft#Button", "btRight": "CanvasMain/btRight#Button",
            "animator": NAME + "/Role/Model0#Animator", "roleManager": NAME + "/Role#RoleManager",
            "textName": NAME + "/Canvas/TextName#Text", "edgeHint": EDGE_HINT}
    return obj(NAME, pos=(start[0], ON_PATH, start[1]), rot=None if yaw is None else (0, yaw, 0),
               comps=[role, {"type": "RoleController"}],
               children=[{"prefab": "RunnerRole", "name": "Role"}, {"prefab": "NameLabel", "name": "Canvas"}] + list(children))


def chase_camera(start, sky_top, sky_horizon, far=1500, yaw=None, offset=None, look_height=None):
    """The main camera behind and above the runner at `start`, following it
    (at `offset` in the runner's frame, looking `look_height` above its feet,
    when given: the camera's own defaults are (0, 2.2, -4.5) and 1.3); the
    scene's sounds play through its audio source."""
    up, behind = (2.2, 4.5) if offset is None else (offset[1], -offset[2])
    if yaw is None:
        pos = (start[0], up, start[1] - behind)
    else:
        pos = (start[0] - behind * math.sin(math.radians(yaw)), up, start[1] - behind * math.cos(math.radians(yaw)))
    follow = {"type": "ChaseCamera", "target": NAME}
    if offset is not None:
        follow["offset"] = list(offset)
    if look_height is not None:
        follow["lookHeight"] = look_height
    return obj("Main Camera", tag="MainCamera", pos=pos,
               comps=[{"type": "Camera", "fieldOfView": 60, "nearClip": 0.1, "farClip": far,
                       "skyTop": sky_top, "skyHorizon": sky_horizon},
                      {"type": "AudioSource", "playOnAwake": True, "loop": True, "volume": 0.6}, follow])


def slab(name, a, b, width, color, extend):
    """A slab of path from (x, z) a to b, reaching `extend` past both ends."""
    length = math.hypot(b[0] - a[0], b[1] - a[1]) + 2 * extend
    mid = ((a[0] + b[0]) / 2, -ROAD_SLAB_HEIGHT / 2 + ON_PATH, (a[1] + b[1]) / 2)
    whole = obj(name, pos=mid, rot=(0, yaw_from((a[0], 0, a[1]), (b[0], 0, b[1])), 0),
                comps=road_slab(length, width, color))
    return ROAD_SLAB.instance(whole)

