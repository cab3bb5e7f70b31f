#!/usr/bin/python3
"""A workbook edited in the suite's own window under Xvfb, written by the
periodic autosave, then the process killed (SIGKILL: no background, no
termination), on the phone's screen and the tablet's at once. Run by hand:
the autosave timer fires five minutes after the load, so one run takes
about six minutes, too long for the test runs.

zelvane-app (--url, --log) opens a copy of the LibreOffice-made narrow.xls;
xdotool clicks D9, types 77 and Return. Once the timer's autosave is logged
the process is killed. zelvane-app started again in the same application
folder must reopen the workbook ("restore reopen") with D9 holding 77, the
navigation bar's Documents must offer the close sheet, and its Save must
write the workbook: xlrd reads 77 in D9 and every other cell as before, and
the autosave folder is empty. Where D9, Documents and Save are comes from
`zelvane app-run` (`sheet where D9`, `sheet frame navbar`, the sheet's
buttons in `print tree`).

  xvfb_killed_after_autosave_check.py --app ZELVANE-APP --zelvane ZELVANE [--shots DIR]

It runs itself again on an X server of its own (Xvfb)."""
import argparse
import os
import re
import signal
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

FIXTURE = os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests", "data", "narrow.xls")
CELL = "D9"
VIEWERS = {"phone": "rOza_TabulorViewController", "tablet": "TabulorViewController"}
# The autosave timer's interval, and time for the load and the save beside it.
AUTOSAVE_SECONDS = 300 + 60


def cells(path):
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    return {(r, c): sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)
            if sheet.cell_value(r, c) != ""}


def places(args, work, device):
    """The cell's middle, Documents' middle and the close sheet's Save button's middle, in window points."""
    home = os.path.join(work, device + "-headless")
    url = xvfbapp.home_with_document(home, FIXTURE)
    script = os.path.join(work, device + "-places.txt")
    with open(script, "w") as f:
        f.write('launch "%s"\ntick 1\nsheet where %s\nsheet select %s\ntype "77"\nkey Return\ntick 1\n'
                'sheet frame navbar\nsheet back\ntick 1\nprint tree\npress "Cancel"\ntick 1\n' % (url, CELL, CELL))
    log = xvfbapp.run([args.zelvane, "app-run", script, "--home", home, "--device", device])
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


def click(window, place):
    xdo("mousemove", "--window", window, place[0], place[1])
    xdo("click", "1")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--shots", help="a folder for the windows' pictures")
    args = parser.parse_args()
    # The whole run's bound: the harness's own is for the checks CTest runs.
    os.environ.setdefault("ZV_XVFB_CHECK_SECONDS", "900")
    xvfbapp.start("xvfb_killed_after_autosave_check", ["Xvfb", "xdotool", "xauth", "import"],
                  screen="1280x1100x24")
    import xlrd  # noqa: F401
    failures = []
    before = cells(FIXTURE)
    want = dict(before)
    want[(8, 3)] = 77.0
    with tempfile.TemporaryDirectory(prefix="zvxvfbkilled-") as work:
        runs = {}
        for device in ("phone", "tablet"):
            cell, back, save = places(args, work, device)
            home = os.path.join(work, device)
            url = xvfbapp.home_with_document(home, FIXTURE)
            env = dict(os.environ, ZELVANE_HOME=home)
            screen = ["--screen", device, "--scale", "1"]
            title = "zelvane-xvfb-killed-%s-%d" % (device, os.getpid())
            app = xvfbapp.App([args.app, "--url", url] + screen + ["--title", title, "--log"], title, env)
            app.wait_until(lambda line: line.startswith("viewer: %s loaded" % VIEWERS[device]), "the load")
            window = app.window()
            xdo("windowfocus", "--sync", window)
            time.sleep(1.5)
            click(window, cell)
            time.sleep(1)
            xdo("type", "--window", window, "--delay", "60", "77")
            app.wait_for("edit-begin " + CELL)
            xdo("key", "--window", window, "Return")
            app.wait_for("edit-commit " + CELL)
            runs[device] = (app, env, screen, title, back, save, home)
        # Both timers fire about five minutes after their loads.
        deadline = time.monotonic() + AUTOSAVE_SECONDS
        for device, (app, env, screen, title, back, save, home) in runs.items():
            saved = "viewer: %s saved, done" % VIEWERS[device]
            while saved not in app.lines:
                if app.wait_briefly(lambda line: line == saved, 10) is None and time.monotonic() > deadline:
                    raise xvfbapp.Failure("%s: no periodic autosave within %d s" % (device, AUTOSAVE_SECONDS))
            app.stopped = True
            app.proc.send_signal(signal.SIGKILL)
            app.proc.wait(timeout=xvfbapp.WAIT_SECONDS)
        for device, (_, env, screen, title, back, save, home) in runs.items():
            title2 = title + "-again"
            again = xvfbapp.App([args.app] + screen + ["--title", title2, "--log"], title2, env)
            again.wait_until(lambda line: line.startswith("viewer: %s loaded" % VIEWERS[device]), "the reopen")
            window = again.window()
            xdo("windowfocus", "--sync", window)
            time.sleep(1.5)
            if args.shots:
                xvfbapp.run(["import", "-window", window, os.path.join(args.shots, device + "-reopened.png")])
            click(window, back)
            asked = again.wait_briefly(lambda line: line.startswith('sheet "Save changes'), 10)
            if asked is None:
                failures.append("%s: Documents did not offer to save the reopened workbook: %s" %
                                (device, "\n".join(again.lines[-8:])))
                again.stop()
                continue
            time.sleep(1)
            if args.shots:
                xvfbapp.run(["import", "-window", window, os.path.join(args.shots, device + "-sheet.png")])
            click(window, save)
            again.wait_for("save: completed")
            again.wait_for("viewer: slid out")
            status = again.stop()
            if status != 0:
                failures.append("%s: the second run ended with status %d: %s" % (device, status, again.errors()))
            if "restore reopen" not in again.lines:
                failures.append("%s: the second launch did not reopen the workbook" % device)
            saved = cells(os.path.join(home, "Documents", os.path.basename(FIXTURE)))
            if saved != want:
                failures.append("%s: the saved workbook's cells differ from the original with D9 = 77: %r" %
                                (device, sorted(set(saved.items()) ^ set(want.items()))))
            autosaved = os.path.join(home, "Library", "Application Support", "Zelvane", "AutoSave")
            if os.path.isdir(autosaved) and os.listdir(autosaved):
                failures.append("%s: the autosave folder still holds %r" % (device, os.listdir(autosaved)))
            if not failures:
                print("%s: killed after the periodic autosave, reopened, Documents offered Save, xlrd reads D9 = 77 "
                      "and the %d other cells as before" % (device, len(saved) - 1))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
