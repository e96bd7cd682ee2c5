#!/usr/bin/env bash
# Makes the demo channels' media in the given folder:
#   test-pattern.mkv  1280x720 h264 at 25 fps, two audio tracks (English, Deutsch)
#                     and two subtitle tracks (English, Français)
#   aurora.mp4        960x540 h264 at 30 fps, one audio track
#   hls/index.m3u8    the test pattern again as HLS, for playing over HTTP
# Idempotent: a finished folder is left alone and the script returns at once.
# ZELVO_DEMO_SECONDS shortens the clips (tests use it); the default is 60.
#
# With two more arguments it also writes the page's channel list:
#   make-demo-media.sh FOLDER CHANNELS_JS HTTP_BASE
# where HTTP_BASE (e.g. http://127.0.0.1:8123) is a server of FOLDER.
set -euo pipefail
out=${1:?usage: make-demo-media.sh OUTPUT_FOLDER [CHANNELS_JS HTTP_BASE]}
channels_js=${2:-}
http_base=${3:-}
if [ -n "$channels_js" ] && [ -z "$http_base" ]; then
  echo "make-demo-media.sh: a channel list needs the address of the folder's HTTP server" >&2
  exit 2
fi
seconds=${ZELVO_DEMO_SECONDS:-60}
stamp=".made-v2"

mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -n "$channels_js" ]; then
  mkdir -p "$(dirname "$channels_js")"
  channels_js="$(cd "$(dirname "$channels_js")" && pwd)/$(basename "$channels_js")"
fi

# The list the page shows. Local files go as file:// addresses, which both
# engines accept; the last channel points at a port nothing listens on.
write_channels() {
  [ -n "$channels_js" ] || return 0
  python3 - "$out" "$channels_js" "$http_base" <<'PY'
import json, pathlib, sys
folder, target, base = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3].rstrip("/")
channels = [
    {"name": "Test pattern", "url": (folder / "test-pattern.mkv").as_uri(),
     "description": "1280×720, 25 fps · two audio tracks, two subtitle tracks · local file"},
    {"name": "Aurora", "url": (folder / "aurora.mp4").as_uri(),
     "description": "960×540, 30 fps · local file"},
    {"name": "Test pattern over HLS", "url": base + "/hls/index.m3u8",
     "description": "HLS from the loopback HTTP server"},
    {"name": "Aurora over HTTP", "url": base + "/aurora.mp4",
     "description": "One file from the loopback HTTP server"},
    {"name": "Offline channel", "url": "http://127.0.0.1:9/offline/index.m3u8",
     "description": "Nothing answers here: shows how a failed stream looks"},
]
text = ("// Written by scripts/make-demo-media.sh for this run; the page reads it.\n"
        "window.ZELVO_CHANNELS = " + json.dumps(channels, indent=2, ensure_ascii=True) + ";\n")
tmp = target + ".tmp"
with open(tmp, "w", encoding="utf-8") as f:
    f.write(text)
pathlib.Path(tmp).replace(target)
PY
}

cd "$out"
# Media made by the first version had an aurora clip of random colours.
if [ -f .made-v1 ]; then
  rm -f .made-v1 aurora.mp4
fi
if [ -f "$stamp" ] && [ -s test-pattern.mkv ] && [ -s aurora.mp4 ] && [ -s hls/index.m3u8 ]; then
  write_channels
  exit 0
fi
command -v ffmpeg > /dev/null || { echo "make-demo-media.sh: ffmpeg is needed" >&2; exit 1; }
rm -f "$stamp"
echo "Making the demo media in $out (once)..." >&2

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# One cue every five seconds, so a switch of subtitle track shows at once.
subtitles() {
  local label=$1 file=$2 t=0 n=1
  : > "$file"
  while [ "$t" -lt "$seconds" ]; do
    local end=$((t + 5))
    [ "$end" -gt "$seconds" ] && end=$seconds
    printf '%d\n00:%02d:%02d,000 --> 00:%02d:%02d,000\n%s %d:%02d\n\n' \
      "$n" $((t / 60)) $((t % 60)) $((end / 60)) $((end % 60)) "$label" $((t / 60)) $((t % 60)) >> "$file"
    t=$end
    n=$((n + 1))
  done
}

if [ ! -s test-pattern.mkv ]; then
  subtitles "English subtitle at" subs-en.srt
  subtitles "Sous-titre français à" subs-fr.srt
  ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=$seconds" \
     -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=48000:duration=$seconds" \
     -f lavfi -i "sine=frequency=660:beep_factor=2:sample_rate=48000:duration=$seconds" \
     -i subs-en.srt -i subs-fr.srt \
     -map 0:v -map 1:a -map 2:a -map 3:s -map 4:s \
     -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -b:v 1500k \
     -c:a aac -b:a 96k -c:s srt \
     -metadata title="Zelvo test pattern" \
     -metadata:s:a:0 language=eng -metadata:s:a:0 title=English \
     -metadata:s:a:1 language=ger -metadata:s:a:1 title=Deutsch \
     -metadata:s:s:0 language=eng -metadata:s:s:0 title=English \
     -metadata:s:s:1 language=fre -metadata:s:s:1 title="Français" \
     test-pattern.tmp.mkv
  mv test-pattern.tmp.mkv test-pattern.mkv
  rm -f subs-en.srt subs-fr.srt
fi

if [ ! -s aurora.mp4 ]; then
  # Moving colour bands with a game of life over them: the whole picture moves.
  # Colours and seeds are fixed: left to chance, the bands came out nearly
  # black now and then, and the clip must look the same on every machine.
  ff -f lavfi -i "gradients=s=960x540:r=30:d=$seconds:speed=0.02:n=4:c0=#1fa37a:c1=#3fd0c9:c2=#7b6cf0:c3=#e05fb0:seed=7" \
     -f lavfi -i "life=s=240x135:r=30:mold=10:ratio=0.1:life_color=#ffcc33:seed=7,scale=960x540:flags=neighbor" \
     -f lavfi -i "sine=frequency=330:beep_factor=3:sample_rate=48000:duration=$seconds" \
     -filter_complex "[0:v]format=gbrp[bands];[1:v]format=gbrp[life];[bands][life]blend=all_mode=screen:shortest=1,format=yuv420p[v]" \
     -map "[v]" -map 2:a -t "$seconds" \
     -c:v libx264 -preset veryfast -g 60 -b:v 1200k -c:a aac -b:a 96k \
     -metadata title="Aurora" -metadata:s:a:0 language=eng -metadata:s:a:0 title=Tones \
     -movflags +faststart aurora.tmp.mp4
  mv aurora.tmp.mp4 aurora.mp4
fi

if [ ! -s hls/index.m3u8 ]; then
  rm -rf hls hls.tmp
  mkdir hls.tmp
  ff -i test-pattern.mkv -map 0:v -map 0:a -c copy \
     -f hls -hls_time 4 -hls_playlist_type vod \
     -hls_segment_filename hls.tmp/segment%03d.ts hls.tmp/index.m3u8
  mv hls.tmp hls
fi

touch "$stamp"
write_channels
