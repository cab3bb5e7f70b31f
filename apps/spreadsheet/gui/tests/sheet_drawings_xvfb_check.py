#!/usr/bin/python3
"""The sheet's pictures, shapes and charts in the suite's own window under
Xvfb, on the phone's screen and the tablet's: drawings.xls (made by
LibreOffice, see make_drawings.py) handed to the window by URL shows what
`zelvane app-run` shows (the window's picture equals app-run's snapshot,
tools/imgdiff --exact), and in that picture stand the green picture (about
2 x 1 cm at the sheet's zoom of 0.85), the red rectangle right of it, the
blue ellipse under it and the chart's bars under the rectangle, where the
file anchors them over the cells.

  sheet_drawings_xvfb_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips
the check (exit 77) on a developer's machine and fails it under CI=true."""

import argparse
import os
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WORKBOOK = os.path.join(HERE, "data", "drawings.xls")
COLOURS = {"picture": (0, 170, 0), "rectangle": (255, 0, 0), "ellipse": (0x33, 0x66, 0xFF),
           "chart": (0x00, 0x45, 0x86)}
# 2 x 1 cm in points: 160 sheet pixels an inch at a zoom of 0.85.
PICTURE = (2 / 2.54 * 160 * 0.85, 1 / 2.54 * 160 * 0.85)


def boxes(path):
    """Each colour's bounding box in the picture (x0, y0, x1, y1), or None."""
    import numpy as np
    from PIL import Image
    pixels = np.asarray(Image.open(path).convert("RGB")).astype(int)
    found = {}
    for name, rgb in COLOURS.items():
        ys, xs = np.nonzero(np.all(np.abs(pixels - np.array(rgb)) <= 2, axis=2))
        found[name] = (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1) if len(xs) > 20 else None
    return found


def placed(found):
    """What is wrong with where the objects stand; empty when all is well."""
    wrong = [name + " not drawn" for name, box in found.items() if box is None]
    if wrong:
        return wrong
    p, r, e, c = found["picture"], found["rectangle"], found["ellipse"], found["chart"]
    w, h = p[2] - p[0], p[3] - p[1]
    if abs(w - PICTURE[0]) > 6 or abs(h - PICTURE[1]) > 6:
        wrong.append("the picture is %d x %d points, not about %d x %d" % (w, h, PICTURE[0], PICTURE[1]))
    if not r[0] > p[2] or abs(r[1] - p[1]) > 6:
        wrong.append("the rectangle %s does not stand right of the picture %s" % (r, p))
    if not e[1] > p[3] or e[0] < p[0] - 6 or e[2] > r[0]:
        wrong.append("the ellipse %s does not stand under the picture %s" % (e, p))
    if not c[1] > r[3] or c[0] < e[2]:
        wrong.append("the chart's bars %s do not stand under the rectangle %s and right of the ellipse %s" %
                     (c, r, e))
    return wrong


def check(args, work, device, failures):
    tablet = device == "tablet"
    viewer = "TabulorViewController" if tablet else "rOza_TabulorViewController"
    headless = os.path.join(work, device + "-headless")
    url = xvfbapp.home_with_document(headless, WORKBOOK)
    script = os.path.join(work, device + ".txt")
    with open(script, "w") as f:
        f.write('launch "%s"\ntick 1\nsnapshot shown\n' % url)
    out = os.path.join(work, device + "-out")
    xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", device])

    windowed = os.path.join(work, device + "-windowed")
    url = xvfbapp.home_with_document(windowed, WORKBOOK)
    env = dict(os.environ, ZELVANE_HOME=windowed)
    title = "zelvane-xvfb-drawings-%s-%d" % (device, os.getpid())
    app = xvfbapp.App([args.app, "--url", url, "--screen", device, "--scale", "1", "--title", title, "--log"],
                      title, env)
    app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the workbook's load")
    if "viewer: slid in" not in app.lines:
        app.wait_for("viewer: slid in")
    window = app.window()
    shot = os.path.join(work, device + "-shot.png")
    same = xvfbapp.same_picture(args.imgdiff, window, shot, os.path.join(out, "shown.png"))
    status = app.stop()
    if status != 0:
        failures.append("%s: zelvane-app ended with status %d: %s" % (device, status, app.errors()))
    if same.returncode != 0:
        failures.append("%s: the window's picture differs from app-run's snapshot: %s%s" %
                        (device, same.stdout, same.stderr))
    failures.extend("%s: %s" % (device, w) for w in placed(boxes(shot)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("sheet_drawings_xvfb_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbdrawings-") as work:
        for device in ("phone", "tablet"):
            check(args, work, device, failures)
    for f in failures:
        print(f)
    if not failures:
        print("the window draws the workbook's picture, rectangle, ellipse and chart at their anchors "
              "on the phone and the tablet, as app-run does")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
