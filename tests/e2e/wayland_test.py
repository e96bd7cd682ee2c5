"""The real program as a native Wayland client of a headless Weston (pixman
renderer), on an output of scale 1 and of scale 2: the host object through the
bridge page, the page drawn over the video with each engine, and full screen,
which fills the output and gives back the window's size."""
import os
import sys
import unittest

from program_run import ProgramRun
from weston_session import WestonSession, output_size
from x_session import wait_until

PROGRAM = None
MEDIA = None
OUTPUT = (1280, 800)  # logical pixels; the output has scale times as many device pixels
VIOLET, TEAL = (128, 0, 255), (0, 128, 128)


def size_of(box):
    return box[2] - box[0], box[3] - box[1]


class WaylandTest(unittest.TestCase):
    def start(self, pages, scale, settings, config=None):
        run = ProgramRun(PROGRAM, pages, media=MEDIA, settings=settings, session=WestonSession(*OUTPUT, scale),
                         config=dict(config or {}, clip=os.path.join(MEDIA, "long.mkv"))).start()
        self.addCleanup(run.stop)
        return run

    def test_bridge_page(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                run = self.start({"index.html": "bridge.html"}, scale, "100 80 800 600 VLC")
                seen = run.result("bridge", timeout=120)
                self.assertTrue(seen["userAgent"].endswith(" zelvo/1.0.0 "), seen["userAgent"])
                self.assertEqual(seen["method"], "MethodWithParametersAndReturnValue(Grüße, 42) called.")
                self.assertEqual(seen["indexed"][0], "[7] is seventh.")
                self.assertEqual(seen["readBack"], "first line\nzweite Zeile ü\n")
                self.assertIn("0x8002000E", seen["badCount"])
                self.assertEqual(seen["promised"]["method"], "MethodWithParametersAndReturnValue(async, -5) called.")
                self.assertEqual(seen["calledBack"], 1)
                run.tell("windows-counted")
                self.assertEqual(run.exit_code(), 0)
                with open(run.settings) as f:
                    # Wayland tells no client its place: the window keeps the one it was given.
                    self.assertEqual(f.read(), "100 80 800 600 MPV")
                run.stop()

    def test_page_over_video(self):
        for scale in (1, 2):
            for engine in ("VLC", "MPV"):
                with self.subTest(scale=scale, engine=engine):
                    run = self.start({"index.html": "placement.html"}, scale, f"100 80 800 600 {engine}",
                                     {"play": True})
                    self.assertEqual(run.result("placed", timeout=120)["dpr"], scale)
                    pictures = []

                    def video_region(picture):
                        # The page's marker, at scale times its CSS size, tells where the page is; away
                        # from it the page is transparent and the video shows, bright and coloured.
                        box = picture.box_of(VIOLET)
                        if not box or size_of(box) != (120 * scale, 80 * scale):
                            return None
                        left, top = box[0] - 40 * scale, box[1] - 30 * scale
                        return picture.region(left + 300, top + 200, 400, 300, step=8)

                    def page_over_video():
                        picture = run.x.screenshot()
                        region = video_region(picture)
                        pictures.append(region)
                        colours = set(region or [])
                        return len(colours) > 20 and sum(map(sum, colours)) / len(colours) > 90
                    wait_until(page_over_video, "the page's marker over the video", timeout=90)
                    first = pictures[-1]
                    wait_until(lambda: video_region(run.x.screenshot()) not in (None, first), "the picture to move")
                    # The frames came from beneath the window, not through its canvas.
                    self.assertNotIn("the window paints video itself", run.stop())

    def test_full_screen_fills_the_output_and_gives_the_size_back(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                run = self.start({"index.html": "placement.html"}, scale, "100 80 960 600 VLC",
                                 {"keys": ["f11", "f11"]})
                placed = run.result("placed", timeout=120)
                self.assertEqual([v * scale for v in placed["inner"]], [960, 600])
                width, height = output_size(run.x)
                self.assertEqual((width, height), (OUTPUT[0] * scale, OUTPUT[1] * scale))
                run.tell("key0")
                wait_until(lambda: [v * scale for v in run.latest_field("size", "inner") or []] == [width, height],
                           "full screen")
                corner = 24 * scale

                def page_fills_output():
                    picture = run.x.screenshot()
                    return (picture.box_of(TEAL) == (width - corner, height - corner, width, height) and
                            picture.box_of(VIOLET) == (40 * scale, 30 * scale, 160 * scale, 110 * scale))
                wait_until(page_fills_output, "the page over the whole output", timeout=60)
                run.tell("key1")
                wait_until(lambda: run.latest_field("size", "inner") == placed["inner"], "the window's size back")

                def page_at_its_size():
                    picture = run.x.screenshot()
                    marker, square = picture.box_of(VIOLET), picture.box_of(TEAL)
                    return (marker and square and size_of(square) == (corner, corner) and
                            (square[2] - marker[0] + 40 * scale, square[3] - marker[1] + 30 * scale) == (960, 600))
                wait_until(page_at_its_size, "the page at the window's size again", timeout=60)
                run.stop()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
