"""Channel switching, measured: the time from a player's open call to the first frame of a loopback live HLS
channel on the screen, from a stopped player and from one playing another channel, for the program with
each engine and for Debian's mpv and cvlc on the same channels in the same run.

The screen is read straight from the X server (XGetImage, a few pixels) every few milliseconds; each
channel's picture carries a band of its own colour across its top quarter. Every subject is told what to
open while it runs, so start-up is not counted: the program's page takes commands from a file and notes the
monotonic time just before its call (the benchmark's probe answers prompt("zelvo-bench:now")), mpv takes
them on its IPC socket, cvlc on its rc interface."""
import ctypes
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import time

import driver
from hls_server import HlsServer
from x_session import wait_until


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class ScreenSampler:
    """Which channel the screen shows, from nine pixels inside the band of a 1280x720 picture whose window
    has its top left corner at origin (the window manager adds a title bar above the picture)."""
    AREA = (300, 50, 681, 111)  # x, y, width, height from the origin
    POINTS = [(x, y) for x in (20, 340, 660) for y in (10, 50, 100)]  # inside AREA
    ZPIXMAP = 2

    def __init__(self, display, origin=(0, 0)):
        self.origin = origin
        x11 = self.x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("no X display " + display)
        self.root = x11.XDefaultRootWindow(self.display)

    def channel(self):
        """'red', 'blue' or None."""
        x, y, w, h = self.AREA
        x, y = x + self.origin[0], y + self.origin[1]
        image = self.x11.XGetImage(self.display, self.root, x, y, w, h, ctypes.c_ulong(-1).value, self.ZPIXMAP)
        if not image:
            return None
        try:
            line = image.contents.bytes_per_line
            pixels = ctypes.string_at(image.contents.data, line * h)
        finally:
            image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        counts = {"red": 0, "blue": 0}
        for px, py in self.POINTS:
            b, g, r = pixels[py * line + px * 4:py * line + px * 4 + 3]
            if r > 170 and g < 90 and b < 90:
                counts["red"] += 1
            elif b > 170 and r < 90 and g < 90:
                counts["blue"] += 1
        seen = max(counts, key=counts.get)
        return seen if counts[seen] >= 3 else None

    def wait_for(self, wanted, timeout=30):
        """The monotonic time at which the screen first shows wanted (a channel, or None), or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.channel() == wanted:
                return time.monotonic()
            time.sleep(0.003)
        return None

    def close(self):
        self.x11.XCloseDisplay(self.display)


def zap_on(display, command, rounds, origin=(0, 0)):
    """zap with a sampler of the display, closed afterwards."""
    sampler = ScreenSampler(display, origin)
    try:
        return zap(sampler, command, rounds)
    finally:
        sampler.close()


def zap(sampler, command, rounds):
    """Rounds of: open the red channel in a stopped player, switch to the blue one while red plays, stop.
    command(action, channel) makes the call and returns the monotonic time at which it was made."""
    opens, switches = [], []
    for _ in range(rounds):
        for channel, times in (("red", opens), ("blue", switches)):
            made = command("open", channel)
            seen = sampler.wait_for(channel)
            times.append(None if seen is None else round((seen - made) * 1000, 1))
            time.sleep(2)  # the channel plays on for a while, as a viewer's would
        command("stop", None)
        sampler.wait_for(None)
        time.sleep(1)
    return {"open_ms": opens, "switch_ms": switches}


def zap_program(build_out, work, server, engine, rounds):
    name = "mpv" if engine == 1 else "vlc"
    subject = driver.Subject(work, "zap-" + name)
    try:
        program = driver.copy_program(build_out, subject, "zelvo_bench_host")
        shutil.copy(os.path.join(driver.HERE, "pages", "zapping.html"), os.path.join(subject.app, "web", "index.html"))
        subject.config({"engine": engine, "results": subject.results,
                        "channels": {c: server.url(c) for c in ("red", "blue")}})
        w, h = driver.VIDEO_SIZE
        subject.settings(f"0 0 {w} {h} {'MPV' if engine == 1 else 'VLC'}")
        subject.start([program], {"ZELVO_BENCH_RESULTS": os.path.join(subject.results, "host.json")})
        driver.wait_for_file(os.path.join(subject.results, "ready.json"), f"the zapping page ({name})", 90, subject)
        sequence = [0]

        # The page answers after its call returned; the screen is watched from then on, which can only
        # make a time longer (a call that returns after the first frame shows is not the case here).
        def command(action, channel):
            sequence[0] += 1
            with open(os.path.join(subject.results, "command.txt"), "w") as f:
                f.write(f"{sequence[0]} {action} {channel or ''}\n")
            ack = os.path.join(subject.results, f"ack-{sequence[0]}.json")
            driver.wait_for_file(ack, "the page's call", 30, subject)
            with open(ack) as f:
                return int(json.load(f)["at"]) / 1e9
        return zap_on(subject.x.display, command, rounds)
    finally:
        subject.stop()


def zap_mpv_player(work, server, rounds):
    subject = driver.Subject(work, "zap-mpv-player")
    connection = socket.socket(socket.AF_UNIX)
    try:
        path = os.path.join(subject.root, "mpv.socket")
        w, h = driver.VIDEO_SIZE
        subject.start(["mpv", "--no-config", "--idle=yes", "--force-window=yes", f"--input-ipc-server={path}",
                       "--hwdec=no", "--vo=x11", f"--geometry={w}x{h}+0+0", "--title=bench-mpv", "--no-terminal",
                       "--no-osc"])
        wait_until(lambda: os.path.exists(path), "mpv's socket", timeout=60)
        connection.connect(path)

        def command(action, channel):
            request = ["loadfile", server.url(channel)] if action == "open" else ["stop"]
            made = time.monotonic()
            connection.sendall((json.dumps({"command": request}) + "\n").encode())
            return made
        return zap_on(subject.x.display, command, rounds)
    finally:
        connection.close()
        subject.stop()


def zap_cvlc(work, server, rounds):
    subject = driver.Subject(work, "zap-cvlc")
    try:
        command_line = ["cvlc", "-I", "rc", "--rc-fake-tty", "--no-video-title-show", "--vout=xcb_x11"]
        if os.geteuid() == 0:
            # VLC refuses to run as root: it runs as nobody, with a home it may write.
            for folder in (subject.root, subject.home):
                os.chmod(folder, 0o777)
            command_line = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command_line
        subject.start(command_line, stdin=subprocess.PIPE)
        # The window manager centres VLC's window, made when a picture first comes.
        w, h = driver.VIDEO_SIZE
        centre = ((driver.SCREEN[0] - w) // 2, (driver.SCREEN[1] - h) // 2)

        def command(action, channel):
            line = f"add {server.url(channel)}\n" if action == "open" else "stop\n"
            made = time.monotonic()
            subject.process.stdin.write(line)
            subject.process.stdin.flush()
            return made
        return zap_on(subject.x.display, command, rounds, centre)
    finally:
        subject.stop()


def run_zapping(build_out, work, channels, rounds):
    server = HlsServer(channels).start()
    try:
        figures = {"rounds": rounds}
        for key, run in (("program_vlc", lambda: zap_program(build_out, work, server, 0, rounds)),
                         ("program_mpv", lambda: zap_program(build_out, work, server, 1, rounds)),
                         ("mpv_player", lambda: zap_mpv_player(work, server, rounds)),
                         ("cvlc", lambda: zap_cvlc(work, server, rounds))):
            print(f"  zapping: {key}...", file=sys.stderr)
            figures[key] = run()
        return figures
    finally:
        server.close()


def median_ms(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def table_rows(zapping):
    rows = []
    fmt, ratio = driver.fmt, driver.ratio
    base = zapping.get("mpv_player", {})
    for kind, label in (("open_ms", "open → first frame on the screen, stopped player"),
                        ("switch_ms", "switch → first frame of the new channel, from a playing one")):
        baseline = median_ms(base.get(kind, []))
        for key, subject in (("program_mpv", "program, mpv engine"), ("program_vlc", "program, VLC engine"),
                             ("cvlc", "Debian's cvlc"), ("mpv_player", "Debian's mpv")):
            p = zapping.get(key)
            if not p:
                continue
            value = median_ms(p[kind])
            rows.append(
                f"| 5 zapping, loopback live HLS 720p, 1 s segments, median of {zapping['rounds']} | {label}: {subject} "
                f"(rounds: {' '.join(fmt(v, 0) for v in p[kind])}) | {fmt(value, 0)} ms "
                f"| Debian's mpv: {fmt(baseline, 0)} ms | {fmt(ratio(value, baseline), 2)} "
                f"| {'≤ 1.1' if key.startswith('program') else '—'} |")
    return rows
