#!/usr/bin/env bash
# Builds the Debian package in one command: installs what is missing, builds a release tree
# of its own (build-package/, installed under /usr) and makes
# build-package/zelvora_<version>_amd64.deb with CPack.
#
# The package build has a privacy-text passphrase of its own: a fresh build-package/ picks a
# random one, kept in its CMake cache so that rebuilds ship the same. To choose it, put 16
# letters and digits in a file and name it in ZELVORA_PASSPHRASE_FILE (it is read by CMake,
# never passed on a command line). ZELVORA_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh packages

build=build-package
# The optimisation the test suite runs (-O2); CPack strips the debug information.
settings=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
          -DZELVORA_BUILD_TESTS=OFF -DZELVORA_BUILD_BENCH=OFF)
if [[ -n "${ZELVORA_PASSPHRASE_FILE:-}" ]]; then
  settings+=("-DCipher_Passwords_FILE=$(realpath "$ZELVORA_PASSPHRASE_FILE")")
fi
cmake -S . -B "$build" "${settings[@]}" >/dev/null
cmake --build "$build" -j "${ZELVORA_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)
ls "$build"/zelvora_*.deb
