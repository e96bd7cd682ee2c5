"""A picture placed at its own size shows its own pixels, with both engines: a clip of one-pixel
horizontal black and white stripes, put by the page at exactly its size (or at twice it on a screen of
scale 2, or filling a monitor of its size in full screen), lands at exactly the page's rectangle, and
every pair of neighbouring rows keeps the source's contrast. A picture the engine resamples, however
slightly, turns such stripes grey."""
import os
import subprocess
import sys
import tempfile
import unittest

from program_run import ProgramRun
from weston_session import WestonSession
from x_session import wait_until

PROGRAM = None
VIOLET = (128, 0, 255)
KEPT = 0.9  # the share of the source's contrast neighbouring rows must keep


def make_stripes(folder, width, height, seconds=60):
    """A lossless progressive H.264 clip of one-pixel stripes, white on even rows, and the source's rows
    as its decoder gives them (one grey level a row)."""
    frame, path = (os.path.join(folder, f"stripes-{width}x{height}.{kind}") for kind in ("png", "mp4"))
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    f"nullsrc=s={width}x{height},geq=lum='if(mod(Y,2),0,255)':cb=128:cr=128,format=gray",
                    "-frames:v", "1", frame], check=True)
    # A minute, so that the picture is still there however long the machine takes to show it.
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-loop", "1", "-framerate", "5", "-i", frame, "-t", str(seconds),
                    "-vf", "format=yuv420p", "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p",
                    "-x264-params", "interlaced=0", path], check=True)
    grey = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo",
                           "-pix_fmt", "gray", "-"], capture_output=True, check=True).stdout
    rows = [grey[r * width:(r + 1) * width] for r in range(height)]
    assert all(min(row) == max(row) for row in rows), "the source's rows are not even"
    return path, [row[0] for row in rows]


def measure(picture, area, source, factor):
    """What the picture shows where the page put a clip of rows `source`, each row `factor` device rows
    high: the rectangle of its lit pixels near the area (whatever else the screen shows further away does
    not count), and the least share of the source's contrast that neighbouring source rows keep anywhere
    across the picture (darkest pixel of the brighter row against the brightest of the darker one, both
    over the whole width)."""
    x, y, w, h = area
    margin = 8 * factor
    left, right = max(x - margin, 0), min(x + w + margin, picture.width)
    near = range(max(y - margin, 0), min(y + h + margin, picture.height))
    lit = [r for r in near if max(_green(picture, r, left, right - left)) > 64]
    columns = [c for c in range(left, right) if any(picture.pixel(c, r)[1] > 64 for r in lit[::factor * 8])]
    box = (min(columns), min(lit), max(columns) + 1, max(lit) + 1) if lit and columns else None
    kept = 1.0
    for r in range(len(source) - 1):
        if source[r] == source[r + 1]:
            continue
        bright, dark = (r, r + 1) if source[r] > source[r + 1] else (r + 1, r)
        # Every device row of a source row counts: at a whole factor each must be the source's row.
        low = min(min(_green(picture, y + bright * factor + i, x, w)) for i in range(factor))
        high = max(max(_green(picture, y + dark * factor + i, x, w)) for i in range(factor))
        kept = min(kept, (low - high) / abs(source[r] - source[r + 1]))
    return box, kept


def _green(picture, row, left, width):
    if not 0 <= row < picture.height:
        return b"\0"
    start = (row * picture.width + left) * 3 + 1
    return picture.data[start:start + width * 3:3]


class OwnSizeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.TemporaryDirectory(prefix="zelvo-stripes-")
        cls.clips = {size: make_stripes(cls.media.name, *size) for size in ((720, 576), (1920, 1080))}

    @classmethod
    def tearDownClass(cls):
        cls.media.cleanup()

    def start(self, engine, size, config, screen=(1280, 800), env=None, session=None, window="0 0 1200 800"):
        clip, _ = self.clips[size]
        run = ProgramRun(PROGRAM, {"index.html": "own_size.html"}, settings=f"{window} {engine}", size=screen,
                         env=env, session=session, config=dict(config, clip=clip)).start()
        self.addCleanup(run.stop)
        return run

    def check_shown_at(self, run, take_picture, area, size, factor=1):
        """Waits for the picture at area with the source's rows; the failure tells what was measured."""
        _, source = self.clips[size]
        x, y, w, h = area
        # The last source row is black: the lit rectangle ends one device row (of factor) above the area's end.
        wanted = (x, y, x + w, y + h - factor)
        seen = []

        def shown():
            measured = measure(take_picture(), area, source, factor)
            if measured[0]:
                seen[:] = measured
            return measured[0] == wanted and measured[1] >= KEPT
        try:
            wait_until(shown, f"the picture at {area}", timeout=60)
        except AssertionError:
            if not seen:
                raise
            raise AssertionError(f"the picture's lit rectangle is {seen[0]} where {wanted} was asked, and "
                                 f"neighbouring rows keep {seen[1]:.0%} of the source's contrast") from None

    def test_at_its_own_size_on_x11(self):
        # The second area: the issue's own, away from the window's corner.
        for engine in ("MPV", "VLC"):
            for area in ([100, 100, 720, 576], [80, 61, 720, 576]):
                with self.subTest(engine=engine, area=area):
                    run = self.start(engine, (720, 576), {"area": area})
                    run.result("placed")
                    window = run.main_window()
                    self.check_shown_at(run, lambda: run.window_picture(window), area, (720, 576))
                    run.stop()

    def test_at_twice_its_size_at_scale_two_on_x11(self):
        for engine in ("MPV", "VLC"):
            with self.subTest(engine=engine):
                area = [200, 100, 1440, 1152]
                run = self.start(engine, (720, 576), {"area": area}, screen=(2560, 1600),
                                 env={"GDK_SCALE": "2"}, window="0 0 2000 1400")
                self.assertEqual(run.result("placed")["dpr"], 2)
                window = run.main_window()
                self.check_shown_at(run, lambda: run.window_picture(window), area, (720, 576), factor=2)
                run.stop()

    def test_full_screen_on_a_monitor_of_its_size(self):
        for engine in ("MPV", "VLC"):
            with self.subTest(engine=engine):
                run = self.start(engine, (1920, 1080), {"fullScreen": True}, screen=(1920, 1080),
                                 window="100 80 800 600")
                run.result("placed")
                run.tell("full")
                self.assertEqual(run.result("full")["inner"], [1920, 1080])
                self.check_shown_at(run, run.screenshot, [0, 0, 1920, 1080], (1920, 1080))
                run.stop()

    def test_on_wayland_at_scale_one_and_two(self):
        # At scale 2 a place of odd device pixels lies between the compositor's logical pixels.
        for scale, corner_at in ((1, 40), (2, 80), (2, 81)):
            for engine in ("MPV", "VLC"):
                with self.subTest(scale=scale, engine=engine, at=corner_at):
                    area = [corner_at, corner_at, 720 * scale, 576 * scale]
                    run = self.start(engine, (720, 576), {"area": area, "marker": True},
                                     session=WestonSession(1280, 800, scale), window=f"0 0 {900 * scale} {700 * scale}")
                    self.assertEqual(run.result("placed", timeout=120)["dpr"], scale)
                    # Weston places the window: the page's marker in its corner tells where on the output.
                    corner = []

                    def marker_found():
                        box = run.x.screenshot().box_of(VIOLET)
                        corner[:] = box[:2] if box and (box[2] - box[0], box[3] - box[1]) == (16 * scale,) * 2 else []
                        return bool(corner)
                    wait_until(marker_found, "the page's marker", timeout=90)
                    on_output = [corner[0] + area[0], corner[1] + area[1]] + area[2:]
                    self.check_shown_at(run, run.x.screenshot, on_output, (720, 576), factor=scale)
                    run.stop()

if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
