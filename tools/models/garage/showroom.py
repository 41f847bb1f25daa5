"""The garage showroom around the turntable: a tiled floor, a turntable with a lit rim, panelled
walls with pillars and skirting, and the ceiling lamp strips.

Nodes, each in the showroom's space: Floor, Turntable, WallBack, WallLeft, WallRight, WallFront,
LampStripA, LampStripB. Their colours are near white in the vertex colours, so the showroom's
materials (assets/materials/cars/Showroom*.json) still set the tone.
"""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import lowpoly as lp  # noqa: E402

TILE_A = (1.0, 1.0, 1.0)
TILE_B = (0.82, 0.83, 0.86)
PANEL = (1.0, 1.0, 1.0)
PILLAR = (0.72, 0.74, 0.8)
SKIRT = (0.45, 0.46, 0.5)
RIM = (0.55, 0.56, 0.6)
LED = (1.0, 1.0, 0.92)
HALF = 30.0          # the floor's half size (the old 10 m plane scaled 6 times)
TILES = 12
ROOM = 16.0          # the walls' distance from the centre
HEIGHT = 8.0


def floor():
    p = lp.Part()
    size = 2 * HALF / TILES
    for i in range(TILES):
        for j in range(TILES):
            x0, z0 = -HALF + i * size, -HALF + j * size
            p.quad([(x0, 0, z0), (x0, 0, z0 + size), (x0 + size, 0, z0 + size), (x0 + size, 0, z0)],
                   TILE_A if (i + j) % 2 == 0 else TILE_B)
    return p


def turntable():
    """A low disc with a chamfered rim (turned about x, then stood up) and a ring of lights."""
    p = lp.Part()
    r = 3.75
    p.lathe([(0.045, 0.0), (0.045, r * 0.3), (0.045, r - 0.06), (0.0, r), (-0.02, r)], 48,
            lambda i: (0.92, 0.92, 0.95) if i == 0 else ((1, 1, 1) if i == 1 else RIM))
    p.transform(lp.Matrix.Rotation(math.pi / 2, 4, "Z"))
    for k in range(24):
        a = 2 * math.pi * k / 24
        p.box(((r - 0.12) * math.cos(a), 0.05, (r - 0.12) * math.sin(a)), (0.08, 0.012, 0.08), LED)
    return p


def wall(center, along_x):
    """A wall of panels between pillars, with a skirting board; its inside faces the room."""
    p = lp.Part()
    cx, cz = center
    length = 40.0
    thick = 0.4
    size = (length, HEIGHT, thick) if along_x else (thick, HEIGHT, length)
    p.box((cx, HEIGHT / 2, cz), size, PANEL)
    inward = -1 if (cz if along_x else cx) > 0 else 1
    for k in range(9):
        t = -length / 2 + 2 + k * (length - 4) / 8
        at = (cx + t, HEIGHT / 2, cz + inward * 0.3) if along_x else (cx + inward * 0.3, HEIGHT / 2, cz + t)
        p.box(at, (0.6, HEIGHT, 0.3) if along_x else (0.3, HEIGHT, 0.6), PILLAR, bevel=0.04)
    skirt = (cx, 0.15, cz + inward * 0.22) if along_x else (cx + inward * 0.22, 0.15, cz)
    p.box(skirt, (length, 0.3, 0.06) if along_x else (0.06, 0.3, length), SKIRT)
    band = (cx, 5.6, cz + inward * 0.21) if along_x else (cx + inward * 0.21, 5.6, cz)
    p.box(band, (length, 0.12, 0.04) if along_x else (0.04, 0.12, length), PILLAR)
    return p


def lamp_strip(z):
    p = lp.Part()
    p.box((0, 7.9, z), (10, 0.1, 0.4), (1, 1, 1), bevel=0.03)
    p.box((0, 7.97, z), (10.3, 0.06, 0.55), SKIRT, bevel=0.02)
    return p


def build():
    model = lp.Model()
    model.add("Floor", floor(), material="Floor", bake=False)
    model.add("Turntable", turntable(), material="Turntable", bake=False)
    model.add("WallBack", wall((0, ROOM), True), material="Wall")
    model.add("WallLeft", wall((-ROOM, 0), False), material="Wall")
    model.add("WallRight", wall((ROOM, 0), False), material="Wall")
    model.add("WallFront", wall((0, -ROOM), True), material="Wall")
    model.add("LampStripA", lamp_strip(4), material="Lamp", bake=False)
    model.add("LampStripB", lamp_strip(-4), material="Lamp", bake=False)
    model.export()


build()
