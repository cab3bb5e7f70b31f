#!/usr/bin/python3
"""A mouse drag in the windowed program gives the log of the same touches
scripted.

Starts zelvane-app under Xvfb on a scene with the kit's drag and drop (a
draggable view, a target that accepts and one that refuses), drags with
xdotool (mousedown, mousemove, mouseup) from the draggable view over both
targets onto the accepting one, ends the program with SIGTERM, and requires
its log to equal zelvane ui-snapshot's log of the same scene with touch
down, move and up at the same points.

  xvfb_drag_check.py --app ZELVANE-APP --zelvane ZELVANE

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

SCENE = """view board frame 0 0 320 480
view src in board frame 20 20 60 60 bg #C03030
view yes in board frame 0 200 160 200 bg #30C030
view no in board frame 160 200 160 200 bg #3030C0
kit dragdrop on board
kit droptarget yes candrop yes
kit droptarget no candrop no
kit draggable src
"""
# (point, the log line that shows the program has taken the step)
STEPS = [((50, 50), "dragdrop started"), ((60, 250), "yes drag entered"), ((200, 250), "no drag entered"),
         ((80, 300), "yes drag entered")]
TOOLS = ["Xvfb", "xdotool", "xauth"]


def steady(lines):
    # A hold fires after 1.69 s of the wall clock in the window: how many
    # the drag makes depends on how fast the steps come, so neither log keeps
    # them.
    return [l for l in lines if " drag held" not in l]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_drag_check", TOOLS)
    with tempfile.TemporaryDirectory(prefix="zvxvfbdrag-") as work:
        scene = os.path.join(work, "scene.ui")
        with open(scene, "w") as f:
            f.write(SCENE)
        title = "zelvane-xvfb-drag-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--script", scene, "--title", title, "--log", "--scale", "1"], title)
        window = app.window()
        xdo("windowfocus", "--sync", window)
        events = ""
        for i, ((x, y), wait) in enumerate(STEPS):
            if i == 0:
                xdo("mousemove", "--window", window, x, y, "mousedown", 1)
                events += "touch down 0 %d %d\n" % (x, y)
            else:
                xdo("mousemove", "--window", window, x, y)
                events += "touch move 0 %d %d\n" % (x, y)
            app.wait_for(wait)
        x, y = STEPS[-1][0]
        xdo("mouseup", 1)
        events += "touch up 0 %d %d\napp terminate\n" % (x, y)
        app.wait_for("dragdrop finished")
        status = app.stop()
        scripted = os.path.join(work, "events.ui")
        with open(scripted, "w") as f:
            f.write(SCENE + events)
        expected = run([args.zelvane, "ui-snapshot", scripted, os.path.join(work, "ref.png"), "--log", "--scale",
                        "1"]).splitlines()
    failures = []
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    if steady(app.lines) != steady(expected):
        failures.append("the logs differ\n--- zelvane-app\n%s\n--- ui-snapshot\n%s"
                        % ("\n".join(app.lines), "\n".join(expected)))
    for f in failures:
        print(f)
    if not failures:
        print("%d log lines equal" % len(app.lines))
    sys.exit(1 if failures else 0)


main()
