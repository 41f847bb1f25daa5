#!/usr/bin/env python3
"""Writes the main menu and level selection scenes (assets/scenes/MainMenuoz.json and
assets/scenes/LevelSelectionoz.json). This script is the source of both scenes: change it, not
the files, and run it again.

    python3 tools/gen_menu_scenes.py            # rewrite both scenes
    python3 tools/gen_menu_scenes.py --check    # exit 1 when a file differs from its output
"""

import json
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import check_parser, described, publish  # noqa: E402
from scenekit import WHITE, image, rect, stretch, text  # noqa: E402
import gen_settings_panel as settings_panel  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"
TOOL = "tools/gen_menu_scenes.py"

DARK = [0.06, 0.08, 0.14, 1]
PANEL = [0.1, 0.13, 0.22, 0.96]
BUTTON = [0.95, 0.6, 0.1, 1]
BUTTON_DIM = [0.25, 0.45, 0.8, 1]
ICON = [0.35, 0.35, 0.4, 1]
LOCK = [0, 0, 0, 0.65]
STAR_GOLD = [1, 0.82, 0.2, 1]


# ---- building blocks -------------------------------------------------------------------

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
    # The scene's ad facade: the rate and more-games buttons hand their clicks to it. It comes
    # first, so it is registered before the scene's ad triggers are enabled.
    return obj("VarloAds", [{"type": "VarloAds", "fields": {"userConsent": True}}, {"type": "PlayerPrefManager"}])


GOLD = [1, 0.8, 0.2, 1]
SUBTLE = [0.7, 0.76, 0.9, 1]
ROAD = [0.12, 0.13, 0.17, 1]
LANE = [0.9, 0.85, 0.6, 0.8]
VEIL = [0, 0, 0, 0.72]
AD_TILE = [0.3, 0.32, 0.4, 1]
GREEN = [0.18, 0.62, 0.33, 1]


def icon_placeholders(parent_path, positions, size=84, scene_index=0):
    """Ad icon placeholders at `positions`: tiles whose screen rectangle the ad layer fills with
    an icon ad."""
    icons = []
    for i, at in enumerate(positions):
        icons.append(obj(f"AdIcon{i + 1}", [
            rect((size, size), at), image(AD_TILE, raycast=False),
            {"type": "VarloIconAd", "fields": {"sceneIndex": scene_index}},
        ], [obj("Label", [rect((size, 30), (0, 0)), text("AD", 20, color=SUBTLE)])]))
    paths = [f"{parent_path}/AdIcon{i + 1}" for i in range(len(positions))]
    return icons, paths


def modal(name, window_size, children, extra=()):
    """A panel over the whole screen: a dark veil that takes the taps meant for the screen behind
    it, and a window in the middle. The window is the panel's first child, so the panel's own
    controls stay its direct children."""
    window = obj("Window", [rect(window_size), image(PANEL[:3] + [1], raycast=False)])
    return obj(name, [stretch(), image(VEIL)] + list(extra), [window] + children, active=False)


def road(width=1280, y=-300):
    """A strip of road with lane marks along the bottom of a screen."""
    lanes = [obj(f"Lane{i + 1}", [rect((90, 10), (-560 + i * 224, 0)), image(LANE, raycast=False)])
             for i in range(6)]
    return obj("Road", [rect((width, 120), (0, y)), image(ROAD, raycast=False)], lanes)


def car(name, at, body_color):
    """A small car drawn from blocks: body, cabin with a window, two wheels."""
    dark = [0.05, 0.05, 0.07, 1]
    glass = [0.55, 0.75, 0.9, 1]
    return obj(name, [rect((220, 56), at), image(body_color, raycast=False)], [
        obj("Cabin", [rect((120, 44), (-6, 48)), image(body_color, raycast=False)], [
            obj("Window", [rect((96, 28), (0, 2)), image(glass, raycast=False)])]),
        obj("WheelBack", [rect((46, 46), (-66, -30)), image(dark, raycast=False)]),
        obj("WheelFront", [rect((46, 46), (66, -30)), image(dark, raycast=False)]),
    ])


# ---- main menu -------------------------------------------------------------------------

PRIVACY_TEXT_HEIGHT = 1250


def main_menu():
    menu = "/MainMenu"
    call = lambda method: [binding(menu, "MainMenu_OZ", method)]
    root = "/Canvas/MAINMNNU"
    privacy_panel = "/Canvas/PrivacyPanel"

    buttons = [
        button("Play", "PLAY", (340, 116), (0, 50), call("Play"), font=54,
               extra=[{"type": "ScaleBtnEffect", "fields": {"targetScale": [1.08, 1.08, 1]}}]),
        button("Rate", "RATE US", (220, 76), (-375, -85), call("RateUs"), color=BUTTON_DIM, font=28),
        button("MoreGames", "MORE GAMES", (220, 76), (-125, -85), call("MoreApps"), color=BUTTON_DIM, font=26),
        button("MoreAppsButton", "MORE APPS", (220, 76), (125, -85), call("Moreapppanel"), color=BUTTON_DIM,
               font=26),
        button("Share", "SHARE", (220, 76), (375, -85), [binding(f"{root}/Share", "NativeShareScrript", "shareImage")],
               color=BUTTON_DIM, font=28, extra=[{"type": "NativeShareScrript"}]),
        button("Privacy", "PRIVACY", (220, 76), (-300, -185),
               [binding(privacy_panel, "PanelSwitch", "Open"), binding(menu, "MainMenu_OZ", "prvcy"),
                binding("/Privacy", "PrivacyTextGetter", "onloadprivacycontent")],
               color=BUTTON_DIM, font=28),
        button("RewardWheel", "SPIN & WIN", (260, 76), (0, -185),
               [binding(f"{root}/RewardWheel", "SceneButton", "LoadScene")], color=GREEN, font=30,
               extra=[{"type": "SceneButton", "fields": {"sceneName": "RewardWheel"}}]),
        button("Quit", "QUIT", (220, 76), (300, -185), call("Exit"), color=BUTTON_DIM, font=28),
        button("Settings", "SETTINGS", (220, 64), (-520, 300), [settings_panel.open_binding()], color=BUTTON_DIM,
               font=26),
    ]
    icons, icon_paths = icon_placeholders("/Canvas/AdIcons", [(0, 200 - i * 95) for i in range(5)])

    exit_panel = modal("ExitPanel", (760, 400), [
        obj("Message", [rect((680, 120), (0, 80)), text("Do you really want to quit?", 40)]),
        button("Yes", "YES", (220, 90), (-150, -90), call("Yes"), color=BUTTON_DIM),
        button("No", "NO", (220, 90), (150, -90), call("No")),
    ])
    more_apps = modal("MoreAppsPanel", (800, 440), [
        obj("Message", [rect((700, 100), (0, 130)), text("More games from Zelvora Games", 38)]),
        obj("AdIcon", [rect((150, 150), (-230, -30)), image(AD_TILE, raycast=False),
                       {"type": "MoreAppsAdIcon", "fields": {"sceneIndex": 0}}],
            [obj("Label", [rect((150, 40), (0, 0)), text("AD", 28, color=SUBTLE)])]),
        button("MoreGamesButton", "SEE THEM ALL", (340, 90), (120, -30), [], extra=[{"type": "MoreGames"}], font=30),
        button("Close", "X", (70, 70), (365, 185), call("crossMoreapppanel"), color=BUTTON_DIM),
    ])
    rate_us = modal("RateUsPanel", (760, 440), [
        obj("Message", [rect((680, 100), (0, 130)), text("Enjoying Zelvora? Rate us!", 40)]),
        obj("Stars", [rect((500, 90), (0, 30)), text("\u2605\u2605\u2605\u2605\u2605", 64, color=GOLD)]),
        button("RateNow", "RATE NOW", (360, 90), (0, -110), [], extra=[{"type": "RateUS"}], font=30),
        button("Close", "X", (70, 70), (345, 185), call("crossRateuspanel"), color=BUTTON_DIM),
    ])
    top = (0.5, 1)
    privacy = modal("PrivacyPanel", (1120, 640), [
        # Receives the splash picture when the panel opens (PrivacyTextGetter); hidden until then.
        obj("Splash", [rect((192, 108), (-430, 255)), {"type": "Image", "enabled": False,
                                                      "fields": {"color": WHITE, "raycastTarget": False}}]),
        obj("Title", [rect((600, 70), (0, 265)), text("Privacy policy", 40)]),
        obj("ScrollView", [
            rect((1060, 470), (0, -50)), image([1, 1, 1, 0.04]), {"type": "RectMask2D"},
            {"type": "ScrollRect", "fields": {"content": f"{privacy_panel}/ScrollView/Content",
                                              "horizontal": False, "vertical": True}},
        ], [obj("Content", [rect((1020, PRIVACY_TEXT_HEIGHT), (0, 0), anchor=top, pivot=top)], [
            # Filled with the deciphered policy by Privacy_PolicyUIText; this text shows when
            # the policy cannot be read.
            obj("PrivacyText", [stretch(), text("The privacy policy could not be loaded. It is also on the game's "
                                                "store page.", 22, alignment="UpperLeft")]),
        ])]),
        button("Close", "X", (70, 70), (515, 275),
               [binding(privacy_panel, "PanelSwitch", "Close"), binding(menu, "MainMenu_OZ", "prvcycross")],
               color=BUTTON_DIM),
        # The ads consent, worked on the consent flow's switched-off copy (/Consent).
        button("Withdraw", "WITHDRAW CONSENT", (260, 32), (-150, -302),
               [binding("/Consent", "AdsConsentFirstController", "On_withdraw")], color=BUTTON_DIM, font=20),
        button("Accept", "ACCEPT ADS", (260, 32), (150, -302),
               [binding("/Consent", "AdsConsentFirstController", "On_consentokMainbutton")], font=20),
    ], extra=[{"type": "PanelSwitch"}, {"type": "PrivacyPolicyAd", "fields": {"sceneIndex": 0}}])

    controller = obj("MainMenu", [{"type": "MainMenu_OZ", "fields": {
        "exitPanel": "/Canvas/ExitPanel",
        "MAINMNNU": root,
        "moreapps": "/Canvas/MoreAppsPanel",
        "RateUSx": "/Canvas/RateUsPanel",
        "Adicon": icon_paths,
        "btns": [f"{root}/{b['name']}" for b in buttons],
    }}])
    # The file-name prefix of the shipped privacy text, also when the menu is the first scene run.
    game_id = obj("GameId", [{"type": "GameId", "fields": {"gameid": "Zelvora"}}])
    privacy_text = obj("Privacy", [
        {"type": "Privacy_PolicyUIText", "fields": {"privacyUI": [f"{privacy_panel}/ScrollView/Content/PrivacyText"]}},
        {"type": "PrivacyTextGetter", "fields": {"G_loadingsplash": f"{privacy_panel}/Splash"}},
    ])
    menu_ads = obj("MenuAds", [{"type": "BackToMainMenuAd", "fields": {"sceneIndex": 0}}])
    music = obj("BgSound", [{"type": "AudioSource", "fields": {"clip": "sounds/menu/MenuMusic.wav", "loop": True, "playOnAwake": True, "volume": 0.5, "group": "Music"}}])

    ui = canvas([
        obj("Background", [stretch(), image(DARK, raycast=False)]),
        road(),
        car("Car", (-480, -300), [0.85, 0.2, 0.18, 1]),
        obj("Title", [rect((900, 130), (0, 255)), text("Zelvora", 84, color=GOLD)]),
        obj("Subtitle", [rect((600, 40), (0, 185)), text("CAR PARKING", 28, color=SUBTLE)]),
        obj("MAINMNNU", [stretch()], buttons),
        obj("AdIcons", [rect((100, 560), (580, 0))], icons),
        exit_panel, more_apps, rate_us, privacy, settings_panel.instance(),
    ])
    return {"scene": "MainMenuoz",
            "description": "The main menu: play, rate, more games, more apps, share, privacy, the reward wheel and "
                           "quit, with the quit, more-apps, rate-us and privacy panels and the menu's ad triggers. "
                           "Written by tools/gen_menu_scenes.py.",
            "objects": [ads_facade(), game_id, menu_ads, controller, privacy_text, music, ui,
                        obj("Consent", [{"type": "AdsConsentFirstController"}], active=False)]}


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
                   [obj("Label", [rect((200, 50), (0, -62)), text("LOCKED", 26)])])
        # The buttons start below the view and fly up to their markers.
        buttons.append(obj(f"Level{n}", [
            rect((200, 200), (x, -600), anchor=left), image(BUTTON),
            {"type": "Button", "fields": {"onClick": [binding(controller_path, "LevelController_OZ", "OnClick", n)]}},
        ], [obj("Caption", [rect((200, 40), (0, 62)), text("LEVEL", 24)]),
            obj("Number", [rect((200, 110), (0, 0)), text(str(n), 80)]), lock,
            # Below the button: its best stars and time, or the stars a bonus level still needs.
            obj("Record", [rect((240, 40), (0, -125)), text("", 26, color=STAR_GOLD)])]))

    pages = (LEVELS + PER_PAGE - 1) // PER_PAGE
    content = obj("Content", [rect((pages * PAGE_WIDTH, 460), anchor=left, pivot=left)], markers + buttons)
    scroll = obj("ScrollView", [
        rect((PAGE_WIDTH, 400), (0, -10)), image([1, 1, 1, 0.06]), {"type": "RectMask2D"},
        {"type": "ScrollRect", "fields": {"content": content_path, "horizontal": True, "vertical": False}},
    ], [content])

    # The two icons sit side by side in the top right corner, clear of the list below them.
    icons, icon_paths = icon_placeholders(panel_path, [(580, 300), (480, 300)], size=80)
    # The back button of each panel: the level panel hides while a level loads, and the player
    # can still go back from the loading panel.
    back = lambda: button("Back", "BACK", (200, 80), (-520, 300),
                          [binding(controller_path, "LevelController_OZ", "GotoMenu")], color=BUTTON_DIM)
    selection = obj("LevelSelection", [stretch()], [
        obj("Title", [rect((700, 100), (0, 290)), text("SELECT LEVEL", 60)]),
        scroll,
        obj("Hint", [rect((700, 40), (0, -240)), text("\u25C0  swipe for more levels  \u25B6", 26, color=SUBTLE)]),
        back(),
    ] + icons)

    dots = obj("Dots", [rect((120, 30), (170, 60)), {"type": "LoadingDots"}], [
        obj(f"Dot{i + 1}", [rect((20, 20), (-40 + 40 * i, -12)), image(WHITE, raycast=False)], active=(i == 0))
        for i in range(3)])
    loading = obj("Loading", [
        stretch(), image(DARK), {"type": "LoadingAd", "fields": {"sceneIndex": 0, "BigBannerPostion": "TopLeft"}},
    ], [
        obj("Title", [rect((500, 100), (-40, 60)), text("LOADING", 56)]),
        dots,
        obj("Bar", [rect((800, 40), (0, -40)), image([0.2, 0.2, 0.25, 1], raycast=False)], [
            obj("Inner", [stretch(), image(BUTTON, raycast=False, type="Filled", fillMethod="Horizontal",
                                         fillOrigin=0, fillAmount=0)])]),
        obj("Percent", [rect((300, 60), (0, -110)), text("0%", 40)]),
        obj("Tip", [rect((1000, 50), (0, -200)),
                    text("Tip: park slowly \u2014 the bar only fills while the car stands inside the bay.", 24,
                         color=SUBTLE)]),
        road(),
        back(),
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
    }}, {"type": "LevelRecordLabels", "fields": {
        "labels": [f"{content_path}/Level{n}/Record" for n in range(1, LEVELS + 1)],
    }}])

    selection_ads = obj("SelectionAds", [{"type": "SelectionSceneAds", "fields": {"sceneIndex": 0}}])
    ui = canvas([obj("Background", [stretch(), image(DARK, raycast=False)]), road(), selection, loading])
    return {"scene": "LevelSelectionoz",
            "description": "The level selection: ten level buttons with their locks on three pages of a horizontal "
                           "list, the back button and the loading panel. Written by tools/gen_menu_scenes.py.",
            "objects": [ads_facade(), selection_ads, controller, ui]}


# ---- writing ---------------------------------------------------------------------------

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


def main():
    args = check_parser(__doc__).parse_args()
    files = {f"{scene['scene']}.json": (format_json(described(scene, TOOL)) + "\n").encode()
             for scene in (main_menu(), level_selection())}
    return publish(TOOL, SCENES, files, args.check)


if __name__ == "__main__":
    sys.exit(main())
