"""A private X display with a window manager, for end-to-end tests."""
import os
import subprocess
import tempfile
import time


class XSession:
    """Xvfb on a free display number, with openbox managing its windows."""

    def __init__(self, width=1280, height=800):
        self.width, self.height = width, height

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # A loaded machine (other tests, builds) can take a while to start them.
            wait_until(lambda: self.run(["wmctrl", "-m"], check=False).returncode == 0, "window manager",
                       timeout=90)
        except BaseException:
            # Left running they would keep the test runner waiting on their output.
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()

    def run(self, args, check=True):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=check)

    def output(self, args):
        return self.run(args).stdout


def wait_until(condition, what, timeout=20.0):
    """Polls condition until it holds; raises with `what` after the timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if condition():
                return
        except subprocess.CalledProcessError:
            pass
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def remove_folder(folder):
    """Removes a TemporaryDirectory. The browser's helper processes of a program just killed can go on
    writing into it for a moment, so removal is tried again until they have gone."""
    def removed():
        try:
            folder.cleanup()
            return True
        except OSError:
            return False
    wait_until(removed, f"{folder.name} removed", timeout=30)


def temporary_home():
    return tempfile.TemporaryDirectory(prefix="zelvo-e2e-")
