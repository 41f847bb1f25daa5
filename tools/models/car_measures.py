"""The five garage cars' measures, shared by their Blender scripts (tools/models/cars/) and the
garage generator (tools/gen_garage_assets.py), which keeps the colliders and wheel radii on them.
Plain Python: no Blender needed to read it.

Per car: body width, length, shell height, ground clearance, cabin height, cabin length, cabin
offset along z (+z is the front), wheel diameter, wheel width, and the shape that tells it apart.
"""

CARS = [
    dict(name="Hatchback", w=1.72, l=3.9, h=0.55, clear=0.3, ch=0.52, cl=2.1, cz=-0.35, d=0.62, t=0.24,
         style="hatchback"),
    dict(name="Saloon", w=1.8, l=4.5, h=0.5, clear=0.3, ch=0.48, cl=2.3, cz=-0.15, d=0.64, t=0.25,
         style="saloon"),
    dict(name="Coupe", w=1.9, l=4.4, h=0.42, clear=0.24, ch=0.38, cl=1.8, cz=-0.25, d=0.66, t=0.28,
         style="sports"),
    dict(name="Offroader", w=1.95, l=4.6, h=0.72, clear=0.45, ch=0.62, cl=2.8, cz=-0.3, d=0.8, t=0.3,
         style="suv"),
    dict(name="Pickup", w=1.95, l=5.1, h=0.7, clear=0.45, ch=0.62, cl=1.9, cz=0.7, d=0.8, t=0.3,
         style="pickup"),
]

WHEELS = ("WheelFL", "WheelFR", "WheelRL", "WheelRR")


def wheel_places(c):
    """(name, x, y, z) of the four wheel centres: front and rear axles at a third of the length."""
    w, l, d, t = c["w"], c["l"], c["d"], c["t"]
    places = []
    for name, side, z in (("WheelFL", -1, l * 0.33), ("WheelFR", 1, l * 0.33), ("WheelRL", -1, -l * 0.33),
                          ("WheelRR", 1, -l * 0.33)):
        places.append((name, side * (w / 2 - t / 2 + 0.04), d / 2, z))
    return places


def sticker_places(c):
    """(name, x, y, z, yaw) of the sticker spots on the body's left and right sides."""
    w, l, h, clear = c["w"], c["l"], c["h"], c["clear"]
    shell_y = clear + h / 2
    return [("Left", -(w / 2 + 0.012), shell_y, 0.05 * l, 90), ("Right", w / 2 + 0.012, shell_y, 0.05 * l, -90)]
