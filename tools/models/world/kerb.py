"""A kerb stone of unit size (the scene stretches it along its road): a bevelled top edge on
the road's side and a darker foot."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

CONCRETE = (0.6, 0.6, 0.58)
TOP = (0.68, 0.67, 0.65)

k.reset()
stone = k.Part("Stone", seed=1, ground_shade=False)
stone.box((0, -0.25, 0), (1, 0.5, 1), k.shade(CONCRETE, 0.8))
stone.box((0, 0.25, 0), (1, 0.5, 1), CONCRETE, top=TOP, bevel=0.18)
k.export([stone])
