#!/usr/bin/python3
"""The suite's own window under Xvfb shows what app-run shows.

Starts zelvane-app without a script (the suite's application) in a fresh
application folder, waits for the end of its launch in its log, takes the
window's picture with ImageMagick's import until it equals (tools/imgdiff
--exact, a bounded number of tries) the snapshot of the home window that
`zelvane app-run` takes after a launch in another fresh folder; the launch's
log lines must be the same in both. Then the program ends with SIGTERM.

  xvfb_app_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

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

TOOLS = ["xvfb-run", "xdotool", "import", "xauth"]


def missing(what):
    message = "xvfb_app_check: %s is not installed (tools/setup installs it)" % what
    if os.environ.get("CI") == "true":
        print(message)
        sys.exit(1)
    print(message + "; skipped")
    sys.exit(77)


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


def launch_lines(lines):
    """The launch's lines, from the cleaning of the temporary folder to the
    Wi-Fi server's creation (transfers are off after a first launch)."""
    start = lines.index("launch: temporary folder cleaned")
    end = lines.index("wifi server: serving Documents")
    return lines[start:end + 1]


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
    with tempfile.TemporaryDirectory(prefix="zvxvfbapp-") as work:
        # The headless run first, in a folder of its own.
        script = os.path.join(work, "launch.txt")
        with open(script, "w") as f:
            # The toolbar slides in as the home screen appears.
            f.write("launch\ntick 1\nsnapshot home\n")
        out = os.path.join(work, "out")
        expected = run([args.zelvane, "app-run", script, "--home", os.path.join(work, "headless"), "--out", out])
        reference = os.path.join(out, "home.png")

        env = dict(os.environ, ZELVANE_HOME=os.path.join(work, "windowed"))
        title = "zelvane-xvfb-suite-%d" % os.getpid()
        proc = subprocess.Popen([args.app, "--title", title, "--log"], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, env=env)
        lines = []
        done = queue.Queue()

        def read():
            for line in proc.stdout:
                lines.append(line.rstrip("\n"))
                if line.startswith("wifi server: serving"):
                    done.put(True)
            done.put(False)

        threading.Thread(target=read, daemon=True).start()
        if not done.get():
            raise SystemExit("zelvane-app ended before its launch ended: %s" % proc.stderr.read())
        window = run(["xdotool", "search", "--sync", "--name", title]).split()[0]
        shot = os.path.join(work, "shot.png")
        same = None
        for _ in range(50):
            run(["import", "-window", window, shot])
            same = subprocess.run([sys.executable, args.imgdiff, "--exact", shot, reference], capture_output=True,
                                  text=True)
            if same.returncode == 0:
                break
            time.sleep(0.1)
        proc.send_signal(signal.SIGTERM)
        status = proc.wait()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, proc.stderr.read()))
        if same.returncode != 0:
            failures.append("the window's picture differs from app-run's snapshot: %s%s" % (same.stdout, same.stderr))
        ours = launch_lines(lines)
        theirs = launch_lines(expected.splitlines())
        if ours != theirs:
            failures.append("the launch logs differ\n--- zelvane-app\n%s\n--- app-run\n%s" % ("\n".join(ours),
                                                                                          "\n".join(theirs)))
        if not failures:
            print("the home window and %d launch lines equal app-run's" % len(ours))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
