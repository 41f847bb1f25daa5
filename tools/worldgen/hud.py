"""The gameplay scene's on-screen layer: the driving controls, the lifter slider, the timer,
the mission briefings and the pause and result panels, under /Canvas."""

from nodes import comp, obj
from scenekit import WHITE, caption, entrance, icon, image, look, rect, sprite, stretch, text, tint, title
import gen_settings_panel as settings_panel
import guidance

EFFECTS = "sounds/effects"


def label(value, size, box, name="Label", color=WHITE, at=(0, 0)):
    # Outlined: the HUD's labels stand over the moving world.
    return obj(name, [rect(box, at), caption(value, size, color, outline=True)])


def call(method, target="/GamePlay", component="PG03GamePlay", arg=None):
    entry = {"target": target, "component": component, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def button(name, caption, size, at, clicks, color, anchor=(0.5, 0.5), font=30, extra=(), children=(), active=True,
           glyph=None, shape="Button"):
    """A skinned button; a glyph puts the skin's icon before the caption, or alone without one."""
    comps = [rect(size, at, anchor), sprite(shape, tint(color)), comp("Button", onClick=clicks), look()] + list(extra)
    w, h = size
    icons, shift = [], 0
    if glyph:
        side = round(min(h, w) * 0.56)
        x = 0 if not caption else round(-w / 2 + h * 0.5)
        icons = [obj("Icon", [rect((side, side), (x, 3)), icon(glyph)])]
        shift = 0 if not caption else round(h * 0.28)
    return obj(name, comps, icons + [label(caption, font, (w - 2 * shift, h), at=(shift, 2))] + list(children),
               active=active)


def noise(path):
    # The two highlight objects a held control shows (a glow behind it and a ring around it).
    return [obj("Glow", [rect((190, 190)), sprite("Glow", [1, 1, 1, 0.45], raycast=False)], active=False),
            obj("Ring", [rect((210, 210)), sprite("Glow", [1, 0.75, 0.25, 0.35], raycast=False)], active=False)], \
        [f"{path}/Glow", f"{path}/Ring"]


def jingle(clip, through_pause):
    """A result panel's jingle, played as the panel opens; a loss pauses audio, so its jingle
    plays through the pause."""
    fields = {"clip": f"{EFFECTS}/{clip}", "volume": 0.8}
    if through_pause:
        fields["ignoreListenerPause"] = True
    return comp("AudioSource", **fields)



PANEL = [0.07, 0.1, 0.18, 0.94]
ORANGE = [0.95, 0.6, 0.1, 1]
BLUE = [0.25, 0.45, 0.8, 1]
CONTROL = [1, 1, 1, 0.82]


def panel(name, heading, buttons, ads, extra_children=(), size=(720, 460), sound=()):
    big, smart = ads
    return obj(name, [rect(size), sprite("Panel"), entrance("panel"),
                      comp("PanelAds", BigBannerPostion="TopRight", bigBannerIndex=big, smartBannerIndex=smart)]
               + list(sound),
               [obj("Title", [rect((680, 90), (0, 150)), title(heading, 50)])] + list(extra_children) + buttons,
               active=False)


STAR_GOLD = [1, 0.82, 0.2, 1]


def result(panel_name, stars_y):
    """The win breakdown of a result panel: the stars earned, then the time taken and the
    contacts side by side, filled by its ResultPanel when the panel opens."""
    path = f"/Canvas/{panel_name}/Result"
    return obj("Result", [rect((680, 220)), comp("ResultPanel", stars=f"{path}/Stars", timeTaken=f"{path}/TimeTaken",
                                                   contacts=f"{path}/Contacts")], [
        obj("Stars", [rect((680, 80), (0, stars_y)), text("", 64, STAR_GOLD)]),  # the stars need DejaVu's glyphs
        label("", 30, (320, 50), "TimeTaken", at=(-170, -40)),
        label("", 30, (320, 50), "Contacts", at=(170, -40))])


def parking_sensor():
    """The parking sensors' read-out at the top of the screen, with their steady tone."""
    return obj("ParkingSensor", [rect((320, 60), (0, -150), (0.5, 1)), caption("", 38, [1, 0.85, 0.2, 1], outline=True),
                                 comp("AudioSource", clip=f"{EFFECTS}/SensorTone.wav", loop=True, playOnAwake=False,
                                      volume=0.6),
                                 comp("ParkingSensor", beepClip=f"{EFFECTS}/SensorBeep.wav")])


def driving_control(name, glyph, at, anchor, size=(150, 150), shape="Round"):
    """A held driving control: a pedal or a round steering button with its icon (its label stays,
    empty, for the controls that look their labels up)."""
    path = f"/Canvas/ControlBt/{name}"
    glow, paths = noise(path)
    w, h = size
    side = round(min(w, h) * 0.5)
    return obj(name, [rect(size, at, anchor), sprite(shape, CONTROL), comp("Button"),
                      comp("TouchInputControl", pressState=True, noise=paths)],
               glow + [obj("Icon", [rect((side, side), (0, 6)), icon(glyph, [0.12, 0.16, 0.28, 1])]),
                       label("", 34, size, color=[0.1, 0.1, 0.12, 1])])


# The steering buttons and the brake reach in towards the middle of the bottom edge, where the ad
# banner strip (80 high) sits: they stand clear above it.
PEDAL_ROW_Y = 160


def hud(world):
    ads = world["ads"]
    panels = ads["panels"]
    home = lambda at: button("Home", "MENU", (200, 80), at, [call("GotoMenu")], BLUE, font=28, glyph="Home")
    replay = lambda at, color=BLUE: button("Replay", "REPLAY", (200, 80), at, [call("Replay")], color, font=26,
                                           glyph="Replay")
    slider_glow, slider_noise = noise("/Canvas/LifterSlider")
    controls = obj("ControlBt", [stretch()], [
        driving_control("Gas", "Gas", (-110, 130), (1, 0), (130, 156), "Pedal"),
        driving_control("Brake", "Brake", (-290, PEDAL_ROW_Y), (1, 0), (130, 140), "Pedal"),
        driving_control("Right", "Right", (290, PEDAL_ROW_Y), (0, 0), (140, 140)),
        driving_control("Left", "Left", (110, PEDAL_ROW_Y), (0, 0), (140, 140)),
        button("ChangeCameraButton", "", (100, 100), (-70, -200), [], BLUE, (1, 1),
               extra=[comp("CameraChangeControl")], glyph="Camera", shape="Round"),
        button("Respawn", "", (90, 90), (-70, -300), [call("Respawn")], BLUE, (1, 1), font=24, glyph="Reset",
               shape="Round")])
    controls["scale"] = [0, 0, 0]  # hidden until the level's mode shows it
    story = lambda name, method: obj(name, [rect((900, 420)), sprite("Panel"), entrance("panel")], [
        obj("Title", [rect((860, 80), (0, 160)), title("MISSION", 46)]),
        obj("Text", [rect((820, 200), (0, 20)), caption("", 28, alignment="UpperLeft", font="Lato-Regular"),
                     comp("TextReading", thisText=f"/Canvas/{name}/Text")]),
        button("Start", "START", (260, 90), (0, -150), [call(method)], ORANGE, font=40, glyph="Play")], active=False)
    bar = obj("ParkingBar", [rect((420, 46), (0, -140), (0.5, 1)), sprite("Pill", raycast=False),
                             comp("ParkingBar", speed=world.get("parkingSpeed", 0.5), inner="/Canvas/ParkingBar/Frame/Fill")], [
        obj("Frame", [rect((400, 30))], [
            obj("Fill", [rect((400, 30), (-200, 0), pivot=(0, 0.5)), image(tint([0.25, 0.95, 0.35, 1]), raycast=False)],
                position=None, scale=[0, 1, 1])]),
        label("PARKING", 24, (400, 30))], active=False)
    return obj("Canvas", [comp("RectTransform"), comp("Canvas", sortingOrder=0)], [
        obj("Map", [rect((230, 230), (20, -20), (0, 1), (0, 1)), comp("CameraView", camera="/Cameras/MapCamera"),
                    comp("MiniMap", mapCamera="/Cameras/MapCamera", playerIcon="/Canvas/Map/PlayerIcon", height=140,
                         targetIcon=guidance.MAP_MARKER_PATH)],
            [obj("Frame", [rect((246, 246)), sprite("Pill", [1, 1, 1, 0.9], raycast=False)]),
             guidance.map_marker(rect, image),
             obj("PlayerIcon", [rect((22, 30)), image([1, 0.25, 0.15, 1], raycast=False)])], scale=[0, 0, 0]),
        controls,
        button("CarSwitchButton", "DRIVE", (180, 90), (-140, 60), [call("ChangeControllesToCar")], ORANGE, (1, 0.5),
               glyph="Play") |
        {"scale": [0, 0, 0]},
        obj("LifterSlider", [rect((90, 360), (-110, 0), (1, 0.5)), sprite("Pill"),
                             comp("Slider", direction="BottomToTop", value=0.5, handleRect="/Canvas/LifterSlider/Handle",
                                  onValueChanged=[call("LifterController")]),
                             comp("TouchInputControl", noise=slider_noise), comp("PointerDownCheck", pressState=True)],
            slider_glow + [obj("Handle", [rect((110, 70)), sprite("Button", tint([0.3, 0.95, 0.4, 1]), raycast=False)])],
            active=False),
        obj("HeliUI", [rect((300, 120), (0, 90), (0.5, 0)), sprite("Pill")],
            [label("HELICOPTER", 28, (300, 60))], active=False),
        obj("Caminfo", [rect((560, 60), (0, 150), (0.5, 0))], [label("Drag the screen to look around", 26, (560, 60))],
            active=False),
        bar,
        obj("Timebg", [rect((200, 64), (0, -20), (0.5, 1), (0.5, 1)), sprite("Pill", raycast=False),
                       comp("Timer", timerText="/Canvas/Timebg/Time")],
            [obj("Time", [rect((200, 64)), title("0:0", 38)])], active=False),
        button("Pause", "", (90, 90), (-70, -70), [call("Pause")], BLUE, (1, 1), font=40, active=False, glyph="Pause",
               shape="Round"),
        story("StoryPanel", "StartLevel"),
        story("StoryPanel1", "StartLevel1"),
        panel("PausePanel", "PAUSED", [button("Resume", "RESUME", (220, 80), (-240, -120), [call("Resume")], ORANGE,
                                              font=26, glyph="Play"),
                                       replay((0, -120)), home((240, -120)),
                                       button("Settings", "SETTINGS", (200, 64), (0, -215),
                                              [settings_panel.open_binding()], BLUE, font=26, glyph="Settings")],
              panels["PausePanel"]),
        panel("GameOverPanel", "CRASHED", [replay((-240, -120), ORANGE),
                                           button("Vehicle", "GARAGE", (200, 80), (0, -120), [call("SelectVehicle")], BLUE,
                                                  font=26, glyph="Garage"),
                                           home((240, -120))], panels["GameOverPanel"],
              sound=[jingle("Lose.wav", True)]),
        panel("TimeOverPanel", "TIME UP", [replay((-130, -120), ORANGE), home((130, -120))], panels["TimeOverPanel"],
              sound=[jingle("Lose.wav", True)]),
        panel("LevelCompletePanel", "", [button("Next", "NEXT", (200, 80), (-240, -120), [call("NextLevel")], ORANGE,
                                                font=28, glyph="Next"),
                                         replay((0, -120)), home((240, -120))], panels["LevelCompletePanel"],
              [label("LEVEL COMPLETE", 50, (680, 90), "Complete", at=(0, 40)),
               obj("Well", [rect((680, 90), (0, 40))], [label("WELL DONE", 50, (680, 90))], active=False),
               result("LevelCompletePanel", 135)],
              sound=[jingle("Win.wav", False)]),
        panel("GameCompletePanel", "ALL LEVELS DONE", [button("Next", "NEXT", (200, 80), (-130, -120), [call("NextLevel")],
                                                              ORANGE, font=28, glyph="Next"),
                                                       home((130, -120))], panels["GameCompletePanel"],
              [result("GameCompletePanel", 40)], sound=[jingle("Win.wav", False)]),
        # The icon ad's slot: the ad layer draws the card, the slot itself nothing.
        obj("AdIcon", [rect((110, 110), (80, -40), (0, 0.5)), comp("VarloIconAd", sceneIndex=ads["icon"])],
            active=False),
        parking_sensor(),
        guidance.hints_panel(rect, image, text),
        settings_panel.instance(),
        obj("Fade", [stretch(), image([0, 0, 0, 1], raycast=False), comp("CanvasGroup", alpha=0), comp("FadeInOut")])])
