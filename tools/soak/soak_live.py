#!/usr/bin/env python3
"""The live soak: the real program under Xvfb with a page of the soak's own
plays a loopback live HLS channel for many hours while faults come one after
another: the server gone, a stall, a burst of 404s, a slow link, the process
tree stopped and continued (a suspend), a channel switch, an engine switch,
picture-in-picture on and off. The pictures are read off the screen (ffmpeg's
x11grab of the window's content), not taken from the program's word.

Time is compressed by shortening the quiet time between faults only: a real
night has a fault every 10 to 50 minutes (drawn at random); with
--compress K the soak waits a K-th of that. The faults themselves last as
long as they would (server gone 10-90 s, suspend 30-120 s, ...). The hours
counted are hour equivalents: real time, with every quiet second counted K
times.

    soak_live.py --hours 24                 # compressed (K = 18): about 2 hours
    soak_live.py --hours 24 --real          # the whole 24 hours of real time

Measured: crashes, the time from each fault's end to moving pictures,
intervals in which the page was told "playing" while nothing moved for more
than 10 s, resident memory (the program, its browser processes apart, glibc
arenas) every real minute and at every hour equivalent, and the load average.
Written to --out: events.jsonl as it goes, summary.json and summary.md at
the end."""
import argparse
import faulthandler
import json
import os
import random
import signal
import shutil
import statistics
import subprocess
import tempfile
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from hls_server import HlsServer, make_channels  # noqa: E402
from program_run import ProgramRun  # noqa: E402
from x_session import wait_until  # noqa: E402

CHANNELS = ("red", "blue")
ENGINES = ("vlc", "mpv")  # as selectEngine numbers them
QUIET_MINUTES = (10, 50)  # between faults on a real night
FROZEN_LIMIT = 10.0  # seconds "playing" without a new picture that count as a lie
RECOVERY_LIMIT = 60.0  # seconds after a fault's end before the channel is opened again by hand
FRAME_RATE = 5
MOVING_CHANGES = 4
FRAME_SIZE = (160, 120)
# Where things are, as fractions of the window's content: the main picture is read
# away from the picture-in-picture area, which sits in the bottom right corner.
MAIN_AREA = (0.05, 0.30, 0.55, 0.62)
BAND_AREA = (0.30, 0.03, 0.60, 0.10)  # the channel's colour band across the picture's top
PIP_AREA = (0.66, 0.71, 0.94, 0.94)
PIP_PLACE = (0.65, 0.70, 0.30, 0.25)  # x, y, width, height


def now():
    return time.time()


class Journal:
    """events.jsonl in the output folder, one JSON object a line, flushed at once."""

    def __init__(self, folder):
        self.file = open(os.path.join(folder, "events.jsonl"), "a", encoding="utf-8")
        self.lock = threading.Lock()

    def write(self, kind, **fields):
        entry = dict(kind=kind, t=round(now(), 3), **fields)
        with self.lock:
            self.file.write(json.dumps(entry) + "\n")
            self.file.flush()
        print(time.strftime("%H:%M:%S"), kind, json.dumps(fields)[:300], flush=True)
        return entry


class FaultyChannels:
    """Stands in front of the server's channels: a 404 for everything during a burst, and every segment
    held back during a slow link as long as sending it at the link's rate would take."""

    def __init__(self, channels):
        self.channels = channels
        self.missing = False
        self.seconds_per_segment = 0.0

    def playlist(self, channel):
        return None if self.missing else self.channels.playlist(channel)

    def segment(self, channel, sequence):
        if self.missing:
            return None
        delay = self.seconds_per_segment
        if delay:
            time.sleep(delay)
        return self.channels.segment(channel, sequence)


class SoundSink:
    """A PulseAudio server of the soak's own with a null sink, which takes sound at the pace of a sound
    card. ALSA's null device takes it at once: the engines' clocks then run ahead of the pictures and
    both show them in bursts (Debian's mpv does the same there), which would hide what the soak looks for."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="zelvo-soak-sound-")
        self.address = "unix:" + os.path.join(self.folder, "native")
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
             "-F", "/dev/null", "--load=module-null-sink sink_name=soak",
             f"--load=module-native-protocol-unix socket={os.path.join(self.folder, 'native')} auth-anonymous=1"],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.folder, HOME=self.folder),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(os.path.join(self.folder, "native")), "the sound server", timeout=30)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


class Screen:
    """The window's content read with ffmpeg's x11grab at a few pictures a second, scaled down: records
    when the main picture (and the picture-in-picture one) changed and the colour of the channel band."""

    def __init__(self, env, geometry):
        x, y, width, height = geometry
        self.width, self.height = FRAME_SIZE
        self.process = subprocess.Popen(
            ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0",
             "-framerate", str(FRAME_RATE), "-video_size", f"{width}x{height}", "-i", f"{env['DISPLAY']}+{x},{y}",
             "-vf", f"scale={self.width}:{self.height}", "-pix_fmt", "rgb24", "-f", "rawvideo", "pipe:1"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lock = threading.Lock()
        self.main_changes = []  # times at which the main picture differed from the one before
        self.pip_changes = []
        self.band = None
        self.band_changes = []  # (time, colour) whenever the channel band's colour changed
        self.frames = 0
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def area(self, frame, box):
        left, top, right, bottom = (int(box[0] * self.width), int(box[1] * self.height),
                                    int(box[2] * self.width), int(box[3] * self.height))
        row = self.width * 3
        return b"".join(frame[y * row + left * 3:y * row + right * 3] for y in range(top, bottom))

    @staticmethod
    def differs(a, b):
        # x11grab copies pixels exactly: a still picture gives the same bytes. A few changed
        # bytes (a cursor, a rounding) are not motion.
        changed = sum(1 for p, q in zip(a, b) if abs(p - q) > 12)
        return changed > len(a) // 200

    @staticmethod
    def colour(pixels):
        count = len(pixels) // 3
        r, g, b = (sum(pixels[i::3]) / count for i in range(3))
        if r > 140 and g < 90 and b < 90:
            return "red"
        if b > 140 and r < 90 and g < 90:
            return "blue"
        return "other"

    def read(self):
        size = self.width * self.height * 3
        previous = None
        while True:
            frame = self.process.stdout.read(size)
            if not frame or len(frame) < size:
                return
            seen = now()
            main, pip = self.area(frame, MAIN_AREA), self.area(frame, PIP_AREA)
            band = self.colour(self.area(frame, BAND_AREA))
            with self.lock:
                self.frames += 1
                self.frame = frame
                if band != self.band:
                    self.band_changes.append((seen, band))
                self.band = band
                if previous:
                    if self.differs(main, previous[0]):
                        self.main_changes.append(seen)
                    if self.differs(pip, previous[1]):
                        self.pip_changes.append(seen)
                    # Older changes answer no question any more.
                    for changes in (self.main_changes, self.pip_changes):
                        if len(changes) > 4000:
                            del changes[:2000]
            previous = (main, pip)

    def moving_since(self, start, pip=False):
        """The time of the first of MOVING_CHANGES changes after start, each within half a second of the one
        before (pictures moving: a picture replaced once or twice, as when a player goes, is not), or None."""
        with self.lock:
            changes = [t for t in (self.pip_changes if pip else self.main_changes) if t > start]
        for i in range(len(changes) - MOVING_CHANGES + 1):
            run = changes[i:i + MOVING_CHANGES]
            if all(b - a <= 0.5 for a, b in zip(run, run[1:])):
                return run[0]
        return None

    def band_since(self, start, colour):
        """When the channel band showed colour from start on (start itself if it did then), or None."""
        with self.lock:
            changes = list(self.band_changes)
        showing = None
        for t, band in changes:
            if t <= start:
                showing = start if band == colour else None
            elif band == colour and showing is None:
                showing = t
            elif band != colour and showing is not None and t > showing:
                # Shown, then gone again (a last picture of the old channel): the later showing counts.
                showing = None
        return showing

    def motion(self, seconds):
        """The share of the last seconds' pictures that differed from the one before."""
        since = now() - seconds
        with self.lock:
            changed = sum(1 for t in self.main_changes if t > since)
        return round(changed / (seconds * FRAME_RATE), 2)

    def save(self, path):
        """The latest picture, as a PPM file, to see what is read where."""
        with self.lock:
            frame = getattr(self, "frame", None)
        if frame:
            with open(path, "wb") as f:
                f.write(b"P6 %d %d 255\n" % (self.width, self.height) + frame)

    def last_change(self):
        with self.lock:
            return self.main_changes[-1] if self.main_changes else 0.0

    def close(self):
        self.process.kill()
        self.process.wait()


def process_tree(pid):
    tree, queue = [], [pid]
    while queue:
        current = queue.pop()
        tree.append(current)
        try:
            with open(f"/proc/{current}/task/{current}/children") as f:
                queue.extend(int(child) for child in f.read().split())
        except OSError:
            pass
    return tree


def status_fields(pid, names=("VmRSS", "RssAnon", "Threads")):
    found = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in names:
                    found[key] = int(value.split()[0])
        with open(f"/proc/{pid}/comm") as f:
            found["comm"] = f.read().strip()
    except OSError:
        pass
    return found


def arenas(pid):
    """glibc's arenas other than the main one: anonymous 64 MiB-aligned regions of 64 MiB (reserved and
    used parts together), with the resident memory in them; and the main heap's resident memory."""
    mib64 = 64 << 20
    maps, heap_kb = [], 0
    current = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = line.split()
                if "-" in head[0] and len(head) >= 5 and ":" in head[3]:
                    start, end = (int(part, 16) for part in head[0].split("-"))
                    path = head[5] if len(head) > 5 else ""
                    current = {"start": start, "end": end, "rss": 0, "path": path}
                    maps.append(current)
                elif head[0] == "Rss:" and current is not None:
                    current["rss"] = int(head[1])
    except OSError:
        return {}
    heap_kb = sum(m["rss"] for m in maps if m["path"] == "[heap]")
    anonymous = sorted((m for m in maps if not m["path"]), key=lambda m: m["start"])
    by_start = {m["start"]: i for i, m in enumerate(anonymous)}
    count, resident = 0, 0
    for m in anonymous:
        if m["start"] % mib64:
            continue
        i, end, rss = by_start[m["start"]], m["start"], 0
        while i < len(anonymous) and anonymous[i]["start"] == end and anonymous[i]["end"] <= m["start"] + mib64:
            end, rss = anonymous[i]["end"], rss + anonymous[i]["rss"]
            i += 1
        if end == m["start"] + mib64:
            count, resident = count + 1, resident + rss
    return {"arenas": count, "arena_rss_kb": resident, "heap_rss_kb": heap_kb}


def memory(pid):
    """Resident memory of the program and, apart, of its browser (and other) child processes."""
    own = status_fields(pid)
    if not own:
        return None
    helpers = {}
    for child in process_tree(pid)[1:]:
        fields = status_fields(child)
        if fields:
            name = fields.get("comm", "?")
            helpers[name] = helpers.get(name, 0) + fields.get("VmRSS", 0)
    return dict(rss_kb=own.get("VmRSS", 0), anon_kb=own.get("RssAnon", 0), threads=own.get("Threads", 0),
                helpers_kb=helpers, **arenas(pid))


def load_average():
    with open("/proc/loadavg") as f:
        return [float(x) for x in f.read().split()[:3]]


class Soak:
    def __init__(self, args):
        self.args = args
        self.random = random.Random(args.seed)
        os.makedirs(args.out, exist_ok=True)
        self.journal = Journal(args.out)
        self.compress = 1.0 if args.real else args.compress
        self.started = time.monotonic()
        self.quiet_spent = 0.0
        self.hours_sampled = 0
        self.last_minute = 0.0
        self.results = {"faults": [], "crashes": [], "frozen": [], "memory": [], "hourly": [], "load": [],
                        "reloads": 0, "wrong_channel": 0}
        self.channel, self.engine = 0, 0
        self.command_number = 0
        self.suspended_until = 0.0
        self.frozen_open = None
        self.run = self.screen = None
        self.boot_count = 0
        self.last_status = None

    # The clock of hour equivalents: real time, quiet time counted `compress` times.
    def equivalent(self):
        return time.monotonic() - self.started + (self.compress - 1) * self.quiet_spent

    def start_server(self):
        media = os.path.join(self.args.media, "hls")
        make_channels(media, colours=CHANNELS)
        self.server = HlsServer(media).start()
        self.faulty = FaultyChannels(self.server.channels)
        self.server.channels = self.faulty
        self.sound = SoundSink()

    def start_program(self):
        env = dict(item.split("=", 1) for item in self.args.env)
        env.setdefault("PULSE_SERVER", self.sound.address)
        self.run = ProgramRun(self.args.program, {"index.html": "soak_live.html"}, pages_folder=HERE,
                              settings=f"0 0 800 560 {ENGINES[self.engine].upper()}", size=(800, 600),
                              config={c: self.server.url(c) for c in CHANNELS}, env=env).start()
        self.command_number = 0
        wait_until(lambda: self.boots() > 0, "the soak page", timeout=120)
        self.boot_count = self.boots()
        window = self.run.main_window()
        info = self.run.x.output(["xwininfo", "-id", window])
        value = lambda name: int(info.split(name + ":")[1].split()[0])
        self.geometry = (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                         value("Height"))
        self.screen = Screen(self.run.x.env, self.geometry)
        self.journal.write("started", pid=self.run.process.pid, geometry=self.geometry, env=env,
                           engine=ENGINES[self.engine])
        self.command("open", engine=self.engine, url=self.url(), cacheMs=self.args.cache_ms)

    def stop_program(self):
        if self.screen:
            self.screen.close()
            self.screen = None
        if self.run:
            output, self.run = self.run.stop(), None
            with open(os.path.join(self.args.out, "program-output.txt"), "a", encoding="utf-8") as f:
                f.write(output)

    def url(self, channel=None):
        return self.server.url(CHANNELS[self.channel if channel is None else channel])

    def boots(self):
        names = {n for n in os.listdir(self.run.results) if n.startswith("boot-")}
        return len(names)

    def command(self, action, **fields):
        """Has the page carry out a command; gives the moment it did (the page's clock is this one)."""
        self.command_number += 1
        number = self.command_number
        text = json.dumps(dict(fields, n=number, action=action))
        path = os.path.join(self.run.results, "command.json")
        with open(path + ".new", "w") as f:
            f.write(text)
        os.replace(path + ".new", path)
        done = {}

        def carried_out():
            if self.run.process.poll() is not None:
                raise ProgramEnded(self.run.process.returncode)
            value = self.run.latest("done")
            if value and value.get("n", 0) >= number:
                done.update(value)
                return True
            return False
        wait_until(carried_out, "the page to carry out " + action, timeout=60)
        if done.get("error"):
            self.journal.write("command-failed", action=action, error=done["error"])
        return done["t"] / 1000.0

    # What is checked all the time, about four times a second, whatever happens.
    def watch(self):
        if self.run.process.poll() is not None:
            raise ProgramEnded(self.run.process.returncode)
        t = now()
        status = self.run.latest("status")
        if status:
            self.last_status = status
        boots = self.boots()
        if boots > self.boot_count:
            self.results["reloads"] += boots - self.boot_count
            self.journal.write("page-reloaded", boots=boots)
            self.boot_count = boots
        self.check_frozen(t)
        if time.monotonic() - self.last_minute >= 60:
            self.last_minute = time.monotonic()
            self.sample_memory(None)
        hour = int(self.equivalent() // 3600)
        if hour > self.hours_sampled:
            self.hours_sampled = hour
            self.sample_memory(hour)

    def check_frozen(self, t):
        """An interval in which the page's last word on the main player was "playing" while no new
        picture came for more than FROZEN_LIMIT seconds (a stopped process tree counts from its continuing)."""
        last = (self.last_status or {}).get("last") or {}
        playing = last.get("state") == "playing"
        if self.suspended_until == float("inf"):
            playing = False
        since = max(self.screen.last_change(), last.get("t", 0) / 1000.0, self.suspended_until)
        if playing and t - since > FROZEN_LIMIT:
            if self.frozen_open is None:
                self.frozen_open = {"from": since, "engine": ENGINES[self.engine], "fault": self.current_fault}
        elif self.frozen_open is not None:
            interval = dict(self.frozen_open, seconds=round(t - self.frozen_open["from"], 1),
                            ended_by="pictures" if playing else last.get("state"))
            self.frozen_open = None
            self.results["frozen"].append(interval)
            self.journal.write("playing-but-frozen", **interval)

    def sample_memory(self, hour):
        sample = memory(self.run.process.pid)
        if sample is None:
            return
        sample.update(motion=self.screen.motion(60), engine=ENGINES[self.engine], hour=hour, at=round(now(), 1), equivalent_h=round(self.equivalent() / 3600, 2),
                      load=load_average())
        self.results["memory"].append(sample)
        if hour is not None:
            self.results["hourly"].append(sample)
            self.journal.write("memory", **sample)

    def pause(self, seconds, quiet=False):
        """Waits, watching; quiet time counts `compress` times on the clock of hour equivalents."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            step = min(0.25, left)
            time.sleep(step)
            if quiet:
                self.quiet_spent += step
            self.watch()

    def heard_since(self, start, word):
        """When the page first heard word about the main player after start, or None."""
        heard = (self.last_status or {}).get("heard") or []
        times = [e["t"] / 1000.0 for e in heard if e["state"] == word and e["t"] / 1000.0 > start]
        return min(times) if times else None

    def moving_after(self, end, pip=False, limit=RECOVERY_LIMIT, channel=None, new_player=False):
        """Seconds from end to moving pictures (of the channel given, told by its colour band; with new_player,
        only pictures after the page heard "playing": the old engine's last pictures look the same), or None."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            start = end if channel is None else self.screen.band_since(end, channel)
            if start is not None and new_player:
                playing = self.heard_since(end, "playing")
                start = None if playing is None else max(start, playing)
            moving = None if start is None else self.screen.moving_since(start, pip)
            if moving is not None:
                return moving - end
            self.pause(0.25)
        return None

    # The faults. Each returns the moment it ended and what it was, as measured.
    def server_gone(self):
        seconds = self.random.uniform(10, 90)
        self.server.die()
        self.pause(seconds)
        self.server.revive()
        return now(), {"seconds": round(seconds, 1)}

    def stall(self):
        seconds = self.random.uniform(10, 60)
        self.server.stall()
        self.pause(seconds)
        self.server.serve()
        return now(), {"seconds": round(seconds, 1)}

    def burst_of_404(self):
        seconds = self.random.uniform(5, 30)
        self.faulty.missing = True
        self.pause(seconds)
        self.faulty.missing = False
        return now(), {"seconds": round(seconds, 1)}

    def slow_link(self):
        seconds = self.random.uniform(30, 90)
        # From a link that just keeps up to one at half the stream's rate.
        self.faulty.seconds_per_segment = self.random.uniform(0.8, 2.0)
        per_segment = self.faulty.seconds_per_segment
        self.pause(seconds)
        self.faulty.seconds_per_segment = 0.0
        return now(), {"seconds": round(seconds, 1), "seconds_per_1s_segment": round(per_segment, 2)}

    def suspend(self):
        seconds = self.random.uniform(30, 120)
        tree = process_tree(self.run.process.pid)
        self.suspended_until = float("inf")
        for pid in tree:
            os.kill(pid, signal.SIGSTOP)
        time.sleep(seconds)  # the suspend itself; nothing in the tree can be asked meanwhile
        for pid in reversed(tree):
            try:
                os.kill(pid, signal.SIGCONT)
            except ProcessLookupError:
                pass
        self.suspended_until = now()
        return self.suspended_until, {"seconds": round(seconds, 1), "processes": len(tree)}

    def channel_switch(self):
        self.channel = 1 - self.channel
        return self.command("open", url=self.url()), {"to": CHANNELS[self.channel]}

    def engine_switch(self):
        self.engine = 1 - self.engine
        return (self.command("open", engine=self.engine, url=self.url(), cacheMs=self.args.cache_ms),
                {"to": ENGINES[self.engine]})

    def picture_in_picture(self):
        seconds = self.random.uniform(20, 60)
        x, y, w, h = PIP_PLACE
        width, height = self.geometry[2:]
        shown = self.command("pipOn", url=self.url(1 - self.channel), x=int(x * width), y=int(y * height),
                             width=int(w * width), height=int(h * height))
        pip_moving = self.moving_after(shown, pip=True, limit=min(seconds, 30))
        self.pause(max(0.0, seconds - (now() - shown)))
        ended = self.command("pipOff")
        return ended, {"seconds": round(seconds, 1),
                       "pip_moving_after_s": None if pip_moving is None else round(pip_moving, 2)}

    FAULTS = ("server_gone", "stall", "burst_of_404", "slow_link", "suspend", "channel_switch",
              "engine_switch", "picture_in_picture")

    def one_fault(self, name):
        self.current_fault = name
        engine, began = ENGINES[self.engine], now()
        ended, facts = getattr(self, name)()
        recovery = self.moving_after(ended, channel=CHANNELS[self.channel], new_player=name == "engine_switch")
        band = self.screen.band
        entry = dict(fault=name, engine=engine, began=round(began, 1), **facts,
                     recovery_s=None if recovery is None else round(recovery, 2), band=band,
                     equivalent_h=round(self.equivalent() / 3600, 2))
        if band != CHANNELS[self.channel]:
            self.results["wrong_channel"] += 1
        self.results["faults"].append(entry)
        self.journal.write("fault", **entry)
        if recovery is None:
            # Not back by itself: opened again so that the soak goes on (and counted as not recovered).
            self.command("open", engine=self.engine, url=self.url())
            self.journal.write("reopened-by-hand", fault=name)
        self.current_fault = None

    def next_fault(self):
        # Each kind in turn, in a shuffled order, so that every kind comes as often on both engines.
        if not getattr(self, "bag", None):
            self.bag = list(self.args.faults)
            self.random.shuffle(self.bag)
        return self.bag.pop()

    def main(self):
        self.current_fault = None
        self.start_server()
        self.start_program()
        deadline = self.args.deadline_epoch
        self.journal.write("soak", hours=self.args.hours, compress=self.compress, seed=self.args.seed,
                           program=self.args.program, deadline=deadline)
        warm = self.moving_after(now() - 1, limit=120)
        self.journal.write("first-pictures", seconds=warm)
        self.screen.save(os.path.join(self.args.out, "first-pictures.ppm"))
        self.sample_memory(0)
        while self.equivalent() < self.args.hours * 3600:
            quiet = self.random.uniform(*QUIET_MINUTES) * 60 / self.compress
            # A fault started now must be able to end (and be measured) before the deadline.
            if deadline and now() + quiet + 120 + RECOVERY_LIMIT > deadline:
                self.journal.write("deadline", equivalent_h=round(self.equivalent() / 3600, 2))
                break
            try:
                self.pause(quiet, quiet=True)
                self.one_fault(self.next_fault())
            except ProgramEnded as ended:
                self.crashed(ended.code)
            except AssertionError as stuck:
                # The page no longer answers (or never came): counted with the crashes, and started again.
                self.journal.write("stuck", what=str(stuck))
                self.run.process.kill()
                self.crashed(f"stuck: {stuck}")
        self.sample_memory(int(self.equivalent() // 3600))
        self.finish()

    def crashed(self, code):
        tail = ""
        if self.run:
            self.run.output.flush()
            with open(self.run.output.name, encoding="utf-8", errors="replace") as f:
                tail = f.read()[-4000:]
        crash = {"code": code, "fault": self.current_fault, "engine": ENGINES[self.engine],
                 "output_tail": tail}
        self.results["crashes"].append(crash)
        self.journal.write("crash", **crash)
        self.current_fault = None
        self.server.revive()
        self.server.serve()
        self.faulty.missing, self.faulty.seconds_per_segment = False, 0.0
        self.stop_program()
        self.start_program()

    def finish(self):
        self.stop_program()
        self.server.close()
        self.sound.close()
        self.sound = None
        self.results["program_said"] = program_said(os.path.join(self.args.out, "program-output.txt"))
        summary = summarise(self.results, self.compress, self.equivalent(), time.monotonic() - self.started)
        with open(os.path.join(self.args.out, "summary.json"), "w") as f:
            json.dump(dict(summary, results=self.results), f, indent=1)
        with open(os.path.join(self.args.out, "summary.md"), "w") as f:
            f.write(markdown(summary))
        print(markdown(summary))


def program_said(path):
    """How often the program's output held the lines that tell of its own recoveries and troubles."""
    words = {"stall watch reopened": "showed nothing new", "moves again": "the live stream moves again",
             "reopened on a wake-up": "opening the live stream again",
             "warnings": "-WARNING", "criticals": "-CRITICAL"}
    counts = dict.fromkeys(words, 0)
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                for name, word in words.items():
                    counts[name] += word in line
    except OSError:
        pass
    return counts


class ProgramEnded(Exception):
    def __init__(self, code):
        super().__init__(f"the program ended with {code}")
        self.code = code


def kind_figures(recoveries):
    back = [r for r in recoveries if r is not None]
    return {"count": len(recoveries), "median": round(statistics.median(back), 2) if back else None,
            "worst": max(back) if back else None, "not_recovered": len(recoveries) - len(back)}


def summarise(results, compress, equivalent, real):
    faults = results["faults"]
    recoveries = [f["recovery_s"] for f in faults if f["recovery_s"] is not None]
    by_kind = {}
    for fault in faults:
        kind = by_kind.setdefault(f"{fault['fault']} ({fault['engine']})", [])
        kind.append(fault["recovery_s"])
    loads = [m["load"][0] for m in results["memory"]]
    motion = {}
    for m in results["memory"]:
        motion.setdefault(m["engine"], []).append(m["motion"])
    return {
        "compress": compress, "equivalent_h": round(equivalent / 3600, 2), "real_h": round(real / 3600, 2),
        "faults": len(faults), "crashes": len(results["crashes"]), "reloads": results["reloads"],
        "not_recovered": sum(1 for f in faults if f["recovery_s"] is None),
        "recovery_median_s": round(statistics.median(recoveries), 2) if recoveries else None,
        "recovery_worst_s": max(recoveries) if recoveries else None,
        "over_5s": sum(1 for r in recoveries if r > 5),
        "by_kind": {k: kind_figures(v) for k, v in sorted(by_kind.items())},
        "frozen": results["frozen"], "wrong_channel": results["wrong_channel"],
        # The share of pictures that changed, minute by minute: about 1 for smooth video.
        "motion_by_engine": {e: {"minutes": len(v), "median": statistics.median(v),
                                 "below_half": sum(1 for x in v if x < 0.5)} for e, v in motion.items()},
        "program_said": results.get("program_said", {}),
        "load_1min": {"min": min(loads), "median": statistics.median(loads), "max": max(loads)} if loads else None,
        "hourly": [{k: m.get(k) for k in ("hour", "equivalent_h", "rss_kb", "anon_kb", "threads", "arenas",
                                          "arena_rss_kb", "heap_rss_kb", "helpers_kb", "load", "motion")}
                   for m in results["hourly"]],
    }


def markdown(s):
    lines = [f"- hour equivalents: {s['equivalent_h']} in {s['real_h']} h of real time (quiet time divided by "
             f"{s['compress']:g})",
             f"- faults: {s['faults']}; crashes: {s['crashes']}; page reloads: {s['reloads']}; not back within "
             f"{RECOVERY_LIMIT:.0f} s: {s['not_recovered']}; wrong channel after a fault: {s['wrong_channel']}",
             f"- fault's end to moving pictures: median {s['recovery_median_s']} s, worst {s['recovery_worst_s']} s, "
             f"over 5 s: {s['over_5s']}",
             f"- \"playing\" with no new picture for over {FROZEN_LIMIT:.0f} s: {len(s['frozen'])} intervals",
             f"- load average (1 min) over the run: {s['load_1min']}",
             f"- pictures changing, share per minute by engine: {s['motion_by_engine']}",
             f"- the program's output: {s['program_said']}", "",
             "| fault (engine) | count | median s | worst s | not back |", "|---|---|---|---|---|"]
    for kind, v in s["by_kind"].items():
        lines.append(f"| {kind} | {v['count']} | {v['median']} | {v['worst']} | {v['not_recovered']} |")
    lines += ["", "| hour eq. | program RSS MB | anon MB | threads | arenas | arena RSS MB | heap MB | "
              "browser processes MB | load | moving |", "|---|---|---|---|---|---|---|---|---|---|"]
    for m in s["hourly"]:
        helpers = ", ".join(f"{k} {v / 1024:.0f}" for k, v in sorted((m["helpers_kb"] or {}).items()))
        lines.append(f"| {m['hour']} | {m['rss_kb'] / 1024:.0f} | {m['anon_kb'] / 1024:.0f} | {m['threads']} | "
                     f"{m['arenas']} | {(m['arena_rss_kb'] or 0) / 1024:.0f} | {(m['heap_rss_kb'] or 0) / 1024:.0f} | "
                     f"{helpers} | {m['load'][0]} | {m['motion']} |")
    for f in s["frozen"]:
        lines.append(f"- frozen while \"playing\": {f}")
    return "\n".join(lines) + "\n"


def arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(ROOT, "build-dev", "out", "zelvo"),
                        help="the program to soak (default: the developer build of this tree)")
    parser.add_argument("--media", default=os.path.join(ROOT, "build-dev", "soak-media"),
                        help="where the live channels are made (kept for the next run)")
    parser.add_argument("--out", default="soak-live-out", help="folder for events.jsonl and the summary")
    parser.add_argument("--hours", type=float, default=24.0, help="hour equivalents to run")
    parser.add_argument("--compress", type=float, default=18.0, help="quiet time between faults divided by this")
    parser.add_argument("--real", action="store_true", help="no compression: the hours are real hours")
    parser.add_argument("--deadline", help="HH:MM (local time): start no fault that could not end by then")
    parser.add_argument("--cache-ms", type=int, default=0,
                        help="the page's setCacheMs before each open (default: none, the program's own)")
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the program, e.g. MALLOC_ARENA_MAX=2")
    parser.add_argument("--faults", default=",".join(Soak.FAULTS),
                        help="the kinds of fault to draw from, by comma (default: all)")
    args = parser.parse_args()
    args.faults = args.faults.split(",")
    unknown = set(args.faults) - set(Soak.FAULTS)
    if unknown:
        parser.error(f"no such faults: {', '.join(sorted(unknown))}")
    for item in args.env:
        if "=" not in item:
            parser.error(f"--env wants NAME=VALUE, not {item!r}")
    args.deadline_epoch = None
    if args.deadline:
        hour, minute = (int(x) for x in args.deadline.split(":"))
        today = time.localtime()
        deadline = time.mktime((today.tm_year, today.tm_mon, today.tm_mday, hour, minute, 0, 0, 0, -1))
        args.deadline_epoch = deadline if deadline > now() else deadline + 86400
    if not os.access(args.program, os.X_OK):
        parser.error(f"no program at {args.program}")
    return args


if __name__ == "__main__":
    faulthandler.register(signal.SIGUSR1)  # where the driver is, should it seem stuck
    # Started in the background SIGINT comes ignored; it and SIGTERM end the soak with its summary.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    soak = Soak(arguments())
    try:
        soak.main()
    except KeyboardInterrupt:
        soak.finish()
    finally:
        # The program, its display, the capture and the sound server go with the driver, however it ends.
        soak.stop_program()
        if getattr(soak, "sound", None):
            soak.sound.close()
