#!/usr/bin/python3
"""A selection handle held at the bottom edge of the cells in the suite's
window scrolls the sheet down, not sideways.

zelvane-app (--url, --log) opens a copy of the LibreOffice-made grid.xls on the
phone; xdotool taps B6, presses its bottom selection handle, drags it down to
the bottom edge of the cells, right of their middle, and holds it there while
the autoscroll timer runs (a second), then lets go. The row headings must have
moved (the window's picture of the first one's place differs from the one
before the drag: row 1 has scrolled away) and the column headings must not have (the same picture, pixel for
pixel: A and B where they were, B still highlighted).

  sheet_autoscroll_xvfb_check.py --app ZELVANE-APP

It runs itself again on an X server of its own (Xvfb). A missing tool skips the
check (exit 77) on a developer's machine and fails it under CI=true."""

import argparse
import os
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GRID = os.path.join(HERE, "data", "grid.xls")
# Phone portrait, zoom 0.85: B6's middle and its bottom handle (window
# points), a point 8 points above the bottom edge of the cells (the toolbar
# starts at 436), the column heading strip (y 108 to 137 right of the corner)
# and row 1's heading (the first 20 points below the corner).
B6 = (265, 372)
HANDLE = (265, 383)
HOLD = (265, 428)
COLUMN_STRIP = (44, 108, 276, 29)
FIRST_ROW_HEADING = (0, 140, 43, 20)


def strip(window, box, path):
    """The window's picture cut to box (x, y, width, height) as a PNG's bytes."""
    xvfbapp.run(["import", "-window", window, "-crop", "%dx%d+%d+%d" % (box[2], box[3], box[0], box[1]),
                 "+repage", "-depth", "8", "rgb:" + path])
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("sheet_autoscroll_xvfb_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbautoscroll-") as work:
        home = os.path.join(work, "home")
        url = xvfbapp.home_with_document(home, GRID)
        env = dict(os.environ, ZELVANE_HOME=home)
        title = "zelvane-xvfb-autoscroll-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--url", url, "--screen", "phone", "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith("viewer: rOza_TabulorViewController loaded"), "the workbook's load")
        window = app.window()
        time.sleep(1.0)  # the screen's slide ends
        xvfbapp.xdo("mousemove", "--window", window, B6[0], B6[1], "click", 1)
        time.sleep(0.6)  # past the double-tap interval
        shot = os.path.join(work, "strip.rgb")
        columns_before = strip(window, COLUMN_STRIP, shot)
        rows_before = strip(window, FIRST_ROW_HEADING, shot)
        xvfbapp.xdo("mousemove", "--window", window, HANDLE[0], HANDLE[1], "mousedown", 1)
        time.sleep(0.3)
        for y in (400, 415, HOLD[1]):
            xvfbapp.xdo("mousemove", "--window", window, HOLD[0], y)
            time.sleep(0.2)
        time.sleep(1.0)  # ten ticks of the autoscroll timer
        xvfbapp.xdo("mouseup", 1)
        time.sleep(0.6)
        columns_after = strip(window, COLUMN_STRIP, shot)
        rows_after = strip(window, FIRST_ROW_HEADING, shot)
        if rows_after == rows_before:
            failures.append("the row headings did not move: the held handle did not scroll the sheet down")
        if columns_after != columns_before:
            failures.append("the column headings moved: the handle held at the bottom edge scrolled the sheet sideways")
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("the handle held at the bottom edge scrolled the sheet down and not sideways")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
