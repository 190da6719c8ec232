"""Where water meets land round a lake or a lagoon: flat rings that follow
its edge, a pale line of foam lapping over it and a strip of darker wet sand
beyond it. radius_at(angle) is the edge's distance from the water's middle in
the direction `angle` (x = cos, z = sin)."""
import math

from .geometry import v
from .objects import mr, obj

FOAM = "#e3f1ef"
RING_POINTS = 120


def annulus(radius_at, inner, outer, y, n=RING_POINTS):
    """A flat ring facing up from `inner` metres inside the edge to `outer`
    metres outside it, at height y: the vertices and triangles of a custom
    mesh."""
    verts, idx = [], []
    for k in range(n):
        t = 2 * math.pi * k / n
        r = radius_at(t)
        verts += [v((r - inner) * math.cos(t), y, (r - inner) * math.sin(t)),
                  v((r + outer) * math.cos(t), y, (r + outer) * math.sin(t))]
    for k in range(n):
        i, o, i1, o1 = 2 * k, 2 * k + 1, 2 * ((k + 1) % n), 2 * ((k + 1) % n) + 1
        idx += [i, o1, o, i, i1, o1]
    return {"vertices": verts, "indices": idx}


def disc(radius_at, y, n=RING_POINTS):
    """A flat disc facing up out to the edge, at height y."""
    verts = [v(0, y, 0)] + [v(radius_at(t) * math.cos(t), y, radius_at(t) * math.sin(t))
                            for t in (2 * math.pi * k / n for k in range(n))]
    idx = []
    for k in range(n):
        idx += [0, 1 + (k + 1) % n, 1 + k]
    return {"vertices": verts, "indices": idx}


def ellipse(rx, rz):
    """radius_at of an ellipse of half widths rx (along x) and rz (along z)."""
    return lambda t: 1 / math.sqrt((math.cos(t) / rx) ** 2 + (math.sin(t) / rz) ** 2)


def sphere_waterline(w, d, depth, segments=12, rings=6):
    """radius_at of where the engine's sphere of `segments` round and `rings`
    from pole to pole, sized (w, _, d), cuts the water `depth` of its own
    height (0 to 1) above its foot: the straight-sided outline it shows."""
    y = depth - 0.5
    lat = [(0.5 * math.sin(math.pi * r / rings), -0.5 * math.cos(math.pi * r / rings)) for r in range(rings + 1)]
    (r0, y0), (r1, y1) = next((a, b) for a, b in zip(lat, lat[1:]) if a[1] <= y <= b[1])
    rho = r0 + (r1 - r0) * (y - y0) / (y1 - y0)
    step = 2 * math.pi / segments

    def radius_at(t):
        u = math.atan2(math.sin(t) / d, math.cos(t) / w)  # the direction in the unscaled sphere
        r = rho * math.cos(step / 2) / math.cos((u % step) - step / 2)
        return math.hypot(w * r * math.cos(u), d * r * math.sin(u))
    return radius_at


def waterline(name, radius_at, water_y, land_y, wet_color, land_outside=True, foam=FOAM):
    """The foam lying along the edge, 0.9 m over the water and 0.6 m onto the
    land, a few centimetres above both, and beyond it a 2.5 m strip of wet
    sand just above the land (none without wet_color). With land_outside the land lies outside the edge
    (a lake); else inside it (a sand bar in the sea)."""
    foam_in, foam_out = (0.9, 0.6) if land_outside else (0.6, 0.9)
    wet_in, wet_out = (-0.6, 3.1) if land_outside else (3.1, -0.6)
    out = [obj(name + "Foam", comps=[mr("custom", [1, 1, 1], foam, detail="water",
                                        **annulus(radius_at, foam_in, foam_out, max(water_y, land_y) + 0.04))])]
    if wet_color:  # a flat strip: only where the land beside the water is flat too
        out.insert(0, obj(name + "WetSand", comps=[mr("custom", [1, 1, 1], wet_color, detail="sand",
                                                     **annulus(radius_at, wet_in, wet_out, land_y + 0.02))]))
    return out


def luma(color):
    """The brightness of a colour "#rrggbb" (0..255)."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return 0.3 * r + 0.59 * g + 0.11 * b
