"""The whole program on a live HLS channel, with both engines, when the machine
sleeps and wakes: a fake logind on a bus of the test's own (the program's
system bus, through DBUS_SYSTEM_BUS_ADDRESS) says PrepareForSleep(true), then
(false), and the live stream is opened again at once; the same when a fake
NetworkManager (GIO's network monitor reads it) says the network went and came
back; and when the whole
process tree is stopped for 20 s and continued, as a suspend nobody announces
does to it, the program sees the time it did not see pass and opens the live
stream again at once. Either way the page hears "buffering",
then "playing"."""
import os
import re
import signal
import subprocess
import sys
import time
import unittest

from program_run import ProgramRun
from x_session import wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from hls_server import HlsServer  # noqa: E402

PROGRAM = None
MEDIA = None
GI_PYTHON = "/usr/bin/python3"  # Debian's, which has python3-gi
# The wake-up's reopen, or the stall watch's when its sample comes first
# after the process stood still: either opens the stream again at once.
REOPENED = re.compile(r"opening (the live stream|it) again")
MOVES = "the live stream moves again"


class TestBus:
    """A D-Bus daemon of the test's own, standing for the system bus."""

    def __init__(self):
        self.daemon = subprocess.Popen(["dbus-daemon", "--config-file", os.path.join(HERE, "session_bus.conf"),
                                        "--nofork", "--print-address=1"], stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        if not self.address:
            raise RuntimeError("dbus-daemon gave no address")

    def close(self):
        self.daemon.kill()
        self.daemon.wait()


class FakeSystemServices:
    """logind and NetworkManager, see fake_system_services.py."""

    def __init__(self, address):
        self.process = subprocess.Popen([GI_PYTHON, os.path.join(HERE, "fake_system_services.py"), address],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise RuntimeError("the fake system services did not start")

    def say(self, word):
        self.process.stdin.write(word + "\n")
        self.process.stdin.flush()
        if self.process.stdout.readline().strip() != "ok " + word:
            raise RuntimeError("the fake system services did not send " + word)

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)


def process_tree(pid):
    """pid and its descendants (the browser's processes, the engines' helpers)."""
    tree, queue = [], [pid]
    while queue:
        current = queue.pop()
        tree.append(current)
        children = subprocess.run(["pgrep", "-P", str(current)], capture_output=True, text=True).stdout.split()
        queue.extend(int(child) for child in children)
    return tree


class LiveWakeupsTest(unittest.TestCase):
    def setUp(self):
        self.server = HlsServer(os.path.join(MEDIA, "hls")).start()
        self.addCleanup(self.server.close)

    def run_program(self, env=None):
        run = ProgramRun(PROGRAM, {"index.html": "live_wakeups.html"}, media=MEDIA,
                         config={"red": self.server.url("red")},
                         env=dict({"G_MESSAGES_DEBUG": "zelvo-player zelvo-shell"}, **(env or {}))).start()
        self.addCleanup(run.stop)
        return run

    def output(self, run):
        run.output.flush()
        with open(run.output.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def heard_buffering_then_playing(self, report, engine):
        states = [e[1] for e in report["heard"] if e[0] == "state"]
        self.assertIn("buffering", states, (engine, report))
        self.assertIn("playing", states[states.index("buffering"):], (engine, report))
        self.assertEqual(report["playing"], 1, (engine, report))

    def check_opened_again_at_once(self, words, reason):
        bus = TestBus()
        self.addCleanup(bus.close)
        services = FakeSystemServices(bus.address)
        self.addCleanup(services.close)
        run = self.run_program({"DBUS_SYSTEM_BUS_ADDRESS": bus.address, "GIO_USE_NETWORK_MONITOR": "networkmanager"})
        for engine in ("vlc", "mpv"):
            run.result("playing-" + engine)
            before = len(REOPENED.findall(self.output(run)))
            for word in words:
                services.say(word)
            run.tell("woken-" + engine)
            # At once: well before the 5 s after which a stall would open it again.
            try:
                wait_until(lambda: len(REOPENED.findall(self.output(run))) > before, engine + " opened again", timeout=4)
            except AssertionError:
                lines = [line for line in self.output(run).splitlines() if "zelvo-" in line]
                raise AssertionError(engine + " not opened again: " + "\n".join(lines[-15:])) from None
            self.heard_buffering_then_playing(run.result("woken-" + engine), engine)
            run.tell("next-" + engine)
        self.assertEqual(run.exit_code(), 0)
        self.assertIn(reason, self.output(run))

    def test_a_resume_opens_the_live_stream_again_at_once(self):
        self.check_opened_again_at_once(("sleep", "wake"), "resumed from suspend")

    def test_the_network_back_opens_the_live_stream_again_at_once(self):
        self.check_opened_again_at_once(("offline", "online"), "the network is back")

    def test_without_a_system_bus_the_program_plays_and_says_so_once(self):
        run = self.run_program({"DBUS_SYSTEM_BUS_ADDRESS": "unix:path=/nonexistent/zelvo-test-bus"})
        run.result("playing-vlc")
        output = self.output(run)
        self.assertEqual(output.count("no system bus"), 1, output[-3000:])

    def test_a_process_tree_stopped_and_continued_plays_again(self):
        run = self.run_program()
        for engine in ("vlc", "mpv"):
            run.result("playing-" + engine)
            moved = self.output(run).count(MOVES)
            tree = process_tree(run.process.pid)
            for pid in tree:
                os.kill(pid, signal.SIGSTOP)
            time.sleep(20)  # the suspend itself, not a wait for a condition
            reopened = len(REOPENED.findall(self.output(run)))
            continued = time.monotonic()
            for pid in reversed(tree):
                os.kill(pid, signal.SIGCONT)
            # At once: the engines' buffered pictures would hold the stall watch off for seconds more.
            wait_until(lambda: len(REOPENED.findall(self.output(run))) > reopened, engine + " opened again", timeout=4)
            run.tell("woken-" + engine)
            self.heard_buffering_then_playing(run.result("woken-" + engine), engine)
            wait_until(lambda: self.output(run).count(MOVES) > moved, engine + " pictures moving", timeout=30)
            print(f"{engine}: playing again {time.monotonic() - continued:.1f} s after SIGCONT", flush=True)
            self.assertLess(time.monotonic() - continued, 30, engine)
            run.tell("next-" + engine)
        self.assertEqual(run.exit_code(), 0)
        self.assertIn("the program stood still for", self.output(run))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
