"""The six effects of the runner course's power-ups, a prefab placed under the
free runner so they go where it goes ("BuffEffects", children Effect0 ...
Effect5 in S10BuffManager.buffs order, all inactive until a power-up shows
its own). In the runner's frame: x right, y up, z forward; the camera looks
from 4.5 m behind, so what trails behind is seen best.

  0 speed trail (加速带)      glowing orange streaks behind, arrows under foot
  1 glow (助力器)             a green-gold aura, a bright ring on the ground
  2 slowing cloud (减速带)     grey-violet puffs round the legs, a cloud above
  3 whirl (龙卷风)            streaks winding up round the runner
  4 shield bubble (防护罩)     a clear blue bubble with a bright rim
  5 ink splash (干扰墨汁)      black blots on the ground and on the runner"""
import math

from .geometry import v
from .objects import Piece, mr, obj

NAME = "BuffEffects"


def speed_trail():
    out = []
    for k, (x, y) in enumerate(((-0.34, 0.45), (0.34, 0.45), (-0.26, 1.15), (0.26, 1.15), (0, 1.65))):
        length = 3.0 - 0.4 * (k % 3)
        out.append(obj("Streak%d" % k, pos=(x, y, -0.45 - length / 2), comps=[
            mr("box", v(0.12, 0.12, length), "#ff6a00d0" if k % 2 else "#ffd23ad0", unlit=True)]))
    for k, z in enumerate((0.9, 1.8, 2.7)):
        for side, yaw in (("L", -40), ("R", 40)):
            x = -0.22 if side == "L" else 0.22
            out.append(obj("Arrow%d%s" % (k, side), pos=(x, 0.03, z), rot=(0, yaw, 0),
                           comps=[mr("box", [0.16, 0.02, 0.64], "#ff8a00", unlit=True)]))
    return out


def glow():
    out = [obj("Aura", pos=(0, 1.0, 0), comps=[mr("sphere", [1.5, 2.3, 1.5], "#b8ff5a55", unlit=True)]),
           obj("Ring", pos=(0, 0.02, 0), comps=[mr("cylinder", [1.9, 0.02, 1.9], "#f4ff9a99", unlit=True)])]
    for k in range(5):
        a = math.radians(72 * k + 18)
        out.append(obj("Mote%d" % k, pos=v(0.8 * math.sin(a), 0.5 + 0.3 * k, 0.8 * math.cos(a)),
                       comps=[mr("sphere", [0.16, 0.16, 0.16], "#fffbd0", unlit=True)]))
    return out


def slowing_cloud():
    out = []
    for k in range(7):
        a = math.radians(360 / 7 * k)
        out.append(obj("Puff%d" % k, pos=v(0.55 * math.sin(a), 0.25, 0.55 * math.cos(a)),
                       comps=[mr("sphere", [0.6, 0.42, 0.6], "#6d6285b0")]))
    for k, (x, z, s) in enumerate(((0, 0, 1.1), (-0.45, 0.1, 0.8), (0.45, -0.1, 0.8))):
        out.append(obj("Cloud%d" % k, pos=(x, 2.45, z), comps=[mr("sphere", [s, s * 0.55, s], "#4f476399")]))
    for k, x in enumerate((-0.35, 0.1, 0.4)):
        out.append(obj("Drip%d" % k, pos=(x, 2.0 - 0.12 * k, 0.05), comps=[mr("capsule", [0.05, 0.2, 0.05], "#7d74a0")]))
    return out


def whirl():
    """Three arms of streaks winding up round the runner, wider as they
    rise, over a ring of dust."""
    out = [obj("Dust", pos=(0, 0.03, 0), comps=[mr("cylinder", [1.6, 0.03, 1.6], "#9c8f7a90")])]
    for arm in range(3):
        for j in range(9):
            t = j / 8
            r, a = 0.5 + 0.8 * t, math.radians(120 * arm + 400 * t)
            out.append(obj("Streak%d_%d" % (arm, j), pos=v(r * math.sin(a), 0.15 + 2.3 * t, r * math.cos(a)),
                           rot=(0, round(math.degrees(a) + 90, 2), 12),
                           comps=[mr("box", v(0.07, 0.07, 0.45 + 0.35 * t), "#6f7f96d0" if j % 2 else "#b5c1d2d0")]))
    return out


def shield_bubble():
    return [obj("Bubble", pos=(0, 1.0, 0), comps=[mr("sphere", [2.1, 2.5, 2.1], "#5fd4ff40", unlit=True)]),
            obj("Rim", pos=(0, 0.03, 0), comps=[mr("cylinder", [2.1, 0.04, 2.1], "#9ae8ffb0", unlit=True)]),
            obj("Band", pos=(0, 1.0, 0), comps=[mr("cylinder", [2.14, 0.05, 2.14], "#d8f7ff80", unlit=True)])]


def ink_splash():
    out = []
    for k, (x, z, s) in enumerate(((-0.9, 0.6, 0.9), (0.8, 1.2, 0.7), (0.3, -1.0, 1.0), (-0.6, -0.5, 0.5), (1.1, -0.3, 0.45))):
        out.append(obj("Splat%d" % k, pos=(x, 0.02, z), comps=[mr("cylinder", v(s, 0.02, s * 0.8), "#0d0f12e6")]))
    for k, (x, y, z, s) in enumerate(((0.18, 1.25, -0.2, 0.26), (-0.2, 0.95, -0.18, 0.2), (0.05, 1.55, -0.16, 0.16),
                                      (-0.24, 0.5, -0.1, 0.14))):
        out.append(obj("Blot%d" % k, pos=(x, y, z), comps=[mr("sphere", [s, s, s * 0.5], "#101216")]))
    return out


# In S10BuffManager.buffs order.
EFFECTS = [("Effect0", speed_trail), ("Effect1", glow), ("Effect2", slowing_cloud),
           ("Effect3", whirl), ("Effect4", shield_bubble), ("Effect5", ink_splash)]

EFFECTS_PIECE = Piece(NAME, obj(NAME, children=[obj(n, active=False, children=parts()) for n, parts in EFFECTS]),
                      "The six power-up effects of the runner course, each inactive until its power-up shows it: "
                      "0 speed trail, 1 glow, 2 slowing cloud, 3 whirl, 4 shield bubble, 5 ink splash; placed under the "
                      "free runner so they follow it.")


def instance():
    return {"prefab": EFFECTS_PIECE.name, "name": NAME}


def links(parent):
    """The manager's buffs: the six under `parent`/BuffEffects."""
    return ["%s/%s/%s" % (parent, NAME, n) for n, _ in EFFECTS]
