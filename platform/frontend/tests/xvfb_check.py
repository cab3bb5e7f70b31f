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

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import run, xdo  # noqa: E402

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
TOOLS = ["Xvfb", "xdotool", "import", "xauth", "xclip"]
CLIPBOARD_SCENE = """textfield f frame 20 20 200 31
"""


def check(args, scale, work):
    scene = os.path.join(work, "scene.ui")
    with open(scene, "w") as f:
        f.write(SCENE)
    title = "zelvane-xvfb-%d-%d" % (os.getpid(), scale)
    # Scale 1 is not asked for: the program takes it from the display's
    # density, which is 1 under Xvfb.
    scale_args = ["--scale", str(scale)] if scale != 1 else []
    app = xvfbapp.App([args.app, "--script", scene, "--title", title, "--log"] + scale_args, title)
    window = app.window()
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
    same = xvfbapp.same_picture(args.imgdiff, window, shot, reference)
    status = app.stop()
    failures = []
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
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
    """The clipboard's text, or None when xclip gets no answer within the bound."""
    try:
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True,
                              timeout=xvfbapp.WAIT_SECONDS).stdout
    except subprocess.TimeoutExpired:
        return None


def ask_and_vanish():
    """Asks for the clipboard's text into a window of a new client, destroys
    that window at once and leaves."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise xvfbapp.Failure("cannot open the X display to ask for the clipboard")
    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    x11.XConvertSelection(display, x11.XInternAtom(display, b"CLIPBOARD", 0),
                          x11.XInternAtom(display, b"UTF8_STRING", 0), x11.XInternAtom(display, b"ZV_GONE", 0),
                          window, 0)
    x11.XDestroyWindow(display, window)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def clipboard_check(args, work):
    scene = os.path.join(work, "clipboard.ui")
    with open(scene, "w") as f:
        f.write(CLIPBOARD_SCENE)
    title = "zelvane-xvfb-clipboard-%d" % os.getpid()
    app = xvfbapp.App([args.app, "--script", scene, "--title", title, "--log"], title)
    window = app.window()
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
    # A program that asks for our clipboard and is gone before the answer
    # (its window destroyed right after the request) must not end ours: the
    # answer fails with BadWindow, which Xlib's own handler makes fatal.
    ask_and_vanish()
    got = None
    for _ in range(50):
        got = clipboard_out()
        if got == want or app.proc.poll() is not None:
            break
        time.sleep(0.1)
    if got != want:
        failures.append("after a request whose window had gone, xclip printed %r, expected %r (%s)" % (
            got, want, "zelvane-app ended: " + app.errors() if app.proc.poll() is not None else "still running"))
    status = app.stop()
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    if not failures:
        print("clipboard: copied \"hello\" and pasted \"world\" through xclip")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("xvfb_check", TOOLS)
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
