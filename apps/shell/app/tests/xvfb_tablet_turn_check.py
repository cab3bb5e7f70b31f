#!/usr/bin/python3
"""Ctrl+Left and Ctrl+Right, the window's keys for turning the device, turn
the tablet's home screen and its document list, and a workbook opened from
the turned list comes up turned.

zelvane-app (--screen tablet, --log) starts over an application folder whose
Documents hold grid.xls. Pixel probes of the window's picture: upright, the
navigation bar runs along the top (purple at 200,30) and the shared toolbar
along the bottom; after Ctrl+Left the interface stands on its side: the
navigation bar runs down the left edge (purple at 40,200) and the toolbar
down the right one (at 746,100). A click on the home's first row (at
104,500 in the turned picture) opens the list of Documents, which is
turned the same way; a click on grid.xls's row opens the workbook, whose
landscape grid takes the screen (its column headings down the left edge,
no navigation bar). Ctrl+Right from the workbook turns it upright (its own
blue navigation bar along the top); its Documents button brings the list
back upright. The program then ends with
status 0.

  xvfb_tablet_turn_check.py --app ZELVANE-APP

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

GRID = os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests", "data", "grid.xls")
NAV_UPRIGHT = (200, 30)
TOOLBAR_UPRIGHT = (50, 1010)
NAV_TURNED = (40, 200)
TOOLBAR_TURNED = (746, 100)
FIRST_ROW_TURNED = (104, 500)
GRID_ROW_TURNED = (140, 900)
DOCUMENTS_BUTTON = (50, 42)


def pixel(window, work, at):
    """The window's colour at (x, y), as three bytes."""
    path = os.path.join(work, "probe.rgb")
    xvfbapp.run(["import", "-window", window, "-crop", "1x1+%d+%d" % at, "+repage", "-depth", "8", "rgb:" + path])
    with open(path, "rb") as f:
        return tuple(f.read(3))


def is_navigation_bar(c):
    # The navigation bar's purple (about 159, 124, 236).
    return c[2] > 200 and 120 <= c[0] <= 200 and c[1] < 160


def is_viewer_bar(c):
    # The workbook screen's own navigation bar, blue (about 143, 166, 198).
    return all(abs(a - b) <= 16 for a, b in zip(c, (143, 166, 198)))


def is_toolbar(c):
    # The shared toolbar's grey blue (about 115, 133, 158).
    return all(abs(a - b) <= 16 for a, b in zip(c, (115, 133, 158)))


def wait_for(window, work, at, test, tries=50):
    """Polls the pixel at (x, y) until test holds (the turn is animated); its last colour and whether it held."""
    c = None
    for _ in range(tries):
        c = pixel(window, work, at)
        if test(c):
            return c, True
        time.sleep(0.1)
    return c, False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_tablet_turn_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbturn-") as work:
        home = os.path.join(work, "home")
        xvfbapp.home_with_document(home, GRID)
        env = dict(os.environ, ZELVANE_HOME=home)
        title = "zelvane-xvfb-turn-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--screen", "tablet", "--title", title, "--log"], title, env)
        app.wait_for("launch: complete")
        window = app.window()
        time.sleep(1.0)

        def expect(what, at, test, label):
            c, held = wait_for(window, work, at, test)
            if not held:
                failures.append("%s: the window's colour at %d,%d is %s, not the %s's" % (what, at[0], at[1], c, label))

        expect("the upright home", NAV_UPRIGHT, is_navigation_bar, "navigation bar")
        expect("the upright home", TOOLBAR_UPRIGHT, is_toolbar, "toolbar")
        xvfbapp.xdo("key", "--window", window, "ctrl+Left")
        expect("the home after Ctrl+Left", NAV_TURNED, is_navigation_bar, "navigation bar")
        expect("the home after Ctrl+Left", TOOLBAR_TURNED, is_toolbar, "toolbar")
        if not failures:
            xvfbapp.xdo("mousemove", "--window", window, FIRST_ROW_TURNED[0], FIRST_ROW_TURNED[1], "click", 1)
            app.wait_for("push FileListViewController")
            time.sleep(1.0)
            expect("the turned list", NAV_TURNED, is_navigation_bar, "navigation bar")
            expect("the turned list", TOOLBAR_TURNED, is_toolbar, "toolbar")
        if not failures:
            xvfbapp.xdo("mousemove", "--window", window, GRID_ROW_TURNED[0], GRID_ROW_TURNED[1], "click", 1)
            app.wait_for("viewer: slid in")
            time.sleep(1.5)
            # The landscape grid: neither a navigation bar nor a toolbar at
            # the turned places.
            c = pixel(window, work, NAV_TURNED)
            t = pixel(window, work, TOOLBAR_TURNED)
            if is_navigation_bar(c) or is_toolbar(t):
                failures.append("the workbook opened from the turned list is not laid out turned (%s at %d,%d, %s at %d,%d)"
                                % (c, NAV_TURNED[0], NAV_TURNED[1], t, TOOLBAR_TURNED[0], TOOLBAR_TURNED[1]))
            xvfbapp.xdo("key", "--window", window, "ctrl+Right")
            expect("the workbook after Ctrl+Right", NAV_UPRIGHT, is_viewer_bar, "workbook's navigation bar")
            time.sleep(1.0)
            xvfbapp.xdo("mousemove", "--window", window, DOCUMENTS_BUTTON[0], DOCUMENTS_BUTTON[1], "click", 1)
            app.wait_for("viewer: slid out")
            time.sleep(0.5)
            expect("the list after the workbook", NAV_UPRIGHT, is_navigation_bar, "navigation bar")
            expect("the list after the workbook", TOOLBAR_UPRIGHT, is_toolbar, "toolbar")
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("the tablet's home and list turned with Ctrl+Left and back with Ctrl+Right; a workbook opened turned")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
