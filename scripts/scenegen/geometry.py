"""Numbers of a course: rounded vectors, offsets beside a track, headings and
scattering things off the road."""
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


def start_zone(wps):
    """The footprint zone over the first stretch of a track: its middle, facing along it."""
    return {"pos": v(*[(wps[0][k] + wps[1][k]) / 2 for k in range(3)]), "yaw": yaw_from(wps[0], wps[1])}


def scatter(rng, n, wps, band, ground_y, make, avoid=6.0, centre=(0, 0), rmin=None, rmax=None):
    """Things off the road: random points at `band` (min, max) distance from a
    random waypoint, at least `avoid` from every waypoint and, when given,
    between rmin and rmax from `centre`. make(k, position) builds the k-th."""
    out = []
    tries = 0
    while len(out) < n and tries < n * 60:
        tries += 1
        i = rng.randrange(len(wps))
        p = wps[i]
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(*band)
        x, z = p[0] + math.cos(a) * d, p[2] + math.sin(a) * d
        near = min(math.hypot(x - q[0], z - q[2]) for q in wps)
        if near < avoid:
            continue
        r = math.hypot(x - centre[0], z - centre[1])
        if rmin is not None and r < rmin:
            continue
        if rmax is not None and r > rmax:
            continue
        out.append(make(len(out), (x, ground_y, z)))
    return out
