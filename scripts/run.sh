#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program with its demo page.
# On the first run it also makes the demo channels' media (ffmpeg, about half
# a minute) in <build>/demo-media; a loopback HTTP server serves that folder
# for as long as the program runs, so the HTTP and HLS channels go through
# the network path. ZELVO_BUILD_DIR picks the build folder (default: build).
# Only what the program needs is built (the program, its type library and the
# web files), not the tests.
# Without a display (a server, a container) the program runs on a virtual
# X display of its own, which comes with the dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZELVO_BUILD_DIR:-build}
bash scripts/install-deps.sh
ZELVO_BUILD_TARGET=zelvo bash scripts/build.sh "$build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Zelvo runs on a virtual X display (xvfb-run); stop it with Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

media="$build/demo-media"
bash scripts/make-demo-media.sh "$media"

# A free loopback port: asked of the system, then given to the server.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server --bind 127.0.0.1 "$port" --directory "$media" > "$build/demo-http.log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
python3 - "$port" <<'PY' || { echo "The demo HTTP server did not start; see $build/demo-http.log" >&2; exit 1; }
import sys, time, urllib.request
deadline = time.monotonic() + 15
while True:
    try:
        urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/hls/index.m3u8", timeout=2).read()
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit(1)
        time.sleep(0.1)
PY
bash scripts/make-demo-media.sh "$media" "$build/out/web/channels.js" "http://127.0.0.1:$port"

echo "Demo channels served from $media at http://127.0.0.1:$port/ while Zelvo runs." >&2
status=0
"$build/out/zelvo" || status=$?
exit "$status"
