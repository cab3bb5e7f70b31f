#!/usr/bin/python3
"""A document handed over while the suite reopens the document of the last
run, in its own window under Xvfb, on the phone's screen and the tablet's.

zelvane-app (--url, --log) opens a copy of wpedit.doc; "Kept " is typed into
it (the edited runs) and the window is closed (the end's autosave writes the
edit). zelvane-app is started again in the same application folder with
--url for grid.xls, which comes while the shell reopens wpedit.doc:
  - edited: the prompt is "File not saved" (the edits would be lost);
  - unedited: the load's own prompt, "Loading a File";
its Open is clicked, and the workbook must load and stay on screen (nothing
slides out after it; its picture taken), wpedit.doc in Documents as it was,
and the autosave folder empty. Where Open is comes from the alert's layout
logged by `zelvane app-run` (`print tree`) after the same steps.

  xvfb_url_over_restore_check.py --app ZELVANE-APP --zelvane ZELVANE [--shots DIR]

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import filecmp
import os
import re
import shutil
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

DOC = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wpedit.doc")
BOOK = os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests", "data", "grid.xls")
WP = {"phone": "rOza_ScribentViewController", "tablet": "ScribentViewController"}
SHEET = {"phone": "rOza_TabulorViewController", "tablet": "TabulorViewController"}
# The text's first line, in window points.
TEXT = (2, 80)
PROMPTS = {True: 'alert: "File not saved" ', False: 'alert: "Loading a File" '}


def open_button(zelvane, work, device, edited):
    """The middle of the conflict alert's Open button in window points, from app-run's tree of the same alert
    shown over the reopened document (its size follows its texts)."""
    home = os.path.join(work, "%s-%d-layout" % (device, edited))
    os.makedirs(os.path.join(home, "Documents"))
    shutil.copyfile(DOC, os.path.join(home, "Documents", "wpedit.doc"))
    shutil.copyfile(BOOK, os.path.join(home, "Documents", "grid.xls"))
    script = home + ".txt"
    with open(script, "w") as f:
        f.write('launch "file://%s/Documents/wpedit.doc"\ntick 1\n%sapp terminate\n'
                'wp hold\nlaunch "file://%s/Documents/grid.xls"\ntick 1\nprint tree\npress "Resume"\n'
                'wp release\ntick 1\n' % (home, 'wp select 0 0\ntype "Kept "\n' if edited else "", home))
    log = xvfbapp.run([zelvane, "app-run", script, "--home", home, "--device", device])
    alert = re.search(r"^ *ZVAlertView frame (\S+) (\S+) ", log, re.M)
    button = re.search(r'^ *Button button \d+ frame (\S+) (\S+) (\S+) (\S+) title "Open"$', log, re.M)
    if not (alert and button):
        raise xvfbapp.Failure("app-run's tree does not place the alert's Open:\n" + log)
    x = float(alert.group(1)) + float(button.group(1)) + float(button.group(3)) / 2
    y = float(alert.group(2)) + float(button.group(2)) + float(button.group(4)) / 2
    return int(round(x)), int(round(y))


def check(args, work, device, edited, failures):
    name = "%s-%s" % (device, "edited" if edited else "unedited")
    home = os.path.join(work, name)
    url = xvfbapp.home_with_document(home, DOC)
    shutil.copyfile(BOOK, os.path.join(home, "Documents", "grid.xls"))
    env = dict(os.environ, ZELVANE_HOME=home)
    screen = ["--screen", device, "--scale", "1"]
    title = "zelvane-xvfb-urlrestore-%s-%d" % (name, os.getpid())
    first = xvfbapp.App([args.app, "--url", url] + screen + ["--title", title, "--log"], title, env)
    first.wait_until(lambda line: line.startswith("viewer: %s loaded" % WP[device]), "the document's load")
    if "viewer: slid in" not in first.lines:
        first.wait_for("viewer: slid in")
    window = first.window()
    xdo("windowfocus", "--sync", window)
    time.sleep(1)
    if edited:
        xdo("mousemove", "--window", window, TEXT[0], TEXT[1], "click", 1)
        first.wait_for("touch: single tap on")
        time.sleep(0.5)
        xdo("type", "--window", window, "Kept ")
        time.sleep(0.5)
    status = first.stop(window)
    if status != 0:
        failures.append("%s: the first run ended with status %d: %s" % (name, status, first.errors()))
    if edited and "viewer: %s saved, done" % WP[device] not in first.lines:
        failures.append("%s: no autosave at the first run's end" % name)

    title2 = title + "-again"
    book = "file://" + os.path.join(home, "Documents", "grid.xls")
    again = xvfbapp.App([args.app, "--url", book] + screen + ["--title", title2, "--log"], title2, env)
    asked = again.wait_until(lambda line: line.startswith("alert: "), "the prompt")
    if not asked[-1].startswith(PROMPTS[edited]) or "restore reopen" not in again.lines:
        failures.append("%s: the prompt was %r (reopened: %s), not %r" %
                        (name, asked[-1], "restore reopen" in again.lines, PROMPTS[edited]))
    window = again.window()
    xdo("windowfocus", "--sync", window)
    # Open soon after the alert has shown: on a busy machine the reopened
    # document is still loading then, and Open cancels its load.
    time.sleep(0.5)
    if args.shots:
        xvfbapp.run(["import", "-window", window, os.path.join(args.shots, name + "-prompt.png")])
    place = args.places[device, edited]
    xdo("mousemove", "--window", window, place[0], place[1], "click", 1)
    again.wait_for("alert answered: 1")
    again.wait_until(lambda line: line.startswith("viewer: %s loaded" % SHEET[device]), "the workbook's load")
    # Time for a close that follows (the cancelled load's): none may come.
    time.sleep(3)
    if args.shots:
        xvfbapp.run(["import", "-window", window, os.path.join(args.shots, name + "-opened.png")])
    status = again.stop()
    shown = [i for i, l in enumerate(again.lines) if l.startswith("present %s " % SHEET[device])]
    gone = [l for l in again.lines[shown[0]:] if l in ("slide-out", "viewer: slid out")] if shown else ["?"]
    if status != 0:
        failures.append("%s: the second run ended with status %d: %s" % (name, status, again.errors()))
    if gone:
        failures.append("%s: the workbook did not stay on screen: %s" % (name, "\n".join(again.lines[-12:])))
    autosaved = os.path.join(home, "Library", "Application Support", "Zelvane", "AutoSave")
    if os.path.isdir(autosaved) and os.listdir(autosaved):
        failures.append("%s: the autosave folder still holds %r" % (name, os.listdir(autosaved)))
    if not filecmp.cmp(DOC, os.path.join(home, "Documents", "wpedit.doc"), shallow=False):
        failures.append("%s: Documents/wpedit.doc changed" % name)
    answered = again.lines.index("alert answered: 1")
    cancelled = not any(l.startswith("viewer: %s loaded" % WP[device]) for l in again.lines[:answered])
    if not failures:
        print("%s: %s, Open (%s) kept the workbook on screen" %
              (name, asked[-1].split('" ')[0] + '"', "the load cancelled" if cancelled else "after the load"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--shots", help="a folder for the windows' pictures (by hand)")
    args = parser.parse_args()
    xvfbapp.start("xvfb_url_over_restore_check", ["Xvfb", "xdotool", "xauth", "import"],
                  screen="1280x1100x24")
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfburlrestore-") as work:
        args.places = {(device, edited): open_button(args.zelvane, work, device, edited)
                       for device in ("phone", "tablet") for edited in (True, False)}
        for device in ("phone", "tablet"):
            for edited in (True, False):
                check(args, work, device, edited, failures)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
