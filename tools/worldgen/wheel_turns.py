"""What turns the drawn wheels of the vehicles whose controller does not place them itself: the
drivable car carrier (six drawn wheels over the four its controller hangs on springs) and the
traffic car and bus (moved along their lanes, no controller). The wheel objects are the ones
tools/worldgen/vehicles.py places from the models; the radii are the models' own."""

TRUCK_WHEEL_RADIUS = 0.5      # tools/models/vehicles/truck.py
TRAFFIC_WHEEL_RADIUS = 0.33   # tools/models/vehicles/traffic_car.py (0.66 m across)
BUS_WHEEL_RADIUS = 0.5        # tools/models/vehicles/bus.py


def wheel_visuals(steered, rolling, radius):
    return {"type": "WheelVisuals", "fields": {"steered": steered, "rolling": rolling, "radius": radius}}


def truck():
    """The car carrier's front axle steers; the two rear axles roll."""
    return wheel_visuals(["./Body/Wheel3L", "./Body/Wheel3R"],
                         ["./Body/Wheel1L", "./Body/Wheel1R", "./Body/Wheel2L", "./Body/Wheel2R"], TRUCK_WHEEL_RADIUS)


def traffic(bus):
    return wheel_visuals(["./Wheel0", "./Wheel1"], ["./Wheel2", "./Wheel3"],
                         BUS_WHEEL_RADIUS if bus else TRAFFIC_WHEEL_RADIUS)
