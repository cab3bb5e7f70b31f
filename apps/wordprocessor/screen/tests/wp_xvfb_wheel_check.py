#!/usr/bin/python3
"""The desktop's wheel, Page Down and Ctrl + wheel on a document in the
suite's own window under Xvfb end as app-run ends the same steps, on the
phone's screen and on the tablet's.

zelvane-app (--url, --log) opens a copy of the LibreOffice-made
wppictures.doc (eight inline pictures at 34 to 133 % of their stored size);
xdotool clicks the navigation bar's Done (out of editing), turns the wheel
down over the text (eight notches on the phone, five on the tablet, so that
a picture stands at the middle), presses Page Down and Page Up, then turns
the wheel four notches up with Ctrl held: the front end's pinch about the
pointer, which on the tablet lies right of the phone's width. `zelvane app-run`
makes the same steps (the wheel's notches as `wheel` lines of three lines,
the key, the pinch as the front end's two fingers); its zoom must have
grown, and the window's last picture must equal app-run's (ImageMagick's
import, tools/imgdiff --exact, a bounded number of tries while the page
settles): the page scrolled and zoomed, the pictures grown with the text.
The program ends with SIGTERM.

  wp_xvfb_wheel_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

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

FIXTURE = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wppictures.doc")
# In window points: the navigation bar's Done, and where the wheel turns.
PLACES = {"phone": {"done": (289, 42), "wheel": (160, 250), "notches": 8},
          "tablet": {"done": (737, 42), "wheel": (560, 500), "notches": 5}}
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


def check(args, work, device, failures):
    places = PLACES[device]
    viewer = "ScribentViewController" if device == "tablet" else "rOza_ScribentViewController"
    headless = os.path.join(work, device + "-headless")
    url = xvfbapp.home_with_document(headless, FIXTURE)
    wheel = places["wheel"]
    lines = ['launch "%s"' % url, "tick 1", "wp state", "tap %d %d" % places["done"], "tick 1"]
    lines += ["wheel %d %d 0 3" % wheel] * places["notches"]
    lines += ["tick 1", "key PageDown", "tick 1", "key PageUp", "tick 1"]
    lines += pinch_lines(wheel) + ["tick 1", "wp state", "snapshot final"]
    script = os.path.join(work, device + "-wheel.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    out = os.path.join(work, device + "-out")
    os.makedirs(out)
    log = xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", device])
    zooms = re.findall(r"^wp: .*, zoom ([0-9.]+), ", log, re.M)
    if len(zooms) != 2 or not float(zooms[1]) > float(zooms[0]):
        failures.append("%s: app-run's pinch did not zoom the document:\n%s" % (device, log))

    windowed = os.path.join(work, device + "-windowed")
    url = xvfbapp.home_with_document(windowed, FIXTURE)
    env = dict(os.environ, ZELVANE_HOME=windowed)
    title = "zelvane-xvfb-wpwheel-%s-%d" % (device, os.getpid())
    app = xvfbapp.App([args.app, "--url", url, "--screen", device, "--scale", "1", "--title", title, "--log"],
                      title, env)
    app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the document's load")
    if "viewer: slid in" not in app.lines:
        app.wait_for("viewer: slid in")
    window = app.window()
    xdo("windowfocus", "--sync", window)
    xdo("mousemove", "--window", window, places["done"][0], places["done"][1], "click", 1)
    app.wait_for("done button hidden")
    time.sleep(1)
    xdo("mousemove", "--window", window, wheel[0], wheel[1])
    xdo("click", "--repeat", places["notches"], "--delay", 50, 5)
    time.sleep(1)
    xdo("key", "--window", window, "Next")
    time.sleep(1)
    xdo("key", "--window", window, "Prior")
    time.sleep(1)
    xdo("keydown", "ctrl")
    xdo("click", "--repeat", ZOOM_NOTCHES, "--delay", 30, 4)
    xdo("keyup", "ctrl")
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
    xvfbapp.start("wp_xvfb_wheel_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbwpwheel-") as work:
        for device in ("phone", "tablet"):
            check(args, work, device, failures)
    for f in failures:
        print(f)
    if not failures:
        print("the scrolled and zoomed document's window equals app-run's on the phone and the tablet")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
