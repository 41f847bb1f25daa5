#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: no display found; running the game headless for 10 seconds instead"
  exec build/zelvora --headless --seconds 10 "$@"
fi
exec build/zelvora "$@"
