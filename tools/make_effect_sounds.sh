#!/usr/bin/env bash
# Writes the game's shared sound effects with sox:
#   EngineIdle.wav  the engine's idle loop; the engine sound plays it faster and louder with revs
#   Click.wav       the tick of a button press
#   Win.wav         the rising jingle of the level-complete panel
#   Lose.wav        the falling jingle of the game-over and time-over panels
#   Impact.wav      the thud of a collision, played louder the harder the hit
#   Splash.wav      a car going into the water, then the bubbles of it sinking
#   Crash.wav       the heavier crunch of running into traffic
#   Tick.wav        one tick of the reward wheel's pointer passing a segment
#   Coin.wav        the chime of a counter counting up
#   Squeal.wav      tyres sliding (a loop), faded in with the slide
#   Rumble.wav      tyres on gravel or grass (a loop)
#   SensorBeep.wav  one beep of the parking sensor
#   SensorTone.wav  the parking sensor's steady tone (a loop) when an obstacle is very close
# All are mono 16-bit 22050 Hz; the loops close without a click at the seam.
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
readonly CLIPS=(EngineIdle.wav Click.wav Win.wav Lose.wav Impact.wav Splash.wav SensorBeep.wav SensorTone.wav Crash.wav
  Tick.wav Coin.wav Squeal.wav Rumble.wav)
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

# One bubble rising: a short sine gliding up, name, from (Hz), to (Hz), length (s), gap after (s).
bubble() {
  local name=$1 from=$2 to=$3 length=$4 gap=$5
  sx "${NULL1[@]}" "${MONO[@]}" "$work/$name.wav" synth "$length" sine "$from-$to" fade h 0.004 "$length" 0.03 pad 0 "$gap"
}

make_splash() {
  # A noise burst whose top is closed down as the water settles, a trailing fizz, then the car
  # sinking: bubbles rising ever fewer and softer: 2.6 s.
  sx "${NULL1[@]}" "${MONO[@]}" "$work/burst.wav" synth 0.5 whitenoise lowpass 3200 fade h 0.01 0.5 0.45
  sx "${NULL1[@]}" "${MONO[@]}" "$work/fizz.wav" synth 0.8 pinknoise band 1800 1200 fade h 0.05 0.8 0.7 vol 0.4
  bubble b1 380 720 0.06 0.05
  bubble b2 300 640 0.07 0.12
  bubble b3 420 800 0.05 0.08
  bubble b4 260 560 0.08 0.2
  bubble b5 340 700 0.06 0.3
  bubble b6 240 500 0.08 0.25
  sx "$work"/b{1,2,3,4,5,6}.wav "${MONO[@]}" "$work/bubbles.wav" lowpass 1500 vol 0.5
  sx "$work/burst.wav" "$work/fizz.wav" "$work/bubbles.wav" "${MONO[@]}" "$1" gain -n -3
}

make_crash() {
  # A heavy hit: a deep falling thump, a long crunch of noise and a glassy rattle: 0.9 s.
  sx "${NULL3[@]}" "${MONO[@]}" "$1" \
    synth 0.9 sine 80-30 brownnoise whitenoise remix 1v0.8,2v0.6,3v0.12 lowpass 2400 \
    fade h 0.002 0.9 0.75 gain -n -2
}

make_tick() {
  # A dry wooden tick: 18 ms.
  sx "${NULL2[@]}" "${MONO[@]}" "$1" \
    synth 0.018 square 2600 sine 900 remix 1v0.3,2v0.7 highpass 400 fade h 0.0005 0.018 0.016 gain -n -8
}

make_coin() {
  # Two bright bell notes a fifth apart, the second ringing on: 0.35 s.
  note c1 1318.5 2637.0 0.08
  note c2 1975.5 3951.0 0.27
  sx "$work"/c{1,2}.wav "${MONO[@]}" "$1" gain -n -6
}

make_squeal() {
  # Half a second of a tyre's squeal: a high tone wavering by a whole 6 Hz over noise, so the
  # loop closes on a period.
  sx "${NULL2[@]}" "${MONO[@]}" "$work/squeal-raw.wav" \
    synth 1.5 sine 1400 pinknoise remix 1v0.7,2v0.3 band 1400 500 tremolo 6 30
  sx "$work/squeal-raw.wav" "${MONO[@]}" "$1" trim 0.5 0.5 gain -n -6
}

make_rumble() {
  # Half a second of gravel under the tyres: dark noise with a 10 Hz patter; a loop.
  sx "${NULL1[@]}" "${MONO[@]}" "$work/rumble-raw.wav" synth 1.5 brownnoise lowpass 500 tremolo 10 60
  sx "$work/rumble-raw.wav" "${MONO[@]}" "$1" trim 0.5 0.5 gain -n -6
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
make_crash "$target/Crash.wav"
make_tick "$target/Tick.wav"
make_coin "$target/Coin.wav"
make_squeal "$target/Squeal.wav"
make_rumble "$target/Rumble.wav"

sound_script_finish
