#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default: 60 s, every target)
# First every saved crash input of tests/fuzz/regressions/<target>/ is replayed once; then the
# target runs from its seed corpus with its dictionary. New inputs it finds stay in
# build-fuzz/corpus/<target>/ (so longer runs build on earlier ones); a crash is written to
# build-fuzz/artifacts/<target>/ and ends the script with a failure. FUZZ_JOBS=N runs N targets at
# once (default 1); FUZZ_SEED sets libFuzzer's seed (default 1, for repeatable short runs).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

all_targets=(scene_loader prefab_loader scene_run input_script text_cipher push_message saved_time options)
seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  if [[ ! -d tests/fuzz/corpus/$target ]]; then
    echo "fuzz: unknown target $target (${all_targets[*]})" >&2
    exit 2
  fi
done

scripts/setup.sh fuzz

bin=build-fuzz/fuzz
results=build-fuzz/fuzz-results
rm -rf "$results"
mkdir -p "$results"

# Replays the saved crash inputs of a target; fails on the first that still crashes.
replay() {
  local target=$1
  shopt -s nullglob
  local inputs=(tests/fuzz/regressions/"$target"/*)
  shopt -u nullglob
  ((${#inputs[@]})) || return 0
  if ! "$bin/zelvora_fuzz_$target" -rss_limit_mb=2048 -timeout=30 "${inputs[@]}" >"$results/$target.replay.log" 2>&1; then
    echo "fuzz: $target: a saved crash input crashes again; see $results/$target.replay.log" >&2
    return 1
  fi
  echo "fuzz: $target: ${#inputs[@]} saved crash inputs replayed"
}

# Runs one target for the given time from its seed corpus and what earlier runs found.
run() {
  local target=$1
  local corpus=build-fuzz/corpus/$target artifacts=build-fuzz/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  replay "$target" || return 1
  local status=0
  "$bin/zelvora_fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" -dict="tests/fuzz/dict/$target.dict" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -seed="${FUZZ_SEED:-1}" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$results/$target.log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$results/$target.log" | tail -1)
  if ((status != 0)); then
    echo "fuzz: $target: CRASH after ${runs:-?} executions; input in $artifacts/, log $results/$target.log" >&2
    echo "fuzz: keep the input as tests/fuzz/regressions/$target/<name> once its cause is fixed" >&2
    return 1
  fi
  echo "fuzz: $target: ${runs:-?} executions in $seconds s, no crash"
}

failed=0
jobs=${FUZZ_JOBS:-1}
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
