#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given), with both cores:
#   scripts/build.sh [folder] [cmake options...]
# ZELVO_BUILD_TARGET=name builds that target alone (and what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
mkdir -p "$dir"
shift || true
# Builds of the same sources in other folders (sanitizers, developer build)
# share their unchanged objects through ccache when it is there. ccache
# leaves the build folder out of its key only when told to (objects carry
# debug information): the developer build then takes the normal build's
# objects, whose debug information names the normal build's folder.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_NOHASHDIR=true
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" > "$dir/configure.log" 2>&1 \
  || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j2 ${ZELVO_BUILD_TARGET:+--target "$ZELVO_BUILD_TARGET"}
