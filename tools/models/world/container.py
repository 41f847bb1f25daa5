"""A 6 m shipping container (2.4 wide, 2.6 high) with ribbed sides and doors at its back; one
white model, the scene paints it with its material's colour."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

STEEL = (0.92, 0.92, 0.92)
RIB = (0.8, 0.8, 0.8)
DOOR = (0.7, 0.7, 0.7)

k.reset()
c = k.Part("Container", seed=1)
c.box((0, 1.3, 0), (2.4, 2.6, 6.0), STEEL, bevel=0.04)
for i in range(11):
    z = -2.6 + i * 0.52
    for x in (-1.22, 1.22):
        c.box((x, 1.3, z), (0.05, 2.4, 0.2), RIB)
for x in (-0.6, 0.6):
    c.box((x, 1.3, -3.02), (1.15, 2.45, 0.05), DOOR)
for x in (-0.35, 0.35, -0.85, 0.85):
    c.box((x, 1.3, -3.06), (0.05, 2.3, 0.05), RIB)
k.export([c])
