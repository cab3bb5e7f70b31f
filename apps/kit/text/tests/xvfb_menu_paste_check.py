#!/usr/bin/python3
"""The edit menu's Paste in the suite's own window offers and pastes what the
desktop clipboard holds now, in each editor.

Each run gets a fresh application folder whose Documents hold the fixture,
handed to it by URL (--screen phone). Another program (xclip) holds "AAA" on
the desktop clipboard before the program ever read it: the edit menu over a
selection must offer Paste (its items are read off the window's picture:
the menu's dark bar and the separators between its items), and Ctrl+V
pastes "AAA". Then another program copies "BBB": the menu's Paste must
insert "BBB", not the "AAA" taken before.
  - wpedit.doc: "Alpha" double-clicked (the menu), Ctrl+V; "Third"
    double-clicked, the menu's Paste; the text copied whole (Ctrl+A, Ctrl+C)
    reads "AAA beta ..." and "BBB paragraph: short.";
  - shapes.ppt: the title's in-place editing (a double click), its word
    double-clicked (the menu), Ctrl+V; the word double-clicked again, the
    menu's Paste; Escape ends the editing with "BBB";
  - grid.xls: a cell held (the menu over it), Ctrl+V; held again, the menu's
    Paste; Ctrl+C copies "BBB".

  xvfb_menu_paste_check.py --app ZELVANE-APP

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


def clipboard():
    """The desktop clipboard's text; None while nobody answers."""
    try:
        r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                           timeout=xvfbapp.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        return None
    return r.stdout.decode("utf-8", "replace") if r.returncode == 0 else None


class Desktop:
    """Another program's copies: each text served by an xclip of its own
    until the next one takes the clipboard."""

    def __init__(self):
        self.feeder = None

    def copy(self, text):
        self.stop()
        self.feeder = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.feeder.stdin.write(text.encode())
        self.feeder.stdin.close()
        for _ in range(100):
            if clipboard() == text:
                return
            time.sleep(0.1)
        raise xvfbapp.Failure("xclip did not take the clipboard with %r" % text)

    def stop(self):
        if self.feeder:
            self.feeder.terminate()
            self.feeder.wait()
            self.feeder = None


def _menu_dark(p):
    # The menu's bar over any content: a dark grey, a little bluer than grey.
    return all(15 <= c <= 55 for c in p) and max(p) - min(p) <= 15


def menu_items(path):
    """The centres of the edit menu's items in the window's picture, left to
    right; none when no menu shows. The bar is the run of rows with a dark
    stretch 60 points or more wide; the items are split by the light
    separators drawn from 6 points below its top."""
    from PIL import Image
    image = Image.open(path).convert("RGB")
    width, height = image.size
    px = image.load()
    rows = {}
    for y in range(height):
        best, start = (0, 0, -1), None
        for x in range(width + 1):
            if x < width and _menu_dark(px[x, y]):
                if start is None:
                    start = x
            elif start is not None:
                if x - start > best[0]:
                    best = (x - start, start, x - 1)
                start = None
        if best[0] >= 60:
            rows[y] = best[1:]
    if not rows:
        return []
    top, bottom = min(rows), max(rows)
    left = min(v[0] for v in rows.values())
    right = max(v[1] for v in rows.values())
    y = top + 8
    separators = []
    for x in range(left + 4, right - 3):
        p = px[x, y]
        if min(p) >= 55 and max(p) - min(p) <= 15:
            if separators and x - separators[-1][-1] <= 1:
                separators[-1].append(x)
            else:
                separators.append([x])
    bounds = [left] + [sum(s) / len(s) for s in separators] + [right]
    return [(int((bounds[i] + bounds[i + 1]) / 2), (top + bottom) // 2) for i in range(len(bounds) - 1)]


class Run:
    def __init__(self, app, window, work, failures):
        self.app, self.window, self.work, self.failures = app, window, work, failures
        self.shots = 0

    def items(self):
        self.shots += 1
        shot = os.path.join(self.work, "shot%d.png" % self.shots)
        xvfbapp.run(["import", "-window", self.window, shot])
        return menu_items(shot)

    def menu(self, action, what):
        """Does action (a gesture that shows the menu) once no menu shows, and
        again while none comes (a busy machine may take a double click as two
        taps), a bounded number of times; the menu's items. A failure when it
        shows without Paste (the third item)."""
        for _ in range(50):
            if not self.items():
                break
            time.sleep(0.2)
        items = []
        for _ in range(5):
            action()
            for _ in range(15):
                time.sleep(0.2)
                items = self.items()
                if items:
                    break
            if items:
                break
        # The menu's items settle once its fade-in has ended.
        time.sleep(0.5)
        items = self.items() or items
        if len(items) < 3:
            self.failures.append("%s: the edit menu showed %d items, not Cut, Copy and Paste" % (what, len(items)))
        return items

    def double_click(self, x, y):
        xdo("mousemove", "--window", self.window, x, y)
        xdo("click", "--repeat", "2", "--delay", "80", "1")

    def hold(self, x, y):
        xdo("mousemove", "--window", self.window, x, y, "mousedown", "1")
        time.sleep(1.2)
        xdo("mouseup", "1")

    def paste_from_menu(self, action, what):
        items = self.menu(action, what)
        if len(items) >= 3:
            xdo("mousemove", "--window", self.window, items[2][0], items[2][1], "click", "1")
        time.sleep(1)

    def key(self, name):
        xdo("key", "--window", self.window, name)
        time.sleep(0.5)

    def copied(self, matches, what):
        """Copies (Ctrl+C) and waits, a bounded number of times, for the
        desktop clipboard to hold what matches."""
        self.key("ctrl+c")
        text = None
        for _ in range(50):
            text = clipboard()
            if text is not None and matches(text):
                return
            time.sleep(0.1)
        self.failures.append("%s: the copy left %r on the desktop clipboard" % (what, (text or "")[:160]))


def wp(run, desktop):
    desktop.copy("AAA")
    run.menu(lambda: run.double_click(20, 80), "the document's first word, another program's AAA on the clipboard")
    run.key("ctrl+v")
    desktop.copy("BBB")
    # The menu goes with a tap beside it.
    xdo("mousemove", "--window", run.window, 20, 127, "click", "1")
    time.sleep(1)
    run.paste_from_menu(lambda: run.double_click(20, 127), "the fourth line's first word, BBB copied since")
    run.key("ctrl+a")
    run.copied(lambda t: t.startswith("AAA beta gamma delta.") and "\nBBB paragraph: short." in t,
               "the document after both pastes")


def prez(run, desktop):
    xdo("mousemove", "--window", run.window, 160, 117, "click", "1")
    run.app.wait_for("touch: single tap on rOza_ShapeEditView")
    time.sleep(1)
    # A busy machine may take the double click as two taps: sent again
    # until the editing starts, within the usual bound.
    deadline = time.monotonic() + xvfbapp.WAIT_SECONDS
    while True:
        run.double_click(160, 117)
        if run.app.wait_briefly(lambda line: "text editing starts" in line, 5) is not None:
            break
        if time.monotonic() > deadline:
            run.failures.append("the title's in-place editing did not start")
            return
    # The title zoomed in: its word at the top left.
    time.sleep(1.5)
    desktop.copy("AAA")
    run.menu(lambda: run.double_click(18, 83), "the title's word, another program's AAA on the clipboard")
    run.key("ctrl+v")
    desktop.copy("BBB")
    run.paste_from_menu(lambda: run.double_click(12, 83), "the title's word again, BBB copied since")
    xdo("key", "--window", run.window, "Escape")
    ended = run.app.wait_for("text editing finishes")[-1]
    if not ended.endswith('"BBB"'):
        run.failures.append("the title's editing ended with %r, not \"BBB\"" % ended)


def sheet(run, desktop):
    xdo("mousemove", "--window", run.window, 265, 230, "click", "1")
    time.sleep(1)
    desktop.copy("AAA")
    # The cell scrolls into view: held where it is then.
    run.menu(lambda: run.hold(265, 230), "the selected cell held, another program's AAA on the clipboard")
    run.key("ctrl+v")
    desktop.copy("BBB")
    run.paste_from_menu(lambda: run.hold(240, 197), "the cell held again, BBB copied since")
    run.copied(lambda t: t.strip() == "BBB", "the cell after both pastes")


RUNS = [
    (WP, "rOza_ScribentViewController", wp),
    (PREZ, "rOza_PrezmoViewController", prez),
    (SHEET, "rOza_TabulorViewController", sheet),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--only", help="the run of the fixture of this name alone (by hand)")
    args = parser.parse_args()
    xvfbapp.start("xvfb_menu_paste_check", ["Xvfb", "xdotool", "xauth", "xclip", "import"])
    failures = []
    for fixture, viewer, steps in RUNS:
        name = os.path.basename(fixture)
        if args.only and name != args.only:
            continue
        with tempfile.TemporaryDirectory(prefix="zvxvfbmenupaste-") as work:
            url = xvfbapp.home_with_document(work, fixture)
            env = dict(os.environ, ZELVANE_HOME=work)
            title = "zelvane-xvfb-menu-paste-%d-%s" % (os.getpid(), name)
            app = xvfbapp.App([args.app, "--url", url, "--screen", "phone", "--scale", "1", "--title", title,
                               "--log"], title, env)
            desktop = Desktop()
            mine = []
            try:
                app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the %s's load" % name)
                if "viewer: slid in" not in app.lines:
                    app.wait_for("viewer: slid in")
                window = app.window()
                xdo("windowfocus", "--sync", window)
                # The screen settles (its slide runs on the wall clock).
                time.sleep(1)
                steps(Run(app, window, work, mine), desktop)
            finally:
                desktop.stop()
                status = app.stop()
            if status != 0:
                mine.append("ended with status %d: %s" % (status, app.errors()[:4000]))
            failures += ["%s: %s" % (name, m) for m in mine]
    for f in failures:
        print(f)
    if not failures:
        print("each editor's edit menu offered and pasted another program's AAA, then its BBB")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
