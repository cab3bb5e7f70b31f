#!/usr/bin/python3
"""The suite's own window under Xvfb shows what app-run shows.

Starts zelvane-app without a script (the suite's application) in a fresh
application folder, waits for the end of its launch in its log, takes the
window's picture with ImageMagick's import until it equals (tools/imgdiff
--exact, a bounded number of tries) the snapshot of the home window that
`zelvane app-run` takes after a launch in another fresh folder; the launch's
log lines must be the same in both. Then the program ends with SIGTERM.

  xvfb_app_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import run  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "import", "xauth"]


def launch_lines(lines):
    """The launch's lines, from the cleaning of the temporary folder to the
    Wi-Fi server's creation (transfers are off after a first launch)."""
    start = lines.index("launch: temporary folder cleaned")
    end = lines.index("wifi server: serving Documents")
    return lines[start:end + 1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("xvfb_app_check", TOOLS)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbapp-") as work:
        # The headless run first, in a folder of its own.
        script = os.path.join(work, "launch.txt")
        with open(script, "w") as f:
            # The toolbar slides in as the home screen appears.
            f.write("launch\ntick 1\nsnapshot home\n")
        out = os.path.join(work, "out")
        expected = run([args.zelvane, "app-run", script, "--home", os.path.join(work, "headless"), "--out", out])
        reference = os.path.join(out, "home.png")

        # app-run names the device "Zelvane Phone"; so does the window here.
        env = dict(os.environ, ZELVANE_HOME=os.path.join(work, "windowed"), ZELVANE_DEVICE_NAME="Zelvane Phone")
        title = "zelvane-xvfb-suite-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith("wifi server: serving"), "the end of its launch")
        window = app.window()
        same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "shot.png"), reference)
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if same.returncode != 0:
            failures.append("the window's picture differs from app-run's snapshot: %s%s" % (same.stdout, same.stderr))
        ours = launch_lines(app.lines)
        theirs = launch_lines(expected.splitlines())
        if ours != theirs:
            failures.append("the launch logs differ\n--- zelvane-app\n%s\n--- app-run\n%s" % ("\n".join(ours),
                                                                                          "\n".join(theirs)))
        if not failures:
            print("the home window and %d launch lines equal app-run's" % len(ours))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
