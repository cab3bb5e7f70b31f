#!/usr/bin/python3
"""A long session in the suite's own window: documents of every kind opened
from the file list and closed again, round after round, in one process.

Starts zelvane-app (a phone's width, tall enough that the list shows all ten
rows, --log) in a fresh application folder whose Documents hold a .ppt, an
.xls, a PDF, a camera's JPEG of 1600 x 1200 (python3-pil), a .docx with
pictures, a .pptx, a .doc and an .xlsx beside the first launch's Budget.xls
and Welcome.txt. Each round clicks each row of the list, waits until its
viewer has loaded and slid in (the .pptx's alert, "Edits Saved as a Copy", is
answered the first time), clicks the bar's Documents button and waits until the viewer has
slid out; after the round it reads the program's resident set (VmRSS of
/proc/PID/status) once it has settled (what the closed documents held given
back). It requires:
  - every document to open and close in every round;
  - where the program's heap is the C library's (not the address checker's,
    which keeps what is freed in its quarantine), the resident set after
    every later round within BOUND MB of the first round's (which includes
    what the session keeps: fonts, the list's icons, the code paged in): what
    a closed document held went back (before, the heap's arenas kept it, and
    the same ten documents left about 30 MB more after the second round and
    40 MB more after the tenth);
  - the program to end with status 0 after SIGTERM.
The resident set after each round is printed.

  xvfb_session_check.py --app ZELVANE-APP [--rounds N] [--bound MB]

--rounds is 4 by default, 2 for a program built with the address checker;
--bound is 8.

It runs itself again on an X server of its own (Xvfb). A missing tool skips
the check (exit 77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import shutil
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "xauth"]
FIXTURES = ["formats/word/tests/data/text.doc", "openxml/docx/tests/data/pictures-pd.docx",
            "formats/excel/tests/data/book97.xls", "openxml/spreadsheetml/tests/data/worksheet-lo.xlsx",
            "formats/powerpoint/tests/data/big.ppt", "openxml/pptx/filter/tests/data/tables-predefined.pptx",
            "tools/zelvane/tests/data/web/hello.pdf"]
# A phone's width, ten rows of the list above its toolbar.
SCREEN = "320x640"
# In the window's points: the home screen's documents source, the list's
# first row and the rows' pitch, the bar's Documents button and the alert's
# OK.
DOCUMENTS_ROW = (160, 104)
FIRST_ROW_Y = 90
ROW_PITCH = 52
BACK = (50, 42)
ALERT_OK = (160, 366)


def settled_resident_mb(app):
    """The resident set once what the closed documents held has been given
    back (a second after the last one went, later on a loaded machine): read
    every half second until it has stayed the same for two seconds (at most
    30 s)."""
    readings = []
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        app.wait_briefly(lambda line: False, 0.5)
        readings.append(xvfbapp.status_mb(app.proc.pid))
        last = readings[-5:]
        if len(last) == 5 and max(last) - min(last) < 0.25:
            break
    return readings[-1]


def make_documents(folder):
    os.makedirs(folder)
    for fixture in FIXTURES:
        shutil.copyfile(os.path.join(ROOT, fixture), os.path.join(folder, os.path.basename(fixture)))
    from PIL import Image, ImageDraw
    photo = Image.new("RGB", (1600, 1200), (40, 90, 200))
    ImageDraw.Draw(photo).ellipse((300, 200, 1300, 1000), fill=(240, 200, 40))
    photo.save(os.path.join(folder, "photo.jpg"), quality=90)


def click(window, point):
    xdo("mousemove", "--window", window, point[0], point[1], "click", 1)


def shown(line):
    """A viewer's line saying its document is on the screen."""
    return line.startswith("viewer: ") and (" loaded" in line or " scale " in line) or line == "web: loaded"


def open_and_close(app, window, row, name):
    """Opens the list's ROW (the file NAME) and closes it again; the log lines of it."""
    first = len(app.lines)
    click(window, (160, FIRST_ROW_Y + ROW_PITCH * row))
    app.wait_until(lambda line: line.startswith("present ") and line.endswith("/" + name), "%s presented" % name)
    seen = {"load": False, "in": False}
    for line in app.lines[first:]:
        seen["load"] |= shown(line)
        seen["in"] |= line == "viewer: slid in"

    def done(line):
        seen["load"] |= shown(line)
        seen["in"] |= line == "viewer: slid in"
        return seen["load"] and seen["in"]
    if not (seen["load"] and seen["in"]):
        app.wait_until(done, "%s loaded and slid in" % name)
    if any(line.startswith(('alert "Cannot Edit File"', 'alert "Edits Saved as a Copy"'))
           for line in app.lines[first:]):
        # The .pptx's alert (the first time, before its load ends: its edits
        # are saved as a copy): its OK, clicked until the alert has gone
        # (a longer message stands it lower: tried downwards from where a
        # short one's stands).
        for step in range(16):
            click(window, (ALERT_OK[0], ALERT_OK[1] + 12 * step))
            if app.wait_briefly(lambda line: line == "touch: single tap on Button", 2):
                break
    # The bar's Documents button, clicked until the viewer slides out (it
    # takes clicks once it has slid in and its bar is shown).
    for _ in range(10):
        click(window, BACK)
        if app.wait_briefly(lambda line: line == "slide-out", 3):
            break
    app.wait_for("viewer: slid out")
    return app.lines[first:]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--rounds", type=int)
    parser.add_argument("--bound", type=float, default=8.0)
    args = parser.parse_args()
    xvfbapp.start("xvfb_session_check", TOOLS)
    failures = []
    checked = xvfbapp.heap_is_the_address_checkers(args.app)
    # The address checker's program is slow and its resident set says
    # little: two rounds show that every viewer's close is sound there.
    rounds_wanted = args.rounds or (2 if checked else 4)
    with tempfile.TemporaryDirectory(prefix="zvxvfbsession-") as work:
        home = os.path.join(work, "home")
        make_documents(os.path.join(home, "Documents"))
        env = dict(os.environ, ZELVANE_HOME=home, ZELVANE_DEVICE_NAME="Zelvane Phone")
        title = "zelvane-xvfb-session-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--screen", SCREEN, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith("wifi server: serving"), "the end of its launch")
        window = app.window()
        xdo("windowfocus", "--sync", window)
        launched = xvfbapp.status_mb(app.proc.pid)
        click(window, DOCUMENTS_ROW)
        listed = app.wait_until(lambda line: line.startswith("list: local /"), "the documents listed")
        if listed[-1] != "list: local /, 10 items":
            failures.append("the list shows %r, not the ten documents" % listed[-1])
        # The list's rows, as it logs them: "  N NAME TYPE".
        names = []
        while len(names) < 10:
            line = app.wait_until(lambda line: line.startswith("  "), "the list's rows")[-1]
            names.append(line.split()[1])
        rounds = []
        for r in range(rounds_wanted):
            if failures:
                break
            for row, name in enumerate(names):
                open_and_close(app, window, row, name)
            rounds.append(settled_resident_mb(app))
            print("round %d: resident %.1f MB" % (r + 1, rounds[-1]))
        print("resident at launch %.1f MB; after each round:%s%s" %
              (launched, "".join(" %.1f" % mb for mb in rounds), " (address checker)" if checked else ""))
        if not checked and len(rounds) >= 2 and max(rounds[1:]) > rounds[0] + args.bound:
            failures.append("the resident set grew from %.1f MB after the first round to %.1f MB after a later one "
                            "(bound %.0f MB)" % (rounds[0], max(rounds[1:]), args.bound))
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print(f)
    if not failures:
        print("%d rounds of ten documents opened and closed" % len(rounds))
    sys.exit(1 if failures else 0)


main()
