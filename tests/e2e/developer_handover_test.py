"""A developer build started again with --start-address while it runs: the
address goes to the running program, which shows it with nodeJs offered to
it alone, and the second start ends with exit code 0. Run with the program of
a build configured with -DZELVO_DEVELOPER_BUILD=ON."""
import os
import subprocess
import sys
import unittest

from developer_build_test import DevelopmentServer
from program_run import ProgramRun

PROGRAM = None


class DeveloperHandOverTest(unittest.TestCase):
    def test_a_second_starts_address_is_shown_by_the_first(self):
        first_server, second_server = DevelopmentServer(), DevelopmentServer()
        self.addCleanup(first_server.close)
        self.addCleanup(second_server.close)
        first_address = f"http://127.0.0.1:{first_server.port}/"
        run = ProgramRun(PROGRAM, {}, arguments=["--start-address", first_address]).start()
        self.addCleanup(run.stop)
        self.assertTrue(first_server.report("start")["hasNodeJs"])
        window = run.main_window()

        second_address = f"http://127.0.0.1:{second_server.port}/"
        env = dict(run.x.env, XDG_DATA_HOME=run.home, HOME=run.home)
        second = subprocess.run([os.path.join(run.app, "zelvo"), "--start-address", second_address], env=env,
                                cwd=run.folder.name, capture_output=True, text=True, timeout=120)
        self.assertEqual(second.returncode, 0, second.stdout + second.stderr)
        seen = second_server.report("start")
        self.assertEqual(seen["address"], second_address)
        self.assertTrue(seen["hasNodeJs"], seen)
        self.assertEqual(seen.get("method"), "MethodWithParametersAndReturnValue(dev, 7) called.", seen)
        self.assertEqual(run.x.run(["xdotool", "search", "--name", "Zelvo for Windows"]).stdout.split(), [window])

        # The first address is now just another address: no nodeJs there.
        first_server.reports.clear()
        second_server.next = first_address
        again = first_server.report("start")
        self.assertFalse(again["hasNodeJs"], again)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
