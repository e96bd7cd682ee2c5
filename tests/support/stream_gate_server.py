#!/usr/bin/env python3
"""A loopback server that serves the live HLS channels of hls_server.py the way
streaming-TV services do, for tests: behind a header gate, behind redirects,
in playlists with per-entry options, and over TLS. Python's standard library
alone (and the openssl program, for the certificate).

    python3 stream_gate_server.py serve FOLDER [--tls DIR]
        prints "ready PORT", then reads commands on standard input, one a line:
        "counts" is answered "counts SERVED REFUSED KEYS LISTS" (gated answers given
        and refused so far, keys among those given, requests of the /list-* playlists).
        End of input ends the server.
        With --tls, it speaks HTTPS only, with a certificate for 127.0.0.1 it
        makes in DIR (DIR/cert.pem, its own issuer; DIR/private/key.pem).

Paths, <c> a channel of FOLDER (e.g. "red"):
    /open/<c>/index.m3u8        the channel, to anyone
    /gate/<c>/index.m3u8        403 unless User-Agent and Referer are AGENT and REFERER
    /gate/<c>/aes.m3u8          the same, its segments AES-128 encrypted, the key at /gate/<c>/key.bin
    /gate3/<c>/index.m3u8       the same, and X-Zelvo-Token must be TOKEN
    /redirect/<path>            302 to /<path>
    /loop                       302 to /loop, for ever
    /list-extvlcopt.m3u         an M3U naming /gate/red/index.m3u8 with #EXTVLCOPT lines
    /list-exthttp.m3u           the same with an #EXTHTTP line
    /list-exthttp-relative.m3u  the same, naming the entry relative to the list
    /list-exthttp-nearer.m3u    the same after #EXTVLCOPT lines with wrong values: the
                                line nearer the entry is the one to send
    /list-exthttp-token.m3u     an #EXTHTTP line with the token too, naming /gate3/red/index.m3u8
    /list-exthttp-slow.m3u      /list-exthttp.m3u, answered after SLOW_LIST seconds
Anything else is 404.
"""
import argparse
import json
import os
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hls_server import Channels  # noqa: E402

# What the gate wants: a comma, a parenthesis and an '&' in them test that
# each engine passes a value through whole.
AGENT = "ZelvoGateBox/2.1 (Linux; set-top, like a box)"
REFERER = "http://portal.test/tv?user=7&page=live"
TOKEN = "s3cr3t-token, with a comma"
KEY = bytes(range(16))
SLOW_LIST = 4  # seconds
IV = "0x000102030405060708090a0b0c0d0e0f"


def make_certificate(folder):
    # The key apart, so that the folder holds certificates only (a trust folder).
    os.makedirs(os.path.join(folder, "private"), exist_ok=True)
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "private", "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    return cert, key


def playlist_entry(port, scheme, gate):
    return f"{scheme}://127.0.0.1:{port}/{gate}/red/index.m3u8"


def ext_http(headers):
    return "#EXTHTTP:" + json.dumps(headers)


EXTVLCOPT = [f"#EXTVLCOPT:http-user-agent={AGENT}", f"#EXTVLCOPT:http-referrer={REFERER}"]
EXTHTTP = ext_http({"User-Agent": AGENT, "Referer": REFERER})
# Each list's entry: the gate it stands behind, whether it is named relative
# to the list, and the lines before it.
PLAYLISTS = {
    "/list-extvlcopt.m3u": ("gate", False, EXTVLCOPT),
    "/list-exthttp.m3u": ("gate", False, [EXTHTTP]),
    "/list-exthttp-relative.m3u": ("gate", True, [EXTHTTP]),
    "/list-exthttp-nearer.m3u": ("gate", False, ["#EXTVLCOPT:http-user-agent=WrongBox/0",
                                                 "#EXTVLCOPT:http-referrer=http://wrong.test/",
                                                 EXTHTTP]),
    "/list-exthttp-slow.m3u": ("gate", False, [EXTHTTP]),
    "/list-exthttp-token.m3u": ("gate3", False, [ext_http({"User-Agent": AGENT, "Referer": REFERER,
                                                           "X-Zelvo-Token": TOKEN})]),
}


class GateServer:
    def __init__(self, folder, tls_folder=None):
        self.channels = Channels(folder)
        self.lock = threading.Lock()
        self.served = 0
        self.refused = 0
        self.keys = 0
        self.lists = 0
        self.encrypted = {}
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def answer(self, code, body=b"", kind="text/plain", location=None):
                self.send_response(code)
                if location:
                    self.send_header("Location", location)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                try:
                    self.wfile.write(body)
                except OSError:
                    self.close_connection = True

            def let_in(self, gate):
                wanted = {"User-Agent": AGENT, "Referer": REFERER}
                if gate == "gate3":
                    wanted["X-Zelvo-Token"] = TOKEN
                ok = all(self.headers.get(name) == value for name, value in wanted.items())
                with server.lock:
                    if ok:
                        server.served += 1
                    else:
                        server.refused += 1
                return ok

            def channel_file(self, channel, name):
                if name == "index.m3u8":
                    return server.channels.playlist(channel), "application/vnd.apple.mpegurl"
                if name == "aes.m3u8":
                    return server.aes_playlist(channel), "application/vnd.apple.mpegurl"
                if name == "key.bin":
                    with server.lock:
                        server.keys += 1
                    return KEY, "application/octet-stream"
                if name.endswith(".ts") and name[:-3].isdigit():
                    return server.channels.segment(channel, int(name[:-3])), "video/mp2t"
                if name.startswith("aes-") and name.endswith(".ts") and name[4:-3].isdigit():
                    return server.aes_segment(channel, int(name[4:-3])), "video/mp2t"
                return None, None

            def do_GET(self):
                path = self.path.split("?")[0]
                parts = path.strip("/").split("/")
                if parts[0] == "redirect" and len(parts) > 1:
                    return self.answer(302, location="/" + "/".join(parts[1:]))
                if path == "/loop":
                    return self.answer(302, location="/loop")
                if path in PLAYLISTS:
                    with server.lock:
                        server.lists += 1
                    if path == "/list-exthttp-slow.m3u":
                        time.sleep(SLOW_LIST)
                    return self.answer(200, server.m3u(path), "audio/x-mpegurl")
                if len(parts) == 3 and parts[0] in ("open", "gate", "gate3"):
                    if parts[0] != "open" and not self.let_in(parts[0]):
                        return self.answer(403, b"forbidden")
                    body, kind = self.channel_file(parts[1], parts[2])
                    if body is not None:
                        return self.answer(200, body, kind)
                self.answer(404, b"not found")

        class Server(ThreadingHTTPServer):
            allow_reuse_address = True
            daemon_threads = True

            def handle_error(self, request, client_address):
                # Players drop connections, and refused certificates end handshakes.
                if not isinstance(sys.exc_info()[1], OSError):
                    super().handle_error(request, client_address)

        self.httpd = Server(("127.0.0.1", 0), Handler)
        self.scheme = "http"
        if tls_folder:
            cert, key = make_certificate(tls_folder)
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(cert, key)
            # The handshake runs in the answering thread: a client that refuses
            # the certificate holds up no one else.
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True,
                                                    do_handshake_on_connect=False)
            self.scheme = "https"
        self.port = self.httpd.server_address[1]

    def aes_playlist(self, channel):
        text = self.channels.playlist(channel)
        if text is None:
            return None
        lines = text.decode().splitlines()
        first = next(i for i, line in enumerate(lines) if line.startswith("#EXTINF"))
        lines.insert(first, f'#EXT-X-KEY:METHOD=AES-128,URI="key.bin",IV={IV}')
        return ("\n".join("aes-" + line if line.endswith(".ts") else line for line in lines) + "\n").encode()

    def aes_segment(self, channel, sequence):
        files = self.channels.segments.get(channel)
        if not files:
            return None
        slot = (channel, sequence % len(files))
        with self.lock:
            cached = self.encrypted.get(slot)
        if cached is None:
            cached = subprocess.run(["openssl", "enc", "-aes-128-cbc", "-K", KEY.hex(), "-iv", IV[2:]],
                                    input=self.channels.segment(channel, sequence), capture_output=True,
                                    check=True).stdout
            with self.lock:
                self.encrypted[slot] = cached
        return cached

    def m3u(self, path):
        gate, relative, options = PLAYLISTS[path]
        entry = f"{gate}/red/index.m3u8" if relative else playlist_entry(self.port, self.scheme, gate)
        lines = ["#EXTM3U", "#EXTINF:-1,Gated channel"] + options + [entry]
        return ("\n".join(lines) + "\n").encode()

    def start(self):
        threading.Thread(target=self.httpd.serve_forever, kwargs={"poll_interval": 0.05},
                         daemon=True).start()
        return self


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="action", required=True)
    serve = sub.add_parser("serve")
    serve.add_argument("folder")
    serve.add_argument("--tls")
    args = parser.parse_args()
    server = GateServer(args.folder, args.tls).start()
    print(f"ready {server.port}", flush=True)
    for line in sys.stdin:
        if line.strip() == "counts":
            with server.lock:
                print(f"counts {server.served} {server.refused} {server.keys} {server.lists}", flush=True)
    server.httpd.shutdown()


if __name__ == "__main__":
    main()
