#!/usr/bin/python3
"""A mouse drag in the windowed program gives the log of the same touches
scripted.

Starts zelvane-app under Xvfb on a scene with the kit's drag and drop (a
draggable view, a target that accepts and one that refuses), drags with
xdotool (mousedown, mousemove, mouseup) from the draggable view over both
targets onto the accepting one, ends the program with SIGTERM, and requires
its log to equal zelvane ui-snapshot's log of the same scene with touch
down, move and up at the same points.

  xvfb_drag_check.py --app ZELVANE-APP --zelvane ZELVANE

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

SCENE = """view board frame 0 0 320 480
view src in board frame 20 20 60 60 bg #C03030
view yes in board frame 0 200 160 200 bg #30C030
view no in board frame 160 200 160 200 bg #3030C0
kit dragdrop on board
kit droptarget yes candrop yes
kit droptarget no candrop no
kit draggable src
"""
# (point, the log line that shows the program has taken the step)
STEPS = [((50, 50), "dragdrop started"), ((60, 250), "yes drag entered"), ((200, 250), "no drag entered"),
         ((80, 300), "yes drag entered")]
TOOLS = ["xvfb-run", "xdotool", "xauth"]


def missing(what):
    message = "xvfb_drag_check: %s is not installed (tools/setup installs it)" % what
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


def steady(lines):
    # A hold fires after 1.69 s of the wall clock in the window: how many
    # the drag makes depends on how fast the steps come, so neither log keeps
    # them.
    return [l for l in lines if " drag held" not in l]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--zelvane", required=True)
    args = parser.parse_args()
    for tool in TOOLS:
        if not shutil.which(tool):
            missing(tool)
    if os.environ.get("ZV_XVFB_INSIDE") != "1":
        env = dict(os.environ, ZV_XVFB_INSIDE="1", SDL_VIDEODRIVER="x11")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", sys.executable] + sys.argv
        sys.exit(subprocess.run(cmd, env=env).returncode)
    with tempfile.TemporaryDirectory(prefix="zvxvfbdrag-") as work:
        scene = os.path.join(work, "scene.ui")
        with open(scene, "w") as f:
            f.write(SCENE)
        title = "zelvane-xvfb-drag-%d" % os.getpid()
        app = App([args.app, "--script", scene, "--title", title, "--log", "--scale", "1"])
        window = xdo("search", "--sync", "--name", title).split()[0]
        xdo("windowfocus", "--sync", window)
        events = ""
        for i, ((x, y), wait) in enumerate(STEPS):
            if i == 0:
                xdo("mousemove", "--window", window, x, y, "mousedown", 1)
                events += "touch down 0 %d %d\n" % (x, y)
            else:
                xdo("mousemove", "--window", window, x, y)
                events += "touch move 0 %d %d\n" % (x, y)
            app.wait_for(wait)
        x, y = STEPS[-1][0]
        xdo("mouseup", 1)
        events += "touch up 0 %d %d\napp terminate\n" % (x, y)
        app.wait_for("dragdrop finished")
        app.proc.send_signal(signal.SIGTERM)
        status = app.finish()
        scripted = os.path.join(work, "events.ui")
        with open(scripted, "w") as f:
            f.write(SCENE + events)
        expected = run([args.zelvane, "ui-snapshot", scripted, os.path.join(work, "ref.png"), "--log", "--scale",
                        "1"]).splitlines()
    failures = []
    if status != 0:
        failures.append("zelvane-app ended with status %d" % status)
    if steady(app.lines) != steady(expected):
        failures.append("the logs differ\n--- zelvane-app\n%s\n--- ui-snapshot\n%s"
                        % ("\n".join(app.lines), "\n".join(expected)))
    for f in failures:
        print(f)
    if not failures:
        print("%d log lines equal" % len(app.lines))
    sys.exit(1 if failures else 0)


main()
