"""The real program under Xvfb and a window manager: placement from the
settings, the menu bar on Alt, full screen on F11, keep-above on F12 (passed on
by the page, which has the keyboard, as the demo's does), and closing as the
window manager's close button does."""
import re
import sys
import unittest

from program_run import ProgramRun
from x_session import wait_until

PROGRAM = None
TITLE = "Zelvo for Windows"


class ShellWindowTest(unittest.TestCase):
    def setUp(self):
        # The shell's debug messages are asked for, as a user would ask for them.
        self.run_ = ProgramRun(PROGRAM, {"index.html": "window_keys.html"}, settings="100 80 800 600 MPV",
                               env={"G_MESSAGES_DEBUG": "zelvo-shell"}).start()
        self.x = self.run_.x
        self.window = self.run_.main_window()
        wait_until(lambda: self.geometry()["size"] == (800, 600), "the window at its size")
        # Keys sent while the page loads (the program navigates twice) would be lost.
        self.run_.result("ready")
        self.x.run(["xdotool", "windowactivate", "--sync", self.window])

    def tearDown(self):
        self.run_.stop()

    def geometry(self):
        info = self.x.output(["xwininfo", "-id", self.window])
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        frame = (value("Absolute upper-left X") - value("Relative upper-left X"),
                 value("Absolute upper-left Y") - value("Relative upper-left Y"))
        return {"frame": frame, "size": (value("Width"), value("Height")),
                "decoration": (value("Relative upper-left X"), value("Relative upper-left Y"))}

    def window_states(self):
        return self.x.output(["xprop", "-id", self.window, "_NET_WM_STATE"])

    def above(self):
        return "_NET_WM_STATE_ABOVE" in self.window_states()

    def menu_bar_shown(self):
        # The client area is black; a shown menu bar paints its top rows light.
        g = self.geometry()
        x, y = g["frame"][0] + g["decoration"][0], g["frame"][1] + g["decoration"][1]
        mean = self.x.output(["import", "-window", "root", "-crop", f"200x10+{x + 50}+{y + 5}",
                              "-format", "%[fx:mean]", "info:"])
        return float(mean) > 0.5

    def key(self, name):
        self.x.run(["xdotool", "key", name])

    def test_window_actions_and_close(self):
        start = self.geometry()
        self.assertEqual(start["frame"], (100, 80))
        self.assertEqual(start["size"], (800, 600))
        self.assertFalse(self.menu_bar_shown())

        self.key("alt")
        wait_until(self.menu_bar_shown, "the menu bar")
        self.key("alt")
        wait_until(lambda: not self.menu_bar_shown(), "the menu bar to hide")

        self.key("F12")
        wait_until(self.above, "keep-above")
        self.key("F11")
        wait_until(lambda: self.geometry()["size"] == (1280, 800), "full screen")
        full = self.geometry()
        self.assertEqual(full["frame"], (0, 0))
        self.assertEqual(full["decoration"], (0, 0))
        # Full screen and keep-above are the window manager's own states.
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.window_states())
        wait_until(lambda: not self.above(), "full screen to clear keep-above")
        self.key("F11")
        wait_until(lambda: self.geometry() == start, "the window's rectangle and frame back")
        self.assertFalse(self.above())
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.window_states())

        self.x.run(["wmctrl", "-c", TITLE])
        self.assertEqual(self.run_.exit_code(20), 0)
        with open(self.run_.settings) as f:
            self.assertEqual(f.read(), "100 80 800 600 MPV")
        self.run_.output.seek(0)
        self.assertRegex(self.run_.output.read(), r'zelvo-shell-DEBUG: [\d:.]+: start-up: the engine named "MPV" is active')


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
