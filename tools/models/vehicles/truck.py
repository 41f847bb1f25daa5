"""The car carrier: the lifter truck of the harbour levels and the drivable truck of the storm
levels share it (the drivable one leaves out the upper deck and its posts), and the car lifter
that stands beside it.

Nodes, in the truck body's space (ground at y = 0, the cab at +z): Chassis, Cab, Windscreen,
Deck, UpperDeck, Post1..Post4, Wheel1L..Wheel3R (empties at the wheel centres, each with its
TyreXX and HubXX in wheel space), Shadow. The lifter's parts sit each around its own origin:
LifterColumn, Platform, Rail.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import lowpoly as lp  # noqa: E402

CAB = (0.55, 0.58, 0.72)
CAB_DARK = (0.36, 0.39, 0.5)
STEEL = (0.32, 0.33, 0.36)
DARK = (0.12, 0.12, 0.13)
YELLOW = (0.95, 0.72, 0.1)
GLASS = (0.1, 0.14, 0.2)
LAMP = (1.0, 0.97, 0.85)
RED = (0.85, 0.08, 0.06)
CHROME = (0.8, 0.81, 0.85)
TYRE = (0.09, 0.09, 0.1)
DECK = 1.5
UPPER_DECK = 3.3
WHEEL_R = 0.5
WHEEL_W = 0.45
WHEELS = [(i + 1, side, x, z) for i, z in enumerate([-2.6, 0.9, 4.8]) for side, x in (("L", -1.1), ("R", 1.1))]
SEGMENTS = 16


def chassis():
    p = lp.Part()
    for x in (-0.55, 0.55):
        p.box((x, 0.75, 0.3), (0.22, 0.32, 12.2), DARK, bevel=0.02)
    p.box((0, 0.72, 0.3), (1.3, 0.12, 11.8), DARK)
    # Fuel tank and battery box between the axles, a rear bar with lamps.
    p.box((-1.0, 0.8, 2.9), (0.5, 0.5, 1.1), CHROME, bevel=0.08)
    p.box((1.0, 0.8, 2.9), (0.5, 0.45, 0.7), DARK, bevel=0.03)
    p.box((0, 0.62, -5.85), (2.4, 0.2, 0.16), DARK, bevel=0.03)
    for x in (-0.95, 0.95):
        p.box((x, 0.78, -5.9), (0.3, 0.12, 0.05), RED)
    # Mudguards over the wheels.
    for _, _, x, z in WHEELS:
        p.box((x * 1.0, 1.08, z), (0.55, 0.06, 1.2), DARK, bevel=0.02)
    return p


def cab():
    p = lp.Part()
    p.box((0, 1.95, 4.85), (2.5, 2.3, 2.6), CAB, bevel=0.12, segments=2)
    p.box((0, 3.25, 4.6), (2.3, 0.3, 2.0), CAB_DARK, bevel=0.1, taper_z=0.8)   # roof fairing
    p.box((0, 1.3, 6.17), (1.6, 0.6, 0.06), DARK)                             # grille
    for x in (-0.85, 0.85):
        p.box((x, 1.05, 6.18), (0.36, 0.18, 0.05), LAMP, bevel=0.02)
        p.box((x * 1.22, 2.55, 6.1), (0.08, 0.45, 0.1), DARK)                # mirror arms
        p.box((x * 1.3, 2.3, 6.1), (0.12, 0.35, 0.08), DARK, bevel=0.02)
    p.box((0, 0.75, 6.2), (2.52, 0.3, 0.2), STEEL, bevel=0.06)               # bumper
    for x in (-1.255, 1.255):
        p.box((x, 2.45, 5.3), (0.02, 0.75, 1.0), GLASS)                      # side windows
        p.box((x, 1.6, 5.0), (0.03, 0.06, 0.3), DARK)                         # door handles
        p.box((x * 0.92, 0.9, 3.75), (0.3, 0.5, 0.2), DARK)                   # steps
    return p


def windscreen():
    p = lp.Part()
    p.quad([(-1.1, 2.05, 6.16), (1.1, 2.05, 6.16), (1.1, 2.95, 6.16), (-1.1, 2.95, 6.16)], GLASS)
    return p


def deck(y, color, rails):
    p = lp.Part()
    p.box((0, y, 0.1), (2.6, 0.16 if rails else 0.2, 6.6), color, bevel=0.02)
    for x in (-0.6, 0.6):
        p.box((x, y + 0.1, 0.1), (0.5, 0.04, 6.4), STEEL)                     # wheel tracks
    if rails:
        for x in (-1.28, 1.28):
            p.box((x, y + 0.22, 0.1), (0.06, 0.06, 6.6), STEEL)
    return p


def post():
    p = lp.Part()
    p.box((0, 0, 0), (0.15, UPPER_DECK - DECK, 0.15), YELLOW, bevel=0.02)
    for y in (-0.5, 0.2):
        p.box((0, y, 0), (0.17, 0.08, 0.17), DARK)
    return p


def tyre():
    return lp.heavy_tyre(WHEEL_W / 2, WHEEL_R, SEGMENTS, TYRE)


def hub(side):
    return lp.heavy_hub(side, WHEEL_W / 2, WHEEL_R, SEGMENTS, CHROME, STEEL, DARK, dish=(0.45, 0.35), bolt_circle=0.62)


def lifter_column():
    p = lp.Part()
    p.box((0, 0, 0), (0.4, 4.4, 0.4), YELLOW, bevel=0.03)
    p.box((0, -2.15, 0), (1.0, 0.1, 1.0), STEEL, bevel=0.03)                 # foot plate
    p.box((0.25, 0.0, 0), (0.08, 4.2, 0.16), DARK)                           # guide rail
    p.box((0, 2.25, 0), (0.5, 0.12, 0.5), DARK, bevel=0.02)
    return p


def platform():
    p = lp.Part()
    p.box((0, 0, 0), (2.5, 0.1, 4.8), YELLOW, bevel=0.02)
    for z in (-2.0, -1.0, 0.0, 1.0, 2.0):
        p.box((0, 0.055, z), (2.4, 0.02, 0.08), DARK)                        # grip strips
    for x in (-0.6, 0.6):
        p.box((x, 0.07, 2.45), (0.5, 0.04, 0.3), STEEL)                       # wheel stops
    return p


def rail():
    p = lp.Part()
    p.box((0, 0, 0), (0.1, 0.6, 4.8), STEEL, bevel=0.02)
    for z in (-2.3, 0, 2.3):
        p.box((0.0, 0.0, z), (0.14, 0.64, 0.12), YELLOW)
    return p


def placed(part, origin):
    """A part built around its own origin, moved to where its node stands in the model."""
    part.transform(lp.Matrix.Translation(origin))
    return part


def build():
    model = lp.Model()
    model.material("Shadow", blend=True)
    model.add("Chassis", chassis(), material="Steel")
    model.add("Cab", cab(), material="Paint", smooth=True)
    model.add("Windscreen", windscreen(), material="Glass")
    model.add("Deck", deck(DECK - 0.1, (0.4, 0.4, 0.42), False), material="Steel")
    model.add("UpperDeck", deck(UPPER_DECK - 0.05, YELLOW, True), material="Steel")
    for i, (x, z) in enumerate([(-1.25, -3.1), (1.25, -3.1), (-1.25, 3.3), (1.25, 3.3)]):
        node = f"Post{i + 1}"
        if i == 0:
            model.add(node, placed(post(), (x, (DECK + UPPER_DECK) / 2, z)), material="Steel",
                      origin=(x, (DECK + UPPER_DECK) / 2, z))
        else:
            model.add(node, None, material="Steel", share="Post1", origin=(x, (DECK + UPPER_DECK) / 2, z))
    for i, side, x, z in WHEELS:
        name = f"Wheel{i}{side}"
        model.empty(name, (x, WHEEL_R, z))
        if name == "Wheel1L":
            model.add("Tyre" + name[5:], tyre(), material="Tyre", parent=name, smooth=True, bake=False)
        else:
            model.add("Tyre" + name[5:], None, material="Tyre", parent=name, share="Tyre1L")
        if name in ("Wheel1L", "Wheel1R"):
            model.add("Hub" + name[5:], hub(-1 if side == "L" else 1), material="Steel", parent=name, bake=False)
        else:
            model.add("Hub" + name[5:], None, material="Steel", parent=name, share="Hub1" + side)
    shadow = lp.Part()
    shadow.blob(2.4, 12.2, 0.02, 0.6, 0.6, steps=16)
    model.add("Shadow", shadow, material="Shadow", bake=False)
    # Away from the truck, so they neither shade it nor get shaded by it in the bake.
    for name, part, origin in (("LifterColumn", lifter_column(), (8, 2.2, 0)), ("Platform", platform(), (12, 1, 0)),
                               ("Rail", rail(), (16, 1, 0))):
        model.add(name, placed(part, origin), material="Steel", origin=origin)
    model.export()


build()
