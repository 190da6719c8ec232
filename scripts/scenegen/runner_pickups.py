"""The pickup templates of the runner's power-up course, one prefab holding
six inactive looks, one per power-up (BuffRotate.buttonIndex on the runner
course: 0 booster, 1 slowing, 2 speed, 3 whirl, 4 shield, 5 ink). Each hangs
in the air, 1 m high from 0.5 m above the path, over a faint shadow, so a
runner sees it from afar; the friendly ones (0, 2, 4) bright and glowing, the
hostile ones (1, 3, 5) dark. The manager copies one onto a spot, so a look's
origin is the point on the path, and the whole look spins about it."""
from .geometry import v
from .objects import mr, obj
from .pickup_set import PickupSet

LIFT, SIZE = 1.0, 1.0  # the look's centre above the path, its height
BODY_SCALE = SIZE / 0.72  # the parts below fill a box 0.72 high round their centre


def shadow(color="#1b263140"):
    return obj("Shadow", pos=(0, 0.015, 0), comps=[mr("cylinder", [0.9, 0.01, 0.9], color)])


def booster():
    """助力器: a glowing green orb in a golden halo."""
    return [obj("Orb", comps=[mr("sphere", [0.44, 0.44, 0.44], "#8dff5a", unlit=True)]),
            obj("Halo", rot=(90, 0, 0), comps=[mr("cylinder", [0.72, 0.04, 0.72], "#ffe36ecc", unlit=True)]),
            obj("Spark", pos=(0, 0.3, 0), rot=(0, 45, 45), comps=[mr("box", [0.12, 0.12, 0.12], "#fffbe0", unlit=True)])]


def slowing():
    """减速带: a dark shell, like a snail's, on a purple band."""
    return [obj("Shell", pos=(0, 0.06, 0), comps=[mr("sphere", [0.54, 0.58, 0.4], "#34224f")]),
            obj("Band", pos=(0, 0.06, 0), rot=(90, 0, 0), comps=[mr("cylinder", [0.62, 0.09, 0.62], "#4b2f72")]),
            obj("Foot", pos=(0, -0.3, 0.06), comps=[mr("capsule", [0.2, 0.1, 0.6], "#2a1f3d")])]


def speed():
    """加速带: two glowing orange chevrons pointing up."""
    out = []
    for k, y in enumerate((-0.18, 0.1)):
        for side, x, tilt in (("L", -0.12, 40), ("R", 0.12, -40)):
            out.append(obj("Chevron%d%s" % (k, side), pos=(x, y, 0), rot=(0, 0, tilt),
                           comps=[mr("box", [0.1, 0.38, 0.1], "#ffb020", unlit=True)]))
    out.append(obj("Tip", pos=(0, 0.3, 0), comps=[mr("sphere", [0.14, 0.14, 0.14], "#fff3c2", unlit=True)]))
    return out


def whirl():
    """龙卷风: a dark slate funnel, narrow at the bottom."""
    out = []
    for k, (y, d) in enumerate(((-0.28, 0.16), (-0.1, 0.3), (0.08, 0.46), (0.26, 0.64))):
        out.append(obj("Ring%d" % k, pos=(0.03 * (k % 2), y, 0), rot=(0, 30 * k, 6),
                       comps=[mr("cylinder", [d, 0.16, d], "#2f3b4a" if k % 2 else "#3f4d60")]))
    return out


def shield():
    """防护罩: a bright blue shield with a white cross."""
    return [obj("Disc", rot=(90, 0, 0), comps=[mr("cylinder", [0.62, 0.1, 0.62], "#45cfff", unlit=True)]),
            obj("Rim", pos=(0, 0, -0.01), rot=(90, 0, 0), comps=[mr("cylinder", [0.72, 0.06, 0.72], "#e8fbff", unlit=True)]),
            obj("CrossV", pos=(0, 0, 0.06), comps=[mr("box", [0.1, 0.42, 0.04], "#ffffff", unlit=True)]),
            obj("CrossH", pos=(0, 0.05, 0.06), comps=[mr("box", [0.36, 0.1, 0.04], "#ffffff", unlit=True)])]


def ink():
    """干扰墨汁: a black drop with a dull shine."""
    return [obj("Drop", pos=(0, -0.1, 0), comps=[mr("sphere", [0.5, 0.5, 0.5], "#14161a")]),
            obj("Tip", pos=(0, 0.2, 0), comps=[mr("sphere", [0.22, 0.32, 0.22], "#14161a")]),
            obj("Shine", pos=(0.1, -0.04, 0.2), comps=[mr("sphere", [0.08, 0.12, 0.04], "#50565f")])]


# buttonIndex order: name, look.
LOOKS = [("PickupBooster", booster), ("PickupSlowing", slowing), ("PickupSpeed", speed),
         ("PickupWhirl", whirl), ("PickupShield", shield), ("PickupInk", ink)]
HOSTILE = (1, 3, 5)
SPIN = 120  # degrees per second


def look(index):
    _, parts = LOOKS[index]
    return [shadow(), obj("Body", pos=(0, LIFT, 0), children=parts(), scale=v(BODY_SCALE, BODY_SCALE, BODY_SCALE))]


# The manager's allBuffItems are its links().
SET = PickupSet("RunnerPickups", "BuffItems", [name for name, _ in LOOKS], SPIN,
                "The six pickup templates of the runner's power-up course, inactive (buttonIndex 0 booster, 1 slowing, "
                "2 speed, 3 whirl, 4 shield, 5 ink; the hostile 1, 3 and 5 dark), copied onto its spots by S10BuffManager.",
                look)
PICKUPS = SET.piece
