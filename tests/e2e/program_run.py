"""A copy of the program's output folder with test pages of our own at
web/, run under its own display (an X session, or a Weston session given as
`session`): the page reports through the host object into files that the
test reads."""
import json
import os
import shutil
import subprocess
import tempfile

from x_session import XSession, remove_folder, wait_until

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
# What the program needs beside itself; the test programs of the build folder are left out.
PROGRAM_FILES = ("zelvo", "zelvo.tlb", "zelvo.png")


class ProgramRun:
    """Start with start(); pages maps names in web/ to the files of pages/ put there."""

    def __init__(self, program, pages, media=None, settings="100 80 800 600 VLC", size=(1280, 800), wrapper=(),
                 pages_folder=PAGES, config=None, session=None, env=None, arguments=()):
        self.program, self.pages, self.media, self.wrapper = program, pages, media, list(wrapper)
        # The display the program runs on: an X session of `size` unless another one (not yet started) is given.
        # Variables for the program's environment; None removes one.
        self.session_, self.extra_env = session, dict(env or {})
        self.arguments = list(arguments)
        self.pages_folder, self.config = pages_folder, dict(config or {})
        self.settings_text, self.size = settings, size
        self.folder = tempfile.TemporaryDirectory(prefix="zelvo-run-")
        root = self.folder.name
        self.app = os.path.join(root, "app")
        self.results = os.path.join(root, "results")
        self.home = os.path.join(root, "home")
        self.settings = os.path.join(self.home, "zelvo-32", "zelvo.ini")
        self.x = None
        self.process = None

    def start(self):
        os.makedirs(os.path.join(self.app, "web"))
        os.makedirs(self.results)
        os.makedirs(os.path.dirname(self.settings))
        for name in PROGRAM_FILES:
            shutil.copy2(os.path.join(os.path.dirname(self.program), name), self.app)
        for target, source in self.pages.items():
            shutil.copy(os.path.join(self.pages_folder, source), os.path.join(self.app, "web", target))
        if self.pages:
            shutil.copy(os.path.join(PAGES, "harness.js"), os.path.join(self.app, "web"))
            with open(os.path.join(self.app, "web", "config.js"), "w") as f:
                f.write("window.ZELVO_TEST = %s;\n" % json.dumps(dict(
                    {"results": self.results, "clip": os.path.join(self.media, "clip.mkv") if self.media else "",
                     # The engine of the settings file, as selectEngine numbers them.
                     "engine": 1 if self.settings_text.endswith("MPV") else 0}, **self.config)))
        with open(self.settings, "w") as f:
            f.write(self.settings_text)
        self.x = (self.session_ or XSession(*self.size)).__enter__()
        # There is no sound card here: ALSA's default device becomes the null device,
        # so that the engines' clocks run as with a real one.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        env = dict(self.x.env, XDG_DATA_HOME=self.home, HOME=self.home)
        for name, value in self.extra_env.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        # A file, not a pipe: the engines log plenty, and a full pipe would stop the program mid-write.
        self.output = open(os.path.join(self.folder.name, "output.txt"), "w+")
        self.process = subprocess.Popen(self.wrapper + [os.path.join(self.app, "zelvo")] + self.arguments, env=env,
                                        cwd=self.folder.name,
                                        stdout=self.output, stderr=subprocess.STDOUT, text=True)
        return self

    def stop(self):
        """Ends the program and its display and gives the program's output; again, it does nothing."""
        if getattr(self, "stopped", False):
            return ""
        self.stopped = True
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        output = ""
        if self.process:
            self.output.seek(0)
            output = self.output.read()
            self.output.close()
        if self.x:
            self.x.__exit__(None, None, None)
        remove_folder(self.folder)
        return output

    def result(self, name, timeout=90):
        """The JSON value the page reported under name, once it is there."""
        path = os.path.join(self.results, name + ".json")
        failure = os.path.join(self.results, "failure.json")

        def reported():
            if os.path.exists(failure) and os.path.getsize(failure) > 0:
                with open(failure, encoding="utf-8") as f:
                    raise AssertionError("the page failed: " + f.read())
            return os.path.exists(path) and os.path.getsize(path) > 0

        wait_until(reported, f"the page's {name}", timeout=timeout)
        with open(path, encoding="utf-8") as f:
            return json.loads(f.read())

    def latest(self, name):
        """The page's latest report under name (one it may write again), or None while there is none."""
        try:
            with open(os.path.join(self.results, name + ".json"), encoding="utf-8") as f:
                return json.loads(f.read())
        except (OSError, ValueError):
            return None

    def latest_field(self, name, field):
        """A field of the page's latest report under name, or None while there is none (the page may be
        writing the report again at the moment it is read)."""
        return (self.latest(name) or {}).get(field)

    def tell(self, name):
        """Writes the word the page waits for with harness.told(name)."""
        with open(os.path.join(self.results, name + ".txt"), "w") as f:
            f.write("go\n")

    def exit_code(self, timeout=60):
        return self.process.wait(timeout)

    def window_picture(self, window):
        """The window's client area as a Picture."""
        info = self.x.output(["xwininfo", "-id", window])
        width = int(info.split("Width:")[1].split()[0])
        data = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=self.x.env,
                              capture_output=True, check=True).stdout
        return Picture(data, width)

    def main_window(self):
        found = []

        def search():
            # One search, kept: a second one can miss the window while the window manager reparents it.
            found[:] = self.x.run(["xdotool", "search", "--name", "Zelvo for Windows"], check=False).stdout.split()
            return bool(found)
        wait_until(search, "the main window", timeout=60)
        return found[0]

    def top_level_windows(self):
        return [line for line in self.x.output(["wmctrl", "-l"]).splitlines() if line.strip()]

    def screenshot(self):
        """The screen as rows of (r, g, b) tuples."""
        width, height = self.size
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.x.env,
                              capture_output=True, check=True).stdout
        assert len(data) == width * height * 3, "unexpected screenshot size"
        return Picture(data, width)


class Picture:
    def __init__(self, data, width):
        self.data, self.width = data, width
        self.height = len(data) // (3 * width)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, x, y, w, h, step=4):
        return [self.pixel(px, py) for py in range(y, y + h, step) for px in range(x, x + w, step)]

    def box_of(self, colour, run=12):
        """(left, top, right, bottom), right and bottom excluded, around every row's pixels of exactly colour
        that come at least `run` in a row (a few such pixels anywhere else do not count); None without any."""
        wanted = bytes(colour) * run
        left, top, right, bottom = self.width, None, -1, None
        row_bytes = self.width * 3
        for y in range(self.height):
            start = y * row_bytes
            first = self._find(wanted, start, start + row_bytes, forward=True)
            if first is None:
                continue
            last = self._find(wanted, start, start + row_bytes, forward=False)
            top = y if top is None else top
            bottom = y + 1
            left, right = min(left, (first - start) // 3), max(right, (last - start) // 3 + run)
        return None if top is None else (left, top, right, bottom)

    def _find(self, wanted, start, end, forward):
        """The offset of the first (or last) match of wanted in data[start:end] that begins a whole pixel."""
        while start < end:
            i = self.data.find(wanted, start, end) if forward else self.data.rfind(wanted, start, end)
            if i < 0:
                return None
            if i % 3 == 0:  # rows start on whole pixels
                return i
            if forward:
                start = i + 1
            else:
                end = i + len(wanted) - 1
        return None
