#!/usr/bin/env bash
# Writes the game's shared sound effects with sox:
#   EngineIdle.wav  the engine's idle loop; the engine sound plays it faster and louder with revs
#   Click.wav       the tick of a button press
#   Win.wav         the rising jingle of the level-complete panel
#   Lose.wav        the falling jingle of the game-over and time-over panels
#   Impact.wav      the thud of a collision, played louder the harder the hit
#   Splash.wav      a car going into the water
#   SensorBeep.wav  one beep of the parking sensor
#   SensorTone.wav  the parking sensor's steady tone (a loop) when an obstacle is very close
# All are mono 16-bit 22050 Hz; the two loops close without a click at the seam.
#
# Usage: tools/make_effect_sounds.sh [--check] [OUTPUT_DIR]
#   OUTPUT_DIR defaults to assets/sounds/effects in this repository.
#   --check writes into a temporary folder and compares with OUTPUT_DIR instead:
#   exit 1 (naming the files) when any differs, 0 when all are equal.
# Exit 2 when the arguments are wrong, 77 when sox is missing (the test suite then skips).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly ROOT
readonly TOOL=tools/make_effect_sounds.sh
readonly CLIPS=(EngineIdle.wav Click.wav Win.wav Lose.wav Impact.wav Splash.wav SensorBeep.wav SensorTone.wav)
readonly DEFAULT_OUTPUT="$ROOT/assets/sounds/effects"
# shellcheck source=tools/soundscript.sh
source "$ROOT/tools/soundscript.sh"

sound_script_start "$@"

make_engine_idle() {
  # One second of a four-stroke engine ticking over. Every tone and the firing pulse
  # (tremolo) are whole hertz, so the signal repeats every second; three seconds are made and
  # the middle one kept, so the filters have settled and the cut falls on a period.
  sx "${NULL4[@]}" "${MONO[@]}" "$work/idle-raw.wav" \
    synth 3 sawtooth 36 sine 72 sawtooth 108 sine 216 remix 1v0.45,2v0.35,3v0.18,4v0.06 \
    tremolo 18 45 lowpass 900 lowpass 1400
  sx "$work/idle-raw.wav" "${MONO[@]}" "$1" trim 1 1 gain -n -4
}

make_click() {
  # A short bright tick with a body under it: 25 ms in all.
  sx "${NULL2[@]}" "${MONO[@]}" "$1" \
    synth 0.025 square 1900 sine 620 remix 1v0.25,2v0.75 lowpass 6000 fade h 0.001 0.025 0.022 gain -n -6
}

# One bell-like note (the tone and its octave, struck and dying away): name, frequency (Hz),
# octave (Hz), length (s).
note() {
  local name=$1 freq=$2 octave=$3 length=$4
  sx "${NULL2[@]}" "${MONO[@]}" "$work/$name.wav" \
    synth "$length" sine "$freq" sine "$octave" remix 1v0.8,2v0.2 fade h 0.003 "$length" "$length"
}

make_win() {
  # C major arpeggio up to the octave, the last note held: 0.84 s.
  note w1 523.25 1046.5 0.12
  note w2 659.25 1318.5 0.12
  note w3 783.99 1568.0 0.12
  note w4 1046.5 2093.0 0.48
  sx "$work"/w{1,2,3,4}.wav "${MONO[@]}" "$1" gain -n -3
}

make_lose() {
  # Falling minor line ending on a low, dull held note: 1.1 s.
  sx "${NULL1[@]}" "${MONO[@]}" "$work/l1.wav" synth 0.22 sawtooth 392 lowpass 1500 fade h 0.004 0.22 0.06
  sx "${NULL1[@]}" "${MONO[@]}" "$work/l2.wav" synth 0.22 sawtooth 311.13 lowpass 1400 fade h 0.004 0.22 0.06
  sx "${NULL1[@]}" "${MONO[@]}" "$work/l3.wav" synth 0.66 sawtooth 261.63-246.94 lowpass 1000 fade h 0.004 0.66 0.45
  sx "$work"/l{1,2,3}.wav "${MONO[@]}" "$1" gain -n -3
}

make_impact() {
  # A falling low sine (the body panel) under a burst of dark noise (the crunch): 0.4 s.
  sx "${NULL2[@]}" "${MONO[@]}" "$1" \
    synth 0.4 sine 110-38 brownnoise remix 1v0.7,2v0.5 lowpass 700 fade h 0.002 0.4 0.36 gain -n -3
}

make_splash() {
  # A noise burst whose top is closed down as the water settles, with a trailing fizz: 1.3 s.
  sx "${NULL1[@]}" "${MONO[@]}" "$work/burst.wav" synth 0.5 whitenoise lowpass 3200 fade h 0.01 0.5 0.45
  sx "${NULL1[@]}" "${MONO[@]}" "$work/fizz.wav" synth 0.8 pinknoise band 1800 1200 fade h 0.05 0.8 0.7 vol 0.4
  sx "$work/burst.wav" "$work/fizz.wav" "${MONO[@]}" "$1" gain -n -3
}

make_sensor_beep() {
  # 80 ms at 2 kHz with 4 ms edges.
  sx "${NULL1[@]}" "${MONO[@]}" "$1" synth 0.08 sine 2000 fade h 0.004 0.08 0.004 gain -n -4
}

make_sensor_tone() {
  # Half a second of the same 2 kHz: a whole number of periods, so it loops cleanly.
  sx "${NULL1[@]}" "${MONO[@]}" "$1" synth 0.5 sine 2000 gain -n -4
}


make_engine_idle "$target/EngineIdle.wav"
make_click "$target/Click.wav"
make_win "$target/Win.wav"
make_lose "$target/Lose.wav"
make_impact "$target/Impact.wav"
make_splash "$target/Splash.wav"
make_sensor_beep "$target/SensorBeep.wav"
make_sensor_tone "$target/SensorTone.wav"

sound_script_finish
