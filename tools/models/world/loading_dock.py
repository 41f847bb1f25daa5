"""The concrete loading dock the prop truck stands on in the hill levels: a cast block with
formwork seams, yellow and black edge markings round its top, rubber bumpers along its sides
and a steel angle on each top edge.

Built in the dock's own space, the space of its collider: 4 m wide (x), 3 m high (y, the top
at y = 1.5, where the truck stands) and 11 m long (z)."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WIDTH, HEIGHT, LENGTH = 4.0, 3.0, 11.0
TOP = HEIGHT / 2
CONCRETE = (0.72, 0.71, 0.68)
TOP_SLAB = (0.64, 0.63, 0.6)
SEAM = (0.56, 0.55, 0.53)
YELLOW = (0.95, 0.75, 0.1)
BLACK = (0.1, 0.1, 0.11)
RUBBER = (0.13, 0.13, 0.14)
STEEL = (0.42, 0.43, 0.46)

k.reset()
d = k.Part("Dock", seed=5, ground_shade=False)
d.box((0, 0, 0), (WIDTH, HEIGHT, LENGTH), CONCRETE, top=TOP_SLAB)
# Formwork seams on the long sides and the ends, darker towards the ground.
for y in (-1.0, -0.2, 0.6):
    tone = 0.8 if y < 0 else 1.0
    for x in (-WIDTH / 2, WIDTH / 2):
        d.box((x, y, 0), (0.03, 0.04, LENGTH + 0.01), k.shade(SEAM, tone))
    for z in (-LENGTH / 2, LENGTH / 2):
        d.box((0, y, z), (WIDTH + 0.01, 0.04, 0.03), k.shade(SEAM, tone))
d.box((0, -TOP + 0.3, 0), (WIDTH + 0.02, 0.6, LENGTH + 0.02), k.shade(CONCRETE, 0.72))
# Edge markings on top: a yellow line along each long edge, hazard stripes across each end.
for x in (-(WIDTH / 2 - 0.2), WIDTH / 2 - 0.2):
    d.box((x, TOP + 0.005, 0), (0.2, 0.01, LENGTH - 0.8), YELLOW)
STRIPE = 0.4
for z in (-(LENGTH / 2 - 0.2), LENGTH / 2 - 0.2):
    for i in range(int(WIDTH / STRIPE)):
        x = -WIDTH / 2 + STRIPE * (i + 0.5)
        d.box((x, TOP + 0.005, z), (STRIPE, 0.01, 0.4), YELLOW if i % 2 == 0 else BLACK)
# Steel angles on the long top edges and bumpers below them.
for x in (-WIDTH / 2, WIDTH / 2):
    d.box((x, TOP - 0.05, 0), (0.06, 0.1, LENGTH), STEEL)
    for z in (-3.5, 0.0, 3.5):
        d.box((x, TOP - 0.45, z), (0.16, 0.5, 0.35), RUBBER, top=BLACK)
k.export([d])
