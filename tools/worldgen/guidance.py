"""The parking guidance of the gameplay scene, called from worldgen.py: the chevron that floats
above the player's vehicle and points at the goal while it is out of view, the pulsing glow
put on the goal, the heading arrow put on a bay, and the goal's marker on the minimap. The game
places and shows them (BayGuidance); here they are authored hidden, at the origin."""

YELLOW = [1, 0.85, 0.15, 1]
GLOW = [0.25, 1, 0.45, 0.45]
ARROW = [0.95, 1, 0.95, 0.9]
MAP_MARK = [0.25, 1, 0.45, 1]
ROOT = "/Guidance"


def _obj(name, components=(), children=(), active=True, position=None, euler=None, scale=None):
    node = {"name": name}
    if not active:
        node["active"] = False
    for key, value in (("position", position), ("euler", euler), ("scale", scale)):
        if value is not None:
            node[key] = [round(v, 4) for v in value]
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def _comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def _box(name, color, shader, position, scale, euler=None, extra=()):
    return _obj(name, [_comp("MeshFilter", mesh="Box"),
                       _comp("MeshRenderer", materials=[{"color": color, "shader": shader}], castShadows=False)]
                + list(extra), position=position, scale=scale, euler=euler)


def _chevron():
    # Two bars meeting at the front: a ">" pointing along +z, big and tipped up towards the
    # chase camera behind and above, so it reads as a sign and not as a line.
    return _obj("Look", euler=[-30, 0, 0], scale=[1.7, 1.7, 1.7], children=[
        _box("LeftBar", YELLOW, "Unlit", [-0.45, 0, -0.1], [0.28, 0.22, 1.5], [0, 35, 0]),
        _box("RightBar", YELLOW, "Unlit", [0.45, 0, -0.1], [0.28, 0.22, 1.5], [0, -35, 0]),
    ], active=False)


def _heading_arrow():
    # A shaft and a head along +z, lying on the bay.
    return _obj("BayArrow", children=[
        _box("Shaft", ARROW, "Unlit", [0, 0, -0.6], [0.35, 0.04, 2.6]),
        _box("HeadLeft", ARROW, "Unlit", [-0.35, 0, 0.95], [0.3, 0.04, 1.2], [0, 40, 0]),
        _box("HeadRight", ARROW, "Unlit", [0.35, 0, 0.95], [0.3, 0.04, 1.2], [0, -40, 0]),
    ], active=False)


def objects():
    """The scene's root object of the guidance."""
    chevron = _obj("Chevron", [_comp("GuideArrow", look=f"{ROOT}/Chevron/Look", viewCamera="/Cameras/MCam")],
                   [_chevron()])
    glow = _box("BayGlow", GLOW, "Transparent", [0, 0, 0], [4.6, 0.06, 7.4], extra=[_comp("Pulse")])
    glow["active"] = False
    return _obj("Guidance", [_comp("BayGuidance", chevron=f"{ROOT}/Chevron", glow=f"{ROOT}/BayGlow",
                                   facing=f"{ROOT}/BayArrow", map="/Canvas/Map"),
                             _comp("FirstLevelHints", panel=HINTS, text=f"{HINTS}/Text",
                                   buttonLabel=f"{HINTS}/Next/Label")],
                [chevron, glow, _heading_arrow()])


def map_marker(rect, image):
    """The goal's marker on the minimap panel (a child of /Canvas/Map); `rect` and `image` are
    the generator's UI helpers."""
    return {"name": "BayIcon", "active": False,
            "components": [rect((18, 18)), image(MAP_MARK, raycast=False)]}


MAP_MARKER_PATH = "/Canvas/Map/BayIcon"
HINTS = "/Canvas/Hints"


def hints_panel(rect, image, text):
    """The first level's hint strip on the HUD canvas, below the timer and the parking bar; only
    its button takes taps. `rect`, `image` and `text` are the generator's UI helpers."""
    top = (0.5, 1)
    return {"name": "Hints", "active": False, "components": [
        rect((760, 64), (0, -215), top, top), image([0.05, 0.08, 0.16, 0.82], raycast=False)], "children": [
        {"name": "Text", "components": [rect((600, 56), (-70, 0)), text("", 24)]},
        {"name": "Next", "components": [rect((130, 48), (305, 0)), image([0.95, 0.6, 0.1, 1]),
                                        {"type": "Button", "fields": {"onClick": [
                                            {"target": ROOT, "component": "FirstLevelHints", "method": "Next"}]}}],
         "children": [{"name": "Label", "components": [rect((130, 48)), text("NEXT", 22)]}]},
    ]}
