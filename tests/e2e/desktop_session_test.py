"""The program in a desktop session, on the test's own session bus (run under
dbus-run-session): the MPRIS media player driven at once by the real playerctl
and by the page, idle inhibition recorded by stand-in screen saver and portal
services, with each engine; a second start handing over to the first; and the
program without a session bus."""
import contextlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

from gi.repository import Gio, GLib

from program_run import ProgramRun
from x_session import wait_until

PROGRAM = None
MEDIA = None
HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "io.zelvo.Zelvo"
MPRIS_NAME = "org.mpris.MediaPlayer2.zelvo"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
# The long clip's container title (tests/support/make_test_media.sh).
LONG_TITLE = "Zelvo Test Clip"


def playerctl(*args):
    return subprocess.run(["playerctl", "-p", "zelvo", *args], capture_output=True, text=True, timeout=60)


def status():
    return playerctl("status").stdout.strip()


class IdleServices:
    """fake_idle_services.py on the test's bus; calls() is its record so far."""

    def __init__(self, portal=False):
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "fake_idle_services.py")]
                                        + (["--portal"] if portal else []), stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise AssertionError("the stand-in idle services did not start")
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def calls(self):
        reply = self.bus.call_sync("io.zelvo.Test", "/io/zelvo/Test", "io.zelvo.Test.Recorder", "Calls", None,
                                   GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 30000, None)
        return json.loads(reply.unpack()[0])

    def stop(self):
        self.process.terminate()
        self.process.wait(30)


class Page:
    """desktop.html: numbered command files in, answers out; states.json holds the page's notifications."""

    def __init__(self, run):
        self.run, self.count = run, 0
        run.result("ready")

    def send(self, *command):
        self.count += 1
        path = os.path.join(self.run.results, f"command-{self.count}.txt")
        with open(path + ".part", "w") as f:
            f.write(" ".join(map(str, command)) + "\n")
        os.rename(path + ".part", path)

    def do(self, *command):
        self.send(*command)
        return self.run.result(f"answer-{self.count}")["value"]

    def states(self):
        try:
            with open(os.path.join(self.run.results, "states.json"), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):  # not there yet, or being written
            return []

    def wait_for_state(self, word, after):
        try:
            wait_until(lambda: word in self.states()[after:], f"the page's StateChange('{word}')", timeout=60)
        except AssertionError as e:
            raise AssertionError(f"{e}; the page's last states: {self.states()[-12:]}") from None


class Follower:
    """playerctl --follow: prints a property each time PropertiesChanged brings a new value."""

    def __init__(self, *args):
        self.output = tempfile.TemporaryFile("w+")
        self.process = subprocess.Popen(["playerctl", "-p", "zelvo", "--follow", *args], stdout=self.output,
                                        stderr=subprocess.DEVNULL, text=True)

    def lines(self):
        self.output.seek(0)
        return [line.strip() for line in self.output.read().splitlines() if line.strip()]

    def wait_for(self, value):
        try:
            wait_until(lambda: self.lines()[-1:] == [value], f"playerctl to follow to {value}", timeout=60)
        except AssertionError as e:
            raise AssertionError(f"{e}; it followed {self.lines()[-8:]}, the status reads {status()!r}") from None

    def stop(self):
        self.process.terminate()
        self.process.wait(30)
        self.output.close()


def mpris_call(interface, method, parameters=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(MPRIS_NAME, MPRIS_PATH, interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                         30000, None)


def mpris_property(interface, name):
    reply = mpris_call("org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (interface, name)))
    return reply.unpack()[0]


def screen_saver_calls(services):
    return [call for call in services.calls() if call["service"] == "ScreenSaver"]


class DesktopSessionTest(unittest.TestCase):
    def setUp(self):
        # What a test (or one engine's part of it) started, stopped again when it ends.
        self.started = contextlib.ExitStack()
        self.addCleanup(self.started.close)

    def start(self, engine, **options):
        run = ProgramRun(PROGRAM, {"index.html": "desktop.html"}, media=MEDIA,
                         settings=f"100 80 800 600 {engine}", **options).start()
        self.started.callback(run.stop)
        page = Page(run)
        page.do("select", 1 if engine == "MPV" else 0)
        return run, page

    def services(self, **options):
        services = IdleServices(**options)
        self.started.callback(services.stop)
        return services

    def follower(self, *args):
        follower = Follower(*args)
        self.started.callback(follower.stop)
        return follower

    def expect_calls(self, services, methods):
        """Waits until the screen saver's record holds exactly these methods, in order."""
        wait_until(lambda: [c["method"] for c in screen_saver_calls(services)] == methods,
                   f"the screen saver calls {methods}", timeout=60)

    def test_media_controls_and_idle_inhibition_follow_the_main_player(self):
        long_clip = os.path.join(MEDIA, "long.mkv")
        short_clip = os.path.join(MEDIA, "clip.mkv")
        for engine in ("VLC", "MPV"):
            with self.subTest(engine=engine), self.started:
                services = self.services()
                run, page = self.start(engine)
                wait_until(lambda: status() == "Stopped", "the player on the bus", timeout=60)
                self.assertEqual(mpris_property("org.mpris.MediaPlayer2", "Identity"), "Zelvo")
                self.assertEqual(mpris_property("org.mpris.MediaPlayer2", "DesktopEntry"), APP_ID)
                follow = self.follower("status")
                follow.wait_for("Stopped")

                # The picture-in-picture alone: no media controls, no inhibition. Reading the status
                # decides the inhibition too, and calls on the bus are ordered, so an inhibition made
                # for the picture-in-picture would be in the record read after the status.
                window = run.main_window()
                pip = lambda: run.window_picture(window).region(20, 20, 180, 80)
                before = pip()
                page.do("showPip", short_clip)
                wait_until(lambda: pip() != before, "the picture-in-picture to play", timeout=60)
                self.assertEqual(status(), "Stopped")
                self.assertEqual(screen_saver_calls(services), [])
                page.do("hidePip")

                # The page plays: playerctl and the session see it.
                seen = len(page.states())
                page.do("open", long_clip)
                page.do("play")
                page.wait_for_state("playing", seen)
                follow.wait_for("Playing")
                self.expect_calls(services, ["Inhibit"])
                self.assertEqual(screen_saver_calls(services)[0]["args"], [APP_ID, "Playing a video"])
                metadata = playerctl("metadata", "--format", "{{mpris:trackid}}|{{xesam:title}}").stdout.strip()
                track, title = metadata.split("|")
                self.assertEqual(title, LONG_TITLE)
                self.assertRegex(track, r"^'?/io/zelvo/Zelvo/Track/\d+'?$")
                wait_until(lambda: 119e6 < float(playerctl("metadata", "mpris:length").stdout or 0) < 121e6,
                           "the clip's length", timeout=60)

                # playerctl's play-pause reaches the player; the page is told as when it pauses itself.
                seen = len(page.states())
                self.assertEqual(playerctl("play-pause").returncode, 0)
                page.wait_for_state("plaused", seen)
                follow.wait_for("Paused")
                self.expect_calls(services, ["Inhibit", "UnInhibit"])
                seen = len(page.states())
                playerctl("play-pause")
                page.wait_for_state("playing", seen)
                follow.wait_for("Playing")
                self.expect_calls(services, ["Inhibit", "UnInhibit", "Inhibit"])

                # The page pauses and plays: the bus follows.
                page.do("pause")
                follow.wait_for("Paused")
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 2)
                page.do("play")
                follow.wait_for("Playing")
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 2 + ["Inhibit"])

                # Volume both ways, and a seek.
                playerctl("volume", "0.4")
                wait_until(lambda: page.do("getVolume") == 40, "the player's volume at 40")
                page.do("setVolume", 70)
                wait_until(lambda: playerctl("volume").stdout.strip().startswith("0.7"), "the volume on the bus")
                playerctl("position", "60")
                wait_until(lambda: float(playerctl("position").stdout or 0) >= 59, "the seek", timeout=60)

                # Stopped by playerctl: the page hears it, the inhibition ends.
                seen = len(page.states())
                playerctl("stop")
                page.wait_for_state("stopped", seen)
                follow.wait_for("Stopped")
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 3)

                # The end of the stream releases the inhibition too.
                seen = len(page.states())
                page.do("open", short_clip)
                page.do("play")
                follow.wait_for("Playing")
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 3 + ["Inhibit"])
                follow.wait_for("Stopped")
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 4)

                # Quitting while a video plays releases it: through MPRIS with VLC, from the page with mpv.
                page.do("open", long_clip)
                page.do("play")
                follow.wait_for("Playing")
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 4 + ["Inhibit"])
                # Emptied here, the settings file holds something again only if quitting wrote it.
                open(run.settings, "w").close()
                if engine == "VLC":
                    mpris_call("org.mpris.MediaPlayer2", "Quit")
                else:
                    page.send("quit")
                self.assertEqual(run.exit_code(), 0)
                self.expect_calls(services, ["Inhibit", "UnInhibit"] * 5)
                calls = screen_saver_calls(services)
                for inhibit, release in zip(calls[::2], calls[1::2]):
                    self.assertEqual(release["args"], [inhibit["cookie"]])
                with open(run.settings) as f:
                    self.assertRegex(f.read(), r"^-?\d+ -?\d+ \d+ \d+ " + engine + "$", "settings written at quit")

    def test_raise_brings_back_a_minimised_window(self):
        run, page = self.start("VLC")
        window = run.main_window()
        hidden = lambda: "_NET_WM_STATE_HIDDEN" in run.x.output(["xprop", "-id", window, "_NET_WM_STATE"])
        run.x.run(["xdotool", "windowminimize", window])
        wait_until(hidden, "the window minimised")
        wait_until(lambda: status() == "Stopped", "the player on the bus", timeout=60)
        mpris_call("org.mpris.MediaPlayer2", "Raise")
        wait_until(lambda: not hidden(), "the window shown again")
        wait_until(lambda: run.x.output(["xdotool", "getactivewindow"]).strip() == window, "the window active")

    def test_the_desktop_portal_is_asked_first(self):
        services = self.services(portal=True)
        run, page = self.start("VLC")
        page.do("open", os.path.join(MEDIA, "long.mkv"))
        page.do("play")
        wait_until(lambda: [c["method"] for c in services.calls()] == ["Inhibit"], "the portal's Inhibit", 60)
        inhibit = services.calls()[0]
        self.assertEqual(inhibit["service"], "Portal")
        self.assertEqual(inhibit["flags"], 8)  # idle
        self.assertEqual(inhibit["options"], {"reason": "Playing a video"})
        wait_until(lambda: status() == "Playing", "the player playing", timeout=60)
        playerctl("pause")
        wait_until(lambda: [c["method"] for c in services.calls()] == ["Inhibit", "Close"], "the request closed",
                   60)
        self.assertEqual(services.calls()[1], {"service": "Portal", "method": "Close", "handle": inhibit["handle"]})
        page.send("quit")
        self.assertEqual(run.exit_code(), 0)
        self.assertEqual(len(services.calls()), 2)

    def test_a_second_start_hands_over_to_the_first_and_ends(self):
        run, page = self.start("VLC")
        window = run.main_window()
        wait_until(lambda: status() == "Stopped", "the player on the bus", timeout=60)
        hidden = lambda: "_NET_WM_STATE_HIDDEN" in run.x.output(["xprop", "-id", window, "_NET_WM_STATE"])
        run.x.run(["xdotool", "windowminimize", window])
        wait_until(hidden, "the window minimised")
        # The same user and data folder on the same display and bus: the same program for the desktop.
        env = dict(run.x.env, XDG_DATA_HOME=run.home, HOME=run.home)
        second = subprocess.run([os.path.join(run.app, "zelvo")], env=env, cwd=run.folder.name,
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(second.returncode, 0, second.stdout + second.stderr)
        wait_until(lambda: not hidden(), "the first window brought back")
        windows = run.x.run(["xdotool", "search", "--name", "Zelvo for Windows"], check=False).stdout.split()
        self.assertEqual(windows, [window])
        # One player on the bus under its plain name, and the first program goes on answering its page.
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        names = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                              None, GLib.VariantType("(as)"), Gio.DBusCallFlags.NONE, 30000, None).unpack()[0]
        self.assertEqual([n for n in names if n.startswith("org.mpris.MediaPlayer2.")], [MPRIS_NAME])
        page.do("setVolume", 30)
        self.assertEqual(page.do("getVolume"), 30)
        # The first one's settings, written as it closes, are the only ones.
        open(run.settings, "w").close()
        page.send("quit")
        self.assertEqual(run.exit_code(), 0)
        with open(run.settings) as f:
            self.assertRegex(f.read(), r"^-?\d+ -?\d+ \d+ \d+ VLC$")

    def test_without_a_session_bus_the_program_plays_and_says_so_once(self):
        runtime = tempfile.TemporaryDirectory(prefix="zelvo-runtime-")
        self.addCleanup(runtime.cleanup)
        run = ProgramRun(PROGRAM, {"index.html": "desktop.html"}, media=MEDIA, settings="100 80 800 600 MPV",
                         env={"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": runtime.name}).start()
        try:
            page = Page(run)
            page.do("select", 1)
            page.do("open", os.path.join(MEDIA, "clip.mkv"))
            page.do("play")
            page.wait_for_state("playing", 0)
            page.send("quit")
            self.assertEqual(run.exit_code(), 0)
        finally:
            output = run.stop()
        self.assertEqual(output.count("no D-Bus session bus"), 1, output)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("run under dbus-run-session: the test needs its own session bus")
    unittest.main()
