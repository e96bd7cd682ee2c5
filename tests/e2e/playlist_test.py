"""The bundled page in the real program with a user's own M3U playlist: the
playlist is chosen in the program's open dialog, a channel of it (a loopback
live HLS channel behind a gate that wants the User-Agent and Referer the
playlist's #EXTVLCOPT lines give) is played with a TV remote's keys, and
after a restart the page opens the same playlist again and plays the same
channel. What the page did is read from what the loopback servers were
asked and from the file the page keeps in the program's per-user folder."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from x_session import XSession, remove_folder, wait_until

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from hls_server import HlsServer  # noqa: E402
from stream_gate_server import AGENT, REFERER, GateServer  # noqa: E402

PROGRAM = None
MEDIA = None
TITLE = "Zelvo for Windows"
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "playlists", "provider.m3u")
# What the program needs beside itself, the bundled page among it.
PROGRAM_FILES = ("zelvo", "zelvo.tlb", "zelvo.png")


class PlaylistTest(unittest.TestCase):
    def setUp(self):
        self.server = HlsServer(os.path.join(MEDIA, "hls")).start()
        self.addCleanup(self.server.close)
        self.gate = GateServer(os.path.join(MEDIA, "hls")).start()
        self.addCleanup(self.gate.httpd.server_close)
        self.addCleanup(self.gate.httpd.shutdown)
        self.folder = tempfile.TemporaryDirectory(prefix="zelvo-playlist-")
        self.addCleanup(remove_folder, self.folder)
        root = self.folder.name
        self.app = os.path.join(root, "app")
        os.makedirs(self.app)
        source = os.path.dirname(os.path.abspath(PROGRAM))
        for name in PROGRAM_FILES:
            shutil.copy2(os.path.join(source, name), self.app)
        shutil.copytree(os.path.join(source, "web"), os.path.join(self.app, "web"))
        # The demo channels would be the list at start: this is an installed program's page.
        self.assertFalse(os.path.exists(os.path.join(self.app, "web", "channels.js")))

        self.home = os.path.join(root, "home")
        os.makedirs(os.path.join(self.home, "zelvo-32"))
        with open(os.path.join(self.home, "zelvo-32", "zelvo.ini"), "w") as f:
            f.write("40 30 1000 640 VLC")
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        self.state_file = os.path.join(self.home, "zelvo-32", "playlist.json")

        # A folder name with a space, and a relative address beside the playlist.
        lists = os.path.join(root, "TV lists")
        os.makedirs(os.path.join(lists, "clips"))
        os.symlink(os.path.join(MEDIA, "clip.mkv"), os.path.join(lists, "clips", "clip.mkv"))
        self.playlist = os.path.join(lists, "provider.m3u")
        with open(FIXTURE, encoding="utf-8") as f:
            text = f.read()
        for name, value in (("{SERVER}", f"http://127.0.0.1:{self.server.port}"),
                            ("{GATE}", f"http://127.0.0.1:{self.gate.port}"), ("{AGENT}", AGENT),
                            ("{REFERER}", REFERER)):
            text = text.replace(name, value)
        with open(self.playlist, "w", encoding="utf-8", newline="\r\n") as f:
            f.write(text)

        self.x = XSession(1280, 800).__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        self.output = open(os.path.join(root, "output.txt"), "w+")
        self.addCleanup(self.output.close)
        self.process = None
        self.addCleanup(self.kill)

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def start(self):
        env = dict(self.x.env, XDG_DATA_HOME=self.home, HOME=self.home)
        self.process = subprocess.Popen([os.path.join(self.app, "zelvo")], env=env, cwd=self.folder.name,
                                        stdout=self.output, stderr=subprocess.STDOUT)
        found = []

        def window():
            self.still_running()
            found[:] = self.x.run(["xdotool", "search", "--name", TITLE], check=False).stdout.split()
            return bool(found)
        wait_until(window, "the main window", timeout=90)
        self.window = found[0]

    def still_running(self):
        if self.process.poll() is not None:
            self.output.seek(0)
            tail = "\n".join(self.output.read().splitlines()[-30:])
            raise AssertionError(f"the program ended with {self.process.returncode}:\n{tail}")

    def keys(self, *names):
        self.still_running()
        self.x.run(["xdotool", "windowactivate", "--sync", self.window, "key", "--delay", "150", *names])

    def state(self):
        """What the page keeps about the playlist, or None while it has not written it."""
        try:
            with open(self.state_file, encoding="utf-8") as f:
                return json.loads(f.read())
        except (OSError, ValueError):
            return None

    def asked_for_red(self):
        return [path for path, _ in list(self.server.requests) if path.startswith("/red/")]

    def gate_counts(self):
        with self.gate.lock:
            return self.gate.served, self.gate.refused

    def open_dialog(self):
        """Presses O (the page's key for its Open playlist button) until the program's open dialog shows: the
        page may not listen yet when the window first appears."""
        dialog = []

        def shown():
            self.still_running()
            dialog[:] = self.x.run(["xdotool", "search", "--name", "^Open$"], check=False).stdout.split()
            return bool(dialog)
        deadline = time.monotonic() + 120
        while not shown():
            self.assertLess(time.monotonic(), deadline, "no open dialog after O")
            self.keys("o")
            try:
                wait_until(shown, "the open dialog", timeout=5)
            except AssertionError:
                continue
        return dialog[0]

    def choose(self, dialog, path):
        # The location field takes a whole path; whatever a key typed there before goes.
        self.x.run(["xdotool", "windowactivate", "--sync", dialog, "key", "ctrl+l", "ctrl+a"])
        self.x.run(["xdotool", "type", "--delay", "20", path])
        # Right after the typing, Return may go to the field's completion instead of the dialog.
        gone = lambda: dialog not in self.x.run(["xdotool", "search", "--name", "^Open$"], check=False).stdout.split()
        deadline = time.monotonic() + 60
        while not gone():
            self.assertLess(time.monotonic(), deadline, "the open dialog did not take the path")
            self.x.run(["xdotool", "windowactivate", "--sync", dialog, "key", "Return"], check=False)
            try:
                wait_until(gone, "the open dialog closing", timeout=5)
            except AssertionError:
                continue

    def window_text(self):
        """The words the window shows, read from the screen: the page's light text on dark panels reads
        reliably thresholded and enlarged."""
        self.still_running()
        shot, clean = (os.path.join(self.folder.name, name) for name in ("shot.png", "clean.png"))
        self.x.run(["import", "-window", self.window, shot])
        self.x.run(["convert", shot, "-colorspace", "Gray", "-threshold", "50%", "-negate", "-resize", "200%", clean])
        return " ".join(self.x.output(["tesseract", clean, "-", "--psm", "11"]).split())

    def test_files_that_are_no_usable_playlist_are_refused_and_the_list_stays(self):
        if not shutil.which("tesseract"):
            raise AssertionError("tesseract (Debian package tesseract-ocr) is needed to read the page")
        folder = os.path.dirname(self.playlist)
        settings = os.path.join(folder, "settings.json")
        with open(settings, "w") as f:
            f.write('{"app": "zelvo-demo", "version": 1}\n')
        empty = os.path.join(folder, "empty.m3u")
        open(empty, "w").close()
        huge = os.path.join(folder, "huge.m3u")
        with open(huge, "wb") as f:
            f.truncate(100 * 1024 * 1024)
        self.start()
        # What a new user meets first: where channels come from, in words for users.
        first = []

        def told():
            first[:] = [self.window_text()]
            # Parts OCR reads reliably (it takes "(M3U)" for "{M3U)" at times).
            return all(part in first[0] for part in ("No channels yet. Open the playlist", "service gave you, or play an"))
        try:
            wait_until(told, "the word to a new user", timeout=90)
        except AssertionError as error:
            raise AssertionError(f"{error}; the window reads: {first[0] if first else ''!r}") from None
        self.choose(self.open_dialog(), self.playlist)
        wait_until(lambda: (self.state() or {}).get("playlist") == self.playlist, "the playlist read", timeout=60)
        kept = self.state()
        # [file, what the page says of it]
        for path, words in ((settings, "is not a channel list: it looks like JSON"),
                            (huge, "was not opened: it is larger than 64 MB"),
                            (empty, "is empty or no longer there")):
            self.choose(self.open_dialog(), path)
            seen = []

            def said():
                seen[:] = [self.window_text()]
                return all(part in seen[0] for part in (os.path.basename(path) + " " + words, "list is unchanged"))
            try:
                wait_until(said, f"the page's word on {os.path.basename(path)}", timeout=60)
            except AssertionError as error:
                raise AssertionError(f"{error}; the window reads: {seen[0] if seen else ''!r}") from None
            self.assertIn("Blue Live", seen[0])
            self.assertEqual(self.state(), kept)
        self.x.run(["wmctrl", "-c", TITLE])
        self.assertEqual(self.process.wait(60), 0)

    def test_a_playlist_opened_in_the_dialog_plays_and_comes_back_after_a_restart(self):
        self.start()
        self.choose(self.open_dialog(), self.playlist)
        wait_until(lambda: (self.state() or {}).get("playlist") == self.playlist,
                   "the page keeping the playlist it read", timeout=60)
        self.assertEqual(self.state()["channel"], "")
        # Nothing of the user's list plays before the user picks a channel.
        self.assertEqual(self.asked_for_red(), [])
        self.assertEqual(self.gate_counts(), (0, 0))

        # OK into the list, down to the second channel, OK to play it.
        self.keys("Return", "Down", "Return")
        blue = f"http://127.0.0.1:{self.gate.port}/gate/blue/index.m3u8"
        wait_until(lambda: (self.state() or {}).get("channel") == blue,
                   "the page seeing the gated channel play and keeping it", timeout=90)
        served, refused = self.gate_counts()
        self.assertGreater(served, 0)
        self.assertEqual(refused, 0, "a request without the playlist's headers")
        self.assertEqual(self.asked_for_red(), [])

        self.x.run(["wmctrl", "-c", TITLE])
        self.assertEqual(self.process.wait(60), 0)

        before = self.gate_counts()[0]
        self.start()
        wait_until(lambda: self.gate_counts()[0] > before + 3, "the same channel played again after the restart",
                   timeout=90)
        self.assertEqual(self.gate_counts()[1], 0)
        self.assertEqual(self.asked_for_red(), [])
        # What the page keeps names the channel without the service's headers.
        self.assertEqual(self.state(), {"playlist": self.playlist, "channel": blue})
        self.x.run(["wmctrl", "-c", TITLE])
        self.assertEqual(self.process.wait(60), 0)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = sys.argv.pop(1)
    unittest.main()
