#!/usr/bin/env bash
# Renders the application icon (tools/icons/zelvora.svg) into the hicolor sizes under
# assets/icons/hicolor, where the install and the window take them from.
#   tools/icons/render_icons.sh          writes the PNG files
#   tools/icons/render_icons.sh --check  renders into a scratch folder and fails unless every
#                                        committed PNG is reproduced byte for byte
# Exits 77 (a skip for ctest) when rsvg-convert (librsvg2-bin) is not installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source_svg="$root/tools/icons/zelvora.svg"
committed="$root/assets/icons/hicolor"
name="io.github.zelvora.zelvora"
sizes=(16 32 48 64 128 256 512)

if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "render_icons: rsvg-convert is missing (apt-get install librsvg2-bin); skipped"
  exit 77
fi

render_into() {
  local out="$1" size
  for size in "${sizes[@]}"; do
    mkdir -p "$out/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --format png \
      --output "$out/${size}x${size}/apps/$name.png" "$source_svg"
  done
}

if [[ "${1:-}" == "--check" ]]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  render_into "$scratch"
  status=0
  for size in "${sizes[@]}"; do
    file="${size}x${size}/apps/$name.png"
    if ! cmp -s "$scratch/$file" "$committed/$file"; then
      echo "render_icons: $committed/$file is not what $source_svg renders to; run tools/icons/render_icons.sh"
      status=1
    fi
  done
  exit "$status"
fi

render_into "$committed"
echo "render_icons: wrote ${#sizes[@]} icons under $committed"
