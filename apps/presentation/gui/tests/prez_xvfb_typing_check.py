#!/usr/bin/python3
"""Text typed with the desktop's keyboard into a presentation's title in the
suite's own window under Xvfb becomes the same shape text as app-run gives,
and the desktop's undo, redo and Escape act on an in-place edit as there.

Both runs get a fresh application folder whose Documents hold the
LibreOffice-made shapes.ppt, handed to them by URL on a tablet screen held
upright; each double-taps the title (starting to edit brings the keyboard,
in portrait too, so that the keys reach the text at once), types "Hello", a
return and "World" and taps beside the shapes, which finishes the editing.
Then it edits the title again, types " WW" and presses Ctrl+Z (the editing
ends and its typing is undone as one step) and Ctrl+Shift+Z (redone), and
edits it once more and presses Escape, which ends the editing.
zelvane-app (--log) is driven by xdotool (double clicks, `xdotool type`,
Return, a click, the keys);
app-run by its own lines. The screen's lines "text editing finishes" with
the shape's text, "done undo" and "done redo" must be the same in both, the
first name the typed text, and the undo and the redo follow the second.

  prez_xvfb_typing_check.py --app ZELVANE-APP --zelvane ZELVANE

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "data", "shapes.ppt")
# In window points of the upright tablet screen: the middle of the title,
# and a place beside every shape (above the keyboard).
TITLE = (383, 201)
BESIDE = (40, 600)
FINISHED = "text editing finishes "


def told(line):
    """The screen's lines the check compares."""
    return line.startswith(FINISHED) or line in ("done undo", "done redo")


def edit_title(app, window):
    """A double click on the title, until the editing starts."""
    # On a busy machine the slide may still be coming when the double click
    # comes (it then misses the title): it is sent again until the editing
    # starts, within the usual bound.
    deadline = time.monotonic() + xvfbapp.WAIT_SECONDS
    while True:
        xdo("mousemove", "--window", window, TITLE[0], TITLE[1])
        xdo("click", "--repeat", "2", "--delay", "80", "1")
        if app.wait_briefly(lambda line: "text editing starts" in line, 5) is not None:
            break
        if time.monotonic() > deadline:
            app.wait_for("text editing starts")  # fails, naming the line
    time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    args = parser.parse_args()
    xvfbapp.start("prez_xvfb_typing_check", ["Xvfb", "xdotool", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbpreztype-") as work:
        headless = os.path.join(work, "headless")
        url = xvfbapp.home_with_document(headless, FIXTURE)
        script = os.path.join(work, "type.txt")
        with open(script, "w") as f:
            f.write('launch "%s"\ntick 1\ntap %d %d count 2\ntick 1\n'
                    'type "Hello"\nkey Return\ntype "World"\ntap %d %d\ntick 1\n' % ((url,) + TITLE + BESIDE))
            f.write('tap %d %d count 2\ntick 1\ntype " WW"\nkey z ctrl\ntick 1\nkey z ctrl shift\ntick 1\n'
                    'tap %d %d count 2\ntick 1\nkey Escape\ntick 1\n' % (TITLE + TITLE))
        out = os.path.join(work, "out")
        os.makedirs(out)
        expected = xvfbapp.run([args.zelvane, "app-run", script, "--home", headless, "--out", out,
                                "--device", "tablet"])
        theirs = [l for l in expected.splitlines() if told(l)]

        windowed = os.path.join(work, "windowed")
        url = xvfbapp.home_with_document(windowed, FIXTURE)
        env = dict(os.environ, ZELVANE_HOME=windowed)
        title = "zelvane-xvfb-preztype-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--url", url, "--screen", "tablet", "--scale", "1", "--title", title, "--log"],
                          title, env)
        app.wait_until(lambda line: line.startswith("viewer: ") and " loaded " in line, "the presentation's load")
        window = app.window()
        xdo("windowfocus", "--sync", window)
        # The screen slides in (its animations run on the wall clock here).
        time.sleep(1.5)
        edit_title(app, window)
        xdo("type", "--window", window, "--delay", "30", "Hello")
        xdo("key", "--window", window, "Return")
        xdo("type", "--window", window, "--delay", "30", "World")
        time.sleep(0.5)
        xdo("mousemove", "--window", window, BESIDE[0], BESIDE[1])
        xdo("click", "1")
        app.wait_until(lambda line: line.startswith(FINISHED), "the end of the text editing")
        edit_title(app, window)
        xdo("type", "--window", window, "--delay", "30", " WW")
        time.sleep(0.5)
        # Each waits for the busy overlay of the queued step to go.
        xdo("key", "--window", window, "ctrl+z")
        app.wait_until(lambda line: line == "done undo", "the undo")
        app.wait_for("overlay off")
        xdo("key", "--window", window, "ctrl+shift+z")
        app.wait_until(lambda line: line == "done redo", "the redo")
        app.wait_for("overlay off")
        edit_title(app, window)
        xdo("key", "--window", window, "Escape")
        app.wait_until(lambda line: line.startswith(FINISHED), "the end of the text editing by Escape")
        status = app.stop()
        ours = [l for l in app.lines if told(l)]
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if not theirs or "Hello\\rWorld" not in theirs[0]:
            failures.append("app-run's editing did not end with the typed text: %r" % theirs)
        if len(theirs) != 5 or " WW" not in theirs[1] or theirs[2:4] != ["done undo", "done redo"]:
            failures.append("app-run's undo and redo in the editing were not as expected: %r" % theirs)
        if ours != theirs:
            failures.append("the shape texts differ\n--- zelvane-app\n%s\n--- app-run\n%s" %
                            ("\n".join(ours), "\n".join(theirs)))
        if not failures:
            print("the typed title reads the same in the window and in app-run: %s" % ours[0])
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
