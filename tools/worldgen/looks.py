"""What the ground and the roads look like: the drawn meshes of the terrain and the roads.

The colliders keep their own meshes (the height grid and the plain road strips); the meshes here
are only drawn. The terrain's is the same grid with a colour per vertex: grass that varies with
noise, dries out higher up, turns to earth on steep banks, darkens in hollows and at the foot of
embankments, and gives way to sand by the water and to gravel on the road shoulders. A road's is
its asphalt strip with a grey verge that runs from its edge down into the terrain (so no gap shows
between road and ground), a white edge line on both sides and a dashed centre line, all in one
mesh so a road costs one draw per ground cell.
"""

import math

# Display colours of the ground.
GRASS_DARK = (0.30, 0.50, 0.21)
GRASS_LIGHT = (0.44, 0.62, 0.27)
GRASS_DRY = (0.60, 0.62, 0.33)
EARTH = (0.47, 0.39, 0.27)
SAND = (0.87, 0.80, 0.59)
WET_SAND = (0.62, 0.56, 0.42)
GRAVEL = (0.52, 0.50, 0.46)

# Display colours of a road.
ASPHALT = (0.21, 0.21, 0.23)
ASPHALT_WORN = (0.27, 0.27, 0.28)
VERGE = (0.48, 0.47, 0.44)
PAINT_WHITE = (0.93, 0.93, 0.90)
PAINT_YELLOW = (0.95, 0.78, 0.2)

ROAD_LIFT = 0.02          # the drawn road lies where the road collider does (its points are lifted so)
PAINT_LIFT = 0.03         # paint lies this far above the asphalt
EDGE_LINE_INSET = 0.45    # metres from the road's edge to the middle of its edge line
EDGE_LINE_WIDTH = 0.16
CENTRE_LINE_WIDTH = 0.14
DASH, GAP = 3.0, 5.0      # centre dashes: painted metres, then bare metres
VERGE_REACH = 2.2         # metres the verge runs out from the road's edge to meet the terrain
VERGE_SINK = 0.08         # it ends this far under the terrain, so the terrain's edge hides it
VERGE_DROP = 6.0          # never further down than this (over deep water a road ends in a bank)


def r2(v):
    return round(float(v), 2)


def r3(v):
    return round(float(v), 3)


# ---- noise ---------------------------------------------------------------------------------------

def _hash(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, z, seed):
    """Smooth noise in [0, 1] with features about one unit apart."""
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    sx, sz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a, b = _hash(ix, iz, seed), _hash(ix + 1, iz, seed)
    c, d = _hash(ix, iz + 1, seed), _hash(ix + 1, iz + 1, seed)
    return (a + (b - a) * sx) * (1 - sz) + (c + (d - c) * sx) * sz


def fbm(x, z, seed, octaves=3):
    total, weight, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += value_noise(x, z, seed + o * 31) * weight
        norm += weight
        x, z, weight = x * 2.03, z * 2.03, weight * 0.5
    return total / norm


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scaled(c, f):
    return tuple(v * f for v in c)


def smooth(edge0, edge1, v):
    t = min(max((v - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


# ---- terrain ---------------------------------------------------------------------------------------

def water_distance(world, x, z):
    """Horizontal metres to the nearest water (0 inside it) and that water's surface height."""
    best, surface = 1e9, 0.0
    for w in world["water"]:
        dx = max(w["min"][0] - x, 0.0, x - w["max"][0])
        dz = max(w["min"][1] - z, 0.0, z - w["max"][1])
        d = math.hypot(dx, dz)
        if d < best:
            best, surface = d, w["surface"]
    return best, surface


def ground_colour(world, ground, heights, frame, r, c):
    """The colour of terrain vertex (row r, column c) of the height grid."""
    x0, z0, cell = frame
    rows, cols = len(heights), len(heights[0])
    x, z, h = x0 + c * cell, z0 + r * cell, heights[r][c]

    def at(rr, cc):
        return heights[min(max(rr, 0), rows - 1)][min(max(cc, 0), cols - 1)]

    gx = (at(r, c + 1) - at(r, c - 1)) / (2 * cell)
    gz = (at(r + 1, c) - at(r - 1, c)) / (2 * cell)
    steepness = math.hypot(gx, gz)
    # A hollow (the foot of a bank, a ditch) lies below the ground around it: shade it.
    around = sum(at(r + dr, c + dc) for dr, dc in ((-2, 0), (2, 0), (0, -2), (0, 2), (-1, -1), (1, 1), (-1, 1), (1, -1))) / 8
    hollow = max(0.0, around - h)

    colour = mix(GRASS_DARK, GRASS_LIGHT, fbm(x / 90, z / 90, 11))
    colour = mix(colour, GRASS_DRY, smooth(0.6, 0.85, fbm(x / 25, z / 25, 23)) * 0.55 + smooth(6, 22, h) * 0.35)
    colour = mix(colour, EARTH, smooth(0.35, 0.75, steepness) * 0.75)

    wet, surface = water_distance(world, x, z)
    if h < surface + 2.5:
        sand = 1.0 - smooth(3.0, 12.0, wet)
        colour = mix(colour, SAND, sand)
        colour = mix(colour, WET_SAND, smooth(surface + 0.3, surface - 1.5, h))
    if ground.on_feature(x, z, ground.shoulder + 1.0):
        colour = mix(colour, GRAVEL, 0.8)
    speckle = 0.93 + 0.14 * value_noise(x / 3.1, z / 3.1, 5)
    return scaled(colour, speckle * (1.0 - min(0.35, hollow * 0.12)))


def terrain_look(world, ground, heights, frame):
    """The drawn terrain: the collider's grid (same positions, centred the same way), each vertex
    coloured. Normals are left to the loader, which smooths them over the triangles."""
    rows, cols = len(heights), len(heights[0])
    _, _, cell = frame
    width, depth = cell * (cols - 1), cell * (rows - 1)
    positions, colours, indices = [], [], []
    for r in range(rows):
        for c in range(cols):
            positions += [r2(width * (c / (cols - 1) - 0.5)), heights[r][c], r2(depth * (r / (rows - 1) - 0.5))]
            colours += [r2(v) for v in ground_colour(world, ground, heights, frame, r, c)] + [1]
    for r in range(rows - 1):
        for c in range(cols - 1):
            a, b = r * cols + c, (r + 1) * cols + c
            indices += [a, b, a + 1, a + 1, b, b + 1]
    return {"positions": positions, "colors": colours, "indices": indices}


# ---- roads -----------------------------------------------------------------------------------------

class MeshBuilder:
    def __init__(self):
        self.positions, self.colours, self.indices = [], [], []

    def vertex(self, p, colour):
        self.positions += [r3(p[0]), r3(p[1]), r3(p[2])]
        self.colours += [r2(v) for v in colour] + [1]
        return len(self.positions) // 3 - 1

    def strip(self, rows):
        """Quads between consecutive rows of vertices (each row a list of vertex indices, left to right)."""
        for a, b in zip(rows, rows[1:]):
            for i in range(len(a) - 1):
                self.indices += [a[i], b[i], a[i + 1], a[i + 1], b[i], b[i + 1]]

    def mesh(self):
        return {"positions": self.positions, "colors": self.colours, "indices": self.indices}


def strip_rows(points, width):
    """The road collider's vertices, laid as the engine lays a strip: per point, the left and the
    right edge, half the width either side across the direction from its neighbours."""
    rows = []
    for i, p in enumerate(points):
        a, b = points[max(i - 1, 0)], points[min(i + 1, len(points) - 1)]
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = math.hypot(dx, dz) or 1.0
        sx, sz = dz / n * width / 2, -dx / n * width / 2
        rows.append(((p[0] - sx, p[1], p[2] - sz), (p[0] + sx, p[1], p[2] + sz)))
    return rows


class Surface:
    """Places on a road's surface, in the collider's own quads: a place is (segment, fraction
    along it, metres across from the centre), so everything drawn on the road lies on the
    collider's surface and follows its edges exactly."""

    def __init__(self, points, width):
        self.rows = strip_rows(points, width)
        self.width = width
        self.walked = [0.0]
        for a, b in zip(points, points[1:]):
            self.walked.append(self.walked[-1] + math.hypot(b[0] - a[0], b[2] - a[2]))

    def point(self, i, t, across, lift=0.0):
        (l0, r0), (l1, r1) = self.rows[i], self.rows[i + 1]
        left = [l0[k] + (l1[k] - l0[k]) * t for k in range(3)]
        right = [r0[k] + (r1[k] - r0[k]) * t for k in range(3)]
        f = across / self.width + 0.5
        x, z = left[0] + (right[0] - left[0]) * f, left[2] + (right[2] - left[2]) * f
        # The height of the collider's own triangle there (a bent quad is not flat).
        y = left[1] + (right[1] - left[1]) * f
        for a, b, c in ((l0, l1, r0), (r0, l1, r1)):
            det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2])
            if abs(det) < 1e-12:
                continue
            u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / det
            v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / det
            if min(u, v, 1 - u - v) >= -1e-6:
                y = u * a[1] + v * b[1] + (1 - u - v) * c[1]
                break
        return [x, y + lift, z]

    def outward(self, i, t):
        """The unit vector from the left edge to the right one."""
        a, b = self.point(i, t, -self.width / 2), self.point(i, t, self.width / 2)
        n = math.hypot(b[0] - a[0], b[2] - a[2]) or 1.0
        return (b[0] - a[0]) / n, (b[2] - a[2]) / n

    def at(self, s):
        """(segment, fraction) at `s` metres along the centre line."""
        for i in range(len(self.walked) - 1):
            if self.walked[i + 1] >= s or i == len(self.walked) - 2:
                step = self.walked[i + 1] - self.walked[i]
                return i, 0.0 if step < 1e-9 else min(max((s - self.walked[i]) / step, 0.0), 1.0)
        return 0, 0.0

    def stations(self, most):
        """(segment, fraction, metres along) at every point and between them, `most` metres apart at most."""
        out = []
        last = len(self.walked) - 2
        for i in range(last + 1):
            n = max(1, math.ceil((self.walked[i + 1] - self.walked[i]) / most))
            for k in range(n + (1 if i == last else 0)):
                t = k / n
                out.append((i, t, self.walked[i] + (self.walked[i + 1] - self.walked[i]) * t))
        return out


def paint_line(builder, surface, s0, s1, across, width, colour):
    """A thin painted stripe from s0 to s1 metres along, `across` metres right of the centre."""
    marks = [s0] + [w for w in surface.walked if s0 < w < s1] + [s1]
    rows = []
    for s in marks:
        i, t = surface.at(s)
        rows.append([builder.vertex(surface.point(i, t, across - width / 2, PAINT_LIFT), colour),
                     builder.vertex(surface.point(i, t, across + width / 2, PAINT_LIFT), colour)])
    builder.strip(rows)


def paint_runs(surface, covered, step=1.0):
    """Stretches (s0, s1) of the road where paint goes: not where it crosses another road or an area."""
    runs, start, s = [], None, 0.0
    total = surface.walked[-1]
    while s <= total:
        p = surface.point(*surface.at(s), 0.0)
        bare = covered(p[0], p[2])
        if not bare and start is None:
            start = s
        if bare and start is not None:
            runs.append((start, s - step))
            start = None
        s += step
    if start is not None:
        runs.append((start, total))
    return [(a, b) for a, b in runs if b - a > 2.0]


def road_look(points, width, terrain_height, covered, cell):
    """The drawn road over its collider strip's points: asphalt, verges down to `terrain_height(x, z)`,
    edge lines and centre dashes where `covered(x, z)` says no other surface lies on it. Rows
    come at least every `cell` metres, so the verges follow the terrain's cells."""
    half = width / 2
    surface = Surface(points, width)
    builder = MeshBuilder()
    across = [-half, -half + 1.2, -half / 2, 0.0, half / 2, half - 1.2, half]
    rows = []
    for i, t, s in surface.stations(cell):
        ox, oz = surface.outward(i, t)
        outer = []
        for side in (-1, 1):
            edge = surface.point(i, t, side * half)
            x, z = edge[0] + ox * side * VERGE_REACH, edge[2] + oz * side * VERGE_REACH
            drop = min(VERGE_DROP, max(0.0, edge[1] - (terrain_height(x, z) - VERGE_SINK)))
            outer.append([x, edge[1] - drop, z])
        row = [builder.vertex(outer[0], VERGE), builder.vertex(surface.point(i, t, -half), VERGE)]
        for a in across:
            worn = abs(abs(a) - half / 2) < 0.1  # the wheel tracks are worn lighter
            tone = 0.9 + 0.2 * value_noise(s / 7.0, a, 3)
            row.append(builder.vertex(surface.point(i, t, a), scaled(ASPHALT_WORN if worn else ASPHALT, tone)))
        row += [builder.vertex(surface.point(i, t, half), VERGE), builder.vertex(outer[1], VERGE)]
        rows.append(row)
    # The verge and the asphalt each have a vertex at the road's edge, at one place: the quad
    # between them has no area and only keeps the two colours apart.
    builder.strip(rows)
    for s0, s1 in paint_runs(surface, covered):
        for side in (-1, 1):
            paint_line(builder, surface, s0, s1, side * (half - EDGE_LINE_INSET), EDGE_LINE_WIDTH, PAINT_WHITE)
        s = s0 + GAP / 2
        while s + DASH <= s1:
            paint_line(builder, surface, s, s + DASH, 0.0, CENTRE_LINE_WIDTH, PAINT_YELLOW)
            s += DASH + GAP
    return builder.mesh()


# ---- paved areas -----------------------------------------------------------------------------------

SLAB = (0.55, 0.55, 0.54)
SLAB_SEAM = (0.33, 0.33, 0.33)
SLAB_SIDE = (0.42, 0.42, 0.41)
SLAB_TILE = 5.0           # metres a concrete panel
SLAB_SEAM_WIDTH = 0.12
SLAB_SEAM_DEPTH = 0.01


def slab_look(size, seed):
    """The drawn slab of a paved area, in the unit box its object scales to `size` (x, z): a grid
    of concrete panels, each a shade of its own, over dark seams, and darker sides."""
    sx, sz = size
    b = MeshBuilder()

    def v(x, y, z, colour):
        return b.vertex((x / sx, y, z / sz), colour)

    def face(corners, colour):
        ids = [v(*c, colour) for c in corners]
        b.indices += [ids[0], ids[1], ids[2], ids[0], ids[2], ids[3]]

    hx, hz, top = sx / 2, sz / 2, 0.5
    # Seams: the slab's top a little lower, seen between the panels.
    face([(-hx, top - SLAB_SEAM_DEPTH, -hz), (-hx, top - SLAB_SEAM_DEPTH, hz), (hx, top - SLAB_SEAM_DEPTH, hz),
          (hx, top - SLAB_SEAM_DEPTH, -hz)], SLAB_SEAM)
    cols, rows = max(1, round(sx / SLAB_TILE)), max(1, round(sz / SLAB_TILE))
    tw, td, g = sx / cols, sz / rows, SLAB_SEAM_WIDTH / 2
    for i in range(cols):
        for j in range(rows):
            x0, z0 = -hx + i * tw, -hz + j * td
            tone = 0.95 + 0.1 * _hash(i, j, seed)
            face([(x0 + g, top, z0 + g), (x0 + g, top, z0 + td - g), (x0 + tw - g, top, z0 + td - g), (x0 + tw - g, top, z0 + g)],
                 scaled(SLAB, tone))
    # Sides, each seen from outside.
    for (ax, az), (bx, bz) in (((-hx, -hz), (hx, -hz)), ((hx, -hz), (hx, hz)), ((hx, hz), (-hx, hz)), ((-hx, hz), (-hx, -hz))):
        face([(ax, -0.5, az), (ax, top, az), (bx, top, bz), (bx, -0.5, bz)], SLAB_SIDE)
    return b.mesh()
