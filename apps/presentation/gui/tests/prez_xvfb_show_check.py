#!/usr/bin/python3
"""The slide show on an external screen in the suite's own window under Xvfb
shows what app-run shows.

app-run (the phone) opens the LibreOffice-made shapes.ppt by URL, connects
an external 1024 x 768 screen as the window's Ctrl+E does, taps the
toolbar's "Slide Show" button, takes the screen's picture with the "Select
Source" chooser, taps "External Monitor" and takes the external screen's
picture once the show has opened. zelvane-app (--url, --log) opens a copy
the same way; Ctrl+E opens the second window; the same taps are clicked with
xdotool, and the window's picture must equal the chooser's, then the second
window's the external picture (ImageMagick's import, tools/imgdiff --exact,
a bounded number of tries while each animation runs). The program ends with
SIGTERM.

  prez_xvfb_show_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import run, xdo  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "data", "shapes.ppt")
# The phone's toolbar button "Slide Show" (command 1078) and the chooser's
# second row, in screen points.
SLIDE_SHOW = (158, 458)
EXTERNAL_ROW = (160, 140)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    # Room for the device's window and the external screen's side by side.
    xvfbapp.start("prez_xvfb_show_check", ["Xvfb", "xdotool", "import", "xauth"], screen="1400x1024x24")
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbshow-") as work:
        headless = os.path.join(work, "headless")
        url = xvfbapp.home_with_document(headless, FIXTURE)
        script = os.path.join(work, "show.txt")
        with open(script, "w") as f:
            f.write('launch "%s"\ntick 1\nscreen connect 1024 768\ntap %d %d\ntick 0.5\nsnapshot chooser\n'
                    'tap %d %d\ntick 1\nprez show-state\nsnapshot tv screen 1\n' % ((url,) + SLIDE_SHOW + EXTERNAL_ROW))
        out = os.path.join(work, "out")
        os.makedirs(out)
        log = run([args.zelvane, "app-run", script, "--home", headless, "--out", out, "--device", "phone"])
        if "prez: show on screen 1, running" not in log:
            failures.append("app-run's show did not run on the external screen:\n" + log)

        windowed = os.path.join(work, "windowed")
        url = xvfbapp.home_with_document(windowed, FIXTURE)
        env = dict(os.environ, ZELVANE_HOME=windowed)
        title = "zelvane-xvfb-show-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--url", url, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith("viewer: rOza_PrezmoViewController loaded"), "the load")
        # The screen's slide-in has ended before the first click.
        if "viewer: slid in" not in app.lines:
            app.wait_for("viewer: slid in")
        window = app.window()
        xdo("windowfocus", "--sync", window)
        # Typed as a keyboard would (XTEST), not sent to the window: a sent
        # Ctrl leaves the window's keyboard state behind, and the next click
        # took the second window away again.
        xdo("key", "ctrl+e")
        external = xvfbapp.find_window(title + " \\(external\\)")
        # The second window opens over the first (both centred): they move
        # side by side, so that each picture and click is the window's own.
        xdo("windowmove", "--sync", window, 0, 0)
        xdo("windowmove", "--sync", external, 352, 0)
        xdo("mousemove", "--window", window, SLIDE_SHOW[0], SLIDE_SHOW[1], "click", 1)
        same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "chooser.png"),
                                    os.path.join(out, "chooser.png"))
        if same.returncode != 0:
            failures.append("the chooser's window differs from app-run's: %s%s" % (same.stdout, same.stderr))
        else:
            xdo("mousemove", "--window", window, EXTERNAL_ROW[0], EXTERNAL_ROW[1], "click", 1)
            shown = xvfbapp.same_picture(args.imgdiff, external, os.path.join(work, "tv.png"),
                                         os.path.join(out, "tv.png"))
            if shown.returncode != 0:
                failures.append("the external window differs from app-run's snapshot of screen 1: %s%s" %
                                (shown.stdout, shown.stderr))
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print(f)
    if not failures:
        print("the chooser and the external screen's window equal app-run's pictures")
    sys.exit(1 if failures else 0)


main()
