"""The town bus (collider 2.5 x 2.9 x 10 m), painted per bus by the scene through its Body.

Nodes: Body (the painted shell), Windows (side bands, windscreen, rear window), Detail (bumpers,
lamps, doors, sign, mirrors, roof units), Wheel0..Wheel3 (empties at the wheel centres, front
left, front right, rear left, rear right, each with TyreN and HubN in wheel space), Shadow.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import lowpoly as lp  # noqa: E402

WHITE = (0.92, 0.92, 0.92)
GLASS = (0.12, 0.17, 0.24)
DARK = (0.12, 0.12, 0.13)
STEEL = (0.45, 0.46, 0.5)
LAMP = (1.0, 0.97, 0.85)
RED = (0.85, 0.08, 0.06)
AMBER = (1.0, 0.6, 0.1)
SIGN = (1.0, 0.75, 0.15)
CHROME = (0.8, 0.81, 0.85)
TYRE = (0.09, 0.09, 0.1)
LENGTH, WIDTH = 10.0, 2.5
WHEELS = [("Wheel0", -1.1, 3.4), ("Wheel1", 1.1, 3.4), ("Wheel2", -1.1, -3.4), ("Wheel3", 1.1, -3.4)]
R, TREAD = 0.5, 0.4
SEGMENTS = 16


def body():
    p = lp.Part()
    half = LENGTH / 2
    profile = [(-half, 0.5), (half, 0.5), (half, 2.9), (half - 0.25, 3.05), (-half + 0.2, 3.05), (-half, 2.9)]
    p.prism(profile, -WIDTH / 2, WIDTH / 2, WHITE, bevel=0.12, segments=2)
    return p


def windows():
    p = lp.Part()
    half = LENGTH / 2
    for x in (-WIDTH / 2 - 0.01, WIDTH / 2 + 0.01):
        p.box((x, 2.3, -0.4), (0.02, 0.8, 8.2), GLASS)
    p.box((0, 2.05, half + 0.01), (2.2, 1.5, 0.02), GLASS)                      # windscreen
    p.box((0, 2.45, -half - 0.01), (1.9, 0.7, 0.02), GLASS)                     # rear window
    return p


def detail():
    p = lp.Part()
    half = LENGTH / 2
    p.box((0, 0.6, half + 0.06), (2.5, 0.3, 0.14), DARK, bevel=0.05)            # bumpers
    p.box((0, 0.6, -half - 0.06), (2.5, 0.3, 0.14), DARK, bevel=0.05)
    for x in (-0.9, 0.9):
        p.box((x, 0.95, half + 0.02), (0.35, 0.16, 0.05), LAMP, bevel=0.02)
        p.box((x * 1.15, 0.95, half + 0.02), (0.1, 0.1, 0.05), AMBER)
        p.box((x, 1.0, -half - 0.02), (0.25, 0.35, 0.05), RED, bevel=0.02)
    p.box((0, 2.88, half + 0.02), (1.8, 0.22, 0.04), SIGN)                      # destination sign
    for z in (3.9, -0.6):                                                     # doors, right side
        p.box((WIDTH / 2 + 0.015, 1.55, z), (0.02, 2.0, 1.1), GLASS)
        p.box((WIDTH / 2 + 0.02, 1.55, z), (0.025, 2.05, 0.05), DARK)
    for x in (-1, 1):
        p.beam((x * 1.25, 2.4, half - 0.05), (x * 1.45, 2.3, half + 0.25), 0.05, DARK)   # mirror arms
        p.box((x * 1.45, 2.0, half + 0.25), (0.08, 0.4, 0.12), DARK, bevel=0.02)
        p.box((x * (WIDTH / 2 + 0.01), 0.55, 0), (0.02, 0.1, 5.0), DARK)                  # skirts
    p.box((0, 3.2, -2.5), (1.6, 0.3, 2.2), STEEL, bevel=0.08)                  # roof unit
    return p


def tyre():
    return lp.heavy_tyre(TREAD / 2, R, SEGMENTS, TYRE)


def hub(side):
    return lp.heavy_hub(side, TREAD / 2, R, SEGMENTS, CHROME, STEEL, DARK)


def build():
    model = lp.Model()
    model.material("Shadow", blend=True)
    model.add("Body", body(), material="Paint", smooth=True)
    model.add("Windows", windows(), material="Glass")
    model.add("Detail", detail(), material="Detail")
    for name, x, z in WHEELS:
        n = name[len("Wheel"):]
        model.empty(name, (x, R, z))
        if n == "0":
            model.add("Tyre0", tyre(), material="Tyre", parent=name, smooth=True, bake=False)
        else:
            model.add("Tyre" + n, None, material="Tyre", parent=name, share="Tyre0")
        if n in ("0", "1"):
            model.add("Hub" + n, hub(-1 if x < 0 else 1), material="Steel", parent=name, bake=False)
        else:
            model.add("Hub" + n, None, material="Steel", parent=name, share="Hub0" if x < 0 else "Hub1")
    shadow = lp.Part()
    shadow.blob(2.4, 9.8, 0.02, 0.6, 0.5, steps=16)
    model.add("Shadow", shadow, material="Shadow", bake=False)
    model.export()


build()
