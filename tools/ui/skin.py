"""Zelvora's interface skin, shared by the art script (make_ui_art.py, which draws the sprites)
and the scene generators (through scenekit.py, which places them): the palette, the sprites with
their nine-slice borders, and the two fonts.

Sprites are drawn at twice their size on the 1280x720 reference screen, so they stay sharp on
high-density displays: a border of 40 sprite pixels covers 20 canvas units (BORDER_SCALE)."""

SPRITE_FOLDER = "ui"
BORDER_SCALE = 0.5

# Fonts: a rounded display face for titles and big captions, a plain face for everything else.
# Both come from Debian packages (fonts-comfortaa, fonts-lato); the renderer falls back to
# DejaVu when one is missing.
TITLE_FONT = "Comfortaa-Bold"
TEXT_FONT = "Lato-Bold"
BODY_FONT = "Lato-Regular"


def rgb(hex_colour, alpha=1.0):
    v = hex_colour.lstrip("#")
    return [round(int(v[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [alpha]


# The palette. ACCENT is the one main action of a screen; SECONDARY every other button.
ACCENT = "#ff8a1f"
SECONDARY = "#3c74c4"
NEUTRAL = "#5b6578"
DANGER = "#e0474c"
SUCCESS = "#2fb36b"
PANEL_TOP = "#22345a"
PANEL_BOTTOM = "#141f38"
RIM = "#6f8fd0"
INK = "#ffffff"
INK_SOFT = "#c9d6f2"
GOLD = "#ffd24a"

# Tints written into the scenes (multiplied into the greyscale button sprite).
TINT = {"accent": rgb(ACCENT), "secondary": rgb(SECONDARY), "neutral": rgb(NEUTRAL), "danger": rgb(DANGER),
        "success": rgb(SUCCESS), "white": [1, 1, 1, 1]}

# Sprite name -> (width, height, nine-slice border in sprite pixels: left, bottom, right, top).
# A border of None draws the sprite whole (Simple).
SPRITES = {
    "Button": (160, 160, (44, 52, 44, 44)),
    "Panel": (192, 192, (64, 64, 64, 64)),
    "Pill": (96, 96, (46, 46, 46, 46)),
    "Round": (160, 160, None),
    "Pedal": (200, 240, None),
    "Card": (160, 160, (56, 56, 56, 56)),
    "Glow": (160, 160, None),
}

ICONS = ("Pause", "Camera", "Reset", "Back", "Settings", "Share", "Rate", "MoreGames", "Gas", "Brake", "Left",
         "Right", "Coin", "Diamond", "Gem", "Close", "Home", "Play", "Replay", "Next", "Garage", "Lock", "Star",
         "Wheel", "Chest", "ChestCoins", "ChestEmpty")
ICON_SIZE = 128


def sprite_path(name):
    return f"{SPRITE_FOLDER}/{name}.png"


def icon_path(name):
    return f"{SPRITE_FOLDER}/icons/{name}.png"
