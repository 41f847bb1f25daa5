#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones) and builds the
# given CMake preset (default: "default"). Used by play.sh, test.sh, package.sh and fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libssl-dev libmcrypt-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core python3 python3-pil python3-numpy sox blender
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  librsvg2-bin desktop-file-utils appstream strace file dpkg-dev
)
# The clang build needs clang; the fuzz targets also its libFuzzer and sanitizer runtimes.
case $preset in
  clang) PACKAGES+=(clang) ;;
  fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
esac

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -q
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  else
    echo "setup: these packages are missing; install them as root and run again:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# "packages": install the packages only (scripts/package.sh builds a tree of its own).
[[ "$preset" == packages ]] && exit 0
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
