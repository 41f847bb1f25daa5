#!/usr/bin/env python3
"""Writes the reward-wheel scene (assets/scenes/RewardWheel.json): the fortune wheel, the eight
mini-games, the currency counters, the reward panels and the menu controls.

    python3 tools/gen_reward_scene.py            # rewrite the scene
    python3 tools/gen_reward_scene.py --check    # exit 1 when the file differs from its output
"""

import json
import math
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import check_parser, publish  # noqa: E402
from scenekit import WHITE, caption, entrance, icon, image, look, rect, sprite, stretch, text, tint, title  # noqa: E402
import reward_wheel_looks as looks  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[1]
ASSETS = ROOT / "assets"
TOOL = "tools/gen_reward_scene.py"

DARK = [0.07, 0.05, 0.16, 1]
PANEL = [0.12, 0.1, 0.26, 0.97]
BAR = [0.1, 0.08, 0.22, 0.92]
ORANGE = [0.95, 0.55, 0.1, 1]
BLUE = [0.25, 0.45, 0.85, 1]
GREEN = [0.2, 0.7, 0.35, 1]
RED = [0.85, 0.2, 0.2, 1]
GREY = [0.4, 0.4, 0.48, 1]
GOLD = [1.0, 0.8, 0.2, 1]

TAG_COLOURS = {
    "Coins": [1.0, 0.78, 0.15],
    "Diamonds": [0.35, 0.85, 1.0],
    "10": [0.25, 0.4, 1.0],
    "Jewels": [0.85, 0.3, 0.8],
    "Gift": [0.3, 0.85, 0.4],
    "Empty": [0.35, 0.35, 0.45],
}
TAG_NAMES = {"Coins": "Coins", "Diamonds": "1 diamond", "10": "10 diamonds", "Jewels": "10 gems",
             "Gift": "Gift", "Empty": "Nothing"}

FORTUNE_PRIZES = [1000, 100, 300, 700, 100, 200, 900, 100, 300, 500, 100, 200]
GAME_X = 3.9
# The row of spin buttons under the wheels, anchored to the bottom edge: on any screen it stands
# clear above the ad banner strip (80 high).
BOTTOM_ROW_Y = 135
BOTTOM = (0.5, 0)
WHEEL_Y = -0.3
FORTUNE_X = -4.1


# ---- building blocks -------------------------------------------------------------------

def obj(name, components, children=None, active=True, tag=None, **transform):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    if not active:
        node["active"] = False
    node.update(transform)
    node["components"] = components
    if children:
        node["children"] = children
    return node


def binding(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def label(name, value, size, at, box, color=WHITE, alignment="MiddleCenter", anchor=(0.5, 0.5), active=True,
          extra=None):
    return obj(name, [rect(box, at, anchor), caption(value, size, color, alignment)] + (extra or []), active=active)


def heading(name, value, size, at, box, color=WHITE, anchor=(0.5, 0.5)):
    return obj(name, [rect(box, at, anchor), title(value, size, color)])


def button(name, label_text, at, size, color, clicks, font=30, anchor=(0.5, 0.5), interactable=True, extra=None,
           glyph=None):
    """A skinned button in the colour's tint, with its caption and, given a glyph, an icon before it."""
    comps = [rect(size, at, anchor), sprite("Button", tint(color)),
             {"type": "Button", "fields": {"interactable": interactable, "onClick": clicks}}, look()]
    if extra:
        comps += extra
    w, h = size
    kids, shift = [], 0
    if glyph:
        side = round(h * 0.56)
        kids = [obj("Icon", [rect((side, side), (round(-w / 2 + h * 0.5), 3)), icon(glyph)])]
        shift = round(h * 0.28)
    return obj(name, comps, kids + [label("Label", label_text, font, (shift, 2), (w - 2 * shift, h))])


def canvas(name, order, children, extra=None):
    comps = [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": order}}]
    if extra:
        comps += extra
    return obj(name, comps, children)


def mesh(name, kind, color, position=(0, 0, 0), scale=(1, 1, 1), euler=(0, 0, 0), children=None, tag=None):
    return obj(name, [{"type": "MeshFilter", "fields": {"mesh": kind}},
                      {"type": "MeshRenderer", "fields": {"materials": [{"color": list(color)}]}}],
               children, tag=tag, position=list(position), scale=list(scale), euler=list(euler))


def pivot(name, euler_z, children, position=(0, 0, 0)):
    return obj(name, [], children, position=list(position), euler=[0, 0, euler_z])


def wedge(colour, radius, step_degrees, z=-0.05):
    """A pie-wedge sector in three bands from the hub out to the rim."""
    count = round(360 / step_degrees)
    return [mesh("Tier%d" % i, looks.sector_mesh(count, i), colour[:3], (0, 0, z), (radius, radius, 1))
            for i in range(len(looks.BANDS))]


def stand(radius, rim_colour):
    """The plate behind a wheel with its rim band, seen face on."""
    return mesh("Rim", looks.rim_mesh(), rim_colour, (0, 0, 0.12), (radius, radius, 1))


def hub(radius, colour):
    return mesh("Hub", looks.hub_mesh(), colour[:3], (0, 0, -0.12), (radius, radius, 1))


def pegs(count, radius):
    """The pegs on the turning wheel's edge, one between each two sectors."""
    return mesh("Pegs", looks.pegs_mesh(count), [0.92, 0.92, 0.95], (0, 0, -0.15), (radius, radius, 1))


# ---- the fortune wheel -----------------------------------------------------------------

def fortune_wheel():
    radius = 2.3
    sectors = []
    for i, prize in enumerate(FORTUNE_PRIZES):
        if prize >= 900:
            colour = [1.0, 0.75, 0.1]
        elif prize >= 500:
            colour = [0.95, 0.4, 0.2]
        elif prize >= 300:
            colour = [0.3, 0.6, 1.0]
        elif prize >= 200:
            colour = [0.5, 0.3, 0.9]
        else:
            colour = [0.85, 0.25, 0.55] if i % 2 else [0.25, 0.75, 0.55]
        sectors.append(pivot("Sector%d" % i, i * 30, wedge(colour, radius, 30)))
    sectors += [hub(0.45, GOLD), pegs(len(FORTUNE_PRIZES), radius)]
    return obj("FortuneWheel", [], [
        stand(radius, [0.95, 0.75, 0.25]),
        obj("Circle", [ticker(12)], sectors),
        mesh("Pointer", looks.pointer_mesh(), RED[:3], (0, radius + 0.15, -0.3), (1.1, 1.1, 1)),
    ], position=[FORTUNE_X, WHEEL_Y, 0])


# ---- the mini-games --------------------------------------------------------------------

def prize_disc(name, tags, radius, hit_radius, position=(0, 0, 0)):
    step = 360 / len(tags)
    hit_width = 2 * hit_radius * math.sin(math.radians(step) / 2) * 0.98
    sectors = []
    for k, tag in enumerate(tags):
        sectors.append(pivot("Sector%d" % k, k * step, wedge(TAG_COLOURS[tag], radius, step) + [
            obj("Hit", [{"type": "BoxCollider2D", "fields": {"size": [round(hit_width, 3), 0.8]}}],
                tag=tag, position=[0, hit_radius, 0])]))
    sectors += [hub(0.35, [0.95, 0.95, 1.0]), pegs(len(tags), radius)]
    return obj(name, [ticker(len(tags))], sectors, position=list(position))


def ticker(sectors):
    """The tick of each sector passing the pointer while a wheel turns."""
    return {"type": "SpinTicker", "fields": {"clip": "sounds/effects/Tick.wav", "sectors": sectors}}


def chime():
    """The chime of a counter counting up."""
    return {"type": "CounterChime", "fields": {"clip": "sounds/effects/Coin.wav"}}


def pointer(name, radius, hit_radius, landing, position=(0, 0, 0)):
    return obj(name, [{"type": "CircleCollider2D", "fields": {"radius": 0.15, "offset": [0, hit_radius - radius - 0.2]}},
                      landing],
               [mesh("Arrow", looks.pointer_mesh(), RED[:3], (0, 0, -0.3), (0.95, 0.95, 1))],
               position=[position[0], position[1] + radius + 0.2, 0])


def sector_paths(game, disc, count):
    return ["/MiniGames/%s/%s/Sector%d/Hit" % (game, disc, k) for k in range(count)]


def game_canvas(game, title, subtitle, spin_target, spin_component, spin_method, children=None):
    items = [
        heading("Title", title, 30, (GAME_X * 72, 252), (560, 44), GOLD),
        label("Subtitle", subtitle, 19, (GAME_X * 72, 220), (600, 28), [0.85, 0.85, 1, 1]),
        label("Turns", "", 18, (GAME_X * 72 + 250, BOTTOM_ROW_Y), (160, 28), [0.85, 0.85, 1, 1], anchor=BOTTOM),
    ]
    if spin_target:
        items.append(button("SpinButton", "SPIN", (GAME_X * 72, BOTTOM_ROW_Y), (220, 64), ORANGE,
                            [binding(spin_target, spin_component, spin_method)], 34, glyph="Wheel", anchor=BOTTOM))
    items += children or []
    return canvas("UI", 0, items)


def legend(tags):
    seen = []
    for tag in tags:
        if tag not in seen:
            seen.append(tag)
    rows = []
    for i, tag in enumerate(seen):
        y = 140 - i * 34
        rows.append(obj("Key%d" % i, [rect((24, 24), (480, y)), image(TAG_COLOURS[tag] + [1], False)]))
        rows.append(label("Name%d" % i, TAG_NAMES[tag], 18, (565, y), (130, 30), WHITE, "MiddleLeft"))
    return rows


def controller(game, sectors, star=False, turns=3, shown=True):
    return {"type": "TurnController", "fields": {
        "initialFreeTurns": turns, "sectorColliders": sectors, "isStarWheel": star,
        "notEnoughTriesPanel": "/Canvas/NotEnoughTriesPanel",
        "turnsText": "/MiniGames/%s/UI/Turns" % game if shown else None}}


def single_wheel_game(index, title, subtitle, tags, flags, star=False):
    game = "Game%d" % index
    radius, hit = 2.25, 1.75
    sectors = sector_paths(game, "Disc", len(tags))
    landing = {"type": "Spin_wheel_1", "fields": flags}
    wheel = {"type": "PrizeWheel", "fields": {
        "wheels": ["/MiniGames/%s/Disc" % game], "sectorCount": len(tags), "sectorColliders": sectors,
        "notEnoughTriesPanel": "/Canvas/NotEnoughTriesPanel", "spinDuration": 2.6 if star else 2.2,
        "turnController": "/MiniGames/%s" % game if star else None}}
    return obj(game, [controller(game, sectors, star, shown=star), wheel], [
        stand(radius, [0.8, 0.82, 0.95] if not star else [1.0, 0.85, 0.3]),
        prize_disc("Disc", tags, radius, hit),
        pointer("Pointer", radius, hit, landing),
        game_canvas(game, title, subtitle, "/MiniGames/%s" % game, "PrizeWheel", "Spin", legend(tags)),
    ], active=False, position=[GAME_X, WHEEL_Y, 0])


def double_wheel_game():
    game = "Game4"
    tags = ["Coins", "Jewels", "Gift", "Coins", "Diamonds", "Jewels"]
    radius, hit = 1.55, 1.15
    left, right = (-1.7, 0, 0), (1.7, 0, 0)
    sectors = sector_paths(game, "LeftDisc", len(tags)) + sector_paths(game, "RightDisc", len(tags))
    wheel = {"type": "PrizeWheel", "fields": {
        "wheels": ["/MiniGames/%s/LeftDisc" % game, "/MiniGames/%s/RightDisc" % game], "sectorCount": len(tags),
        "sectorColliders": sectors, "notEnoughTriesPanel": "/Canvas/NotEnoughTriesPanel", "spinDuration": 2.2}}
    lstand = stand(radius, [0.8, 0.82, 0.95])
    lstand["name"] = "LeftRim"
    lstand["position"] = [left[0], 0, 0.12]
    rstand = stand(radius, [0.8, 0.82, 0.95])
    rstand["name"] = "RightRim"
    rstand["position"] = [right[0], 0, 0.12]
    return obj(game, [controller(game, sectors, shown=False), wheel], [
        lstand, rstand,
        prize_disc("LeftDisc", tags, radius, hit, left),
        prize_disc("RightDisc", tags, radius, hit, right),
        pointer("LeftPointer", radius, hit, {"type": "PrioritiesWheel", "fields": {"string1": True}}, left),
        pointer("RightPointer", radius, hit, {"type": "PrioritiesWheel", "fields": {"string1": False}}, right),
        game_canvas(game, "Double Wheel", "Match both wheels to win  -  50 coins a turn",
                    "/MiniGames/%s" % game, "PrizeWheel", "Spin", legend(tags)),
    ], active=False, position=[GAME_X, WHEEL_Y, 0])


def treasure_game():
    game = "Game3"
    slots = []
    paths = []
    for i in range(9):
        row, col = divmod(i, 3)
        # Clear of the screen's middle column of buttons.
        at = (GAME_X * 72 + 20 + (col - 1) * 140, 110 - row * 120)
        base = "/MiniGames/%s/UI/Slots/Slot%d" % (game, i)
        paths.append(base)
        # A chest on a tile: shut until opened, then full of coins or empty.
        slots.append(obj("Slot%d" % i, [
            rect((130, 100), at), sprite("Button", [0.36, 0.3, 0.6, 1]),
            {"type": "Button", "fields": {"onClick": [binding(base, "TreasureSlot", "Open")]}}, look(),
            {"type": "TreasureSlot", "fields": {"closedView": base + "/Closed", "rewardView": base + "/Reward",
                                                "emptyView": base + "/Empty"}},
        ], [
            obj("Closed", [rect((92, 92), (0, 2)), icon("Chest")]),
            obj("Reward", [rect((92, 92), (0, 8)), icon("ChestCoins")],
                [label("Label", "COINS!", 20, (0, -44), (130, 26), GOLD)], active=False),
            obj("Empty", [rect((92, 92), (0, 8)), icon("ChestEmpty")],
                [label("Label", "empty", 18, (0, -44), (130, 26), [0.8, 0.8, 0.9, 1])], active=False),
        ]))
    hunt = {"type": "TreasureHunt", "fields": {"slots": paths, "rewardCount": 3,
                                               "turnController": "/MiniGames/%s" % game}}
    ui = game_canvas(game, "Treasure Hunt", "Open a chest  -  three of nine hide coins", None, None, None,
                     [obj("Slots", [stretch()], slots)])
    return obj(game, [controller(game, []), hunt], [ui], active=False, position=[GAME_X, WHEEL_Y, 0])


def mini_games():
    coins_tags = ["Coins", "Empty", "Coins", "Diamonds", "Coins", "Empty", "Coins", "Jewels"]
    diamond_tags = ["10", "Diamonds", "Jewels", "Coins", "Empty", "Diamonds", "Jewels", "Coins"]
    star_tags = ["Coins", "Empty", "Gift", "Coins", "Empty", "Jewels", "Coins", "Empty"]
    diamond_tags_b = ["Diamonds", "Coins", "10", "Empty", "Jewels", "Coins", "Diamonds", "Empty"]
    games = [
        single_wheel_game(0, "Lucky Coins", "Land on gold to win coins", coins_tags, {"random_spinwheel": True}),
        single_wheel_game(1, "Diamond Wheel", "Diamonds, gems and coins", diamond_tags, {"diamonds_Spin_wheel": True}),
        single_wheel_game(2, "Star Wheel", "Every landing but grey pays big", star_tags, {"WheelStar": True}, star=True),
        treasure_game(),
        double_wheel_game(),
        single_wheel_game(5, "Gold Rush", "Land on gold to win coins", coins_tags, {"random_spinwheel": True}),
        single_wheel_game(6, "Gem Wheel", "Diamonds, gems and coins", diamond_tags_b, {"diamonds_Spin_wheel": True}),
        single_wheel_game(7, "Crystal Wheel", "Diamonds, gems and coins", diamond_tags, {"diamonds_Spin_wheel": True}),
    ]
    return obj("MiniGames", [], games)


# ---- the screen ------------------------------------------------------------------------

def counter(name, caption, glyph, x, anchor=(0.5, 1)):
    return obj(name, [rect((190, 56), (x, -40), anchor), sprite("Pill", raycast=False)], [
        obj("Icon", [rect((40, 40), (-68, 0)), icon(glyph)]),
        label("Caption", caption, 15, (20, 16), (130, 20), [0.8, 0.8, 0.95, 1], "MiddleLeft"),
        label("Amount", "0", 26, (20, -8), (130, 34), WHITE, "MiddleLeft", extra=[chime()]),
    ])


def panel(name, title, body, buttons, extra=None, component=None, size=(620, 380)):
    comps = [stretch(), image([0, 0, 0, 0.6]), entrance("modal")]
    comps.append({"type": "PanelSwitch"})
    if component:
        comps.append(component)
    card = obj("Card", [rect(size), sprite("Panel")], [
        heading("Title", title, 34, (0, size[1] / 2 - 48), (size[0] - 40, 54), GOLD),
        label("Body", body, 22, (0, size[1] / 2 - 110), (size[0] - 60, 70), WHITE),
    ] + (extra or []) + buttons)
    return obj(name, comps, [card], active=False)


def close_button(panel_path, at):
    return button("Close", "CLOSE", at, (200, 64), GREY, [binding(panel_path, "PanelSwitch", "Close")], 26)


def free_turn_clicks():
    clicks = [binding("/Economy", "TryManager", "ResetTries")]
    clicks += [binding("/MiniGames/Game%d" % i, "TurnController", "ResetGame") for i in range(8)]
    clicks.append(binding("/Canvas/FreeTurnPanel", "PanelSwitch", "Close"))
    return clicks


def turn_button():
    at, size = (FORTUNE_X * 72, BOTTOM_ROW_Y), (220, 64)
    # A white button with an orange caption: the wheel's manager sets the button's own colour
    # (half transparent while a turn cannot be paid).
    ink = [0.85, 0.38, 0.05, 1]
    return obj("TurnButton", [rect(size, at, BOTTOM), sprite("Button"),
                              {"type": "Button", "fields": {"onClick": [
                                  binding("/FortuneWheel", "FortuneWheelManager", "TurnWheel")]}}, look()],
               [obj("Icon", [rect((36, 36), (-78, 3)), icon("Wheel", ink)]),
                obj("Label", [rect(size, (18, 2)), title("SPIN", 34, ink)])])


def main_canvas():
    ex = "/Canvas/ExchangePanel"
    ft = "/Canvas/FreeTurnPanel"
    children = [
        obj("TopBar", [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                            "sizeDelta": [0, 80], "anchoredPosition": [0, 0]}},
                       image([0.05, 0.03, 0.12, 0.9], False)]),
        heading("Title", "REWARD WHEEL", 34, (-10, -40), (400, 60), GOLD, anchor=(0.5, 1)),
        counter("Coins", "COINS", "Coin", -345),
        counter("Diamonds", "DIAMONDS", "Diamond", -320, anchor=(1, 1)),
        counter("Gems", "GEMS", "Gem", -110, anchor=(1, 1)),
        label("CoinsDelta", "", 30, (-555, -105), (150, 40), [1, 0.9, 0.3, 1], active=False, anchor=(0.5, 1)),
        button("Back", "MENU", (90, -40), (150, 56), BLUE, [binding("/Handling", "Handling", "swtichCancel", 1)],
               24, anchor=(0, 1), glyph="Back"),
        heading("FortuneTitle", "Fortune Wheel", 30, (FORTUNE_X * 72, 252), (560, 44), GOLD),
        label("FortuneCost", "300 coins a turn  -  top prize 1000", 19, (FORTUNE_X * 72, 220), (560, 28), [0.85, 0.85, 1, 1]),
        turn_button(),
        button("FreeTurnOpen", "FREE TURN", (-10, BOTTOM_ROW_Y + 140), (190, 56), BLUE,
               [binding(ft, "PanelSwitch", "Open")], 22, anchor=BOTTOM),
        button("ExchangeOpen", "EXCHANGE", (-10, BOTTOM_ROW_Y + 70), (190, 56), GREEN,
               [binding(ex, "PanelSwitch", "Open")], 22, anchor=BOTTOM),
        button("HowToPlay", "HOW TO PLAY", (-10, BOTTOM_ROW_Y), (190, 56), GREY,
               [binding("/Canvas/IntroPanel", "PanelSwitch", "Open")], 20, anchor=BOTTOM),
        obj("RewardedVideo", [rect((10, 10), (-600, -350)),
                              {"type": "RewardedVideo", "fields": {
                                  "ExchnageCoinsButton": ex + "/Card/ExchangeButton",
                                  "FreeTurnButton": ft + "/Card/FreeTurnButton"}}]),
        obj("Loading", [rect((220, 40), (0, 20), (0.5, 0)),
                        {"type": "Animator", "enabled": False}, text("", 22)]),
        panel("IntroPanel", "How to play",
              "Spin the fortune wheel for coins, or play the mini-game\nto win coins, diamonds and gems.", [
                  button("Go", "GO", (0, -120), (200, 64), ORANGE, [binding("/Handling", "Handling", "on_go")], 30,
                         glyph="Play")]),
        panel("NotEnoughCoinsPanel", "Not enough coins", "Exchange your diamonds and gems for coins.", [
            button("Exchange", "EXCHANGE", (-120, -120), (220, 64), GREEN,
                   [binding(ex, "PanelSwitch", "Open"), binding("/Canvas/NotEnoughCoinsPanel", "PanelSwitch", "Close")], 26),
            close_button("/Canvas/NotEnoughCoinsPanel", (120, -120)),
        ]),
        panel("NotEnoughTriesPanel", "No tries left", "Watch a video to get a free turn.", [
            button("FreeTurn", "FREE TURN", (-120, -120), (220, 64), BLUE,
                   [binding(ft, "PanelSwitch", "Open"), binding("/Canvas/NotEnoughTriesPanel", "PanelSwitch", "Close")], 26),
            close_button("/Canvas/NotEnoughTriesPanel", (120, -120)),
        ]),
        panel("ExchangePanel", "Exchange", "50 coins for each diamond, 20 for each gem.\nWatch a video to unlock.", [
            button("WatchVideo", "WATCH VIDEO", (-200, -120), (200, 64), BLUE,
                   [binding("/Canvas/RewardedVideo", "RewardedVideo", "OnShowRewardedVideo")], 20, glyph="Play"),
            button("ExchangeButton", "EXCHANGE", (0, -120), (180, 64), GREEN,
                   [binding(ex, "ExchangeCoins", "onExchange")], 24, interactable=False),
            close_button(ex, (200, -120)),
        ], extra=[
            label("DiamondsLabel", "Diamonds", 22, (-150, 0), (200, 30), [0.35, 0.85, 1.0, 1]),
            label("Diamonds", "0", 34, (-150, -36), (200, 40)),
            label("CrystalsLabel", "Gems", 22, (150, 0), (200, 30), [0.85, 0.3, 0.8, 1]),
            label("Crystals", "0", 34, (150, -36), (200, 40)),
            label("Result", "", 22, (0, -72), (560, 30), GOLD),
        ], component={"type": "ExchangeCoins", "fields": {
            "Diamonds": ex + "/Card/Diamonds", "Crystals": ex + "/Card/Crystals", "showed_text": ex + "/Card/Result"}}),
        panel("FreeTurnPanel", "Free turn", "Watch a video, then claim a fresh set of turns.", [
            button("WatchVideo", "WATCH VIDEO", (-200, -120), (200, 64), BLUE,
                   [binding("/Canvas/RewardedVideo", "RewardedVideo", "OnShowRewardedVideo")], 20, glyph="Play"),
            button("FreeTurnButton", "CLAIM", (0, -120), (180, 64), GREEN, free_turn_clicks(), 24, interactable=False),
            close_button(ft, (200, -120)),
        ], component={"type": "GetFreeTurn"}),
    ]
    # Above the mini-games' own canvases, so the panels cover them.
    return canvas("Canvas", 1, children)


def scene():
    games = ["/MiniGames/Game%d" % i for i in range(8)]
    return {"scene": "RewardWheel",
            "description": "The reward wheel: the fortune wheel, the eight mini-games, the currency counters, "
                           "the reward panels and the menu controls. Written by tools/gen_reward_scene.py.",
            "objects": [
        obj("VarloAds", [{"type": "VarloAds", "fields": {"userConsent": True}}, {"type": "PlayerPrefManager"}]),
        obj("Settings", [{"type": "RenderSettings", "fields": {"ambientLight": [0.55, 0.55, 0.6], "fog": False}}]),
        obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "color": [1, 0.97, 0.9], "intensity": 0.8}}],
            euler=[25, 15, 0]),
        obj("Main Camera", [{"type": "Camera", "fields": {
            "depth": 0, "orthographic": True, "orthographicSize": 5, "clearFlags": "SolidColor",
            "backgroundColor": DARK}}], position=[0, 0, -10]),
        obj("Handling", [{"type": "Handling", "fields": {"panel": "/Canvas/IntroPanel", "anim": "/Canvas/Loading"}}]),
        obj("Economy", [
            {"type": "Coins_manager", "fields": {"FortuneWheelManager": "/FortuneWheel", "Games": games,
                                                 "No_Enough_Coins": "/Canvas/NotEnoughCoinsPanel"}},
            {"type": "TryManager", "fields": {"IntialTries": 5}},
            {"type": "MiniGameHooks"}]),
        fortune_wheel_with_manager(),
        mini_games(),
        main_canvas(),
        canvas("AdsCanvas", -1, [
            obj("LoadingPanel", [stretch(), image([0.02, 0.02, 0.05, 0.92])],
                [label("Text", "Loading...", 40, (0, 0), (400, 60))], active=False)],
            extra=[{"type": "MiniGamesAds", "fields": {"loadingPanal": "/AdsCanvas/LoadingPanel"}}]),
    ]}


def fortune_wheel_with_manager():
    wheel = fortune_wheel()
    wheel["components"] = [{"type": "FortuneWheelManager", "fields": {
        "NotEnoughTries": "/Canvas/NotEnoughTriesPanel", "TurnButton": "/Canvas/TurnButton",
        "Circle": "/FortuneWheel/Circle", "CoinsDeltaText": "/Canvas/CoinsDelta",
        "CurrentCoinsText": "/Canvas/Coins/Amount", "TurnCost": 300,
        "Diamonds": "/Canvas/Diamonds/Amount", "Gems": "/Canvas/Gems/Amount"}}]
    return wheel


def main():
    args = check_parser(__doc__).parse_args()
    files = {"scenes/RewardWheel.json": (json.dumps(scene(), indent=1) + "\n").encode()}
    files.update(looks.files([len(FORTUNE_PRIZES), 8, 6]))
    return publish(TOOL, ASSETS, files, args.check)


if __name__ == "__main__":
    sys.exit(main())
