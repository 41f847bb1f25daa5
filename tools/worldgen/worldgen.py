#!/usr/bin/env python3
"""Writes the gameplay world (assets/scenes/GamePlay.json), its prefabs (assets/prefabs/world/)
and its generated meshes (assets/prefabs/world/meshes/) from the brief in world.json beside
this script: road polylines with widths and heights, flat areas, water, traffic and props.

    python3 tools/worldgen/worldgen.py            # rewrite every output
    python3 tools/worldgen/worldgen.py --check    # exit 1 when an output differs

The terrain follows the roads and areas: under them it lies a little below their surface, around
them it falls (embankment) or rises (cutting) at a fixed slope towards the hills and the
water. Everything is deterministic: the same brief always gives the same files.
"""

import json
import math
import pathlib
import random
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from generated import check_parser, described, manifest, publish  # noqa: E402
from scenekit import image, rect, stretch  # noqa: E402
from nodes import comp, obj, r3  # noqa: E402
from hud import hud  # noqa: E402
from driving import CAR_BODY, TRUCK_HANDLING  # noqa: E402
import vehicles  # noqa: E402  the vehicles' looks, from their models
from vehicles import traffic_body, truck_body  # noqa: E402
import guidance  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import dressing  # noqa: E402
import finishing  # noqa: E402
import glb  # noqa: E402
import looks  # noqa: E402
import loading  # noqa: E402
import wheel_turns  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
ASSETS = ROOT / "assets"
PREFABS = "prefabs/world"
ENGINE_IDLE = "sounds/effects/EngineIdle.wav"
EFFECTS = "sounds/effects"
# The engine's voice (its pitch at idle) per car number: hatchback, saloon, coupe, offroader,
# pickup; the lifter truck sounds lowest of all.
CAR_ENGINE_PITCH = [1.1, 0.95, 1.2, 0.78, 0.72]
TRUCK_ENGINE_PITCH = 0.55
MESHES = PREFABS + "/meshes"
MODELS = "models/world"   # the props' models, made by tools/models/make_models.py
TOOL = "tools/worldgen/worldgen.py"
CAR_PREFAB = "prefabs/cars/Car{}.json"
CAR_COUNT = 5
MAX_GRADE = 0.16          # steepest road a loaded truck still climbs
INFLUENCE = 60.0          # metres around a feature that its embankment or cutting reaches



# ---- small maths -------------------------------------------------------------------------------

def yaw_rotate(x, z, yaw):
    """Turns a local (x, z) by a yaw in degrees, as the engine's Euler (0, yaw, 0) does."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def local_to_world(pose, local):
    """pose = [x, y, z, yaw]; local = [x, y, z] in the posed object's space."""
    dx, dz = yaw_rotate(local[0], local[2], pose[3])
    return [pose[0] + dx, pose[1] + local[1], pose[2] + dz]


def heading(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def smoothstep(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def point_segment(px, pz, a, b):
    """Returns (horizontal distance, fraction along) from point to segment a-b (xz only)."""
    ax, az, bx, bz = a[0], a[2], b[0], b[2]
    vx, vz = bx - ax, bz - az
    length2 = vx * vx + vz * vz
    t = 0.0 if length2 < 1e-9 else max(0.0, min(1.0, ((px - ax) * vx + (pz - az) * vz) / length2))
    cx, cz = ax + vx * t, az + vz * t
    return math.hypot(px - cx, pz - cz), t


# ---- roads ---------------------------------------------------------------------------------------

def fill_heights(points):
    """Gives every null height a value by length along the road between the known heights."""
    along = [0.0]
    for a, b in zip(points, points[1:]):
        along.append(along[-1] + math.hypot(b[0] - a[0], b[2] - a[2]))
    known = [i for i, p in enumerate(points) if p[1] is not None]
    if not known or known[0] != 0 or known[-1] != len(points) - 1:
        raise ValueError("a road needs heights at both ends")
    filled = [list(p) for p in points]
    for k0, k1 in zip(known, known[1:]):
        h0, h1 = points[k0][1], points[k1][1]
        for i in range(k0 + 1, k1):
            t = (along[i] - along[k0]) / (along[k1] - along[k0])
            filled[i][1] = h0 + (h1 - h0) * t
    return filled


def round_corners(points, radius):
    """Replaces each bend by an arc of up to `radius` metres; heights follow the length along."""
    out = [points[0]]
    for i in range(1, len(points) - 1):
        p, a, b = points[i], points[i - 1], points[i + 1]
        ux, uz = p[0] - a[0], p[2] - a[2]
        vx, vz = b[0] - p[0], b[2] - p[2]
        lu, lv = math.hypot(ux, uz), math.hypot(vx, vz)
        ux, uz, vx, vz = ux / lu, uz / lu, vx / lv, vz / lv
        turn = math.acos(max(-1.0, min(1.0, ux * vx + uz * vz)))
        if turn < math.radians(2):
            out.append(p)
            continue
        cut = min(radius * math.tan(turn / 2), lu * 0.45, lv * 0.45)
        r = cut / math.tan(turn / 2)
        start = [p[0] - ux * cut, None, p[2] - uz * cut]
        end = [p[0] + vx * cut, None, p[2] + vz * cut]
        start[1] = p[1] + (a[1] - p[1]) * (cut / lu)
        end[1] = p[1] + (b[1] - p[1]) * (cut / lv)
        steps = max(2, int(math.degrees(turn) / 8))
        side = 1.0 if ux * vz - uz * vx < 0 else -1.0   # right turn when the cross is negative
        # Arc centre: from the start point, perpendicular to the incoming direction.
        nx, nz = uz * side, -ux * side
        cx, cz = start[0] + nx * r, start[2] + nz * r
        a0 = math.atan2(start[0] - cx, start[2] - cz)
        a1 = math.atan2(end[0] - cx, end[2] - cz)
        delta = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
        for s in range(steps + 1):
            t = s / steps
            ang = a0 + delta * t
            out.append([cx + r * math.sin(ang), start[1] + (end[1] - start[1]) * t, cz + r * math.cos(ang)])
    out.append(points[-1])
    return out


def road_path(road):
    return round_corners(fill_heights(road["points"]), road.get("corner", 20))


def path_length(path):
    return sum(math.hypot(b[0] - a[0], b[2] - a[2]) for a, b in zip(path, path[1:]))


def sample_path(path, fraction):
    """Returns the point and heading at a fraction of the path's length."""
    goal = path_length(path) * fraction
    walked = 0.0
    for a, b in zip(path, path[1:]):
        step = math.hypot(b[0] - a[0], b[2] - a[2])
        if walked + step >= goal or b is path[-1]:
            t = 0.0 if step < 1e-9 else min(1.0, (goal - walked) / step)
            return [a[i] + (b[i] - a[i]) * t for i in range(3)], heading(b[0] - a[0], b[2] - a[2])
        walked += step
    return path[-1], 0.0


def steepest_grade(path):
    worst = 0.0
    for a, b in zip(path, path[1:]):
        run = math.hypot(b[0] - a[0], b[2] - a[2])
        if run > 1e-6:
            worst = max(worst, abs(b[1] - a[1]) / run)
    return worst


# ---- ground features: roads and flat areas ------------------------------------------------------

class Segment:
    """A stretch of road between two path points: nearest height and distance to its footprint."""

    def __init__(self, a, b, width):
        self.a, self.b, self.half = a, b, width / 2
        self.box = (min(a[0], b[0]) - self.half, min(a[2], b[2]) - self.half,
                    max(a[0], b[0]) + self.half, max(a[2], b[2]) + self.half)

    def measure(self, x, z):
        # Beside the segment the footprint is the road's width; past its ends it shrinks to the
        # end point, so a segment's height never spills along the road over its neighbour.
        ax, az = self.a[0], self.a[2]
        vx, vz = self.b[0] - ax, self.b[2] - az
        length2 = vx * vx + vz * vz
        t = 0.0 if length2 < 1e-9 else ((x - ax) * vx + (z - az) * vz) / length2
        d, clamped = point_segment(x, z, self.a, self.b)
        height = self.a[1] + (self.b[1] - self.a[1]) * clamped
        return (max(0.0, d - self.half) if 0.0 <= t <= 1.0 else d), height


class Area:
    """A flat rectangle (axis-aligned, or turned by a yaw) at one height."""

    def __init__(self, brief):
        self.name = brief["name"]
        self.height = brief["height"]
        if "center" in brief:
            self.center, self.size, self.yaw = brief["center"], brief["size"], brief.get("yaw", 0)
        else:
            mn, mx = brief["min"], brief["max"]
            self.center = [(mn[0] + mx[0]) / 2, (mn[1] + mx[1]) / 2]
            self.size, self.yaw = [mx[0] - mn[0], mx[1] - mn[1]], 0
        reach = math.hypot(self.size[0], self.size[1]) / 2
        self.box = (self.center[0] - reach, self.center[1] - reach, self.center[0] + reach, self.center[1] + reach)

    def local(self, x, z):
        return yaw_rotate(x - self.center[0], z - self.center[1], -self.yaw)

    def measure(self, x, z):
        lx, lz = self.local(x, z)
        dx = max(0.0, abs(lx) - self.size[0] / 2)
        dz = max(0.0, abs(lz) - self.size[1] / 2)
        return math.hypot(dx, dz), self.height

    def contains(self, x, z, margin=0.0):
        return self.measure(x, z)[0] <= margin


class Ground:
    """The terrain's height function over the features, the hills and the water."""

    def __init__(self, world):
        t = world["terrain"]
        self.slope, self.shoulder, self.under = t["embankment"], t["shoulder"], t["under"]
        self.hills = t["hills"]
        self.water = world["water"]
        self.features = []
        for road in world["roads"]:
            path = road_path(road)
            self.features += [Segment(a, b, road["width"]) for a, b in zip(path, path[1:])]
        self.features += [Area(a) for a in world["areas"]]
        self.bucket = 60.0
        self.grid = {}
        for f in self.features:
            x0, z0, x1, z1 = f.box
            for i in range(int(math.floor((x0 - INFLUENCE) / self.bucket)), int(math.floor((x1 + INFLUENCE) / self.bucket)) + 1):
                for j in range(int(math.floor((z0 - INFLUENCE) / self.bucket)), int(math.floor((z1 + INFLUENCE) / self.bucket)) + 1):
                    self.grid.setdefault((i, j), []).append(f)

    def land(self, x, z):
        h = 0.0
        for hx, hz, radius, height in self.hills:
            h += height * math.exp(-((x - hx) ** 2 + (z - hz) ** 2) / (radius * radius))
        for w in self.water:
            dx = max(w["min"][0] - x, 0.0, x - w["max"][0])
            dz = max(w["min"][1] - z, 0.0, z - w["max"][1])
            floor = w["surface"] - 3.5
            h = floor + (h - floor) * smoothstep(math.hypot(dx, dz) / 14.0)
        return h

    def height(self, x, z):
        bank, cut = -1e9, 1e9
        for f in self.grid.get((int(math.floor(x / self.bucket)), int(math.floor(z / self.bucket))), ()):
            d, h = f.measure(x, z)
            if d > INFLUENCE:
                continue
            rise = self.slope * max(0.0, d - self.shoulder)
            bank = max(bank, h - self.under - rise)
            cut = min(cut, h - self.under + rise)
        return max(bank, min(self.land(x, z), cut))

    def on_feature(self, x, z, margin):
        return any(f.measure(x, z)[0] <= margin for f in self.grid.get((int(math.floor(x / self.bucket)), int(math.floor(z / self.bucket))), ()))


def in_water(world, x, z, margin=0.0):
    return any(w["min"][0] - margin <= x <= w["max"][0] + margin and w["min"][1] - margin <= z <= w["max"][1] + margin
               for w in world["water"])


# ---- reachability of the road graph --------------------------------------------------------------

def surfaces(world):
    """Every drivable piece: (name, kind, object) with roads as paths and areas as rectangles."""
    pieces = [(road["name"], "road", (road_path(road), road["width"])) for road in world["roads"]]
    pieces += [(a["name"], "area", Area(a)) for a in world["areas"]]
    return pieces


def surface_at(piece, point, tolerance):
    """Height of a piece under a point when the point lies on it (within `tolerance`), else None."""
    _, kind, shape = piece
    x, z = point[0], point[2]
    if kind == "area":
        return shape.height if shape.contains(x, z, tolerance) else None
    path, width = shape
    best = None
    for a, b in zip(path, path[1:]):
        d, t = point_segment(x, z, a, b)
        if d <= width / 2 + tolerance:
            h = a[1] + (b[1] - a[1]) * t
            if best is None or abs(h - point[1]) < abs(best - point[1]):
                best = h
    return best


def touches(p, q):
    """Two pieces meet when an end of a road lies on the other piece at the same height."""
    def ends(piece):
        if piece[1] == "road":
            path = piece[2][0]
            return [path[0], path[-1]]
        return []
    for end in ends(p):
        h = surface_at(q, end, 0.5)
        if h is not None and abs(h - end[1]) < 0.3:
            return True
    for end in ends(q):
        h = surface_at(p, end, 0.5)
        if h is not None and abs(h - end[1]) < 0.3:
            return True
    return False


def connected_pieces(world, start_piece):
    pieces = surfaces(world)
    names = {p[0]: p for p in pieces}
    seen, todo = {start_piece}, [start_piece]
    while todo:
        here = names[todo.pop()]
        for other in pieces:
            if other[0] not in seen and touches(here, other):
                seen.add(other[0])
                todo.append(other[0])
    return seen


def pieces_near(world, point, below, above):
    """Names of the pieces whose surface under `point` lies from `below` under it to `above` over it."""
    found = []
    for piece in surfaces(world):
        h = surface_at(piece, point, 0.0)
        if h is not None and -above <= point[1] - h <= below:
            found.append(piece[0])
    return found


def check_world(world):
    """Returns a list of faults: roads too steep, starts with nothing under them, bays out of reach."""
    faults = []
    for road in world["roads"]:
        grade = steepest_grade(road_path(road))
        if grade > MAX_GRADE:
            faults.append(f"road {road['name']} climbs {grade:.0%}")
    for level, entry in sorted(world["levels"].items(), key=lambda item: int(item[0])):
        if "bay" not in entry:
            continue  # the lifter levels start on the prop truck and drive nowhere
        truck_ground = None
        if "truck" in entry:
            t = entry["truck"]
            truck_ground = [t[0], t[1] - TRUCK_GROUND, t[2]]
        start = pieces_near(world, entry["start"], 2.5, 0.05)
        if not start and truck_ground:
            start = pieces_near(world, truck_ground, 0.05, 0.05)   # driven off the truck onto its ground
        if not start:
            faults.append(f"level {level}: nothing to stand on at the start")
            continue
        bay = pieces_near(world, entry["bay"], 4.0, 4.0)
        on_truck = truck_ground and math.hypot(entry["bay"][0] - truck_ground[0], entry["bay"][2] - truck_ground[2]) < 8
        if not bay and on_truck:
            bay = pieces_near(world, truck_ground, 0.05, 0.05)     # the bay is on the truck
        if not bay:
            faults.append(f"level {level}: the bay has no ground")
            continue
        reach = connected_pieces(world, start[0])
        if not any(name in reach for name in bay):
            faults.append(f"level {level}: the bay cannot be reached from the start")
    return faults


def material(color, shader=None, **extra):
    m = {"color": [round(c, 3) for c in color]}
    if shader:
        m["shader"] = shader
    m.update(extra)
    return m


def shape(name, mesh, color, position=(0, 0, 0), scale=(1, 1, 1), euler=None, collider=False, shader=None,
          static=False, shadows=True, extra=(), tag=None, active=True):
    comps = [comp("MeshFilter", mesh=mesh),
             comp("MeshRenderer", materials=[material(color, shader)], **({"isStatic": True} if static else {}),
                  **({} if shadows else {"castShadows": False}))]
    if collider:
        comps.append(comp("BoxCollider"))
    comps.extend(extra)
    return obj(name, comps, position=position, scale=scale, euler=euler, tag=tag, active=active)


def box_collider(name, position, size, euler=None, tag=None, trigger=False, active=True, extra=()):
    fields = {"size": r3(size)}
    if trigger:
        fields["isTrigger"] = True
    return obj(name, [comp("BoxCollider", **fields)] + list(extra), position=position, euler=euler, tag=tag, active=active)


# ---- prefabs ------------------------------------------------------------------------------------

TRUCK_GROUND = 0.6        # the prop truck's origin stands this far above the ground
DECK = 1.5                # lower deck above the ground
UPPER_DECK = 3.3          # upper deck above the ground
CAB_SPAN = (3.6, 6.5)     # the truck's cab along its length, behind the deck
LIFT_REST = [-3.7, -0.55, 0.0]
LIFT_UP = [-3.7, UPPER_DECK - TRUCK_GROUND + 0.05, 0.0]
LIFT_END = [0.0, UPPER_DECK - TRUCK_GROUND + 0.05, 0.0]
PROBE = [0.0, 1.0, 0.0]   # the lifter's contact probe above its platform
YELLOW = [0.95, 0.72, 0.1]
GREEN_ZONE = [0.2, 0.95, 0.35, 0.32]


def sticker_sprites(number, node=None, path=""):
    """The paths, under car model `number`, of its sticker sprites, read from the car prefab the
    garage generator writes (so the two generators never disagree on the sticker designs)."""
    if node is None:
        node = json.loads((ASSETS / CAR_PREFAB.format(number)).read_text())["object"]
    found = []
    for child in node.get("children", []):
        child_path = f"{path}/{child['name']}" if path else child["name"]
        if any(c["type"] == "SpriteRenderer" for c in child.get("components", [])):
            found.append(child_path)
        found += sticker_sprites(number, child, child_path)
    return found


def sticker_tint(number):
    """What lets a dressed model's sticker sprites take the look slot's sticker colour: the holder
    the slot component fills on the model, and a tint on each sprite that reads it when it shows."""
    overrides = [{"path": p, "components": [comp("AssignStickerColor")]} for p in sticker_sprites(number)]
    return comp("GetStickerColor"), overrides


def car_instance(number, name=None, position=(0, 0, 0), yaw=0.0, active=True, body=None, look=None, extra=()):
    """A garage car model; `body` recolours it (a generic prop), `look` dresses it from a slot."""
    node = {"prefab": CAR_PREFAB.format(number), "name": name or f"Car{number}"}
    if not active:
        node["active"] = False
    node["position"] = r3(position)
    if yaw:
        node["euler"] = [0, round(yaw, 3), 0]
    overrides = []
    if body is not None:
        for part in ("Chassis/Body/Shell", "Chassis/Body/Cabin"):
            overrides.append({"path": part, "component": "MeshRenderer", "fields": {"materials": [material(body)]}})
    if look is not None:
        kind, material_set = look
        sets = {2: "Body2", 3: "Body3"}
        tyres = {2: "Tyre2", 3: "Tyre3"}
        for part in ("Chassis/Body/Shell", "Chassis/Body/Cabin"):
            overrides.append({"path": part, "component": "MeshRenderer",
                              "fields": {"materials": [f"materials/cars/Car{number}{sets[material_set]}.json"]}})
        for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR"):
            overrides.append({"path": f"Chassis/Wheels/{w}/Tyre", "component": "MeshRenderer",
                              "fields": {"materials": [f"materials/cars/Car{number}{tyres[material_set]}.json"]}})
        holder, tints = sticker_tint(number)
        node["components"] = [comp(kind, id=number), holder]
        overrides += tints
    if overrides:
        node["overrides"] = overrides
    if extra:
        node.setdefault("components", []).extend(extra)
    return node


def car_group(name, position, look, yaw=0.0):
    """One inactive child per car number (child c - 1 is car c), all at one spot."""
    return obj(name, position=position, euler=[0, yaw, 0] if yaw else None,
               children=[car_instance(c, active=False, look=look) for c in range(1, CAR_COUNT + 1)])


def lifter_clip():
    return {"name": "Lift", "length": 4, "loop": False, "curves": [
        {"path": "Arm", "position": [[0] + LIFT_REST, [2] + LIFT_UP, [4] + LIFT_END]}]}


def lifter_truck_prefab():
    ground = -TRUCK_GROUND
    arm = obj("Arm", position=LIFT_REST, children=[
        vehicles.lifter_platform(),
        vehicles.lifter_rail(),
        car_group("Lifted", [0, 0.05, 0], ("DummyModels", 2)),
        car_group("Lifted2", [0, 0.05, 0], ("DummyModels2", 2)),
        obj("Probe", [comp("Rigidbody", isKinematic=True), comp("SphereCollider", radius=0.3),
                      comp("CheckLevelComplete"), comp("CheckCarSwitchBtn")], position=PROBE),
    ])
    column = vehicles.lifter_column([-3.7, ground + 2.2, 2.6])
    return {"object": obj("LifterTruck", [
        comp("Animator", clips=[lifter_clip()], speedParameter="Speed", parameters={"Speed": 0, "speed": 0})],
        children=[obj("Body", children=truck_body(0.0), position=[0, ground, 0]), column, arm,
                  car_group("LowerDeck", [0, ground + DECK, 0.2], ("DummyModels", 2)),
                  car_group("UpperDeck", [0, ground + UPPER_DECK, 0.2], ("DummyModels2", 2)),
                  car_group("Cars", [0, ground + UPPER_DECK, 0.2], ("DummyModels", 2)),
                  obj("RotateCam", [comp("Camera", depth=4, fieldOfView=55, farClipPlane=1500),
                                    comp("CameraRotateEffect", speed=3, target=".")],
                      position=[0, 5, -13], active=False)])}


def drive_truck_prefab():
    """The drivable lifter truck of the storm levels; its origin rests about 1.2 m up."""
    wheels = [("WheelFL", -1.1, 4.2), ("WheelFR", 1.1, 4.2), ("WheelRL", -1.1, -2.4), ("WheelRR", 1.1, -2.4)]
    wheel_objects = [obj(n, position=[x, -0.62, z]) for n, x, z in wheels]
    visual = obj("Body", position=[0, -1.2, 0], children=truck_body(0.0, upper=False))
    return {"object": obj("Truck", [
        comp("Rigidbody", mass=5200, angularDrag=0.4, centerOfMass=[0, -0.3, 0.4]),
        comp("BoxCollider", size=[2.5, 1.4, 12.2], center=[0, 0.35, 0.3]),
        comp("BoxCollider", size=[2.5, 2.2, 2.6], center=[0, 1.4, 4.9]),
        comp("CarController", wheels=[f"./Wheels/{n}" for n, _, _ in wheels], wheelbase=6.6, trackWidth=2.2,
             wheelRadius=0.5, suspensionRestLength=0.3, suspensionStiffness=45, frictionSlip=2.6, **TRUCK_HANDLING),
        comp("CollisionScript"), comp("ParticlesOnOff"), *engine_sound(TRUCK_ENGINE_PITCH), wheel_turns.truck(),
        # Its own follow distances for the driving camera: 13 m of truck want it further back.
        comp("CarCameraRig", enabled=False, behindDistance=15, behindHeight=5, highDistance=22, highHeight=9.5,
             bonnetOffset=[0, 1.9, 6.3], lookHeight=1.5)],
        children=[visual, obj("Wheels", children=wheel_objects),
                  obj("Particles", [comp("ParticleSystem", emissionRate=14, startSpeed=1.5, startSize=0.4, endSize=1.4,
                                         startColor=[0.35, 0.35, 0.35, 0.5], endColor=[0.5, 0.5, 0.5, 0])],
                      position=[0.9, 0.2, -5.8], euler=[0, 180, 0], active=False),
                  obj("RotateCam", [comp("Camera", depth=4, fieldOfView=55, farClipPlane=1500),
                                    comp("CameraRotateEffect2", speed=3, target=".")],
                      position=[0, 4, -14], active=False)])}


def engine_sound(base_pitch):
    """The engine loop of a driven vehicle and the component that revs it."""
    return [comp("AudioSource", clip=ENGINE_IDLE, loop=True, playOnAwake=False, volume=0),
            comp("EngineSound", basePitch=base_pitch),
            comp("ImpactSound", clip=f"{EFFECTS}/Impact.wav", crashClip=f"{EFFECTS}/Crash.wav",
                 crashTags=["TrafficCar", "Public"])]


def tyre_sounds():
    """The loops a car's TyreSound fades in: the squeal of a slide and the rumble of rough ground."""
    return obj("Tyres", children=[
        obj("Squeal", [comp("AudioSource", clip=f"{EFFECTS}/Squeal.wav", loop=True, playOnAwake=False, volume=0)]),
        obj("Rumble", [comp("AudioSource", clip=f"{EFFECTS}/Rumble.wav", loop=True, playOnAwake=False, volume=0)])])



def player_car(number):
    wheels = [f"./Chassis/Wheels/{w}" for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")]
    extra = [comp("Rigidbody", **CAR_BODY),
             comp("BoxCollider", size=[1.72, 1.0, 4.1], center=[0, 0.85, 0]),
             comp("CarController", wheels=wheels, wheelRadius=0.31, suspensionRestLength=0.25),
             comp("CollisionScript"),
             comp("SpecsModel1", enabled=False, id=number),
             comp("SpecsModel2", enabled=False, id=number),
             comp("ParticlesOnOff"),
             *engine_sound(CAR_ENGINE_PITCH[number - 1]),
             comp("TyreSound", squeal="./Tyres/Squeal", rumble="./Tyres/Rumble", roughGround=["Terrain"])]
    holder, tints = sticker_tint(number)
    node = car_instance(number, active=False, extra=extra + [holder])
    node["overrides"] = node.get("overrides", []) + tints
    node["children"] = [
        tyre_sounds(),
        obj("Particles", [comp("ParticleSystem", emissionRate=12, startSpeed=1.2, startSize=0.15, endSize=0.6,
                               startColor=[0.4, 0.4, 0.4, 0.45], endColor=[0.5, 0.5, 0.5, 0])],
            position=[0.5, 0.3, -2.1], euler=[0, 180, 0], active=False),
        obj("RotateCam", [comp("Camera", depth=4, fieldOfView=55, farClipPlane=1500),
                          comp("CameraRotateEffect", speed=2.5, target=".")], position=[0, 2.5, -7], active=False)]
    return node


def parking_bay_prefab():
    lines = [shape(n, model("ParkingBay", n), [1, 1, 1], shader="Unlit", shadows=False)
             for n in ("LineLeft", "LineRight", "LineBack", "Chevrons")]
    return {"object": obj("ParkingBay", [comp("BoxCollider", isTrigger=True, size=[4.6, 8, 7.5])], tag="Finish", children=[
        shape("Zone", "Box", GREEN_ZONE, scale=[4.4, 5, 7.2], shader="Transparent", shadows=False),
        obj("Lines", children=lines),
        shape("Arrow", model("ParkingBay", "Arrow"), [0.3, 1, 0.4], position=[0, 5.5, 0], shader="Unlit",
              shadows=False, extra=[comp("BlinkEffect")])])}


# How far the prop helicopter's airframe hovers above the point the level places it at: the
# level 8 car starts with that point a few metres behind it, where the driving camera waits, so a
# helicopter sitting on the point would fill the start view.
HOVER = 9.0


def helicopter_prefab(hover=0.0):
    # Built lying with its up axis along +z (the scene stands it up with a pitch of -90).
    if hover:
        return {"object": obj("Helicopter", children=[
            obj("Airframe", position=[0, 0, hover], children=helicopter_prefab()["object"]["children"])])}
    return {"object": obj("Helicopter", children=vehicles.helicopter_parts())}


def model(name, node=None):
    return f"{MODELS}/{name}.glb" + (f"#{node}" if node else "")


MODEL_WHITE = [1, 1, 1]   # a model's own vertex colours show unchanged
# The tree kinds: prefab name -> model. Every kind keeps the same collider and the same two parts.
TREE_KINDS = {"Tree": "TreeOak", "TreePine": "TreePine", "TreePoplar": "TreePoplar"}


def tree_prefab(name="Tree"):
    kind = TREE_KINDS[name]
    return {"object": obj(name, [comp("BoxCollider", size=[0.7, 5, 0.7], center=[0, 2.5, 0])], children=[
        shape("Trunk", model(kind, "Trunk"), MODEL_WHITE, static=True),
        shape("Crown", model(kind, "Crown"), MODEL_WHITE, static=True)])}


def tree_kind(index):
    """The kind of tree number `index`: a fixed shuffle, so the trees' places (drawn from the
    seeded random source) stay where they are whatever the kinds."""
    kinds = sorted(TREE_KINDS)
    return kinds[(index * 7 + index // 5) % len(kinds)]


LAMP_GREY = [0.42, 0.44, 0.47]
LAMP_GLOW = [1.0, 0.9, 0.62]
KERB = [0.7, 0.7, 0.68]
KERB_SIZE = (0.3, 0.16)       # width and height of a kerb stone
LAMP_SPACING = 45.0           # metres between lamp posts along a road, sides taking turns
LAMP_OUTSET = 1.1             # metres beyond the road's edge, on its shoulder
LAMP_CLEARANCE = 14.0         # no post this near a start, a bay or a truck


def lamp_post_prefab():
    """A street lamp: a post with a thin collider, an arm over the road and a glowing head."""
    return {"object": obj("LampPost", [comp("BoxCollider", size=[0.3, 6.4, 0.3], center=[0, 3.2, 0])], children=[
        shape("Post", model("LampPost", "Post"), MODEL_WHITE, static=True),
        shape("Arm", model("LampPost", "Arm"), MODEL_WHITE, static=True),
        shape("Head", model("LampPost", "Head"), LAMP_GLOW, shader="Unlit", static=True, shadows=False)])}


def keep_clear_spots(world):
    spots = []
    for entry in world["levels"].values():
        for key in ("start", "bay", "truck"):
            if key in entry:
                spots.append(entry[key])
    return spots


def street_furniture(world, ground):
    """Kerb stones along both edges of every road (seen, not felt: no colliders) and lamp posts
    on the shoulders, away from the areas, the water, the other roads and the level spots."""
    areas = [Area(a) for a in world["areas"]]
    clear = keep_clear_spots(world)
    kerbs, lamps = [], []
    paths = {road["name"]: road_path(road) for road in world["roads"]}
    for road in world["roads"]:
        path, half = paths[road["name"]], road["width"] / 2
        others = [Segment(a, b, other["width"]) for other in world["roads"] if other is not road
                  for a, b in zip(paths[other["name"]], paths[other["name"]][1:])]

        def free(x, z, margin):
            return not any(a.contains(x, z, margin) for a in areas) and not in_water(world, x, z, 2) and \
                not any(o.measure(x, z)[0] <= margin for o in others)

        for i, (a, b) in enumerate(zip(path, path[1:])):
            dx, dz = b[0] - a[0], b[2] - a[2]
            length = math.hypot(dx, dz)
            if length < 0.5:
                continue
            yaw = heading(dx, dz)
            pitch = -math.degrees(math.atan2(b[1] - a[1], length))
            for side in (-1, 1):
                offset = side * (half + KERB_SIZE[0] / 2)
                mx = (a[0] + b[0]) / 2 + dz / length * offset
                mz = (a[2] + b[2]) / 2 - dx / length * offset
                if not free(mx, mz, 0.5):
                    continue
                my = (a[1] + b[1]) / 2 + KERB_SIZE[1] / 2
                kerbs.append(shape(f"{road['name']}{i + 1}{'R' if side > 0 else 'L'}", model("Kerb"), MODEL_WHITE,
                                   position=r3([mx, my, mz]),
                                   scale=r3([KERB_SIZE[0], KERB_SIZE[1], length + 0.05]), euler=[round(pitch, 2), round(yaw, 2), 0],
                                   static=True, shadows=False))
        travelled, count, road_length = LAMP_SPACING / 2, 0, path_length(path)
        while travelled < road_length - 5:
            (x, y, z), yaw = sample_path(path, travelled / road_length)
            side = 1 if count % 2 == 0 else -1
            rx, rz = yaw_rotate(1, 0, yaw)
            px, pz = x + rx * side * (half + LAMP_OUTSET), z + rz * side * (half + LAMP_OUTSET)
            if free(px, pz, 2.0) and all(math.hypot(px - c[0], pz - c[2]) > LAMP_CLEARANCE for c in clear):
                # The arm reaches over the road: the lamp faces across it.
                lamps.append({"prefab": f"{PREFABS}/LampPost.json", "name": f"{road['name']}Lamp{count + 1}",
                              "position": r3([px, ground.height(px, pz), pz]),
                              "euler": [0, round(yaw + (-90 if side > 0 else 90), 2), 0]})
            travelled += LAMP_SPACING
            count += 1
    return [obj("Kerbs", children=kerbs), obj("LampPosts", children=lamps)]


# ---- generated meshes ---------------------------------------------------------------------------

def terrain_grid(world, ground):
    t = world["terrain"]
    (x0, z0), (x1, z1), cell = t["min"], t["max"], t["cell"]
    cols, rows = int(round((x1 - x0) / cell)) + 1, int(round((z1 - z0) / cell)) + 1
    heights = [[round(ground.height(x0 + c * cell, z0 + r * cell), 2) for c in range(cols)] for r in range(rows)]
    return heights, [x0, z0, cell]


def grid_height(heights, frame, x, z):
    """The terrain mesh's own height at (x, z), interpolated over its triangles' grid."""
    x0, z0, cell = frame
    fc, fr = (x - x0) / cell, (z - z0) / cell
    c, r = min(max(int(fc), 0), len(heights[0]) - 2), min(max(int(fr), 0), len(heights) - 2)
    u, v = fc - c, fr - r
    h00, h01, h10, h11 = heights[r][c], heights[r][c + 1], heights[r + 1][c], heights[r + 1][c + 1]
    return (h00 * (1 - u) + h01 * u) * (1 - v) + (h10 * (1 - u) + h11 * u) * v


def terrain_mesh(heights, frame):
    x0, z0, cell = frame
    size = [cell * (len(heights[0]) - 1), cell * (len(heights) - 1)]
    return {"terrain": {"size": size, "heights": heights}}, [x0 + size[0] / 2, 0, z0 + size[1] / 2]


def road_mesh(road):
    # The strip lies 2 cm above the road's heights so it never flickers against the areas' slabs.
    return {"strip": {"points": [r3([p[0], p[1] + 0.02, p[2]]) for p in road_path(road)], "width": road["width"]}}


def terrain_look_file(world, ground, heights, frame):
    """The drawn terrain as a binary glTF file: 40 000 coloured vertices load from it in a
    fraction of the time their JSON numbers take."""
    look = looks.terrain_look(world, ground, heights, frame)
    return glb.encode("Terrain", look["positions"], look["colors"], look["indices"])


def road_looks(world, ground, heights, frame):
    """Each road with its drawn mesh: paint stops where another road or an area covers it."""
    areas = [Area(a) for a in world["areas"]]
    paths = {road["name"]: road_mesh(road)["strip"]["points"] for road in world["roads"]}
    out = []
    for road in world["roads"]:
        others = [Segment(a, b, other["width"] + 1.0) for other in world["roads"] if other is not road
                  for a, b in zip(paths[other["name"]], paths[other["name"]][1:])]

        def covered(x, z):
            return any(a.contains(x, z, 0.5) for a in areas) or any(o.measure(x, z)[0] <= 0.0 for o in others)

        look = looks.road_look(paths[road["name"]], road["width"], lambda x, z: grid_height(heights, frame, x, z), covered,
                               frame[2])
        out.append((road, look))
    return out


WALL_THICKNESS = 2.0      # metres of the walls round the terrain's edge
WALL_BELOW = 10.0         # they reach this far below the lowest ground
WALL_ABOVE = 40.0         # and this far above the highest, out of any vehicle's reach


def terrain_extent(heights, frame):
    """The ground the terrain mesh covers: (x0, z0, x1, z1)."""
    x0, z0, cell = frame
    return x0, z0, x0 + cell * (len(heights[0]) - 1), z0 + cell * (len(heights) - 1)


def boundary_walls(heights, frame):
    """Unseen walls just outside the terrain's four edges, so nothing drives off the world."""
    x0, z0, x1, z1 = terrain_extent(heights, frame)
    low = min(min(row) for row in heights) - WALL_BELOW
    high = max(max(row) for row in heights) + WALL_ABOVE
    y, tall, t = (low + high) / 2, high - low, WALL_THICKNESS
    # The north and south walls run past the corners so the four meet without a gap.
    across, along = x1 - x0 + 2 * t, z1 - z0
    walls = [("North", [(x0 + x1) / 2, y, z1 + t / 2], [across, tall, t]),
             ("South", [(x0 + x1) / 2, y, z0 - t / 2], [across, tall, t]),
             ("East", [x1 + t / 2, y, (z0 + z1) / 2], [t, tall, along]),
             ("West", [x0 - t / 2, y, (z0 + z1) / 2], [t, tall, along])]
    return obj("WorldEdge", children=[box_collider(f"{name}Wall", position, size) for name, position, size in walls])


# ---- the scene ----------------------------------------------------------------------------------

def ground_objects(world):
    areas = []
    for a in world["areas"]:
        area = Area(a)
        areas.append(shape(a["name"], f"{MESHES}/{a['name']}Look.json", MODEL_WHITE, position=[area.center[0], a["height"] - 0.5, area.center[1]],
                           scale=[area.size[0], 1, area.size[1]], euler=[0, area.yaw, 0] if area.yaw else None,
                           collider=True, static=True))
    roads = [obj(r["name"], [comp("MeshFilter", mesh=f"{MESHES}/{r['name']}Look.json"),
                             comp("MeshRenderer", isStatic=True, materials=[material([1, 1, 1])]),
                             comp("MeshCollider", mesh=f"{MESHES}/{r['name']}.json")]) for r in world["roads"]]
    return areas, roads


def water_object(world):
    parts = []
    for w in world["water"]:
        (x0, z0), (x1, z1), y = w["min"], w["max"], w["surface"]
        parts.append(obj(w["name"], children=[
            shape("Surface", "Plane", [0.12, 0.36, 0.6, 0.78], position=[(x0 + x1) / 2, y, (z0 + z1) / 2],
                  scale=[(x1 - x0) / 10, 1, (z1 - z0) / 10], shader="Transparent", shadows=False),
            box_collider("Volume", [(x0 + x1) / 2, y - 3, (z0 + z1) / 2], [x1 - x0, 6, z1 - z0], tag="Water",
                         trigger=True,
                         # The splash of a car going in: the loss pauses audio, the splash plays on.
                         extra=[comp("AudioSource", clip=f"{EFFECTS}/Splash.wav", playOnAwake=False,
                                     ignoreListenerPause=True)])]))
    return obj("Water", children=parts)


# How deep a traffic vehicle sinks out of sight at its lane's end before it drives back under
# the road: deep enough that its roof is below the ground by the time it turns round.
TRAFFIC_SINK = {False: 4.0, True: 8.0}


def traffic_lane(path, entry):
    """Points of a traffic car's lane: the left lane, against the road's direction, from the
    stretch's `to` end to its `from` end."""
    lane = entry["lane"] * 2.4
    length = path_length(path)
    count = max(2, int(length * (entry["to"] - entry["from"]) / 8))
    points = []
    for i in range(count + 1):
        f = entry["to"] + (entry["from"] - entry["to"]) * i / count
        (x, y, z), road_heading = sample_path(path, f)
        rx, rz = yaw_rotate(1, 0, road_heading)
        points.append([x + rx * lane, y + 0.02, z + rz * lane])
    return points


def traffic_loop(path, entry):
    """The closed loop a traffic car drives and where it starts on it: along its lane, then out
    of sight, sinking at the far end, back under the road and up again at the near end. Returns
    the points and the start as a fraction of the loop's length: the place the lane's timing
    (`phase` of one round: the drive along the lane and two seconds out of sight) puts it."""
    lane = traffic_lane(path, entry)
    depth = TRAFFIC_SINK[entry.get("bus", False)]
    under = [[p[0], p[1] - depth, p[2]] for p in reversed(lane)]
    points = lane + under
    total = sum(math.dist(a, b) for a, b in zip(points, points[1:] + points[:1]))
    # The lane's timing, as (seconds, metres along the loop) at each of its marks: the lane's
    # points at the cruise speed, down at the far end a second later, up at the near end two.
    speed = entry["speed"]
    marks, walked = [(0.0, 0.0)], 0.0
    for a, b in zip(lane, lane[1:]):
        walked += math.dist(a, b)
        marks.append((walked / speed, walked))
    drive = marks[-1][0]
    marks += [(drive + 1.0, walked + depth), (drive + 1.1, total - depth), (drive + 2.1, 0.0)]
    shift = (entry["phase"] - math.floor(entry["phase"])) * (drive + 2.1)
    start = next(m[1] for m in marks if m[0] >= shift)
    return points, start / total


def loop_point(points, distance):
    """The point `distance` metres along a closed loop of points (the last joins the first)."""
    pieces = list(zip(points, points[1:] + points[:1]))
    total = sum(math.dist(a, b) for a, b in pieces)
    goal = distance % total
    for a, b in pieces:
        step = math.dist(a, b)
        if goal <= step and step > 1e-9:
            return [a[i] + (b[i] - a[i]) * goal / step for i in range(3)]
        goal -= step
    return list(points[0])


def loop_start(points, phase, reach):
    """Where a car starts on its loop and its heading: the same chord between the points under
    its rear and its front that the driver turns it by."""
    total = sum(math.dist(a, b) for a, b in zip(points, points[1:] + points[:1]))
    along = (phase - math.floor(phase)) * total
    rear, front = loop_point(points, along - reach), loop_point(points, along + reach)
    return loop_point(points, along), heading(front[0] - rear[0], front[2] - rear[2])


# How far a traffic vehicle's front bumper is ahead of its origin, from its prefab's collider.
TRAFFIC_HALF_LENGTH = {False: 2.1, True: 5.0}


def traffic_prefab(bus):
    """A traffic vehicle: a kinematic body that its lane's driver moves; the scene tags it."""
    size, centre = ([2.5, 2.9, 10], [0, 1.75, 0]) if bus else ([1.8, 1.3, 4.2], [0, 0.85, 0])
    return {"object": obj("Bus" if bus else "TrafficCar",
                          [comp("Rigidbody", isKinematic=True, mass=2000), comp("BoxCollider", size=size, center=centre),
                           *traffic_engine_sound(bus), wheel_turns.traffic(bus)],
                          children=traffic_body([0.8, 0.8, 0.8], bus))}


def traffic_engine_sound(bus):
    """A traffic vehicle's engine, heard by distance from the camera; the bus sounds deeper."""
    return [comp("AudioSource", clip=ENGINE_IDLE, loop=True, playOnAwake=False, volume=0.5 if bus else 0.4,
                 spatialBlend=1, minDistance=5, maxDistance=40),
            comp("TrafficEngineSound", basePitch=0.6 if bus else 0.95)]


def traffic_object(name, path, entry):
    points, phase = traffic_loop(path, entry)
    bus = entry.get("bus", False)
    position, yaw = loop_start(points, phase, TRAFFIC_HALF_LENGTH[bus])
    paint = [{"path": part, "component": "MeshRenderer", "fields": {"materials": [material(entry["color"])]}}
             for part in (("Body",) if bus else ("Body", "Top"))]
    driver = comp("TrafficDriver", waypoints=[r3(p) for p in points], speed=entry["speed"],
                  braking=4.0 if bus else 5.0, gap=4.0, phase=round(phase, 5))
    car = {"prefab": f"{PREFABS}/{'Bus' if bus else 'TrafficCar'}.json", "name": "Car", "tag": entry["tag"],
           "position": r3(position), "euler": [0, round(yaw, 2), 0], "components": [driver], "overrides": paint}
    return obj(name, children=[car])


def truck_pieces(level, pose):
    """The static parts of a prop truck the level's car meets: deck, cab and a loading ramp."""
    deck_len, ramp_len = 6.6, 9.0
    g = pose[1] - TRUCK_GROUND
    pieces = []
    if level in (1, 3, 6, 7):
        pieces.append(box_collider("TruckDeck", local_to_world([pose[0], g, pose[2], pose[3]], [0, DECK - 0.5, 0.1]),
                                   [2.6, 1.0, deck_len], euler=[0, pose[3], 0]))
        rise = math.degrees(math.atan2(DECK, ramp_len))
        slope = math.hypot(DECK, ramp_len)
        centre = local_to_world([pose[0], g, pose[2], pose[3]], [0, DECK / 2 - 0.2, 0.1 - deck_len / 2 - ramp_len / 2])
        pieces.append(obj("Ramp", [comp("MeshFilter", mesh="Box"),
                                   comp("MeshRenderer", materials=[material(YELLOW)]), comp("BoxCollider")],
                          position=centre, euler=[-rise, pose[3], 0], scale=[3.4, 0.4, slope + 0.4]))
    # The cab alone, as the truck model draws it (from its back wall to the bumper, up to the roof
    # fairing), in every level: a car over the open deck behind it meets nothing until the cab.
    cab_from, cab_to = CAB_SPAN
    pieces.append(box_collider("TruckCab", local_to_world([pose[0], g, pose[2], pose[3]], [0, 1.8, (cab_from + cab_to) / 2]),
                               [2.6, 3.6, cab_to - cab_from], euler=[0, pose[3], 0]))
    if level in (8, 10):
        pieces.append(shape("Dock", "Box", [0.5, 0.48, 0.45], position=local_to_world([pose[0], g - 1.5, pose[2], pose[3]], [0, 0, 1.5]),
                            scale=[4, 3, 11], euler=[0, pose[3], 0], collider=True, static=True))
    return loading.finished(pieces)


def hurdles(world):
    paths = {r["name"]: road_path(r) for r in world["roads"]}
    groups = []
    for level in range(1, 11):
        pieces = []
        entry = world["levels"].get(str(level if level not in (3, 4) else level - 2))
        if entry and "truck" in entry and level not in (2, 4):
            pieces += truck_pieces(level, entry["truck"])
        for i, t in enumerate(world["traffic"]):
            if level in t["levels"]:
                pieces.append(traffic_object(f"Traffic{i + 1}", paths[t["road"]], t))
        groups.append(obj(f"Level{level}", children=pieces))
    return obj("Hurdles", children=groups)


def prop_groups(world):
    """The prop car groups that stand in the world rather than on the truck."""
    yard = world["levels"]["6"]["truck"]
    colours = [[0.75, 0.1, 0.1], [0.1, 0.3, 0.75], [0.9, 0.9, 0.92], [0.12, 0.12, 0.14], [0.85, 0.6, 0.1]]

    def row(name, origin, yaw, count, spacing, active=False):
        cars = []
        for i in range(count):
            dx, dz = yaw_rotate(i * spacing, 0, yaw)
            cars.append(car_instance(i % CAR_COUNT + 1, name=f"Parked{i + 1}", position=[origin[0] + dx, origin[1], origin[2] + dz],
                                     yaw=yaw, body=colours[(i * 2) % len(colours)]))
        return obj(name, children=cars, active=active)

    return obj("PropCars", children=[
        row("Queue", [yard[0] - 14, 8.17, yard[2] - 14], 0, 4, 3.2),
        car_group("Spare", [yard[0] + 12, 8.17, yard[2] + 10], None),
        row("Row", [402, 8.87, 64], 0, 6, 3.0),
        row("Port", [yard[0] + 14, 8.17, yard[2] - 16], 0, 4, 3.2)])


def lifter_points(world):
    t1 = world["levels"]["1"]["truck"]
    t6 = world["levels"]["6"]["truck"]
    target = [LIFT_END[i] + PROBE[i] for i in range(3)]
    points = []
    for i in range(8):
        pose = t6 if i in (1, 7) else t1
        points.append(box_collider(f"P{i}", local_to_world(pose, target), [1.6, 1.6, 1.6], euler=[0, pose[3], 0],
                                   tag="LifterPoint", trigger=True, active=False))
    markers = []
    for name, pose in (("Indication1", t1), ("Indication2", t1), ("Indication3", t6)):
        spot = local_to_world(pose, [0, UPPER_DECK - TRUCK_GROUND + 0.8, 0.2])
        markers.append(shape(name, "Box", GREEN_ZONE, position=spot, scale=[2.6, 1.6, 5], euler=[0, pose[3], 0],
                             shader="Transparent", shadows=False, active=False, extra=[comp("BlinkEffect")]))
    return obj("LifterPoints", children=points), obj("Markers", children=markers)


def props(world, ground, heights, frame):
    rng = random.Random(world["props"]["seed"])
    t = world["terrain"]
    clearance = world["props"]["clearance"]

    def free_spot():
        for _ in range(200):
            x = rng.uniform(t["min"][0] + 10, t["max"][0] - 10)
            z = rng.uniform(t["min"][1] + 10, t["max"][1] - 10)
            if in_water(world, x, z, 6) or ground.on_feature(x, z, clearance):
                continue
            return x, z
        return None

    trees = []
    for i in range(world["props"]["trees"]):
        spot = free_spot()
        if spot:
            x, z = spot
            trees.append({"prefab": f"{PREFABS}/{tree_kind(i)}.json", "name": f"Tree{i + 1}",
                          "position": r3([x, grid_height(heights, frame, x, z) - 0.1, z]),
                          "euler": [0, round(rng.uniform(0, 360), 1), 0]})
    buildings = []
    # Paint over the models' white walls (the windows and roofs take a little of it too).
    palette = [[1.0, 0.93, 0.8], [0.84, 0.9, 1.0], [1.0, 0.8, 0.7], [0.95, 0.95, 0.92], [0.86, 1.0, 0.86]]
    for i in range(world["props"]["buildings"]):
        spot = free_spot()
        if not spot:
            continue
        x, z = spot
        w, d, h = rng.uniform(8, 18), rng.uniform(8, 18), rng.uniform(6, 22)
        base = min(grid_height(heights, frame, x + dx, z + dz) for dx in (-w / 2, w / 2) for dz in (-d / 2, d / 2))
        kind = "BuildingHouse" if h < 10 else "BuildingOffice" if h < 16 else "BuildingTower"
        buildings.append(shape(f"Building{i + 1}", model(kind), palette[i % len(palette)], position=[x, base + h / 2 - 1, z],
                               scale=[w, h + 2, d], euler=[0, round(rng.uniform(0, 90), 1), 0], collider=True, static=True))
    return [obj("Trees", children=trees), obj("Buildings", children=buildings)]

# ---- the whole scene ----------------------------------------------------------------------------

def touch_pad():
    """The lifter camera's drag area: a screen-wide canvas of its own under the camera, below the
    HUD's canvas, so a drag on it reaches the camera's MyTouchPad (handlers are looked up from the
    object hit towards its parents) and turns the camera itself."""
    return obj("TouchPad", [comp("RectTransform"), comp("Canvas", sortingOrder=-1), image([1, 1, 1, 0.01])],
               active=False)


def weather_sounds():
    """The storm's rain, heard while the rain falls (it starts with the rain object)."""
    return [comp("AudioSource", clip=f"{PREFABS}/sounds/Rain.wav", loop=True, volume=0.55)]


def ambience():
    """Wind over the open country, under everything else, carried with the camera."""
    return obj("Ambience", [comp("AudioSource", clip=f"{PREFABS}/sounds/Wind.wav", loop=True, volume=0.22)])


def cameras(world):
    t1 = world["levels"]["1"]["truck"]
    lifter_at = local_to_world(t1, [0, 6, -18])
    rain = obj("Rain", [comp("ParticleSystem", shape="Box", boxSize=[60, 1, 60], emissionRate=900, startLifetime=1.2,
                             startSpeed=0, startSize=0.06, endSize=0.06, gravity=[0, -22, 0], maxParticles=1400,
                             startColor=[0.7, 0.75, 0.85, 0.7], endColor=[0.7, 0.75, 0.85, 0.5]),
                        *weather_sounds()],
               children=[obj("Thunder", [comp("AudioSource", clip=f"{PREFABS}/sounds/Thunder.wav", playOnAwake=False,
                                               volume=0.8)])],
               position=[0, 14, 10], active=False)
    return obj("Cameras", children=[
        obj("MCam", [comp("Camera", depth=0, fieldOfView=60, farClipPlane=1800), comp("CarCameraRig", behindDistance=7.5, behindHeight=2.8, highDistance=13, highHeight=6.5),
                     comp("TopDownView"),
                     comp("AudioListener")], position=local_to_world(world["levels"]["1"]["start"] + [180], [0, 3, -7]),
            euler=[12, 180, 0], children=[rain, ambience()]),
        obj("HeliCam", [comp("Camera", depth=0, fieldOfView=60, farClipPlane=1800)], position=[0, 60, 0],
            euler=[30, 0, 0], active=False),
        obj("LifterCam", [comp("Camera", depth=1, fieldOfView=60, farClipPlane=1800),
                          comp("MyTouchPad", target="/DummyTruck", orbitXSpeed=12, orbitYSpeed=8, minOrbitY=-5,
                               maxOrbitY=45)],
            [touch_pad()], position=lifter_at, euler=[0, t1[3], 0], active=False),
        obj("MapCamera", [comp("Camera", depth=-1, orthographic=True, orthographicSize=70, renderToTexture=True,
                               farClipPlane=400)], position=[0, 140, 0], euler=[90, 0, 0])])


def scene(world, heights, frame):
    ground = Ground(world)
    t1 = world["levels"]["1"]["truck"]
    _, centre = terrain_mesh(heights, frame)
    areas, roads = ground_objects(world)
    points, markers = lifter_points(world)
    heli_pad = [-318, 0.05, -160]
    controller = comp("PG03GamePlay", **{
        "Caminfo": "/Canvas/Caminfo", "mCam": "/Cameras/MCam", "heliCam": "/Cameras/HeliCam",
        "lifterCam": "/Cameras/LifterCam", "touchPad": "/Cameras/LifterCam/TouchPad", "map": "/Canvas/Map",
        "controlBt": "/Canvas/ControlBt", "carSwitchButton": "/Canvas/CarSwitchButton",
        "lifterIndicationCollider": "/Markers/Indication1", "lifterIndicationCollider2": "/Markers/Indication2",
        "lifterIndicationCollider3": "/Markers/Indication3", "heliUI": "/Canvas/HeliUI",
        "lifterSlider": "/Canvas/LifterSlider", "truck": "/Truck", "heli": "/Heli", "dummyTruck": "/DummyTruck",
        "dummyHeli": "/DummyHeli", "parkingPoint": "/ParkingPoint", "water": "/Water", "rain": "/Cameras/MCam/Rain",
        "normalLight": "/NormalLight", "rainLight": "/RainLight", "parkingBar": "/Canvas/ParkingBar",
        "storyPanel": "/Canvas/StoryPanel", "storyPanel1": "/Canvas/StoryPanel1", "pausePanel": "/Canvas/PausePanel",
        "gameOverPanel": "/Canvas/GameOverPanel", "timeOverPanel": "/Canvas/TimeOverPanel",
        "levelCompletePanel": "/Canvas/LevelCompletePanel", "gameCompletePanel": "/Canvas/GameCompletePanel",
        "Timebg": "/Canvas/Timebg", "pause": "/Canvas/Pause",
        "levelHurdles": [f"/Hurdles/Level{n}" for n in range(1, 11)],
        "cars": [f"/Cars/Car{n}" for n in range(1, CAR_COUNT + 1)],
        "dummyLifterCars": ["/PropCars/Queue", "/DummyTruck/LowerDeck", "/PropCars/Spare", "/PropCars/Row",
                            "/DummyTruck/Arm/Lifted", "/DummyTruck/Arm/Lifted2", "/PropCars/Port", "/DummyTruck/UpperDeck"],
        "lifterPoints": [f"/LifterPoints/P{i}" for i in range(8)],
        "varloIcnAd": ["/Canvas/AdIcon"],
        "clselvel": ["/Clsel"],
        "rainSky": {"shader": "Skybox", "floats": {"_Exposure": 1, "_Rotation": 0},
                    "colors": {"_SkyTint": [0.2, 0.22, 0.28, 1], "_HorizonColor": [0.36, 0.38, 0.44, 1],
                               "_GroundColor": [0.16, 0.16, 0.18, 1]}},
        "lifterAnimator": "/DummyTruck", "slider": "/Canvas/LifterSlider",
        "timerScript": "/Canvas/Timebg", "fadeScript": "/Canvas/Fade"})
    settings = obj("Settings", [
        comp("RenderSettings", skybox={"shader": "Skybox", "floats": {"_Exposure": 1, "_Rotation": 0}},
             ambientLight=[0.42, 0.44, 0.5], fog=True, fogColor=[0.72, 0.8, 0.88], fogStartDistance=180,
             fogEndDistance=1100),
        comp("VehicleSettings", inputRiseRate=2.5, inputFallRate=5)])
    objects = [
        settings,
        obj("VarloAds", [comp("VarloAds", userConsent=True), comp("PlayerPrefManager")]),
        obj("BannerAd", [comp("ShowSmartBanner", sceneIndex=world["ads"]["smartBanner"])]),
        obj("GamePlay", [controller, comp("FocusPause")]),
        obj("NormalLight", [comp("Light", type="Directional", color=[1, 0.95, 0.86], intensity=1.1, shadows=True)],
            euler=[48, -35, 0]),
        obj("RainLight", [comp("Light", type="Directional", color=[0.55, 0.6, 0.75], intensity=0.55)],
            euler=[62, 20, 0], active=False),
        cameras(world),
        obj("Terrain", [comp("MeshFilter", mesh=f"{MESHES}/TerrainLook.glb"),
                        comp("MeshRenderer", isStatic=True, materials=[material([1, 1, 1])]),
                        comp("MeshCollider", mesh=f"{MESHES}/Terrain.json")], position=centre),
        boundary_walls(heights, frame),
        obj("Areas", children=areas),
        obj("Roads", children=roads),
        water_object(world),
        obj("Cars", children=[player_car(n) for n in range(1, CAR_COUNT + 1)]),
        {"prefab": f"{PREFABS}/Truck.json", "name": "Truck", "active": False,
         "position": r3(world["levels"]["5"]["start"]), "euler": [0, -90, 0]},
        {"prefab": f"{PREFABS}/Helicopter.json", "name": "Heli", "position": r3([heli_pad[0] - 30, 0.05, heli_pad[2]]),
         "euler": [-90, 0, 0], "components": [comp("CollisionScript")]},
        {"prefab": f"{PREFABS}/LifterTruck.json", "name": "DummyTruck", "position": r3(t1[:3]), "euler": [0, t1[3], 0]},
        {"prefab": f"{PREFABS}/HoverHelicopter.json", "name": "DummyHeli", "position": r3(heli_pad), "euler": [-90, 0, 0]},
        {"prefab": f"{PREFABS}/ParkingBay.json", "name": "ParkingPoint",
         "position": r3(world["levels"]["1"]["bay"]), "euler": [0, 0, 0]},
        hurdles(world),
        prop_groups(world),
        points, markers,
        obj("Clsel", children=[shape(f"Cone{i + 1}", model("TrafficCone"), MODEL_WHITE, position=[-330 + i * 3, 0.45, -118],
                                     collider=False) for i in range(4)]),
        obj("TypingSound", [comp("AudioSource", clip=f"{PREFABS}/sounds/Typing.wav", loop=True, playOnAwake=False, volume=0.5)]),
        obj("TimeAlert", [comp("AudioSource", clip=f"{PREFABS}/sounds/TimeAlert.wav", loop=True, playOnAwake=False)]),
        obj("LifterSound", [comp("AudioSource", clip=f"{PREFABS}/sounds/Lifter.wav", loop=True, playOnAwake=False, volume=0.6)]),
        hud(world),
        guidance.objects(),
    ] + street_furniture(world, ground) + props(world, ground, heights, frame) + \
        dressing.dressing(sys.modules[__name__], world, heights, frame, [heli_pad, [heli_pad[0] - 30, 0, heli_pad[2]], [-325, 0, -118]])
    return {"scene": "GamePlay",
            "description": "Written by tools/worldgen/worldgen.py from tools/worldgen/world.json; edit those and regenerate.",
            "objects": objects}


# ---- driving routes -----------------------------------------------------------------------------

LANE_OFFSET = 2.4         # metres right of a road's centre line
LANE_MERGE = 5            # the last points of a route come back to the middle before the bay


def lane_points(points, first):
    """The road's centre line from point `first` on, moved into its right-hand lane."""
    lane = []
    for i in range(first, len(points)):
        a = i if i + 1 < len(points) else i - 1
        dx, dz = points[a + 1][0] - points[a][0], points[a + 1][2] - points[a][2]
        length = math.hypot(dx, dz) or 1.0
        offset = 0.0 if i + LANE_MERGE >= len(points) else LANE_OFFSET
        lane.append(r3([points[i][0] + dz / length * offset, points[i][1], points[i][2] - dx / length * offset]))
    return lane


def flat_distance(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def routes(world):
    """Per level with a route in the brief: the waypoints from the start along its road into the
    bay, and the cruising speed in m/s. The autoplay driver follows these. A route may begin with
    a `reverse` leg (backing off a truck deck, say) and `lead` points that join the road. Levels
    3 and 4 repeat levels 1 and 2, so they share their routes."""
    roads = {road["name"]: road for road in world["roads"]}
    levels = {}
    for level, entry in world["levels"].items():
        route = entry.get("route")
        if not route:
            continue
        strip = road_mesh(roads[route["road"]])["strip"]["points"]
        bay, approach = entry["bay"], route["approach"]
        # The approach lines the vehicle up with the bay: road points beyond it would turn it back.
        lane = [p for p in lane_points(strip, route["from"]) if flat_distance(p, bay) > flat_distance(approach, bay)]
        points = [r3(p) for p in route.get("lead", [])] + lane + [r3(approach), r3(bay)]
        levels[int(level)] = {"road": route["road"], "cruise": route["cruise"], "points": points}
        if "reverse" in route:
            levels[int(level)]["reverse"] = [r3(p) for p in route["reverse"]]
    for repeat, original in ((3, 1), (4, 2)):
        if original in levels:
            levels[repeat] = levels[original]
    return {"description": "Written by tools/worldgen/worldgen.py: driving routes per level, last point the bay; "
                       "a reverse leg, where there is one, is driven backwards first.",
            "levels": {str(level): levels[level] for level in sorted(levels)}}


# ---- output -------------------------------------------------------------------------------------

def dumps(data):
    return json.dumps(described(data, TOOL), separators=(",", ":")) + "\n"


def pretty(data):
    return json.dumps(described(data, TOOL), indent=1) + "\n"


def outputs(world):
    """Every file this script writes: path relative to assets/ -> bytes."""
    ground = Ground(world)
    heights, frame = terrain_grid(world, ground)
    mesh, _ = terrain_mesh(heights, frame)
    files = {f"{MESHES}/Terrain.json": dumps(mesh).encode(),
             f"{MESHES}/TerrainLook.glb": terrain_look_file(world, ground, heights, frame),
             f"{MESHES}/GENERATED.md": manifest(TOOL, ["TerrainLook.glb"])}
    for i, a in enumerate(world["areas"]):
        files[f"{MESHES}/{a['name']}Look.json"] = dumps(looks.slab_look(Area(a).size, i + 1)).encode()
    for road, look in road_looks(world, ground, heights, frame):
        files[f"{MESHES}/{road['name']}.json"] = dumps(road_mesh(road)).encode()
        files[f"{MESHES}/{road['name']}Look.json"] = dumps(look).encode()
    files[f"{PREFABS}/LifterTruck.json"] = pretty(lifter_truck_prefab()).encode()
    files[f"{PREFABS}/Truck.json"] = pretty(drive_truck_prefab()).encode()
    files[f"{PREFABS}/ParkingBay.json"] = pretty(parking_bay_prefab()).encode()
    files[f"{PREFABS}/Helicopter.json"] = pretty(helicopter_prefab()).encode()
    files[f"{PREFABS}/HoverHelicopter.json"] = pretty(helicopter_prefab(HOVER)).encode()
    for name in TREE_KINDS:
        files[f"{PREFABS}/{name}.json"] = pretty(tree_prefab(name)).encode()
    files[f"{PREFABS}/LampPost.json"] = pretty(lamp_post_prefab()).encode()
    files[f"{PREFABS}/TrafficCar.json"] = pretty(traffic_prefab(False)).encode()
    files[f"{PREFABS}/Bus.json"] = pretty(traffic_prefab(True)).encode()
    files["scenes/GamePlay.json"] = pretty(finishing.dress(scene(world, heights, frame), world, files, dumps)).encode()
    files[f"{PREFABS}/Routes.json"] = pretty(routes(world)).encode()
    return files


def load_world(path=HERE / "world.json"):
    with open(path) as f:
        return json.load(f)


def main():
    args = check_parser(__doc__).parse_args()
    world = load_world()
    faults = check_world(world)
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    return publish(TOOL, ASSETS, outputs(world), args.check)


if __name__ == "__main__":
    sys.exit(main())
