#!/usr/bin/env bash
# The live soak (not part of CI): the program plays a loopback live HLS
# channel under Xvfb with both engines while faults come every few minutes
# (server gone, stall, 404s, slow link, suspend, channel, engine and
# picture-in-picture switches); it reports crashes, the time back to moving
# pictures, "playing" without pictures and resident memory per hour.
#
#   scripts/soak-live.sh                          # 24 hours compressed into about 2
#   scripts/soak-live.sh --hours 24 --real        # the whole 24 hours in real time
#   scripts/soak-live.sh --program /path/zelvo --out /tmp/soak-out --env MALLOC_ARENA_MAX=2
#
# Without --program it builds the developer build (build-dev/) and soaks
# that. Other options: python3 tools/soak/soak_live.py --help.
set -euo pipefail
cd "$(dirname "$0")/.."
given_program=no
for argument in "$@"; do
  case $argument in
    --program | --program=*) given_program=yes ;;
  esac
done
if [ "$given_program" = no ]; then
  ZELVO_BUILD_TARGET=zelvo bash scripts/build.sh build-dev -DZELVO_DEVELOPER_BUILD=ON
fi
exec python3 tools/soak/soak_live.py "$@"
