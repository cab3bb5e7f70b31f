#!/usr/bin/python3
"""The phone's screen in the suite's own window under Xvfb, touched as a
user touches it, ends as app-run ends the same steps.

app-run (the phone) opens the LibreOffice-made shapes.ppt by URL, taps the
title, drags it down by 30 points and then right by 25 (each drag resting
0.3 s before it moves), taps "Format" and the toolbox's B (the title's text
bold), shakes the device (the toolbox closes) and taps "Undo" on the alert
that offers it: the bold is undone, the drags stay. zelvane-app (--screen
phone, --url, --log) opens a copy the same way; the taps, the two drags
(button down, rest, three moves, button up) and the alert's button are sent
with xdotool, the shake as Ctrl+Shift+S, each once the program has logged
the step before.
The screen's log lines from the load to the end of the undo must equal
app-run's, and the window's last picture app-run's (ImageMagick's import,
tools/imgdiff --exact, a bounded number of tries while the alert fades).
The program ends with SIGTERM.

  prez_xvfb_path_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import re
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "data", "shapes.ppt")
# In the phone's window points: the title, the two drags' moves, the
# toolbar's "Common Shapes toolbox" and the rectangle's thumbnail, the title
# where it was dropped (away from the rectangle's pins and rotation marker,
# whose touch areas reach beyond them), the toolbar's "Format", the font page's B and the
# "Undo" button of the shake's alert.
TITLE = (160, 117)
FORMAT = (40, 458)
BOLD = (183, 343)
INSERT = (99, 458)
RECTANGLE = (41, 342)
MOVED_TITLE = (270, 144)
DRAGS = [[(160, 122), (160, 134), (160, 147)], [(165, 147), (175, 147), (185, 147)]]
UNDO = (227, 255)
# The lines of the screen itself: what only the script runner prints, and
# the steps whose place among the others the wall clock decides, left out.
RUNNER = re.compile(r'^(prez: |snapshot: |shake$|process: |progress "Loading\.\.\." [1-9][0-9]? |viewer: slid in$)')


def script_text(url):
    lines = ['launch "%s"' % url, "tick 1", "tap %d %d" % TITLE, "tick 1"]
    start = TITLE
    for moves in DRAGS:
        lines += ["touch down 0 %d %d" % start, "tick 0.3"]
        lines += ["touch move 0 %d %d" % p for p in moves]
        lines += ["touch up 0 %d %d" % moves[-1], "tick 1", "prez shape"]
        start = moves[-1]
    lines += ["tap %d %d" % INSERT, "tick 1", "tap %d %d" % RECTANGLE, "tick 1", "prez state"]
    lines += ["tap %d %d" % MOVED_TITLE, "tick 1", "prez state"]
    lines += ["tap %d %d" % FORMAT, "tick 1", "tap %d %d" % BOLD, "tick 1", "prez toolbox font state"]
    lines += ["shake", "tick 0.5", "tap %d %d" % UNDO, "tick 1", "prez shape", "snapshot final"]
    return "\n".join(lines) + "\n"


def screen_lines(lines, home):
    first = next(i for i, l in enumerate(lines) if l.startswith("viewer: rOza_PrezmoViewController loaded"))
    return [l.replace(home, "HOME") for l in lines[first:] if not RUNNER.match(l)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("prez_xvfb_path_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    got = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbpath-") as work:
        headless = os.path.join(work, "headless")
        url = xvfbapp.home_with_document(headless, FIXTURE)
        script = os.path.join(work, "path.txt")
        with open(script, "w") as f:
            f.write(script_text(url))
        out = os.path.join(work, "out")
        os.makedirs(out)
        log = xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", "phone"])
        shapes = [l for l in log.splitlines() if l.startswith("prez: shape 0 centre ")]
        # Dragged down, then right, a rectangle inserted, the title selected
        # again and made bold; the undo takes the bold back.
        if len(shapes) != 3 or shapes[0] == shapes[1] or shapes[2] != shapes[1] or \
                "prez: toolbox font bold 1 " not in log or "prez: slide 1 of 2, shape 4," not in log or \
                "prez: slide 1 of 2, shape 0," not in log:
            failures.append("app-run's drags, bold and undo did not go as expected:\n" + log)
        expected = screen_lines(log.splitlines(), headless)

        windowed = os.path.join(work, "windowed")
        url = xvfbapp.home_with_document(windowed, FIXTURE)
        env = dict(os.environ, ZELVANE_HOME=windowed)
        title = "zelvane-xvfb-path-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--url", url, "--screen", "phone", "--scale", "1", "--title", title, "--log"],
                          title, env)
        app.wait_until(lambda line: line.startswith("viewer: rOza_PrezmoViewController loaded"), "the load")
        if "viewer: slid in" not in app.lines:
            app.wait_for("viewer: slid in")
        window = app.window()
        xdo("windowfocus", "--sync", window)
        xdo("mousemove", "--window", window, TITLE[0], TITLE[1], "click", 1)
        app.wait_for("touch: single tap on rOza_ShapeEditView")
        # The selection's frame shows before the finger comes down again.
        time.sleep(1)
        start = TITLE
        for moves in DRAGS:
            xdo("mousemove", "--window", window, start[0], start[1], "mousedown", 1)
            time.sleep(0.3)
            for p in moves:
                xdo("mousemove", "--window", window, p[0], p[1])
                time.sleep(0.05)
            xdo("mouseup", 1)
            start = moves[-1]
            time.sleep(1)
        xdo("mousemove", "--window", window, INSERT[0], INSERT[1], "click", 1)
        app.wait_for("insert screen shown")
        # The insert screen slides up.
        time.sleep(1)
        xdo("mousemove", "--window", window, RECTANGLE[0], RECTANGLE[1], "click", 1)
        app.wait_for("overlay off")
        time.sleep(1)
        xdo("mousemove", "--window", window, MOVED_TITLE[0], MOVED_TITLE[1], "click", 1)
        app.wait_for("touch: single tap on rOza_ShapeEditView")
        time.sleep(1)
        xdo("mousemove", "--window", window, FORMAT[0], FORMAT[1], "click", 1)
        app.wait_for("toolbox shown")
        # The toolbox slides in.
        time.sleep(1)
        xdo("mousemove", "--window", window, BOLD[0], BOLD[1], "click", 1)
        app.wait_for("toolbox bold")
        time.sleep(0.5)
        # Typed as a keyboard would (XTEST), as the other window checks do.
        xdo("key", "ctrl+shift+s")
        app.wait_for('alert "Undo Action"')
        time.sleep(0.5)
        xdo("mousemove", "--window", window, UNDO[0], UNDO[1], "click", 1)
        app.wait_for("overlay off")
        same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "final.png"),
                                    os.path.join(out, "final.png"))
        if same.returncode != 0:
            failures.append("the window's last picture differs from app-run's: %s%s" % (same.stdout, same.stderr))
        # Up to the end of the undo: SIGTERM then saves the changed file as
        # the system's termination does.
        got = screen_lines(app.lines, windowed)
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if got != expected:
            failures.append("the screen's log lines differ\n--- zelvane-app\n%s\n--- app-run\n%s" %
                            ("\n".join(got), "\n".join(expected)))
    for f in failures:
        print(f)
    if not failures:
        print("the tap, the two drags, the bold, the insertion and the shake's undo log and show the same in the window as in "
              "app-run:\n" + "\n".join(got))
    sys.exit(1 if failures else 0)


main()
