"""A private headless Weston (pixman renderer, desktop shell without a panel),
for end-to-end tests of the program as a native Wayland client."""
import os
import re
import shutil
import subprocess
import tempfile

from x_session import wait_until

# No panel, no animations, no idle lock: windows show at once and stay shown.
WESTON_INI = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff000000
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


class WestonSession:
    """Weston's headless back end with one output of width x height logical pixels at the given scale.
    `env` reaches it as a Wayland client; the display is a socket of its own in a runtime folder of its own."""

    def __init__(self, width=1280, height=800, scale=1):
        self.width, self.height, self.scale = width, height, scale

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zelvo-weston-")
        self.runtime = os.path.join(self.folder.name, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        config = os.path.join(self.folder.name, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_INI)
        self.socket = f"zelvo-{os.getpid()}-{id(self):x}"
        self.log = os.path.join(self.folder.name, "weston.log")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        # --debug offers the screenshot protocol that weston-screenshooter uses.
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.socket}",
             f"--width={self.width}", f"--height={self.height}", f"--scale={self.scale}", "--debug",
             f"--config={config}", f"--log={self.log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(env, WAYLAND_DISPLAY=self.socket, GDK_BACKEND="wayland")
        try:
            wait_until(self.ready, "Weston", timeout=90)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def ready(self):
        if self.weston.poll() is not None:
            raise AssertionError("Weston ended at start: " + self.log_text())
        return subprocess.run(["weston-info"], env=self.env, capture_output=True, timeout=30).returncode == 0

    def log_text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def __exit__(self, *exc):
        self.weston.terminate()
        try:
            self.weston.wait(10)
        except subprocess.TimeoutExpired:
            self.weston.kill()
            self.weston.wait()
        self.folder.cleanup()

    def run(self, args, check=True):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=check)

    def screenshot_file(self):
        """A PNG of the whole output, in device pixels; weston-screenshooter writes it into its working folder."""
        shots = tempfile.mkdtemp(dir=self.folder.name)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, capture_output=True, check=True,
                       timeout=60)
        names = [n for n in os.listdir(shots) if n.endswith(".png")]
        if len(names) != 1:
            raise AssertionError(f"weston-screenshooter wrote {names}")
        return os.path.join(shots, names[0])

    def screenshot(self):
        """The output as a Picture of device pixels."""
        from program_run import Picture
        path = self.screenshot_file()
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                              check=True).stdout.split()
        width, height = int(size[0]), int(size[1])
        data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        assert len(data) == width * height * 3, "unexpected screenshot size"
        shutil.rmtree(os.path.dirname(path), ignore_errors=True)
        picture = Picture(data, width)
        picture.height = height
        return picture


def output_size(session):
    """The output's size in device pixels, as Weston reports it to clients."""
    info = session.run(["weston-info"]).stdout
    match = re.search(r"width: (\d+) px, height: (\d+) px", info)
    return int(match.group(1)), int(match.group(2))
