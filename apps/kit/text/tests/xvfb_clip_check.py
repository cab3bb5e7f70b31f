#!/usr/bin/python3
"""A copy in the windowed program reaches the desktop clipboard, and text
another program copies pastes as the plain-text fallback.

Starts zelvane-app under Xvfb (its own ZELVANE_HOME) on a scene whose kit
clip view holds a text with a paragraph separator (U+2029) and is the first
responder. Ctrl+C (xdotool) copies it through the rich-text clipboard:
`xclip -selection clipboard -o` must then give the text with LF in place of
U+2029. Then `xclip -selection clipboard -i` takes the clipboard with two
lines, and Ctrl+V must log the paste of those lines as the plain-text
fallback (the lines joined by CR, one paragraph format each, no board).
The board file must be 0600 in folders of 0700.
Finally a copy while the board's folder is read-only-like (its file is a
folder, which no user can replace by a file) must put the plain text alone
on the desktop clipboard.

  xvfb_clip_check.py --app ZELVANE-APP

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

SCENE = """view page frame 0 0 320 480 bg #ffffff
kit clipview cv frame 0 0 320 480 "one\\u2029two"
focus cv
"""
TOOLS = ["Xvfb", "xdotool", "xauth", "xclip"]
BOARD = os.path.join("Library", "Application Support", "Zelvane", "Clipboard", "clip.bin")


def clipboard_text():
    """The desktop clipboard's text, or None while nobody offers one."""
    r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=20)
    return r.stdout.decode("utf-8") if r.returncode == 0 else None


def wait_for_clipboard(want):
    # Bounded by a count of tries (and the CTest time-out); no time is
    # asserted.
    seen = None
    for _ in range(200):
        seen = clipboard_text()
        if seen == want:
            return True
        time.sleep(0.1)
    print("the desktop clipboard holds %r, not %r" % (seen, want))
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_clip_check", TOOLS)
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbclip-") as work:
        home = os.path.join(work, "home")
        scene = os.path.join(work, "scene.ui")
        with open(scene, "w") as f:
            f.write(SCENE)
        env = dict(os.environ, ZELVANE_HOME=home)
        title = "zelvane-xvfb-clip-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--script", scene, "--title", title, "--log", "--scale", "1"], title, env)
        feeder = None
        try:
            window = app.window()
            xdo("windowfocus", "--sync", window)

            # A copy: the board and the desktop clipboard.
            xdo("key", "--window", window, "ctrl+c")
            got = app.wait_for("clip saved")
            want = 'clip saved "one\\u2029two", 1 paragraph and 0 character formats; pasteboard "one\\ntwo" with the board'
            if got[-1] != want:
                failures.append("copy logged %r, not %r" % (got[-1], want))
            if not wait_for_clipboard("one\ntwo"):
                failures.append("the copy did not reach the desktop clipboard as plain text")
            board = os.path.join(home, BOARD)
            if not os.path.isfile(board):
                failures.append("no board file at %s" % board)
            else:
                # It holds document text: the file 0600, its folders 0700.
                modes = [(board, 0o600), (os.path.dirname(board), 0o700),
                         (os.path.dirname(os.path.dirname(board)), 0o700)]
                for path, mode in modes:
                    got_mode = os.stat(path).st_mode & 0o777
                    if got_mode != mode:
                        failures.append("%s has mode %o, not %o" % (path, got_mode, mode))

            # Another program copies two lines; a paste takes them as plain
            # text.
            feeder = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"], stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            feeder.stdin.write(b"x\ny")
            feeder.stdin.close()
            if not wait_for_clipboard("x\ny"):
                failures.append("xclip -i did not take the clipboard")
            xdo("key", "--window", window, "ctrl+v")
            got = app.wait_for("clip load")
            lines = [got[-1], app.wait_for("clip para")[-1], app.wait_for("clip para")[-1]]
            want = ['clip load "x\\u000Dy" from plain text', "clip para 0 2", "clip para 2 1"]
            if lines != want:
                failures.append("paste logged %r, not %r" % (lines, want))
            feeder.terminate()
            feeder.wait()
            feeder = None

            # A copy that cannot write the board: plain text only, no
            # marker (a paste then reads no stale board).
            os.remove(board)
            os.mkdir(board)
            xdo("key", "--window", window, "ctrl+c")
            got = app.wait_for("clip saved")
            want = 'clip saved "one\\u2029two", 1 paragraph and 0 character formats; pasteboard "one\\ntwo" as plain text'
            if got[-1] != want:
                failures.append("copy without a board logged %r, not %r" % (got[-1], want))
            if not wait_for_clipboard("one\ntwo"):
                failures.append("the copy without a board did not reach the desktop clipboard")
        finally:
            if feeder:
                feeder.terminate()
                feeder.wait()
            status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print(f)
    if not failures:
        print("copy, paste and unwritable board: %d log lines as expected" % len(app.lines))
    sys.exit(1 if failures else 0)


main()
