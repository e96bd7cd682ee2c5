#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program with the bundled demo
# web application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ ! -x build/out/zelvo ]; then
  cat >&2 <<'MSG'
Zelvo cannot run yet: the players and their engines are built and tested
(bash scripts/test.sh), but the window, the browser and the demo web
application are not written yet, so there is no program to start.
MSG
  exit 2
fi
exec build/out/zelvo
