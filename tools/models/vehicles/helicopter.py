"""The helicopter of the helipad levels. It is built lying, as its prefab stands it up: its nose
along +y and its top along +z (the scene turns it with a pitch of -90).

Nodes: Cabin (fuselage and canopy), Tail (boom, fins, tail rotor), SkidLeft, SkidRight, and
Rotor (an empty on the mast, which the game spins about its z axis) with BladeA and BladeB.
"""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import lowpoly as lp  # noqa: E402

RED = (0.85, 0.2, 0.15)
WHITE = (0.92, 0.92, 0.9)
GLASS = (0.12, 0.18, 0.26)
STEEL = (0.32, 0.33, 0.36)
DARK = (0.12, 0.12, 0.13)
BLADE = (0.18, 0.18, 0.2)
# Upright (x right, y up, z forward) to lying (nose +y, top +z), keeping its handedness.
LYING = lp.Matrix(((-1, 0, 0, 0), (0, 0, 1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))
ROTOR_AT = (0, 0, 2.5)


def upright(part):
    part.transform(LYING)
    return part


def cabin():
    p = lp.Part()
    # Fuselage: a bevelled body tapering to the tail, a white belly band.
    p.box((0, 1.2, 0.2), (2.0, 1.9, 3.6), RED, bevel=0.35, segments=3, taper=0.8, taper_z=0.85)
    p.box((0, 0.45, 0.2), (1.7, 0.3, 3.2), WHITE, bevel=0.12)
    # Canopy: glass wrapping the nose, and side windows.
    p.box((0, 1.35, 1.55), (1.7, 1.2, 1.1), GLASS, bevel=0.3, segments=3, taper=0.8, taper_z=0.6)
    for x in (-1.0, 1.0):
        p.box((x, 1.45, 0.35), (0.06, 0.65, 1.1), GLASS, bevel=0.02)
    # Engine housing and exhaust on top.
    p.box((0, 2.25, -0.4), (1.1, 0.45, 1.8), RED, bevel=0.15, taper=0.85)
    p.box((0, 2.3, -1.4), (0.5, 0.3, 0.3), DARK, bevel=0.05)
    return upright(p)


def tail():
    p = lp.Part()
    p.beam((0, 1.5, -1.6), (0, 1.75, -6.6), 0.42, RED, bevel=0.06)
    p.box((0, 2.35, -6.5), (0.12, 1.2, 0.7), RED, bevel=0.04, taper_z=0.6)        # fin
    p.box((0, 1.7, -6.0), (1.3, 0.08, 0.45), WHITE, bevel=0.02)                     # stabiliser
    # Tail rotor on the fin's side.
    p.box((0.18, 2.3, -6.55), (0.12, 0.12, 0.12), DARK)
    p.box((0.22, 2.3, -6.55), (0.03, 1.1, 0.14), BLADE)
    p.box((0.22, 2.3, -6.55), (0.03, 0.14, 1.1), BLADE)
    return upright(p)


def skid(side):
    p = lp.Part()
    x = side * 1.0
    p.beam((x, 0.05, -1.6), (x, 0.05, 1.7), 0.12, STEEL, bevel=0.03)
    p.beam((x, 0.05, 1.7), (x, 0.25, 2.1), 0.12, STEEL, bevel=0.03)                  # upturned toe
    for z in (-0.9, 1.0):
        p.beam((x, 0.05, z), (side * 0.7, 0.55, z), 0.08, STEEL)                     # struts
    return upright(p)


def blade(along_x):
    """A pair of blades through the rotor's centre; the first pair also carries the mast top."""
    p = lp.Part()
    if along_x:
        p.box((0, -0.15, 0), (0.25, 0.35, 0.25), DARK)
        p.box((0, 0.05, 0), (0.45, 0.15, 0.45), STEEL, bevel=0.05)
    size = (9.0, 0.06, 0.35) if along_x else (0.35, 0.06, 9.0)
    p.box((0, 0.1, 0), size, BLADE, bevel=0.02)
    for sign in (-1, 1):
        tip = (sign * 4.3, 0.1, 0) if along_x else (0, 0.1, sign * 4.3)
        p.box(tip, (0.4, 0.07, 0.36) if along_x else (0.36, 0.07, 0.4), YELLOW_TIP)
    return p


YELLOW_TIP = (0.95, 0.72, 0.1)


def build():
    model = lp.Model()
    model.add("Cabin", cabin(), material="Paint", smooth=True)
    model.add("Tail", tail(), material="Paint", smooth=True)
    model.add("SkidLeft", skid(1), material="Steel")     # upright x mirrors to lying -x
    model.add("SkidRight", skid(-1), material="Steel")
    model.empty("Rotor", ROTOR_AT)
    model.add("BladeA", upright(blade(True)), material="Blade", parent="Rotor", bake=False)
    model.add("BladeB", upright(blade(False)), material="Blade", parent="Rotor", bake=False)
    model.export()


build()
