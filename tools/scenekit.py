"""The UI components the scene generators in tools/ write, in the engine's scene format: rect
transforms, images and text labels. Imported by gen_garage_assets.py, gen_menu_scenes.py,
gen_reward_scene.py and worldgen/worldgen.py, so their scenes describe UI the same way."""

WHITE = [1, 1, 1, 1]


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
