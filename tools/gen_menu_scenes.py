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
from scenekit import WHITE, binding, caption, entrance, icon, image, look, obj, rect, sprite, stretch, text, tint, title  # noqa: E402
import gen_settings_panel as settings_panel  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"
TOOL = "tools/gen_menu_scenes.py"

DARK = [0.06, 0.08, 0.14, 1]
PANEL = [0.1, 0.13, 0.22, 0.96]
BUTTON = [0.95, 0.6, 0.1, 1]
BUTTON_DIM = [0.25, 0.45, 0.8, 1]
ICON = [0.35, 0.35, 0.4, 1]
LOCK = [0.05, 0.07, 0.13, 0.9]
STAR_GOLD = [1, 0.82, 0.2, 1]


# ---- building blocks -------------------------------------------------------------------

def label(value, size, box, at=(0, 0)):
    return obj("Label", [rect(box, at), caption(value, size)])


def button(name, caption, size, at, clicks, color=BUTTON, extra=(), font=32, children=(), glyph=None,
           anchor=(0.5, 0.5)):
    """A skinned button: the sliced button sprite in the colour's tint, its state look, and its
    caption; a glyph puts the skin's icon before the caption, or alone when there is none."""
    components = [rect(size, at, anchor), sprite("Button", tint(color)), {"type": "Button", "fields": {"onClick": clicks}},
                  look()]
    components.extend(extra)
    w, h = size
    icons, shift = [], 0
    if glyph:
        side = round(min(h * 0.56, w * 0.56))
        x = 0 if not caption else round(-w / 2 + h * 0.5)
        icons = [obj("Icon", [rect((side, side), (x, 2)), icon(glyph)])]
        shift = 0 if not caption else round(h * 0.28)
    return obj(name, components, icons + [label(caption, font, (w - 2 * shift, h), (shift, 2))] + list(children))


def close_button(at, clicks):
    """The round close button in a panel's corner."""
    return button("Close", "", (76, 76), at, clicks, color=ICON, glyph="Close")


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


def icon_placeholders(parent_path, positions, size=84, scene_index=0, anchor=(0.5, 0.5)):
    """Ad icon placeholders at `positions`: rectangles the ad layer fills with an icon ad. They
    draw nothing themselves (the ad's card carries its own "AD" mark), so with the ads removed the
    screen shows no empty tiles, and with them shown no frame stands round the cards."""
    icons = []
    for i, at in enumerate(positions):
        icons.append(obj(f"AdIcon{i + 1}", [
            rect((size, size), at, anchor),
            {"type": "VarloIconAd", "fields": {"sceneIndex": scene_index}},
        ], [obj("Label", [rect((size, 30), (0, 0))])]))
    paths = [f"{parent_path}/AdIcon{i + 1}" for i in range(len(positions))]
    return icons, paths


def modal(name, window_size, children, extra=()):
    """A panel over the whole screen: a dark veil that takes the taps meant for the screen behind
    it, and a window in the middle. The window is the panel's first child, so the panel's own
    controls stay its direct children."""
    window = obj("Window", [rect(window_size), sprite("Panel", raycast=False)])
    return obj(name, [stretch(), image(VEIL), entrance("modal")] + list(extra), [window] + children, active=False)


def road(y=60):
    """A strip of road with lane marks along the bottom of a screen, as wide as the screen."""
    lanes = [obj(f"Lane{i + 1}", [rect((90, 10), anchor=((i + 0.5) / 6, 0.5)), image(LANE, raycast=False)])
             for i in range(6)]
    strip = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5],
                                                 "sizeDelta": [0, 120], "anchoredPosition": [0, y]}}
    return obj("Road", [strip, image(ROAD, raycast=False)], lanes)


MENU_CAR = "ui/menu/MenuCar.png"   # the garage's first car from the side, by tools/ui/render_menu_car.py
MENU_CAR_SIZE = (280, 100)          # units: the picture's 560 x 200 pixels at half size


def car(name, at, anchor=(0.5, 0.5)):
    """The car on the road: the picture of the game's own car model. Its parts keep an empty
    rectangle each over where the picture shows them: cabin, window and the two wheels."""
    return obj(name, [rect(MENU_CAR_SIZE, at, anchor),
                      image(WHITE, raycast=False, sprite=MENU_CAR, preserveAspect=True)], [
        obj("Cabin", [rect((135, 43), (-22, 24))], [obj("Window", [rect((121, 32), (2, -5))])]),
        obj("WheelBack", [rect((38, 38), (-78, -30))]),
        obj("WheelFront", [rect((38, 38), (78, -30))]),
    ])


# ---- main menu -------------------------------------------------------------------------

PRIVACY_TEXT_HEIGHT = 1250


def main_menu():
    menu = "/MainMenu"
    call = lambda method: [binding(menu, "MainMenu_OZ", method)]
    root = "/Canvas/MAINMNNU"
    privacy_panel = "/Canvas/PrivacyPanel"

    buttons = [
        button("Play", "PLAY", (340, 116), (0, 50), call("Play"), font=54, glyph="Play",
               extra=[{"type": "ScaleBtnEffect", "fields": {"targetScale": [1.08, 1.08, 1]}}]),
        button("Rate", "RATE US", (220, 76), (-375, -85), call("RateUs"), color=BUTTON_DIM, font=26, glyph="Rate"),
        button("MoreGames", "MORE GAMES", (220, 76), (-125, -85), call("MoreApps"), color=BUTTON_DIM, font=22,
               glyph="MoreGames"),
        button("MoreAppsButton", "MORE APPS", (220, 76), (125, -85), call("Moreapppanel"), color=BUTTON_DIM,
               font=22, glyph="Star"),
        button("Share", "SHARE", (220, 76), (375, -85), [binding(f"{root}/Share", "NativeShareScrript", "shareImage")],
               color=BUTTON_DIM, font=26, extra=[{"type": "NativeShareScrript"}], glyph="Share"),
        button("Privacy", "PRIVACY", (220, 76), (-300, -185),
               [binding(privacy_panel, "PanelSwitch", "Open"), binding(menu, "MainMenu_OZ", "prvcy"),
                binding("/Privacy", "PrivacyTextGetter", "onloadprivacycontent")],
               color=BUTTON_DIM, font=26, glyph="Lock"),
        button("RewardWheel", "SPIN & WIN", (260, 76), (0, -185),
               [binding(f"{root}/RewardWheel", "SceneButton", "LoadScene")], color=GREEN, font=28, glyph="Wheel",
               extra=[{"type": "SceneButton", "fields": {"sceneName": "RewardWheel"}}]),
        button("Quit", "QUIT", (220, 76), (300, -185), call("Exit"), color=ICON, font=26, glyph="Back"),
        button("Settings", "SETTINGS", (200, 60), (130, -50), [settings_panel.open_binding()], color=ICON,
               font=24, glyph="Settings", anchor=(0, 1)),
    ]
    icons, icon_paths = icon_placeholders("/Canvas/AdIcons", [(0, 200 - i * 95) for i in range(5)])

    exit_panel = modal("ExitPanel", (760, 400), [
        obj("Message", [rect((680, 120), (0, 80)), title("Do you really want to quit?", 36)]),
        button("Yes", "YES", (220, 90), (-150, -90), call("Yes"), color=ICON),
        button("No", "NO", (220, 90), (150, -90), call("No")),
    ])
    more_apps = modal("MoreAppsPanel", (800, 440), [
        obj("Message", [rect((640, 100), (-20, 130)), title("More games from Zelvora Games", 34)]),
        obj("AdIcon", [rect((150, 150), (-230, -30)), image(AD_TILE, raycast=False),
                       {"type": "MoreAppsAdIcon", "fields": {"sceneIndex": 0}}],
            [obj("Label", [rect((150, 40), (0, 0)), caption("AD", 26, color=SUBTLE)])]),
        button("MoreGamesButton", "SEE THEM ALL", (340, 90), (120, -30), [], extra=[{"type": "MoreGames"}], font=28,
               glyph="MoreGames"),
        close_button((350, 170), call("crossMoreapppanel")),
    ])
    rate_us = modal("RateUsPanel", (760, 440), [
        obj("Message", [rect((600, 100), (-20, 130)), title("Enjoying Zelvora? Rate us!", 36)]),
        obj("Stars", [rect((500, 90), (0, 30)), text("\u2605\u2605\u2605\u2605\u2605", 64, color=GOLD)]),
        button("RateNow", "RATE NOW", (360, 90), (0, -110), [], extra=[{"type": "RateUS"}], font=30, glyph="Rate"),
        close_button((330, 170), call("crossRateuspanel")),
    ])
    top = (0.5, 1)
    privacy = modal("PrivacyPanel", (1120, 640), [
        # Receives the splash picture when the panel opens (PrivacyTextGetter); hidden until then.
        obj("Splash", [rect((192, 108), (-430, 255)), {"type": "Image", "enabled": False,
                                                      "fields": {"color": WHITE, "raycastTarget": False}}]),
        obj("Title", [rect((600, 70), (0, 265)), title("Privacy policy", 38)]),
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
        close_button((505, 265), [binding(privacy_panel, "PanelSwitch", "Close"),
                                  binding(menu, "MainMenu_OZ", "prvcycross")]),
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
        car("Car", (-470, 64), anchor=(0.5, 0)),
        obj("Title", [rect((900, 130), (0, 255)), title("Zelvora", 96, color=GOLD)]),
        obj("Subtitle", [rect((600, 40), (0, 180)), caption("CAR PARKING", 28, color=SUBTLE)]),
        obj("MAINMNNU", [stretch()], buttons),
        obj("AdIcons", [rect((100, 560), (-60, 0), anchor=(1, 0.5))], icons),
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
        lock = obj("Lock", [rect((200, 200)), sprite("Button", LOCK, raycast=False)],
                   [obj("Icon", [rect((64, 64), (0, 10)), icon("Lock")]),
                    obj("Label", [rect((200, 50), (0, -58)), caption("LOCKED", 24)])])
        # The buttons start below the view and fly up to their markers.
        buttons.append(obj(f"Level{n}", [
            rect((200, 200), (x, -600), anchor=left), sprite("Button", tint(BUTTON)),
            {"type": "Button", "fields": {"onClick": [binding(controller_path, "LevelController_OZ", "OnClick", n)]}},
            look(),
        ], [obj("Caption", [rect((200, 40), (0, 62)), caption("LEVEL", 24)]),
            obj("Number", [rect((200, 110), (0, 0)), title(str(n), 80)]), lock,
            # Below the button: its best stars and time, or the stars a bonus level still needs.
            obj("Record", [rect((240, 40), (0, -125)), caption("", 26, color=STAR_GOLD)])]))

    pages = (LEVELS + PER_PAGE - 1) // PER_PAGE
    content = obj("Content", [rect((pages * PAGE_WIDTH, 460), anchor=left, pivot=left)], markers + buttons)
    scroll = obj("ScrollView", [
        rect((PAGE_WIDTH, 400), (0, -10)), sprite("Panel", [1, 1, 1, 0.5]), {"type": "RectMask2D"},
        {"type": "ScrollRect", "fields": {"content": content_path, "horizontal": True, "vertical": False}},
    ], [content])

    # The two icons sit side by side in the top right corner, clear of the list below them.
    icons, icon_paths = icon_placeholders(panel_path, [(-60, -60), (-160, -60)], size=80, anchor=(1, 1))
    # The back button of each panel: the level panel hides while a level loads, and the player
    # can still go back from the loading panel.
    back = lambda: button("Back", "BACK", (200, 80), (124, -60),
                          [binding(controller_path, "LevelController_OZ", "GotoMenu")], color=BUTTON_DIM, font=28,
                          glyph="Back", anchor=(0, 1))
    selection = obj("LevelSelection", [stretch()], [
        obj("Title", [rect((700, 100), (0, -70), anchor=(0.5, 1)), title("SELECT LEVEL", 56)]),
        scroll,
        obj("Hint", [rect((700, 40), (0, -240)), caption("swipe for more levels", 24, color=SUBTLE)], [
            obj("Left", [rect((30, 30), (-170, 0)), icon("Left", SUBTLE)]),
            obj("Right", [rect((30, 30), (170, 0)), icon("Right", SUBTLE)])]),
        back(),
    ] + icons)

    dots = obj("Dots", [rect((120, 30), (170, 60)), {"type": "LoadingDots"}], [
        obj(f"Dot{i + 1}", [rect((20, 20), (-40 + 40 * i, -12)), image(WHITE, raycast=False)], active=(i == 0))
        for i in range(3)])
    loading = obj("Loading", [
        stretch(), image(DARK), entrance("screen"), {"type": "LoadingAd", "fields": {"sceneIndex": 0, "BigBannerPostion": "TopLeft"}},
    ], [
        obj("Title", [rect((500, 100), (-40, 60)), title("LOADING", 52)]),
        dots,
        obj("Bar", [rect((800, 40), (0, -40)), sprite("Pill", raycast=False)], [
            obj("Inner", [rect((784, 26)), image(tint(BUTTON), raycast=False, type="Filled", fillMethod="Horizontal",
                                         fillOrigin=0, fillAmount=0)])]),
        obj("Percent", [rect((300, 60), (0, -110)), caption("0%", 40)]),
        obj("Tip", [rect((1000, 50), (0, -200)),
                    caption("Tip: park slowly \u2014 the bar only fills while the car stands inside the bay.", 24,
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
