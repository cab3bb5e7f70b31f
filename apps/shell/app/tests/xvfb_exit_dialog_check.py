#!/usr/bin/python3
"""The program ended while a dialog or an alert is on screen, in the suite's
own window under Xvfb: the end's autosave is written, then the program exits
with status 0 at once (within 30 s of the first signal: nothing waits for
the dialog), nothing on its error output but the leak check's summary.

Each run gets a fresh application folder whose Documents hold wpedit.docx
(opened by URL) and Taken.docx; "Kept " is typed into the document, then the
navigation bar's Documents and the close sheet's Save As open the Save As
screen, on the phone's screen and on the tablet's:
  - destination: on the screen's first page (the destinations), the window
    is closed (the window manager's close message);
  - taken: Documents chosen, the name Taken.docx typed and Return: the alert
    "The name ... is already taken"; SIGTERM, and SIGINT once the autosave
    is logged;
  - twice: Documents chosen (the name field has the keys); SIGTERM twice in
    a row: the second one does not cut the autosave short.

  xvfb_exit_dialog_check.py --app ZELVANE-APP [--runs N]

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

FIXTURE = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wpedit.docx")
VIEWERS = {"phone": "rOza_ScribentViewController", "tablet": "ScribentViewController"}
# How long the end may take from the first signal: the old wait for a
# dialog took 40 s.
END_SECONDS = 30
# In window points: the text's first line, the navigation bar's Documents,
# the close sheet's Save As, the Save As screen's first destination (the
# local documents) and its Choose button once a folder is open.
PLACES = {
    "phone": {"text": (2, 80), "documents": (48, 42), "save as": (160, 338), "destination": (160, 134),
              "choose": (240, 458)},
    "tablet": {"text": (2, 80), "documents": (48, 42), "save as": (384, 882), "destination": (384, 134),
               "choose": (690, 1002)},
}


def click(window, place):
    xdo("mousemove", "--window", window, place[0], place[1], "click", 1)


def open_save_as(app, window, places):
    click(window, places["text"])
    app.wait_for("touch: single tap on")
    time.sleep(0.5)
    xdo("type", "--window", window, "Kept ")
    time.sleep(0.5)
    click(window, places["documents"])
    app.wait_for('sheet "Save changes to wpedit.docx?"')
    # The sheet slides up before its buttons take taps.
    time.sleep(1)
    click(window, places["save as"])
    app.wait_for("present SaveAsViewController")
    time.sleep(1)


def choose_documents(app, window, places):
    click(window, places["destination"])
    app.wait_for("list: local /")
    time.sleep(1)
    click(window, places["choose"])
    # The name field takes the keys.
    time.sleep(1.5)


def destination(app, window, places):
    """The window closed over the destinations."""
    return window


def taken(app, window, places):
    choose_documents(app, window, places)
    xdo("key", "--window", window, "ctrl+a")
    time.sleep(0.3)
    xdo("type", "--window", window, "Taken.docx")
    time.sleep(0.3)
    xdo("key", "--window", window, "Return")
    app.wait_for('alert: "The name "Taken.docx" is already taken.')
    time.sleep(0.5)
    return None


def twice(app, window, places):
    choose_documents(app, window, places)
    return None


RUNS = [("destination", destination), ("taken", taken), ("twice", twice)]


def end(app, name, window, viewer):
    """Ends the program as the run does; its exit status and the seconds from the first signal."""
    app.stopped = True
    started = time.monotonic()
    if name == "destination":
        xvfbapp.close_window(window)
    else:
        app.proc.send_signal(signal.SIGTERM)
        if name == "twice":
            app.proc.send_signal(signal.SIGTERM)
        else:
            app.wait_for("viewer: %s saved, done" % viewer)
            app.proc.send_signal(signal.SIGINT)
    try:
        status = app.proc.wait(timeout=xvfbapp.WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        app._fail("zelvane-app did not end within %d s of its end" % xvfbapp.WAIT_SECONDS)
    took = time.monotonic() - started
    deadline = time.monotonic() + xvfbapp.WAIT_SECONDS
    while app._next(deadline, "the end of its output") is not None:
        pass
    if status == 0 and "still running at exit" in app.errors():
        status = 1
    return status, took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--runs", type=int, default=1, help="each run repeated (by hand)")
    parser.add_argument("--only", help="the runs of this name alone (by hand)")
    args = parser.parse_args()
    xvfbapp.start("xvfb_exit_dialog_check", ["Xvfb", "xdotool", "xauth", "import"], screen="1280x1100x24")
    failures = []
    for round_ in range(args.runs):
        for device in ("phone", "tablet"):
            for name, steps in RUNS:
                if args.only and name != args.only:
                    continue
                with tempfile.TemporaryDirectory(prefix="zvxvfbexitdialog-") as work:
                    url = xvfbapp.home_with_document(work, FIXTURE)
                    shutil.copyfile(FIXTURE, os.path.join(work, "Documents", "Taken.docx"))
                    env = dict(os.environ, ZELVANE_HOME=work)
                    title = "zelvane-xvfb-exitdialog-%d-%s-%s-%d" % (os.getpid(), device, name, round_)
                    app = xvfbapp.App([args.app, "--url", url, "--screen", device, "--scale", "1", "--title",
                                       title, "--log"], title, env)
                    viewer = VIEWERS[device]
                    app.wait_until(lambda line: line.startswith("viewer: %s loaded" % viewer), "the load")
                    if "viewer: slid in" not in app.lines:
                        app.wait_for("viewer: slid in")
                    window = app.window()
                    xdo("windowfocus", "--sync", window)
                    time.sleep(1)
                    places = PLACES[device]
                    open_save_as(app, window, places)
                    close = steps(app, window, places)
                    if os.environ.get("ZV_XVFB_SHOTS"):
                        xvfbapp.run(["import", "-window", window,
                                     os.path.join(os.environ["ZV_XVFB_SHOTS"], "%s-%s.png" % (device, name))])
                    status, took = end(app, name, close, viewer)
                    errors = app.errors()
                    mine = []
                    if status != 0:
                        mine.append("ended with status %d, its error output:\n%s" % (status, errors[:8000]))
                    if took > END_SECONDS:
                        mine.append("took %.1f s to end (the bound is %d s)" % (took, END_SECONDS))
                    if "ERROR:" in errors or "runtime error" in errors:
                        mine.append("the end was reported on the error output:\n" + errors[:8000])
                    if "viewer: %s saved, done" % viewer not in app.lines:
                        mine.append("no autosave at the end: %s" % "\n".join(app.lines[-8:]))
                    autosaved = os.path.join(work, "Library", "Application Support", "Zelvane", "AutoSave")
                    kept = os.listdir(autosaved) if os.path.isdir(autosaved) else []
                    if len(kept) != 1 or not kept[0].endswith(".docx"):
                        mine.append("the autosave folder holds %r, not the autosaved document" % kept)
                    failures += ["%s, %s, run %d: %s" % (device, name, round_ + 1, m) for m in mine]
                    if not mine:
                        print("%s, %s: ended %.1f s after its end was asked, autosaved, status 0" %
                              (device, name, took))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
