"""The whole program under Xvfb with test pages of our own: the host object
in the page, page notifications of both engines, the page drawn over the
video, where the host object is offered, script dialogs, a failed start
page, new windows, the user agent, the settings file and the exit code."""
import os
import subprocess
import sys
import tempfile
import unittest

from program_run import ProgramRun
from x_session import wait_until

PROGRAM = None
MEDIA = None


class BrowserProgramTest(unittest.TestCase):
    def run_program(self, pages, **options):
        run = ProgramRun(PROGRAM, pages, media=MEDIA, **options).start()
        self.addCleanup(lambda: run.stop())
        return run

    def test_every_method_family_through_the_page_then_quit(self):
        run = self.run_program({"index.html": "bridge.html"}, settings="100 80 800 600 VLC")
        seen = run.result("bridge")
        self.assertTrue(seen["userAgent"].endswith(" zelvo/1.0.0 "), seen["userAgent"])
        self.assertEqual(seen["method"], "MethodWithParametersAndReturnValue(Grüße, 42) called.")
        self.assertEqual(seen["sampleText"], "written")
        self.assertEqual(seen["indexed"][0], "[7] is seventh.")
        self.assertEqual(seen["date"], {"isDate": True, "iso": "2024-02-29T12:30:00.000Z"})
        self.assertIsInstance(seen["volume"], int)
        self.assertRegex(seen["versionInfo"],
                         r"\(WebView2 v\.2\.\d+\.\d+ ,\n VLC v\. 3\.\d+\.\d+.* ,\n mpv v\. .+ \)")
        self.assertTrue(seen["osVersion"])
        self.assertEqual(seen["readBack"], "first line\nzweite Zeile ü\n")  # each line read ends with a line feed
        self.assertIn("0x8002000E", seen["badCount"])
        self.assertEqual(seen["unknown"], "undefined")
        self.assertEqual(seen["promised"]["method"], "MethodWithParametersAndReturnValue(async, -5) called.")
        self.assertEqual(seen["promised"]["sampleText"], "written")
        self.assertEqual(seen["promised"]["indexed"], "[7] is seventh.")
        self.assertTrue(seen["promised"]["dateIsDate"])
        self.assertIn("0x8002000E", seen["promised"]["badCount"])
        self.assertEqual(seen["calledAtOnce"], 0)
        self.assertEqual(seen["calledBack"], 1)
        self.assertEqual(seen["windowOpen"], "null")
        self.assertEqual(len(run.top_level_windows()), 1)
        run.tell("windows-counted")
        # quitApp: the window closes, the settings are written with the engine chosen, exit code 0.
        self.assertEqual(run.exit_code(), 0)
        with open(run.settings) as f:
            self.assertTrue(f.read().endswith(" MPV"))

    def test_notifications_of_both_engines_arrive_in_the_page_in_order(self):
        run = self.run_program({"index.html": "notifications.html"})
        seen = run.result("notifications")
        for engine, start in (("vlc", ["opening", "buffering", "playing"]), ("mpv", ["buffering", "playing"])):
            events = seen[engine]
            states = [e[1] for e in events if e[0] == "state"]
            # The first occurrence of each state word comes in the order a start goes through.
            firsts = [states.index(word) for word in start]
            self.assertEqual(firsts, sorted(firsts), (engine, states))
            # After the stop only "stopped" comes, however soon the page looks: the emptying cache
            # says nothing more.
            played = max(i for i, e in enumerate(events) if e[:2] == ["state", "playing"])
            after_stop = [e[1:] for e in events[played + 1:] if e[0] == "state"]
            self.assertTrue(after_stop, (engine, states))
            self.assertTrue(all(e[0] == "stopped" for e in after_stop), (engine, states, after_stop))
            first_playing = next(i for i, e in enumerate(events) if e[:2] == ["state", "playing"])
            sizes = [i for i, e in enumerate(events) if e[0] == "size" and e[1:3] == [320, 240]]
            self.assertTrue(sizes and sizes[0] > first_playing, (engine, events))
        self.assertEqual(run.exit_code(), 0)

    def test_the_page_draws_over_moving_video_with_both_engines(self):
        for engine in ("VLC", "MPV"):
            with self.subTest(engine=engine):
                run = ProgramRun(PROGRAM, {"index.html": "overlay.html"}, media=MEDIA,
                                 settings=f"100 80 800 600 {engine}").start()
                try:
                    run.result("playing")
                    window = run.main_window()
                    video = lambda picture: picture.region(300, 200, 400, 300)
                    pictures = []

                    def page_over_video():
                        # The page's red panel, and where the page is transparent the video:
                        # bright and coloured. A loaded machine may paint either late.
                        picture = run.window_picture(window)
                        pictures.append(picture)
                        colours = set(video(picture))
                        return (picture.pixel(140, 100) == (255, 0, 0) and len(colours) > 20
                                and sum(map(sum, colours)) / len(colours) > 90)
                    wait_until(page_over_video, "the page's panel over the video", timeout=60)
                    first = pictures[-1]
                    wait_until(lambda: video(run.window_picture(window)) != video(first), "the picture to move")
                finally:
                    run.stop()

    def test_after_an_engine_switch_the_new_engines_video_shows(self):
        # The engine switched away from used to leave its last frame over the new one's picture.
        run = self.run_program({"index.html": "switch.html"})
        run.result("switched")
        window = run.main_window()
        video = lambda: run.window_picture(window).region(100, 100, 600, 400)
        first = video()
        wait_until(lambda: video() != first, "the picture to move")

    def test_quitting_while_streams_start_ends_cleanly(self):
        # Engines still opening a stream at exit used to crash the process now and then.
        for attempt in range(3):
            for engine in ("VLC", "MPV"):
                with self.subTest(engine=engine, attempt=attempt):
                    run = ProgramRun(PROGRAM, {"index.html": "quit_while_starting.html"}, media=MEDIA,
                                     settings=f"100 80 800 600 {engine}").start()
                    try:
                        self.assertEqual(run.exit_code(), 0)
                    finally:
                        run.stop()

    def test_host_object_only_in_the_start_pages_main_frame(self):
        run = self.run_program({"index.html": "presence_start.html", "INDEX.HTML": "presence_start.html",
                                "presence_other.html": "presence_other.html",
                                "presence_frame.html": "presence_frame.html", "presence.js": "presence.js"})
        self.assertEqual(run.result("start"), {"works": True, "frame": False})
        self.assertEqual(run.result("returned"), {"works": True})
        self.assertEqual(run.exit_code(), 0)
        self.assertFalse(os.path.exists(os.path.join(run.results, "other.json")))

    def test_a_prompt_without_the_secret_is_an_ordinary_dialog(self):
        run = self.run_program({"index.html": "dialogs.html"})
        run.result("asking")
        window = run.main_window()
        answer = os.path.join(run.results, "answer.json")

        def accepted():
            run.x.run(["xdotool", "windowactivate", "--sync", window, "key", "Return"], check=False)
            return os.path.exists(answer) and os.path.getsize(answer) > 0
        wait_until(accepted, "the dialog to be answered", timeout=60)
        self.assertEqual(run.result("answer"), "typed default")
        self.assertEqual(run.exit_code(), 0)

    def test_a_failed_start_page_still_forwards_keys_to_the_window(self):
        run = self.run_program({})  # no web application beside the program
        window = run.main_window()
        full_screen = lambda: run.x.output(["xwininfo", "-id", window]).count("Width: 1280") == 1

        def pressed():
            run.x.run(["xdotool", "windowactivate", "--sync", window, "key", "F11"], check=False)
            try:
                wait_until(full_screen, "full screen", timeout=5)
                return True
            except AssertionError:
                return False
        wait_until(pressed, "F11 from the error page to reach the window", timeout=90)

    def test_without_a_display_the_program_says_so_and_ends(self):
        home = tempfile.TemporaryDirectory(prefix="zelvo-e2e-")
        self.addCleanup(home.cleanup)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_DATA_HOME"] = home.name
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.splitlines(),
                         ["zelvo: cannot open display (neither DISPLAY nor WAYLAND_DISPLAY is set)"])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
