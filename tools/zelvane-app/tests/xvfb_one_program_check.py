#!/usr/bin/python3
"""One program per application folder, in the suite's own window under Xvfb,
on the phone's screen and the tablet's.

zelvane-app (--url, --log) opens a copy of wpedit.doc and "Kept " is typed
into it (an edit not saved). Then, with the same ZELVANE_HOME:
  - zelvane-app --url for grid.xls ends with status 0 (within the check's
    bound) without a window or a launch of its own (no launch line on its
    output, its error output saying the application is already running over
    the folder), and the running program asks "File not saved", as it asks
    when a document is handed over;
  - zelvane-app without a URL ends with status 0, its error output saying
    that the application is already running over the folder;
then the first program is killed (SIGKILL) and a new zelvane-app starts as
the only program over the folder: it draws its window, reopens the edited
document and ends with 0 on SIGTERM. Documents/wpedit.doc stays as it was.

  xvfb_one_program_check.py --app ZELVANE-APP

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import filecmp
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

DOC = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wpedit.doc")
BOOK = os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests", "data", "grid.xls")
WP = {"phone": "rOza_ScribentViewController", "tablet": "ScribentViewController"}
# The text's first line, in window points.
TEXT = (2, 80)


def later_launch(args, env, screen, url, name, failures):
    """A later zelvane-app over the same folder: its status and error output; a launch of its own is a failure."""
    cmd = [args.app] + (["--url", url] if url else []) + screen + ["--title", name, "--log"]
    try:
        run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=xvfbapp.WAIT_SECONDS)
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        failures.append("%s: did not end within %d s (a second program runs over the folder):\n%s" %
                        (name, xvfbapp.WAIT_SECONDS, out[-600:]))
        return None
    if run.returncode != 0:
        failures.append("%s: ended with status %d: %s" % (name, run.returncode, run.stderr))
    if any(line.startswith("launch: ") for line in run.stdout.splitlines()):
        failures.append("%s: launched the application again:\n%s" % (name, run.stdout[-600:]))
    return run


def check(args, work, device, failures):
    home = os.path.join(work, device)
    url = xvfbapp.home_with_document(home, DOC)
    shutil.copyfile(BOOK, os.path.join(home, "Documents", "grid.xls"))
    env = dict(os.environ, ZELVANE_HOME=home)
    screen = ["--screen", device, "--scale", "1"]
    title = "zelvane-xvfb-one-program-%s-%d" % (device, os.getpid())
    first = xvfbapp.App([args.app, "--url", url] + screen + ["--title", title, "--log"], title, env)
    first.wait_until(lambda line: line.startswith("viewer: %s loaded" % WP[device]), "the document's load")
    if "viewer: slid in" not in first.lines:
        first.wait_for("viewer: slid in")
    window = first.window()
    xdo("windowfocus", "--sync", window)
    time.sleep(1)
    xdo("mousemove", "--window", window, TEXT[0], TEXT[1], "click", 1)
    first.wait_for("touch: single tap on")
    time.sleep(0.5)
    xdo("type", "--window", window, "Kept ")
    time.sleep(1)

    running = "the application is already running over %s" % home
    book = "file://" + os.path.join(home, "Documents", "grid.xls")
    handed = later_launch(args, env, screen, book, title + "-url", failures)
    if handed is not None:
        if running not in handed.stderr:
            failures.append("%s: the launch with a URL said %r, not that %r" % (device, handed.stderr, running))
        asked = first.wait_until(lambda line: line.startswith("alert: "), "the hand-over's prompt")
        if not asked[-1].startswith('alert: "File not saved" '):
            failures.append("%s: the running program's prompt was %r, not \"File not saved\"" % (device, asked[-1]))
    plain = later_launch(args, env, screen, None, title + "-plain", failures)
    if plain is not None and running not in plain.stderr:
        failures.append("%s: the launch without a URL said %r, not that %r" % (device, plain.stderr, running))

    # A program that died keeps nothing locked: the next launch runs.
    first.proc.send_signal(signal.SIGKILL)
    first.proc.wait(timeout=xvfbapp.WAIT_SECONDS)
    first.stopped = True
    title2 = title + "-after-kill"
    again = xvfbapp.App([args.app] + screen + ["--title", title2, "--log"], title2, env)
    again.window()
    if "restore reopen" not in again.lines:
        again.wait_for("restore reopen")
    again.wait_until(lambda line: line.startswith("viewer: %s loaded" % WP[device]), "the reopened document's load")
    status = again.stop()
    if status != 0:
        failures.append("%s: the launch after the kill ended with status %d: %s" % (device, status, again.errors()))
    if not filecmp.cmp(DOC, os.path.join(home, "Documents", "wpedit.doc"), shallow=False):
        failures.append("%s: Documents/wpedit.doc changed" % device)
    if not failures:
        print("%s: the later launches handed over and ended with 0, \"File not saved\" asked; after SIGKILL the "
              "next launch reopened the document" % device)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_one_program_check", ["Xvfb", "xdotool", "xauth"], screen="1280x1100x24")
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbone-") as work:
        for device in ("phone", "tablet"):
            check(args, work, device, failures)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
