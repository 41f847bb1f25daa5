"""The finishing touches the renderer and the vehicles add to the gameplay scene: water with a
shore (a surface mesh whose vertex alpha says how shallow it looks there), headlamps on every
vehicle, skid marks and dust behind the driven ones, sinking with a splash, and rain streaks.

Called by worldgen.py on the scene it built; adds mesh files to its outputs."""

import math

MESHES = "prefabs/world/meshes"
# The surface covers exactly the water's trigger box, so all water that looks like water drowns.
# Its floor inside is flat, so the shallows are drawn over a shelf along the edge instead.
SHELF = 16.0          # metres from the edge to where the water shows its deep colour
SHORE_STEPS = (1.0, 2.5, 4.5, 7.0, 10.0, 13.0, 16.0)
INNER_STEP = 40.0     # metres between the surface's vertices away from the shore

HEADLAMP = {"type": "Spot", "color": [1, 0.93, 0.78], "intensity": 4.0, "range": 36, "spotAngle": 80,
            "shadows": False}


def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def axis(lo, hi):
    """Vertex positions along one side: dense over the shelf at both ends, sparse between."""
    inner = max(1, int(math.ceil((hi - lo) / INNER_STEP)))
    xs = {lo, hi} | {lo + (hi - lo) * i / inner for i in range(1, inner)}
    xs |= {lo + s for s in SHORE_STEPS if s < (hi - lo) / 2} | {hi - s for s in SHORE_STEPS if s < (hi - lo) / 2}
    return sorted(xs)


def smoothstep(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def water_mesh(w):
    (x0, z0), (x1, z1) = w["min"], w["max"]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    xs, zs = axis(x0, x1), axis(z0, z1)
    positions, colors, normals, uvs, indices = [], [], [], [], []
    for z in zs:
        for x in xs:
            edge = min(x - x0, x1 - x, z - z0, z1 - z)
            shallow = 1.0 - smoothstep(edge / SHELF)
            positions += [round(x - cx, 3), 0.0, round(z - cz, 3)]
            normals += [0, 1, 0]
            uvs += [round((x - x0) / 10, 3), round((z - z0) / 10, 3)]
            colors += [1, 1, 1, round(shallow, 3)]
    row = len(xs)
    for j in range(len(zs) - 1):
        for i in range(row - 1):
            a, b, c, d = j * row + i, j * row + i + 1, (j + 1) * row + i + 1, (j + 1) * row + i
            indices += [a, c, b, a, d, c]
    return {"positions": positions, "normals": normals, "uvs": uvs, "colors": colors, "indices": indices}


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def dress_water(objects, world, files, dumps):
    water = next(o for o in objects if o["name"] == "Water")
    for w in world["water"]:
        surface = child(child(water, w["name"]), "Surface")
        path = f"{MESHES}/Water{w['name']}.json"
        files[path] = dumps(water_mesh(w)).encode()
        surface["scale"] = [1, 1, 1]
        for c in surface["components"]:
            if c["type"] == "MeshFilter":
                c["fields"]["mesh"] = path
            if c["type"] == "MeshRenderer":
                for m in c["fields"]["materials"]:
                    m["keywords"] = ["_WATER"]
                    m["color"] = [0.1, 0.4, 0.55, 0.85]


def vehicle_extras(node, front, rear_axle, lamp_height, driven):
    """Headlamps on any vehicle; sinking, marks and dust on the driven ones."""
    comps = node.setdefault("components", [])
    children = node.setdefault("children", [])
    children.append({"name": "Headlight", "position": [0, lamp_height, front], "euler": [8, 0, 0],
                     "components": [comp("Light", enabled=False, **HEADLAMP)]})
    comps.append(comp("Headlights", lamp="./Headlight"))
    if not driven:
        return
    children.append({"name": "Splash", "euler": [-90, 0, 0], "components": [
        comp("ParticleSystem", playOnAwake=False, emissionRate=0, startLifetime=1.1, startSpeed=6.5, startSize=0.35,
             endSize=1.2, coneAngle=35, gravity=[0, -9.8, 0], maxParticles=80,
             startColor=[0.85, 0.92, 1, 0.85], endColor=[0.8, 0.88, 0.95, 0])]})
    children.append({"name": "Dust", "position": [0, 0.2, rear_axle], "euler": [-60, 180, 0], "components": [
        comp("ParticleSystem", playOnAwake=False, emissionRate=22, startLifetime=1.4, startSpeed=0.8, startSize=0.5,
             endSize=1.8, coneAngle=40, maxParticles=60,
             startColor=[0.55, 0.52, 0.47, 0.35], endColor=[0.6, 0.57, 0.52, 0])]})
    comps.append(comp("SkidMarks", dust="./Dust"))
    comps.append(comp("SinkInWater", splash="./Splash"))


def walk(nodes):
    for n in nodes:
        yield n
        yield from walk(n.get("children", []))


def dress_vehicles(objects):
    for n in walk(objects):
        prefab = n.get("prefab", "")
        if n.get("name") == "Truck" and prefab.endswith("/Truck.json"):
            vehicle_extras(n, front=6.3, rear_axle=-2.4, lamp_height=0.2, driven=True)
        elif prefab.endswith("/TrafficCar.json"):
            vehicle_extras(n, front=2.3, rear_axle=-1.3, lamp_height=0.75, driven=False)
        elif prefab.endswith("/Bus.json"):
            vehicle_extras(n, front=5.8, rear_axle=-3.5, lamp_height=0.9, driven=False)
    cars = next(o for o in objects if o["name"] == "Cars")
    for car in cars["children"]:
        vehicle_extras(car, front=2.2, rear_axle=-1.3, lamp_height=0.7, driven=True)


def dress_rain(objects):
    cameras = next(o for o in objects if o["name"] == "Cameras")
    rain = child(child(cameras, "MCam"), "Rain")
    fields = rain["components"][0]["fields"]
    fields.update({"stretch": 0.035, "startSize": 0.04, "endSize": 0.04,
                   "startColor": [0.78, 0.82, 0.92, 0.6], "endColor": [0.78, 0.82, 0.92, 0.45]})


def dress(scene, world, files, dumps):
    objects = scene["objects"]
    dress_water(objects, world, files, dumps)
    dress_vehicles(objects)
    dress_rain(objects)
    return scene
