"""The whole program on a live HLS stream whose loopback server goes away or
stalls: the page hears "buffering" while the player opens the stream again
and plays on once the server is back; calls made while the server stalls
return at once, and quitting ends the program promptly with its settings
written."""
import os
import sys
import unittest

from program_run import ProgramRun
from x_session import wait_until

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from hls_server import HlsServer  # noqa: E402

PROGRAM = None
MEDIA = None
# Far beyond a call that does not wait for the stream, far below the stall,
# which lasts until the test ends.
CALL_LIMIT_MS = 5000


class StreamFaultsTest(unittest.TestCase):
    def setUp(self):
        self.server = HlsServer(os.path.join(MEDIA, "hls")).start()
        self.addCleanup(self.server.close)

    def run_program(self, scenario, settings="100 80 800 600 VLC"):
        run = ProgramRun(PROGRAM, {"index.html": "stream_faults.html"}, media=MEDIA, settings=settings,
                         config={"scenario": scenario, "red": self.server.url("red")}).start()
        self.addCleanup(run.stop)
        return run

    def test_a_lost_live_stream_comes_back_with_both_engines(self):
        run = self.run_program("reconnect")
        for engine in ("vlc", "mpv"):
            run.result("playing-" + engine)
            self.server.die()
            run.tell("died-" + engine)
            run.result("lost-" + engine)
            self.server.revive()
            run.tell("returned-" + engine)
        seen = run.result("reconnect", timeout=240)
        for engine in ("vlc", "mpv"):
            states = [e[1] for e in seen[engine]["afterLoss"] if e[0] == "state"]
            self.assertIn("buffering", states, (engine, seen[engine]))
            self.assertNotIn("stopped", states, (engine, seen[engine]))
            self.assertEqual(seen[engine]["state"], 1, (engine, seen[engine]))
        self.assertEqual(run.exit_code(), 0)

    def test_calls_return_while_the_server_stalls_and_quitting_is_prompt(self):
        run = self.run_program("stall")
        run.result("playing")
        self.server.stall()
        wait_until(lambda: self.server.held > 0, "a segment answer held back", timeout=60)
        run.tell("stalled")
        calls = run.result("calls")
        for call in ("stop", "selectMpv", "selectVlc", "open"):
            self.assertLess(calls[call], CALL_LIMIT_MS, (call, calls))
        self.assertEqual(calls["isPlaying"], 0)
        # Quitting while the channel waits for the stalled server again: the settings are
        # written (the file is emptied first to prove it) and the program ends promptly.
        wait_until(lambda: self.server.held > 0, "the stream opened again waiting for the server", timeout=60)
        with open(run.settings, "w"):
            pass
        run.tell("quit")
        self.assertEqual(run.exit_code(timeout=30), 0)
        with open(run.settings) as f:
            self.assertTrue(f.read().endswith(" VLC"))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
