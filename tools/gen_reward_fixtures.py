#!/usr/bin/env python3
"""Writes the small reward and mini-game fixture scenes of the tests (tests/fixtures/rewards/
minigames.json and rewards.json).

    python3 tools/gen_reward_fixtures.py            # rewrite both scenes
    python3 tools/gen_reward_fixtures.py --check    # exit 1 when a file differs from its output
"""
import json, math, pathlib, sys
sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import check_parser, described, publish  # noqa: E402
OUT = pathlib.Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "rewards"
TOOL = "tools/gen_reward_fixtures.py"
TAGS = ["Coins", "Diamonds", "10", "Jewels", "Gift", "Empty"]

def o(name, comps=None, children=None, active=True, tag=None, **tr):
    n = {"name": name}
    if tag: n["tag"] = tag
    if not active: n["active"] = False
    n.update(tr)
    n["components"] = comps or []
    if children: n["children"] = children
    return n

def disc(path, name, at=(0, 0)):
    secs = []
    for k, tag in enumerate(TAGS):
        secs.append(o("Sector%d" % k, [], [o("Hit", [{"type": "BoxCollider2D", "fields": {"size": [1.5, 0.8]}}],
                                            tag=tag, position=[0, 1.6, 0])], euler=[0, 0, 60 * k]))
    return o(name, [], secs, position=[at[0], at[1], 0]), ["%s/%s/Sector%d/Hit" % (path, name, k) for k in range(6)]

def pointer(name, landing, at=(0, 0)):
    return o(name, [{"type": "CircleCollider2D", "fields": {"radius": 0.15, "offset": [0, -0.6]}}, landing],
             position=[at[0], at[1] + 2.2, 0])

def wheel_fields(path, discs, sectors, controller=None):
    f = {"wheels": ["%s/%s" % (path, d) for d in discs], "sectorCount": 6, "sectorColliders": sectors,
         "notEnoughTriesPanel": "/Canvas/NoTries", "spinDuration": 2.2}
    if controller: f["turnController"] = controller
    return {"type": "PrizeWheel", "fields": f}

def hunt(path, count=4):
    slots, paths = [], []
    for i in range(count):
        p = "%s/Slot%d" % (path, i)
        paths.append(p)
        slots.append(o("Slot%d" % i, [{"type": "TreasureSlot", "fields": {
            "closedView": p + "/Closed", "rewardView": p + "/Reward", "emptyView": p + "/Empty"}}],
            [o("Closed"), o("Reward", active=False), o("Empty", active=False)]))
    return slots, paths

def rigs(single_landing, star_landing, double_landings):
    d, s = disc("/SingleRig", "Disc")
    single = o("SingleRig", [wheel_fields("/SingleRig", ["Disc"], s)], [d, pointer("Pointer", single_landing)],
               position=[0, 0, 0])
    d, s = disc("/StarRig", "Disc")
    star = o("StarRig", [{"type": "TurnController", "fields": {"initialFreeTurns": 2, "sectorColliders": s,
                                                               "isStarWheel": True, "notEnoughTriesPanel": "/Canvas/NoTries"}},
                         wheel_fields("/StarRig", ["Disc"], s, "/StarRig")],
             [d, pointer("Pointer", star_landing)], position=[40, 0, 0])
    l, ls = disc("/DoubleRig", "Left", (-2, 0))
    r, rs = disc("/DoubleRig", "Right", (2, 0))
    double = o("DoubleRig", [wheel_fields("/DoubleRig", ["Left", "Right"], ls + rs)],
               [l, r, pointer("LeftPointer", double_landings[0], (-2, 0)), pointer("RightPointer", double_landings[1], (2, 0))],
               position=[20, 0, 0])
    slots, paths = hunt("/HuntRig")
    hunt_rig = o("HuntRig", [{"type": "TurnController", "fields": {"initialFreeTurns": 2, "notEnoughTriesPanel": "/Canvas/NoTries"}},
                             {"type": "TreasureHunt", "fields": {"slots": paths, "rewardCount": 2, "turnController": "/HuntRig"}}],
                 slots)
    return [single, star, double, hunt_rig]

def text(value=""):
    return {"type": "Text", "fields": {"text": value}}

def ui_canvas(extra):
    return o("Canvas", [{"type": "RectTransform"}, {"type": "Canvas"}], [
        o("NoTries", active=False), o("NoCoins", active=False)] + extra)

# The package on its own: no hooks, a recording pointer.
mini = {"scene": "MiniGames", "objects": [ui_canvas([])] + rigs(
    {"type": "RecordingLanding"}, {"type": "RecordingLanding"},
    [{"type": "RecordingLanding"}, {"type": "RecordingLanding"}])}

button = lambda name, interactable=True: o(name, [{"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}}, {"type": "Image"},
                                                  {"type": "Button", "fields": {"interactable": interactable}}])
games = [o("G%d" % i, active=False) for i in range(8)]
rewards = {"scene": "Rewards", "objects": [
    o("Services", [{"type": "VarloAds", "fields": {"userConsent": True}}, {"type": "PlayerPrefManager"}]),
    o("Economy", [{"type": "Coins_manager", "fields": {"FortuneWheelManager": "/Wheel", "Games": ["/Games/G%d" % i for i in range(8)],
                                                       "No_Enough_Coins": "/Canvas/NoCoins"}},
                  {"type": "TryManager", "fields": {"IntialTries": 1}},
                  {"type": "MiniGameHooks"}]),
    o("Wheel", [{"type": "FortuneWheelManager", "fields": {
        "NotEnoughTries": "/Canvas/NoTries", "TurnButton": "/Canvas/TurnButton", "Circle": "/Wheel/Circle",
        "CoinsDeltaText": "/Canvas/CoinsDelta", "CurrentCoinsText": "/Canvas/Coins",
        "Diamonds": "/Canvas/Diamonds", "Gems": "/Canvas/Gems"}}], [o("Circle")]),
    o("Games", [], games),
    o("Bonus", [{"type": "GiveReward"}], active=False),
    ui_canvas([
        button("TurnButton"),
        o("CoinsDelta", [{"type": "RectTransform"}, text()], active=False),
        o("Coins", [{"type": "RectTransform"}, text()]),
        o("Diamonds", [{"type": "RectTransform"}, text()]),
        o("Gems", [{"type": "RectTransform"}, text()]),
        o("RewardedVideo", [{"type": "RewardedVideo", "fields": {
            "ExchnageCoinsButton": "/Canvas/Exchange/Button", "FreeTurnButton": "/Canvas/FreeTurn/Button"}}]),
        o("Exchange", [{"type": "RectTransform"}, {"type": "ExchangeCoins", "fields": {
            "Diamonds": "/Canvas/Exchange/Diamonds", "Crystals": "/Canvas/Exchange/Crystals",
            "showed_text": "/Canvas/Exchange/Result"}}],
          [o("Diamonds", [{"type": "RectTransform"}, text()]), o("Crystals", [{"type": "RectTransform"}, text()]),
           o("Result", [{"type": "RectTransform"}, text()]), button("Button", False)], active=False),
        o("FreeTurn", [{"type": "RectTransform"}, {"type": "GetFreeTurn"}], [button("Button", False)], active=False),
    ]),
    o("AdsCanvas", [{"type": "RectTransform"}, {"type": "Canvas"},
                    {"type": "MiniGamesAds", "fields": {"loadingPanal": "/AdsCanvas/Loading"}}], [o("Loading")]),
] + rigs({"type": "Spin_wheel_1"}, {"type": "Spin_wheel_1", "fields": {"WheelStar": True}},
         [{"type": "PrioritiesWheel", "fields": {"string1": True}}, {"type": "PrioritiesWheel"}])}


def main():
    args = check_parser(__doc__).parse_args()
    files = {name: json.dumps(described(scene, TOOL), indent=1).encode()
             for name, scene in (("minigames.json", mini), ("rewards.json", rewards))}
    return publish(TOOL, OUT, files, args.check)


if __name__ == "__main__":
    sys.exit(main())
