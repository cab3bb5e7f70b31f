#!/usr/bin/python3
"""The image picker's grid in the suite's own window under Xvfb, as a user
inserts a photo into a document.

Makes a photo library of PICTURES photos of 1200 x 900 pixels (python3-pil,
in a temporary folder) and an application folder whose Documents hold
wpedit.docx, starts zelvane-app (--screen phone, --log), opens the document
from the file list, long-presses the text for its menu, chooses Insert
Picture, then Photo Albums and Saved Photos, and flicks the grid upwards,
each flick starting on a thumbnail (not in the gaps between them), until the
picker logs that it came to rest at its last rows. It requires:
  - the grid to reach its end so ("picker: at rest, rows A-B of N" with B
    the last row), and the thumbnails of the rows in view to be drawn after
    it ("picker: thumbnails in view drawn"; the time between is printed);
  - the window's picture then to show no "generating" placeholder in the
    grid and pictures in its rows;
  - a tap on a picture of the last row to close the picker and put the
    picture into the document, which the close sheet's Save writes: as
    LibreOffice (python3-uno) reads the saved .docx, one graphic of 1200 x 900
    pixels, as wide as the page's text column (the picture is wider at 96
    pixels an inch), its height in proportion;
  - in a build on the C library's heap (not the address checker's, which
    keeps what is freed in quarantine), the resident set (VmRSS) after the
    picker has closed, and again after the save, within KEPT_MB of what the
    program held before the picker opened: the picker's thumbnails and
    their work are given back when it goes;
  - the program to end with status 0 after SIGTERM.
It prints the time from choosing Saved Photos until the window shows the
grid's first thumbnails, from the grid's rest at its end until the thumbnails
in view are drawn, and the resident set at each step (at launch, with the
document, at the first thumbnails, at the end of the grid and its peak
(VmHWM), after the picker closed and after the save).

  xvfb_picker_check.py --app ZELVANE-APP [--pictures N] [--keep DIR]

--keep writes the window's pictures there (the grid at its end, the
document with the picture) to be looked at.

It runs itself again on an X server of its own (Xvfb). A missing tool
skips the check (exit 77) on a developer's machine and fails it under
CI=true."""
import argparse
import os
import re
import shutil
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests"))
sys.path.insert(0, os.path.join(ROOT, "apps", "wordprocessor", "screen", "tests"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402
import zvtools  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "xauth", "import"]
FIXTURE = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wpedit.docx")
SIDE = (1200, 900)
# In the phone's window points (320 x 480): the documents source, the
# document's row of the list, the text's first line (long-pressed), the
# menu's Insert Picture beside the caret, the first row of a list, a
# thumbnail's column, the last row of the grid, the bar's Documents and the
# close sheet's Save.
DOCUMENTS_ROW = (160, 104)
DOCUMENT_ROW = (160, 194)
TEXT = (60, 75)
INSERT_PICTURE = (217, 89)
FIRST_ROW = (160, 92)
ICON_X = 118
LAST_ROW_Y = 440
BACK = (50, 42)
SAVE = (160, 390)
# The generating placeholder's band colour.
PLACEHOLDER = ((197, 203), (197, 203), (202, 208))
AT_REST = re.compile(r"^picker: at rest, rows (\d+)-(\d+) of (\d+)$")
DRAWN = "picker: thumbnails in view drawn"
# What the program may keep, once the picker has closed, over what it held
# before it opened (in MB): the picked picture in the document and what its
# page's drawing holds (1 to 4 MB); a picker that kept its thumbnails' heap
# kept 9 to 15 MB more.
KEPT_MB = 6


def settled_rss(pid, bound=None):
    """The resident set once it has settled: the lowest reading over three seconds (the program gives its free
    memory back a second after a screen goes), or, with BOUND, longer while it stays above it (ten seconds at
    most)."""
    start = time.monotonic()
    low = xvfbapp.status_mb(pid, "VmRSS")
    while True:
        spent = time.monotonic() - start
        if spent >= 10 or (spent >= 3 and (bound is None or low <= bound)):
            return low
        time.sleep(0.1)
        low = min(low, xvfbapp.status_mb(pid, "VmRSS"))


def make_pictures(folder, count):
    """COUNT photos, each its own colours, as a camera's JPEGs."""
    from PIL import Image, ImageDraw
    for i in range(count):
        image = Image.new("RGB", SIDE, ((i * 37) % 200 + 40, (i * 91) % 200 + 40, (i * 53) % 200 + 40))
        ImageDraw.Draw(image).ellipse((300, 150, 900, 750), fill=((i * 13) % 255, 255 - (i * 7) % 255, 90))
        image.save(os.path.join(folder, "IMG_%04d.JPG" % i), quality=85)


def click(window, point):
    xdo("mousemove", "--window", window, point[0], point[1], "click", 1)


def flick(window):
    """A fast drag up the grid, from a thumbnail."""
    xdo("mousemove", "--window", window, ICON_X, 420, "mousedown", 1)
    for y in range(400, 80, -80):
        xdo("mousemove", "--window", window, ICON_X, y)
    xdo("mouseup", 1)


def grid_picture(path):
    """Of the grid's part of the picture: the placeholder's pixels, and those of the photos' colours (not
    white, grey or the bars' blue)."""
    from PIL import Image
    image = Image.open(path).convert("RGB")
    pixels = image.load()
    placeholder = coloured = 0
    for y in range(70, image.size[1], 2):
        for x in range(0, image.size[0], 2):
            r, g, b = pixels[x, y]
            if all(lo <= v <= hi for v, (lo, hi) in zip((r, g, b), PLACEHOLDER)):
                placeholder += 1
            elif max(r, g, b) - min(r, g, b) > 30:
                coloured += 1
    return placeholder, coloured


def grid_drawn(window, shot, seconds):
    """Whether the window's picture (written to SHOT) shows the grid's photos and no placeholder within
    SECONDS."""
    deadline = time.monotonic() + seconds
    while True:
        xvfbapp.run(["import", "-window", window, shot])
        placeholder, coloured = grid_picture(shot)
        if placeholder == 0 and coloured >= 10000:
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--pictures", type=int, default=160)
    parser.add_argument("--keep")
    args = parser.parse_args()
    xvfbapp.start("xvfb_picker_check", TOOLS)
    try:
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print("skipped: %s" % e)
        sys.exit(77)
    import wp_app_run_check  # noqa: E402 (LibreOffice's reading of the saved picture)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbpicker-") as work:
        photos = os.path.join(work, "photos")
        os.makedirs(photos)
        make_pictures(photos, args.pictures)
        rows = (args.pictures + 3) // 4
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "Documents"))
        shutil.copyfile(FIXTURE, os.path.join(home, "Documents", "wpedit.docx"))
        env = dict(os.environ, ZELVANE_HOME=home, ZELVANE_PHOTOS=photos, ZELVANE_DEVICE_NAME="Zelvane Phone")
        title = "zelvane-xvfb-picker-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--screen", "phone", "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith("wifi server: serving"), "the end of its launch")
        window = app.window()
        pid = app.proc.pid
        # The address checker's heap keeps what is freed in quarantine: there
        # the resident set is only printed.
        bounded = not xvfbapp.heap_is_the_address_checkers(args.app)
        figures = {"launch": settled_rss(pid)}
        xdo("windowfocus", "--sync", window)
        click(window, DOCUMENTS_ROW)
        app.wait_until(lambda line: line.startswith("list: local /"), "the documents listed")
        click(window, DOCUMENT_ROW)
        app.wait_for("viewer: slid in")
        figures["document"] = before = settled_rss(pid)
        # The long press's menu: pressed again until the picker opens.
        for _ in range(5):
            xdo("mousemove", "--window", window, TEXT[0], TEXT[1], "mousedown", 1)
            time.sleep(1.2)
            xdo("mouseup", 1)
            time.sleep(0.8)
            click(window, INSERT_PICTURE)
            if app.wait_briefly(lambda line: line == "image picker: the photo library", 5):
                break
        else:
            raise xvfbapp.Failure("Insert Picture of the text's menu did not open the picker")
        # Photo Albums, then Saved Photos; each list slides in first.
        time.sleep(1.5)
        click(window, FIRST_ROW)
        time.sleep(1.5)
        click(window, FIRST_ROW)
        opened = time.monotonic()
        shot = os.path.join(work, "grid.png")
        if not grid_drawn(window, shot, 60):
            failures.append("the grid's first screen still showed placeholders 60 s after Saved Photos was chosen")
        print("the grid's first thumbnails drawn %.2f s after Saved Photos was chosen (its picture)" %
              (time.monotonic() - opened))
        figures["first thumbnails"] = xvfbapp.status_mb(pid, "VmRSS")
        time.sleep(1)
        rested = None
        for _ in range(3 * rows // 5 + 10):
            flick(window)
            got = app.wait_briefly(lambda line: AT_REST.match(line) is not None, 0.4) or []
            ends = [AT_REST.match(line) for line in got if AT_REST.match(line)]
            if ends and int(ends[-1].group(2)) == int(ends[-1].group(3)) - 1:
                rested = time.monotonic()
                break
        if rested is None:
            failures.append("flicks that start on a thumbnail never brought the grid to its last row (%d rows)"
                            % rows)
        else:
            if int(ends[-1].group(3)) != rows:
                failures.append("the grid has %s rows, not %d" % (ends[-1].group(3), rows))
            drawn = app.wait_until(lambda line: line.startswith(DRAWN), "the thumbnails of the grid's last rows")[-1]
            print("the thumbnails of rows %s-%s drawn %.2f s after the grid came to rest (%s)" %
                  (ends[-1].group(1), ends[-1].group(2), time.monotonic() - rested, drawn))
            figures["end drawn"] = xvfbapp.status_mb(pid, "VmRSS")
            figures["peak"] = xvfbapp.status_mb(pid, "VmHWM")
            if not grid_drawn(window, shot, 5):
                failures.append("the grid's picture shows %d placeholder and %d photo pixels" % grid_picture(shot))
            click(window, (ICON_X, LAST_ROW_Y))
            # The picker slides away; the close sheet's Save.
            time.sleep(1.5)
            figures["picker closed"] = settled_rss(pid, before + KEPT_MB if bounded else None)
            if args.keep:
                shutil.copyfile(shot, os.path.join(args.keep, "picker-grid.png"))
                xvfbapp.run(["import", "-window", window, os.path.join(args.keep, "picker-document.png")])
            click(window, BACK)
            app.wait_until(lambda line: line.startswith('sheet "Save changes to wpedit.docx?"'), "the close sheet")
            time.sleep(0.5)
            click(window, SAVE)
            app.wait_for("viewer: slid out")
            figures["saved"] = settled_rss(pid, before + KEPT_MB if bounded else None)
        print("resident set (MB): " + ", ".join("%s %.1f" % item for item in figures.items()) +
              ("" if bounded else " (address checker)"))
        if "saved" in figures and bounded:
            for stage in ("picker closed", "saved"):
                if figures[stage] > before + KEPT_MB:
                    failures.append("%s, the program holds %.1f MB, more than %d MB over the %.1f MB it held "
                                    "before the picker opened" % (stage, figures[stage], KEPT_MB, before))
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if rested is not None:
            saved = os.path.join(home, "Documents", "wpedit.docx")
            shown = wp_app_run_check.shown_graphics([saved])[saved]
            if len(shown) != 1 or shown[0][:2] != SIDE:
                failures.append("the saved wpedit.docx holds the graphics %r (LibreOffice), not one of %dx%d pixels" %
                                ((shown,) + SIDE))
            else:
                _, _, width, height, column = shown[0]
                if abs(width - column) > 20 or abs(height - width * SIDE[1] / SIDE[0]) > width * 0.005:
                    failures.append("the saved picture is shown %d x %d (1/100 mm) in a column %d wide" %
                                    (width, height, column))
                else:
                    print("the picture picked from the grid's end: %dx%d pixels shown %.2f x %.2f mm in the column "
                          "of %.2f mm (LibreOffice)" % (SIDE + (width / 100, height / 100, column / 100)))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
