#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display found; the demo driver plays every level headless instead"
  # A store of its own, so the demo leaves the player's saved progress alone.
  demo=$(mktemp -d)
  trap 'rm -rf "$demo"' EXIT
  # Only the driver's result lines and any error line are shown.
  build/zelvora --headless --autoplay all --prefs "$demo/prefs.sqlite" --data-dir "$demo" "$@" 2>&1 |
    sed -n -e 's/^info \(autoplay: .*\)/\1/p' -e '/^error /p'
  exit "${PIPESTATUS[0]}"
fi
exec build/zelvora "$@"
