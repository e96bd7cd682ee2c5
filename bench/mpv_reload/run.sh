#!/bin/bash
# A bare libmpv handle reopening a loopback live HLS channel, with the program's
# mpv options, under glibc's default malloc thresholds and under the fixed ones
# the program sets before mpv's first load (player/mpv/mpv_stream_load.cpp).
#
#   bash bench/mpv_reload/run.sh [--out DIR] [harness arguments...]
#   e.g. bash bench/mpv_reload/run.sh --loads 60 --every 20 --die-every 2
#
# Needs libmpv-dev, ffmpeg and python3 (scripts/install-deps.sh installs them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${TMPDIR:-/tmp}/zelvo-mpv-reload"
if [[ "${1:-}" == "--out" ]]; then
  out="$2"
  shift 2
fi
mkdir -p "$out"

g++ -std=c++20 -O2 -g -Wall -Wextra -o "$out/bare_mpv_reload" "$here/bare_mpv_reload.cpp" \
  $(pkg-config --cflags --libs mpv) -pthread
python3 "$root/tests/support/hls_server.py" make "$out/hls" --size 320x240 --seconds 120 >&2

# The main player's options as buildMpvCoreOptions gives them (ao and vo are the harness's).
options=(tls-verify=yes tls-ca-file=/etc/ssl/certs/ca-certificates.crt vf=bwdif=deint=interlaced
         cache=yes demuxer-lavf-o=reconnect=1,reconnect_streamed=1,reconnect_delay_max=5
         hr-seek=no demuxer-readahead-secs=1 cache-secs=1 hwdec=no keepaspect=yes)
arguments=(--server "$root/tests/support/hls_server.py" --media "$out/hls" --render)
for option in "${options[@]}"; do arguments+=(--option "$option"); done

echo "== glibc's sliding thresholds (the default)"
"$out/bare_mpv_reload" "${arguments[@]}" "$@"
echo "== thresholds fixed at 128 KiB"
GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072 \
  "$out/bare_mpv_reload" "${arguments[@]}" "$@"
