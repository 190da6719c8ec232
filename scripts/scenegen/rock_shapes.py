"""Low-poly rock: mesas stacked from rings round a jittered outline, and
boulders as jittered lumps. Every shape is made in a unit box centred on its
origin (as the engine's own shapes are) so an instance's `size` scales it,
and from a seed, so the generator writes the same files every run. A few
seeded variants are shared by many instances: the renderer batches copies of
one mesh."""
import math
import random

from .geometry import v

# A mesa from the ground up: (scale of the outline, height, jitter of the
# radius, jitter of the height). The foot spreads wide and broken, the wall
# rises to a lighter stratum, steps in at two ledges and ends in a flat cap.
# Heights run 0..1 here and are centred when the mesh is written.
MESA_RINGS = {
    "Talus": [(1.38, -0.02, 0.10, 0.0), (1.22, 0.06, 0.08, 0.025), (1.07, 0.15, 0.05, 0.02), (1.0, 0.22, 0.0, 0.0)],
    "Wall": [(1.0, 0.22, 0.0, 0.0), (0.985, 0.5, 0.015, 0.0)],
    "Stratum": [(0.985, 0.5, 0.015, 0.0), (0.975, 0.57, 0.0, 0.0)],
    "Ledges": [(0.975, 0.57, 0.0, 0.0), (0.9, 0.595, 0.02, 0.0), (0.885, 0.8, 0.02, 0.01), (0.81, 0.83, 0.02, 0.0),
               (0.8, 0.94, 0.0, 0.0)],
    "Cap": [(0.8, 0.94, 0.0, 0.0), (0.785, 1.0, 0.0, 0.0)],
}
MESA_SIDES = 14
MESA_VARIANTS = 4
BOULDER_VARIANTS = 4


def outline(rng, sides, notch=0.72):
    """A closed polygon round the origin: (angle, radius) pairs, the angles
    jittered off even spacing, the radii between 0.8 and 1 of 0.5, with one
    or two deep notches where a piece has broken away."""
    step = 2 * math.pi / sides
    pts = [(k * step + rng.uniform(-0.3, 0.3) * step, rng.uniform(0.8, 1.0)) for k in range(sides)]
    for k in rng.sample(range(sides), 2 if sides > 10 else 1):
        pts[k] = (pts[k][0], pts[k][1] * notch)
    top = max(r for _, r in pts)
    return [(a, 0.5 * r / top) for a, r in pts]


def stacked_rings(rng, shape, rings):
    """Each ring of `rings` (see MESA_RINGS) round `shape` as vertices, every
    ring jittered by its own amounts; a ring that ends one part and starts
    the next is made once, so the parts meet without a gap."""
    made = {}
    out = []
    for scale, y, jr, jy in rings:
        key = (scale, y, jr, jy)
        if key not in made:
            made[key] = [(math.cos(a) * r * scale * (1 + rng.uniform(-jr, jr)),
                          y + rng.uniform(-jy, jy),
                          math.sin(a) * r * scale * (1 + rng.uniform(-jr, jr))) for a, r in shape]
        out.append(made[key])
    return out


def band(rings, cap=False):
    """The triangles of a band joining each ring to the next, facing out, and
    with `cap` a flat top over the last ring: {"vertices", "indices"}."""
    n = len(rings[0])
    verts = [p for ring in rings for p in ring]
    idx = []
    for j in range(len(rings) - 1):
        lo, hi = j * n, (j + 1) * n
        for k in range(n):
            k1 = (k + 1) % n
            idx += [lo + k, hi + k, lo + k1, lo + k1, hi + k, hi + k1]
    if cap:
        last = (len(rings) - 1) * n
        top = sum(p[1] for p in rings[-1]) / n
        verts.append((0.0, top, 0.0))
        centre = len(verts) - 1
        for k in range(n):
            idx += [centre, last + (k + 1) % n, last + k]
    return verts, idx


def _centred(verts, idx):
    return {"vertices": [v(x, y - 0.5, z) for x, y, z in verts], "indices": idx}


def mesa_shape(seed):
    """The parts of one mesa variant: {part: {"vertices", "indices"}} in a
    unit box (the wall's outline fits a circle of 0.5, the foot spreads to
    about 0.72), its foot at y -0.5 and its cap at 0.5."""
    rng = random.Random(seed)
    shape = outline(rng, MESA_SIDES)
    # Rings that two parts share are jittered once: make them all in order.
    everything = [r for part in MESA_RINGS.values() for r in part]
    made = dict(zip(everything, stacked_rings(rng, shape, everything)))
    parts = {}
    for name, rings in MESA_RINGS.items():
        parts[name] = _centred(*band([made[r] for r in rings], cap=(name == "Cap")))
    return parts


def _icosahedron():
    t = (1 + math.sqrt(5)) / 2
    pts = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
           (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6),
             (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
             (8, 6, 7), (9, 8, 1)]
    unit = [tuple(c / math.sqrt(1 + t * t) for c in p) for p in pts]
    return unit, faces


def _subdivided():
    """An icosahedron with each face split in four: 42 points, 80 faces."""
    pts, faces = _icosahedron()
    pts = list(pts)
    middle = {}

    def mid(a, b):
        key = (min(a, b), max(a, b))
        if key not in middle:
            m = [(pts[a][i] + pts[b][i]) / 2 for i in range(3)]
            ln = math.sqrt(sum(c * c for c in m))
            pts.append(tuple(c / ln for c in m))
            middle[key] = len(pts) - 1
        return middle[key]

    out = []
    for a, b, c in faces:
        ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
        out += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    return pts, out


def boulder_shape(seed):
    """A jittered low-poly lump with a flattened underside, stretched to fill
    the unit box exactly, so an instance's size is the boulder's."""
    rng = random.Random(seed)
    pts, faces = _subdivided()
    bulge = [rng.uniform(0.85, 1.15) for _ in range(3)]
    lumps = []
    for p in pts:
        r = rng.uniform(0.78, 1.08)
        q = [p[i] * r * bulge[i] for i in range(3)]
        q[1] = max(q[1], -0.55)  # it rests on a flat face
        lumps.append(q)
    lo = [min(p[i] for p in lumps) for i in range(3)]
    hi = [max(p[i] for p in lumps) for i in range(3)]
    verts = [v(*[(p[i] - lo[i]) / (hi[i] - lo[i]) - 0.5 for i in range(3)]) for p in lumps]
    # The winding: every face's normal points away from the middle.
    idx = []
    for a, b, c in faces:
        pa, pb, pc = verts[a], verts[b], verts[c]
        n = _cross([pb[i] - pa[i] for i in range(3)], [pc[i] - pa[i] for i in range(3)])
        centre = [(pa[i] + pb[i] + pc[i]) / 3 for i in range(3)]
        idx += [a, b, c] if sum(n[i] * centre[i] for i in range(3)) >= 0 else [a, c, b]
    return {"vertices": verts, "indices": idx}


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
