#!/usr/bin/env bash
# Writes the gameplay scene's sounds with sox:
#   Typing.wav     key clicks played while the mission briefing is typed out
#   TimeAlert.wav  the alarm beep of the countdown's last seconds
#   Lifter.wav     the motor hum of the car lifter
#   Rain.wav       rain of the storm levels
#   Wind.wav       the wind over the open country (the ambience)
#   Thunder.wav    a distant roll of thunder after a lightning flash (played once)
# All are mono 16-bit 22050 Hz; every one but the thunder loops without a click at the seam.
#
# Usage: tools/make_world_sounds.sh [--check] [OUTPUT_DIR]
#   OUTPUT_DIR defaults to assets/prefabs/world/sounds in this repository.
#   --check writes into a temporary folder and compares with OUTPUT_DIR instead:
#   exit 1 (naming the files) when any differs, 0 when all are equal.
# Beside the clips it writes GENERATED.md, the list of the files this script makes.
# Exit 2 when the arguments are wrong, 77 when sox is missing (the test suite then skips).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly ROOT
readonly TOOL=tools/make_world_sounds.sh
readonly CLIPS=(Typing.wav TimeAlert.wav Lifter.wav Rain.wav Wind.wav Thunder.wav)
readonly DEFAULT_OUTPUT="$ROOT/assets/prefabs/world/sounds"
# shellcheck source=tools/soundscript.sh
source "$ROOT/tools/soundscript.sh"

sound_script_start "$@"

# One key stroke: a bright noise tick (the key cap hitting the frame) over a short low
# "thock" (the key bottoming out), then a softer, shorter tick as the key comes back up,
# padded with silence to the stroke's length. Arguments: name, tick centre (Hz), thock
# start and end pitch (Hz), release delay (s), stroke length (s).
key_stroke() {
  local name=$1 centre=$2 thock_from=$3 thock_to=$4 release=$5 length=$6
  local bandwidth=$((centre / 2))
  sx "${NULL1[@]}" "${MONO[@]}" "$work/$name-tick.wav" \
    synth 0.045 whitenoise band "$centre" "$bandwidth" highpass 900 fade l 0.0006 0.045 0.044
  sx "${NULL1[@]}" "${MONO[@]}" "$work/$name-thock.wav" \
    synth 0.05 sine "$thock_from-$thock_to" fade h 0.001 0.05 0.045 vol 0.55
  sx "${NULL1[@]}" "${MONO[@]}" "$work/$name-up.wav" \
    synth 0.025 whitenoise band "$((centre + 700))" "$bandwidth" highpass 1200 fade l 0.0005 0.025 0.024 \
    vol 0.35 pad "$release"
  # -m scales every input by 1/3; the final gain -n sets the level.
  sx -m "$work/$name-tick.wav" "$work/$name-thock.wav" "$work/$name-up.wav" "${MONO[@]}" "$work/$name-raw.wav"
  # Cut to the exact stroke length so each stroke ends in silence before the next.
  sx "$work/$name-raw.wav" "${MONO[@]}" "$work/$name.wav" pad 0 "$length" trim 0 "$length"
}

make_typing() {
  # Four strokes of slightly different keys and rhythm (0.13-0.18 s each) so the loop
  # reads as someone typing rather than one key repeating.
  key_stroke k1 3200 190 120 0.062 0.150
  key_stroke k2 2700 170 110 0.071 0.172
  key_stroke k3 3600 210 135 0.055 0.131
  key_stroke k4 2950 180 115 0.066 0.163
  sx "$work"/k{1,2,3,4}.wav "${MONO[@]}" "$1" gain -n -4
}

make_time_alert() {
  # A 0.22 s beep then 0.28 s of quiet. 1000 Hz and its odd harmonics fit whole periods
  # into the beep, and 4 ms fades keep the on and off edges from clicking.
  sx "${NULL3[@]}" "${MONO[@]}" "$1" \
    synth 0.22 square 1000 sine 1000 sine 3000 remix 1v0.12,2v0.7,3v0.18 \
    lowpass 5000 fade h 0.004 0.22 0.004 pad 0 0.28 gain -n -4
}

make_lifter() {
  # 1.5 s of motor hum. Every tone makes a whole number of periods in 1.5 s (frequency
  # times 1.5 is an integer), so the tone part repeats seamlessly; 100 Hz against 102 Hz
  # beats three times per loop for the slow wobble of a loaded motor.
  local length=1.5 blend=0.15
  sx "${NULL6[@]}" "${MONO[@]}" "$work/hum.wav" \
    synth "$length" sine 100 sine 102 sine 200 sine 300 square 50 sine 1240 \
    remix 1v0.30,2v0.22,3v0.20,4v0.12,5v0.05,6v0.025
  # Filtered noise for the hydraulic hiss. Noise has no period, so the loop is closed by
  # cross-fading its first `blend` seconds into its end (quarter-sine fades keep the
  # power of uncorrelated noise even), so the end runs into the start.
  # The first 0.1 s is dropped so the filters have settled.
  local noise_length
  noise_length=$(awk -v l="$length" -v b="$blend" 'BEGIN { printf "%.3f", l + b + 0.1 }')
  sx "${NULL1[@]}" "${MONO[@]}" "$work/noise.wav" \
    synth "$noise_length" brownnoise highpass 120 lowpass 1800 trim 0.1
  noise_loop "$work/noise.wav" "$work/noise-loop.wav" "$length" "$blend" vol 0.18
  sx -m "$work/hum.wav" "$work/noise-loop.wav" "${MONO[@]}" "$1" gain -n -5
}

# Closes a loop of noise, which has no period: the first `blend` seconds of the input are
# cross-faded into the stretch after `length` (quarter-sine fades keep the power of
# uncorrelated noise even), so the end runs into the start. The input holds at least
# length + blend seconds. Arguments: input, output, length (s), blend (s), then any effects
# for the last pass.
noise_loop() {
  local in=$1 out=$2 length=$3 blend=$4
  shift 4
  sx "$in" "${MONO[@]}" "$work/loop-head.wav" trim 0 "$blend" fade q "$blend"
  sx "$in" "${MONO[@]}" "$work/loop-body.wav" trim "$blend" "=$length"
  sx "$in" "${MONO[@]}" "$work/loop-tail.wav" trim "$length" "$blend" fade q 0 "$blend" "$blend"
  # -v 1 on each input: a plain -m would halve both.
  sx -m -v 1 "$work/loop-head.wav" -v 1 "$work/loop-tail.wav" "${MONO[@]}" "$work/loop-seam.wav"
  sx "$work/loop-body.wav" "$work/loop-seam.wav" "${MONO[@]}" "$out" "$@"
}


make_rain() {
  # Steady rain: bright hiss with a patter of drops (a fast tremolo); a 3 s loop, the first
  # second dropped so the filters have settled.
  sx "${NULL2[@]}" "${MONO[@]}" "$work/rain.wav" \
    synth 4.5 whitenoise pinknoise remix 1v0.5,2v0.5 highpass 600 lowpass 7000 tremolo 23 25 trim 1
  noise_loop "$work/rain.wav" "$1" 3 0.5 gain -n -6
}

make_wind() {
  # Wind: dark noise swelling slowly (a 0.5 Hz tremolo, whole periods in 4 s); a 4 s loop.
  sx "${NULL1[@]}" "${MONO[@]}" "$work/wind.wav" synth 5.5 brownnoise band 350 300 tremolo 0.5 50 trim 1
  noise_loop "$work/wind.wav" "$1" 4 0.5 gain -n -6
}

make_thunder() {
  # A crack softened by distance and a long roll dying away: 3.5 s.
  sx "${NULL1[@]}" "${MONO[@]}" "$work/crack.wav" synth 0.4 brownnoise lowpass 900 fade h 0.01 0.4 0.3
  sx "${NULL1[@]}" "${MONO[@]}" "$work/roll.wav" synth 3.1 brownnoise lowpass 250 tremolo 3 40 fade h 0.3 3.1 2.6
  sx "$work/crack.wav" "$work/roll.wav" "${MONO[@]}" "$1" gain -n -2
}

make_typing "$target/Typing.wav"
make_time_alert "$target/TimeAlert.wav"
make_lifter "$target/Lifter.wav"
make_rain "$target/Rain.wav"
make_wind "$target/Wind.wav"
make_thunder "$target/Thunder.wav"

sound_script_finish
