#!/usr/bin/env python3
"""Draws Zelvora's interface sprites and icons (assets/ui/) as SVG and renders them with
rsvg-convert: the nine-slice button, panel, pill and card, the round icon button, the pedal, and
the white icons (pause, camera, reset, back, settings, share, rate, more games, pedals, steering
arrows, close, home, play, replay, next, garage, lock, star, wheel), the coloured currency icons
(coin, diamond, gem) and the treasure chests (shut, full, empty). The palette and the borders live
in skin.py beside this script.

    python3 tools/ui/make_ui_art.py            # rewrite every sprite
    python3 tools/ui/make_ui_art.py --check    # exit 1 when a sprite differs

Exits 77 when rsvg-convert (librsvg2-bin) is missing."""

import pathlib
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))
from generated import MISSING_DEPENDENCY, check_parser, publish  # noqa: E402
import skin  # noqa: E402

TOOL = "tools/ui/make_ui_art.py"
ASSETS = HERE.parent.parent / "assets"


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>')


def gradient(name, top, bottom):
    return (f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


SHADOW = ('<filter id="shadow" x="-20%" y="-20%" width="140%" height="150%">'
          '<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/><feOffset dy="{dy}"/>'
          '<feComponentTransfer><feFuncA type="linear" slope="{alpha}"/></feComponentTransfer>'
          '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def shadow(blur=3, dy=3, alpha=0.45):
    return SHADOW.format(blur=blur, dy=dy, alpha=alpha)


# ---- nine-slice sprites ------------------------------------------------------------------------
# Greyscale where the scene tints them (button, round, pedal), in colour where it does not.

def button():
    w, h = 160, 160
    defs = gradient("face", "#ffffff", "#cfcfcf") + gradient("lip", "#9a9a9a", "#7a7a7a") + shadow(3, 4, 0.4)
    body = (f'<g filter="url(#shadow)">'
            f'<rect x="8" y="10" width="{w - 16}" height="{h - 24}" rx="30" fill="url(#lip)"/>'
            f'<rect x="8" y="6" width="{w - 16}" height="{h - 30}" rx="30" fill="url(#face)"/></g>'
            f'<rect x="20" y="14" width="{w - 40}" height="36" rx="18" fill="#ffffff" opacity="0.35"/>')
    return svg(w, h, body, defs)


def round_button():
    defs = gradient("face", "#ffffff", "#cfcfcf") + gradient("lip", "#9a9a9a", "#7a7a7a") + shadow(3, 4, 0.4)
    body = ('<g filter="url(#shadow)"><circle cx="80" cy="84" r="68" fill="url(#lip)"/>'
            '<circle cx="80" cy="78" r="66" fill="url(#face)"/></g>'
            '<ellipse cx="80" cy="42" rx="40" ry="20" fill="#ffffff" opacity="0.35"/>')
    return svg(160, 160, body, defs)


def panel():
    defs = gradient("face", skin.PANEL_TOP, skin.PANEL_BOTTOM) + shadow(6, 6, 0.55)
    body = (f'<g filter="url(#shadow)"><rect x="14" y="12" width="164" height="164" rx="40" fill="url(#face)" '
            f'fill-opacity="0.97" stroke="{skin.RIM}" stroke-width="4"/></g>'
            f'<rect x="22" y="20" width="148" height="40" rx="20" fill="#ffffff" opacity="0.06"/>')
    return svg(192, 192, body, defs)


def pill():
    body = '<rect x="4" y="4" width="88" height="88" rx="44" fill="#0b1222" fill-opacity="0.72" stroke="#ffffff" stroke-opacity="0.25" stroke-width="3"/>'
    return svg(96, 96, body)


def card():
    defs = gradient("face", "#ffffff", "#eef2fa") + shadow(6, 5, 0.4)
    body = ('<g filter="url(#shadow)"><rect x="14" y="12" width="132" height="132" rx="36" fill="url(#face)"/></g>')
    return svg(160, 160, body, defs)


def glow():
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return svg(160, 160, '<circle cx="80" cy="80" r="80" fill="url(#g)"/>', defs)


def pedal():
    defs = gradient("face", "#ffffff", "#c4c4c4") + gradient("lip", "#8c8c8c", "#6c6c6c") + shadow(4, 5, 0.45)
    ribs = "".join(f'<rect x="46" y="{58 + i * 34}" width="108" height="12" rx="6" fill="#000000" opacity="0.16"/>'
                   for i in range(4))
    body = (f'<g filter="url(#shadow)"><rect x="16" y="16" width="168" height="214" rx="34" fill="url(#lip)"/>'
            f'<rect x="16" y="10" width="168" height="208" rx="34" fill="url(#face)"/></g>{ribs}')
    return svg(200, 240, body, defs)


SPRITE_ART = {"Button": button, "Round": round_button, "Panel": panel, "Pill": pill, "Card": card, "Glow": glow,
              "Pedal": pedal}

# ---- icons -------------------------------------------------------------------------------------
# 128x128, white with a soft shadow so they read on any button or over the world.

def stroke(width=12):
    return f'fill="none" stroke="#ffffff" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


STROKE = stroke()
FILL = 'fill="#ffffff"'

ICON_ART = {
    "Pause": f'<rect x="34" y="28" width="22" height="72" rx="8" {FILL}/><rect x="72" y="28" width="22" height="72" rx="8" {FILL}/>',
    "Play": f'<path d="M42 26 L102 64 L42 102 Z" {FILL} stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>',
    "Camera": (f'<path d="M22 46 h20 l8 -12 h28 l8 12 h20 a6 6 0 0 1 6 6 v42 a6 6 0 0 1 -6 6 h-84 a6 6 0 0 1 -6 -6 '
               f'v-42 a6 6 0 0 1 6 -6 z" {FILL}/><circle cx="64" cy="72" r="18" fill="#000000" fill-opacity="0.55"/>'
               f'<circle cx="64" cy="72" r="10" {FILL}/>'),
    "Reset": (f'<path d="M96 64 a32 32 0 1 1 -10 -23" {STROKE}/><path d="M92 20 L94 46 L68 44 Z" {FILL} '
              f'stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>'),
    "Replay": (f'<path d="M96 64 a32 32 0 1 1 -10 -23" {STROKE}/><path d="M92 20 L94 46 L68 44 Z" {FILL} '
               f'stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>'),
    "Back": f'<path d="M76 28 L40 64 L76 100" {stroke(16)}/>',
    "Left": f'<path d="M84 22 L38 64 L84 106 Z" {FILL} stroke="#ffffff" stroke-width="10" stroke-linejoin="round"/>',
    "Right": f'<path d="M44 22 L90 64 L44 106 Z" {FILL} stroke="#ffffff" stroke-width="10" stroke-linejoin="round"/>',
    "Next": f'<path d="M36 30 L70 64 L36 98" {stroke(14)}/><path d="M66 30 L100 64 L66 98" {stroke(14)}/>',
    "Close": f'<path d="M36 36 L92 92 M92 36 L36 92" {stroke(16)}/>',
    "Home": (f'<path d="M20 64 L64 24 L108 64" {STROKE}/><path d="M34 60 v40 h22 v-24 h16 v24 h22 v-40" {STROKE}/>'),
    "Settings": ("".join(f'<rect x="56" y="14" width="16" height="26" rx="4" {FILL} transform="rotate({a} 64 64)"/>'
                         for a in range(0, 360, 45))
                 + f'<circle cx="64" cy="64" r="30" {FILL}/><circle cx="64" cy="64" r="12" fill="#000000" fill-opacity="0.55"/>'),
    "Share": (f'<circle cx="92" cy="30" r="14" {FILL}/><circle cx="36" cy="64" r="14" {FILL}/><circle cx="92" cy="98" r="14" {FILL}/>'
              f'<path d="M92 30 L36 64 L92 98" {stroke(9)}/>'),
    "Star": (f'<path d="M64 14 L78 46 L112 49 L86 71 L94 105 L64 87 L34 105 L42 71 L16 49 L50 46 Z" {FILL} '
             f'stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>'),
    "Rate": (f'<path d="M64 14 L78 46 L112 49 L86 71 L94 105 L64 87 L34 105 L42 71 L16 49 L50 46 Z" {FILL} '
             f'stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>'),
    "MoreGames": "".join(f'<rect x="{x}" y="{y}" width="36" height="36" rx="10" {FILL}/>'
                         for x in (22, 70) for y in (22, 70)),
    "Gas": (f'<rect x="38" y="14" width="52" height="100" rx="14" {FILL}/>'
            f'<path d="M64 32 L80 54 H48 Z" fill="#000000" fill-opacity="0.5"/>'
            + "".join(f'<rect x="50" y="{64 + i * 14}" width="28" height="6" rx="3" fill="#000000" fill-opacity="0.35"/>'
                      for i in range(3))),
    "Brake": (f'<rect x="20" y="36" width="88" height="60" rx="14" {FILL}/>'
              + "".join(f'<rect x="{34 + i * 16}" y="48" width="8" height="36" rx="4" fill="#000000" fill-opacity="0.35"/>'
                        for i in range(4))),
    "Garage": (f'<path d="M16 58 L64 24 L112 58" {STROKE}/><path d="M30 104 v-34 h68 v34" {stroke(10)}/>'
               f'<rect x="40" y="80" width="48" height="8" rx="4" {FILL}/><rect x="40" y="94" width="48" height="8" rx="4" {FILL}/>'),
    "Lock": (f'<path d="M42 58 v-14 a22 22 0 0 1 44 0 v14" {STROKE}/><rect x="28" y="56" width="72" height="56" rx="12" {FILL}/>'
             f'<circle cx="64" cy="82" r="8" fill="#000000" fill-opacity="0.5"/>'),
    "Wheel": ("".join(f'<path d="M64 64 L{64 + 46 * c:.2f} {64 + 46 * s:.2f}" {stroke(8)}/>'
                      for c, s in ((1, 0), (0.5, 0.866), (-0.5, 0.866), (-1, 0), (-0.5, -0.866), (0.5, -0.866)))
              + f'<circle cx="64" cy="64" r="48" {stroke(10)}/><circle cx="64" cy="64" r="10" {FILL}/>'),
    "Coin": ('<circle cx="64" cy="66" r="48" fill="#c98a12"/><circle cx="64" cy="62" r="48" fill="#ffc928"/>'
             '<circle cx="64" cy="62" r="36" fill="none" stroke="#e59d0f" stroke-width="6"/>'
             '<path d="M64 40 L70 56 L86 57 L73 67 L78 83 L64 74 L50 83 L55 67 L42 57 L58 56 Z" fill="#fff1b0"/>'),
    "Diamond": ('<path d="M30 44 L46 24 H82 L98 44 L64 106 Z" fill="#49c6ff"/><path d="M30 44 H98 L64 106 Z" fill="#1e8fd6"/>'
                '<path d="M46 24 L56 44 L64 24 L72 44 L82 24" fill="none" stroke="#d6f3ff" stroke-width="4"/>'
                '<path d="M56 44 L64 106 L72 44" fill="none" stroke="#9fe0ff" stroke-width="3"/>'),
    "Gem": ('<path d="M64 14 L104 40 L104 88 L64 114 L24 88 L24 40 Z" fill="#c0308f"/>'
            '<path d="M64 30 L90 46 L90 82 L64 98 L38 82 L38 46 Z" fill="#ff5dbb"/>'
            '<path d="M38 46 L64 30 L64 62 Z" fill="#ffb3e2"/>'),
}

# The treasure hunt's chests: shut, open on a heap of coins, open and empty.
WOOD, WOOD_DARK, WOOD_LIGHT = "#9a5424", "#6e3814", "#b8692e"
BRASS, BRASS_DARK = "#f0b73a", "#b9801a"
CHEST_BODY = (f'<rect x="14" y="60" width="100" height="50" rx="8" fill="{WOOD}"/>'
              f'<path d="M18 78 H110 M18 94 H110" stroke="{WOOD_DARK}" stroke-width="3"/>'
              f'<rect x="28" y="60" width="12" height="50" fill="{BRASS}"/><rect x="88" y="60" width="12" height="50" fill="{BRASS}"/>'
              f'<rect x="12" y="58" width="104" height="9" rx="3" fill="{BRASS_DARK}"/>')
CHEST_LOCK = (f'<rect x="53" y="56" width="22" height="26" rx="5" fill="{BRASS}" stroke="{BRASS_DARK}" stroke-width="3"/>'
              f'<circle cx="64" cy="66" r="4" fill="#3a1e0b"/><rect x="62" y="67" width="4" height="8" fill="#3a1e0b"/>')
OPEN_LID = (f'<path d="M20 52 L28 14 Q64 4 100 14 L108 52 Z" fill="{WOOD_LIGHT}"/>'
            f'<path d="M28 46 L34 20 Q64 12 94 20 L100 46 Z" fill="{WOOD_DARK}"/>'
            f'<path d="M20 52 L28 14 M108 52 L100 14" stroke="{BRASS_DARK}" stroke-width="5"/>')
INSIDE = '<path d="M16 60 Q64 44 112 60 Z" fill="#2a1406"/>'
COINS = "".join(f'<circle cx="{x}" cy="{y + 2}" r="11" fill="#c98a12"/><circle cx="{x}" cy="{y}" r="11" fill="#ffc928"/>'
                f'<circle cx="{x}" cy="{y}" r="6" fill="none" stroke="#e59d0f" stroke-width="2.5"/>'
                for x, y in ((34, 56), (94, 56), (48, 48), (80, 48), (64, 42), (58, 55), (72, 55)))
SPARKLE = '<path d="M98 24 L101 32 L109 35 L101 38 L98 46 L95 38 L87 35 L95 32 Z" fill="#fff6c8"/>'
ICON_ART.update({
    "Chest": (f'<path d="M14 62 V44 Q14 22 64 22 Q114 22 114 44 V62 Z" fill="{WOOD_LIGHT}"/>'
              f'<path d="M28 62 V27 H40 V62 Z M88 62 V27 H100 V62 Z" fill="{BRASS}"/>' + CHEST_BODY + CHEST_LOCK),
    "ChestCoins": OPEN_LID + INSIDE + COINS + CHEST_BODY + SPARKLE,
    "ChestEmpty": OPEN_LID + INSIDE + CHEST_BODY,
})
COLOURED = {"Coin", "Diamond", "Gem", "Chest", "ChestCoins", "ChestEmpty"}


def icon(name):
    body = ICON_ART[name]
    defs = shadow(2.5, 3, 0.5 if name not in COLOURED else 0.35)
    return svg(skin.ICON_SIZE, skin.ICON_SIZE, f'<g filter="url(#shadow)">{body}</g>', defs)


def render(document, width, height):
    done = subprocess.run(["rsvg-convert", "--format", "png", "--width", str(width), "--height", str(height)],
                          input=document.encode(), capture_output=True, check=True)
    return done.stdout


def outputs():
    files = {}
    for name, (w, h, _border) in skin.SPRITES.items():
        files[skin.sprite_path(name)] = render(SPRITE_ART[name](), w, h)
    for name in skin.ICONS:
        files[skin.icon_path(name)] = render(icon(name), skin.ICON_SIZE, skin.ICON_SIZE)
    return files


def main():
    args = check_parser(__doc__).parse_args()
    if not shutil.which("rsvg-convert"):
        print("make_ui_art: rsvg-convert is missing (apt-get install librsvg2-bin); skipped")
        return MISSING_DEPENDENCY
    return publish(TOOL, ASSETS, outputs(), args.check)


if __name__ == "__main__":
    sys.exit(main())
