#!/usr/bin/python3
"""The file list's Back button after Add Folder, in the suite's own window.

Starts zelvane-app without a script in a fresh application folder, clicks
the documents source on the home screen, then the list's Add Folder button,
types a name and Return, and clicks where the bar's Back button is: the list
must go back (the log's "pop FileListViewController"). The program ends
with SIGTERM and must exit with status 0.

  xvfb_back_after_add_check.py --app ZELVANE-APP

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "xauth"]

# Points of the phone's window (320 x 480 at scale 1): the documents row of
# the home screen, the list toolbar's Add Folder button and the bar's Back
# button.
DOCUMENTS_ROW = (160, 104)
ADD_FOLDER = (98, 458)
BACK = (32, 42)


def click(window, point):
    xdo("mousemove", "--window", window, point[0], point[1], "click", 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_back_after_add_check", TOOLS)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbback-") as work:
        env = dict(os.environ, ZELVANE_HOME=os.path.join(work, "home"), ZELVANE_DEVICE_NAME="Zelvane Phone")
        title = "zelvane-xvfb-back-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith("wifi server: serving"), "the end of its launch")
        window = app.window()
        xdo("windowfocus", "--sync", window)
        click(window, DOCUMENTS_ROW)
        app.wait_until(lambda line: line.startswith("list: local /"), "the documents listed")
        # The list's toolbar slides its buttons in: clicked until one takes it.
        for _ in range(10):
            click(window, ADD_FOLDER)
            if app.wait_briefly(lambda line: line.startswith("list: adding") or line.startswith("touch:"), 3) and \
                    any("Button" in line for line in app.lines[-3:]):
                break
        xdo("type", "--window", window, "--delay", "50", "Plans")
        xdo("key", "--window", window, "Return")
        app.wait_for("list: added Plans")
        click(window, BACK)
        went = app.wait_briefly(lambda line: line == "pop FileListViewController", 10)
        if not went:
            failures.append("a click on Back after adding a folder did not go back")
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if not os.path.isdir(os.path.join(work, "home", "Documents", "Plans")):
            failures.append("the folder Plans was not made")
    for f in failures:
        print(f)
    if not failures:
        print("Back goes back after Add Folder")
    sys.exit(1 if failures else 0)


main()
