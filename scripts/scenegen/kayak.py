"""The player's boat of the boat courses: "PlayerBoat", carried by the route
follower, holding the kayak "pht皮划艇" with its paddler, the two looks that
BoatMoveState swaps ("boat运动" under way: a wake and a bow wave; "boat停止"
at rest: rings on still water), the camera rig and the ground that travels
along. The kayak is a bit larger than life (4.6 m) so it reads from the
chase camera 15 to 19 m behind.

The paddler's joints carry the names CharacterAnimDriver moves (Body,
Body/Torso, .../ShoulderL|R/ElbowL|R), so its Animator's "Speed" drives
the arms: they swing in turn, each hand holding half of the paddle, whose
blades sweep alternately along the hull. It sits in the cockpit, so it has
no legs and nothing builds a runner over it (CharacterModel is not on it)."""
import math

from .endless import camera_rig, far_ground
from .geometry import v
from .objects import mr, obj

HALF_LENGTH = 2.3
HALF_BEAM = 0.42
HULL = "#ff5722"
SKIN = "#f0c8a0"


def hull_mesh():
    """A pointed hull: at each station along z a loop keel, chine, deck edge,
    deck ridge, deck edge, chine; the deck rises toward the ends."""
    stations = 16
    verts, idx = [], []
    for i in range(stations + 1):
        z = -HALF_LENGTH + 2 * HALF_LENGTH * i / stations
        t = z / HALF_LENGTH
        w = HALF_BEAM * max(0.0, 1 - t * t) ** 0.6
        deck = 0.22 + 0.1 * t * t
        verts += [v(0, -0.1 + 0.08 * t * t, z), v(-0.95 * w, 0.03, z), v(-w, deck - 0.04, z),
                  v(0, deck + 0.03, z), v(w, deck - 0.04, z), v(0.95 * w, 0.03, z)]
        if i:
            a, b = (i - 1) * 6, i * 6
            for k in range(6):
                k1 = (k + 1) % 6
                idx += [a + k, b + k, b + k1, a + k, b + k1, a + k1]
    return mr("custom", [1, 1, 1], HULL, vertices=verts, indices=idx)


def ring_mesh(rx, rz, width, color, y=0.03, steps=28):
    """A flat elliptic ring round the origin (ripples on still water)."""
    verts, idx = [], []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        c, s = math.cos(a), math.sin(a)
        verts += [v(rx * s, y, rz * c), v((rx + width) * s, y, (rz + width) * c)]
        j = (i + 1) % steps
        idx += [2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1]
    return mr("custom", [1, 1, 1], color, vertices=verts, indices=idx)


def paddle_half(side):
    """Half the paddle, from the hand out to one blade, in the elbow's frame:
    out to the side and down toward the water (the forearm points forward
    while paddling), the blade upright across the stroke."""
    x = -1 if side == "L" else 1
    d = (x * 0.876, 0, -0.482)
    rot = (0, 28.8 * x, -90 * x)
    hand = (0, -0.31, 0)
    at = lambda r: tuple(hand[k] + d[k] * r for k in range(3))  # noqa: E731
    return [obj("Shaft" + side, pos=at(0.62), rot=rot, comps=[mr("cylinder", [0.045, 1.24, 0.045], "#263238")]),
            obj("Blade" + side, pos=at(1.22), rot=rot, comps=[mr("box", [0.05, 0.46, 0.2], "#ffeb3b")])]


def arm(side):
    x = -1 if side == "L" else 1
    elbow = obj("Elbow" + side, pos=(0, -0.3, 0), children=[
        obj("Forearm" + side, pos=(0, -0.14, 0), comps=[mr("capsule", [0.085, 0.32, 0.085], SKIN)]),
        obj("Hand" + side, pos=(0, -0.31, 0), comps=[mr("sphere", [0.09, 0.1, 0.09], SKIN)])] + paddle_half(side))
    return obj("Shoulder" + side, pos=(x * 0.23, 0.44, 0), children=[
        obj("UpperArm" + side, pos=(0, -0.15, 0), comps=[mr("capsule", [0.11, 0.36, 0.11], "#1565c0")]), elbow])


def paddler():
    torso = obj("Torso", pos=(0, 0.06, 0), rot=(8, 0, 0), children=[
        obj("Belly", pos=(0, 0.12, 0), comps=[mr("capsule", [0.3, 0.3, 0.22], "#1565c0")]),
        obj("Vest", pos=(0, 0.32, 0), comps=[mr("box", [0.42, 0.34, 0.26], "#ffc400")]),
        obj("Neck", pos=(0, 0.5, 0), comps=[mr("cylinder", [0.09, 0.08, 0.09], SKIN)]),
        obj("Head", pos=(0, 0.63, 0.01), comps=[mr("sphere", [0.22, 0.25, 0.23], SKIN)], children=[
            obj("Helmet", pos=(0, 0.05, -0.01), comps=[mr("sphere", [0.25, 0.2, 0.26], "#e53935")])]),
        arm("L"), arm("R")])
    body = obj("Body", pos=(0, 0.16, 0), children=[
        obj("Seat", pos=(0, 0.02, 0), comps=[mr("box", [0.34, 0.12, 0.26], "#1565c0")]), torso])
    return obj("Paddler", pos=(0, 0.12, -0.15), comps=[{"type": "Animator"}, {"type": "CharacterAnimDriver"}],
               children=[body])


def kayak():
    return obj("pht皮划艇", children=[
        obj("Hull", comps=[hull_mesh()]),
        obj("Coaming", pos=(0, 0.27, -0.15), comps=[mr("cylinder", [0.62, 0.04, 1.1], "#37474f")]),
        obj("Cockpit", pos=(0, 0.29, -0.15), comps=[mr("cylinder", [0.52, 0.03, 0.95], "#15191d")]),
        obj("BowStripe", pos=(0, 0.27, 1.45), comps=[mr("box", [0.05, 0.03, 1.3], "#ffffff")]),
        obj("SternStripe", pos=(0, 0.27, -1.6), comps=[mr("box", [0.05, 0.03, 1.1], "#ffffff")]),
        paddler()])


def moving_look():
    foam = "#eef8ffb8"
    return obj("boat运动", children=[
        obj("WakeL", pos=(-0.75, 0.03, -5.0), rot=(0, 12, 0), comps=[mr("box", [0.22, 0.02, 6.0], foam)]),
        obj("WakeR", pos=(0.75, 0.03, -5.0), rot=(0, -12, 0), comps=[mr("box", [0.22, 0.02, 6.0], foam)]),
        obj("Trail", pos=(0, 0.025, -3.4), comps=[mr("box", [0.34, 0.02, 2.2], "#e6f4fb66")]),
        obj("BowWaveL", pos=(-0.28, 0.04, 2.0), rot=(0, -30, 0), comps=[mr("box", [0.14, 0.03, 0.9], foam)]),
        obj("BowWaveR", pos=(0.28, 0.04, 2.0), rot=(0, 30, 0), comps=[mr("box", [0.14, 0.03, 0.9], foam)])])


def resting_look():
    return obj("boat停止", active=False, children=[
        obj("RippleInner", comps=[ring_mesh(0.9, 2.8, 0.12, "#eef8ff99")]),
        obj("RippleOuter", comps=[ring_mesh(1.6, 3.7, 0.1, "#eef8ff66")])])


def player_boat(sky_top, sky_horizon, ground):
    """PlayerBoat at the first tile's start, facing along it."""
    return obj("PlayerBoat", comps=[
        {"type": "RoadPointMove"},
        {"type": "BoatMoveState", "boat停止": "PlayerBoat/boat停止", "boat运动": "PlayerBoat/boat运动"}],
        children=[kayak(), moving_look(), resting_look(), camera_rig(sky_top, sky_horizon), far_ground(ground)])


PADDLER_ANIMATOR = "PlayerBoat/pht皮划艇/Paddler#Animator"
