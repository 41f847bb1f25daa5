#!/usr/bin/env bash
# Writes the look screenshots into docs/screenshots/: every scene (look-scene-<Scene>.png) and
# levels 1, 2, 5, 6, 8 and 10 as the demo driver plays them (look-level<N>.png), headless at
# 1280x720 in high quality, each at a fixed time so a run repeats its pictures.
#
#   scripts/take_screenshots.sh            # with build/zelvora
#   scripts/take_screenshots.sh BINARY     # with another build
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/zelvora}
out=docs/screenshots
[[ -x "$game" ]] || { echo "take_screenshots: no game binary at $game (build it first)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One headless run with a fresh store of its own; the picture is taken at `at` seconds.
shoot() {
  local name=$1 at=$2
  shift 2
  "$game" --headless --quality high --window 1280x720 --seed 1 --clock 2026-06-01T12:00:00 \
    --prefs "$work/$name.sqlite" --data-dir "$work/$name" \
    --screenshot "$at=$out/$name.png" --seconds "$(awk -v t="$at" 'BEGIN { print t + 0.1 }')" "$@" >"$work/$name.log" 2>&1 ||
    { echo "take_screenshots: $name failed:" >&2; tail -5 "$work/$name.log" >&2; return 1; }
  [[ -s "$out/$name.png" ]] || { echo "take_screenshots: $name wrote no picture" >&2; return 1; }
  echo "$out/$name.png"
}

# The scenes as they open. The level selection and the garage open with the ad stand-in's
# full-screen card over them; with the ads removed they show their own screen.
shoot look-scene-Splash 2 --scene Splash
shoot look-scene-MainMenuoz 4 --scene MainMenuoz
shoot look-scene-LevelSelectionoz 3 --scene LevelSelectionoz --set RemoveAds=1
shoot look-scene-CarSelection 4 --scene CarSelection --set RemoveAds=1
shoot look-scene-GamePlay 4 --scene GamePlay
shoot look-scene-RewardWheel 4 --scene RewardWheel

# The levels, driven by the demo driver, three at a time. Levels 6, 8 and 10 show the cars
# levels 1 and 2 leave in the look slots; a fresh store holds the first car there. Each time
# shows the level's centre piece: the truck and its ramp ahead (1), the lifter (2), the storm
# (5), the way down the ramp (6), the truck on its dock by the helicopter yard (8), the last
# yard's truck (10). Twenty frames a second keep the long runs short; the driver works by game
# time, so it is where it would be at sixty.
levels=(1:50 8:50 5:20 2:2.5 6:2.5 10:4)
failed=0
running=()
finish() {
  for pid in "${running[@]}"; do wait "$pid" || failed=1; done
  running=()
}
for entry in "${levels[@]}"; do
  level=${entry%%:*} at=${entry#*:}
  shoot "look-level$level" "$at" --dt 0.05 --autoplay "$level" --set CustomCar1=1 --set CustomCar2=1 &
  running+=($!)
  if (( ${#running[@]} == 3 )); then finish; fi
done
finish
exit "$failed"
