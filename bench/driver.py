"""Runs every benchmark under Xvfb (playback also under a headless Weston)
and prints one markdown table.

Usage: driver.py BUILD_FOLDER CLIP [--clip-1080 CLIP] [--channels FOLDER]
                 [--only host,dispatch,playback,wayland,1080p,idle,zapping] [--json OUT]

Figures only: nothing here judges a figure. Each ratio compares two subjects
measured in this one run, one after the other, each on a display of its own.
"""
import argparse
import json
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
from weston_session import WestonSession  # noqa: E402
from x_session import XSession, wait_until  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
PAGE_SIZE_KB = os.sysconf("SC_PAGE_SIZE") // 1024
SCREEN = (1920, 1080)
VIDEO_SIZE = (1280, 720)  # the window the clip is drawn into, for both players
FULL_HD = (1920, 1080)
FULL_HD_SCREEN = (2560, 1440)  # room for a 1920x1080 client area and the window manager's frame


# ---------------------------------------------------------------- /proc

def read_stat(pid):
    """(ppid, name, ticks of the process and of its reaped children) or None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    name = text[text.index("(") + 1:text.rindex(")")]
    fields = text[text.rindex(")") + 2:].split()
    # fields[0] is field 3 (state); utime, stime, cutime, cstime are fields 14-17.
    return int(fields[1]), name, sum(int(v) for v in fields[11:15])


def process_tree(root):
    """{pid: (name, ticks)} of root and all its descendants."""
    table = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = read_stat(int(entry))
            if stat:
                table[int(entry)] = stat
    children = {}
    for pid, (ppid, _, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    tree, todo = {}, [root]
    while todo:
        pid = todo.pop()
        if pid in table and pid not in tree:
            tree[pid] = (table[pid][1], table[pid][2])
            todo.extend(children.get(pid, []))
    return tree


def thread_ticks(pids):
    """{(process name, thread id, thread name): ticks} over the threads of pids."""
    ticks = {}
    for pid in pids:
        try:
            tids = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in tids:
            try:
                with open(f"/proc/{pid}/task/{tid}/stat") as f:
                    text = f.read()
            except OSError:
                continue
            fields = text[text.rindex(")") + 2:].split()
            ticks[(pid, tid, text[text.index("(") + 1:text.rindex(")")])] = int(fields[11]) + int(fields[12])
    return ticks


def memory_kb(pids):
    """Sums of resident set (RSS) and proportional set (PSS) sizes, in KiB."""
    rss = pss = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


class CpuWindow:
    """CPU seconds used by a process tree (and the display server, X or Wayland) over a time window."""

    def __init__(self, root, xvfb):
        self.root, self.xvfb = root, xvfb

    def __enter__(self):
        self.start_tree = process_tree(self.root)
        self.start_threads = thread_ticks(self.start_tree)
        self.start_x = read_stat(self.xvfb)[2]
        self.start_time = time.monotonic()
        return self

    def finish(self):
        end_tree = process_tree(self.root)
        end_threads = thread_ticks(end_tree)
        end_x = read_stat(self.xvfb)[2]
        self.seconds = time.monotonic() - self.start_time
        by_name = {}
        for pid, (name, ticks) in end_tree.items():
            before = self.start_tree.get(pid, (name, 0))[1]
            by_name[name] = by_name.get(name, 0) + (ticks - before) / TICK
        # A process of the tree that ended inside the window is counted in its
        # parent's reaped-children time, which is part of the parent's ticks.
        self.cpu = sum(by_name.values())
        self.by_name = {k: round(v, 2) for k, v in sorted(by_name.items(), key=lambda kv: -kv[1])}
        # Where the time went, thread by thread: the busiest ones, for finding causes.
        busy = []
        for (pid, tid, thread), ticks in end_threads.items():
            used = (ticks - self.start_threads.get((pid, tid, thread), 0)) / TICK
            if used > 0:
                label = "main thread" if tid == str(pid) else thread
                busy.append((used, f"{end_tree[pid][0]}/{label}"))
        merged = {}
        for used, name in busy:
            merged[name] = merged.get(name, 0) + used
        self.threads = {k: round(v, 2) for k, v in sorted(merged.items(), key=lambda kv: -kv[1])[:12]}
        self.x_cpu = (end_x - self.start_x) / TICK
        self.rss_kb, self.pss_kb = memory_kb(end_tree.keys())
        self.processes = len(end_tree)
        return self

    def __exit__(self, *exc):
        return False

    def figures(self):
        # x_server_cpu_s is the display server's, whichever it is.
        return {"seconds": round(self.seconds, 2), "cpu_s": round(self.cpu, 2), "x_server_cpu_s": round(self.x_cpu, 2),
                "cpu_percent": round(100 * self.cpu / self.seconds, 2), "by_process": self.by_name,
                "by_thread": self.threads,
                "rss_mb": round(self.rss_kb / 1024, 1), "pss_mb": round(self.pss_kb / 1024, 1),
                "processes": self.processes}


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


# ---------------------------------------------------------------- subjects

class Subject:
    """A program started in its own session on its own display (X, or a headless Weston when wayland), with a
    home of its own."""

    def __init__(self, work, name, wayland=False, screen=SCREEN):
        self.wayland, self.screen = wayland, screen
        self.root = os.path.join(work, name)
        self.home = os.path.join(self.root, "home")
        self.app = os.path.join(self.root, "app")
        self.results = os.path.join(self.root, "results")
        for folder in (self.home, os.path.join(self.app, "web"), self.results):
            os.makedirs(folder, exist_ok=True)
        # No sound card here: ALSA's default device is the null device, for
        # the program's engines and for mpv alike.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        self.x = None
        self.process = None

    def settings(self, text):
        folder = os.path.join(self.home, "zelvo-32")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "zelvo.ini"), "w") as f:
            f.write(text)

    def config(self, values):
        with open(os.path.join(self.app, "web", "config.js"), "w") as f:
            f.write("window.ZELVO_BENCH = %s;\n" % json.dumps(values))

    def start(self, command, extra_env=None, stdin=None):
        """stdin=subprocess.PIPE gives the program a text pipe to take commands on (self.process.stdin)."""
        self.x = (WestonSession(*self.screen) if self.wayland else XSession(*self.screen)).__enter__()
        env = dict(self.x.env, HOME=self.home, XDG_DATA_HOME=self.home, **(extra_env or {}))
        self.log = open(os.path.join(self.root, "output.log"), "w")
        self.process = subprocess.Popen(command, env=env, cwd=self.root, stdin=stdin, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True, text=True)
        return self

    def alive(self):
        return self.process.poll() is None

    def server_pid(self):
        return (self.x.weston if self.wayland else self.x.xvfb).pid

    def window_size(self, name_pattern):
        if self.wayland:
            return None  # a Wayland client's window is not for other clients to look at
        found = self.x.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern], check=False).stdout.split()
        if not found:
            return None
        info = self.x.output(["xwininfo", "-id", found[0]])
        return int(info.split("Width:")[1].split()[0]), int(info.split("Height:")[1].split()[0])

    def stop(self):
        if self.process:
            if self.process.poll() is None:
                try:
                    os.killpg(self.process.pid, signal.SIGTERM)
                    self.process.wait(10)
                except (subprocess.TimeoutExpired, ProcessLookupError):
                    try:
                        os.killpg(self.process.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    self.process.wait()
            # WebKit's helpers leave with their parent; give them the moment they need.
            time.sleep(0.5)
            self.log.close()
        if self.x:
            self.x.__exit__(None, None, None)


def copy_program(build_out, subject, program="zelvo"):
    for name in (program, "zelvo.tlb", "zelvo.png"):
        shutil.copy2(os.path.join(build_out, name), subject.app)
    return os.path.join(subject.app, program)


def wait_for_file(path, what, timeout, subject):
    def there():
        if not subject.alive():
            raise RuntimeError(f"{what}: the program ended early (exit {subject.process.returncode}); "
                               f"see {subject.root}/output.log")
        return os.path.exists(path) and os.path.getsize(path) > 0
    wait_until(there, what, timeout=timeout)


# ---------------------------------------------------------------- benchmarks

def run_dispatch(build_out):
    out = subprocess.run([os.path.join(build_out, "zelvo_bench_dispatch"), "--benchmark_format=json",
                          "--benchmark_min_time=0.5", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            figures[b["run_name"]] = {"real_ns": round(b["real_time"], 1), "cpu_ns": round(b["cpu_time"], 1)}
    return figures


def run_host(build_out, work, config):
    subject = Subject(work, "host")
    try:
        program = copy_program(build_out, subject, "zelvo_bench_host")
        shutil.copy(os.path.join(HERE, "pages", "host_bench.html"), os.path.join(subject.app, "web", "index.html"))
        subject.config(config)
        subject.settings("0 0 800 600 VLC")
        results = os.path.join(subject.results, "host.json")
        subject.start([program], {"ZELVO_BENCH_RESULTS": results})
        subject.process.wait(timeout=600)
        with open(results) as f:
            figures = json.load(f)
        if "failure" in figures:
            raise RuntimeError("host benchmark page failed: " + figures["failure"])
        return figures
    finally:
        subject.stop()


def measure(subject, settle_s, window_s):
    time.sleep(settle_s)
    if not subject.alive():
        raise RuntimeError(f"the program ended early; see {subject.root}/output.log")
    load_before = load_average()
    with CpuWindow(subject.process.pid, subject.server_pid()) as window:
        time.sleep(window_s)
        window.finish()
    figures = window.figures()
    figures["load_average"] = [load_before, load_average()]
    return figures


def measure_window(subject, command, title, settle_s, window_s):
    """Starts command, waits for its window named title, and measures it."""
    subject.start(command)
    wait_until(lambda: subject.window_size(title) is not None, f"the window {title!r}", timeout=60)
    figures = measure(subject, settle_s, window_s)
    figures["window"] = subject.window_size(title)
    return figures


def copy_demo(build_out, subject):
    """The demo web application as the build ships it, in place of the subject's web folder."""
    shutil.rmtree(os.path.join(subject.app, "web"))
    shutil.copytree(os.path.join(build_out, "web"), os.path.join(subject.app, "web"))


def run_program_playback(build_out, work, clip, engine, seconds, draw_times=False, wayland=False, size=VIDEO_SIZE):
    name = "mpv" if engine == 1 else "vlc"
    subject = Subject(work, "play-" + name + ("-draw" if draw_times else "") + ("-wayland" if wayland else "")
                      + f"-{size[1]}", wayland, SCREEN if size == VIDEO_SIZE else FULL_HD_SCREEN)
    try:
        # The draw timing needs the benchmark's build of the shell; the figures compared are the program's own.
        program = copy_program(build_out, subject, "zelvo_bench_host" if draw_times else "zelvo")
        shutil.copy(os.path.join(HERE, "pages", "playback.html"), os.path.join(subject.app, "web", "index.html"))
        subject.config({"clip": clip, "engine": engine, "results": subject.results})
        w, h = size
        subject.settings(f"0 0 {w} {h} {'MPV' if engine == 1 else 'VLC'}")
        draw_file = os.path.join(subject.results, "draw-times.json")
        subject.start([program], {"ZELVO_BENCH_DRAW_TIMES": draw_file} if draw_times else None)
        wait_for_file(os.path.join(subject.results, "playing.json"), f"the program playing with {name}", 90, subject)
        figures = measure(subject, 3, seconds)
        figures["window"] = subject.window_size("Zelvo for Windows")
        if draw_times:
            time.sleep(2.5)  # the figures are written every two seconds
            with open(draw_file) as f:
                figures["draw_times"] = json.load(f)
        return figures
    finally:
        subject.stop()


def run_mpv_player(work, clip, seconds, vo, size=VIDEO_SIZE):
    wayland = vo == "wlshm"
    subject = Subject(work, f"mpv-{vo}-{size[1]}", wayland, SCREEN if size == VIDEO_SIZE else FULL_HD_SCREEN)
    try:
        w, h = size
        log = os.path.join(subject.root, "mpv.log")
        command = ["mpv", "--no-config", "--hwdec=no", f"--vo={vo}", f"--geometry={w}x{h}+0+0", "--title=bench-mpv",
                   "--no-terminal", "--no-osc", f"--log-file={log}", clip]
        if not wayland:
            return measure_window(subject, command, "bench-mpv", 3, seconds)
        # Wayland shows no client another's window: mpv's log says when its video output has the picture.
        subject.start(command)

        def showing():
            if not subject.alive():
                raise RuntimeError(f"mpv ended early; see {log}")
            with open(log, errors="replace") as f:
                return "VO: [wlshm]" in f.read()
        wait_until(lambda: os.path.exists(log) and showing(), "mpv's video output", timeout=60)
        return measure(subject, 3, seconds)
    finally:
        subject.stop()


# The demo page as the build ships it: no channel list (scripts/run.sh writes
# one), so nothing starts playing on its own.
def run_program_idle(build_out, work, seconds):
    subject = Subject(work, "idle-program")
    try:
        program = copy_program(build_out, subject)
        copy_demo(build_out, subject)
        w, h = VIDEO_SIZE
        subject.settings(f"0 0 {w} {h} VLC")
        return measure_window(subject, [program], "Zelvo for Windows", 8, seconds)
    finally:
        subject.stop()


def run_plain_idle(build_out, work, seconds):
    subject = Subject(work, "idle-plain")
    try:
        copy_demo(build_out, subject)
        w, h = VIDEO_SIZE
        return measure_window(subject, [os.path.join(build_out, "zelvo_bench_plain_webkit"),
                                        "file://" + os.path.join(subject.app, "web", "index.html"), str(w), str(h)],
                              "plain webkit", 8, seconds)
    finally:
        subject.stop()


def combine_rounds(rounds):
    """One subject's rounds as one: CPU seconds per round (their mean), threads summed likewise."""
    n = len(rounds)
    combined = dict(rounds[-1])
    for key in ("seconds", "cpu_s", "x_server_cpu_s"):
        combined[key] = round(sum(r[key] for r in rounds) / n, 2)
    threads = {}
    for r in rounds:
        for name, used in r["by_thread"].items():
            threads[name] = threads.get(name, 0) + used / n
    combined["by_thread"] = {k: round(v, 2) for k, v in sorted(threads.items(), key=lambda kv: -kv[1])}
    combined["cpu_s_by_round"] = [r["cpu_s"] for r in rounds]
    return combined


# ---------------------------------------------------------------- facts and table

def package_version(name):
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
    return out.stdout.strip() or "?"


def machine_facts():
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/etc/debian_version") as f:
        debian = f.read().strip()
    return {"cpu": model, "cores": os.cpu_count(), "debian": debian, "kernel": platform.release(),
            "webkitgtk": package_version("libwebkit2gtk-4.1-0"), "libmpv": package_version("libmpv2"),
            "libvlc": package_version("libvlc5"), "mpv": package_version("mpv"),
            "load_average_at_start": load_average()}


def fmt(value, digits=1):
    return "—" if value is None else f"{value:,.{digits}f}"


def ratio(a, b):
    return None if not a or not b else a / b


def table(facts, figures):
    rows = []
    add = rows.append
    add("| benchmark | figure | value | baseline (same run) | ratio | target |")
    add("|---|---|---|---|---|---|")
    host = figures.get("host")
    if host:
        series = host["series"]
        raw = series["raw"]
        add(f"| 1 bridge | raw channel (prompt answered, no dispatch), {raw['count']:,} calls: calls/s; median / p99 per call "
            f"| {fmt(raw['calls_per_s'], 0)}; {fmt(raw['median_us'])} / {fmt(raw['p99_us'])} µs | — | — | — |")
        sched = [(name, series[key]) for name, key in (("raw", "raw"), ("dispatch VLC", "dispatch-vlc"),
                                                        ("proxy VLC", "proxy-vlc"), ("dispatch mpv", "dispatch-mpv"),
                                                        ("proxy mpv", "proxy-mpv"))
                 if key in series and "cpu_us_per_call" in series[key]]
        if sched:
            add("| 1 bridge, scheduler's account | per call, all threads of the program and its browser processes: "
                "on a CPU / runnable but waiting for one | " +
                "; ".join(f"{n} {fmt(v['cpu_us_per_call'])} / {fmt(v['runqueue_wait_us_per_call'])} µs" for n, v in sched) +
                " | — | — | — |")
        for engine, label in (("vlc", "VLC"), ("mpv", "mpv")):
            p = series.get(f"dispatch-{engine}")
            if p:
                add(f"| 1 bridge, for the breakdown | a prompt answered by the benchmark with nodeJs's dispatch of getVolume "
                    f"({label}), no channel checks, no proxy: calls/s; median / p99 per call | {fmt(p['calls_per_s'], 0)}; "
                    f"{fmt(p['median_us'])} / {fmt(p['p99_us'])} µs | raw {fmt(raw['calls_per_s'], 0)} calls/s "
                    f"| {fmt(ratio(p['calls_per_s'], raw['calls_per_s']), 2)} "
                    f"({fmt(ratio(raw['median_us'], p['median_us']), 2)}) | — |")
            p = series.get(f"proxy-{engine}")
            if not p:
                continue
            add(f"| 1 bridge | `nodeJs.getVolume()` through the sync proxy ({label} selected), {p['count']:,} calls: "
                f"calls/s; median / p99 per call | {fmt(p['calls_per_s'], 0)}; {fmt(p['median_us'])} / "
                f"{fmt(p['p99_us'])} µs | raw {fmt(raw['calls_per_s'], 0)} calls/s "
                f"| {fmt(ratio(p['calls_per_s'], raw['calls_per_s']), 2)} "
                f"({fmt(ratio(raw['median_us'], p['median_us']), 2)}) | ≥ 7,000 calls/s, ≥ 0.9 |")
        sync, promised = series.get("flood-sync"), series.get("flood-promise")
        if sync and promised:
            add(f"| 1 bridge, calls in flight | {promised['count']:,} `nodeJs.getVolume()` through the Promise proxy, all "
                f"in flight: seconds to settle all | {fmt(promised['seconds'], 2)} s "
                f"| {sync['count']:,} sync calls {fmt(sync['seconds'], 2)} s "
                f"| {fmt(ratio(promised['seconds'], sync['seconds']), 2)} | about 1 |")
        for mode, label in (("burst", "queuePageScript, 3 threads as fast as they can"),
                            ("paced", "queuePageScript, 3 threads each posting every %s µs"),
                            ("paced2", "queuePageScript, 3 threads each posting every %s µs"),
                            ("post", "postPageScript (20 ms pause after each post), 3 threads")):
            n = host.get("notify", {}).get(mode)
            if not n:
                continue
            text = label % n["period_us"] if "%s" in label else label
            order = sum(t["out_of_order"] for t in n["threads"])
            page = host.get("page", {}).get(mode) or {}
            page_order = sum(page.get("outOfOrder", [0]))
            add(f"| 2 notifications, {mode} | {text}: posted / lost / out of order (native, page) "
                f"| {n['posted']:,} / {n['lost']} / {order}, {page_order} | — | — | lost 0, order kept |")
            add(f"| 2 notifications, {mode} | post-to-page latency median / p99 / max "
                f"| {fmt(n['median_us'] / 1000, 2)} / {fmt(n['p99_us'] / 1000, 2)} / {fmt(n['max_us'] / 1000, 2)} ms "
                f"| — | — | median ≤ 2 ms |")
            if "cpu_us_per_script" in n:
                top = sorted(n["threads_cpu"].items(), key=lambda kv: -kv[1]["cpu_us_per_script"])[:4]
                add(f"| 2 notifications, {mode} | CPU per script delivered, program and browser processes (busiest threads) "
                    f"| {fmt(n['cpu_us_per_script'])} µs (" +
                    ", ".join(f"{k} {fmt(v['cpu_us_per_script'])}" for k, v in top) + ") | — | — | — |")
            per_thread = statistics.mean(t["producer_posts_per_s"] for t in n["threads"])
            add(f"| 2 notifications, {mode} | producer throughput: all threads; per thread; page receives "
                f"| {fmt(n['producer_posts_per_s'], 0)}/s; {fmt(per_thread, 0)}/s; {fmt(n['delivered_per_s'], 0)}/s "
                f"| — | — | — |")
        side = host.get("page", {}).get("pageSideMicros")
        if side is not None:
            add(f"| 1 page half of a call | the proxy's own steps around its prompt, copied into the page and answered "
                f"by a function (page clock, 200,000 calls) | {fmt(side, 2)} µs per call | — | — | — |")
    d = figures.get("dispatch")
    if d:
        def ns(name):
            return d.get(name, {}).get("cpu_ns")
        add(f"| 1 native half of a call (Google Benchmark, CPU time) | request JSON → GetIDsOfNames → Invoke → reply JSON: "
            f"getVolume VLC / mpv; object that dispatches nothing; JSON alone "
            f"| {fmt(ns('BM_ChannelGetVolumeVlc') / 1000, 2)} / {fmt(ns('BM_ChannelGetVolumeMpv') / 1000, 2)} µs "
            f"| {fmt(ns('BM_ChannelConstantObject') / 1000, 2)}; {fmt(ns('BM_JsonOnly') / 1000, 2)} µs | — | — |")
    play = figures.get("playback")
    if play:
        base = play.get("mpv_player_x11")
        for key, label in (("program_mpv", "program, mpv engine"), ("program_vlc", "program, VLC engine")):
            p = play.get(key)
            if not p:
                continue
            per_round = " ".join(fmt(ratio(a, b), 2) for a, b in zip(p.get("cpu_s_by_round", []),
                                                                    base.get("cpu_s_by_round", [])))
            add(f"| 3 playback {play['seconds']} s, 720p h264, mean of {len(play.get('rounds', [1]))} rounds "
                f"| {label}, minimal page: CPU s of its process tree (the X server's apart) "
                f"| {fmt(p['cpu_s'], 2)} s ({fmt(p['x_server_cpu_s'], 2)} s) "
                f"| mpv --vo=x11: {fmt(base['cpu_s'], 2)} s ({fmt(base['x_server_cpu_s'], 2)} s) "
                f"| {fmt(ratio(p['cpu_s'], base['cpu_s']), 2)} (rounds: {per_round}) | ≤ 1.2 |")
        wl_base = play.get("mpv_player_wlshm")
        for key, x11_key, label in (("program_mpv_wayland", "program_mpv", "program, mpv engine"),
                                    ("program_vlc_wayland", "program_vlc", "program, VLC engine")):
            p, own = play.get(key), play.get(x11_key)
            if not p or not wl_base:
                continue
            total = lambda f: f["cpu_s"] + f["x_server_cpu_s"]
            add(f"| 3 playback {play['seconds']} s, 720p h264, Wayland (headless Weston, pixman), mean of "
                f"{len(play.get('rounds', [1]))} rounds | {label}, minimal page: CPU s of its process tree "
                f"(the compositor's apart; both together) | {fmt(p['cpu_s'], 2)} s ({fmt(p['x_server_cpu_s'], 2)} s; "
                f"{fmt(total(p), 2)} s) | mpv --vo=wlshm: {fmt(wl_base['cpu_s'], 2)} s "
                f"({fmt(wl_base['x_server_cpu_s'], 2)} s; {fmt(total(wl_base), 2)} s); the program on X11: "
                f"{fmt(own['cpu_s'], 2)} s ({fmt(own['x_server_cpu_s'], 2)} s; {fmt(total(own), 2)} s) "
                f"| to mpv --vo=wlshm {fmt(ratio(p['cpu_s'], wl_base['cpu_s']), 2)} "
                f"({fmt(ratio(total(p), total(wl_base)), 2)} with the compositor); to X11 "
                f"{fmt(ratio(p['cpu_s'], own['cpu_s']), 2)} ({fmt(ratio(total(p), total(own)), 2)} with the servers) "
                f"| ≤ 1.2 to mpv --vo=wlshm, ≤ 1.3 to X11 |")
        threads = []
        for key, label in (("program_mpv", "program (mpv)"), ("program_vlc", "program (VLC)"), ("mpv_player_x11", "mpv"),
                           ("program_mpv_wayland", "program on Wayland (mpv)"),
                           ("program_vlc_wayland", "program on Wayland (VLC)"), ("mpv_player_wlshm", "mpv --vo=wlshm")):
            p = play.get(key)
            if p:
                top = list(p.get("by_thread", {}).items())[:4]
                threads.append(f"{label}: " + ", ".join(f"{k} {fmt(v, 2)}" for k, v in top))
        if threads:
            add("| 3 playback, busiest threads | CPU s over the window, by process/thread name (unnamed threads "
                "carry the process's name) | " + "; ".join(threads) + " | — | — | — |")
        dt = (play.get("program_mpv_draw_times") or {}).get("draw_times")
        if dt:
            def part(key):
                v = dt.get(key)
                return f"{fmt(v['median_us'] / 1000, 2)} ms" if v else "—"
            frames = dt.get("frame clock paint to after-paint", {}).get("count", 0)
            add(f"| 3 playback, where the window thread's time goes | per video frame, median (mpv engine, {frames} frames): "
                f"whole frame painted / the window's draw / of which the web view's draw / the video canvas's draw "
                f"| {part('frame clock paint to after-paint')} / {part('GtkWindow (its draw function, children included)')} / "
                f"{part('web view (its draw function)')} / {part('GtkDrawingArea')} | — | — | — |")
    full = figures.get("playback_1080")
    if full:
        base = full["mpv_player_x11"]
        for key, label in (("program_mpv", "program, mpv engine"), ("program_vlc", "program, VLC engine")):
            p = full.get(key)
            if p:
                add(f"| 3 playback {full['seconds']} s, 1080p h264 in a 1920x1080 window, mean of "
                    f"{len(full.get('rounds', [1]))} rounds | {label}, minimal page: CPU s of its process tree "
                    f"(the X server's apart) | {fmt(p['cpu_s'], 2)} s ({fmt(p['x_server_cpu_s'], 2)} s) "
                    f"| mpv --vo=x11: {fmt(base['cpu_s'], 2)} s ({fmt(base['x_server_cpu_s'], 2)} s) "
                    f"| {fmt(ratio(p['cpu_s'], base['cpu_s']), 2)} | — |")
    if figures.get("zapping"):
        import zapping
        rows.extend(zapping.table_rows(figures["zapping"]))
    idle = figures.get("idle")
    if idle:
        p, b = idle["program"], idle["plain"]
        add(f"| 4 idle {idle['seconds']} s, demo page | CPU of one core | {fmt(p['cpu_percent'], 2)} % "
            f"| plain WebKitGTK window: {fmt(b['cpu_percent'], 2)} % | — | ≤ 1 % |")
        add(f"| 4 idle, demo page | memory, all processes: RSS sum (PSS sum) | {fmt(p['rss_mb'], 0)} MB ({fmt(p['pss_mb'], 0)} MB) "
            f"| {fmt(b['rss_mb'], 0)} MB ({fmt(b['pss_mb'], 0)} MB) | {fmt(ratio(p['rss_mb'], b['rss_mb']), 2)} "
            f"({fmt(ratio(p['pss_mb'], b['pss_mb']), 2)}) | ≤ 1.3 |")
    head = (f"Machine: {facts['cpu']}, {facts['cores']} cores, Debian {facts['debian']} (kernel {facts['kernel']}); "
            f"WebKitGTK {facts['webkitgtk']}, libmpv {facts['libmpv']}, libvlc {facts['libvlc']}, mpv {facts['mpv']}. "
            f"Load average at start {facts['load_average_at_start']} (other builds and tests share the machine).")
    return head + "\n\n" + "\n".join(rows) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("clip")
    parser.add_argument("--clip-1080")
    parser.add_argument("--only", default="dispatch,host,playback,wayland,1080p,idle,zapping")
    parser.add_argument("--channels", help="the live channels' folder (tests/support/hls_server.py make)")
    parser.add_argument("--zap-rounds", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--calls", type=int, default=5000)
    parser.add_argument("--play-rounds", type=int, default=2)
    parser.add_argument("--flood-calls", type=int, default=10000)
    parser.add_argument("--json")
    args = parser.parse_args()
    build_out = os.path.join(os.path.abspath(args.build), "out")
    clip = os.path.abspath(args.clip)
    only = set(args.only.split(","))
    facts = machine_facts()
    figures = {"facts": facts}
    work = tempfile.mkdtemp(prefix="zelvo-bench-")
    try:
        if "dispatch" in only:
            print("dispatch micro-benchmark...", file=sys.stderr)
            figures["dispatch"] = run_dispatch(build_out)
        if "host" in only:
            print("bridge and notifications...", file=sys.stderr)
            figures["host"] = run_host(build_out, work, {
                "calls": args.calls, "blocks": 20, "warmup": 500, "engines": [0, 1],
                "notifyCount": 10000, "pacedMicros": 2000, "pacedMicros2": 5000, "postCount": 600,
                "floodCalls": args.flood_calls})
        if "playback" in only or "wayland" in only:
            print("playback...", file=sys.stderr)
            # The subjects take turns, round after round, so that a change of
            # load on the shared machine falls on each of them alike.
            subjects = {
                "program_mpv": lambda: run_program_playback(build_out, work, clip, 1, args.seconds),
                "mpv_player_x11": lambda: run_mpv_player(work, clip, args.seconds, "x11"),
                "program_vlc": lambda: run_program_playback(build_out, work, clip, 0, args.seconds)}
            if "wayland" in only:
                subjects.update({
                    "program_mpv_wayland": lambda: run_program_playback(build_out, work, clip, 1, args.seconds,
                                                                        wayland=True),
                    "mpv_player_wlshm": lambda: run_mpv_player(work, clip, args.seconds, "wlshm"),
                    "program_vlc_wayland": lambda: run_program_playback(build_out, work, clip, 0, args.seconds,
                                                                        wayland=True)})
            play = {"seconds": args.seconds, "rounds": []}
            for _ in range(args.play_rounds):
                play["rounds"].append({key: run() for key, run in subjects.items()})
            for key in subjects:
                play[key] = combine_rounds([r[key] for r in play["rounds"]])
            if "playback" in only:
                play["program_mpv_draw_times"] = run_program_playback(build_out, work, clip, 1, 10, draw_times=True)
            figures["playback"] = play
        if "1080p" in only and args.clip_1080:
            print("playback at 1080p...", file=sys.stderr)
            clip_1080 = os.path.abspath(args.clip_1080)
            subjects = {
                "program_mpv": lambda: run_program_playback(build_out, work, clip_1080, 1, args.seconds, size=FULL_HD),
                "mpv_player_x11": lambda: run_mpv_player(work, clip_1080, args.seconds, "x11", size=FULL_HD),
                "program_vlc": lambda: run_program_playback(build_out, work, clip_1080, 0, args.seconds, size=FULL_HD)}
            play = {"seconds": args.seconds, "rounds": []}
            for _ in range(args.play_rounds):
                play["rounds"].append({key: run() for key, run in subjects.items()})
            for key in subjects:
                play[key] = combine_rounds([r[key] for r in play["rounds"]])
            figures["playback_1080"] = play
        if "zapping" in only and args.channels:
            print("zapping...", file=sys.stderr)
            import zapping
            figures["zapping"] = zapping.run_zapping(build_out, work, os.path.abspath(args.channels), args.zap_rounds)
        if "idle" in only:
            print("idle...", file=sys.stderr)
            figures["idle"] = {"seconds": args.seconds,
                               "program": run_program_idle(build_out, work, args.seconds),
                               "plain": run_plain_idle(build_out, work, args.seconds)}
    finally:
        if args.json:
            with open(args.json, "w") as f:
                json.dump(figures, f, indent=1)
        if os.environ.get("ZELVO_BENCH_KEEP"):
            print("kept " + work, file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(table(facts, figures))


if __name__ == "__main__":
    main()
