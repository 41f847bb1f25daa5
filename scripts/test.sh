#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: the default build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then a short run of each fuzz target
# (when clang is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

scripts/setup.sh default
ctest --preset default

scripts/setup.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan

# A short run of every fuzz target when clang is here (the fuzz preset builds with it).
if command -v clang++ >/dev/null 2>&1; then
  FUZZ_SEED=1 scripts/fuzz.sh 5
else
  echo "test: clang++ not found; the fuzz targets are skipped"
fi
