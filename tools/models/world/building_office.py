"""A four-storey office block in a unit box (stretched to each building's size, the bottom
fifteenth under the ground): wide window bands, a flat roof with a parapet and a plant room."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WALL = (0.9, 0.9, 0.88)
GLASS = (0.22, 0.33, 0.45)
FRAME = (0.55, 0.57, 0.6)
ROOF = (0.45, 0.45, 0.47)
GROUND = -0.433        # the ground, 1 m up a 15 m tall box

k.reset()
body = k.Part("Walls", seed=3, ground_shade=False)
k.building(body, GROUND, 4, WALL, GLASS, FRAME, 4, window=(0.82, 0.5), top=0.96)
body.box((0, GROUND + 0.04, 0.5), (0.3, 0.08, 0.03), GLASS)
roof = k.Part("Roof", seed=4, ground_shade=False)
roof.box((0, 0.47, 0), (1.0, 0.02, 1.0), ROOF)
for x, z, sx, sz in ((0, 0.49, 1.02, 0.03), (0, -0.49, 1.02, 0.03), (0.49, 0, 0.03, 1.02), (-0.49, 0, 0.03, 1.02)):
    roof.box((x, 0.475, z), (sx, 0.05, sz), WALL)
roof.box((0.15, 0.49, -0.1), (0.3, 0.02, 0.25), k.shade(ROOF, 1.3))
k.export([body, roof])
