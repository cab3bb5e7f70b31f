#!/usr/bin/python3
"""The desktop's wheel and page keys in the suite's own window under Xvfb
end as app-run ends the same steps, on a workbook and on a document, on
the phone's screen and on the tablet's.

zelvane-app (--url, --log) opens a copy of the LibreOffice-made grid.xls;
xdotool turns the wheel five notches down over the cells, three notches
down with Shift held over the column headings (sideways) and presses Page
Down. Then it opens a copy of the LibreOffice-made wppictures.doc (eight
inline pictures at 34 to 133 % of their stored size), clicks the
navigation bar's Done (out of editing), turns the wheel down over the text
(eight notches on the phone, five on the tablet, so that a picture stands
at the middle), presses Page Down and Page Up, then turns the wheel four
notches up with Ctrl held: the front end's pinch about the pointer, which
on the tablet lies right of the phone's width. `zelvane app-run` makes the
same steps (the wheel's notches as `wheel` lines of three lines, the keys,
the pinch as the front end's two fingers); its sheet must have moved down
and to the right and its document's zoom grown, and each window's last
picture must equal app-run's (ImageMagick's import, tools/imgdiff --exact,
a bounded number of tries while the screen settles). Each program ends
with SIGTERM.

  xvfb_wheel_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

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

WORKBOOK = os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests", "data", "grid.xls")
DOCUMENT = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wppictures.doc")
# In window points: the sheet's cells and column headings, the document's
# Done and its text, and how many notches the document scrolls.
PLACES = {"phone": {"cells": (200, 300), "headings": (200, 124), "done": (289, 42), "text": (160, 250),
                    "notches": 8},
          "tablet": {"cells": (400, 500), "headings": (400, 124), "done": (737, 42), "text": (560, 500),
                     "notches": 5}}
DOWN = 5
ACROSS = 3
ZOOM_NOTCHES = 4
# The front end's pinch: fingers 100 points apart about the pointer, 1.1
# times further apart a notch, lifted 150 ms after the last.
SPAN = 100
STEP = 1.1


def pinch_lines(at):
    x, y = at
    lines = ["touch down 0 %g %g" % (x - SPAN / 2, y), "touch down 1 %g %g" % (x + SPAN / 2, y)]
    span = SPAN
    for _ in range(ZOOM_NOTCHES):
        span *= STEP
        lines += ["touch move 0 %r %g" % (x - span / 2, y), "touch move 1 %r %g" % (x + span / 2, y), "tick 0.03"]
    lines += ["tick 0.15", "touch up 0 %r %g" % (x - span / 2, y), "touch up 1 %r %g" % (x + span / 2, y)]
    return lines


def sheet_steps(places):
    """app-run's lines, what its log must show, and the same steps in the window."""
    lines = ["wheel %d %d 0 3" % places["cells"]] * DOWN + ["tick 1"]
    lines += ["wheel %d %d 3 0" % places["headings"]] * ACROSS + ["tick 1", "key PageDown", "tick 1", "sheet state"]

    def moved(log):
        offset = re.search(r"^sheet: .*, offset (\d+),(\d+),", log, re.M)
        return offset and int(offset.group(1)) == 3 * ACROSS * 16 and int(offset.group(2)) > 3 * DOWN * 16

    def window_steps(app, window):
        xdo("mousemove", "--window", window, places["cells"][0], places["cells"][1])
        xdo("click", "--repeat", DOWN, "--delay", 50, 5)
        time.sleep(1)
        xdo("mousemove", "--window", window, places["headings"][0], places["headings"][1])
        xdo("keydown", "shift")
        xdo("click", "--repeat", ACROSS, "--delay", 50, 5)
        xdo("keyup", "shift")
        time.sleep(1)
        xdo("key", "--window", window, "Next")

    return lines, moved, window_steps


def document_steps(places):
    text = places["text"]
    lines = ["wp state", "tap %d %d" % places["done"], "tick 1"]
    lines += ["wheel %d %d 0 3" % text] * places["notches"]
    lines += ["tick 1", "key PageDown", "tick 1", "key PageUp", "tick 1"] + pinch_lines(text)
    lines += ["tick 1", "wp state"]

    def zoomed(log):
        zooms = re.findall(r"^wp: .*, zoom ([0-9.]+), ", log, re.M)
        return len(zooms) == 2 and float(zooms[1]) > float(zooms[0])

    def window_steps(app, window):
        xdo("mousemove", "--window", window, places["done"][0], places["done"][1], "click", 1)
        app.wait_for("done button hidden")
        time.sleep(1)
        xdo("mousemove", "--window", window, text[0], text[1])
        xdo("click", "--repeat", places["notches"], "--delay", 50, 5)
        time.sleep(1)
        xdo("key", "--window", window, "Next")
        time.sleep(1)
        xdo("key", "--window", window, "Prior")
        time.sleep(1)
        xdo("keydown", "ctrl")
        xdo("click", "--repeat", ZOOM_NOTCHES, "--delay", 30, 4)
        xdo("keyup", "ctrl")

    return lines, zoomed, window_steps


def check(args, work, name, device, fixture, viewer, steps, failures):
    """One document on one device's screen: app-run's steps, then the window's."""
    lines, sane, window_steps = steps
    what = "%s on the %s" % (name, device)
    headless = os.path.join(work, "%s-%s-headless" % (name, device))
    url = xvfbapp.home_with_document(headless, fixture)
    script = os.path.join(work, "%s-%s.txt" % (name, device))
    with open(script, "w") as f:
        f.write("\n".join(['launch "%s"' % url, "tick 1"] + lines + ["snapshot final"]) + "\n")
    out = os.path.join(work, "%s-%s-out" % (name, device))
    os.makedirs(out)
    log = xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", device])
    if not sane(log):
        failures.append("%s: app-run's steps did not scroll and zoom as they should:\n%s" % (what, log))

    windowed = os.path.join(work, "%s-%s-windowed" % (name, device))
    url = xvfbapp.home_with_document(windowed, fixture)
    env = dict(os.environ, ZELVANE_HOME=windowed)
    title = "zelvane-xvfb-wheel-%s-%s-%d" % (name, device, os.getpid())
    app = xvfbapp.App([args.app, "--url", url, "--screen", device, "--scale", "1", "--title", title, "--log"],
                      title, env)
    app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the %s's load" % name)
    if "viewer: slid in" not in app.lines:
        app.wait_for("viewer: slid in")
    window = app.window()
    xdo("windowfocus", "--sync", window)
    window_steps(app, window)
    same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "%s-%s-final.png" % (name, device)),
                                os.path.join(out, "final.png"))
    status = app.stop()
    if status != 0:
        failures.append("%s: zelvane-app ended with status %d: %s" % (what, status, app.errors()))
    if same.returncode != 0:
        failures.append("%s: the window's picture differs from app-run's snapshot: %s%s" %
                        (what, same.stdout, same.stderr))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("xvfb_wheel_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbwheel-") as work:
        for device in ("phone", "tablet"):
            tablet = device == "tablet"
            places = PLACES[device]
            check(args, work, "workbook", device, WORKBOOK,
                  "TabulorViewController" if tablet else "rOza_TabulorViewController", sheet_steps(places), failures)
            check(args, work, "document", device, DOCUMENT,
                  "ScribentViewController" if tablet else "rOza_ScribentViewController", document_steps(places),
                  failures)
    for f in failures:
        print(f)
    if not failures:
        print("the scrolled workbook's and the scrolled and zoomed document's windows equal app-run's "
              "on the phone and the tablet")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
