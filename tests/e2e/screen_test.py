"""The real program under Xvfb and a window manager, where the window system
and the page meet: at scale 2 (GDK_SCALE=2) the page's drawing and the video
land at the device pixels the page asked for; the picture-in-picture video
keeps its place across full screen; the menu bar shown by Alt takes its height
from the page instead of pushing the page off the window."""
import os
import re
import sys
import unittest

from program_run import ProgramRun
from x_session import wait_until

PROGRAM = None
MEDIA = None
VIOLET, TEAL, BLACK = (128, 0, 255), (0, 128, 128), (0, 0, 0)


def is_black(pixel):
    return sum(pixel) < 24


def share_lit(pixels):
    return sum(1 for p in pixels if not is_black(p)) / len(pixels)


def edges_at(picture, rect, inset=2, band=6):
    """Whether a picture fills rect (x, y, width, height): lit a little inside each edge, black just outside
    it (the window's black shows around a video the page placed)."""
    x, y, w, h = rect
    rows, columns = range(y + inset, y + h - inset, 3), range(x + inset, x + w - inset, 3)
    inside = ([picture.pixel(x + inset, r) for r in rows] + [picture.pixel(x + w - 1 - inset, r) for r in rows] +
              [picture.pixel(c, y + inset) for c in columns] + [picture.pixel(c, y + h - 1 - inset) for c in columns])
    outside = ([picture.pixel(x - d, r) for r in rows for d in range(1, band)] +
               [picture.pixel(x + w - 1 + d, r) for r in rows for d in range(1, band)] +
               [picture.pixel(c, y - d) for c in columns for d in range(1, band)] +
               [picture.pixel(c, y + h - 1 + d) for c in columns for d in range(1, band)])
    return share_lit(inside) > 0.9 and all(is_black(p) for p in outside)


class ScreenTest(unittest.TestCase):
    def start(self, settings, config, env=None, size=(1280, 800)):
        run = ProgramRun(PROGRAM, {"index.html": "placement.html"}, media=MEDIA, settings=settings, size=size,
                         env=env, config=dict(config, clip=os.path.join(MEDIA, "long.mkv"))).start()
        self.addCleanup(run.stop)
        return run

    def client_size(self, run, window):
        info = run.x.output(["xwininfo", "-id", window])
        return int(re.search(r"Width:\s+(\d+)", info).group(1)), int(re.search(r"Height:\s+(\d+)", info).group(1))

    def test_at_scale_two_page_and_video_land_at_the_device_pixels_asked(self):
        for engine in ("VLC", "MPV"):
            with self.subTest(engine=engine):
                run = self.start(f"100 80 1200 800 {engine}", {"video": [260, 60, 320, 240]},
                                 env={"GDK_SCALE": "2"}, size=(2560, 1600))
                placed = run.result("placed")
                self.assertEqual(placed["dpr"], 2)
                window = run.main_window()
                # The page covers the whole client area, which the settings gave in device pixels.
                self.assertEqual(self.client_size(run, window), (1200, 800))
                self.assertEqual([v * 2 for v in placed["inner"]], [1200, 800])
                video = placed["video"]
                pictures = []

                def in_place():
                    picture = run.window_picture(window)
                    pictures.append(picture)
                    return picture.box_of(VIOLET) == (80, 60, 320, 220) and edges_at(picture, video)
                try:
                    wait_until(in_place, "the marker and the video where the page put them", timeout=60)
                finally:
                    if pictures and not in_place():
                        print("marker at", pictures[-1].box_of(VIOLET), "video asked at", video, file=sys.stderr)
                run.stop()

    def test_picture_in_picture_keeps_its_place_across_full_screen(self):
        # mpv's engine fits its windows to the screen on entering full screen; the picture-in-picture
        # window used to jump to the window's top left corner then, away from the page's frame for it.
        run = self.start("100 80 800 600 MPV", {"pip": [300, 200, 160, 120], "keys": ["f11"]})
        pip = run.result("placed")["pip"]
        window = run.main_window()
        wait_until(lambda: edges_at(run.window_picture(window), pip), "the picture-in-picture video", timeout=60)
        run.tell("key0")
        try:
            wait_until(lambda: run.latest_field("size", "inner") == [1280, 800], "full screen", timeout=60)
        except AssertionError as error:
            # What the window manager holds of the window, and what the program said last: whether the
            # request for full screen was made, refused, or undone by a later size.
            state = run.x.run(["xprop", "-id", window, "_NET_WM_STATE"], check=False).stdout.strip()
            run.output.seek(0)
            said = run.output.read().splitlines()[-15:]
            raise AssertionError(f"{error}; the page's latest size: {run.latest('size')}, "
                                 f"its failure: {run.latest('failure')}; the window: {state}, "
                                 f"{self.client_size(run, window)}; the program's last lines: {said}") from None
        x, y, w, h = pip

        def fitted_in_place():
            # The fit takes one pixel off the width and the height, and nothing off the place.
            picture = run.window_picture(window)
            return edges_at(picture, [x, y, w - 1, h - 1]) and all(
                is_black(picture.pixel(x + w - 1, row)) for row in range(y + 2, y + h - 2))
        wait_until(fitted_in_place, "the picture-in-picture video fitted where the page put it", timeout=60)

    def test_menu_bar_takes_its_height_from_the_page(self):
        run = self.start("100 80 800 600 VLC", {"keys": ["alt", "alt"]}, env={"GDK_SCALE": "2"}, size=(2560, 1600))
        placed = run.result("placed")
        window = run.main_window()
        self.assertEqual(self.client_size(run, window), (800, 600))
        run.tell("key0")
        shown = run.result("key0")
        menu_height = 600 - shown["inner"][1] * 2
        self.assertGreater(menu_height, 20)

        def page_below_menu():
            # The page's corner square ends at the window's bottom right corner, the menu bar above the page.
            picture = run.window_picture(window)
            return (picture.box_of(TEAL) == (800 - 48, 600 - 48, 800, 600) and
                    picture.box_of(VIOLET) == (80, 60 + menu_height, 320, 220 + menu_height) and
                    share_lit(picture.region(0, 2, 800, menu_height - 4, step=2)) > 0.9)
        wait_until(page_below_menu, "the page below the menu bar, whole", timeout=60)
        self.assertEqual(self.client_size(run, window), (800, 600))
        run.tell("key1")
        self.assertEqual(run.result("key1")["inner"], placed["inner"])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
