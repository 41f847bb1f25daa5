"""A conifer: a short trunk under three stacked cones."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

BARK = (0.34, 0.23, 0.15)
NEEDLES = (0.13, 0.33, 0.17)

k.reset()
trunk = k.Part("Trunk", seed=5)
trunk.prism((0, 0, 0), 0.22, 1.8, 6, BARK, top_radius=0.16)
crown = k.Part("Crown", seed=6, ground_shade=False)
for i, (y, r, h) in enumerate([(1.4, 1.9, 2.4), (2.7, 1.5, 2.2), (3.9, 1.05, 2.3)]):
    crown.prism((0, y, 0), r, h, 7, k.shade(NEEDLES, 1.0 + 0.08 * i), top_radius=0.0, turn=0.4 * i)
k.export([trunk, crown])
