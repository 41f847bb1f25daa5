#!/usr/bin/env python3
"""Writes a keyboard input script that drives level 1 from its start into the bay the way a
first-time player does: looking down the road, holding W on the straights and letting go for
the bends, tapping or holding A and D to stay on the road, braking with S for the bay and
creeping up the truck ramp in short presses of W.

    scripts/newcomer_drive.py [build/zelvora] [build/newcomer_level1.json]

The player decides every quarter second from what the screen would show them (where the car
is, where it points, how fast it goes), so the script is built step by step: the game runs up
to the moment of each decision (headless, deterministic) and the keys for the next quarter
second are added. The result drives the same on every run of the same build (a change to the
car or the road wants a new one); tests/game/world/NewcomerDriveTest.cpp drives the same player
in the suite, deciding as it goes.
"""

import json
import math
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
STEP = 0.25                 # seconds between decisions
START_AT = 1.0              # the briefing's START is tapped here
START_BUTTON = "/Canvas/StoryPanel/Start"
LOOK_AHEAD = 12.0           # metres down the road the player looks
NEAR_BAY = 30.0             # metres: slow down for the bay
ROAD_KMH, BEND_KMH, BAY_KMH, RAMP_KMH = 32.0, 18.0, 10.0, 6.0


def played_keys():
    keys = {"CurrentCar": 2, "LevelLock": 7, "CustomCar1": 3, "CustomCar2": 4, "CurrentLevel": 1}
    for car in range(1, 6):
        for prefix in ("CarColor", "Tyre", "TyreColor", "StickerColor"):
            keys[f"{prefix}{car}"] = 1
    for slot in (1, 2):
        for prefix in ("ColorModel", "TyreModel", "TyreColorModel", "StickerColorModel"):
            keys[f"{prefix}{slot}"] = 1
    return keys


def run(binary, events, seconds, folder):
    script = folder / "script.json"
    script.write_text(json.dumps(events))
    dump = folder / "dump.json"
    prefs = folder / "prefs.sqlite"
    for stale in folder.glob("prefs.sqlite*"):
        stale.unlink()
    args = [binary, "--headless", "--seed", "7", "--prefs", str(prefs), "--scene", "GamePlay",
            "--input", str(script), "--seconds", f"{seconds:.2f}", "--dump", str(dump)]
    for key, value in sorted(played_keys().items()):
        args += ["--set", f"{key}={value}"]
    subprocess.run(args, check=True, capture_output=True)
    state = json.loads(dump.read_text())
    car = None
    for o in state["objects"]:
        for c in o["components"]:
            if c["type"] == "CarController" and c["fields"].get("driveInput"):
                car = (o["position"], o["euler"][1], c["fields"]["speed"])
    return state["flags"], car


def aim(points, at, ahead):
    """The route point `ahead` metres beyond the route's nearest point to `at`."""
    best, best_i, best_t = 1e9, 0, 0.0
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length2 = dx * dx + dz * dz or 1e-9
        t = max(0.0, min(1.0, ((at[0] - a[0]) * dx + (at[2] - a[2]) * dz) / length2))
        d = math.hypot(at[0] - (a[0] + dx * t), at[2] - (a[2] + dz * t))
        if d < best:
            best, best_i, best_t = d, i, t
    a, b = points[best_i], points[best_i + 1]
    x, z = a[0] + (b[0] - a[0]) * best_t, a[2] + (b[2] - a[2]) * best_t
    remaining = ahead
    for i in range(best_i, len(points) - 1):
        nx, nz = points[i + 1][0], points[i + 1][2]
        left = math.hypot(nx - x, nz - z)
        if left >= remaining:
            return x + (nx - x) * remaining / left, z + (nz - z) * remaining / left
        remaining -= left
        x, z = nx, nz
    return points[-1][0], points[-1][2]


def bend_ahead(points, at, distance):
    """The largest turn of the road within `distance` metres ahead, degrees."""
    ax, az = aim(points, at, 1.0)
    bx, bz = aim(points, at, 6.0)
    first = math.atan2(bx - ax, bz - az)
    worst = 0.0
    step = 6.0
    while step < distance:
        cx, cz = aim(points, at, step)
        dx, dz = aim(points, at, step + 5.0)
        if math.hypot(dx - cx, dz - cz) < 1.0:
            break
        turn = math.degrees(math.remainder(math.atan2(dx - cx, dz - cz) - first, 2 * math.pi))
        worst = max(worst, abs(turn))
        step += 5.0
    return worst


def decide(route, car):
    """The keys held over the next STEP: {"W": seconds, "S": ..., "A": ..., "D": ...}."""
    (x, y, z), yaw, kmh = car
    bay = route[-1]
    to_bay = math.hypot(bay[0] - x, bay[2] - z)
    ax, az = aim(route, (x, y, z), LOOK_AHEAD if to_bay > NEAR_BAY else 5.0)
    heading = math.radians(yaw)
    error = math.degrees(math.remainder(math.atan2(ax - x, az - z) - heading, 2 * math.pi))
    keys = {}
    # Steering: a tap for a small correction, held longer the more the road turns away.
    if abs(error) > 3.0:
        keys["D" if error > 0 else "A"] = STEP * min(1.0, max(0.4, abs(error) / 25.0))
    if to_bay < 1.2:
        target = 0.0
    elif to_bay < 16.0:
        target = RAMP_KMH
    elif to_bay < NEAR_BAY:
        target = BAY_KMH
    elif bend_ahead(route, (x, y, z), 30.0) > 35.0:
        target = BEND_KMH
    else:
        target = ROAD_KMH
    if kmh < target - 1.5:
        keys["W"] = STEP if target > RAMP_KMH else STEP * 0.6
    elif kmh > target + 6.0 or (target == 0.0 and kmh > 0.5):
        keys["S"] = STEP * (1.0 if target == 0.0 or kmh > target + 12.0 else 0.5)
    return keys


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "zelvora")
    out = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "build" / "newcomer_level1.json"
    route = json.loads((ROOT / "assets/prefabs/world/Routes.json").read_text())["levels"]["1"]["points"]
    events = [{"at": START_AT, "tap": START_BUTTON}]
    now = START_AT + 1.0  # a second to read the screen after START
    with tempfile.TemporaryDirectory() as tmp:
        folder = pathlib.Path(tmp)
        while now < START_AT + 180:
            flags, car = run(binary, events, now, folder)
            if flags.get("levelComplete") or flags.get("gameOver") or car is None:
                break
            for key, held in sorted(decide(route, car).items()):
                events.append({"at": round(now, 3), "key": key, "down": True})
                events.append({"at": round(now + held, 3), "key": key, "down": False})
            now += STEP
    events.sort(key=lambda e: (e["at"], 0 if "tap" in e else 1))
    out.write_text("[\n" + ",\n".join(json.dumps(e) for e in events) + "\n]\n")
    print(f"{out}: {len(events)} events, the level {'won' if flags.get('levelComplete') else 'not won'} at {now - START_AT:.1f} s")


if __name__ == "__main__":
    main()
