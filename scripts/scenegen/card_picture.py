"""A home card's picture of a course, drawn from the course's own scene: every
mesh of the scene (prefab instances expanded) seen straight from above, the
highest surface of each cell winning, on a small grid fitted round the
course's tracks. The grid becomes UI plates, neighbouring cells of one colour
merged into rectangles, so the picture is plain scene data: written with the
scenes and checked with them, the same on every machine."""
import json
import math
import os

from .objects import PLACEMENT_DEFAULTS

COLS, ROWS = 57, 28  # cells of the picture
ROUND_MESHES = ("sphere", "cylinder", "capsule", "cone", "shadow")


def prefab_templates(pieces):
    """{name: template} of every prefab: the generated pieces, and the files
    of those kept by hand."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "prefabs")
    out = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                out[name[:-5]] = json.load(f)
    for piece in pieces:
        out[piece.name] = piece.template
    return out


def _find(o, path):
    for part in path.split("/"):
        o = next((c for c in o.get("children", []) if c.get("name") == part), None)
        if o is None:
            return None
    return o


def expand(o, templates):
    """The object an entry stands for: a prefab instance as its template with
    the instance's placement, overrides and own children and components."""
    if "prefab" not in o:
        return o
    t = templates.get(o["prefab"])
    if t is None:
        return {"name": o.get("name", "")}
    whole = json.loads(json.dumps(t))
    for key in PLACEMENT_DEFAULTS:
        if key in o:
            whole[key] = o[key]
    for key, value in o.get("overrides", {}).items():
        path, _, comp = key.partition("#")
        target = whole if path in ("", ".") else _find(whole, path)
        if target is None:
            continue
        if comp:
            c = next((c for c in target.get("components", []) if c["type"] == comp), None)
            if c is not None:
                c.update(value)
        else:
            target.update(value)
    whole["components"] = whole.get("components", []) + o.get("components", [])
    whole["children"] = whole.get("children", []) + o.get("children", [])
    return whole


def _rotation(deg):
    """R = Ry·Rx·Rz of Euler degrees, as the engine applies them."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return _mul(_mul(ry, rx), rz)


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


class _Place:
    """A world transform: point = origin + basis · local."""

    def __init__(self, basis=None, origin=(0, 0, 0)):
        self.basis = basis or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.origin = origin

    def child(self, o):
        s = o.get("scale", [1, 1, 1])
        r = _rotation(o.get("rotation", [0, 0, 0]))
        local = [[r[i][j] * s[j] for j in range(3)] for i in range(3)]
        return _Place(_mul(self.basis, local), self.point(o.get("position", [0, 0, 0])))

    def point(self, p):
        return tuple(self.origin[i] + sum(self.basis[i][k] * p[k] for k in range(3)) for i in range(3))


def _shapes(o, place, templates, out, tracks, group=0, groups=None):
    """Collects (colour, world triangles, group) of every mesh under `o`, and
    the waypoints of every track; skips screens and the characters. Group 0
    is what the scene shows; each hidden subtree is a group of its own."""
    groups = groups if groups is not None else [0]
    o = expand(o, templates)
    comps = o.get("components", [])
    if any(c["type"] in ("Canvas", "CharacterModel") for c in comps):
        return
    if group == 0 and not o.get("active", True):
        groups[0] += 1
        group = groups[0]
    here = place.child(o)
    for c in comps:
        if c["type"] == "StadiumBuilder":
            line, band = _stadium(c, here)
            tracks.append(line)
            out.append((TARTAN, band, group))
        if c["type"] == "PathTrack" and c.get("waypoints"):
            tracks.append([here.point(w) for w in c["waypoints"]])
        if c["type"] == "MeshRenderer" and c.get("color") and c.get("visible", True):
            tris = _triangles(c, here, o)
            if tris:
                out.append((c["color"], tris, group))
    for ch in o.get("children", []):
        _shapes(ch, here, templates, out, tracks, group, groups)


TARTAN = "#bd4a33"


def _stadium(c, place):
    """A stadium's lanes, which its builder lays at run time: the middle line
    (two straights along z joined by half circles) and the band of lanes."""
    width = c.get("lanes", 8) * c.get("laneWidth", 1.22)
    r, half = c.get("innerRadius", 36.5) + width / 2, c.get("straight", 84.39) / 2
    pts = [(r * math.cos(a), 0, half + r * math.sin(a)) for a in (math.pi * k / 12 for k in range(13))]
    pts += [(r * math.cos(a), 0, -half + r * math.sin(a)) for a in (math.pi * (1 + k / 12) for k in range(13))]
    line = [place.point(p) for p in pts]
    return line, _track_ribbon(line, width, 0)


def _triangles(mr, place, o):
    mesh, size = mr.get("mesh"), mr.get("size", [1, 1, 1])
    if mesh == "custom":
        try:
            vs, idx = (json.loads(mr[k]) if isinstance(mr.get(k), str) else mr[k] for k in ("vertices", "indices"))
        except (KeyError, ValueError, TypeError):
            return []
        world = [place.point([p[i] * size[i] for i in range(3)]) for p in vs]  # size scales it, as in the game
        return [(world[idx[k]], world[idx[k + 1]], world[idx[k + 2]]) for k in range(0, len(idx) - 2, 3)]
    if mesh == "ribbon":
        track = next((c for c in o.get("components", []) if c["type"] == "PathTrack"), None)
        wps = track.get("waypoints") if track else None
        if not wps:
            return []
        return _track_ribbon([place.point(w) for w in wps], mr.get("width", 10), 0, mr.get("loop", False))
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2 if len(size) > 2 else size[0] / 2
    if mesh == "plane":
        hy = 0
    if mesh in ROUND_MESHES:
        ring = [(hx * math.cos(a * math.pi / 6), hy, hz * math.sin(a * math.pi / 6)) for a in range(12)]
    else:
        ring = [(-hx, hy, -hz), (hx, hy, -hz), (hx, hy, hz), (-hx, hy, hz)]
    top = [place.point(p) for p in ring]
    centre = place.point((0, hy, 0))
    return [(centre, top[k], top[(k + 1) % len(top)]) for k in range(len(top))]


def _fit(tracks, shapes):
    """The world rectangle (x0, z0, x1, z1) the picture shows: round the
    tracks, or round what the scene holds near its middle, at the card's
    aspect."""
    pts = [p for t in tracks for p in t]
    if not pts:
        pts = [p for _, tris, _ in shapes for tri in tris for p in tri if abs(p[0]) < 150 and abs(p[2]) < 150]
    if not pts:
        pts = [(-50, 0, -50), (50, 0, 50)]
    x0, x1 = min(p[0] for p in pts), max(p[0] for p in pts)
    z0, z1 = min(p[2] for p in pts), max(p[2] for p in pts)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, h = max(x1 - x0, 20) * 1.25, max(z1 - z0, 20) * 1.25
    aspect = COLS / ROWS
    w, h = max(w, h * aspect), max(h, w / aspect)
    return cx - w / 2, cz - h / 2, cx + w / 2, cz + h / 2


def _track_ribbon(track, width, below=0.05, looped=True):
    """A track as a flat band `below` under its points: a road's ribbon, or a
    track's line just under what is drawn along it."""
    tris = []
    for a, b in zip(track, track[1:] + (track[:1] if looped else [])):
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = math.hypot(dx, dz) or 1
        ox, oz = -dz / n * width / 2, dx / n * width / 2
        a1, a2 = (a[0] + ox, a[1] - below, a[2] + oz), (a[0] - ox, a[1] - below, a[2] - oz)
        b1, b2 = (b[0] + ox, b[1] - below, b[2] + oz), (b[0] - ox, b[1] - below, b[2] - oz)
        tris += [(a1, a2, b1), (a2, b2, b1)]
    return tris


def cells(scene, templates, background, track_color):
    """The picture as ROWS lists of COLS colours, top row first (the far side
    of the course, +z, at the top)."""
    shapes, tracks = [], []
    for o in scene["objects"]:
        _shapes(o, _Place(), templates, shapes, tracks)
    # Every track as a band of the card's track colour under what the scene
    # draws along it: a stadium's lanes or a route have no mesh in the file.
    shapes += [(track_color, _track_ribbon(t, 3), 0) for t in tracks if len(t) > 1]
    # A course shows what its file shows; an endless scene lays its road at
    # run time from hidden tile templates: the first of them stands for it.
    hidden = sorted({g for _, _, g in shapes if g})
    keep = {0} if tracks or not hidden else {0, hidden[0]}
    shapes = [s for s in shapes if s[2] in keep]
    x0, z0, x1, z1 = _fit(tracks, shapes)
    cw, ch = (x1 - x0) / COLS, (z1 - z0) / ROWS
    grid = [[background] * COLS for _ in range(ROWS)]
    height = [[-1e9] * COLS for _ in range(ROWS)]
    for color, tris, _ in shapes:
        for a, b, c in tris:
            top = max(a[1], b[1], c[1])
            # The cells whose centres the triangle covers, seen from above.
            u = [((p[0] - x0) / cw, (z1 - p[2]) / ch) for p in (a, b, c)]
            area = (u[1][0] - u[0][0]) * (u[2][1] - u[0][1]) - (u[2][0] - u[0][0]) * (u[1][1] - u[0][1])
            if abs(area) < 1e-9:
                continue
            c0, c1 = max(0, int(min(q[0] for q in u))), min(COLS - 1, int(max(q[0] for q in u)))
            r0, r1 = max(0, int(min(q[1] for q in u))), min(ROWS - 1, int(max(q[1] for q in u)))
            for r in range(r0, r1 + 1):
                for col in range(c0, c1 + 1):
                    px, py = col + 0.5, r + 0.5
                    inside = True
                    for k in range(3):
                        p, q = u[k], u[(k + 1) % 3]
                        if ((q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])) * area < 0:
                            inside = False
                            break
                    if inside and top >= height[r][col]:
                        height[r][col], grid[r][col] = top, color
    return grid


def rectangles(grid):
    """Cells of one colour merged greedily into rectangles: (col, row, cols,
    rows, colour), rows first."""
    done = [[False] * COLS for _ in range(ROWS)]
    out = []
    for r in range(ROWS):
        for c in range(COLS):
            if done[r][c]:
                continue
            color = grid[r][c]
            w = 1
            while c + w < COLS and not done[r][c + w] and grid[r][c + w] == color:
                w += 1
            h = 1
            while r + h < ROWS and all(not done[r + h][c + k] and grid[r + h][c + k] == color for k in range(w)):
                h += 1
            for rr in range(r, r + h):
                for cc in range(c, c + w):
                    done[rr][cc] = True
            out.append((c, r, w, h, color))
    return out
