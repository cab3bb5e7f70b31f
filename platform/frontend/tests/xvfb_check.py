#!/usr/bin/python3
"""The windowed program under Xvfb shows what the headless snapshot shows.

Starts zelvane-app on a scene, clicks a view and a text-taking view, types
"abc" and BackSpace, unmaps and maps the window, takes its picture with
ImageMagick's import and ends the program with SIGTERM; then runs zelvane
ui-snapshot on the same scene with the same events scripted. The logs must be
equal and the pictures exactly equal (tools/imgdiff --exact), at scale 1 (the
scale the display's density gives) and at scale 2. Then the clipboard both
ways: text copied in a text field (Ctrl+A, Ctrl+C) is what
`xclip -selection clipboard -o` prints, and text put there by
`xclip -selection clipboard -i` is what Ctrl+V inserts (copied back out with
one more letter typed after it).

  xvfb_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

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

SCENE = """view a frame 20 20 120 120 bg #3366CC
view b in a frame 10 10 50 50 bg #E0C020
responder r frame 20 200 200 40 bg #CCCCCC
label t in window frame 20 300 200 30 text "Zelvane" color #202020
"""
# The events as the script writes them; the keyboard's slide ends (0.25 s)
# before the typing, as the check waits for it in the window.
EVENTS = """tap 40 40
tap 30 210
tick 0.5
type "abc"
key Backspace
app background
app foreground
app terminate
"""
TOOLS = ["xvfb-run", "xdotool", "import", "xauth", "xclip"]
CLIPBOARD_SCENE = """textfield f frame 20 20 200 31
"""


def missing(what):
    message = "xvfb_check: %s is not installed (tools/setup installs it)" % what
    if os.environ.get("CI") == "true":
        print(message)
        sys.exit(1)
    print(message + "; skipped")
    sys.exit(77)


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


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
        """Reads log lines until one contains text (the CTest time-out
        bounds the wait)."""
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


def xdo(*args):
    return run(["xdotool"] + [str(a) for a in args]).strip()


def check(args, scale, work):
    scene = os.path.join(work, "scene.ui")
    with open(scene, "w") as f:
        f.write(SCENE)
    title = "zelvane-xvfb-%d-%d" % (os.getpid(), scale)
    # Scale 1 is not asked for: the program takes it from the display's
    # density, which is 1 under Xvfb.
    scale_args = ["--scale", str(scale)] if scale != 1 else []
    app = App([args.app, "--script", scene, "--title", title, "--log"] + scale_args)
    window = xdo("search", "--sync", "--name", title).split()[0]
    xdo("windowfocus", "--sync", window)
    xdo("mousemove", "--window", window, 40 * scale, 40 * scale, "click", 1)
    app.wait_for("b ended")
    xdo("mousemove", "--window", window, 30 * scale, 210 * scale, "click", 1)
    app.wait_for("notification KeyboardDidShow")
    xdo("type", "abc")
    xdo("key", "BackSpace")
    app.wait_for("r delete")
    xdo("windowunmap", "--sync", window)
    app.wait_for("notification ApplicationDidEnterBackground")
    xdo("windowmap", "--sync", window)
    app.wait_for("notification ApplicationDidBecomeActive")

    reference = os.path.join(work, "ref%d.png" % scale)
    events = os.path.join(work, "events.ui")
    with open(events, "w") as f:
        f.write(SCENE + EVENTS)
    expected_log = run([args.zelvane, "ui-snapshot", events, reference, "--log", "--scale", str(scale)])

    # The window is drawn again after it is mapped: its picture is taken
    # until it equals the reference, a bounded number of times.
    shot = os.path.join(work, "shot%d.png" % scale)
    same = None
    for _ in range(50):
        run(["import", "-window", window, shot])
        same = subprocess.run([sys.executable, args.imgdiff, "--exact", shot, reference], capture_output=True,
                              text=True)
        if same.returncode == 0:
            break
        time.sleep(0.1)
    app.proc.send_signal(signal.SIGTERM)
    status = app.finish()
    failures = []
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.proc.stderr.read()))
    log = "\n".join(app.lines) + "\n"
    if log != expected_log:
        failures.append("scale %d: the logs differ\n--- zelvane-app\n%s--- ui-snapshot\n%s" % (scale, log, expected_log))
    if same.returncode != 0:
        failures.append("scale %d: the window's picture differs from the snapshot: %s%s" % (scale, same.stdout,
                                                                                           same.stderr))
    if not failures:
        print("scale %d: %d log lines and the %s picture equal" % (scale, len(app.lines),
                                                                  run(["identify", "-format", "%wx%h", shot])))
    return failures


def clipboard_out():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True).stdout


def clipboard_check(args, work):
    scene = os.path.join(work, "clipboard.ui")
    with open(scene, "w") as f:
        f.write(CLIPBOARD_SCENE)
    title = "zelvane-xvfb-clipboard-%d" % os.getpid()
    app = App([args.app, "--script", scene, "--title", title, "--log"])
    window = xdo("search", "--sync", "--name", title).split()[0]
    xdo("windowfocus", "--sync", window)
    xdo("mousemove", "--window", window, 60, 35, "click", 1)
    app.wait_for("notification KeyboardDidShow")
    failures = []

    def copy_all():
        # Select all, copy, and wait (bounded) for the clipboard to show it.
        xdo("key", "ctrl+a")
        xdo("key", "ctrl+c")
        got = None
        for _ in range(50):
            got = clipboard_out()
            if got == want:
                break
            time.sleep(0.1)
        return got

    xdo("type", "hello")
    want = "hello"
    got = copy_all()
    if got != want:
        failures.append("copied %r, xclip printed %r" % (want, got))
    # Another program takes the clipboard with its own text (in the
    # foreground, serving it until it is stopped).
    other = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    other.stdin.write("world")
    other.stdin.close()
    for _ in range(50):
        if clipboard_out() == "world":
            break
        time.sleep(0.1)
    xdo("key", "ctrl+v")
    xdo("type", "!")
    want = "world!"
    got = copy_all()
    if got != want:
        failures.append("pasted from xclip and copied back %r, expected %r" % (got, want))
    other.terminate()
    other.wait()
    app.proc.send_signal(signal.SIGTERM)
    status = app.finish()
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.proc.stderr.read()))
    if not failures:
        print("clipboard: copied \"hello\" and pasted \"world\" through xclip")
    return failures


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
    with tempfile.TemporaryDirectory(prefix="zvxvfb-") as work:
        os.environ["ZELVANE_HOME"] = os.path.join(work, "home")
        for scale in (1, 2):
            failures += check(args, scale, work)
        failures += clipboard_check(args, work)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
