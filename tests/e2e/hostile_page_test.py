"""The whole program under Xvfb with pages that send what a careless or
hostile page may send: strings with broken UTF-16, file calls that cannot
succeed, a huge extension list for the file dialog. Each call comes back
(as a result or as an exception) and the window is never held."""
import os
import sys
import tempfile
import unittest

from program_run import ProgramRun
from x_session import wait_until

PROGRAM = None


class HostilePageTest(unittest.TestCase):
    def run_program(self, pages, **options):
        run = ProgramRun(PROGRAM, pages, **options).start()
        self.addCleanup(lambda: run.stop())
        return run

    def test_broken_utf16_reaches_the_host_with_replacement_characters(self):
        # A lone surrogate used to make the call wait for ever behind an ordinary
        # prompt dialog that showed the channel's secret.
        run = self.run_program({"index.html": "broken_text.html"})
        seen = run.result("broken")
        self.assertEqual(seen["method"], "MethodWithParametersAndReturnValue(x\ufffdy, 7) called.")
        self.assertEqual(seen["sampleText"], "\ufffd")
        self.assertEqual(seen["indexed"], "[2] is a\ufffd.")
        self.assertEqual(seen["promised"], "MethodWithParametersAndReturnValue(\ufffdz, -1) called.")
        self.assertEqual(seen["readBack"], "p\ufffdq\n")
        with open(os.path.join(run.results, "broken.txt"), "rb") as f:
            self.assertEqual(f.read(), "p\ufffdq".encode())
        self.assertEqual(len(run.top_level_windows()), 1)  # no dialog came up
        run.tell("checked")
        self.assertEqual(run.exit_code(), 0)

    def test_failed_file_calls_raise_exceptions_in_the_page(self):
        # The pipe is there before the page runs; reading it must not wait for a writer.
        folder = tempfile.TemporaryDirectory(prefix="zelvo-e2e-")
        self.addCleanup(folder.cleanup)
        pipe = os.path.join(folder.name, "pipe")
        os.mkfifo(pipe)
        run = self.run_program({"index.html": "file_errors.html"}, config={"pipe": pipe})
        seen = run.result("errors")
        results = run.results
        self.assertEqual(seen["writeToFolder"], "nodeJs.writeFile failed with HRESULT 0x80070005: "
                                                f"Cannot write {results}: Is a directory")
        self.assertEqual(seen["writeToMissingFolder"], "nodeJs.writeFile failed with HRESULT 0x80070003: "
                                                       f"Cannot write {results}/no/such/a.cfg: No such file or directory")
        self.assertEqual(seen["readOfPipe"], "nodeJs.readFile failed with HRESULT 0x80070057: "
                                             f"Cannot read {pipe}: not a regular file")
        self.assertEqual(seen["readOfDevice"], "nodeJs.readFile failed with HRESULT 0x80070057: "
                                               "Cannot read /dev/zero: not a regular file")
        self.assertEqual(seen["readOfMissingFile"], 'no exception: ""')
        self.assertEqual(seen["promisedReadOfFolder"], "nodeJs.readFile failed with HRESULT 0x80070005: "
                                                       f"Cannot read {results}: Is a directory")
        self.assertEqual(run.exit_code(), 0)

    def test_a_huge_extension_list_opens_the_dialog_at_once(self):
        # 200,000 extensions used to hold the window thread for minutes before the dialog showed.
        run = self.run_program({"index.html": "huge_dialog.html"})
        self.assertGreater(run.result("asking"), 1000000)
        dialog = []

        def shown():
            dialog[:] = run.x.run(["xdotool", "search", "--name", "^Open$"], check=False).stdout.split()
            return bool(dialog)
        wait_until(shown, "the open dialog", timeout=90)
        answer = os.path.join(run.results, "answered.json")

        def cancelled():
            run.x.run(["xdotool", "windowactivate", "--sync", dialog[0], "key", "Escape"], check=False)
            return os.path.exists(answer) and os.path.getsize(answer) > 0
        wait_until(cancelled, "the dialog to be cancelled", timeout=60)
        self.assertEqual(run.result("answered"), [0, ""])
        self.assertEqual(run.exit_code(), 0)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
