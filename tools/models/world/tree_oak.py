"""A broad-leaved tree: a tapering trunk under a crown of three lumpy balls."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

BARK = (0.38, 0.26, 0.16)
LEAVES = (0.24, 0.47, 0.18)

k.reset()
trunk = k.Part("Trunk", seed=3)
trunk.prism((0, 0, 0), 0.26, 3.2, 6, BARK, top_radius=0.15)
crown = k.Part("Crown", seed=4, ground_shade=False)
crown.blob((0, 4.3, 0), (1.9, 1.6, 1.9), LEAVES, seed=1)
crown.blob((0.8, 3.7, 0.5), (1.3, 1.1, 1.3), k.shade(LEAVES, 0.9), seed=2)
crown.blob((-0.7, 3.9, -0.6), (1.2, 1.1, 1.2), k.shade(LEAVES, 1.1), seed=3)
k.export([trunk, crown])
