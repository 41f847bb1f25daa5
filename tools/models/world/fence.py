"""A wooden fence section, 3 m long: two posts and two rails (the scene lines sections up)."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WOOD = (0.55, 0.4, 0.25)

k.reset()
fence = k.Part("Fence", seed=1)
for x in (-1.45, 1.45):
    fence.box((x, 0.6, 0), (0.12, 1.2, 0.12), k.shade(WOOD, 0.85), bevel=0.03)
for y in (0.45, 0.95):
    fence.box((0, y, 0), (3.0, 0.12, 0.05), WOOD)
k.export([fence])
