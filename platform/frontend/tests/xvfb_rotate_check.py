#!/usr/bin/python3
"""Ctrl+Right and Ctrl+E in the windowed program do what the scripted
rotation and external screen do.

Starts zelvane-app under Xvfb on a scene whose root controller turns, sends
ctrl+Right with xdotool, waits for the rotation to end in the log, takes the
window's picture with ImageMagick's import and requires it to equal (tools/
imgdiff --exact) zelvane ui-snapshot's picture of the scene with `rotate
right`; then Ctrl+E opens a second window whose picture must equal
ui-snapshot --screen 1 of the scene with `screen connect 1024 768`. The
program ends with SIGTERM; its log must equal ui-snapshot's of the same
events.

  xvfb_rotate_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again under xvfb-run. A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

# The external window is made (and hidden) first, so that views can go in
# it before a screen shows it.
SCENE = """controller home bg #DDEEFF rotates all window
label hello in home frame 20 20 200 40 text "Turned"
view bar in home frame 0 400 320 60 bg #3366CC
screen connect 1024 768
view red in external frame 100 100 300 200 bg #CC2222
screen disconnect
"""
TOOLS = ["xvfb-run", "xdotool", "import", "xauth"]


def missing(what):
    message = "xvfb_rotate_check: %s is not installed (tools/setup installs it)" % what
    if os.environ.get("CI") == "true":
        print(message)
        sys.exit(1)
    print(message + "; skipped")
    sys.exit(77)


def run(cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def xdo(*args):
    return run(["xdotool"] + [str(a) for a in args]).strip()


class App:
    """zelvane-app with its log lines read as they come."""

    def __init__(self, cmd):
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        self.queue = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.queue.put(line.rstrip("\n"))
        self.queue.put(None)

    def wait_for(self, text):
        # The CTest time-out bounds the wait.
        while True:
            line = self.queue.get()
            if line is None:
                raise SystemExit("zelvane-app ended before logging %r: %s" % (text, self.proc.stderr.read()))
            self.lines.append(line)
            if text in line:
                return

    def finish(self):
        status = self.proc.wait()
        while True:
            line = self.queue.get()
            if line is None:
                break
            self.lines.append(line)
        return status


def same_picture(args, window, shot, reference):
    # The window is drawn on the next frame: its picture is taken until it
    # equals the reference, a bounded number of times.
    result = None
    for _ in range(50):
        run(["import", "-window", window, shot])
        result = subprocess.run([sys.executable, args.imgdiff, "--exact", shot, reference], capture_output=True,
                                text=True)
        if result.returncode == 0:
            break
        time.sleep(0.1)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--zelvane", required=True)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    for tool in TOOLS:
        if not shutil.which(tool):
            missing(tool)
    if os.environ.get("ZV_XVFB_INSIDE") != "1":
        env = dict(os.environ, ZV_XVFB_INSIDE="1", SDL_VIDEODRIVER="x11")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", sys.executable] + sys.argv
        sys.exit(subprocess.run(cmd, env=env).returncode)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbrotate-") as work:
        scene = os.path.join(work, "scene.ui")
        with open(scene, "w") as f:
            f.write(SCENE)
        title = "zelvane-xvfb-rotate-%d" % os.getpid()
        app = App([args.app, "--script", scene, "--title", title, "--log"])
        window = xdo("search", "--sync", "--name", title).split()[0]
        xdo("windowfocus", "--sync", window)
        xdo("key", "--window", window, "ctrl+Right")
        app.wait_for("home did rotate from portrait")
        rotated = os.path.join(work, "rotated.ui")
        with open(rotated, "w") as f:
            f.write(SCENE + "rotate right\ntick 0.3\n")
        reference = os.path.join(work, "rotated.png")
        run([args.zelvane, "ui-snapshot", rotated, reference])
        turned = same_picture(args, window, os.path.join(work, "shot.png"), reference)
        if turned.returncode != 0:
            failures.append("the turned window differs from the snapshot: %s%s" % (turned.stdout, turned.stderr))

        xdo("key", "--window", window, "ctrl+e")
        external = xdo("search", "--sync", "--name", title + " \\(external\\)").split()[0]
        app.wait_for("notification ScreenDidConnect")
        events = os.path.join(work, "events.ui")
        with open(events, "w") as f:
            f.write(SCENE + "rotate right\ntick 0.3\nscreen connect 1024 768\napp terminate\n")
        tv = os.path.join(work, "tv.png")
        expected_log = run([args.zelvane, "ui-snapshot", events, tv, "--log", "--screen", "1"])
        shown = same_picture(args, external, os.path.join(work, "external.png"), tv)
        if shown.returncode != 0:
            failures.append("the external window differs from --screen 1: %s%s" % (shown.stdout, shown.stderr))
        app.proc.send_signal(signal.SIGTERM)
        status = app.finish()
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.proc.stderr.read()))
    log = "\n".join(app.lines) + "\n"
    if log != expected_log:
        failures.append("the logs differ\n--- zelvane-app\n%s--- ui-snapshot\n%s" % (log, expected_log))
    for f in failures:
        print(f)
    if not failures:
        print("%d log lines, the turned window and the external screen's window equal" % len(app.lines))
    sys.exit(1 if failures else 0)


main()
