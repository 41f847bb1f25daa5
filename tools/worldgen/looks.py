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
VERGE_DROP = 1.2          # never further down than this (over water a road ends in a bank)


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


def sides(points):
    """Per point: the unit vector to the road's right, as the engine's strip turns it."""
    out = []
    for i in range(len(points)):
        if 0 < i < len(points) - 1:
            a, b = points[i - 1], points[i + 1]
        elif i == 0:
            a, b = points[0], points[1]
        else:
            a, b = points[-2], points[-1]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz) or 1.0
        out.append((dz / length, -dx / length))
    return out


def along(points):
    walked = [0.0]
    for a, b in zip(points, points[1:]):
        walked.append(walked[-1] + math.hypot(b[0] - a[0], b[2] - a[2]))
    return walked


def at_distance(points, right, walked, s):
    """Point and right-hand vector at `s` metres along the points."""
    for i in range(len(points) - 1):
        if walked[i + 1] >= s or i == len(points) - 2:
            step = walked[i + 1] - walked[i]
            t = 0.0 if step < 1e-9 else min(max((s - walked[i]) / step, 0.0), 1.0)
            p = [points[i][k] + (points[i + 1][k] - points[i][k]) * t for k in range(3)]
            rx = right[i][0] + (right[i + 1][0] - right[i][0]) * t
            rz = right[i][1] + (right[i + 1][1] - right[i][1]) * t
            n = math.hypot(rx, rz) or 1.0
            return p, (rx / n, rz / n)
    return list(points[-1]), right[-1]


def offset(p, right, across, lift=0.0):
    return [p[0] + right[0] * across, p[1] + lift, p[2] + right[1] * across]


def paint_line(builder, points, right, walked, s0, s1, across, width, colour):
    """A thin painted stripe from s0 to s1 metres along, `across` metres right of the centre."""
    marks = [s0] + [w for w in walked if s0 < w < s1] + [s1]
    rows = []
    for s in marks:
        p, rv = at_distance(points, right, walked, s)
        rows.append([builder.vertex(offset(p, rv, across - width / 2, PAINT_LIFT), colour),
                     builder.vertex(offset(p, rv, across + width / 2, PAINT_LIFT), colour)])
    builder.strip(rows)


def paint_runs(points, right, walked, covered, step=1.0):
    """Stretches (s0, s1) of the road where paint goes: not where it crosses another road or an area."""
    runs, start, s = [], None, 0.0
    total = walked[-1]
    while s <= total:
        p, _ = at_distance(points, right, walked, s)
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


def densified(points, most):
    """The points with more between them on the straight stretches, at most `most` metres apart,
    so the verges follow the terrain's cells."""
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        n = max(1, math.ceil(math.hypot(b[0] - a[0], b[2] - a[2]) / most))
        out += [[a[k] + (b[k] - a[k]) * i / n for k in range(3)] for i in range(1, n + 1)]
    return out


def road_look(points, width, terrain_height, covered, cell):
    """The drawn road along its lifted strip points: asphalt, verges down to `terrain_height(x, z)`,
    edge lines and centre dashes where `covered(x, z)` says no other surface lies on it."""
    half = width / 2
    points = densified(points, cell)
    right = sides(points)
    walked = along(points)
    builder = MeshBuilder()
    across = [-half, -half + 1.2, -half / 2, 0.0, half / 2, half - 1.2, half]
    rows = []
    for p, rv, s in zip(points, right, walked):
        row = []
        outer = []
        for side in (-1, 1):
            edge = offset(p, rv, side * half)
            ox, oz = edge[0] + rv[0] * side * VERGE_REACH, edge[2] + rv[1] * side * VERGE_REACH
            drop = min(VERGE_DROP, max(0.0, p[1] - (terrain_height(ox, oz) - VERGE_SINK)))
            outer.append([ox, p[1] - drop, oz])
        row.append(builder.vertex(outer[0], VERGE))
        row.append(builder.vertex(offset(p, rv, -half), VERGE))
        for a in across:
            worn = abs(abs(a) - half / 2) < 0.1  # the wheel tracks are worn lighter
            tone = 0.9 + 0.2 * value_noise(s / 7.0, a, 3)
            row.append(builder.vertex(offset(p, rv, a), scaled(ASPHALT_WORN if worn else ASPHALT, tone)))
        row.append(builder.vertex(offset(p, rv, half), VERGE))
        row.append(builder.vertex(outer[1], VERGE))
        rows.append(row)
    # The verge and the asphalt each have a vertex at the road's edge, at one place: the quad
    # between them has no area and only keeps the two colours apart.
    builder.strip(rows)
    for s0, s1 in paint_runs(points, right, walked, covered):
        for side in (-1, 1):
            paint_line(builder, points, right, walked, s0, s1, side * (half - EDGE_LINE_INSET), EDGE_LINE_WIDTH, PAINT_WHITE)
        s = s0 + GAP / 2
        while s + DASH <= s1:
            paint_line(builder, points, right, walked, s, s + DASH, 0.0, CENTRE_LINE_WIDTH, PAINT_YELLOW)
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
