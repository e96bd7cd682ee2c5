#!/usr/bin/env python3
"""A loopback HTTP server for tests of how streams begin and end, made of Python's
standard library alone (and ffmpeg for what it sends live). It answers as the simple
servers of streaming services do: whole files without byte ranges, VOD HLS with an end
of list, an M3U playlist naming a transport stream, an endless transport stream and an
endless radio stream with ICY titles. It counts the requests of every path, so that a
test can tell what a player fetched and how often.

    python3 stream_server.py make FOLDER
        makes the media in FOLDER (skipped when present)
    python3 stream_server.py serve FOLDER
        prints "ready PORT", then reads commands on standard input, one a line:
        "count PATH" is answered "count N", N the GET requests of PATH so far.
        End of input ends the server.

Paths: /<file> serves FOLDER/<file> whole (a Range header is ignored, no Accept-Ranges);
/list.m3u names /short.ts; /endless.ts is an endless live transport stream;
/radio.mp3 an endless mp3 radio stream with ICY titles "Song 1", "Song 2" ... (the title
changes every RADIO_TITLE_SECONDS) when the request asks for them (Icy-MetaData: 1).
"""
import argparse
import os
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ICY_METAINT = 8000
RADIO_TITLE_SECONDS = 2
FFMPEG = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"]
X264 = ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"]


def run(args):
    subprocess.run(FFMPEG + args, check=True)


def make_hls(folder, name, source, seconds, extra=()):
    """A VOD HLS rendition of 1-s segments with an end of list, in folder/name/."""
    out = os.path.join(folder, name)
    os.makedirs(out, exist_ok=True)
    run(["-f", "lavfi", "-i", f"{source}:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
         *X264, "-g", "25", "-keyint_min", "25", "-sc_threshold", "0", *extra,
         "-c:a", "aac", "-b:a", "64k",
         "-f", "hls", "-hls_time", "1", "-hls_list_size", "0", "-hls_playlist_type", "vod",
         "-hls_segment_filename", os.path.join(out, "seg%02d.ts"), os.path.join(out, "index.m3u8")])


def make_switch(folder):
    """switch/index.m3u8: 3 s at 320x180, a discontinuity, then 3 s at 1280x720, and an end."""
    make_hls(folder, "switch_small", "testsrc2=size=320x180:rate=25", 3)
    make_hls(folder, "switch_large", "testsrc2=size=1280x720:rate=25", 3)
    out = os.path.join(folder, "switch")
    os.makedirs(out, exist_ok=True)
    lines = ["#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:1", "#EXT-X-MEDIA-SEQUENCE:0",
             "#EXT-X-PLAYLIST-TYPE:VOD"]
    for part in ("switch_small", "switch_large"):
        if part == "switch_large":
            lines.append("#EXT-X-DISCONTINUITY")
        with open(os.path.join(folder, part, "index.m3u8")) as f:
            entries = [line.strip() for line in f if line.strip()]
        for i, line in enumerate(entries):
            if line.startswith("#EXTINF"):
                lines += [line, f"../{part}/{entries[i + 1]}"]
    lines.append("#EXT-X-ENDLIST")
    with open(os.path.join(out, "index.m3u8"), "w") as f:
        f.write("\n".join(lines) + "\n")


def make_media(folder):
    os.makedirs(folder, exist_ok=True)
    if os.path.exists(os.path.join(folder, "done")):
        return
    # Two seconds of the test pattern with sound, as one transport stream and one Matroska file.
    for name in ("short.ts", "short.mkv"):
        run(["-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2",
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2",
             *X264, "-g", "25", "-c:a", "aac", "-b:a", "64k", os.path.join(folder, name)])
    make_hls(folder, "vod", "testsrc2=size=320x240:rate=25", 3)
    make_switch(folder)
    with open(os.path.join(folder, "done"), "w") as f:
        f.write("made\n")


def live_ffmpeg(kind):
    """An ffmpeg that writes an endless live stream of the kind to its standard output."""
    if kind == "ts":
        args = ["-re", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25",
                "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                *X264, "-g", "25", "-c:a", "aac", "-b:a", "64k", "-f", "mpegts", "pipe:1"]
    else:
        args = ["-re", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                "-c:a", "libmp3lame", "-b:a", "64k", "-f", "mp3", "pipe:1"]
    return subprocess.Popen(FFMPEG + args, stdout=subprocess.PIPE)


def icy_block(title):
    text = f"StreamTitle='{title}';".encode()
    blocks = (len(text) + 15) // 16
    return bytes([blocks]) + text.ljust(blocks * 16, b"\0")


class StreamServer:
    def __init__(self, folder):
        self.folder = os.path.realpath(folder)
        self.lock = threading.Lock()
        self.counts = {}
        self.httpd = None

    def count(self, path):
        with self.lock:
            return self.counts.get(path, 0)

    def start(self):
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split("?")[0]
                with server.lock:
                    server.counts[path] = server.counts.get(path, 0) + 1
                try:
                    if path == "/list.m3u":
                        port = server.httpd.server_address[1]
                        self.send_whole(f"#EXTM3U\n#EXTINF:-1,Short\nhttp://127.0.0.1:{port}/short.ts\n"
                                        .encode(), "audio/x-mpegurl")
                    elif path == "/endless.ts":
                        self.send_live("ts", "video/mp2t", icy=False)
                    elif path == "/radio.mp3":
                        self.send_live("mp3", "audio/mpeg", icy=self.headers.get("Icy-MetaData") == "1")
                    else:
                        self.send_file(path)
                except OSError:
                    self.close_connection = True

            def send_whole(self, body, kind):
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def send_file(self, path):
                # Only files inside the folder; no byte ranges, whatever the request asks.
                full = os.path.realpath(os.path.join(server.folder, path.lstrip("/")))
                if not full.startswith(server.folder + os.sep) or not os.path.isfile(full):
                    self.send_error(404)
                    return
                kinds = {".m3u8": "application/vnd.apple.mpegurl", ".ts": "video/mp2t",
                         ".mkv": "video/x-matroska"}
                with open(full, "rb") as f:
                    body = f.read()
                self.send_whole(body, kinds.get(os.path.splitext(full)[1], "application/octet-stream"))

            def send_live(self, kind, content_type, icy):
                # No length and no end: the stream lasts until the player hangs up.
                self.close_connection = True
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Connection", "close")
                if icy:
                    self.send_header("icy-metaint", str(ICY_METAINT))
                    self.send_header("icy-name", "Loopback Radio")
                self.end_headers()
                ffmpeg = live_ffmpeg(kind)
                try:
                    self.pump(ffmpeg.stdout, icy)
                finally:
                    ffmpeg.kill()
                    ffmpeg.wait()

            def pump(self, source, icy):
                sent = 0
                song = 0
                start = None
                while True:
                    data = source.read(4096 if not icy else ICY_METAINT - sent)
                    if not data:
                        return
                    self.wfile.write(data)
                    if not icy:
                        continue
                    sent += len(data)
                    if sent < ICY_METAINT:
                        continue
                    sent = 0
                    now = time.monotonic()
                    start = start if start is not None else now
                    current = int((now - start) / RADIO_TITLE_SECONDS) + 1
                    if current != song:
                        song = current
                        self.wfile.write(icy_block(f"Song {song}"))
                    else:
                        self.wfile.write(b"\0")

        class Server(ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, request, client_address):
                if not isinstance(sys.exc_info()[1], OSError):
                    super().handle_error(request, client_address)

        self.httpd = Server(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.httpd.serve_forever, kwargs={"poll_interval": 0.05},
                         daemon=True).start()
        return self


def serve_commands(folder):
    server = StreamServer(folder).start()
    print(f"ready {server.httpd.server_address[1]}", flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "count":
            print(f"count {server.count(words[1])}", flush=True)
        elif words:
            print(f"unknown {line.strip()}", flush=True)
    server.httpd.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("action", choices=("make", "serve"))
    parser.add_argument("folder")
    args = parser.parse_args()
    if args.action == "make":
        make_media(args.folder)
    else:
        serve_commands(args.folder)


if __name__ == "__main__":
    main()
