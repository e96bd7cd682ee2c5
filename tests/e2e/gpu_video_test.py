"""mpv drawing with OpenGL into the video windows' own Wayland surfaces, under a headless Weston with
Mesa's software EGL: with ZELVO_VIDEO_OUTPUT=gl the main picture and the picture-in-picture land where the
page put them, at scale 1 and 2, after F11 and back and after an engine switch; where EGL refuses, the
same pictures come the shared-memory way, and where the video surfaces fail later, the players go on that
way with nothing for the page to hear. Clips of one-pixel stripes show where each picture lies; at its
own size the picture must keep the stripes, which any resampling turns grey."""
import sys
import tempfile
import unittest

from own_size_test import make_stripes, measure
from program_run import ProgramRun
from weston_session import WestonSession
from x_session import wait_until

PROGRAM = None
VIOLET = (128, 0, 255)
MAIN, PIP = (720, 576), (320, 240)
GL_TAKEN = "video output: OpenGL into the video surface"
SOFTWARE_TAKEN = "video output: shared memory (no OpenGL"
FELL_BACK = "video output: shared memory (OpenGL into the video surface failed"

# name, output scale, environment, steps the page takes, the path each player must log.
CASES = [
    ("gl", 1, {"ZELVO_VIDEO_OUTPUT": "gl"}, ["full", "back", "switch"], GL_TAKEN),
    ("gl at scale 2", 2, {"ZELVO_VIDEO_OUTPUT": "gl"}, ["full", "back"], GL_TAKEN),
    # A driver refusing EGL (the variables drivers read would reach the browser's EGL too).
    ("egl refused", 1, {"ZELVO_VIDEO_OUTPUT": "gl", "ZELVO_TEST_REFUSE_EGL": "1"}, ["full", "back"],
     SOFTWARE_TAKEN),
    # Each video surface's swap failing after ten frames (a driver losing the window once pictures showed).
    ("gl failing later", 1, {"ZELVO_VIDEO_OUTPUT": "gl", "ZELVO_TEST_FAIL_EGL_SWAP": "10"},
     ["fallback", "full", "back"], GL_TAKEN),
]


class GpuVideoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.TemporaryDirectory(prefix="zelvo-gpu-")
        # mpv plays faster than real time on ALSA's null device: ten minutes outlast every step.
        cls.clips = {size: make_stripes(cls.media.name, *size, seconds=600) for size in (MAIN, PIP)}

    @classmethod
    def tearDownClass(cls):
        cls.media.cleanup()

    def corner(self, picture, scale):
        """Where the window shows in picture: the page's marker in its corner, or None while it is not whole."""
        box = picture.box_of(VIOLET)
        return box[:2] if box and (box[2] - box[0], box[3] - box[1]) == (16 * scale,) * 2 else None

    def check_picture(self, run, scale, area, size, exact, what):
        """Waits for the picture of a clip of `size` at area (device pixels in the page). Exact: at its own
        size it must show the clip's own pixels; else, drawn larger and smoothly, only its place counts,
        to a device pixel or two. The page's corner is read from the same screenshot as the picture: the
        compositor may still show the window's last frame of before a change of full screen (at the
        window's old place) after the page has its new size, and a corner read then is not where the
        window ends up."""
        _, source = self.clips[size]
        factor = max(1, round(area[3] / size[1]))
        seen = []

        def shown():
            picture = run.x.screenshot()
            corner = self.corner(picture, scale)
            if not corner:
                seen[:] = [None, None, 0]
                return False
            x, y, w, h = [corner[0] + area[0], corner[1] + area[1]] + area[2:]
            wanted = (x, y, x + w, y + h - factor)  # the clip's last row is black
            box, kept = measure(picture, (x, y, w, h), source, factor if exact else 1)
            seen[:] = [wanted, box, kept]
            if not box:
                return False
            if exact:
                return box == wanted and kept >= 0.9
            return all(abs(a - b) <= 2 for a, b in zip(box, wanted))
        try:
            wait_until(shown, f"{what} at {area} in the page", timeout=120)
        except AssertionError:
            with open(run.output.name, encoding="utf-8", errors="replace") as f:
                warnings = [line for line in f if "WARNING" in line or "CRITICAL" in line and "seat" not in line]
            wanted, box, kept = seen or [None, None, 0]
            found = (f"lit rectangle {box} where {wanted} was asked; neighbouring rows keep {kept:.0%}" if wanted
                     else "the page's corner was not seen")
            raise AssertionError(f"{what}: {found}; the program warned: {''.join(warnings[-10:])}") from None

    def check_pictures(self, run, scale, pictures, what):
        for area, size, name in pictures:
            # mpv's GL scalers draw a picture larger than the clip smoothly; the shared-memory way repeats the
            # pixels of a whole multiple.
            times = area[2] / size[0]
            exact = times == 1 or (not self.gl and times == int(times) and area[3] == size[1] * times)
            self.check_picture(run, scale, area, size, exact, f"{what}: the {name} picture")

    def test_pictures_land_where_the_page_put_them(self):
        for name, scale, env, steps, taken in CASES:
            with self.subTest(name):
                main = [40 * scale, 40 * scale, MAIN[0] * scale, MAIN[1] * scale]
                pip = [800 * scale, 60 * scale, PIP[0] * scale, PIP[1] * scale]
                run = ProgramRun(PROGRAM, {"index.html": "gpu_video.html"}, settings=f"0 0 {1200 * scale} {720 * scale} MPV",
                                 env=env, session=WestonSession(1280, 800, scale),
                                 config={"clip": self.clips[MAIN][0], "pipClip": self.clips[PIP][0], "area": main,
                                         "pip": pip, "steps": steps}).start()
                self.addCleanup(run.stop)
                first = run.result("placed", timeout=120)
                self.assertEqual(first["dpr"], scale)
                # Frames read back from GL are mpv's GL scalers' as well.
                self.gl = taken == GL_TAKEN
                placed = [(main, MAIN, "main"), (pip, PIP, "picture-in-picture")]
                self.check_pictures(run, scale, placed, "placed")
                for index, step in enumerate(steps):
                    if step == "fallback":
                        self.wait_for_fallback(run)
                        self.check_pictures(run, scale, placed, "after OpenGL failed")
                    run.tell(f"step{index}")
                    report = run.result(f"step{index}", timeout=120)
                    if step == "fallback":
                        # mpv went on as it was: no new video size, no stop.
                        self.assertEqual(report["sizes"], first["sizes"], report)
                        self.assertNotIn("stopped", report["states"][len(first["states"]):], report)
                    elif step == "full":
                        # Full screen fits the main video to the screen (the picture-in-picture is scaled).
                        screen = (1280 * scale, 800 * scale)
                        k = min(screen[0] / MAIN[0], screen[1] / MAIN[1])
                        w, h = round(MAIN[0] * k), round(MAIN[1] * k)
                        self.check_pictures(run, scale, [([(screen[0] - w) // 2, (screen[1] - h) // 2, w, h], MAIN,
                                                          "main")], "in full screen")
                    else:
                        # After a switch the picture-in-picture keeps its own player; only the main one is new.
                        self.check_pictures(run, scale, placed[:1] if step == "switch" else placed, f"after {step}")
                output = run.stop()
                # Main and picture-in-picture each say which way once; a switch back keeps its players.
                expected = 2
                self.assertEqual(output.count(taken), expected, output[-4000:])
                self.assertEqual(output.count(FELL_BACK), expected if "fallback" in steps else 0, output[-4000:])
                self.assertNotIn("the window paints video itself", output)
                self.assertNotIn("OpenGL fails without the surface too", output)

    def wait_for_fallback(self, run):
        """Until both players said they went the shared-memory way."""
        def logged():
            with open(run.output.name, encoding="utf-8", errors="replace") as f:
                return f.read().count(FELL_BACK) == 2
        wait_until(logged, "both players' way back to shared memory", timeout=120)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
