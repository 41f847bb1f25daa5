"""Set dressing of the world: the harbour's bollards, containers and crates, and wooden fences
round the yards and car parks. Everything keeps clear of the roads, the level spots (starts,
bays, trucks) and the helicopter pads, so no route meets it; only the containers and crates are
solid (they stand where nothing drives).
"""

import math

CONTAINER = (2.4, 2.6, 6.0)          # the container model's size
CRATE = 1.2                          # the crate model's side
CONTAINER_PAINT = [[0.78, 0.2, 0.16], [0.18, 0.4, 0.72], [0.2, 0.55, 0.3], [0.9, 0.55, 0.12]]
FENCE_SECTION = 3.0                  # the fence model's length
FENCE_OUTSET = 1.6                   # metres outside an area's edge
FENCED = ("UnloadingYard", "CarPark", "Depot", "Terminal", "Garages")
BOLLARD_SPACING = 9.0
QUAY_INSET = 0.7                     # bollards stand this far in from the quay's edge
KEEP_CLEAR = 16.0                    # metres from a level spot or a helicopter pad
ROAD_CLEAR = 5.0                     # metres beyond a road's edge
TURNING_CLEAR = 45.0                 # metres round a route's start
ROUTE_WIDTH = 12.0                   # the swept width kept free along a level's route


class Dressing:
    def __init__(self, wg, world, heights, frame, extra_clear):
        self.wg, self.world, self.heights, self.frame = wg, world, heights, frame
        self.spots = wg.keep_clear_spots(world) + list(extra_clear)
        paths = {r["name"]: wg.road_path(r) for r in world["roads"]}
        self.roads = [wg.Segment(a, b, r["width"]) for r in world["roads"] for a, b in zip(paths[r["name"]], paths[r["name"]][1:])]
        # The driven routes too, where they leave the roads (off a truck, across a yard), a lane wide.
        # A vehicle may have to turn round from its start to reach the first of them: the ground
        # within a turning circle of the start stays free as well.
        for level, route in wg.routes(world)["levels"].items():
            if level not in world["levels"]:
                continue  # a level that repeats another's route
            start = world["levels"][level]["start"]
            for leg in ([start] + route["points"], route.get("reverse", [])):
                self.roads += [wg.Segment(a, b, ROUTE_WIDTH) for a, b in zip(leg, leg[1:])]
            self.roads.append(wg.Segment(start, start, 2 * TURNING_CLEAR))

    def clear(self, x, z, road_margin=ROAD_CLEAR, spot_margin=KEEP_CLEAR):
        return all(s.measure(x, z)[0] > road_margin for s in self.roads) and \
            all(math.hypot(x - p[0], z - p[2]) > spot_margin for p in self.spots)

    def ground(self, x, z):
        return self.wg.grid_height(self.heights, self.frame, x, z)


def prop(wg, name, model, position, yaw=0.0, colour=(1, 1, 1), collider=None):
    extra = [wg.comp("BoxCollider", size=list(collider[0]), center=list(collider[1]))] if collider else []
    node = wg.shape(name, model, list(colour), position=position, euler=[0, round(yaw, 2), 0] if yaw else None,
                    static=True, extra=extra)
    return node


def harbour(d):
    wg = d.wg
    area = next(a for a in d.world["areas"] if a["name"] == "Harbour")
    (x0, z0), (x1, z1), y = area["min"], area["max"], area["height"]
    bollards, z, n = [], z0 + 3.0, 0
    while z < z1 - 2.0:
        x = x0 + QUAY_INSET
        if d.clear(x, z, road_margin=1.0, spot_margin=6.0):
            n += 1
            bollards.append(prop(wg, f"Bollard{n}", wg.model("Bollard"), [x, y, z]))
        z += BOLLARD_SPACING
    stacks = []
    # Rows of containers (two high in places) and crates beside them, on a grid over the quay.
    n = 0
    for i in range(int((x1 - x0 - 8) // 8)):
        for j in range(int((z1 - z0 - 10) // 9)):
            x, z = x0 + 6 + i * 8.0, z0 + 7 + j * 9.0
            if not d.clear(x, z, spot_margin=KEEP_CLEAR + 2) or not all(
                    d.clear(x + dx, z + dz) for dx in (-1.5, 1.5) for dz in (-3.5, 3.5)):
                continue
            n += 1
            paint = CONTAINER_PAINT[(i * 3 + j) % len(CONTAINER_PAINT)]
            solid = (CONTAINER, (0, CONTAINER[1] / 2, 0))
            stacks.append(prop(wg, f"Container{n}", wg.model("Container"), [x, y, z], colour=paint, collider=solid))
            if (i + 2 * j) % 3 == 0:
                n += 1
                upper = CONTAINER_PAINT[(i + j + 1) % len(CONTAINER_PAINT)]
                stacks.append(prop(wg, f"Container{n}", wg.model("Container"), [x, y + CONTAINER[1], z], colour=upper,
                                   collider=solid))
            if (i + j) % 2 == 0 and d.clear(x + 3.0, z + 2.0):
                for k, (dx, dz, dy) in enumerate(((3.0, 2.0, 0), (3.0, 0.6, 0), (3.0, 1.3, CRATE))):
                    stacks.append(prop(wg, f"Crate{n}{'ABC'[k]}", wg.model("Crate"), [x + dx, y + dy, z + dz], yaw=(k * 13) % 20,
                                       collider=((CRATE, CRATE, CRATE), (0, CRATE / 2, 0))))
    return wg.obj("HarbourProps", children=[wg.obj("Bollards", children=bollards), wg.obj("Stacks", children=stacks)])


def fences(d):
    wg = d.wg
    runs = []
    for a in d.world["areas"]:
        if a["name"] not in FENCED or "min" not in a:
            continue
        (x0, z0), (x1, z1) = a["min"], a["max"]
        x0, z0, x1, z1 = x0 - FENCE_OUTSET, z0 - FENCE_OUTSET, x1 + FENCE_OUTSET, z1 + FENCE_OUTSET
        sections = []
        for (ax, az), (bx, bz) in (((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)), ((x0, z1), (x0, z0))):
            length = math.hypot(bx - ax, bz - az)
            count = int(length // FENCE_SECTION)
            yaw = wg.heading(bx - ax, bz - az) + 90
            for k in range(count):
                t = (k + 0.5 + (length / FENCE_SECTION - count) / 2) / (length / FENCE_SECTION)
                x, z = ax + (bx - ax) * t, az + (bz - az) * t
                if not d.clear(x, z, road_margin=2.5, spot_margin=8.0) or wg.in_water(d.world, x, z, 2):
                    continue
                sections.append(prop(wg, f"Section{len(sections) + 1}", wg.model("Fence"), [x, d.ground(x, z), z], yaw=yaw))
        runs.append(wg.obj(a["name"], children=sections))
    return wg.obj("Fences", children=runs)


def dressing(wg, world, heights, frame, extra_clear):
    """The dressing's objects for the scene's top level."""
    d = Dressing(wg, world, heights, frame, extra_clear)
    return [harbour(d), fences(d)]
