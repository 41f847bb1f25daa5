#!/bin/bash
# Times a windowed start of the game from outside: process start to the first frame on screen,
# and first frame to process end (the exit), over N runs each of one or more binaries, runs
# interleaved so a busy machine weighs on all alike. Prints each binary's medians in ms.
#   bench/startup/startup_times.sh [-n RUNS] BINARY... -- GAME_OPTIONS...
# The window is SDL's offscreen one (EGL, no display needed); the game runs one frame.
set -euo pipefail
runs=7
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
binaries=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do binaries+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/frame_clock.so" "$here/frame_clock.c" -ldl
for ((run = 0; run < runs; run++)); do
    for i in "${!binaries[@]}"; do
        rm -f "$work/prefs.sqlite"
        start=$(date +%s%N)
        out=$(env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen LD_PRELOAD="$work/frame_clock.so" \
              "${binaries[$i]}" --frames 1 --prefs "$work/prefs.sqlite" "$@" 2>&1 || true)
        end=$(date +%s%N)
        first=$(echo "$out" | awk '/frame_clock: first frame/ {print $4}')
        echo "$i $start $first $end" >> "$work/times"
    done
done
python3 - "$work/times" "${binaries[@]}" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
for i, binary in enumerate(sys.argv[2:]):
    mine = [r for r in rows if int(r[0]) == i and len(r) == 4]
    first = [(float(r[2]) - int(r[1]) / 1e9) * 1000 for r in mine]
    exit_ = [(int(r[3]) / 1e9 - float(r[2])) * 1000 for r in mine]
    print(f"{binary}: first frame {statistics.median(first):.0f} ms, after it to exit {statistics.median(exit_):.0f} ms ({len(mine)} runs)")
PY
