#!/usr/bin/env python3
"""Writes the main menu and level selection scenes (assets/scenes/MainMenuoz.json and
assets/scenes/LevelSelectionoz.json).

Objects that other tools or people added to those files are kept: the existing file is read
first, and every root object, child or component that this script does not make survives
the rewrite (matched by object name, and by component type within an object).

    python3 tools/gen_menu_scenes.py            # rewrite both scenes
    python3 tools/gen_menu_scenes.py --check    # exit 1 when a file differs from its output
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"

WHITE = [1, 1, 1, 1]
DARK = [0.06, 0.08, 0.14, 1]
PANEL = [0.1, 0.13, 0.22, 0.96]
BUTTON = [0.95, 0.6, 0.1, 1]
BUTTON_DIM = [0.25, 0.45, 0.8, 1]
ICON = [0.35, 0.35, 0.4, 1]
LOCK = [0, 0, 0, 0.65]


# ---- building blocks -------------------------------------------------------------------

def rect(size, at=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "sizeDelta": list(size), "anchoredPosition": list(at)}}


def stretch():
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


def obj(name, components, children=None, active=True):
    node = {"name": name}
    if not active:
        node["active"] = False
    node["components"] = components
    if children:
        node["children"] = children
    return node


def label(value, size, box):
    return obj("Label", [rect(box), text(value, size)])


def binding(target, component, method, arg=None):
    entry = {"target": target, "component": component, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def button(name, caption, size, at, clicks, color=BUTTON, extra=(), font=32, children=()):
    components = [rect(size, at), image(color), {"type": "Button", "fields": {"onClick": clicks}}]
    components.extend(extra)
    return obj(name, components, [label(caption, font, size)] + list(children))


def canvas(children):
    return obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}}], children)


def ads_facade():
    # The scene's ad facade: the rate and more-games buttons hand their clicks to it.
    return obj("VarloAds", [{"type": "VarloAds", "fields": {"userConsent": True}}, {"type": "PlayerPrefManager"}])


def ad_icons(parent_path, count, x, top, step, size=90):
    icons = []
    for i in range(count):
        icons.append(obj(f"AdIcon{i + 1}", [rect((size, size), (x, top - i * step)), image(ICON, raycast=False)]))
    paths = [f"{parent_path}/AdIcon{i + 1}" for i in range(count)]
    return icons, paths


# ---- main menu -------------------------------------------------------------------------

def main_menu():
    menu = "/MainMenu"
    call = lambda method: [binding(menu, "MainMenu_OZ", method)]
    root = "/Canvas/MAINMNNU"

    buttons = [
        button("Play", "PLAY", (320, 110), (0, 60), call("Play"), font=52,
               extra=[{"type": "ScaleBtnEffect", "fields": {"targetScale": [1.1, 1.1, 1]}}]),
        button("Rate", "RATE", (240, 80), (-420, -100), call("RateUs"), color=BUTTON_DIM),
        button("MoreGames", "MORE GAMES", (240, 80), (-140, -100), call("MoreApps"), color=BUTTON_DIM, font=26),
        button("MoreAppsButton", "MORE APPS", (240, 80), (140, -100), call("Moreapppanel"), color=BUTTON_DIM,
               font=26),
        button("Share", "SHARE", (240, 80), (420, -100), [binding(f"{root}/Share", "NativeShareScrript", "shareImage")],
               color=BUTTON_DIM, extra=[{"type": "NativeShareScrript"}]),
        button("Privacy", "PRIVACY", (240, 80), (-300, -220),
               [binding("/Canvas/PrivacyPanel", "PanelSwitch", "Open"), binding(menu, "MainMenu_OZ", "prvcy")],
               color=BUTTON_DIM),
        button("Quit", "QUIT", (240, 80), (300, -220), call("Exit"), color=BUTTON_DIM),
    ]
    icons, icon_paths = ad_icons("/Canvas/AdIcons", 5, 0, 220, 110)

    def panel(name, children, switch=False):
        components = [rect((760, 440)), image(PANEL)]
        if switch:
            components.append({"type": "PanelSwitch"})
        return obj(name, components, children, active=False)

    exit_panel = panel("ExitPanel", [
        obj("Message", [rect((680, 120), (0, 90)), text("Do you really want to quit?", 40)]),
        button("Yes", "YES", (220, 90), (-150, -100), call("Yes")),
        button("No", "NO", (220, 90), (150, -100), call("No")),
    ])
    more_apps = panel("MoreAppsPanel", [
        obj("Message", [rect((680, 120), (0, 110)), text("More games from Zelvora Games", 38)]),
        button("MoreGamesButton", "SEE THEM ALL", (360, 90), (0, -40), [], extra=[{"type": "MoreGames"}], font=30),
        button("Close", "X", (70, 70), (345, 185), call("crossMoreapppanel"), color=BUTTON_DIM),
    ])
    rate_us = panel("RateUsPanel", [
        obj("Message", [rect((680, 120), (0, 110)), text("Enjoying Zelvora? Rate us!", 40)]),
        button("RateNow", "RATE NOW", (360, 90), (0, -40), [], extra=[{"type": "RateUS"}], font=30),
        button("Close", "X", (70, 70), (345, 185), call("crossRateuspanel"), color=BUTTON_DIM),
    ])
    privacy = panel("PrivacyPanel", [
        obj("Title", [rect((680, 70), (0, 170)), text("Privacy policy", 40)]),
        obj("PrivacyText", [rect((680, 280), (0, -20)),
                            text("We use advertising identifiers to show ads. See the store page for details.",
                                 24, alignment="UpperLeft")]),
        button("Close", "X", (70, 70), (345, 185),
               [binding("/Canvas/PrivacyPanel", "PanelSwitch", "Close"), binding(menu, "MainMenu_OZ", "prvcycross")],
               color=BUTTON_DIM),
    ], switch=True)

    controller = obj("MainMenu", [{"type": "MainMenu_OZ", "fields": {
        "exitPanel": "/Canvas/ExitPanel",
        "MAINMNNU": root,
        "moreapps": "/Canvas/MoreAppsPanel",
        "RateUSx": "/Canvas/RateUsPanel",
        "Adicon": icon_paths,
        "btns": [f"{root}/{b['name']}" for b in buttons],
    }}])
    music = obj("BgSound", [{"type": "AudioSource", "fields": {"loop": True, "playOnAwake": True, "volume": 0.5}}])

    ui = canvas([
        obj("Background", [stretch(), image(DARK, raycast=False)]),
        obj("Title", [rect((900, 130), (0, 250)), text("Zelvora", 84, color=[1, 0.8, 0.2, 1])]),
        obj("MAINMNNU", [stretch()], buttons),
        obj("AdIcons", [rect((100, 560), (580, 0))], icons),
        exit_panel, more_apps, rate_us, privacy,
    ])
    return {"scene": "MainMenuoz", "objects": [controller, music, ads_facade(), ui]}


# ---- level selection -------------------------------------------------------------------

PAGE_WIDTH = 1100
LEVELS = 10
PER_PAGE = 4
SLOT = PAGE_WIDTH / PER_PAGE


def level_x(level):
    page, slot = divmod(level - 1, PER_PAGE)
    return page * PAGE_WIDTH + SLOT / 2 + slot * SLOT


def level_selection():
    controller_path = "/LevelController"
    panel_path = "/Canvas/LevelSelection"
    content_path = f"{panel_path}/ScrollView/Content"
    left = (0, 0.5)

    markers, buttons = [], []
    for n in range(1, LEVELS + 1):
        x = level_x(n)
        markers.append(obj(f"Pos{n}", [rect((10, 10), (x, 0), anchor=left)]))
        lock = obj("Lock", [rect((200, 200)), image(LOCK, raycast=False)],
                   [obj("Label", [rect((200, 60), (0, -60)), text("LOCKED", 26)])])
        # The buttons start below the view and fly up to their markers.
        buttons.append(obj(f"Level{n}", [
            rect((200, 200), (x, -600), anchor=left), image(BUTTON),
            {"type": "Button", "fields": {"onClick": [binding(controller_path, "LevelController_OZ", "OnClick", n)]}},
        ], [obj("Number", [rect((200, 120), (0, 20)), text(str(n), 72)]), lock]))

    pages = (LEVELS + PER_PAGE - 1) // PER_PAGE
    content = obj("Content", [rect((pages * PAGE_WIDTH, 460), anchor=left, pivot=left)], markers + buttons)
    scroll = obj("ScrollView", [
        rect((PAGE_WIDTH, 460), (0, -20)), image([1, 1, 1, 0.06]), {"type": "RectMask2D"},
        {"type": "ScrollRect", "fields": {"content": content_path, "horizontal": True, "vertical": False}},
    ], [content])

    icons, icon_paths = ad_icons(panel_path, 2, 580, 300, 110, size=80)
    selection = obj("LevelSelection", [stretch()], [
        obj("Title", [rect((900, 100), (0, 290)), text("SELECT LEVEL", 60)]),
        scroll,
        button("Back", "BACK", (200, 80), (-520, 300), [binding(controller_path, "LevelController_OZ", "GotoMenu")],
               color=BUTTON_DIM),
    ] + icons)

    dots = obj("Dots", [rect((120, 30), (150, 60)), {"type": "LoadingDots"}], [
        obj(f"Dot{i + 1}", [rect((24, 24), (-40 + 40 * i, 0)), image(WHITE, raycast=False)], active=(i == 0))
        for i in range(3)])
    loading = obj("Loading", [stretch(), image(DARK)], [
        obj("Title", [rect((500, 100), (-40, 60)), text("LOADING", 56)]),
        dots,
        obj("Bar", [rect((800, 40), (0, -40)), image([0.2, 0.2, 0.25, 1], raycast=False)], [
            obj("Inner", [stretch(), image(BUTTON, raycast=False, type="Filled", fillMethod="Horizontal",
                                         fillOrigin=0, fillAmount=0)])]),
        obj("Percent", [rect((300, 60), (0, -110)), text("0%", 40)]),
    ], active=False)

    controller = obj("LevelController", [{"type": "LevelController_OZ", "fields": {
        "levelBtns": [f"{content_path}/Level{n}" for n in range(1, LEVELS + 1)],
        "locks": [f"{content_path}/Level{n}/Lock" for n in range(1, LEVELS + 1)],
        "Adicon": icon_paths,
        "Adicon1": icon_paths,
        "btnPos": [f"{content_path}/Pos{n}" for n in range(1, LEVELS + 1)],
        "loading": "/Canvas/Loading",
        "content": content_path,
        "levelselection": panel_path,
        "loadText": "/Canvas/Loading/Percent",
        "inner": "/Canvas/Loading/Bar/Inner",
        # Content's left edge at the view's left edge, one page further per entry.
        "pos": [[-PAGE_WIDTH / 2 - p * PAGE_WIDTH, 0] for p in range(pages)],
    }}])

    ui = canvas([obj("Background", [stretch(), image(DARK, raycast=False)]), selection, loading])
    return {"scene": "LevelSelectionoz", "objects": [controller, ads_facade(), ui]}


# ---- keeping what others added ---------------------------------------------------------

def merge_objects(made, existing):
    """Returns `made` objects with every object, child and component of `existing` that
    `made` does not have appended, recursively, matched by name and by component type."""
    by_name = {o.get("name"): o for o in made}
    out = list(made)
    for old in existing:
        new = by_name.get(old.get("name"))
        if new is None:
            out.append(old)
        else:
            merge_into(new, old)
    return out


def merge_into(new, old):
    types = {c.get("type") for c in new.get("components", [])}
    extra = [c for c in old.get("components", []) if c.get("type") not in types]
    if extra:
        new.setdefault("components", []).extend(extra)
    if old.get("children"):
        new["children"] = merge_objects(new.get("children", []), old["children"])


def is_scalar(value):
    return not isinstance(value, (dict, list))


def format_json(value, indent=0):
    """Indents like json.dumps(indent=2), but keeps a list of plain values (a vector, a colour,
    a list of paths) and an object of plain values on one line while it fits in 110 columns."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, list) and all(is_scalar(v) for v in value):
        one_line = json.dumps(value)
        if len(one_line) + len(inner) <= 110:
            return one_line
    if isinstance(value, dict) and all(is_scalar(v) for v in value.values()):
        one_line = json.dumps(value)
        if len(one_line) + len(inner) <= 110:
            return one_line
    if isinstance(value, list):
        if not value:
            return "[]"
        return "[\n" + ",\n".join(inner + format_json(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = (inner + json.dumps(k) + ": " + format_json(v, indent + 1) for k, v in value.items())
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return json.dumps(value)


def write(path, scene, check):
    document = dict(scene)
    if path.exists():
        previous = json.loads(path.read_text(encoding="utf-8"))
        document["objects"] = merge_objects(scene["objects"], previous.get("objects", []))
    output = format_json(document) + "\n"
    if check:
        same = path.exists() and path.read_text(encoding="utf-8") == output
        if not same:
            print(f"{path.relative_to(ROOT)} differs from the generator's output", file=sys.stderr)
        return same
    path.write_text(output, encoding="utf-8")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare, write nothing")
    args = parser.parse_args()
    ok = write(SCENES / "MainMenuoz.json", main_menu(), args.check)
    ok = write(SCENES / "LevelSelectionoz.json", level_selection(), args.check) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
