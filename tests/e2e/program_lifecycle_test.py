"""The real program's life among the things a desktop does to it: the
signals of a logout, a service stop or Ctrl+C, a display that is not there or
goes away, and the page's web process ending under it."""
import os
import re
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

from program_run import ProgramRun
from x_session import wait_until

PROGRAM = None
MEDIA = None


def descendants(pid):
    """The processes below pid, as {pid: command name}."""
    parents, names = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                text = f.read()
        except OSError:
            continue
        # The name is in parentheses and may hold spaces; the parent's pid follows the state after it.
        name = text[text.index("(") + 1:text.rindex(")")]
        parents[int(entry)] = int(text[text.rindex(")") + 2:].split()[1])
        names[int(entry)] = name
    found, frontier = {}, [pid]
    while frontier:
        parent = frontier.pop()
        for child, its_parent in parents.items():
            if its_parent == parent and child not in found:
                found[child] = names[child]
                frontier.append(child)
    return found


def web_processes(pid):
    return sorted(p for p, name in descendants(pid).items() if name.startswith("WebKitWebProces"))


def free_display():
    """An X display name that no server answers on."""
    number = 600
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


class ProgramLifecycleTest(unittest.TestCase):
    def start(self, settings="100 80 800 600 VLC", **options):
        run = ProgramRun(PROGRAM, {"index.html": "lifecycle.html"}, media=MEDIA, settings=settings,
                         **options).start()
        self.addCleanup(run.stop)
        return run

    def output(self, run):
        run.output.flush()
        with open(run.output.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def geometry(self, run, window):
        info = run.x.output(["xwininfo", "-id", window])
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X") - value("Relative upper-left X"),
                value("Absolute upper-left Y") - value("Relative upper-left Y"), value("Width"), value("Height"))

    def test_quit_signals_close_the_window_write_the_settings_and_exit_0(self):
        for number, (sent, place) in enumerate([(signal.SIGTERM, (200, 150, 700, 500)),
                                                (signal.SIGINT, (60, 40, 640, 480)),
                                                (signal.SIGHUP, (300, 120, 720, 520))]):
            with self.subTest(signal=sent.name):
                run = self.start()
                run.result("load-1")
                window = run.main_window()
                left, top, width, height = place
                run.x.run(["xdotool", "windowmove", window, str(left), str(top)])
                run.x.run(["xdotool", "windowsize", window, str(width), str(height)])
                # The page sees the new size once the program has it: the move came before.
                wait_until(lambda: run.latest_field("size", "inner") == [width, height], "the page at its new size",
                           timeout=60)
                moved = self.geometry(run, window)
                self.assertEqual(moved[2:], (width, height))
                os.kill(run.process.pid, sent)
                self.assertEqual(run.exit_code(60), 0, self.output(run)[-2000:])
                with open(run.settings) as f:
                    self.assertEqual(f.read(), "%d %d %d %d VLC" % moved)
                run.stop()

    def test_a_second_signal_ends_the_program_while_it_is_closing(self):
        run = self.start()
        run.result("load-1")
        # The settings write of the close waits on a pipe nobody reads: the close never ends by itself.
        blocked = os.path.join(os.path.dirname(run.settings), f"zelvo.ini.{run.process.pid}.tmp")
        os.mkfifo(blocked)
        self.addCleanup(self.unblock, blocked)
        os.kill(run.process.pid, signal.SIGTERM)
        wait_until(lambda: "Terminated received" in self.output(run), "the first signal taken", timeout=60)
        os.kill(run.process.pid, signal.SIGTERM)
        self.assertEqual(run.exit_code(60), -signal.SIGTERM)

    @staticmethod
    def unblock(fifo):
        # A writer still waiting on the pipe (the test failed) gets its reader and goes on.
        if os.path.exists(fifo) and stat.S_ISFIFO(os.stat(fifo).st_mode):
            fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
            os.close(fd)
            os.unlink(fifo)

    def test_without_a_display_one_line_names_the_display_and_the_exit_code_is_1(self):
        home = tempfile.TemporaryDirectory(prefix="zelvo-e2e-")
        self.addCleanup(home.cleanup)
        display = free_display()
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_DATA_HOME=home.name, DISPLAY=display)
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.splitlines(), [f'zelvo: cannot open display "{display}"'])
        self.assertEqual(result.stdout, "")

    def test_a_lost_x_server_is_told_before_the_program_ends(self):
        run = self.start()
        run.result("load-1")
        run.x.xvfb.kill()
        self.assertEqual(run.exit_code(60), 1)
        self.assertIn(f'zelvo: lost the connection to display "{run.x.display}"', self.output(run))

    def test_a_crashed_page_is_loaded_again_with_the_host_object_until_it_keeps_crashing(self):
        run = self.start(config={"play": os.path.join(MEDIA, "long.mkv")})
        self.assertEqual(run.result("load-1")["playing"], 1)
        window = run.main_window()
        for load in (2, 3):
            killed = web_processes(run.process.pid)
            self.assertTrue(killed, descendants(run.process.pid))
            for pid in killed:
                os.kill(pid, signal.SIGKILL)
            # The page's script runs again, its calls work, and the video played on meanwhile.
            report = run.result(f"load-{load}")
            self.assertEqual(report, {"loads": load, "playing": 1})

        # A third end within the minute: the program's own page, no reload of its own.
        for pid in web_processes(run.process.pid):
            os.kill(pid, signal.SIGKILL)
        wait_until(lambda: "ended 3 times within a minute" in self.output(run), "the crash loop noticed",
                   timeout=60)
        picture = lambda: run.window_picture(window)
        # The page is transparent; the program's page is white.
        wait_until(lambda: picture().pixel(20, 20) == (255, 255, 255), "the program's page shown", timeout=60)
        self.assertFalse(os.path.exists(os.path.join(run.results, "load-4.json")))
        # Its button, in the middle of the window, loads the start address with its host object again.
        width, height = self.geometry(run, window)[2:]
        run.x.run(["xdotool", "mousemove", "--window", window, str(width // 2), str(height // 2), "click", "1"])
        self.assertEqual(run.result("load-4"), {"loads": 4, "playing": 1})


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
