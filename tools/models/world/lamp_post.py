"""A street lamp: a post on a plinth, an arm reaching over the road with the lamp's housing, and
the glowing lens under it (its own node, drawn unlit)."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

GREY = (0.42, 0.44, 0.47)
DARK = (0.25, 0.26, 0.28)
GLOW = (1.0, 1.0, 1.0)

k.reset()
post = k.Part("Post", seed=1)
post.box((0, 0.2, 0), (0.34, 0.4, 0.34), DARK, bevel=0.05)
post.prism((0, 0.4, 0), 0.11, 5.95, 8, GREY, top_radius=0.08)
arm = k.Part("Arm", seed=2, ground_shade=False)
arm.box((0, 6.32, 0.65), (0.1, 0.1, 1.4), GREY)
arm.box((0, 6.3, 1.35), (0.4, 0.16, 0.68), DARK, taper=0.85)
head = k.Part("Head", seed=3, ground_shade=False)
head.box((0, 6.2, 1.35), (0.3, 0.04, 0.56), GLOW)
k.export([post, arm, head])
