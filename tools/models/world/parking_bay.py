"""A parking bay's paint and its target: the bay's three lines (left, right and back, one node
each so the scene keeps them apart), chevrons on the ground pointing into the bay, and the
glowing arrow that hovers over it pointing down."""
import pathlib
import sys
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
import worldkit as k  # noqa: E402

PAINT = (1.0, 1.0, 1.0)

k.reset()
parts = []
for name, centre, size in (("LineLeft", (-2.2, 0, 0), (0.15, 0.05, 7.2)), ("LineRight", (2.2, 0, 0), (0.15, 0.05, 7.2)),
                           ("LineBack", (0, 0, -3.6), (4.55, 0.05, 0.15))):
    line = k.Part(name, seed=1, ground_shade=False)
    line.box(centre, size, PAINT, bevel=0.02)
    parts.append(line)
chevrons = k.Part("Chevrons", seed=2, ground_shade=False)
for z in (1.6, 0.2):
    for side in (-1, 1):
        # Two strokes of a chevron pointing back into the bay (towards -z).
        a, b = (side * 0.1, 0.0, z - 0.7), (side * 1.0, 0.0, z + 0.2)
        w = 0.13
        chevrons.quad((a[0] - w, 0.03, a[2]), (a[0] + w, 0.03, a[2]), (b[0] + w, 0.03, b[2]), (b[0] - w, 0.03, b[2]), PAINT)
parts.append(chevrons)
arrow = k.Part("Arrow", seed=3, ground_shade=False)
arrow.prism((0, 0.35, 0), 0.32, 0.9, 8, PAINT)
arrow.prism((0, 0.35, 0), 0.75, -0.85, 8, PAINT, top_radius=0.0)
parts.append(arrow)
k.export(parts)
