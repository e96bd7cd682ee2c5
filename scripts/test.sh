#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the normal build, then
# the unit and engine tests under AddressSanitizer (with leak checking) and
# the engine-thread tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=suppressions=$root/tests/sanitizer/tsan.supp:halt_on_error=1:second_deadlock_stack=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== build and test"
bash scripts/build.sh build
ctest --test-dir build -j2 --output-on-failure

echo "== developer build: the program alone and its end-to-end test"
ZELVO_BUILD_TARGET=zelvo bash scripts/build.sh build-dev -DZELVO_DEVELOPER_BUILD=ON
ctest --test-dir build-dev -R '^e2e_developer_(build|handover)$' --output-on-failure

echo "== AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer"
bash scripts/build.sh build-asan -DZELVO_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-asan -j2 --output-on-failure \
  -L 'zelvo_(unit|mpv|vlc|settings|failure|shell|com|bridge|desktop)_tests'

echo "== ThreadSanitizer"
bash scripts/build.sh build-tsan -DZELVO_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-tsan -j2 --output-on-failure -L 'zelvo_(mpv|vlc|shell|unit)_tests' \
  -R 'MpvEngineTest|MpvEventLoop|VlcEngineTest|VlcVideo|PageScripts|VideoSurface|Stalled|LiveStream'
