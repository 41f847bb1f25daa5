#!/usr/bin/env python3
"""Writes the garage and its cars: the five car prefabs and the vehicle catalogue prefab
(assets/prefabs/cars/), the car and showroom materials (assets/materials/cars/), the tyre and
sticker pictures (assets/textures/garage/), the unlock sound (assets/sounds/garage/) and the
garage scene (assets/scenes/CarSelection.json). Python standard library only; the output is
the same on every run.

    python3 tools/gen_garage_assets.py            # rewrite everything
    python3 tools/gen_garage_assets.py --check    # exit 1 when a file differs from its output
"""

import io
import json
import math
import pathlib
import struct
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import check_parser, described, publish  # noqa: E402
from scenekit import WHITE, caption, entrance, icon, image, look, rect, sprite as skin_sprite, stretch, text, tint, title  # noqa: E402
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "models"))
import glbinfo  # noqa: E402
from car_measures import CARS, WHEELS  # noqa: E402
import wave
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
TOOL = "tools/gen_garage_assets.py"

CAR_COUNT = 5
STICKER_DESIGNS = 7

# Palettes of the catalogue: entry 0 is the look of a car never customised.
CAR_COLORS = [
    [0.78, 0.08, 0.08, 1], [0.1, 0.3, 0.85, 1], [0.98, 0.8, 0.1, 1], [0.1, 0.6, 0.2, 1],
    [0.95, 0.45, 0.05, 1], [0.95, 0.95, 0.95, 1], [0.08, 0.08, 0.1, 1], [0.45, 0.15, 0.65, 1],
    [0.7, 0.72, 0.75, 1], [0.05, 0.6, 0.6, 1],
]
TYRE_COLORS = [
    [1, 1, 1, 1], [0.55, 0.55, 0.6, 1], [0.9, 0.2, 0.2, 1], [0.25, 0.45, 0.95, 1],
    [0.95, 0.8, 0.2, 1], [0.3, 0.8, 0.35, 1],
]
STICKER_COLORS = [
    [1, 1, 1, 1], [0.05, 0.05, 0.05, 1], [0.9, 0.1, 0.1, 1], [1, 0.85, 0.1, 1],
    [0.15, 0.4, 0.95, 1], [0.2, 0.8, 0.3, 1],
]
TYRE_DESIGNS = 6

# The cars' measures (body, cabin, wheels) live beside their models, in tools/models/car_measures.py.

# Garage camera viewpoints per car, straight behind the free-look pivot (so that the pivot's
# tilt stays a pure pitch): distance, height above the floor and the point looked at. The cars
# stand turned on the turntable so the camera sees them three-quarters from the front. The
# rig snaps to yaw -18 / tilt 1.2 for paint and stickers and to yaw 12 / tilt -15 for tyres,
# so the tweened menu viewpoints end on those angles.
CAR_VIEW_DISTANCE = [6.6, 7.2, 7.0, 7.6, 8.2]
CAR_VIEW_HEIGHT = [2.0, 2.0, 1.9, 2.3, 2.4]
CAR_VIEW_AIM = [0.7, 0.7, 0.6, 0.9, 0.9]
CARS_YAW = 120
PIVOT_HEIGHT = 1.2

# The free-look rig turns by the virtual axes "Mouse X" / "Mouse Y", which a touch pad behind the
# garage controls produces from drags (axis units per pixel): a drag across the whole screen
# turns the view about 190 degrees at the rig's turn speed of 1.5.
LOOK_PAD_SENSITIVITY = 0.1

# Ad placements of the garage (the mediation side maps them to its ad units): the screen's
# interstitial, smart banner and icon, and the big banner over the loading panel.
GARAGE_PLACEMENT = 2
LOADING_PLACEMENT = 3

PANEL = [0.08, 0.1, 0.16, 0.92]
BUTTON = [0.95, 0.6, 0.1, 1]
BUTTON_DIM = [0.22, 0.42, 0.78, 1]


def r(value):
    return round(value, 4)


def vec(*values):
    return [r(v) for v in values]


# ---- pictures and sounds ----------------------------------------------------------------

def png(width, height, pixel):
    """PNG bytes of an RGBA picture; pixel(x, y) gives (r, g, b, a) in 0..255, y down."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def tyre_picture(design):
    """A light tread pattern (the tyre colour tints it)."""
    def pixel(x, y):
        base = 38
        if design == 0:    # straight grooves
            on = (x // 8) % 2 == 0
        elif design == 1:  # chevrons
            on = ((x + abs((y % 16) - 8)) // 6) % 2 == 0
        elif design == 2:  # blocks
            on = (x // 8 + y // 8) % 2 == 0
        elif design == 3:  # diagonal
            on = ((x + y) // 6) % 2 == 0
        elif design == 4:  # wave
            on = ((x + int(4 * math.sin(y / 4.0))) // 8) % 2 == 0
        else:              # dots
            on = (x % 16 - 8) ** 2 + (y % 16 - 8) ** 2 < 20
        value = 120 if on else base
        return (value, value, value, 255)
    return png(64, 64, pixel)


def sticker_picture(design):
    """A white design on a clear ground, 128 x 64 (the sticker colour tints it)."""
    w, h = 128, 64

    def inside(x, y):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        if design == 0:    # racing stripes
            return 0.3 < v < 0.42 or 0.58 < v < 0.7
        if design == 1:    # star
            cx, cy = u * 2 - 1, (v * 2 - 1)
            angle = math.atan2(cy, cx * 2)
            radius = math.hypot(cx * 2, cy)
            return radius < 0.45 + 0.4 * abs(math.cos(2.5 * angle))
        if design == 2:    # flames
            return v > 0.25 + 0.25 * abs(math.sin(u * 18)) * (1 - u) and u < 0.85
        if design == 3:    # number disc
            d = math.hypot((u - 0.5) * 2, v - 0.5)
            return 0.32 < d < 0.46 or (abs(u - 0.5) < 0.03 and 0.25 < v < 0.75)
        if design == 4:    # lightning bolt
            return abs((v - 0.5) - 0.6 * math.sin(u * 9) * 0.5) < 0.09
        if design == 5:    # chequers
            return (x // 16 + y // 16) % 2 == 0 and 0.0 < v < 1.0
        return abs((u * 3) % 1 - 0.5) * 0.8 + 0.2 > abs(v - 0.5) * 1.6 and abs(v - 0.5) < 0.35  # chevrons

    return png(w, h, lambda x, y: (255, 255, 255, 255) if inside(x, y) else (255, 255, 255, 0))


def unlock_sound():
    """A short rising three-note chime, 16-bit mono WAV at 22050 Hz."""
    rate = 22050
    notes = [(523.25, 0.12), (659.25, 0.12), (783.99, 0.36)]
    frames = bytearray()
    for frequency, seconds in notes:
        count = int(rate * seconds)
        for i in range(count):
            t = i / rate
            envelope = min(1.0, i / 200.0) * math.exp(-3.0 * t / seconds)
            sample = envelope * (0.6 * math.sin(2 * math.pi * frequency * t) +
                                 0.2 * math.sin(4 * math.pi * frequency * t))
            frames.extend(struct.pack("<h", int(max(-1.0, min(1.0, sample)) * 20000)))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))
    return out.getvalue()


# ---- materials ---------------------------------------------------------------------------

def body_material(n, set_number):
    return f"materials/cars/Car{n}Body{'' if set_number == 1 else set_number}.json"


def tyre_material(n, set_number):
    return f"materials/cars/Car{n}Tyre{'' if set_number == 1 else set_number}.json"


SHARED_MATERIALS = {
    "Glass": {"shader": "Standard", "color": [0.08, 0.12, 0.18, 1]},
    "Chrome": {"shader": "Standard", "color": [0.75, 0.76, 0.8, 1]},
    "Trim": {"shader": "Standard", "color": [0.1, 0.1, 0.11, 1]},
    "HeadLamp": {"shader": "Unlit", "color": [1, 0.97, 0.85, 1]},
    "TailLamp": {"shader": "Unlit", "color": [0.85, 0.05, 0.05, 1]},
    "ShowroomFloor": {"shader": "Standard", "color": [0.32, 0.33, 0.36, 1]},
    "ShowroomWall": {"shader": "Standard", "color": [0.16, 0.18, 0.24, 1]},
    "Turntable": {"shader": "Standard", "color": [0.3, 0.31, 0.34, 1]},
    "Spotlight": {"shader": "Unlit", "color": [1, 1, 0.92, 1]},
}


def shared(name):
    return f"materials/cars/{name}.json"


def materials():
    files = {}
    for n in range(1, CAR_COUNT + 1):
        for set_number in (1, 2, 3):
            files[body_material(n, set_number)] = {"shader": "Standard", "color": CAR_COLORS[0]}
            files[tyre_material(n, set_number)] = {"shader": "Standard", "color": TYRE_COLORS[0],
                                                   "mainTexture": "textures/garage/Tyre1.png"}
    for name, description in SHARED_MATERIALS.items():
        files[shared(name)] = description
    return files


# ---- scene building blocks ---------------------------------------------------------------

def obj(name, components=(), children=(), active=True, position=None, euler=None, scale=None, tag=None):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    if not active:
        node["active"] = False
    if position is not None:
        node["position"] = vec(*position)
    if euler is not None:
        node["euler"] = vec(*euler)
    if scale is not None:
        node["scale"] = vec(*scale)
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


# ---- the cars ----------------------------------------------------------------------------

def model_part(n, name, node, material, shadows=True, position=None):
    """An object drawing node `node` of car n's model with `material`."""
    renderer = {"materials": [material]}
    if not shadows:
        renderer["castShadows"] = False
    return obj(name, [{"type": "MeshFilter", "fields": {"mesh": f"{car_model(n)}#{node}"}},
                      {"type": "MeshRenderer", "fields": renderer}], position=position)


def car_model(n):
    return f"models/cars/{CARS[n - 1]['name']}.glb"


def car_prefab(n):
    """Car n as the garage and the gameplay world draw it, from its model
    (assets/models/cars/, made by tools/models/cars/): the painted body in material set 1 and
    the windows, lamps, bumpers and details under Chassis/Body, the seven sticker designs (each
    a sprite on either side, where the model marks the sticker spots) under
    Chassis/Body/Stickers, four wheels (tyre in the tyre material, rim) under Chassis/Wheels
    and the soft contact shadow under Chassis. Look components are added by the scenes that
    use the prefab."""
    c = CARS[n - 1]
    l = c["l"]
    body_mat, tyre_mat = body_material(n, 1), tyre_material(n, 1)
    model = car_model(n)
    places = glbinfo.nodes(ASSETS / model)
    stickers = []
    for k in range(STICKER_DESIGNS):
        sides = []
        for side, yaw in (("Left", 90), ("Right", -90)):
            sides.append(obj(side, [{"type": "SpriteRenderer", "fields": {
                "sprite": f"textures/garage/Sticker{k + 1}.png", "pixelsPerUnit": r(128 / (l * 0.42)),
                "castShadows": False}}], position=places[f"Sticker{side}"]["position"], euler=(0, yaw, 0)))
        stickers.append(obj(f"Sticker{k + 1}", children=sides, active=False))
    # Parts inside the body's outline cast no shadow of their own: the shadow map skips them.
    body = obj("Body", children=[
        model_part(n, "Shell", "Shell", body_mat),
        model_part(n, "Cabin", "Cabin", body_mat),
        model_part(n, "Glass", "Glass", shared("Glass")),
        model_part(n, "Windscreen", "Windscreen", shared("Glass"), shadows=False),
        model_part(n, "BumperFront", "BumperFront", shared("Trim"), shadows=False),
        model_part(n, "BumperRear", "BumperRear", shared("Trim"), shadows=False),
        model_part(n, "HeadLampLeft", "HeadLampLeft", shared("HeadLamp"), shadows=False),
        model_part(n, "HeadLampRight", "HeadLampRight", shared("HeadLamp"), shadows=False),
        model_part(n, "TailLampLeft", "TailLampLeft", shared("TailLamp"), shadows=False),
        model_part(n, "TailLampRight", "TailLampRight", shared("TailLamp"), shadows=False),
        model_part(n, "Detail", "Detail", f"{model}#Detail", shadows=False),
        obj("Stickers", children=stickers),
    ])
    wheels = []
    for name in WHEELS:
        suffix = name[len("Wheel"):]
        wheels.append(obj(name, position=places[name]["position"], children=[
            model_part(n, "Tyre", f"Tyre{suffix}", tyre_mat),
            model_part(n, "Hub", f"Hub{suffix}", shared("Chrome"), shadows=False),
        ]))
    shadow = model_part(n, "Shadow", "Shadow", f"{model}#Shadow", shadows=False)
    chassis = obj("Chassis", children=[body, obj("Wheels", children=wheels), shadow])
    return {"object": obj(f"Car{n}", children=[chassis])}


def catalogue_prefab():
    fields = {}
    for key, set_number in (("carMats", 1), ("carMats2", 2), ("carMats3", 3)):
        fields[key] = [body_material(n, set_number) for n in range(1, CAR_COUNT + 1)]
    for key, set_number in (("tyreMats", 1), ("tyreMats2", 2), ("tyreMats3", 3)):
        fields[key] = [tyre_material(n, set_number) for n in range(1, CAR_COUNT + 1)]
    fields["carColors"] = CAR_COLORS
    fields["tyreColors"] = TYRE_COLORS
    fields["stickerColors"] = STICKER_COLORS
    fields["tyreTextures"] = [f"textures/garage/Tyre{k + 1}.png" for k in range(TYRE_DESIGNS)]
    return {"object": obj("VehicleData", [{"type": "VehicleData", "fields": fields}])}


# ---- the garage scene ----------------------------------------------------------------------

def ui(name, components, children=(), active=True):
    return obj(name, components, children, active=active)


def label(value, size, box, name="Label", color=WHITE, at=(0, 0)):
    # Outlined: the garage's labels stand over the showroom.
    return ui(name, [rect(box, at), caption(value, size, color, outline=True)])


def call(method, arg=None):
    entry = {"target": "/GarageController", "component": "VehicleSelection", "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def button(name, caption, size, at, clicks, color=BUTTON, font=28, sprite=None, children=(), glyph=None,
           anchor=(0.5, 0.5)):
    """A skinned button: a design picture as it is, a colour swatch as a round shaded button in
    that colour, anything else the sliced button in the colour's tint with its caption or icon."""
    if sprite:
        face = image(color, sprite=sprite)
    elif not caption and not glyph:
        face = skin_sprite("Round", color)
    else:
        face = skin_sprite("Button", tint(color))
    kids = [label(caption, font, size, at=(0, 2))] if caption else []
    if glyph:
        side = round(min(size) * 0.56)
        kids = [ui("Icon", [rect((side, side), (0, 3)), icon(glyph)])] + kids
    return ui(name, [rect(size, at, anchor), face, {"type": "Button", "fields": {"onClick": clicks}}, look()],
              kids + list(children))


def pulsing(node, scale):
    node["components"].append({"type": "ScaleBtnEffect", "fields": {"targetScale": [scale, scale, 1]}})
    return node


def palette_row(prefix, count, method, y, size, colors=None, sprites=None, tint=None):
    step = size + 14
    left = -(count - 1) * step / 2
    buttons = []
    for k in range(count):
        color = colors[k] if colors else (tint or WHITE)
        sprite = sprites[k] if sprites else None
        buttons.append(button(f"{prefix}{k}", "", (size, size), (r(left + k * step), y), [call(method, k)],
                              color=color, sprite=sprite))
    return buttons


def menu_panel(name, title, rows, height):
    return ui(name, [rect((1000, height), (0, 682)), skin_sprite("Panel")],
              [label(title, 22, (300, 30), name="Title", at=(-400, height / 2 - 24))] + rows)


# The bottom row of buttons stands above the ad banner strip along the bottom edge (80 high),
# the pulsing SELECT button included, on any screen: the row is anchored to the bottom edge; the
# indicator line sits above it. The row spans 1110 units, inside the narrowest canvas (1120).
BOTTOM_ROW_Y = 125
IND_Y = 220
BOTTOM = (0.5, 0)


SHOWROOM = "models/garage/Showroom.glb"


def showroom_part(name, material, shadows=True):
    """A part of the showroom model (assets/models/garage/, made by tools/models/garage/)."""
    renderer = {"materials": [material]}
    if not shadows:
        renderer["castShadows"] = False
    return obj(name, [{"type": "MeshFilter", "fields": {"mesh": f"{SHOWROOM}#{name}"}},
                      {"type": "MeshRenderer", "fields": renderer}])


def garage_scene():
    cars_path = "/Cars"
    tyre_sprites = [f"textures/garage/Tyre{k + 1}.png" for k in range(TYRE_DESIGNS)]
    sticker_sprites = [f"textures/garage/Sticker{k + 1}.png" for k in range(STICKER_DESIGNS)]

    # Showroom: floor, turntable, walls, lights.
    showroom = obj("Showroom", children=[
        showroom_part("Floor", shared("ShowroomFloor")),
        showroom_part("Turntable", shared("Turntable")),
        showroom_part("WallBack", shared("ShowroomWall")),
        showroom_part("WallLeft", shared("ShowroomWall")),
        showroom_part("WallRight", shared("ShowroomWall")),
        showroom_part("WallFront", shared("ShowroomWall")),
        showroom_part("LampStripA", shared("Spotlight"), shadows=False),
        showroom_part("LampStripB", shared("Spotlight"), shadows=False),
        obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.0, "shadows": True}}],
            euler=(50, -30, 0)),
        obj("FillLight", [{"type": "Light", "fields": {"type": "Point", "intensity": 0.4, "range": 12,
                                                       "color": [1, 0.95, 0.85, 1]}}], position=(0, 6, 0)),
    ])

    # The five cars on the turntable; only the shown one is active.
    cars = []
    for n in range(1, CAR_COUNT + 1):
        overrides = []
        for k in range(STICKER_DESIGNS):
            for side in ("Left", "Right"):
                overrides.append({"path": f"Chassis/Body/Stickers/Sticker{k + 1}/{side}",
                                  "components": [{"type": "StickerColor"}]})
        cars.append({"prefab": f"prefabs/cars/Car{n}.json", "name": f"Car{n}", "active": False,
                     "components": [{"type": "CarSpecs", "fields": {"id": n}}],
                     "overrides": overrides,
                     "children": [obj("RotateCam", [
                         {"type": "Camera", "fields": {"depth": 5, "fieldOfView": 55, "clearFlags": "SolidColor",
                                                       "backgroundColor": [0.06, 0.07, 0.1, 1]}},
                         {"type": "CameraRotateEffect", "fields": {"speed": 2.2, "target": f"{cars_path}/Car{n}"}}],
                         active=False, position=(3.2, 1.6, 5.4))]})

    views_pos, views_rot = [], []
    for distance, height, aim in zip(CAR_VIEW_DISTANCE, CAR_VIEW_HEIGHT, CAR_VIEW_AIM):
        views_pos.append(vec(0, height - PIVOT_HEIGHT, -distance))
        views_rot.append(vec(math.degrees(math.atan2(height - aim, distance)), 0, 0, 1))

    free_look = obj("FreeLook", [
        {"type": "FreeLookCam", "fields": {"autoTargetPlayer": False, "updateType": "LateUpdate",
                                           "turnSpeed": 1.5, "tiltMax": 75, "tiltMin": 45}},
        {"type": "OnFreeLook"}], children=[
        obj("Pivot", position=(0, PIVOT_HEIGHT, 0), children=[
            obj("MainCamera", [
                {"type": "Camera", "fields": {"depth": 0, "fieldOfView": 55, "clearFlags": "SolidColor",
                                              "backgroundColor": [0.06, 0.07, 0.1, 1]}},
                {"type": "AudioListener"}],
                position=views_pos[0], euler=views_rot[0][:3])])])

    content = "/Canvas/Content"
    paint_panel = menu_panel("PaintData", "BODY COLOUR",
                             palette_row("Paint", len(CAR_COLORS), "PaintCar", -10, 64, colors=CAR_COLORS), 120)
    tyres_panel = menu_panel("TyresData", "TYRES",
                             palette_row("Design", TYRE_DESIGNS, "ChangeTyres", 38, 64, sprites=tyre_sprites) +
                             palette_row("Colour", len(TYRE_COLORS), "TyresColor", -48, 56, colors=TYRE_COLORS), 190)
    stickers_panel = menu_panel("StickersData", "STICKERS",
                                palette_row("Design", STICKER_DESIGNS, "ChangeStickers", 38, 64,
                                            sprites=sticker_sprites) +
                                palette_row("Colour", len(STICKER_COLORS), "StickerColor", -48, 56,
                                            colors=STICKER_COLORS), 190)
    controls = [
        button("Left", "", (100, 100), (80, 0), [call("LeftButton")], color=BUTTON_DIM, font=56, glyph="Left",
               anchor=(0, 0.5)),
        button("Right", "", (100, 100), (-80, 0), [call("RightButton")], color=BUTTON_DIM, font=56,
               glyph="Right", anchor=(1, 0.5)),
        pulsing(button("Select", "SELECT", (220, 80), (0, BOTTOM_ROW_Y), [call("SelectButton")], font=34,
                       anchor=BOTTOM), 1.08),
        button("Back", "", (96, 60), (56, -40), [call("GotoMenu")], color=BUTTON_DIM, font=22, glyph="Back",
               anchor=(0, 1)),
        button("PaintButton", "PAINT", (140, 60), (-485, BOTTOM_ROW_Y), [call("PaintButton")], color=BUTTON_DIM,
               font=24, anchor=BOTTOM),
        button("TyresButton", "TYRES", (140, 60), (-340, BOTTOM_ROW_Y), [call("TyresButton")], color=BUTTON_DIM,
               font=24, anchor=BOTTOM),
        button("StickersButton", "STICKERS", (140, 60), (-195, BOTTOM_ROW_Y), [call("StickersButton")],
               color=BUTTON_DIM, font=22, anchor=BOTTOM),
        button("UnlockButton", "UNLOCK", (180, 60), (360, BOTTOM_ROW_Y), [call("UnlockAllCars")], color=BUTTON_DIM,
               anchor=BOTTOM,
               font=24, children=[ui("Icon", [rect((30, 30), (-62, 3)), icon("Lock")])]),
    ]
    control_paths = [f"{content}/{c['name']}" for c in controls]
    # First under the controls, so that every button and panel takes its own presses; a drag
    # anywhere else over the garage turns the view.
    look_pad = ui("TouchPad", [stretch(), image([0, 0, 0, 0]), {"type": "TouchPad", "fields": {
        "xSensitivity": LOOK_PAD_SENSITIVITY, "ySensitivity": LOOK_PAD_SENSITIVITY}}])

    canvas = obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}}], [
        ui("Content", [stretch()], [look_pad, paint_panel, tyres_panel, stickers_panel] + controls),
        ui("CarLock", [rect((320, 110), (0, 60)), skin_sprite("Panel", [1, 1, 1, 0.92], raycast=False)],
           [label("LOCKED", 44, (320, 60), at=(0, 14)),
            label("a new car opens every 24 hours", 18, (320, 30), name="Hint", at=(0, -30))], active=False),
        ui("Ind", [rect((760, 64), (0, IND_Y), BOTTOM), skin_sprite("Pill", raycast=False), entrance("screen")],
           [ui("IndText", [rect((740, 56)), caption("", 26)])], active=False),
        ui("Congrats", [rect((620, 300)), skin_sprite("Panel"), entrance("panel"), {"type": "PanelSwitch"}],
           [ui("Title", [rect((600, 70), (0, 80)), title("CONGRATULATIONS!", 40)]),
            label("A new car is open.", 28, (600, 40), name="Message", at=(0, 10)),
            button("Ok", "OK", (180, 70), (0, -90), [{"target": "/Canvas/Congrats", "component": "PanelSwitch",
                                                      "method": "Close"}], font=30)], active=False),
        # The slot the ads service draws its icon ad into: it draws nothing itself, so a player
        # who has removed the ads sees the showroom there, and one who has not sees the card alone.
        ui("AdIcon", [rect((90, 90), (-50, -60), (1, 1)),
                      {"type": "VarloIconAd", "fields": {"sceneIndex": GARAGE_PLACEMENT}}]),
        ui("Loading", [stretch(), image([0.03, 0.04, 0.07, 1]), entrance("screen"),
                       {"type": "LoadingAd", "fields": {"sceneIndex": LOADING_PLACEMENT, "BigBannerPostion": "TopLeft"}}], [
            ui("Label", [rect((400, 60), (0, 40)), title("LOADING", 40)]),
            ui("Dots", [rect((90, 60), (110, 40)), {"type": "LoadingDots"}],
               [ui(f"Dot{k}", [rect((30, 60), (-30 + 30 * k, 0)), text(".", 40)], active=k == 0) for k in range(3)]),
            ui("Bar", [rect((700, 36), (0, -40)), skin_sprite("Pill", raycast=False)], [
                ui("Inner", [rect((686, 24)), image(tint(BUTTON), raycast=False, type="Filled", fillMethod="Horizontal",
                                              fillOrigin=0)])]),
            ui("LoadText", [rect((200, 40), (0, -90)), caption("0%", 28)]),
        ], active=False),
    ])

    controller = obj("GarageController", [{"type": "VehicleSelection", "fields": {
        "mCam": "/FreeLook/Pivot/MainCamera",
        "pos": views_pos,
        "rot": views_rot,
        "cars": [f"{cars_path}/Car{n}" for n in range(1, CAR_COUNT + 1)],
        "allButtons": control_paths,
        "paintData": f"{content}/PaintData",
        "tyresData": f"{content}/TyresData",
        "stickersData": f"{content}/StickersData",
        "unlockBtn": f"{content}/UnlockButton",
        "loading": "/Canvas/Loading",
        "freeLook": "/FreeLook",
        "pivot": "/FreeLook/Pivot",
        "carLock": "/Canvas/CarLock",
        "Ind": "/Canvas/Ind",
        "congrats": "/Canvas/Congrats",
        "content": content,
        "Adicon": "/Canvas/AdIcon",
        "loadText": "/Canvas/Loading/LoadText",
        "inner": "/Canvas/Loading/Bar/Inner",
        "indText": "/Canvas/Ind/IndText",
        "freeLookPos": [[0, 0, 0]],
        "pivotPos": [[0, PIVOT_HEIGHT, 0]],
        "freeLookRot": [[0, -18, 0, 1], [0, 12, 0, 1]],
        "pivotRot": [[1.2, 0, 0, 1], [-15, 0, 0, 1]],
    }}])

    return {
        "scene": "CarSelection",
        "description": "The garage: five cars on a turntable, the carousel and its camera, the paint, tyre and "
                       "sticker menus, the unlock panels and the loading panel. Written by "
                       "tools/gen_garage_assets.py.",
        "objects": [
            # The facade comes first, so that it serves the triggers that wake after it.
            obj("VarloAds", [{"type": "VarloAds", "fields": {"userConsent": True}}, {"type": "PlayerPrefManager"}]),
            obj("SelectionAds", [{"type": "SelectionSceneAds", "fields": {"sceneIndex": GARAGE_PLACEMENT}}]),
            controller,
            showroom,
            obj("Cars", children=cars, euler=(0, CARS_YAW, 0)),
            free_look,
            obj("UnlockSound", [{"type": "AudioSource", "fields": {"clip": "sounds/garage/UnlockSound.wav",
                                                                   "playOnAwake": False, "loop": False}}]),
            canvas,
        ],
    }


# ---- writing -------------------------------------------------------------------------------

def outputs():
    files = {}

    def put_json(relative, document):
        files[relative] = (json.dumps(described(document, TOOL), indent=1) + "\n").encode()

    for k in range(TYRE_DESIGNS):
        files[f"textures/garage/Tyre{k + 1}.png"] = tyre_picture(k)
    for k in range(STICKER_DESIGNS):
        files[f"textures/garage/Sticker{k + 1}.png"] = sticker_picture(k)
    files["sounds/garage/UnlockSound.wav"] = unlock_sound()
    for relative, description in materials().items():
        put_json(relative, description)
    for n in range(1, CAR_COUNT + 1):
        put_json(f"prefabs/cars/Car{n}.json", car_prefab(n))
    put_json("prefabs/cars/VehicleData.json", catalogue_prefab())
    put_json("scenes/CarSelection.json", garage_scene())
    return files


def main():
    args = check_parser(__doc__).parse_args()
    return publish(TOOL, ASSETS, outputs(), args.check)


if __name__ == "__main__":
    sys.exit(main())
