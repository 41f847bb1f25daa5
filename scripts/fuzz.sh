#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]          (default: 60 s, every target)
#   scripts/fuzz.sh --merge [TARGET...]            minimise the committed seed corpora
# A run starts from the committed corpus tests/fuzz/corpus/<target>/ (seeds, and the inputs of
# past crashes, which are run first of all) with the dictionary tests/fuzz/dict/<target>.dict.
# New inputs it finds stay in build-fuzz/corpus/<target>/, so longer runs build on earlier
# ones; a crash input is written to build-fuzz/artifacts/<target>/ and fails the script.
#   FUZZ_JOBS=N        runs N targets at once (default 1)
#   FUZZ_SEED=N        libFuzzer's seed (default 1, for repeatable short runs)
#   FUZZ_KEEP_GOING=1  goes on after a crash (libFuzzer's fork mode) to collect them all
# --merge keeps, of the committed corpus and what runs found, only the inputs that reach code
# edges no other input reaches (hit counts aside, which keeps the corpus small), and keeps every
# crash input ("regression-*") as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

all_targets=(scene_loader prefab_loader scene_run input_script text_cipher push_message saved_time options model)
mode=run
seconds=60
if [[ ${1:-} == --merge ]]; then
  mode=merge
  shift
elif [[ ${1:-} =~ ^[0-9]+$ ]]; then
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
mkdir -p "$results"

# The number of inputs a finished run executed, from libFuzzer's final statistics (or, in
# fork mode, from its last progress line).
executions() {
  local log=$1 runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [[ -n $runs ]] || runs=$(sed -n 's/^#\([0-9][0-9]*\): cov:.*/\1/p' "$log" | tail -1)
  echo "${runs:-?}"
}

# Runs one target for the given time.
run() {
  local target=$1
  local corpus=build-fuzz/corpus/$target artifacts=build-fuzz/artifacts/$target log=$results/$target.log
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  local extra=()
  [[ ${FUZZ_KEEP_GOING:-0} == 1 ]] && extra=(-fork=1 -ignore_crashes=1)
  local status=0
  "$bin/zelvora_fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" -dict="tests/fuzz/dict/$target.dict" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -seed="${FUZZ_SEED:-1}" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "${extra[@]}" >"$log" 2>&1 || status=$?
  local runs crashes
  runs=$(executions "$log")
  crashes=$(find "$artifacts" -type f | wc -l)
  if ((status != 0 || crashes != 0)); then
    echo "fuzz: $target: $crashes crash input(s) after $runs executions in $artifacts/, log $log" >&2
    echo "fuzz: once fixed, keep each as tests/fuzz/corpus/$target/regression-<what>" >&2
    return 1
  fi
  echo "fuzz: $target: $runs executions in $seconds s, no crash"
}

# Minimises the committed corpus of one target into the inputs that add coverage.
merge() {
  local target=$1
  local committed=tests/fuzz/corpus/$target found=build-fuzz/corpus/$target merged=build-fuzz/merged/$target
  rm -rf "$merged"
  mkdir -p "$merged" "$found"
  # The crash inputs stay whatever they add: they are the regression cases.
  local seeds=build-fuzz/merged/$target.seeds
  rm -rf "$seeds"
  mkdir -p "$seeds"
  find "$committed" -type f ! -name 'regression-*' -exec cp {} "$seeds/" \;
  "$bin/zelvora_fuzz_$target" -merge=1 -use_counters=0 -rss_limit_mb=2048 -timeout=30 "$merged" "$seeds" "$found" \
    >"$results/$target.merge.log" 2>&1
  find "$committed" -type f ! -name 'regression-*' -delete
  cp "$merged"/* "$committed/"
  echo "fuzz: $target: $(find "$committed" -type f | wc -l) inputs, $(du -sk "$committed" | cut -f1) KiB"
}

failed=0
jobs=${FUZZ_JOBS:-1}
pids=()
for target in "${targets[@]}"; do
  "$mode" "$target" &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
