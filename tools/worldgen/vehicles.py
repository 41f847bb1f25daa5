"""The looks of the world's vehicles: the car carrier (the lifter truck and the drivable truck),
the car lifter, the helicopter and the traffic car and bus, drawn from their models in
assets/models/vehicles/ (made by tools/models/vehicles/). Each object keeps the name and place
the scenes and the game know; what it draws is a node of the model, with the model's own
material (its colours are in the model's vertex colours), or a material the scene gives it.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent.parent / "assets"
sys.path.insert(0, str(HERE.parent / "models"))
import glbinfo  # noqa: E402

TRUCK = "models/vehicles/Truck.glb"
HELICOPTER = "models/vehicles/Helicopter.glb"
TRAFFIC_CAR = "models/vehicles/TrafficCar.glb"
BUS = "models/vehicles/Bus.glb"

_nodes = {}


def nodes(model):
    if model not in _nodes:
        _nodes[model] = glbinfo.nodes(ASSETS / model)
    return _nodes[model]


def r3(v):
    return [round(float(x), 4) + 0.0 for x in v]


def part(name, model, node=None, position=None, material=None, shadows=True, children=()):
    """An object `name` drawing `node` (default: `name`) of `model` with the node's own material
    (or `material`), at `position` (default: where the node stands in the model)."""
    node = node or name
    info = nodes(model)[node]
    renderer = {"materials": [material or f"{model}#{info['material']}"]}
    if not shadows:
        renderer["castShadows"] = False
    out = {"name": name}
    place = info["position"] if position is None else position
    if any(place):
        out["position"] = r3(place)
    out["components"] = [{"type": "MeshFilter", "fields": {"mesh": f"{model}#{node}"}},
                         {"type": "MeshRenderer", "fields": renderer}]
    if children:
        out["children"] = list(children)
    return out


def wheel(name, model, tyre, hub, offset=(0, 0, 0), tyre_material=None):
    """A wheel's empty at the model's wheel centre, with its Tyre and Hub."""
    x, y, z = nodes(model)[name]["position"]
    return {"name": name, "position": r3((x + offset[0], y + offset[1], z + offset[2])), "children": [
        part("Tyre", model, tyre, position=(0, 0, 0), material=tyre_material),
        part("Hub", model, hub, position=(0, 0, 0), shadows=False)]}


def shifted(position, ground):
    x, y, z = position
    return (x, y + ground, z)


def truck_body(ground, upper=True):
    """The car carrier's visual parts, ground at local y = `ground`; `upper` adds the upper deck."""
    names = ["Chassis", "Cab", "Windscreen", "Deck"] + (["UpperDeck", "Post1", "Post2", "Post3", "Post4"] if upper else [])
    parts = [part(n, TRUCK, position=shifted(nodes(TRUCK)[n]["position"], ground), shadows=n != "Windscreen")
             for n in names]
    for i in (1, 2, 3):
        for side in ("L", "R"):
            parts.append(wheel(f"Wheel{i}{side}", TRUCK, f"Tyre{i}{side}", f"Hub{i}{side}", offset=(0, ground, 0)))
    parts.append(part("Shadow", TRUCK, position=(0, ground, 0), shadows=False))
    return parts


def lifter_column(position):
    return part("LifterColumn", TRUCK, position=position)


def lifter_platform():
    return part("Platform", TRUCK, position=(0, 0, 0))


def lifter_rail():
    return part("Rail", TRUCK, position=(-1.3, 0.3, 0))


def painted(color):
    """An inline material of one colour (the scenes recolour these parts per vehicle)."""
    return {"color": [round(c, 3) for c in color]}


def traffic_body(color, bus):
    """A traffic vehicle's visual parts: the painted Body (and the car's Top) in `color`."""
    if bus:
        parts = [part("Body", BUS, material=painted(color)), part("Windows", BUS, shadows=False),
                 part("Detail", BUS, shadows=False)]
        model = BUS
    else:
        parts = [part("Body", TRAFFIC_CAR, material=painted(color)), part("Top", TRAFFIC_CAR, material=painted(color))]
        parts += [part("Glass", TRAFFIC_CAR)]
        # Parts inside the body's outline cast no shadow of their own: the shadow map skips them.
        parts += [part(n, TRAFFIC_CAR, shadows=False) for n in ("Windscreen", "BumperFront", "BumperRear", "HeadLampLeft",
                                                                "HeadLampRight", "TailLampLeft", "TailLampRight", "Detail")]
        model = TRAFFIC_CAR
    tyres = ("Tyre0", "Tyre1", "Tyre2", "Tyre3") if bus else ("TyreFL", "TyreFR", "TyreRL", "TyreRR")
    hubs = ("Hub0", "Hub1", "Hub2", "Hub3") if bus else ("HubFL", "HubFR", "HubRL", "HubRR")
    for i, (tyre, hub) in enumerate(zip(tyres, hubs)):
        parts.append(wheel(f"Wheel{i}", model, tyre, hub))
    parts.append(part("Shadow", model, position=(0, 0, 0), shadows=False))
    return parts


def helicopter_parts():
    """The helicopter's parts, lying (nose +y, top +z); the rotor spins about its z axis."""
    rotor = {"name": "Rotor", "position": r3(nodes(HELICOPTER)["Rotor"]["position"]),
             "components": [{"type": "FanRotate", "fields": {"speed": 14, "RotateAxis": 2}}],
             "children": [part("BladeA", HELICOPTER, position=(0, 0, 0)), part("BladeB", HELICOPTER, position=(0, 0, 0))]}
    return [part(n, HELICOPTER, position=(0, 0, 0)) for n in ("Cabin", "Tail", "SkidLeft", "SkidRight")] + [rotor]
