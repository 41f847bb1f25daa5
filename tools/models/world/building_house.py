"""A two-storey house in a unit box (the scene stretches it to each building's size, the bottom
tenth under the ground): windows on every side, a door, a gable roof with eaves. The walls are
white; the scene's material colour paints them."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WALL = (0.95, 0.93, 0.88)
GLASS = (0.2, 0.27, 0.36)
FRAME = (0.98, 0.98, 0.96)
ROOF = (0.62, 0.28, 0.2)
DOOR = (0.42, 0.28, 0.18)
GROUND = -0.4          # the ground, 1 m up a 10 m tall box

k.reset()
body = k.Part("Walls", seed=1, ground_shade=False)
k.building(body, GROUND, 2, WALL, GLASS, FRAME, 3, window=(0.45, 0.45), top=0.72)
body.box((0.2, GROUND + 0.11, 0.5), (0.14, 0.22, 0.02), DOOR)
body.box((0, GROUND + 0.01, 0), (1.04, 0.02, 1.04), k.shade(WALL, 0.7))
roof = k.Part("Roof", seed=2, ground_shade=False)
eave, base, ridge = 0.56, 0.2, 0.5
l0, l1, r0, r1 = (-eave, base, -eave), (-eave, base, eave), (eave, base, -eave), (eave, base, eave)
t0, t1 = (0, ridge, -eave), (0, ridge, eave)
inside = (0, (base + ridge) / 2 - 0.1, 0)
roof.poly([l0, l1, t1, t0], ROOF, inside)
roof.poly([r1, r0, t0, t1], k.shade(ROOF, 0.9), inside)
roof.poly([l1, r1, t1], WALL, inside)
roof.poly([r0, l0, t0], WALL, inside)
roof.poly([l0, r0, r1, l1], k.shade(ROOF, 0.6), inside)
k.export([body, roof])
