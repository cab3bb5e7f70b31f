#!/usr/bin/python3
"""zelvane-app --help and -h print the usage and every option of it with what
it does (and that one program runs per application folder), on standard output, and end with status 0 without opening a window;
an option it does not know ends with status 2 and the usage on standard
error.

    app_help_check.py --app ZELVANE_APP"""
import argparse
import os
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    app = parser.parse_args().app
    failures = []
    # No display: the help never needs one.
    env = dict(os.environ, DISPLAY="")
    env.pop("WAYLAND_DISPLAY", None)
    for flag in ("--help", "-h"):
        run = subprocess.run([app, flag], capture_output=True, text=True, timeout=60, env=env)
        if run.returncode != 0:
            failures.append("%s: status %d, %r" % (flag, run.returncode, run.stderr))
            continue
        lines = run.stdout.splitlines()
        if not lines or not lines[0].startswith("usage: zelvane-app "):
            failures.append("%s: the first line is not the usage: %r" % (flag, lines[:1]))
            continue
        options = re.findall(r"--[a-z]+", lines[0])
        described = {m.group(1) for m in re.finditer(r"^  (?:-h, )?(--[a-z]+)\b.*", run.stdout, re.M)}
        for option in options + ["--help"]:
            if option not in described:
                failures.append("%s: %s has no line of its own" % (flag, option))
        if "One program runs per application folder" not in run.stdout:
            failures.append("%s: the help does not say that one program runs per application folder" % flag)
        if run.stderr:
            failures.append("%s: standard error %r" % (flag, run.stderr))
    wrong = subprocess.run([app, "--no-such-option"], capture_output=True, text=True, timeout=60, env=env)
    if wrong.returncode != 2 or "usage: zelvane-app" not in wrong.stderr:
        failures.append("an unknown option: status %d, %r" % (wrong.returncode, wrong.stderr))
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("zelvane-app --help and -h: the usage and %d options described" % len(options))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
