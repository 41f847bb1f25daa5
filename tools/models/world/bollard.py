"""A quay bollard: a squat iron post with a wider cap, painted black with a yellow band."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

IRON = (0.13, 0.13, 0.14)
BAND = (0.95, 0.75, 0.1)

k.reset()
b = k.Part("Bollard", seed=1)
b.prism((0, 0, 0), 0.2, 0.45, 8, IRON, top_radius=0.17)
b.prism((0, 0.45, 0), 0.17, 0.12, 8, BAND)
b.prism((0, 0.57, 0), 0.26, 0.1, 8, IRON, top_radius=0.22)
k.export([b])
