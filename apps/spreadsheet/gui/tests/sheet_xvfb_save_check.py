#!/usr/bin/python3
"""A workbook edited in the suite's own window under Xvfb is saved through
the navigation bar's Documents and the close sheet's Save, and the next
launch shows the home window, not the workbook.

zelvane-app (--url, --log) opens a copy of the LibreOffice-made narrow.xls on
the phone's screen, then on the tablet's (each screen with its own
navigation bar); xdotool clicks D9, types 77 and Return, clicks the
navigation bar's Documents and the sheet's Save. Where those are comes from
`zelvane app-run` making the same steps (`sheet where D9`, `sheet frame
navbar`, the sheet's buttons in `print tree`), which must log the same
editing lines. The saved file must hold 77 in D9 and every other cell as
before (xlrd); zelvane-app started again in the same application folder
must complete its launch without reopening the workbook.

  sheet_xvfb_save_check.py --app ZELVANE-APP --zelvane ZELVANE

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
FIXTURE = os.path.join(HERE, "data", "narrow.xls")
CELL = "D9"
EDIT = re.compile(r"^(edit-begin |edit-commit |sheet \"Save changes)")


def cells(path):
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    return {(r, c): sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)
            if sheet.cell_value(r, c) != ""}


def places(log):
    """The cell's middle, Documents' middle and the close sheet's Save button's middle, in window points, from
    app-run's log."""
    cell = re.search(r"^sheet: %s at (\d+),(\d+)$" % CELL, log, re.M)
    back = re.search(r'^frame navbar .* back "Documents" at (\d+) (\d+)', log, re.M)
    sheet = re.search(r"^ *ZVActionSheet frame (\S+) (\S+) ", log, re.M)
    save = re.search(r'^ *Button button \d+ frame (\S+) (\S+) (\S+) (\S+) title "Save"$', log, re.M)
    if not (cell and back and sheet and save):
        raise xvfbapp.Failure("app-run's log does not place the cell, Documents and Save:\n" + log)
    x = float(sheet.group(1)) + float(save.group(1)) + float(save.group(3)) / 2
    y = float(sheet.group(2)) + float(save.group(2)) + float(save.group(4)) / 2
    return ((int(cell.group(1)), int(cell.group(2))), (int(back.group(1)), int(back.group(2))),
            (int(round(x)), int(round(y))))


def check(args, work, device, failures):
    """The steps on one device's screen (phone or tablet) in a folder of its own."""
    before = cells(FIXTURE)
    viewer = "TabulorViewController" if device == "tablet" else "rOza_TabulorViewController"
    headless = os.path.join(work, device + "-headless")
    url = xvfbapp.home_with_document(headless, FIXTURE)
    script = os.path.join(work, device + "-save.txt")
    with open(script, "w") as f:
        f.write('launch "%s"\ntick 1\nsheet where %s\nsheet frame navbar\nsheet select %s\ntype "77"\n'
                'key Return\ntick 1\nsheet frame navbar\nsheet back\ntick 1\nprint tree\npress "Save"\ntick 1\n'
                % (url, CELL, CELL))
    out = os.path.join(work, device + "-out")
    os.makedirs(out)
    expected = xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", device])
    cell, back, save = places(expected)
    theirs = [l for l in expected.splitlines() if EDIT.match(l)]

    windowed = os.path.join(work, device + "-windowed")
    url = xvfbapp.home_with_document(windowed, FIXTURE)
    env = dict(os.environ, ZELVANE_HOME=windowed)
    title = "zelvane-xvfb-sheetsave-%s-%d" % (device, os.getpid())
    screen = ["--screen", device, "--scale", "1"]
    app = xvfbapp.App([args.app, "--url", url] + screen + ["--title", title, "--log"], title, env)
    app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the workbook's load")
    window = app.window()
    xdo("windowfocus", "--sync", window)
    # The screen slides in on the wall clock here.
    time.sleep(1.5)
    xdo("mousemove", "--window", window, cell[0], cell[1])
    xdo("click", "1")
    # A single tap is taken once the double tap's time has passed.
    time.sleep(1)
    xdo("type", "--window", window, "--delay", "60", "77")
    app.wait_for("edit-begin " + CELL)
    xdo("key", "--window", window, "Return")
    app.wait_for("edit-commit " + CELL)
    time.sleep(1)
    xdo("mousemove", "--window", window, back[0], back[1])
    xdo("click", "1")
    app.wait_for('sheet "Save changes')
    time.sleep(1)
    xdo("mousemove", "--window", window, save[0], save[1])
    xdo("click", "1")
    app.wait_for("save: completed")
    app.wait_for("viewer: slid out")
    status = app.stop()
    ours = [l for l in app.lines if EDIT.match(l)]
    if status != 0:
        failures.append("%s: zelvane-app ended with status %d: %s" % (device, status, app.errors()))
    if ours != theirs:
        failures.append("%s: the editing lines differ\n--- zelvane-app\n%s\n--- app-run\n%s" %
                        (device, "\n".join(ours), "\n".join(theirs)))
    saved = cells(os.path.join(windowed, "Documents", os.path.basename(FIXTURE)))
    want = dict(before)
    want[(8, 3)] = 77.0
    if saved != want:
        failures.append("%s: the saved workbook's cells differ from the original with D9 = 77: %r" %
                        (device, sorted(set(saved.items()) ^ set(want.items()))))

    # The next launch: the home window, the workbook closed for good.
    title2 = title + "-again"
    again = xvfbapp.App([args.app] + screen + ["--title", title2, "--log"], title2, env)
    again.wait_for("launch: complete")
    again.window()
    time.sleep(2)
    status = again.stop()
    reopened = [l for l in again.lines if l.startswith(("restore ", "present ")) or "File not saved" in l]
    if status != 0:
        failures.append("%s: zelvane-app's second launch ended with status %d: %s" % (device, status, again.errors()))
    if reopened:
        failures.append("%s: the next launch reopened the workbook: %r" % (device, reopened))
    if not failures:
        print("%s: D9 typed, stored with Return and saved through Documents and Save in the window (%d cells by "
              "xlrd); the next launch shows the home window" % (device, len(saved)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    args = parser.parse_args()
    xvfbapp.start("sheet_xvfb_save_check", ["Xvfb", "xdotool", "xauth"], screen="1280x1100x24")
    try:
        import xlrd  # noqa: F401
    except ImportError:
        if os.environ.get("CI") == "true":
            raise SystemExit("FAIL: python3-xlrd is not installed (tools/setup installs it)")
        print("python3-xlrd is not installed; skipped")
        sys.exit(77)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbsheetsave-") as work:
        for device in ("phone", "tablet"):
            check(args, work, device, failures)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)

main()
