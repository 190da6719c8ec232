"""Numbers of a course: rounded vectors, offsets beside a track, headings,
the smooth path the runners follow and scattering things off it."""
import math


def v(*a):
    """A vector rounded to millimetres, as the scene files hold it."""
    return [round(x, 3) for x in a]


def ring(heights, place):
    """A loop of waypoints evenly spaced in angle: place(t) gives (x, z) at
    angle t in radians, heights[i] the height of the i-th."""
    out = []
    for i, y in enumerate(heights):
        x, z = place(2 * math.pi * i / len(heights))
        out.append(v(x, y, z))
    return out


def offset_track(wps, off, looped=True):
    """The waypoints moved `off` metres to the right of travel."""
    out = []
    n = len(wps)
    for i, p in enumerate(wps):
        a = wps[(i - 1) % n] if looped or i > 0 else p
        b = wps[(i + 1) % n] if looped or i < n - 1 else p
        dx, dz = b[0] - a[0], b[2] - a[2]
        l = math.hypot(dx, dz) or 1
        # right of travel: forward (dx,dz) -> right (dz,-dx)
        out.append(v(p[0] + dz / l * off, p[1], p[2] - dx / l * off))
    return out


def yaw_from(a, b):
    """The yaw in degrees that faces from point a to point b, to 0.01."""
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])), 2)


def on_ground(p):
    """A waypoint dropped to y 0 (the mini map's reference points)."""
    return v(p[0], 0, p[2])


def scatter(rng, n, wps, band, ground_y, make, clear, avoid, keep=None):
    """Things off the road: random points at `band` (min, max) distance from a
    random waypoint, at least `avoid` from every running line of `clear` (a
    Clearance) and, when given, where keep(x, z) holds. make(k, position)
    builds the k-th."""
    out = []
    tries = 0
    while len(out) < n and tries < n * 60:
        tries += 1
        i = rng.randrange(len(wps))
        p = wps[i]
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(*band)
        x, z = p[0] + math.cos(a) * d, p[2] + math.sin(a) * d
        if not clear.clear(x, z, avoid) or (keep and not keep(x, z)):
            continue
        out.append(make(len(out), (x, ground_y, z)))
    return out


def _catmull_rom(p0, p1, p2, p3, u):
    """The centripetal Catmull-Rom segment p1 -> p2 at u in [0, 1] (Barry and
    Goldman's evaluation), the curve the engine's PathTrack lays through its
    waypoints."""
    def knot(t, a, b):
        return t + max(math.sqrt(math.dist(a, b)), 1e-4)

    t0 = 0.0
    t1 = knot(t0, p0, p1)
    t2 = knot(t1, p1, p2)
    t3 = knot(t2, p2, p3)
    t = t1 + (t2 - t1) * u

    def mix(a, b, ta, tb):
        return [((tb - t) * x + (t - ta) * y) / (tb - ta) for x, y in zip(a, b)]

    a1, a2, a3 = mix(p0, p1, t0, t1), mix(p1, p2, t1, t2), mix(p2, p3, t2, t3)
    return mix(mix(a1, a2, t0, t2), mix(a2, a3, t1, t3), t1, t2)


def path_points(wps, looped=True, step=1.0):
    """Points about `step` apart along the smooth path through `wps` that the
    runners follow, so scenery can be kept off the road itself rather than
    off the straight lines between waypoints."""
    n = len(wps)

    def at(i):
        if looped:
            return wps[i % n]
        if i < 0:
            return [2 * a - b for a, b in zip(wps[0], wps[1])]
        if i >= n:
            return [2 * a - b for a, b in zip(wps[-1], wps[-2])]
        return wps[i]

    out = []
    for seg in range(n if looped else n - 1):
        p0, p1, p2, p3 = at(seg - 1), at(seg), at(seg + 1), at(seg + 2)
        k = max(4, math.ceil(math.dist(p1, p2) / step))
        out += [_catmull_rom(p0, p1, p2, p3, j / k) for j in range(k)]
    out.append(list(wps[0] if looped else wps[-1]))
    return out


class Clearance:
    """The ground plan of the roads that scenery keeps away from: points along
    each road's running line, bucketed so a distance is quick to ask."""
    CELL = 16.0

    def __init__(self, *paths):
        self.cells = {}
        for path in paths:
            for p in path:
                self.cells.setdefault(self._key(p[0], p[2]), []).append((p[0], p[2]))

    def _key(self, x, z):
        return (math.floor(x / self.CELL), math.floor(z / self.CELL))

    def distance(self, x, z, within):
        """The distance from (x, z) to the nearest running line, or `within`
        when none is closer."""
        best = within
        cx, cz = self._key(x, z)
        reach = math.ceil(within / self.CELL)
        for i in range(cx - reach, cx + reach + 1):
            for j in range(cz - reach, cz + reach + 1):
                for px, pz in self.cells.get((i, j), ()):
                    best = min(best, math.hypot(x - px, z - pz))
        return best

    def clear(self, x, z, distance):
        return self.distance(x, z, distance) >= distance
