#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: the default build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then a short run of each fuzz target
# (when clang is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Every core runs tests: most cases are short, and the long ones (whole games played through the
# binary) then overlap the rest. ZELVORA_TEST_JOBS sets another count.
jobs="${ZELVORA_TEST_JOBS:-$(nproc)}"

scripts/setup.sh default
ctest --preset default -j "$jobs"

# The generators' checks (label "generators") are Python and shell that the compiled code does
# not touch: the default run proves them, and the asan test preset leaves them out.
scripts/setup.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

# A short run of every fuzz target when clang is here (the fuzz preset builds with it).
if command -v clang++ >/dev/null 2>&1; then
  FUZZ_SEED=1 scripts/fuzz.sh 5
else
  echo "test: clang++ not found; the fuzz targets are skipped"
fi
