"""Buildings the endless scenes place by a river or a road: a house with a
gable roof and a hanging lantern."""
import math

from .geometry import v
from .objects import mr, obj


def lantern():
    return [obj("Post", pos=(0, -0.85, 0), comps=[mr("cylinder", [0.08, 1.7, 0.08], "#4e342e")]),
            obj("Light", pos=(0, 0.2, 0), comps=[mr("sphere", [0.38, 0.46, 0.38], "#ff3d2e", unlit=True)]),
            obj("Cap", pos=(0, 0.46, 0), comps=[mr("cylinder", [0.26, 0.06, 0.26], "#2b2b2b")])]


def house(name, pos, yaw, rng, wall="#f2efe8", roof="#3b3f45", lantern_lit=True):
    """A house of random size with a gable roof, its door and windows on its
    front (+z), which `yaw` turns to face the water or the road."""
    w, d, h = rng.uniform(5, 7), rng.uniform(4.5, 6), rng.uniform(3.2, 4.4)
    top = 0.5 + h
    pitch = 29.0  # the gable: a diamond as wide as the house, squashed to this slope
    rise = w / 2 * math.tan(math.radians(pitch))
    slab = w / 2 / math.cos(math.radians(pitch)) + 0.6
    slabs = [obj("Roof" + "LR"[k], rot=(0, 0, pitch * (1 - 2 * k)),
                 pos=((k * 2 - 1) * w / 4, top + rise / 2 + 0.1, 0), comps=[mr("box", v(slab, 0.18, d + 0.9), roof)])
             for k in range(2)]
    parts = [obj("Base", pos=(0, 0.25, 0), comps=[mr("box", v(w + 0.3, 0.5, d + 0.3), "#8e8e8e")]),
             obj("Walls", pos=(0, 0.5 + h / 2, 0), comps=[mr("box", v(w, h, d), wall)]),
             obj("Gable", pos=(0, top, 0), scale=[1, round(math.tan(math.radians(pitch)), 3), 1], children=[
                 obj("Fill", rot=(0, 0, 45), comps=[mr("box", v(w * 0.7071, w * 0.7071, d - 0.02), wall)])]),
             *slabs,
             obj("Door", pos=(0, 0.5 + 1.05, d / 2 + 0.02), comps=[mr("box", [1.1, 2.1, 0.06], "#5d4037")]),
             obj("WindowL", pos=(-w / 3.2, 0.5 + h * 0.62, d / 2 + 0.02), comps=[mr("box", [1.0, 0.9, 0.06], "#4e342e")]),
             obj("WindowR", pos=(w / 3.2, 0.5 + h * 0.62, d / 2 + 0.02), comps=[mr("box", [1.0, 0.9, 0.06], "#4e342e")])]
    if lantern_lit:
        parts.append(obj("Lantern", pos=(w / 2 - 0.4, 0.5 + h - 0.5, d / 2 + 0.45), children=lantern()[1:]))
    return obj(name, pos=pos, rot=(0, yaw, 0), children=parts)
