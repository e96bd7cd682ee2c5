"""The bundled demo page in the real program, once with each engine: the demo
media made by scripts/make-demo-media.sh, served over loopback HTTP, and the
channel list written beside a copy of the program. A channel is played by a
click on its name in the page; then, read from the screen, the video moves
beneath the transparent page and beneath the semi-transparent control bar,
and the page's state for the main area reads "Playing"."""
import functools
import hashlib
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from x_session import XSession, remove_folder, temporary_home, wait_until

PROGRAM = None
TITLE = "Zelvo for Windows"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MEDIA_SCRIPT = os.path.join(REPO, "scripts", "make-demo-media.sh")
# The client area of the main window, as the settings file places it.
WIDTH, HEIGHT = 1000, 640
# Where the page draws what the test reads, in client pixels (the page's
# layout: a top bar, the channel list on the left, the control bar below).
TOP_BAR = (10, 10, WIDTH - 20, 44)
CHANNEL_LIST = (10, 64, 290, HEIGHT - 200)
CONTROL_BAR = (10, HEIGHT - 114, WIDTH - 20, 104)
OPEN_VIDEO = (330, 90, WIDTH - 350, HEIGHT - 250)
UNDER_CONTROLS = (400, HEIGHT - 108, WIDTH - 460, 20)


class RecordingHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the media folder and notes each path asked for."""

    def __init__(self, *args, requests, **kwargs):
        self.requests = requests
        super().__init__(*args, **kwargs)

    def do_GET(self):
        self.requests.append(self.path)
        super().do_GET()

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    # The players drop connections mid-file when they stop: that is no fault.
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class DemoMediaTest(unittest.TestCase):
    """The demo clips are made the same on every run and are nowhere near
    black: the screen checks below read their brightness."""

    def video_frames(self, clip):
        """One digest of all the decoded pictures."""
        sums = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", clip, "-map", "0:v",
                               "-f", "framemd5", "-"], capture_output=True, check=True).stdout
        return hashlib.sha256(sums).hexdigest()

    def darkest_frame(self, clip):
        """The lowest mean luma of any frame, 0 (black) to 1."""
        out = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", clip, "-vf",
                              "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-", "-f", "null", "-"],
                             capture_output=True, text=True, check=True).stdout
        values = [float(v) for v in re.findall(r"YAVG=([\d.]+)", out)]
        self.assertTrue(values, f"no frames read from {clip}")
        return (min(values) - 16) / 219

    def test_the_clips_are_the_same_on_every_run_and_bright(self):
        with tempfile.TemporaryDirectory(prefix="zelvo-demo-media-twice-") as folder:
            made = []
            for run in ("first", "second"):
                target = os.path.join(folder, run)
                subprocess.run(["bash", MEDIA_SCRIPT, target], env=dict(os.environ, ZELVO_DEMO_SECONDS="2"),
                               check=True, timeout=120)
                made.append(target)
            for clip in ("aurora.mp4", "test-pattern.mkv"):
                first, second = (os.path.join(target, clip) for target in made)
                self.assertEqual(self.video_frames(first), self.video_frames(second), f"{clip} differs between runs")
                self.assertGreater(self.darkest_frame(first), 0.3, f"{clip} has a frame near black")


class DemoAppTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("tesseract"):
            raise AssertionError("tesseract (Debian package tesseract-ocr) is needed to read the page")
        cls.media = tempfile.TemporaryDirectory(prefix="zelvo-demo-media-")
        env = dict(os.environ, ZELVO_DEMO_SECONDS="40")
        subprocess.run(["bash", MEDIA_SCRIPT, cls.media.name], env=env, check=True, timeout=600)

    @classmethod
    def tearDownClass(cls):
        cls.media.cleanup()

    def setUp(self):
        self.requests = []
        handler = functools.partial(RecordingHandler, directory=self.media.name, requests=self.requests)
        self.server = QuietServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{self.server.server_address[1]}"

        # A copy of the program's folder, so the channel list never lands in the build.
        self.folder = tempfile.TemporaryDirectory(prefix="zelvo-demo-program-")
        source = os.path.dirname(os.path.abspath(PROGRAM))
        copy = os.path.join(self.folder.name, "out")
        shutil.copytree(source, copy,
                        ignore=lambda folder, names: [n for n in names if n.endswith("_tests")])
        subprocess.run(["bash", MEDIA_SCRIPT, self.media.name, os.path.join(copy, "web", "channels.js"), base],
                       check=True, timeout=120)
        self.program_path = os.path.join(copy, os.path.basename(PROGRAM))

        self.home = temporary_home()
        self.shots = tempfile.TemporaryDirectory(prefix="zelvo-demo-shots-")
        self.log = open(os.path.join(self.folder.name, "program.log"), "w+")
        self.x = XSession(1280, 800).__enter__()
        self.program = None

    def tearDown(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.x.__exit__(None, None, None)
        self.server.shutdown()
        self.server.server_close()
        self.log.close()
        self.shots.cleanup()
        remove_folder(self.home)
        remove_folder(self.folder)

    # --- the program and the screen ----------------------------------------

    def start(self, engine):
        folder = os.path.join(self.home.name, "zelvo-32")
        os.makedirs(folder)
        with open(os.path.join(folder, "zelvo.ini"), "w") as f:
            f.write(f"40 30 {WIDTH} {HEIGHT} {engine}")
        env = dict(self.x.env, XDG_DATA_HOME=self.home.name)
        self.program = subprocess.Popen([self.program_path], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        # The window may be found a moment before it is mapped for good: it
        # counts once it is there at the size the settings file gave it.
        wait_until(self.window_at_its_size, "the main window at its size", timeout=60)

    def output_tail(self):
        self.log.flush()
        self.log.seek(0)
        return "\n".join(self.log.read().splitlines()[-30:])

    def still_running(self):
        if self.program.poll() is not None:
            raise AssertionError(f"the program ended with {self.program.returncode}:\n{self.output_tail()}")

    def window_at_its_size(self):
        self.still_running()
        found = self.x.run(["xdotool", "search", "--name", TITLE], check=False).stdout.split()
        for window in found:
            info = self.x.run(["xwininfo", "-id", window], check=False)
            if info.returncode != 0:
                continue
            value = lambda label: int(re.search(label + r":\s+(-?\d+)", info.stdout).group(1))
            if (value("Width"), value("Height")) == (WIDTH, HEIGHT):
                self.origin = (value("Absolute upper-left X"), value("Absolute upper-left Y"))
                return True
        return False

    def grab(self, region, name):
        """A screenshot of a client-area region, as a PNG file."""
        x, y, w, h = region
        path = os.path.join(self.shots.name, name + ".png")
        self.x.run(["import", "-window", "root", "-crop", f"{w}x{h}+{self.origin[0] + x}+{self.origin[1] + y}",
                    "+repage", path])
        return path

    def words(self, region):
        """The words the page shows in a region, with their centres in client
        pixels, grouped by line. The page's text is light on dark panels:
        thresholded and enlarged, it reads reliably."""
        self.still_running()
        shot = self.grab(region, "ocr")
        clean = os.path.join(self.shots.name, "ocr-clean.png")
        self.x.run(["convert", shot, "-colorspace", "Gray", "-threshold", "50%", "-negate", "-resize", "200%",
                    clean])
        table = self.x.output(["tesseract", clean, "-", "--psm", "11", "tsv"])
        found = []
        for row in table.splitlines()[1:]:
            cells = row.split("\t")
            if len(cells) < 12 or not cells[11].strip():
                continue
            left, top, width, height = (int(c) // 2 for c in cells[6:10])
            found.append({"text": cells[11].strip(), "line": tuple(cells[2:5]),
                          "x": region[0] + left + width // 2, "y": region[1] + top + height // 2})
        return found

    def text(self, region):
        return " ".join(word["text"] for word in self.words(region))

    def changing(self, region, name):
        """Whether a region's picture changes within half a second."""
        self.still_running()
        first = self.grab(region, name + "-1")
        time.sleep(0.5)
        second = self.grab(region, name + "-2")
        result = self.x.run(["compare", "-metric", "AE", "-fuzz", "3%", first, second, "null:"], check=False)
        changed = float(result.stderr.split()[0])
        return changed > 0.02 * region[2] * region[3]

    def brightness(self, region, name):
        shot = self.grab(region, name)
        return float(self.x.output(["convert", shot, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"]))

    def click(self, x, y):
        self.x.run(["xdotool", "mousemove", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1"])

    # --- the case ----------------------------------------------------------

    def main_state(self):
        """The word the top bar shows after its label for the main area."""
        words = self.words(TOP_BAR)
        for label, state in zip(words, words[1:]):
            if label["text"].lower() == "main" and label["line"] == state["line"]:
                return state["text"]
        return None

    def picture_size_shown(self):
        return "960" in [w["text"] for w in self.words(TOP_BAR)]

    def play_by_click_and_see_it(self, engine):
        self.start(engine)
        target = {}

        def channel_shown():
            self.words_cache = self.words(CHANNEL_LIST)
            for word in self.words_cache:
                line = [w["text"] for w in self.words_cache if w["line"] == word["line"]]
                if word["text"] == "Aurora" and "over" in line:
                    target.update(word)
                    return True
            return False

        wait_until(channel_shown, 'the channel "Aurora over HTTP" in the list', timeout=90)
        self.click(target["x"], target["y"])

        wait_until(lambda: "Aurora over" in self.text(CONTROL_BAR), "the page naming the clicked channel",
                   timeout=30)
        wait_until(lambda: any(r.startswith("/aurora.mp4") for r in self.requests),
                   "the channel asked of the loopback server", timeout=30)
        # The main area's state and the clip's own picture size, as the page shows them.
        try:
            wait_until(lambda: self.main_state() == "Playing" and self.picture_size_shown(),
                       'the page showing "Playing" and the clip\'s 960 x 540 picture', timeout=90)
        except AssertionError as error:
            raise AssertionError(f"{error}; the top bar reads: {self.text(TOP_BAR)!r}; the whole window: "
                                 f"{self.text((0, 0, WIDTH, HEIGHT))!r}; the program's output ends:\n"
                                 f"{self.output_tail()}") from None

        wait_until(lambda: self.changing(OPEN_VIDEO, "open"), "moving video where the page is transparent",
                   timeout=30)
        self.assertGreater(self.brightness(OPEN_VIDEO, "open-light"), 0.2, "the picture there is not black")
        wait_until(lambda: self.changing(UNDER_CONTROLS, "under"), "moving video beneath the control bar",
                   timeout=30)

        self.x.run(["wmctrl", "-c", TITLE])
        self.assertEqual(self.program.wait(30), 0)

    def test_vlc(self):
        self.play_by_click_and_see_it("VLC")

    def test_mpv(self):
        self.play_by_click_and_see_it("MPV")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
