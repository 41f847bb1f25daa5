#!/bin/bash
# Times steady frames through the game's own --bench-frames loop for one or more command lines,
# runs interleaved so a busy machine weighs on all alike, and prints each one's medians over the
# runs: the whole frame (simulation + render submission + driver and swap), the submission
# alone, the first frame, the draw calls and the peak resident memory.
#   bench/frame/frame_times.sh [-n RUNS] [-f FRAMES] "BINARY [OPTIONS]"... -- COMMON_OPTIONS...
# e.g. bench/frame/frame_times.sh old/zelvora "build/zelvora --quality high" -- \
#          --headless --scene GamePlay --set CurrentLevel=1 --set CurrentCar=1
set -euo pipefail
runs=5
frames=120
while [ $# -gt 0 ]; do
    case "$1" in
        -n) runs=$2; shift 2 ;;
        -f) frames=$2; shift 2 ;;
        *) break ;;
    esac
done
commands=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do commands+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((run = 0; run < runs; run++)); do
    for i in "${!commands[@]}"; do
        rm -f "$work/prefs.sqlite"
        # shellcheck disable=SC2086  # each command line is split into its binary and options
        /usr/bin/time -f "peak %M" -o "$work/time" ${commands[$i]} --prefs "$work/prefs.sqlite" \
            --bench-frames "$frames" "$@" > "$work/out" 2>&1 || true
        { echo "run $i"; grep '^bench:' "$work/out" || true; cat "$work/time"; } >> "$work/all"
    done
done
python3 - "$work/all" "${commands[@]}" <<'PY'
import re, statistics, sys
runs = {}
current = None
for line in open(sys.argv[1]):
    if line.startswith("run "):
        current = {}
        runs.setdefault(int(line.split()[1]), []).append(current)
        continue
    m = re.search(r"first frame\s+simulation ([\d.]+) ms, render submission ([\d.]+) ms, driver and swap ([\d.]+)", line)
    if m:
        current["first"] = sum(float(v) for v in m.groups())
    for key, name in (("simulation", "simulation"), ("render submission", "submission"), ("driver and swap", "driver")):
        m = re.search(r"bench: " + key + r"\s+median\s+([\d.]+)", line)
        if m:
            current[name] = float(m.group(1))
    m = re.search(r"draw calls median (\d+) max (\d+)", line)
    if m:
        current["draws"] = int(m.group(2))
    m = re.match(r"peak (\d+)", line)
    if m:
        current["peak"] = int(m.group(1)) / 1024
def median(rows, key):
    values = [r[key] for r in rows if key in r]
    return statistics.median(values) if values else float("nan")
for i, command in enumerate(sys.argv[2:]):
    rows = [r for r in runs.get(i, []) if "driver" in r]
    for r in rows:
        r["frame"] = r["simulation"] + r["submission"] + r["driver"]
    print(f"{command}: frame {median(rows, 'frame'):.1f} ms, submission {median(rows, 'submission'):.2f} ms, "
          f"first frame {median(rows, 'first'):.0f} ms, draw calls max {median(rows, 'draws'):.0f}, "
          f"peak {median(rows, 'peak'):.0f} MB ({len(rows)} runs)")
PY
