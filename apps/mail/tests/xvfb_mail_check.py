#!/usr/bin/python3
"""An address typed into the running send-mail dialog becomes a token.

zelvane-app opens the suite with the send-mail dialog for a document of
Documents (--mail); once the dialog is shown, xdotool types an address and
Return into the window, and the log shows the To list holding it.

  xvfb_mail_check.py --app ZELVANE-APP

It runs itself again on an X server of its own (Xvfb). A missing tool skips the check (exit
77) on a developer's machine and fails it under CI=true."""
import argparse
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
from xvfbapp import xdo  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "xauth"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    args = parser.parse_args()
    xvfbapp.start("xvfb_mail_check", TOOLS)
    with tempfile.TemporaryDirectory(prefix="zvxvfbmail-") as work:
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "Documents"))
        with open(os.path.join(home, "Documents", "Report.txt"), "w") as f:
            f.write("hello")
        env = dict(os.environ, ZELVANE_HOME=home)
        title = "zelvane-xvfb-mail-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--mail", "Report.txt", "--title", title, "--log", "--scale", "1"], title, env)
        window = app.window()
        app.wait_for("mail: dialog shown")
        xdo("windowfocus", "--sync", window)
        xdo("type", "--window", window, "--delay", "20", "bob@x.example")
        xdo("key", "--window", window, "Return")
        app.wait_for('mail: to "bob@x.example"')
        status = app.stop()
    failures = []
    if not any("mail compose: YES" in line for line in app.lines):
        failures.append("the dialog did not open:\n" + "\n".join(app.lines))
    if status != 0:
        failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("the typed address became the To field's token")
    sys.exit(1 if failures else 0)


main()
