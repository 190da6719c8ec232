"""Buildings the endless scenes place by a river or a road: houses of a few
kinds on a plinth, each with a roof, a door, rows of windows set in as darker
insets, and a hanging lantern."""
import math
import random

from .geometry import v
from .objects import mr, obj

PLINTH = "#8e8e8e"
DOOR = "#5d4037"
GLASS = "#3e4a57"
FRAME = "#fbf8f1"
FLOOR = 2.9  # the height of a storey
KINDS = ("gable", "flat", "hipped")
# A hipped roof in a unit box: eaves at y -0.5 round the whole base, a ridge
# along x at the top, half the house's width long.
HIPPED = {"vertices": [v(-0.5, -0.5, -0.5), v(0.5, -0.5, -0.5), v(0.5, -0.5, 0.5), v(-0.5, -0.5, 0.5),
                       v(-0.25, 0.5, 0), v(0.25, 0.5, 0)],
          "indices": [3, 2, 5, 3, 5, 4, 1, 0, 4, 1, 4, 5, 0, 3, 4, 2, 1, 5]}


def lantern():
    return [obj("Post", pos=(0, -0.85, 0), comps=[mr("cylinder", [0.08, 1.7, 0.08], "#4e342e")]),
            obj("Light", pos=(0, 0.2, 0), comps=[mr("sphere", [0.38, 0.46, 0.38], "#ff3d2e", unlit=True)]),
            obj("Cap", pos=(0, 0.46, 0), comps=[mr("cylinder", [0.26, 0.06, 0.26], "#2b2b2b")])]


def window(name, pos, facing_x=False):
    """A window set into a wall: a pale frame with the dark glass a little
    proud of it, on a front wall (facing +z) or a side wall (facing x)."""
    frame, glass = ([0.06, 1.05, 0.95], [0.08, 0.85, 0.75]) if facing_x else ([0.95, 1.05, 0.06], [0.75, 0.85, 0.08])
    return obj(name, pos=pos, children=[obj("Frame", comps=[mr("box", frame, FRAME)]),
                                        obj("Glass", comps=[mr("box", glass, GLASS)])])


def window_rows(w, d, floors, per_row, base):
    """Rows of windows, one a storey: `per_row` across the front (the
    ground floor's middle left for the door) and one on each side wall."""
    out = []
    for f in range(floors):
        y = base + f * FLOOR + FLOOR * 0.55
        for k in range(per_row):
            x = (k - (per_row - 1) / 2) * w / per_row
            if f == 0 and abs(x) < 0.8:
                continue  # the door's place
            out.append(window("Window%d_%d" % (f, k), (x, y, d / 2 + 0.03)))
        for side in (-1, 1):
            out.append(window("Side%d_%s" % (f, "LR"[side > 0]), (side * (w / 2 + 0.03), y, 0), facing_x=True))
    return out


def door(d, base, canopy=None):
    """A door in the middle of the front, in its frame, and over it a small
    canopy in `canopy`'s colour."""
    parts = [obj("DoorFrame", pos=(0, base + 1.1, d / 2 + 0.02), comps=[mr("box", [1.35, 2.25, 0.06], FRAME)]),
             obj("Door", pos=(0, base + 1.05, d / 2 + 0.05), comps=[mr("box", [1.1, 2.1, 0.06], DOOR)])]
    if canopy:
        parts.append(obj("Canopy", pos=(0, base + 2.45, d / 2 + 0.45), rot=(12, 0, 0),
                         comps=[mr("box", [1.9, 0.1, 0.9], canopy)]))
    return parts


def gable_roof(w, d, top, wall, roof):
    pitch = 29.0  # the gable: a diamond as wide as the house, squashed to this slope
    rise = w / 2 * math.tan(math.radians(pitch))
    slab = w / 2 / math.cos(math.radians(pitch)) + 0.6
    slabs = [obj("Roof" + "LR"[k], rot=(0, 0, pitch * (1 - 2 * k)),
                 pos=((k * 2 - 1) * w / 4, top + rise / 2 + 0.1, 0), comps=[mr("box", v(slab, 0.18, d + 0.9), roof)])
             for k in range(2)]
    return [obj("Gable", pos=(0, top, 0), scale=[1, round(math.tan(math.radians(pitch)), 3), 1], children=[
        obj("Fill", rot=(0, 0, 45), comps=[mr("box", v(w * 0.7071, w * 0.7071, d - 0.02), wall, detail="paving")])]), *slabs]


def flat_roof(w, d, top, roof):
    """A flat roof with a parapet round its rim."""
    out = [obj("Roof", pos=(0, top + 0.1, 0), comps=[mr("box", v(w + 0.3, 0.2, d + 0.3), roof)])]
    for k, (x, z, sx, sz) in enumerate(((0, d / 2, w + 0.3, 0.2), (0, -d / 2, w + 0.3, 0.2),
                                        (w / 2, 0, 0.2, d + 0.3), (-w / 2, 0, 0.2, d + 0.3))):
        out.append(obj("Parapet%d" % k, pos=(x, top + 0.45, z), comps=[mr("box", v(sx, 0.5, sz), roof)]))
    return out


def hipped_roof(w, d, top, roof):
    rise = min(w, d) * 0.45
    return [obj("Roof", pos=(0, top + rise / 2, 0), comps=[mr("custom", v(w + 1.0, rise, d + 1.0), roof, **HIPPED)]),
            obj("Eaves", pos=(0, top + 0.05, 0), comps=[mr("box", v(w + 0.4, 0.12, d + 0.4), roof)])]


def house(name, pos, yaw, rng, wall="#f2efe8", roof="#3b3f45", lantern_lit=True):
    """A house of random size and kind, its door and windows on its front
    (+z), which `yaw` turns to face the water or the road. The kind comes from
    the house's own name and place, so `rng`'s sequence (and whatever the
    caller places after it) stays as it was."""
    w, d, h = rng.uniform(5, 7), rng.uniform(4.5, 6), rng.uniform(3.2, 4.4)
    kind = random.Random("%s %.1f %.1f" % (name, pos[0], pos[2])).choice(KINDS)
    base = 0.5
    floors = 2 if kind == "flat" else 1
    h = max(h, floors * FLOOR + 0.4)
    top = base + h
    parts = [obj("Base", pos=(0, 0.25, 0), comps=[mr("box", v(w + 0.3, 0.5, d + 0.3), PLINTH, detail="rock")]),
             obj("Walls", pos=(0, base + h / 2, 0), comps=[mr("box", v(w, h, d), wall, detail="paving")])]
    if kind == "gable":
        parts += gable_roof(w, d, top, wall, roof)
    elif kind == "flat":
        parts += flat_roof(w, d, top, roof)
    else:
        parts += hipped_roof(w, d, top, roof)
    parts += door(d, base, canopy=roof if kind == "flat" else None)
    parts += window_rows(w, d, floors, 3, base)
    if lantern_lit:
        parts.append(obj("Lantern", pos=(w / 2 - 0.4, base + min(h, FLOOR) - 0.5, d / 2 + 0.45), children=lantern()[1:]))
    return obj(name, pos=pos, rot=(0, yaw, 0), children=parts)
