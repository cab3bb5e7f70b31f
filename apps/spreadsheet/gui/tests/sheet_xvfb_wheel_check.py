#!/usr/bin/python3
"""The desktop's wheel, Shift + wheel and Page Down on a workbook in the
suite's own window under Xvfb end as app-run ends the same steps, on the
phone's screen and on the tablet's.

zelvane-app (--url, --log) opens a copy of the LibreOffice-made grid.xls;
xdotool turns the wheel five notches down over the cells, three notches
down with Shift held over the column headings (sideways) and presses Page
Down. `zelvane app-run` makes the same steps (`wheel` lines of three lines
a notch, the key); its sheet must have moved down and to the right, and
the window's last picture must equal app-run's (ImageMagick's import,
tools/imgdiff --exact, a bounded number of tries while the sheet settles).
The program ends with SIGTERM.

  sheet_xvfb_wheel_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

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
FIXTURE = os.path.join(HERE, "data", "grid.xls")
# In window points: over the cells and over the column headings.
PLACES = {"phone": {"cells": (200, 300), "headings": (200, 124)},
          "tablet": {"cells": (400, 500), "headings": (400, 124)}}
DOWN = 5
ACROSS = 3


def check(args, work, device, failures):
    places = PLACES[device]
    viewer = "TabulorViewController" if device == "tablet" else "rOza_TabulorViewController"
    headless = os.path.join(work, device + "-headless")
    url = xvfbapp.home_with_document(headless, FIXTURE)
    lines = ['launch "%s"' % url, "tick 1"]
    lines += ["wheel %d %d 0 3" % places["cells"]] * DOWN + ["tick 1"]
    lines += ["wheel %d %d 3 0" % places["headings"]] * ACROSS + ["tick 1", "key PageDown", "tick 1"]
    lines += ["sheet state", "snapshot final"]
    script = os.path.join(work, device + "-wheel.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    out = os.path.join(work, device + "-out")
    os.makedirs(out)
    log = xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", device])
    offset = re.search(r"^sheet: .*, offset (\d+),(\d+),", log, re.M)
    if not offset or int(offset.group(1)) != 3 * ACROSS * 16 or int(offset.group(2)) <= 3 * DOWN * 16:
        failures.append("%s: app-run's sheet did not move as the wheel and the page key move it:\n%s" % (device, log))

    windowed = os.path.join(work, device + "-windowed")
    url = xvfbapp.home_with_document(windowed, FIXTURE)
    env = dict(os.environ, ZELVANE_HOME=windowed)
    title = "zelvane-xvfb-sheetwheel-%s-%d" % (device, os.getpid())
    app = xvfbapp.App([args.app, "--url", url, "--screen", device, "--scale", "1", "--title", title, "--log"],
                      title, env)
    app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the workbook's load")
    if "viewer: slid in" not in app.lines:
        app.wait_for("viewer: slid in")
    window = app.window()
    xdo("windowfocus", "--sync", window)
    xdo("mousemove", "--window", window, places["cells"][0], places["cells"][1])
    xdo("click", "--repeat", DOWN, "--delay", 50, 5)
    time.sleep(1)
    xdo("mousemove", "--window", window, places["headings"][0], places["headings"][1])
    xdo("keydown", "shift")
    xdo("click", "--repeat", ACROSS, "--delay", 50, 5)
    xdo("keyup", "shift")
    time.sleep(1)
    xdo("key", "--window", window, "Next")
    same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, device + "-final.png"),
                                os.path.join(out, "final.png"))
    status = app.stop()
    if status != 0:
        failures.append("%s: zelvane-app ended with status %d: %s" % (device, status, app.errors()))
    if same.returncode != 0:
        failures.append("%s: the window's picture differs from app-run's snapshot: %s%s" %
                        (device, same.stdout, same.stderr))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("sheet_xvfb_wheel_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbsheetwheel-") as work:
        for device in ("phone", "tablet"):
            check(args, work, device, failures)
    for f in failures:
        print(f)
    if not failures:
        print("the scrolled workbook's window equals app-run's on the phone and the tablet")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
