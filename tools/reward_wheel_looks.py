"""The drawn parts of the reward scene's wheels, as flat meshes facing the camera: pie-wedge
sectors in three bands, the rim plate behind a wheel, the pegs on its edge, the hub and the
pointer. gen_reward_scene.py places them; each wheel keeps its objects, and only what they draw
comes from here.

The meshes are built at a wheel radius of 1 (the scene scales them to the wheel) in the plane
z = 0, seen from the reward camera at -z: x right, y up, normals towards the camera, and faces
wound clockwise as the camera sees them (the renderer's front faces). Colours are grey levels
in the vertices, tinted by each object's material colour, so one mesh serves every colour."""

import json
import math

FOLDER = "models/rewards"
TOOL = "tools/gen_reward_scene.py"

# The three bands of a sector, as fractions of the wheel's radius; the hub covers the middle.
BANDS = [(0.12, 0.5), (0.5, 0.78), (0.78, 1.0)]
GAP = 0.012          # half the width of the dark line between two sectors, at radius 1
RING = (1.0, 1.06)   # the rim's band around the sectors
PEG_RADIUS = 0.032
ARC_STEP = math.radians(4)


class FlatMesh:
    """Triangles in the z = 0 plane with a grey level per vertex."""

    def __init__(self):
        self.positions, self.colours, self.indices = [], [], []

    def vertex(self, x, y, grey, z=0.0):
        self.positions.append((x, y, z))
        self.colours.append(grey)
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        (ax, ay, _), (bx, by, _), (cx, cy, _) = (self.positions[i] for i in (a, b, c))
        if (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0:
            b, c = c, b   # counter-clockwise as seen: turn it round
        self.indices += [a, b, c]

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)

    def disc(self, cx, cy, radius, grey, rim_grey=None, segments=16, z=0.0):
        """A filled circle, lighter or darker towards its edge when `rim_grey` is given."""
        centre = self.vertex(cx, cy, grey, z)
        edge = [self.vertex(cx + radius * math.sin(2 * math.pi * k / segments),
                            cy + radius * math.cos(2 * math.pi * k / segments),
                            grey if rim_grey is None else rim_grey, z) for k in range(segments)]
        for k in range(segments):
            self.triangle(centre, edge[k], edge[(k + 1) % segments])

    def ring(self, r0, r1, grey0, grey1, segments=64, z=0.0):
        """The band between radii r0 and r1, shaded from grey0 inside to grey1 outside."""
        inner, outer = [], []
        for k in range(segments):
            a = 2 * math.pi * k / segments
            inner.append(self.vertex(r0 * math.sin(a), r0 * math.cos(a), grey0, z))
            outer.append(self.vertex(r1 * math.sin(a), r1 * math.cos(a), grey1, z))
        for k in range(segments):
            n = (k + 1) % segments
            self.quad(inner[k], outer[k], outer[n], inner[n])

    def document(self):
        r = lambda v: round(v, 5) + 0.0
        return {"positions": [r(c) for p in self.positions for c in p],
                "normals": [c for _ in self.positions for c in (0.0, 0.0, -1.0)],
                "colors": [r(c) for g in self.colours for c in (g, g, g, 1.0)],
                "indices": self.indices}


def edge_point(radius, half_angle, side):
    """Where a sector's straight edge, moved GAP into the sector, meets the circle of `radius`."""
    along = math.sqrt(max(radius * radius - GAP * GAP, 0.0))
    ux, uy = math.sin(half_angle) * side, math.cos(half_angle)
    nx, ny = -math.cos(half_angle) * side, math.sin(half_angle)
    return ux * along + nx * GAP, uy * along + ny * GAP


def sector_band(count, band):
    """One band of a pie wedge of a wheel of `count` sectors, centred on +y: darker towards the
    hub, with the light catching its outer edge."""
    r0, r1 = BANDS[band]
    half = math.pi / count
    mesh = FlatMesh()
    steps = max(2, math.ceil(2 * half / ARC_STEP))
    rows = []
    for radius, grey in ((r0, 0.78 + 0.2 * r0), (r1, 0.78 + 0.2 * r1)):
        # The corners sit on the gap-shifted edges; the points between them on the arc.
        left, right = edge_point(radius, half, -1), edge_point(radius, half, 1)
        a_left, a_right = math.atan2(left[0], left[1]), math.atan2(right[0], right[1])
        row = []
        for k in range(steps + 1):
            a = a_left + (a_right - a_left) * k / steps
            row.append(mesh.vertex(radius * math.sin(a), radius * math.cos(a), grey))
        rows.append(row)
    inner, outer = rows
    for k in range(steps):
        mesh.quad(inner[k], outer[k], outer[k + 1], inner[k + 1])
    if band == len(BANDS) - 1:
        # A thin light lip along the outer edge.
        r = r1 - 0.035
        left, right = edge_point(r, half, -1), edge_point(r, half, 1)
        a_left, a_right = math.atan2(left[0], left[1]), math.atan2(right[0], right[1])
        angles = [a_left + (a_right - a_left) * k / steps for k in range(steps + 1)]
        lip = [mesh.vertex(r * math.sin(a), r * math.cos(a), 1.0, -0.002) for a in angles]
        top = [mesh.vertex(mesh.positions[i][0], mesh.positions[i][1], 1.0, -0.002) for i in outer]
        for k in range(steps):
            mesh.quad(lip[k], top[k], top[k + 1], lip[k + 1])
    return mesh


def rim():
    """The plate behind a wheel: dark where the lines between sectors show it, then a band with
    a light inner edge and a darker outer one."""
    mesh = FlatMesh()
    mesh.disc(0, 0, RING[0], 0.32, 0.32, segments=64)
    mesh.ring(RING[0] - 0.005, RING[0] + 0.012, 0.55, 0.55, z=-0.001)
    mesh.ring(RING[0] + 0.012, (RING[0] + RING[1]) / 2, 1.0, 0.92, z=-0.001)
    mesh.ring((RING[0] + RING[1]) / 2, RING[1], 0.92, 0.68, z=-0.001)
    return mesh


def pegs(count):
    """A round peg between each two sectors, on the rim's band: the pointer clicks over them."""
    mesh = FlatMesh()
    middle = (RING[0] + RING[1]) / 2
    for k in range(count):
        a = math.pi / count + 2 * math.pi * k / count
        x, y = middle * math.sin(a), middle * math.cos(a)
        mesh.disc(x, y, PEG_RADIUS * 1.25, 0.25, 0.25, segments=12)
        mesh.disc(x, y, PEG_RADIUS, 1.0, 0.7, segments=12, z=-0.002)
        mesh.disc(x - PEG_RADIUS * 0.3, y + PEG_RADIUS * 0.3, PEG_RADIUS * 0.3, 1.0, 1.0, segments=8, z=-0.004)
    return mesh


def hub():
    """The cap in the middle of a wheel, radius 1: a bevelled ring round a domed face and a bolt."""
    mesh = FlatMesh()
    mesh.ring(0.86, 1.0, 0.95, 0.55, segments=32)
    mesh.ring(0.78, 0.86, 0.6, 0.95, segments=32, z=-0.001)
    mesh.disc(0, 0, 0.78, 1.0, 0.82, segments=32, z=-0.001)
    mesh.disc(0, 0, 0.22, 0.55, 0.7, segments=16, z=-0.002)
    mesh.disc(-0.25, 0.3, 0.12, 1.0, 1.0, segments=10, z=-0.003)
    return mesh


def pointer():
    """The flapper over the top of a wheel, pointing down at the sector it stops on: a round head
    with a pin, tapering to its tip 0.3 below its origin, with a dark outline."""
    mesh = FlatMesh()
    for grow, grey, z in ((0.035, 0.35, 0.0), (0.0, 1.0, -0.001)):
        head_r, head_y, tip_y = 0.16 + grow, 0.06, -0.3 - grow * 1.6
        centre = mesh.vertex(0, head_y, grey, z)
        tip = mesh.vertex(0, tip_y, grey * 0.85, z)
        # The head's circle from where the sides leave it, round the top, back to the other side.
        side = math.acos(head_r / (head_y - tip_y))   # the tangent points, either side of straight down
        arc = [mesh.vertex(head_r * math.sin(a), head_y + head_r * math.cos(a), grey, z)
               for a in (math.pi - side - (2 * math.pi - 2 * side) * k / 24 for k in range(25))]
        for k in range(24):
            mesh.triangle(centre, arc[k], arc[k + 1])
        mesh.triangle(centre, arc[-1], tip)
        mesh.triangle(centre, tip, arc[0])
    mesh.disc(0, 0.06, 0.07, 0.5, 0.75, segments=12, z=-0.002)
    mesh.disc(-0.02, 0.08, 0.025, 1.0, 1.0, segments=8, z=-0.003)
    return mesh


def sector_mesh(count, band):
    return f"{FOLDER}/WheelSector{count}Band{band}.json"


def rim_mesh():
    return f"{FOLDER}/WheelRim.json"


def pegs_mesh(count):
    return f"{FOLDER}/WheelPegs{count}.json"


def hub_mesh():
    return f"{FOLDER}/WheelHub.json"


def pointer_mesh():
    return f"{FOLDER}/WheelPointer.json"


def files(sector_counts):
    """{path under assets/: bytes} of every mesh the wheels of `sector_counts` sectors draw."""
    meshes = {rim_mesh(): rim(), hub_mesh(): hub(), pointer_mesh(): pointer()}
    for count in sorted(set(sector_counts)):
        meshes[pegs_mesh(count)] = pegs(count)
        for band in range(len(BANDS)):
            meshes[sector_mesh(count, band)] = sector_band(count, band)
    described = lambda m: {"description": f"Written by {TOOL}; change the tool and run it again instead of editing "
                                          f"this file.", **m.document()}
    return {path: (json.dumps(described(m), separators=(",", ":")) + "\n").encode() for path, m in meshes.items()}
