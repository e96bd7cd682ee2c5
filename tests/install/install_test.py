"""The installed program: the tree `cmake --install` lays out and the desktop's
validators, the Debian package CPack makes (its contents and dependencies),
and the packaged program started with its menu entry's command line."""
import configparser
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from x_session import XSession, remove_folder, wait_until  # noqa: E402

BUILD = None
MEDIA = None
APP_ID = "io.zelvo.Zelvo"
PAGES = os.path.join(HERE, "..", "e2e", "pages")
# Everything the tree holds apart from the demo web application's files.
TREE = {
    "bin/zelvo",
    "lib/zelvo/zelvo",
    "lib/zelvo/zelvo.tlb",
    "lib/zelvo/zelvo.png",
    f"share/applications/{APP_ID}.desktop",
    f"share/icons/hicolor/64x64/apps/{APP_ID}.png",
    f"share/metainfo/{APP_ID}.metainfo.xml",
}
# For page authors: in the tree, kept out of the package.
PAGE_DOCS = {"share/zelvo/zelvo-nodejs.d.ts", "share/zelvo/nodejs-reference.md"}


def run(args, **options):
    return subprocess.run(args, capture_output=True, text=True, **options)


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def desktop_entry(path):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"]


class InstallTest(unittest.TestCase):
    def temporary(self, prefix):
        folder = tempfile.TemporaryDirectory(prefix=prefix)
        self.addCleanup(remove_folder, folder)
        return folder.name

    def install(self):
        prefix = self.temporary("zelvo-prefix-")
        result = run(["cmake", "--install", BUILD, "--prefix", prefix])
        self.assertEqual(result.returncode, 0, result.stderr)
        return prefix

    def test_install_tree_is_what_the_desktop_expects(self):
        prefix = self.install()
        files = files_under(prefix)
        web = {f for f in files if f.startswith("lib/zelvo/web/")}
        self.assertIn("lib/zelvo/web/index.html", web)
        self.assertEqual(files - web, TREE | PAGE_DOCS)
        # The command is a relative link, so the tree can move; the program finds its folder through it.
        self.assertEqual(os.readlink(os.path.join(prefix, "bin/zelvo")), "../lib/zelvo/zelvo")
        self.assertTrue(os.access(os.path.join(prefix, "lib/zelvo/zelvo"), os.X_OK))
        icon = run(["file", "-b", os.path.join(prefix, f"share/icons/hicolor/64x64/apps/{APP_ID}.png")]).stdout
        self.assertTrue(icon.startswith("PNG image data, 64 x 64"), icon)

        entry_path = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
        metainfo = os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")
        for validator in (["desktop-file-validate", entry_path], ["appstreamcli", "validate", "--no-net", metainfo]):
            result = run(validator)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(run(["desktop-file-validate", entry_path]).stdout, "")  # not even a hint
        entry = desktop_entry(entry_path)
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["StartupWMClass"], APP_ID)
        self.assertEqual(shlex.split(entry["Exec"])[0], "zelvo")
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(f"<id>{APP_ID}</id>", text)
        self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', text)
        self.assertIn('<screenshot type="default">', text)

    def test_the_command_answers_without_a_display(self):
        prefix = self.install()
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        command = os.path.join(prefix, "bin", "zelvo")
        cases = [(["--version"], 0, "zelvo 1.0.0\n", ""),
                 (["--help"], 0, "Usage: zelvo [OPTION]...", ""),
                 (["--fullscreen"], 2, "", "zelvo: unknown option '--fullscreen'\nTry 'zelvo --help' for the options.\n")]
        for args, code, out, err in cases:
            with self.subTest(args=args):
                result = run([command, *args], env=env, timeout=60)
                self.assertEqual(result.returncode, code)
                self.assertTrue(result.stdout.startswith(out), result.stdout)
                self.assertEqual(result.stderr, err)

    def build_package(self):
        output = self.temporary("zelvo-package-")
        result = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", output],
                     timeout=600)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        packages = [name for name in os.listdir(output) if name.endswith(".deb")]
        self.assertEqual(len(packages), 1, os.listdir(output))
        self.assertRegex(packages[0], r"^zelvo_1\.0\.0_[a-z0-9]+\.deb$")
        return os.path.join(output, packages[0])

    def test_the_debian_package(self):
        package = self.build_package()
        listing = run(["dpkg-deb", "-c", package]).stdout
        paths = {line.split()[5].lstrip(".") for line in listing.splitlines()}
        self.assertIn("./usr/bin/zelvo -> ../lib/zelvo/zelvo", [" ".join(l.split()[5:]) for l in listing.splitlines()])
        for path in TREE:
            self.assertIn("/usr/" + path, paths)
        # Only what the program needs: no test programs, tools, headers or libraries of the build.
        strays = [p for p in paths if not p.endswith("/") and not p.startswith(
            ("/usr/lib/zelvo/web/", "/usr/share/doc/")) and p.lstrip("/").removeprefix("usr/") not in TREE]
        self.assertEqual(strays, [])

        fields = {name: run(["dpkg-deb", "-f", package, name]).stdout.strip()
                  for name in ("Package", "Version", "Depends", "Section")}
        self.assertEqual(fields["Package"], "zelvo")
        self.assertEqual(fields["Version"], "1.0.0")
        depends = {d.split()[0] for d in fields["Depends"].split(", ")}
        # What the program links (found by dpkg-shlibdeps) and what the engines load at run time.
        for needed in ("libmpv2", "libvlc5", "libwebkit2gtk-4.1-0", "libgtk-3-0", "libglib2.0-0", "libffi8",
                       "vlc-plugin-base"):
            self.assertIn(needed, depends, fields["Depends"])

        root = self.temporary("zelvo-unpacked-")
        self.assertEqual(run(["dpkg-deb", "-x", package, root]).returncode, 0)
        program = run(["file", "-b", os.path.join(root, "usr/lib/zelvo/zelvo")]).stdout
        self.assertIn("stripped", program)
        self.assertNotIn("not stripped", program)
        self.the_unpacked_program_plays(root)

    def the_unpacked_program_plays(self, root):
        """The package's program from its menu entry's command, with a test page in its web folder."""
        folder = os.path.join(root, "usr/lib/zelvo")
        shutil.rmtree(os.path.join(folder, "web"))
        os.makedirs(os.path.join(folder, "web"))
        results = self.temporary("zelvo-results-")
        home = self.temporary("zelvo-home-")
        for name, source in (("index.html", "installed.html"), ("harness.js", "harness.js")):
            shutil.copy(os.path.join(PAGES, source), os.path.join(folder, "web", name))
        with open(os.path.join(folder, "web", "config.js"), "w") as f:
            f.write("window.ZELVO_TEST = %s;\n" % json.dumps({"results": results,
                                                              "clip": os.path.join(MEDIA, "clip.mkv")}))
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        entry = desktop_entry(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop"))
        with XSession() as x:
            env = dict(x.env, HOME=home, XDG_DATA_HOME=home,
                       PATH=os.path.join(root, "usr/bin") + os.pathsep + os.environ["PATH"])
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            with open(os.path.join(home, "output.txt"), "w+") as output:
                process = subprocess.Popen(shlex.split(entry["Exec"]), env=env, cwd=home, stdout=output,
                                           stderr=subprocess.STDOUT)
                try:
                    report = os.path.join(results, "installed.json")
                    failure = os.path.join(results, "failure.json")
                    wait_until(lambda: os.path.exists(report) or os.path.exists(failure), "the page's report", 120)
                    self.assertFalse(os.path.exists(failure), open(failure).read() if os.path.exists(failure) else "")
                    wait_until(lambda: os.path.getsize(report) > 0, "the report written")
                    with open(report, encoding="utf-8") as f:
                        seen = json.load(f)
                    self.assertEqual(process.wait(60), 0)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                    output.seek(0)
                    log = output.read()
        self.assertTrue(seen["versionInfo"].startswith("1.0.0.0"), seen["versionInfo"] + log)
        self.assertEqual((seen["engine0"], seen["engine1"]), ("playing", "playing"))


if __name__ == "__main__":
    BUILD = os.path.abspath(sys.argv.pop(1))
    MEDIA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
