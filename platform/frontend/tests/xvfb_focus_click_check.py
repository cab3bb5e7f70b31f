#!/usr/bin/python3
"""A click that comes together with the window's gaining the focus acts.

A program that is busy (a loaded machine, the sanitizer builds) reads the
display's events late, and then reads a focus change and the click that
followed it in one go. The check makes that order happen every time: with
the focus on the root window, it stops zelvane-app (SIGSTOP), gives its
window the focus, clicks view b, lets the program go on (SIGCONT) and then
clicks view r. Once the second click has shown the keyboard, the first must
have logged "b ended": the X events come in order.

  xvfb_focus_click_check.py --app ZELVANE-APP

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import signal
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

SCENE = """view a frame 20 20 120 120 bg #3366CC
view b in a frame 10 10 50 50 bg #E0C020
responder r frame 20 200 200 40 bg #CCCCCC
"""
TOOLS = ["Xvfb", "xdotool", "xauth"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_focus_click_check", TOOLS)
    with tempfile.TemporaryDirectory(prefix="zvxvfbfocus-") as work:
        os.environ["ZELVANE_HOME"] = os.path.join(work, "home")
        scene = os.path.join(work, "scene.ui")
        with open(scene, "w") as f:
            f.write(SCENE)
        title = "zelvane-xvfb-focus-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--script", scene, "--title", title, "--log", "--scale", "1"], title)
        window = app.window()
        root = xdo("search", "--maxdepth", "0", "--name", "").split()[0]
        xdo("windowfocus", "--sync", root)
        app.proc.send_signal(signal.SIGSTOP)
        try:
            xdo("windowfocus", "--sync", window)
            xdo("mousemove", "--window", window, 40, 40, "click", 1)
        finally:
            app.proc.send_signal(signal.SIGCONT)
        xdo("mousemove", "--window", window, 30, 210, "click", 1)
        lines = app.wait_for("notification KeyboardDidShow")
        status = app.stop()
    failures = []
    if not any("b ended" in line for line in lines):
        failures.append("the click sent with the focus change was lost; zelvane-app logged:\n" + "\n".join(lines))
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("the click that came with the focus logged \"b ended\"")
    sys.exit(1 if failures else 0)


main()
