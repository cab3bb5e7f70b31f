#!/usr/bin/python3
"""Ctrl+Right and Ctrl+E in the windowed program do what the scripted
rotation and external screen do.

Starts zelvane-app under Xvfb on a scene whose root controller turns, sends
ctrl+Right with xdotool, waits for the rotation to end in the log, takes the
window's picture with ImageMagick's import and requires it to equal (tools/
imgdiff --exact) zelvane ui-snapshot's picture of the scene with `rotate
right`; then Ctrl+E opens a second window whose picture must equal
ui-snapshot --screen 1 of the scene with `screen connect 1024 768`. The
program ends with SIGTERM; its log must equal ui-snapshot's of the same
events.

  xvfb_rotate_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import run, xdo  # noqa: E402

# The external window is made (and hidden) first, so that views can go in
# it before a screen shows it.
SCENE = """controller home bg #DDEEFF rotates all window
label hello in home frame 20 20 200 40 text "Turned"
view bar in home frame 0 400 320 60 bg #3366CC
screen connect 1024 768
view red in external frame 100 100 300 200 bg #CC2222
screen disconnect
"""
TOOLS = ["Xvfb", "xdotool", "import", "xauth"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("xvfb_rotate_check", TOOLS)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbrotate-") as work:
        scene = os.path.join(work, "scene.ui")
        with open(scene, "w") as f:
            f.write(SCENE)
        title = "zelvane-xvfb-rotate-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--script", scene, "--title", title, "--log"], title)
        window = app.window()
        xdo("windowfocus", "--sync", window)
        xdo("key", "--window", window, "ctrl+Right")
        app.wait_for("home did rotate from portrait")
        rotated = os.path.join(work, "rotated.ui")
        with open(rotated, "w") as f:
            f.write(SCENE + "rotate right\ntick 0.3\n")
        reference = os.path.join(work, "rotated.png")
        run([args.zelvane, "ui-snapshot", rotated, reference])
        turned = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "shot.png"), reference)
        if turned.returncode != 0:
            failures.append("the turned window differs from the snapshot: %s%s" % (turned.stdout, turned.stderr))

        xdo("key", "--window", window, "ctrl+e")
        external = xvfbapp.find_window(title + " \\(external\\)")
        app.wait_for("notification ScreenDidConnect")
        events = os.path.join(work, "events.ui")
        with open(events, "w") as f:
            f.write(SCENE + "rotate right\ntick 0.3\nscreen connect 1024 768\napp terminate\n")
        tv = os.path.join(work, "tv.png")
        expected_log = run([args.zelvane, "ui-snapshot", events, tv, "--log", "--screen", "1"])
        shown = xvfbapp.same_picture(args.imgdiff, external, os.path.join(work, "external.png"), tv)
        if shown.returncode != 0:
            failures.append("the external window differs from --screen 1: %s%s" % (shown.stdout, shown.stderr))
        status = app.stop()
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    log = "\n".join(app.lines) + "\n"
    if log != expected_log:
        failures.append("the logs differ\n--- zelvane-app\n%s--- ui-snapshot\n%s" % (log, expected_log))
    for f in failures:
        print(f)
    if not failures:
        print("%d log lines, the turned window and the external screen's window equal" % len(app.lines))
    sys.exit(1 if failures else 0)


main()
