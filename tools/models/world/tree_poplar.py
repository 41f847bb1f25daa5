"""A poplar: a slim trunk under a tall, narrow crown."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

BARK = (0.45, 0.38, 0.3)
LEAVES = (0.36, 0.55, 0.2)

k.reset()
trunk = k.Part("Trunk", seed=7)
trunk.prism((0, 0, 0), 0.18, 2.2, 6, BARK, top_radius=0.12)
crown = k.Part("Crown", seed=8, ground_shade=False)
crown.blob((0, 4.4, 0), (1.05, 2.9, 1.05), LEAVES, seed=4, roughness=0.08)
crown.blob((0, 6.6, 0), (0.6, 1.2, 0.6), k.shade(LEAVES, 1.08), seed=5, roughness=0.06)
k.export([trunk, crown])
