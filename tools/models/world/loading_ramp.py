"""The steel loading ramp the cars drive up onto the prop truck's deck: a plate with cross
treads, yellow side rails on posts and two beams underneath.

Built in the ramp's own space, the space of its collider: 3.4 m wide (x), 0.4 m thick (y, the
driving surface at y = 0.2) and 9.524 m long (z, the low end at -z), the length of the slope
the world generator lays from the ground up to the deck."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WIDTH, THICK, LENGTH = 3.4, 0.4, 9.524
TOP = THICK / 2
PLATE = (0.46, 0.47, 0.5)
TREAD = (0.3, 0.31, 0.33)
YELLOW = (0.95, 0.72, 0.1)
DARK = (0.16, 0.16, 0.17)
TREAD_STEP = 0.42

k.reset()
r = k.Part("Ramp", seed=3, ground_shade=False)
# The plate, its yellow edges, and a darker lip where it meets the ground.
r.box((0, 0, 0), (WIDTH - 0.3, THICK, LENGTH), k.shade(PLATE, 0.8), top=PLATE)
for x in (-(WIDTH - 0.15) / 2, (WIDTH - 0.15) / 2):
    r.box((x, 0, 0), (0.15, THICK, LENGTH), YELLOW)
r.box((0, TOP - 0.06, -LENGTH / 2 + 0.1), (WIDTH - 0.3, 0.12, 0.2), DARK)
# Cross treads, the full width of the wheel tracks.
n = int((LENGTH - 0.6) / TREAD_STEP)
for i in range(n + 1):
    z = -LENGTH / 2 + 0.3 + i * TREAD_STEP
    r.box((0, TOP + 0.012, z), (WIDTH - 0.5, 0.024, 0.07), TREAD)
# Side rails: posts and a top bar on each side, outside the car's track.
for x in (-(WIDTH / 2 - 0.075), WIDTH / 2 - 0.075):
    for z in (-LENGTH / 2 + 0.4, -LENGTH / 6, LENGTH / 6, LENGTH / 2 - 0.4):
        r.box((x, TOP + 0.2, z), (0.08, 0.4, 0.08), DARK)
    r.box((x, TOP + 0.42, 0), (0.1, 0.07, LENGTH - 0.6), YELLOW)
# Beams underneath.
for x in (-0.9, 0.9):
    r.box((x, -TOP - 0.07, 0), (0.18, 0.14, LENGTH - 0.4), DARK)
k.export([r])
