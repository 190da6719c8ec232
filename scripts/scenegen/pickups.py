"""The pickup templates of the boat courses, one prefab holding six inactive
looks, one per power-up (BuffRotate.buttonIndex 0..5 on the boat course:
speed, slow, booster, ink, shield, ice). Each floats on a ring on the water
with its sign above, drawn at twice its modelled size (about 1.2 m across) so
that it reads from the boat's camera some way ahead: the friendly ones (0, 2, 4)
bright and glowing, the hostile ones (1, 3, 5) dark. The route follower
copies one onto a route point, so a look's origin is the point on the water."""
from .objects import mr, obj
from .pickup_set import PickupSet

LIFT = 0.55  # the sign's centre above the water, before the look's scale
SCALE = 2.0  # of each look's drawing (the copy's own scale is set to 1 when laid)


def float_ring(color, top):
    return [obj("Float", pos=(0, 0.04, 0), comps=[mr("cylinder", [0.62, 0.08, 0.62], color)]),
            obj("FloatTop", pos=(0, 0.09, 0), comps=[mr("cylinder", [0.44, 0.02, 0.44], top)])]


def speed_sign():
    glow = "#ffe27a"
    return [obj("Core", pos=(0, LIFT, 0), comps=[mr("sphere", [0.22, 0.22, 0.22], "#fff6c8", unlit=True)]),
            obj("ChevronL", pos=(-0.1, LIFT, 0), rot=(0, 0, 40), comps=[mr("box", [0.08, 0.34, 0.08], glow, unlit=True)]),
            obj("ChevronR", pos=(0.1, LIFT, 0), rot=(0, 0, -40), comps=[mr("box", [0.08, 0.34, 0.08], glow, unlit=True)])]


def slow_sign():
    return [obj("Shell", pos=(0, LIFT, 0), comps=[mr("sphere", [0.4, 0.4, 0.3], "#3b2657")]),
            obj("Swirl", pos=(0, LIFT, 0), rot=(90, 0, 0), comps=[mr("cylinder", [0.46, 0.06, 0.46], "#5e3f86")])]


def booster_sign():
    return [obj("Leaf", pos=(0, LIFT, 0), rot=(0, 0, 25), comps=[mr("sphere", [0.2, 0.5, 0.08], "#6dff8a", unlit=True)]),
            obj("Vein", pos=(0, LIFT, 0.04), rot=(0, 0, 25), comps=[mr("box", [0.03, 0.42, 0.02], "#f4fff4", unlit=True)])]


def ink_sign():
    return [obj("Drop", pos=(0, LIFT - 0.05, 0), comps=[mr("sphere", [0.36, 0.36, 0.36], "#1b1e23")]),
            obj("Tip", pos=(0, LIFT + 0.16, 0), comps=[mr("sphere", [0.16, 0.22, 0.16], "#1b1e23")]),
            obj("Shine", pos=(0.08, LIFT, 0.16), comps=[mr("sphere", [0.06, 0.08, 0.03], "#4a505a")])]


def shield_sign():
    return [obj("Disc", pos=(0, LIFT, 0), rot=(90, 0, 0), comps=[mr("cylinder", [0.5, 0.08, 0.5], "#4fd2ff", unlit=True)]),
            obj("CrossV", pos=(0, LIFT, 0.05), comps=[mr("box", [0.08, 0.34, 0.03], "#ffffff", unlit=True)]),
            obj("CrossH", pos=(0, LIFT, 0.05), comps=[mr("box", [0.3, 0.08, 0.03], "#ffffff", unlit=True)])]


def ice_sign():
    return [obj("Crystal", pos=(0, LIFT, 0), rot=(35, 45, 0), comps=[mr("box", [0.3, 0.3, 0.3], "#1d3b5a")]),
            obj("Frost", pos=(0, LIFT, 0), rot=(0, 45, 35), comps=[mr("box", [0.22, 0.22, 0.22], "#2c5478")])]


# buttonIndex order: name, float colour, sign.
LOOKS = [("BuffSpeed", "#ff9f1a", speed_sign), ("BuffSlow", "#2a1c3d", slow_sign),
         ("BuffBooster", "#2ecc71", booster_sign), ("BuffInk", "#15171b", ink_sign),
         ("BuffShield", "#1e9be0", shield_sign), ("BuffIce", "#17304a", ice_sign)]
HOSTILE = (1, 3, 5)


def look(index):
    _, ring, sign = LOOKS[index]
    return [obj("Look", scale=[SCALE, SCALE, SCALE],
                children=float_ring(ring, "#4a4f57" if index in HOSTILE else "#f4f7fb") + sign())]


# The power-up screen's buffItems are its links().
SET = PickupSet("BoatPickups", "BoatPickups", [name for name, _, _ in LOOKS], 180,
                "The six pickup templates of the boat courses, inactive (buttonIndex 0 speed, 1 slow, 2 booster, "
                "3 ink, 4 shield, 5 ice; the hostile 1, 3 and 5 dark), copied onto route points by the route follower.",
                look)
PICKUPS = SET.piece
