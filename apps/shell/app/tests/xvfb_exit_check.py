#!/usr/bin/python3
"""Each editor in the suite's own window under Xvfb, edited with the desktop's
keys, then the program ended as a user ends it: the end's autosave is written
and the program exits with status 0, nothing on its error output but the leak
check's summary (the sanitizer build reports any use of what the end let go).

Each run gets a fresh application folder whose Documents hold the fixture,
handed to it by URL (--screen phone):
  - wpedit.doc: "Typed " typed at the start, Ctrl+Z (the typing undone),
    Ctrl+A and Ctrl+C: the desktop clipboard (xclip) holds the document's
    text without the typing; "Kept " typed, then the window is closed (the
    window manager's close message);
  - grid.xls: a cell tapped, 42 typed (its edit begins) and stored with
    Return, the cell tapped again and Ctrl+C (the desktop clipboard holds
    42), Ctrl+A (the whole sheet selected), then SIGTERM;
  - shapes.ppt: the title tapped and dragged, Ctrl+Z and Ctrl+Shift+Z (the
    move undone and redone on the screen's queue), the title double-clicked
    (in-place editing) and Escape (the editing ends), then the window closed.

  xvfb_exit_check.py --app ZELVANE-APP [--runs N]

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

WP = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wpedit.doc")
SHEET = os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests", "data", "grid.xls")
PREZ = os.path.join(ROOT, "apps", "presentation", "gui", "tests", "data", "shapes.ppt")
# The document's first paragraphs, as the copy of all of it starts.
WP_TEXT = "Alpha beta gamma delta.\nThe second paragraph has slanted red words"
# In the phone's window points: the text's first line, a cell of the grid
# below the navigation bar,
# the slide's title and where one drag leaves it.
WP_START = (2, 80)
CELL = (265, 230)
TITLE = (160, 117)
DRAG = [(160, 122), (160, 134), (160, 147)]


def clipboard():
    """The desktop clipboard's text; empty while nobody holds it."""
    try:
        r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True,
                           timeout=xvfbapp.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        return ""
    return r.stdout if r.returncode == 0 else ""


def edit_wp(app, window, failures):
    xdo("mousemove", "--window", window, WP_START[0], WP_START[1], "click", 1)
    app.wait_for("touch: single tap on View")
    xdo("type", "--window", window, "Typed ")
    time.sleep(0.5)
    xdo("key", "--window", window, "ctrl+z")
    time.sleep(0.5)
    xdo("key", "--window", window, "ctrl+a")
    time.sleep(0.3)
    xdo("key", "--window", window, "ctrl+c")
    # The copy reaches the desktop clipboard on the program's next turn.
    text = ""
    for _ in range(50):
        text = clipboard()
        if text.startswith(WP_TEXT):
            break
        time.sleep(0.1)
    if not text.startswith(WP_TEXT) or "Typed" in text:
        failures.append("Ctrl+Z, Ctrl+A and Ctrl+C left %r on the desktop clipboard" % text[:120])
    # The caret back at the start (the selection goes), and an edit to save.
    xdo("mousemove", "--window", window, WP_START[0], WP_START[1], "click", 1)
    time.sleep(0.5)
    xdo("type", "--window", window, "Kept ")
    time.sleep(0.5)


def edit_sheet(app, window, failures):
    # A single tap is taken once the double tap's time has passed; typing on
    # the selected cell begins its edit, Return stores it.
    xdo("mousemove", "--window", window, CELL[0], CELL[1], "click", 1)
    time.sleep(1)
    xdo("type", "--window", window, "--delay", "60", "42")
    app.wait_until(lambda line: line.startswith("edit-begin "), "the cell's edit")
    xdo("key", "--window", window, "Return")
    app.wait_until(lambda line: line.startswith("edit-commit ") and '"42"' in line, "the cell's 42 stored")
    time.sleep(0.5)
    # The stored cell tapped again (selected, not edited) and Ctrl+C: its
    # text on the desktop clipboard; Ctrl+A then selects the whole sheet.
    xdo("mousemove", "--window", window, CELL[0], CELL[1], "click", 1)
    time.sleep(1)
    xdo("key", "--window", window, "ctrl+c")
    text = ""
    for _ in range(50):
        text = clipboard()
        if text.strip() == "42":
            break
        time.sleep(0.1)
    if text.strip() != "42":
        failures.append("Ctrl+C on the stored cell left %r on the desktop clipboard" % text[:120])
    xdo("key", "--window", window, "ctrl+a")
    time.sleep(0.5)


def edit_prez(app, window, failures):
    xdo("mousemove", "--window", window, TITLE[0], TITLE[1], "click", 1)
    app.wait_for("touch: single tap on rOza_ShapeEditView")
    # The selection's frame shows before the button comes down again.
    time.sleep(1)
    xdo("mousemove", "--window", window, TITLE[0], TITLE[1], "mousedown", 1)
    time.sleep(0.3)
    for p in DRAG:
        xdo("mousemove", "--window", window, p[0], p[1])
        time.sleep(0.05)
    xdo("mouseup", 1)
    time.sleep(1)
    xdo("key", "--window", window, "ctrl+z")
    app.wait_for("done undo")
    xdo("key", "--window", window, "ctrl+shift+z")
    app.wait_for("done redo")
    app.wait_for("overlay off")
    last = DRAG[-1]
    # A busy machine may take the double click as two taps: sent again
    # until the editing starts, within the usual bound.
    deadline = time.monotonic() + xvfbapp.WAIT_SECONDS
    while True:
        xdo("mousemove", "--window", window, last[0], last[1])
        xdo("click", "--repeat", "2", "--delay", "80", "1")
        if app.wait_briefly(lambda line: "text editing starts" in line, 5) is not None:
            break
        if time.monotonic() > deadline:
            failures.append("the title's in-place editing did not start")
            return
    time.sleep(1)
    xdo("key", "--window", window, "Escape")
    app.wait_for("text editing finishes")


RUNS = [
    (WP, "rOza_ScribentViewController", edit_wp, "close"),
    (SHEET, "rOza_TabulorViewController", edit_sheet, "SIGTERM"),
    (PREZ, "rOza_PrezmoViewController", edit_prez, "close"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--runs", type=int, default=1, help="each document's run repeated (by hand)")
    parser.add_argument("--only", help="the runs of the fixture of this name alone (by hand)")
    args = parser.parse_args()
    xvfbapp.start("xvfb_exit_check", ["Xvfb", "xdotool", "xauth", "xclip"])
    failures = []
    for round_ in range(args.runs):
        for fixture, viewer, edit, how in RUNS:
            name = os.path.basename(fixture)
            if args.only and name != args.only:
                continue
            with tempfile.TemporaryDirectory(prefix="zvxvfbexit-") as work:
                url = xvfbapp.home_with_document(work, fixture)
                env = dict(os.environ, ZELVANE_HOME=work)
                title = "zelvane-xvfb-exit-%d-%d" % (os.getpid(), round_)
                app = xvfbapp.App([args.app, "--url", url, "--screen", "phone", "--scale", "1", "--title", title,
                                   "--log"], title, env)
                app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the %s's load" % name)
                if "viewer: slid in" not in app.lines:
                    app.wait_for("viewer: slid in")
                window = app.window()
                xdo("windowfocus", "--sync", window)
                # The screen settles (its slide runs on the wall clock).
                time.sleep(1)
                mine = []
                edit(app, window, mine)
                status = app.stop(window if how == "close" else None)
                errors = app.errors()
                if status != 0:
                    mine.append("ended (%s) with status %d, its error output:\n%s" % (how, status, errors[:8000]))
                if "ERROR:" in errors or "runtime error" in errors:
                    mine.append("the end was reported on the error output:\n" + errors[:8000])
                if "viewer: %s saved, done" % viewer not in app.lines:
                    mine.append("no autosave at the end (%s): %s" % (how, "\n".join(app.lines[-8:])))
                failures += ["%s, run %d: %s" % (name, round_ + 1, m) for m in mine]
    for f in failures:
        print(f)
    if not failures:
        print("%d runs of each editor, edited with the desktop's keys, autosaved at their end and exited with 0"
              % args.runs)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
