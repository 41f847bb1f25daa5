"""The garage cars in Blender: one builder, five shapes (hatchback, saloon, sports coupe, SUV,
pickup), each with the parts the game addresses by name.

Nodes (all in the car's space unless said otherwise):
  Shell, Cabin        the painted body and roof with its pillars (the garage's paint material)
  Glass, Windscreen   the side and rear windows, the windscreen
  BumperFront, BumperRear, HeadLampLeft/Right, TailLampLeft/Right
  Detail              grille, mirrors, sills, plates, handles, roof rails, spoiler (own colours)
  Shadow              the soft contact shadow on the ground (see-through, no occlusion bake)
  WheelFL/FR/RL/RR    empties at the wheel centres, each with TyreXX (one shared mesh, the
                      tyre material) and HubXX (the rim, one mesh per side) in wheel space
  StickerLeft/Right   empties where the side stickers sit
"""

import math

import lowpoly as lp
from car_measures import CARS, sticker_places, wheel_places

WHITE = (0.92, 0.92, 0.92)
GLASS = (0.85, 0.9, 1.0)
GLASS_FRONT = (1.0, 1.0, 1.0)
DARK = (0.16, 0.16, 0.17)
BLACK = (0.06, 0.06, 0.07)
CHROME = (0.85, 0.86, 0.9)
PLATE = (0.95, 0.95, 0.9)
LAMP = (1.0, 1.0, 1.0)
AMBER = (1.0, 0.6, 0.1)
TYRE = (0.85, 0.85, 0.85)
SEGMENTS = 18
HUB_SEGMENTS = 12
# How far the front face starts below the bonnet line, per shape.
NOSE = {"hatchback": 0.22, "saloon": 0.2, "sports": 0.28, "suv": 0.12, "pickup": 0.14}
# The body's edge rounding, per shape: the small car soft, the off-roaders square.
ROUNDING = {"hatchback": 0.1, "saloon": 0.07, "sports": 0.08, "suv": 0.05, "pickup": 0.05}


def car(name):
    return next(c for c in CARS if c["name"] == name)


def arch(z_axle, radius, center_y, floor, steps=7):
    """Points of a wheel arch cut into the body's lower edge, rear to front."""
    points = []
    for i in range(steps + 1):
        a = math.pi - math.pi * i / steps
        y = center_y + radius * math.sin(a)
        points.append((z_axle + radius * math.cos(a), max(y, floor)))
    return points


def shell_profile(c, style):
    """The body's side outline [(z, y), ...] under the windows, rear bottom first."""
    l, clear, h, d = c["l"], c["clear"], c["h"], c["d"]
    y0, y1 = clear, clear + h
    half = l / 2
    r = d / 2 + 0.06
    rear_axle, front_axle = -l * 0.33, l * 0.33
    nose = NOSE[style]
    bonnet_drop = {"hatchback": 0.16, "saloon": 0.08, "sports": 0.2, "suv": 0.04, "pickup": 0.06}[style]
    tail_drop = {"hatchback": 0.04, "saloon": 0.04, "sports": 0.08, "suv": 0.02, "pickup": 0.02}[style]
    bottom = [(-half + 0.1, y0)]
    bottom += arch(rear_axle, r, d / 2, y0)
    bottom += arch(front_axle, r, d / 2, y0)
    bottom += [(half - 0.12, y0)]
    front = [(half, y0 + 0.1), (half, y1 - nose), (half - 0.12, y1 - bonnet_drop * 0.7)]
    top = [(front_axle, y1 - bonnet_drop * 0.25), (-half + 0.2, y1 - tail_drop * 0.5)]
    rear = [(-half, y1 - tail_drop - 0.05), (-half, y0 + 0.12)]
    return bottom + front + top + rear


def cabin_outline(c, style):
    """Base and top (rear, front) z of the greenhouse, and its rake."""
    cl, cz, l = c["cl"], c["cz"], c["l"]
    base_rear, base_front = cz - cl / 2, cz + cl / 2
    rake_front = {"hatchback": 0.55, "saloon": 0.6, "sports": 0.75, "suv": 0.4, "pickup": 0.3}[style] * c["ch"] * 1.6
    rake_rear = {"hatchback": 0.12, "saloon": 0.55, "sports": 0.9, "suv": 0.06, "pickup": 0.08}[style] * c["ch"] * 1.6
    if style in ("hatchback", "suv"):
        base_rear = max(base_rear, -l / 2 + 0.08)
    return base_rear, base_front, base_rear + rake_rear, base_front - rake_front


def body(model, c, style):
    w, l, h, clear, ch = c["w"], c["l"], c["h"], c["clear"], c["ch"]
    y1 = clear + h
    shell = lp.Part()
    shell.prism(shell_profile(c, style), -w / 2, w / 2, WHITE, bevel=ROUNDING[style], segments=2)
    if style == "pickup":
        # The load bed: side walls and a tailgate above the rear of the body.
        bed_front = c["cz"] - c["cl"] / 2 - 0.05
        bed_len = bed_front + l / 2 - 0.05
        mid = bed_front - bed_len / 2
        for x in (-w / 2 + 0.05, w / 2 - 0.05):
            shell.box((x, y1 + 0.16, mid), (0.1, 0.32, bed_len), WHITE, bevel=0.03)
        shell.box((0, y1 + 0.16, -l / 2 + 0.1), (w - 0.1, 0.32, 0.1), WHITE, bevel=0.03)
    model.add("Shell", shell, material="Paint", smooth=True)

    base_rear, base_front, top_rear, top_front = cabin_outline(c, style)
    y2 = y1 + ch
    glass_w = w * 0.84
    inset = w * 0.07
    glass = lp.Part()
    glass.prism([(base_rear, y1 - 0.02), (base_front, y1 - 0.02), (top_front, y2 - 0.02), (top_rear, y2 - 0.02)],
                -glass_w / 2, glass_w / 2, GLASS, top_inset=inset)
    model.add("Glass", glass, material="Glass")

    # The windscreen: a pane just outside the glass's front slope.
    screen = lp.Part()
    hw_bottom, hw_top = glass_w / 2 - 0.04, glass_w / 2 - inset - 0.04
    slope = (top_front - base_front, ch)
    n = math.hypot(*slope)
    out = (slope[1] / n * 0.012, -slope[0] / n * 0.012)  # outward normal of the slope (z, y)
    zb, yb = base_front + out[0] + 0.02 * slope[0] / n, y1 + out[1] + 0.03
    zt, yt = top_front + out[0] - 0.04 * slope[0] / n, y2 - 0.06 + out[1]
    screen.quad([(-hw_bottom, yb, zb), (hw_bottom, yb, zb), (hw_top, yt, zt), (-hw_top, yt, zt)], GLASS_FRONT)
    model.add("Windscreen", screen, material="Glass")

    # The roof and the pillars, painted like the body.
    cabin = lp.Part()
    roof_w = glass_w - 2 * inset + 0.06
    cabin.box((0, y2 + 0.005, (top_rear + top_front) / 2), (roof_w, 0.07, top_front - top_rear + 0.08), WHITE,
              bevel=0.025)
    for side in (-1, 1):
        xb, xt = side * (glass_w / 2 + 0.005), side * (glass_w / 2 - inset + 0.01)
        cabin.beam((xb, y1, base_front), (xt, y2, top_front), 0.07, WHITE)
        cabin.beam((xb, y1, base_rear), (xt, y2, top_rear), 0.1 if style != "sports" else 0.07, WHITE)
        b_z = (base_front + base_rear) / 2 + (0.15 if style != "suv" else 0.3)
        b_top = (top_front + top_rear) / 2 + (0.15 if style != "suv" else 0.3)
        cabin.beam((xb, y1, b_z), (xt, y2, b_top), 0.08, WHITE)
        if style == "suv":
            cabin.beam((xb, y1, b_z - 0.85), (xt, y2, b_top - 0.85), 0.08, WHITE)
    model.add("Cabin", cabin, material="Paint", smooth=False)
    return y1, y2, roof_w, (top_rear, top_front)


def lights_and_bumpers(model, c, style, y1):
    w, l, clear = c["w"], c["l"], c["clear"]
    half = l / 2
    nose = NOSE[style]
    lamp_y = y1 - nose - 0.02 if style != "sports" else y1 - 0.24
    for name, x in (("HeadLampLeft", -1), ("HeadLampRight", 1)):
        part = lp.Part()
        size = (0.36, 0.11, 0.08) if style != "suv" else (0.26, 0.18, 0.08)
        part.box((x * w * 0.32, lamp_y, half - 0.01), size, LAMP, bevel=0.02)
        part.box((x * (w * 0.32 + size[0] / 2 + 0.04), lamp_y, half - 0.02), (0.06, 0.06, 0.06), AMBER)
        model.add(name, part, material="HeadLamp")
    for name, x in (("TailLampLeft", -1), ("TailLampRight", 1)):
        part = lp.Part()
        tall = style in ("suv", "hatchback", "pickup")
        size = (0.24, 0.26, 0.07) if tall else (0.36, 0.11, 0.07)
        y = y1 - 0.2 if tall else y1 - 0.12
        if style == "pickup":
            y = y1 + 0.1
        part.box((x * (w / 2 - 0.16), y, -half + 0.01 + (0.09 if style == "pickup" else 0)), size, LAMP,
                 bevel=0.015)
        model.add(name, part, material="TailLamp")
    for name, z in (("BumperFront", half + 0.04), ("BumperRear", -half - 0.04)):
        part = lp.Part()
        height = 0.2 if style not in ("suv", "pickup") else 0.26
        part.box((0, clear + height / 2 + 0.02, z), (w * 0.98, height, 0.16), WHITE, bevel=0.05)
        model.add(name, part, material="Trim", smooth=True)


def details(model, c, style, y1, y2, roof_w, roof_span):
    w, l, clear = c["w"], c["l"], c["clear"]
    half = l / 2
    part = lp.Part()
    nose = NOSE[style]
    grille_h = 0.12 if style != "suv" and style != "pickup" else 0.22
    part.box((0, y1 - nose - 0.02, half + 0.005), (w * 0.4, grille_h, 0.04), BLACK, bevel=0.01)
    plate_y = clear + 0.32 if style not in ("suv", "pickup") else clear + 0.4
    part.box((0, plate_y - 0.1, half + 0.1), (0.46, 0.11, 0.02), PLATE)
    part.box((0, plate_y, -half - 0.1 + (0.0 if style != "pickup" else 0.02)), (0.46, 0.11, 0.02), PLATE)
    base_rear, base_front, _, _ = cabin_outline(c, style)
    for side in (-1, 1):
        # Mirror on a short arm at the front of the side window.
        part.box((side * (w / 2 + 0.05), y1 + 0.08, base_front - 0.12), (0.14, 0.1, 0.06), DARK, bevel=0.015)
        # Sill between the wheel arches and a door handle.
        part.box((side * (w / 2 + 0.005), clear + 0.05, 0), (0.04, 0.08, l * 0.3), BLACK)
        part.box((side * (w / 2 + 0.01), y1 - 0.1, (base_front + base_rear) / 2 + 0.05), (0.03, 0.03, 0.14), DARK)
    if style == "sports":
        # Rear wing on two posts.
        z = -half + 0.18
        part.box((0, y1 + 0.14, z), (w * 0.9, 0.03, 0.26), DARK, bevel=0.01)
        for x in (-0.5, 0.5):
            part.box((x, y1 + 0.06, z), (0.05, 0.14, 0.08), DARK)
        # Side intakes.
        for side in (-1, 1):
            part.box((side * (w / 2 + 0.004), clear + h_mid(c), -l * 0.12), (0.02, 0.1, 0.4), BLACK)
    if style == "suv":
        for side in (-1, 1):
            part.beam((side * roof_w * 0.42, y2 + 0.06, roof_span[0] + 0.1),
                      (side * roof_w * 0.42, y2 + 0.06, roof_span[1] - 0.1), 0.05, DARK)
        # Spare wheel on the tailgate.
        r = c["d"] / 2 * 0.85
        spare = part.lathe([(-0.1, r * 0.6), (-0.1, r), (0.1, r), (0.1, r * 0.6), (-0.1, r * 0.6)], SEGMENTS,
                           lambda i: BLACK)
        part.transform(lp.Matrix.Translation((0, y1 - 0.05, -half - 0.13)) @ lp.Matrix.Rotation(math.pi / 2, 4, "Y"),
                       spare)
    if style == "pickup":
        # Bed floor liner and a roll bar behind the cab.
        bed_front = c["cz"] - c["cl"] / 2 - 0.05
        part.box((0, y1 + 0.01, (bed_front - half) / 2), (w - 0.22, 0.02, bed_front + half - 0.2), BLACK)
        for side in (-1, 1):
            part.beam((side * (w / 2 - 0.12), y1 + 0.3, bed_front - 0.12), (side * (w / 2 - 0.12), y2, bed_front - 0.2),
                      0.06, DARK)
        part.beam((-(w / 2 - 0.12), y2, bed_front - 0.2), (w / 2 - 0.12, y2, bed_front - 0.2), 0.06, DARK)
    model.add("Detail", part, material="Detail")


def h_mid(c):
    return c["h"] * 0.45


def tyre(c):
    r, hw = c["d"] / 2, c["t"] / 2
    rim = r * 0.64
    part = lp.Part()
    profile = [(-hw, rim), (-hw, r - 0.05), (-hw + 0.04, r), (hw - 0.04, r), (hw, r - 0.05), (hw, rim), (-hw, rim)]
    part.lathe(profile, SEGMENTS, lambda i: TYRE, uv_v=lambda x: (x + hw) / (2 * hw))
    return part


def hub(c, side):
    """The rim seen from outside the car: `side` is -1 for the left wheels, 1 for the right."""
    r, hw = c["d"] / 2, c["t"] / 2
    rim = r * 0.64
    part = lp.Part()
    x = hw - 0.03
    part.lathe([(x - 0.06, rim), (x, rim), (x, rim * 0.35), (x + 0.035, rim * 0.28), (x + 0.035, 0.0)], HUB_SEGMENTS,
               lambda i: CHROME if i != 1 else (0.6, 0.6, 0.64))
    for k in range(5):
        a = 2 * math.pi * k / 5
        part.beam((x + 0.008, rim * 0.3 * math.cos(a), rim * 0.3 * math.sin(a)),
                  (x + 0.008, rim * 0.92 * math.cos(a), rim * 0.92 * math.sin(a)), 0.05, CHROME)
    if side < 0:
        part.transform(lp.Matrix.Scale(-1, 4, (1, 0, 0)))
        lp.bmesh.ops.reverse_faces(part.bm, faces=list(part.bm.faces))
    return part


def wheels(model, c):
    for name, x, y, z in wheel_places(c):
        suffix = name[len("Wheel"):]
        model.empty(name, (x, y, z))
        if suffix == "FL":
            model.add("Tyre" + suffix, tyre(c), material="Tyre", parent=name, smooth=True, bake=False)
        else:
            model.add("Tyre" + suffix, None, material="Tyre", parent=name, share="TyreFL")
        side = -1 if x < 0 else 1
        first = "HubFL" if side < 0 else "HubFR"
        if suffix in ("FL", "FR"):
            model.add("Hub" + suffix, hub(c, side), material="Rim", parent=name, bake=False)
        else:
            model.add("Hub" + suffix, None, material="Rim", parent=name, share=first)


def build(name, measures=None, names=None, stickers=True):
    """Builds garage car `name`, or a car of `measures`, naming its nodes as `names` maps
    them, and exports it."""
    c = measures or car(name)
    style = c["style"]
    model = lp.Model()
    model.names = names or {}
    model.material("Shadow", blend=True)
    y1, y2, roof_w, roof_span = body(model, c, style)
    lights_and_bumpers(model, c, style, y1)
    details(model, c, style, y1, y2, roof_w, roof_span)
    wheels(model, c)
    shadow = lp.Part()
    shadow.blob(c["w"] * 0.9, c["l"] * 0.9, 0.015, 0.55, 0.35, steps=14)
    model.add("Shadow", shadow, material="Shadow", bake=False)
    for side, x, y, z, _ in sticker_places(c) if stickers else ():
        model.empty("Sticker" + side, (x, y, z))
    model.export()
