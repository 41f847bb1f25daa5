"""A wooden shipping crate, 1.2 m a side, with darker battens round its faces."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

WOOD = (0.66, 0.5, 0.3)
BATTEN = (0.48, 0.35, 0.2)

k.reset()
c = k.Part("Crate", seed=1)
c.box((0, 0.6, 0), (1.2, 1.2, 1.2), WOOD)
for y in (0.08, 1.12):
    c.box((0, y, 0), (1.26, 0.14, 1.26), BATTEN)
for x in (-0.56, 0.56):
    for z in (-0.56, 0.56):
        c.box((x, 0.6, z), (0.14, 1.2, 0.14), BATTEN)
k.export([c])
