#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zelvo opens a window and needs a display: run it from a desktop session," >&2
  echo "or under a virtual one: xvfb-run -a bash scripts/run.sh" >&2
  exit 2
fi
echo "Note: the embedded browser and the demo web application are not built yet;" >&2
echo "the window shows the players' video surfaces only (F11 full screen, F12 on top, Alt menu)." >&2
exec build/out/zelvo
