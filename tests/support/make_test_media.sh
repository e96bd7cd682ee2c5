#!/usr/bin/env bash
# Makes the media the engine tests play: known size and frame rate, two
# audio tracks (one with language and title, one with language only) and a
# subtitle track. Skips the work when the files are already there.
set -euo pipefail
out=${1:?usage: make_test_media.sh OUTPUT_DIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$out"

clip=clip.mkv
if [ ! -s "$clip" ]; then
  cat > subs.srt <<'SRT'
1
00:00:00,000 --> 00:00:04,000
First subtitle

2
00:00:04,000 --> 00:00:08,000
Second subtitle
SRT
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=320x240:rate=25:duration=8" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=8" \
    -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=8" \
    -i subs.srt \
    -map 0:v -map 1:a -map 2:a -map 3:s \
    -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -b:v 400k \
    -c:a aac -b:a 96k -ac:a:1 1 \
    -c:s srt \
    -metadata:s:a:0 language=eng -metadata:s:a:0 title=English \
    -metadata:s:a:1 language=rus \
    -metadata:s:s:0 language=eng -metadata:s:s:0 title=Subtitles \
    "$clip.tmp.mkv"
  mv "$clip.tmp.mkv" "$clip"
fi
# Two minutes at a small size with a container title: long enough for the
# desktop tests to pause, seek and stop it before it ends.
long=long.mkv
if [ ! -s "$long" ]; then
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=160x120:rate=10:duration=120" \
    -f lavfi -i "sine=frequency=330:sample_rate=48000:duration=120" \
    -c:v libx264 -preset ultrafast -g 20 -pix_fmt yuv420p -b:v 100k \
    -c:a aac -b:a 48k \
    -metadata title="Zelvo Test Clip" \
    "$long.tmp.mkv"
  mv "$long.tmp.mkv" "$long"
fi

# Two live channels for the loopback HLS server (tests/support/hls_server.py).
python3 "$here/hls_server.py" make "$out/hls" --size 320x240 --seconds 60 >&2
# Whole files, VOD HLS and a resolution switch for the loopback stream server (tests/support/stream_server.py).
python3 "$here/stream_server.py" make "$out/streams" >&2
# Deinterlacing: bars moving 8 pixels a field, woven into top-field-first
# 576i frames marked interlaced (they comb when shown as they are); and
# progressive one-pixel stripes that invert each frame, which a
# deinterlacer taking them for fields would blur to grey.
if [ ! -s interlaced.ts ]; then
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "color=black:size=720x576:rate=50:duration=10,format=gray,geq=lum='255*mod(floor((X+8*N)/16),2)',format=yuv420p,interlace=scan=tff" \
    -c:v mpeg2video -q:v 2 -flags +ildct+ilme -top 1 -r 25 interlaced.tmp.ts
  mv interlaced.tmp.ts interlaced.ts
fi
if [ ! -s stripes.mkv ]; then
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "color=black:size=720x576:rate=25:duration=10,format=gray,geq=lum='255*mod(Y+N,2)',format=yuv420p" \
    -c:v libx264 -preset ultrafast -qp 0 stripes.tmp.mkv
  mv stripes.tmp.mkv stripes.mkv
fi
echo "$out/$clip"
