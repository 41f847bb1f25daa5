#!/usr/bin/env python3
"""Writes the settings screen (assets/prefabs/ui/Settings.json), which the main menu and the
gameplay scene place on their canvases. This script is the source of the prefab: change it, not
the file, and run it again.

    python3 tools/gen_settings_panel.py            # rewrite the prefab
    python3 tools/gen_settings_panel.py --check    # exit 1 when the file differs from its output

The prefab's root ("Settings") stays active and applies the player's settings in its scene
(SettingsApplier); its child "Panel" is the screen itself, shown and hidden by its PanelSwitch.
Every row writes its preference key at once, so the change is heard and seen at once.
"""

import json
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import check_parser, publish  # noqa: E402
from scenekit import binding, image, obj, rect, stretch, text  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
PREFABS = ROOT / "assets" / "prefabs"
TOOL = "tools/gen_settings_panel.py"
PREFAB = "prefabs/ui/Settings.json"
# Where a scene that places the prefab directly on its canvas finds the screen.
PANEL_PATH = "/Canvas/Settings/Panel"

VEIL = [0, 0, 0, 0.72]
WINDOW = [0.1, 0.13, 0.22, 1]
BUTTON = [0.95, 0.6, 0.1, 1]
BUTTON_DIM = [0.25, 0.45, 0.8, 1]
HEADING = [1, 0.82, 0.2, 1]
QUIET = [0.75, 0.8, 0.9, 1]

# (label, preference key, how the value reads); the ranges and steps live with the game.
SETTINGS = [
    ("Music volume", "MusicVolume", "percent"),
    ("Effects volume", "EffectsVolume", "percent"),
    ("Steering sensitivity", "SteeringSensitivity", "percent"),
    ("Camera distance", "CameraDistance", "percent"),
    ("Parking guidance", "Guidance", "switch"),
    ("Graphics quality", "GraphicsQuality", "quality"),
    ("Render scale", "RenderScale", "percent"),
    ("Full screen", "FullScreen", "switch"),
    ("Interface scale", "UiScale", "percent"),
]
CONTROLS = [("Gas", "Gas"), ("Brake / reverse", "Brake"), ("Steer left", "Left"), ("Steer right", "Right")]
GAMEPAD = ("Controller: right trigger gas, left trigger brake, left stick steers, A camera, "
           "left shoulder looks back, Y back to the start, Start pauses. Keyboard: arrows drive too, "
           "Space hand brake, C camera, B looks back, R back to the start, Esc pauses.")
ROW_HEIGHT = 54


def button(name, caption, size, at, clicks, color=BUTTON, font=26):
    return obj(name, [rect(size, at), image(color), {"type": "Button", "fields": {"onClick": clicks}}],
               [obj("Label", [rect(size), text(caption, font)])])


def setting_row(index, caption, key, form):
    row = f"./Panel/Rows/{key}"
    y = 200 - index * ROW_HEIGHT
    return obj(key, [rect((540, ROW_HEIGHT - 6), (-290, y)),
                     {"type": "SettingRow", "fields": {"key": key, "format": form, "value": f"{row}/Value"}}], [
        obj("Caption", [rect((290, 44), (-120, 0)), text(caption, 24, alignment="MiddleLeft")]),
        button("Down", "-", (50, 44), (65, 0), [binding(row, "SettingRow", "Down")], color=BUTTON_DIM, font=30),
        obj("Value", [rect((110, 44), (150, 0)), text("", 24)]),
        button("Up", "+", (50, 44), (235, 0), [binding(row, "SettingRow", "Up")], color=BUTTON_DIM, font=30),
    ])


def control_row(index, caption, control):
    row = f"./Panel/Controls/{control}"
    y = 200 - index * ROW_HEIGHT
    return obj(control, [rect((500, ROW_HEIGHT - 6), (270, y)),
                         {"type": "KeyBindingRow", "fields": {"control": control, "value": f"{row}/Key/Label"}}], [
        obj("Caption", [rect((220, 44), (-140, 0)), text(caption, 24, alignment="MiddleLeft")]),
        button("Key", "", (160, 44), (60, 0), [binding(row, "KeyBindingRow", "Rebind")], color=BUTTON_DIM, font=22),
        button("Reset", "RESET", (100, 44), (200, 0), [binding(row, "KeyBindingRow", "UseOwnKey")], font=20),
    ])


def privacy_rows():
    """The ads consent, as on the privacy screens: withdrawing brings the consent screens back at
    the next start. The controls work the consent flow's own operations on a switched-off copy
    of it ("Consent"), which never runs its flow here."""
    consent = "./Panel/Privacy/Consent"
    return obj("Privacy", [rect((500, 150), (270, -200))], [
        obj("Title", [rect((500, 36), (0, 55)), text("Ads consent", 26, color=HEADING)]),
        button("Withdraw", "WITHDRAW", (220, 50), (-125, 5),
               [binding(consent, "AdsConsentFirstController", "On_withdraw")], color=BUTTON_DIM, font=22),
        button("Accept", "ACCEPT", (220, 50), (125, 5),
               [binding(consent, "AdsConsentFirstController", "On_consentokMainbutton")], font=22),
        obj("Note", [rect((500, 40), (0, -50)),
                     text("Withdrawn, the consent screens come back at the next start.", 18, color=QUIET)]),
        obj("Consent", [{"type": "AdsConsentFirstController"}], active=False),
    ])


def prefab():
    rows = [setting_row(i, caption, key, form) for i, (caption, key, form) in enumerate(SETTINGS)]
    controls = [control_row(i, caption, control) for i, (caption, control) in enumerate(CONTROLS)]
    panel = obj("Panel", [stretch(), image(VEIL), {"type": "PanelSwitch"}], [
        obj("Window", [rect((1200, 680)), image(WINDOW, raycast=False)]),
        obj("Title", [rect((600, 60), (0, 300)), text("SETTINGS", 40)]),
        obj("Rows", [rect((1200, 600), (0, 0))], rows),
        obj("ControlsTitle", [rect((500, 40), (270, 250)), text("Driving keys (press to change)", 26, color=HEADING)]),
        obj("Controls", [rect((1200, 600), (0, 0))], controls),
        obj("Gamepad", [rect((500, 110), (270, -70)), text(GAMEPAD, 18, color=QUIET, alignment="UpperLeft")]),
        privacy_rows(),
        button("Close", "X", (64, 64), (560, 300), [binding("./Panel", "PanelSwitch", "Close")], color=BUTTON_DIM,
               font=30),
    ], active=False)
    root = obj("Settings", [stretch(), {"type": "SettingsApplier"}], [panel])
    return {"description": f"The settings screen: volumes, steering, camera, guidance, graphics, full screen, "
                           f"interface scale, the driving keys and the ads consent. Written by {TOOL}; change "
                           f"the tool and run it again instead of editing this file.",
            "object": root}


def instance():
    """The prefab placed on a scene's canvas (a child of /Canvas, so the screen is PANEL_PATH)."""
    return {"prefab": PREFAB, "name": "Settings"}


def open_binding():
    """What a button that opens the screen binds, in a scene holding instance() on its canvas."""
    return binding(PANEL_PATH, "PanelSwitch", "Open")


def main():
    args = check_parser(__doc__).parse_args()
    files = {PREFAB.removeprefix("prefabs/"): (json.dumps(prefab(), indent=1) + "\n").encode()}
    return publish(TOOL, PREFABS, files, args.check)


if __name__ == "__main__":
    sys.exit(main())
