"""A road tile's centre line and what is laid along it. A tile starts at its
origin heading +z; its centre line is a chain of straights and arcs, sampled
as frames (position, heading); bands of ground, water or road are cross
sections swept along those frames into one custom mesh each, so a tile that
ends with the cross section the next one starts with joins it without a seam.
Headings are yaws in radians, positive to the right (+x)."""
import math

from .geometry import v
from .objects import mr, obj

STEP = 2.0  # metres between the frames a band is swept through


def straight(length):
    return ("straight", float(length))


def arc(radius, degrees):
    """A bend of `radius` turning `degrees` (positive right, negative left)."""
    return ("arc", float(radius), float(degrees))


def _length(seg):
    return seg[1] if seg[0] == "straight" else seg[1] * math.radians(abs(seg[2]))


def _advance(x, z, h, seg, t):
    """The frame `t` metres into `seg`, which starts at (x, z) heading h."""
    if seg[0] == "straight":
        return x + math.sin(h) * t, z + math.cos(h) * t, h
    k = math.copysign(1.0 / seg[1], seg[2])
    h1 = h + k * t
    return x + (math.cos(h) - math.cos(h1)) / k, z + (math.sin(h1) - math.sin(h)) / k, h1


class Path:
    """A centre line: frame(s) at any distance s along it, its end, and the
    frames every STEP metres (and at every joint of its pieces)."""

    def __init__(self, segments):
        self.segments = list(segments)
        self.length = sum(_length(s) for s in self.segments)

    def frame(self, s):
        x, z, h = 0.0, 0.0, 0.0
        s = max(0.0, min(s, self.length))
        for seg in self.segments:
            n = _length(seg)
            if s <= n:
                return _advance(x, z, h, seg, s)
            x, z, h = _advance(x, z, h, seg, n)
            s -= n
        return x, z, h

    def end(self):
        return self.frame(self.length)

    def stations(self, step=STEP):
        """Distances along the line to sweep through: every `step` metres or
        less, ends included."""
        n = max(1, math.ceil(self.length / step - 1e-9))
        return [self.length * i / n for i in range(n + 1)]

    def point(self, s, offset=0.0, y=0.0):
        """The place `offset` metres right of the line (left when negative) at s."""
        x, z, h = self.frame(s)
        return v(x + math.cos(h) * offset, y, z - math.sin(h) * offset)


def band(path, across, color, step=STEP, **fields):
    """A custom-mesh MeshRenderer swept along `path`: across(s) gives the
    cross section at s as (offset, height) pairs from left to right, the same
    count at every s."""
    verts, idx = [], []
    stations = path.stations(step)
    width = None
    for i, s in enumerate(stations):
        row = across(s)
        if width is None:
            width = len(row)
        elif len(row) != width:
            raise ValueError("a band's cross section changes its point count along the path")
        verts += [path.point(s, o, y) for o, y in row]
        if i:
            a, b = (i - 1) * width, i * width
            for k in range(width - 1):
                idx += [a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1]
    return mr("custom", [1, 1, 1], color, vertices=verts, indices=idx, **fields)


def flecks(spots, color, sides=4, **fields):
    """Small flat shapes (a ripple on water, a leaf, a flower) as one custom
    mesh: spots are (centre, half length, half width, yaw); four sides make
    a diamond, more a rounder one."""
    verts, idx = [], []
    for (x, y, z), hl, hw, yaw in spots:
        base = len(verts)
        for k in range(sides):
            a = 2 * math.pi * k / sides
            f, r = math.cos(a) * hl, math.sin(a) * hw
            verts.append(v(x + math.sin(yaw) * f + math.cos(yaw) * r, y, z + math.cos(yaw) * f - math.sin(yaw) * r))
        for k in range(1, sides - 1):
            idx += [base, base + k, base + k + 1]
    return mr("custom", [1, 1, 1], color, vertices=verts, indices=idx, **fields)


def blades(roots, color, **fields):
    """Upright thin blades (reeds, tall grass) as one custom mesh: roots are
    (foot, height, lean yaw); each blade is a narrow triangle leaning a little."""
    verts, idx = [], []
    for (x, y, z), h, yaw in roots:
        lean = 0.18 * h
        base = len(verts)
        verts += [v(x - 0.05 * math.cos(yaw), y, z + 0.05 * math.sin(yaw)),
                  v(x + 0.05 * math.cos(yaw), y, z - 0.05 * math.sin(yaw)),
                  v(x + math.sin(yaw) * lean, y + h, z + math.cos(yaw) * lean)]
        idx += [base, base + 1, base + 2]
    return mr("custom", [1, 1, 1], color, vertices=verts, indices=idx, **fields)


def sides(path, name, inner, outer, color, y=0.0, drop=-0.45, fall=12.0, **fields):
    """Ground both sides of a road from `inner` to `outer` metres off its
    centre line at height y, then falling `fall` metres further to `drop`
    (the ground that travels with the player); fields go to both meshes (a
    surface's detail)."""
    row = [(inner, y), (outer, y), (outer + fall, drop)]
    return [obj(name + "L", comps=[band(path, lambda s: [(-o, h) for o, h in row[::-1]], color, **fields)]),
            obj(name + "R", comps=[band(path, lambda s: list(row), color, **fields)])]


def beside(path, rng, n, beyond, make, edge=None, height=None, spacing=3.0, taken=None, keep=None):
    """n things beside the line: at a random distance along it and `beyond`
    (min, max) metres past edge(s) (the water's or the road's edge; 0 when
    None; a negative distance is short of it) on a random side, standing at
    height(metres past the edge), at least `spacing` from each other and
    from the places in `taken`, and where keep(place) holds when given;
    make(k, position, side, s) builds the k-th."""
    taken = taken if taken is not None else []
    out = []
    for _ in range(n * 40):
        if len(out) >= n:
            break
        s = rng.uniform(1.0, path.length - 1.0)
        side = rng.choice((-1, 1))
        d = rng.uniform(*beyond)
        p = path.point(s, side * ((edge(s) if edge else 0.0) + d), height(d) if height else 0.0)
        if any(math.dist((p[0], p[2]), (q[0], q[2])) < spacing for q in taken) or (keep and not keep(p)):
            continue
        taken.append(p)
        out.append(make(len(out), p, side, s))
    return out


def facing(path, s, side):
    """The yaw (degrees) that turns something on the `side` (+1 right) of
    the line at s to face the line."""
    return round(math.degrees(path.frame(s)[2]) + (-90 if side > 0 else 90), 2)


def distance_to_polyline(p, pts):
    """Distance on the ground (x, z) from p to the polyline through pts."""
    best = float("inf")
    for a, b in zip(pts, pts[1:]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        ll = dx * dx + dz * dz
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / ll))
        best = min(best, math.hypot(p[0] - a[0] - t * dx, p[2] - a[2] - t * dz))
    if len(pts) == 1:
        best = math.hypot(p[0] - pts[0][0], p[2] - pts[0][2])
    return best
