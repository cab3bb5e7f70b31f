#!/usr/bin/python3
"""The presentation screen in the suite's own window under Xvfb shows what
app-run shows.

Both runs get a fresh application folder whose Documents hold the
LibreOffice-made shapes.ppt and are handed the file's URL after their launch:
`zelvane app-run` takes a snapshot once the presentation is shown; zelvane-app
(--url, --log) runs on the monotonic clock until its log says the presentation
loaded, then the window's picture (ImageMagick's import, a bounded number of
tries while the screen slides in) must equal the snapshot (tools/imgdiff
--exact), and the viewer's log lines must be the same (but for the progress steps and the
end of the slide, which the wall clock places among them). Then the program ends
with SIGTERM.

  prez_xvfb_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again under xvfb-run. A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import re
import shutil
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import run  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SHAPES = os.path.join(HERE, "data", "shapes.ppt")
TOOLS = ["xvfb-run", "xdotool", "import", "xauth"]
LOADED = "viewer: rOza_PrezmoViewController loaded"


def home_with_shapes(path):
    os.makedirs(os.path.join(path, "Documents"))
    shutil.copyfile(SHAPES, os.path.join(path, "Documents", "shapes.ppt"))
    return "file://" + os.path.join(path, "Documents", "shapes.ppt")


def viewer_lines(lines, home):
    """The lines from the URL's arrival to the presentation's load, the folder written HOME; the progress
    dialog's steps and the end of the slide, which the wall clock places among them, left out."""
    start = next(i for i, l in enumerate(lines) if l.startswith("url: "))
    end = next(i for i, l in enumerate(lines) if l.startswith(LOADED))
    return [l.replace(home, "HOME") for l in lines[start:end + 1]
            if not re.match(r'progress "Loading\.\.\." [1-9][0-9]? |viewer: slid in$', l)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--zelvane", required=True)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("prez_xvfb_check", TOOLS)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbprez-") as work:
        headless = os.path.join(work, "headless")
        url = home_with_shapes(headless)
        script = os.path.join(work, "open.txt")
        with open(script, "w") as f:
            f.write('launch "%s"\ntick 1\nsnapshot prez\n' % url)
        out = os.path.join(work, "out")
        expected = run([args.zelvane, "app-run", script, "--home", headless, "--out", out])
        reference = os.path.join(out, "prez.png")

        windowed = os.path.join(work, "windowed")
        url = home_with_shapes(windowed)
        env = dict(os.environ, ZELVANE_HOME=windowed)
        title = "zelvane-xvfb-prez-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--url", url, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith(LOADED), "the presentation's load")
        window = app.window()
        same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "shot.png"), reference)
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if same.returncode != 0:
            failures.append("the window's picture differs from app-run's snapshot: %s%s" % (same.stdout, same.stderr))
        ours = viewer_lines(app.lines, windowed)
        theirs = viewer_lines(expected.splitlines(), headless)
        if ours != theirs:
            failures.append("the viewer's logs differ\n--- zelvane-app\n%s\n--- app-run\n%s" % ("\n".join(ours),
                                                                                           "\n".join(theirs)))
        if not failures:
            print("the open presentation's window and %d viewer lines equal app-run's" % len(ours))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
