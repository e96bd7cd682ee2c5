"""The developer build's two additions, end to end: zelvo --start-address
loads the page from a development server on this machine, whose calls of
nodeJs are served while another address of the same server gets no nodeJs,
and Ctrl+Shift+I opens the web inspector in a window of its own. Run with
the program of a build configured with -DZELVO_DEVELOPER_BUILD=ON, or with
--normal-build and the program of any other build, which refuses the option
with exit code 2 before it opens anything."""
import http.server
import json
import os
import subprocess
import sys
import threading
import unittest

from program_run import PAGES, ProgramRun
from x_session import wait_until

PROGRAM = None


class DevelopmentServer:
    """A loopback HTTP server: the two pages, the reports they POST, and the next address the test gives."""

    def __init__(self):
        self.reports, self.next = {}, ""
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                pages = {"/": "developer_start.html", "/other.html": "developer_other.html"}
                if self.path == "/next":
                    self.answer(200, "text/plain", server.next.encode())
                elif self.path in pages:
                    with open(os.path.join(PAGES, pages[self.path]), "rb") as f:
                        self.answer(200, "text/html; charset=utf-8", f.read())
                else:
                    self.answer(404, "text/plain", b"no such page")

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                server.reports[self.path.rsplit("/", 1)[-1]] = json.loads(body)
                self.answer(204, "text/plain", b"")

            def answer(self, status, kind, body):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.http.server_address[1]
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def report(self, name, timeout=90):
        wait_until(lambda: name in self.reports, f"the page's report {name}", timeout=timeout)
        return self.reports[name]

    def close(self):
        self.http.shutdown()
        self.http.server_close()


class DeveloperBuildTest(unittest.TestCase):
    def test_page_from_a_development_server_and_the_web_inspector(self):
        server = DevelopmentServer()
        self.addCleanup(server.close)
        # Written without the path, as a developer would: the program gives the browser's form.
        start = f"http://127.0.0.1:{server.port}"
        run = ProgramRun(PROGRAM, {}, arguments=["--start-address", start]).start()
        self.addCleanup(run.stop)
        seen = server.report("start")
        self.assertEqual(seen["address"], start + "/")
        self.assertTrue(seen["hasNodeJs"], seen)
        self.assertEqual(seen.get("method"), "MethodWithParametersAndReturnValue(dev, 7) called.", seen)
        self.assertEqual(seen.get("sampleText"), "from the development server")

        window = run.main_window()
        run.x.run(["xdotool", "windowactivate", "--sync", window])
        self.assertFalse(self.inspector_windows(run))
        run.x.run(["xdotool", "key", "ctrl+shift+i"])
        wait_until(lambda: self.inspector_windows(run), "the web inspector's window", timeout=60)

        # Another address of the same server: no nodeJs there.
        server.next = f"http://127.0.0.1:{server.port}/other.html"
        other = server.report("other")
        self.assertEqual(other["address"], server.next)
        self.assertFalse(other["hasNodeJs"], other)

    @staticmethod
    def inspector_windows(run):
        return [line for line in run.top_level_windows() if "Inspector" in line]


class NormalBuildTest(unittest.TestCase):
    def test_start_address_is_refused_before_anything_opens(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)  # nothing may be opened: no display is needed to refuse
        finished = subprocess.run([PROGRAM, "--start-address", "http://127.0.0.1:8000/"], env=env,
                                  capture_output=True, text=True, timeout=60)
        self.assertEqual(finished.returncode, 2, finished.stderr)
        self.assertIn("--start-address", finished.stderr)
        self.assertIn("developer build", finished.stderr)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    normal = "--normal-build" in sys.argv[2:]
    suite = unittest.TestLoader().loadTestsFromTestCase(NormalBuildTest if normal else DeveloperBuildTest)
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
