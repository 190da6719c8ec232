"""Road tile templates of the endless scenes: inactive objects the tile
generators copy, each ending in its end marker "CubeEnd" (where the next tile
starts, turned as the road runs there) and, for the route follower, carrying
its route "模块/RoadPoints_路线点" whose points are its children."""
import math

from .geometry import v
from .objects import obj

ROUTE_PATH = "模块/RoadPoints_路线点"
POINT_SPACING = 4.0  # metres between route points, about


def route_points(path, y, spacing=POINT_SPACING, offset=None):
    """The route through a tile: points every `spacing` metres or so along
    the centre line, the first one step in and the last at the end;
    offset(s), when given, moves each point sideways (0 at both ends)."""
    n = max(1, round(path.length / spacing))
    pts = []
    for k in range(1, n + 1):
        s = path.length * k / n
        pts.append(path.point(s, offset(s) if offset else 0.0, y))
    return pts


def end_marker(path, y=0.0):
    x, z, h = path.end()
    return obj("CubeEnd", pos=(x, y, z), rot=(0, round(math.degrees(h), 3), 0))


def tile(parent, name, path, parts, route=None):
    """A tile template under the object at `parent` (a scene path), kept
    inactive: its parts, the end marker and, when `route` is given, the
    route object with those points."""
    me = "%s/%s" % (parent, name)
    children = list(parts) + [end_marker(path)]
    if route is not None:
        holder = "%s/%s" % (me, ROUTE_PATH)
        points = [obj("P%d" % k, pos=p) for k, p in enumerate(route)]
        rp = {"type": "RoadPoints", "points": ["%s/P%d" % (holder, k) for k in range(len(route))], "parRoot": me}
        children.append(obj("模块", children=[obj("RoadPoints_路线点", comps=[rp], children=points)]))
    return obj(name, active=False, children=children)


def template_paths(parent, names):
    return ["%s/%s" % (parent, n) for n in names]


def polyline_length(pts):
    return sum(math.dist((a[0], a[2]), (b[0], b[2])) for a, b in zip(pts, pts[1:]))


def route_of(template):
    """The route points (positions) of a template made by tile()."""
    holder = next(c for c in template.get("children", []) if c["name"] == "模块")
    return [p["position"] for p in holder["children"][0].get("children", [])]


__all__ = ["ROUTE_PATH", "route_points", "end_marker", "tile", "template_paths", "route_of", "v"]
