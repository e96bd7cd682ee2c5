#!/usr/bin/env bash
# The soak run: builds, makes the test clip, and runs the program under Xvfb
# through the soak page for the given number of cycles (default 300), then
# prints crashes, lost notifications and resident memory.
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-300}
build=${ZELVO_BUILD_DIR:-build}
bash scripts/install-deps.sh
bash scripts/build.sh "$build"
bash tests/support/make_test_media.sh "$build/test-media"
exec python3 tests/soak/soak.py "$build/out/zelvo" "$build/test-media" "$cycles"
