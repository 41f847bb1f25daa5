"""The looks of the prop truck's loading gear: the ramp up to its deck and the concrete dock it
stands on in the hill levels. Each piece keeps its object, pose, scale and box collider as the
generator places them; what it draws moves to a child `Look` that undoes the piece's scale, so
the model (tools/models/world/loading_*.py, built in metres in the piece's own space) keeps its
proportions while the collider keeps its size."""

LOOKS = {"Ramp": "models/world/LoadingRamp.glb", "Dock": "models/world/LoadingDock.glb"}
DRAWING = ("MeshFilter", "MeshRenderer")


def unscaled(scale):
    return [round(1.0 / s, 6) for s in scale]


def look(piece):
    """The piece with its box drawn by its model instead: the same renderer settings, the
    model's own colours."""
    renderer = next(c for c in piece["components"] if c["type"] == "MeshRenderer")
    fields = {k: v for k, v in renderer.get("fields", {}).items() if k != "materials"}
    fields["materials"] = [{"color": [1, 1, 1]}]
    child = {"name": "Look", "scale": unscaled(piece.get("scale", [1, 1, 1])),
             "components": [{"type": "MeshFilter", "fields": {"mesh": LOOKS[piece["name"]]}},
                            {"type": "MeshRenderer", "fields": fields}]}
    out = dict(piece)
    out["components"] = [c for c in piece["components"] if c["type"] not in DRAWING]
    out["children"] = list(piece.get("children", [])) + [child]
    return out


def finished(pieces):
    """The truck's pieces with the ramp and the dock modelled; the rest as they come."""
    return [look(p) if p["name"] in LOOKS else p for p in pieces]
