#!/usr/bin/env bash
# Builds what the benchmarks need (Release, in build-bench/ or $ZELVO_BENCH_BUILD),
# makes the 720p and 1080p clips once, and runs every benchmark under Xvfb
# (playback also under a headless Weston), printing one
# markdown table (kept in <build>/bench-table.md, every figure in
# <build>/bench-results.json). Figures only: no figure makes this fail.
# Arguments go to bench/driver.py, e.g. --only host,dispatch or --seconds 10.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZELVO_BENCH_BUILD:-build-bench}

bash scripts/install-deps.sh
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCH=ON \
  > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 > "$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }

# 60 s of 1280x720 h264 at 30 fps with AAC stereo: longer than any window measured.
clip="$build/bench-media/clip-720p.mp4"
if [ ! -s "$clip" ]; then
  mkdir -p "$(dirname "$clip")"
  echo "Making the 720p clip (once)..." >&2
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=60" \
    -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=48000:duration=60" \
    -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -b:v 3000k -c:a aac -b:a 128k \
    "$clip.tmp.mp4"
  mv "$clip.tmp.mp4" "$clip"
fi

# The same minute at 1920x1080, for the full-HD row.
clip_1080="$build/bench-media/clip-1080p.mp4"
if [ ! -s "$clip_1080" ]; then
  echo "Making the 1080p clip (once)..." >&2
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=60" \
    -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=48000:duration=60" \
    -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p -b:v 6000k -c:a aac -b:a 128k \
    "$clip_1080.tmp.mp4"
  mv "$clip_1080.tmp.mp4" "$clip_1080"
fi

# Two live HLS channels at 720p for the zapping rows, served on the loopback interface by the driver.
channels="$build/bench-media/hls"
echo "Making the live channels (once)..." >&2
python3 tests/support/hls_server.py make "$channels" --size 1280x720 --seconds 60

python3 bench/driver.py "$build" "$clip" --clip-1080 "$clip_1080" --channels "$channels" \
  --json "$build/bench-results.json" "$@" \
  | tee "$build/bench-table.md"
