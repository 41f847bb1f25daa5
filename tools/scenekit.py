"""The UI components the scene generators in tools/ write, in the engine's scene format: UI
objects and button calls, rect transforms, images and text labels, and the skin that dresses them
(tools/ui/skin.py: sliced sprites, state looks, fonts, entrances). Imported by
gen_garage_assets.py, gen_menu_scenes.py, gen_reward_scene.py, gen_settings_panel.py and
worldgen/hud.py, so their scenes describe UI the same way."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "ui"))
import skin  # noqa: E402

WHITE = [1, 1, 1, 1]


def obj(name, components, children=None, active=True):
    """A UI object: its components, then its children when it has any."""
    node = {"name": name}
    if not active:
        node["active"] = False
    node["components"] = components
    if children:
        node["children"] = children
    return node


def binding(target, component, method, arg=None):
    """A button's call: `method` of the `component` on the object at `target`, with `arg`."""
    entry = {"target": target, "component": component, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def rect(size, at=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    """A rect transform of `size` anchored at one point, `at` pixels from it."""
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "sizeDelta": list(size), "anchoredPosition": list(at)}}


def stretch():
    """A rect transform filling its parent."""
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}}


def image(color, raycast=True, **extra):
    fields = {"color": color, "raycastTarget": raycast}
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value, size, color=WHITE, alignment="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": alignment,
                                       "color": color, "raycastTarget": False}}


# ---- the skin ------------------------------------------------------------------------------

OUTLINE = [0.03, 0.05, 0.12, 0.85]
SHADOW = [0, 0, 0, 0.5]


def sprite(name, color=WHITE, raycast=True):
    """An image of one of the skin's sprites, nine-sliced when the sprite has a border."""
    _w, _h, border = skin.SPRITES[name]
    fields = {"color": color, "raycastTarget": raycast, "sprite": skin.sprite_path(name)}
    if border:
        fields.update({"type": "Sliced", "border": list(border), "borderScale": skin.BORDER_SCALE})
    return {"type": "Image", "fields": fields}


def icon(name, color=WHITE):
    return {"type": "Image", "fields": {"color": color, "raycastTarget": False, "sprite": skin.icon_path(name),
                                        "preserveAspect": True}}


def tint(color):
    """The skin's tint for a button colour the generators name: orange is the screen's main
    action, green a reward, red a warning, grey a quiet choice, everything else secondary."""
    r, g, b = color[:3]
    if r > 0.8 and 0.45 < g < 0.75 and b < 0.3:
        return skin.TINT["accent"]
    if g > r + 0.2 and g > b + 0.1:
        return skin.TINT["success"]
    if r > g + 0.35 and r > b + 0.35:
        return skin.TINT["danger"]
    if abs(r - g) < 0.08 and abs(g - b) < 0.12:
        return skin.TINT["neutral"]
    return skin.TINT["secondary"]


def look():
    """The state look every skinned control carries (pressed, hovered, disabled, focused)."""
    return {"type": "SelectableLook"}


def caption(value, size, color=WHITE, alignment="MiddleCenter", font=None, outline=False):
    """A label in the skin's text font with a soft drop shadow (an outline too over the world)."""
    fields = {"text": value, "fontSize": size, "alignment": alignment, "color": color, "raycastTarget": False,
              "font": font or skin.TEXT_FONT, "shadowColor": SHADOW, "effectDistance": max(1.0, size / 18)}
    if outline:
        fields["outlineColor"] = OUTLINE
    return {"type": "Text", "fields": fields}


def title(value, size, color=WHITE, alignment="MiddleCenter"):
    """A title in the skin's display font."""
    return caption(value, size, color, alignment, font=skin.TITLE_FONT)


def entrance(kind="panel"):
    """A short entrance each time the object shows: panels rise in and fade up, modal panels
    (a veil over the screen) fade up and grow into place, screens fade."""
    if kind == "panel":
        return {"type": "UiTransition", "fields": {"duration": 0.22, "fromAlpha": 0, "offset": [0, -40],
                                                   "fromScale": 0.96}}
    if kind == "modal":
        return {"type": "UiTransition", "fields": {"duration": 0.2, "fromAlpha": 0, "fromScale": 0.95}}
    return {"type": "UiTransition", "fields": {"duration": 0.3, "fromAlpha": 0}}
