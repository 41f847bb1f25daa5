"""A traffic cone on its square foot, orange with two white bands. Its origin is 0.4 m above the
ground, where the scene's cones have always stood."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

ORANGE = (0.95, 0.42, 0.08)
WHITE = (0.95, 0.95, 0.95)
FOOT = -0.4

k.reset()
cone = k.Part("Cone", seed=1, ground_shade=False)
cone.box((0, FOOT + 0.025, 0), (0.42, 0.05, 0.42), k.shade(ORANGE, 0.8))
bands = [(0.05, 0.2, ORANGE), (0.2, 0.28, WHITE), (0.28, 0.42, ORANGE), (0.42, 0.5, WHITE), (0.5, 0.72, ORANGE)]
for lo, hi, colour in bands:
    r0 = 0.16 - 0.2 * (lo - 0.05)
    r1 = 0.16 - 0.2 * (hi - 0.05)
    cone.prism((0, FOOT + lo, 0), r0, hi - lo, 10, colour, top_radius=r1)
k.export([cone])
