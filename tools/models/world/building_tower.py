"""A tall block of flats in a unit box (stretched to each building's size, the bottom
twenty-first under the ground): six storeys of windows, a set-back top and an aerial."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WALL = (0.93, 0.9, 0.84)
GLASS = (0.18, 0.25, 0.34)
FRAME = (0.96, 0.96, 0.94)
ROOF = (0.4, 0.41, 0.43)
GROUND = -0.452        # the ground, 1 m up a 21 m tall box

k.reset()
body = k.Part("Walls", seed=5, ground_shade=False)
k.building(body, GROUND, 6, WALL, GLASS, FRAME, 4, window=(0.55, 0.55), top=0.94)
body.box((0, GROUND + 0.005, 0), (1.03, 0.03, 1.03), k.shade(WALL, 0.6))
roof = k.Part("Roof", seed=6, ground_shade=False)
roof.box((0, 0.44, 0), (1.01, 0.012, 1.01), ROOF)
roof.box((-0.15, 0.47, 0.1), (0.45, 0.05, 0.4), WALL)
roof.box((-0.15, 0.497, 0.1), (0.47, 0.006, 0.42), ROOF)
roof.box((0.25, 0.48, -0.25), (0.02, 0.04, 0.02), (0.2, 0.2, 0.22))
k.export([body, roof])
