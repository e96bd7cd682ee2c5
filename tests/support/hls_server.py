#!/usr/bin/env python3
"""A live HLS server on the loopback interface for tests and benchmarks, made of
Python's standard library alone. It serves channels (folders of numbered MPEG-TS
segments made with ffmpeg) as live streams: each channel's playlist is a sliding
window over its segments that moves on with the wall clock, wrapping round with
a discontinuity. On command it dies (the listening socket and every connection
close, so players get "connection refused"), returns on the same port, stalls
(playlists still answer, segment bodies stop after their first bytes) and
serves again, or lets new requests flow while the stalled answers hang for good
(a connection that died without a word, as after a suspend).

    python3 hls_server.py make FOLDER [--size 320x240] [--seconds 120] [--colours red,blue]
        makes one channel per colour in FOLDER/<colour>/ (skipped when present)
    python3 hls_server.py serve FOLDER
        prints "ready PORT", then reads commands on standard input, one a line:
        die, return, stall, serve, flow; each is answered "ok COMMAND" once done;
        "held" is answered "held N", N the segment answers stalled right now.
        End of input ends the server.

Channel addresses: http://127.0.0.1:PORT/<colour>/index.m3u8.
"""
import argparse
import os
import socket
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SEGMENT_SECONDS = 1
WINDOW = 4  # segments in each live playlist
STALLED_BYTES = 188 * 8  # what a stalled segment sends before it stops (whole transport packets)


def make_channels(folder, size="320x240", seconds=120, colours=("red", "blue"), rate=25):
    """One live channel per colour: the test pattern with a band of the colour across its top quarter,
    so that a picture tells which channel it shows, and a tone."""
    for colour in colours:
        out = os.path.join(folder, colour)
        if os.path.exists(os.path.join(out, "done")):
            continue
        os.makedirs(out, exist_ok=True)
        subprocess.run([
            "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
            "-f", "lavfi", "-i", f"testsrc2=size={size}:rate={rate}:duration={seconds}",
            "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
            "-vf", f"drawbox=x=0:y=0:w=iw:h=ih/4:color={colour}:t=fill",
            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
            "-g", str(rate * SEGMENT_SECONDS), "-keyint_min", str(rate * SEGMENT_SECONDS), "-sc_threshold", "0",
            "-c:a", "aac", "-b:a", "64k",
            "-f", "hls", "-hls_time", str(SEGMENT_SECONDS), "-hls_list_size", "0",
            "-hls_segment_filename", os.path.join(out, "seg%04d.ts"), os.path.join(out, "all.m3u8")],
            check=True)
        with open(os.path.join(out, "done"), "w") as f:
            f.write("made\n")


class Channels:
    """The segments of each channel folder, and each channel's live window at a moment."""

    def __init__(self, folder):
        self.folder = folder
        self.started = time.monotonic()
        self.segments = {}
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isdir(path):
                files = sorted(f for f in os.listdir(path) if f.endswith(".ts"))
                if files:
                    self.segments[name] = files

    def playlist(self, channel):
        files = self.segments.get(channel)
        if not files:
            return None
        # The newest segment is the one the clock is in; the window ends there.
        newest = int((time.monotonic() - self.started) / SEGMENT_SECONDS) + WINDOW
        first = newest - WINDOW + 1
        lines = ["#EXTM3U", "#EXT-X-VERSION:3", f"#EXT-X-TARGETDURATION:{SEGMENT_SECONDS}",
                 f"#EXT-X-MEDIA-SEQUENCE:{first}", f"#EXT-X-DISCONTINUITY-SEQUENCE:{first // len(files)}"]
        for sequence in range(first, newest + 1):
            if sequence % len(files) == 0 and sequence != first:
                lines.append("#EXT-X-DISCONTINUITY")
            lines.append(f"#EXTINF:{SEGMENT_SECONDS:.3f},")
            lines.append(f"{sequence}.ts")
        return ("\n".join(lines) + "\n").encode()

    def segment(self, channel, sequence):
        files = self.segments.get(channel)
        if not files:
            return None
        with open(os.path.join(self.folder, channel, files[sequence % len(files)]), "rb") as f:
            return f.read()


class HlsServer:
    """The server in this process: start(), then die(), revive(), stall(), serve(); close() at the end."""

    def __init__(self, folder, port=0):
        self.channels = Channels(folder)
        self.port = port
        self.lock = threading.Lock()
        self.connections = set()
        self.flowing = threading.Event()
        self.flowing.set()
        self.hanging = []  # the gates of answers left stalled by flow(), opened only at the end
        self.httpd = None
        self.thread = None
        self.requests = []  # (path, time) of every request, for tests that look at what players asked
        self.held = 0  # segment answers stalled right now

    def url(self, channel):
        return f"http://127.0.0.1:{self.port}/{channel}/index.m3u8"

    def start(self):
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def setup(self):
                super().setup()
                with server.lock:
                    server.connections.add(self.connection)

            def finish(self):
                with server.lock:
                    server.connections.discard(self.connection)
                try:
                    super().finish()
                except OSError:
                    pass

            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests.append((self.path, time.monotonic()))
                parts = self.path.split("?")[0].strip("/").split("/")
                body, kind, stall = None, "application/vnd.apple.mpegurl", False
                if len(parts) == 2 and parts[1] == "index.m3u8":
                    body = server.channels.playlist(parts[0])
                elif len(parts) == 2 and parts[1].endswith(".ts") and parts[1][:-3].isdigit():
                    body, kind = server.channels.segment(parts[0], int(parts[1][:-3])), "video/mp2t"
                    gate = server.flowing
                    stall = not gate.is_set()
                if body is None:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                try:
                    if stall:
                        self.wfile.write(body[:STALLED_BYTES])
                        self.wfile.flush()
                        with server.lock:
                            server.held += 1
                        try:
                            gate.wait()
                        finally:
                            with server.lock:
                                server.held -= 1
                        body = body[STALLED_BYTES:]
                    self.wfile.write(body)
                except OSError:
                    self.close_connection = True

        class Server(ThreadingHTTPServer):
            allow_reuse_address = True
            daemon_threads = True

            def handle_error(self, request, client_address):
                # Players drop connections all the time; a cut connection is no news.
                if not isinstance(sys.exc_info()[1], OSError):
                    super().handle_error(request, client_address)

        self.httpd = Server(("127.0.0.1", self.port), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True)
        self.thread.start()
        return self

    def die(self):
        """The server goes away: nothing listens, every open connection is cut."""
        if not self.httpd:
            return
        self.httpd.shutdown()
        self.httpd.server_close()
        self.httpd = None
        with self.lock:
            connections = list(self.connections)
        for connection in connections:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        # A stalled answer still waiting gives up its connection now.
        self.flowing.set()
        for gate in self.hanging:
            gate.set()

    def revive(self):
        """Back on the same port."""
        if self.httpd:
            return
        self.flowing.set()
        deadline = time.monotonic() + 30
        while True:
            try:
                return self.start()
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def stall(self):
        self.flowing.clear()

    def serve(self):
        self.flowing.set()

    def flow(self):
        """New requests are answered in full; the answers stalled so far never go on."""
        self.hanging.append(self.flowing)
        self.flowing = threading.Event()
        self.flowing.set()

    def close(self):
        self.die()


def serve_commands(folder):
    server = HlsServer(folder).start()
    print(f"ready {server.port}", flush=True)
    actions = {"die": server.die, "return": server.revive, "stall": server.stall, "serve": server.serve,
               "flow": server.flow}
    for line in sys.stdin:
        command = line.strip()
        if command == "held":
            with server.lock:
                print(f"held {server.held}", flush=True)
        elif command in actions:
            actions[command]()
            print(f"ok {command}", flush=True)
        elif command:
            print(f"unknown {command}", flush=True)
    server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="action", required=True)
    make = sub.add_parser("make")
    make.add_argument("folder")
    make.add_argument("--size", default="320x240")
    make.add_argument("--seconds", type=int, default=120)
    make.add_argument("--colours", default="red,blue")
    serve = sub.add_parser("serve")
    serve.add_argument("folder")
    args = parser.parse_args()
    if args.action == "make":
        make_channels(args.folder, args.size, args.seconds, args.colours.split(","))
    else:
        serve_commands(args.folder)


if __name__ == "__main__":
    main()
