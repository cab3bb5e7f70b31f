#!/usr/bin/python3
"""The window checks' harness (tools/testsupport/xvfbapp.py) gives every check
an X server of its own and ends it, however the check ends.

- Two checks started at once get two displays; each opens its own with its
  authority file, neither opens the other's.
- A client leaving does not reset the server (an atom a first client made is
  still there for the next: a reset would drop it, and a program that opens
  the display again during a reset is refused).
- After a check passes, fails, overruns its bound or its harness is sent
  SIGTERM, its server has ended, and its lock file, socket and authority
  folder are gone, and the check itself was let remove its own folder.

    xvfb_harness_check.py

A missing tool skips the check (exit 77) on a developer's machine and fails it
under CI=true."""
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import xvfbapp  # noqa: E402

ATOM = b"ZV_HARNESS_CHECK_ATOM"


def x11():
    lib = ctypes.CDLL("libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def opens(display, authority):
    """Whether a client with that authority file opens the display."""
    env = dict(os.environ, DISPLAY=display, XAUTHORITY=authority)
    code = "import ctypes,sys;l=ctypes.CDLL('libX11.so.6');l.XOpenDisplay.restype=ctypes.c_void_p;" \
           "sys.exit(0 if l.XOpenDisplay(None) else 1)"
    return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True).returncode == 0


def socket_inode(number):
    """Which file a display's socket is: its inode and the time it was made
    (a list, as JSON keeps it), or None. The inode alone does not tell: a
    file system hands a freed inode to the next file made, and another
    check's server may make the next socket of the same number."""
    try:
        st = os.stat("/tmp/.X11-unix/X%s" % number)
        return [st.st_ino, st.st_ctime_ns]
    except OSError:
        return None


def inner(report, mode):
    """The check itself, on the harness's display: reports where it runs, then
    behaves as MODE asks."""
    lib = x11()
    first = lib.XOpenDisplay(None)
    made = lib.XInternAtom(first, ATOM, 0) if first else 0
    if first:
        lib.XCloseDisplay(first)
    time.sleep(0.3)  # a reset would run now, the last client having left
    second = lib.XOpenDisplay(None)
    kept = lib.XInternAtom(second, ATOM, 1) if second else 0
    if second:
        lib.XCloseDisplay(second)
    # A folder of the check's own, which the check removes however it is ended.
    own = tempfile.TemporaryDirectory(prefix="zvharness-check-")
    with open(report + ".tmp", "w") as f:
        json.dump({"display": os.environ["DISPLAY"], "authority": os.environ["XAUTHORITY"],
                   "server": int(os.environ["ZV_XVFB_SERVER_PID"]), "opened": bool(first and second),
                   "atom kept": bool(made) and kept == made, "own": own.name,
                   "socket": socket_inode(os.environ["DISPLAY"].lstrip(":"))}, f)
    os.rename(report + ".tmp", report)
    if mode == "wait":
        # Stays until the other check has reported too, so both servers run at once.
        other = report[:-1] + ("b" if report.endswith("a") else "a")
        deadline = time.monotonic() + 60
        while not os.path.exists(other) and time.monotonic() < deadline:
            time.sleep(0.05)
        while os.path.exists(report + ".hold") and time.monotonic() < deadline:
            time.sleep(0.05)
    elif mode == "hang":
        time.sleep(600)
    elif mode == "fail":
        sys.exit(3)


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie is an ended process not yet reaped by its parent.
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0] != "Z"


def lock_holder(number):
    """The process id in a display's lock file, or None."""
    try:
        with open("/tmp/.X%s-lock" % number) as f:
            return int(f.read().strip() or 0)
    except (OSError, ValueError):
        return None


def left_behind(info):
    """What of a check's server is still there."""
    number = info["display"].lstrip(":")
    left = []
    deadline = time.monotonic() + 20
    while alive(info["server"]) and time.monotonic() < deadline:
        time.sleep(0.05)
    if alive(info["server"]):
        left.append("its Xvfb (pid %d)" % info["server"])

    def own_files():
        holder = lock_holder(number)
        mine = ["/tmp/.X%s-lock" % number] if holder == info["server"] else []
        # Another check's server may take the number as soon as this one has
        # ended, with a socket of its own (which may even reuse the inode, and
        # whose lock may already be gone again if that server was killed):
        # only the same socket file, with no other live server's lock, is ours.
        other = holder and holder != info["server"] and alive(holder)
        if not other and info["socket"] is not None and socket_inode(number) == info["socket"]:
            mine.append("/tmp/.X11-unix/X%s" % number)
        return mine

    deadline = time.monotonic() + 5
    while own_files() and time.monotonic() < deadline:
        time.sleep(0.1)
    left += own_files()
    for folder in (os.path.dirname(info["authority"]), info["own"]):
        if os.path.exists(folder):
            left.append(folder)
    return left


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        xvfbapp.start("xvfb_harness_check", ["Xvfb", "xauth"], screen="320x240x24")
        inner(sys.argv[2], sys.argv[3])
        return 0
    for tool in ("Xvfb", "xauth"):
        if not shutil.which(tool):
            print("xvfb_harness_check: %s is not installed (tools/setup installs it)" % tool)
            return 1 if os.environ.get("CI") == "true" else 77
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvharness-") as work:
        def harness(tag, mode, env=None):
            return subprocess.Popen([sys.executable, __file__, "--inner", os.path.join(work, tag), mode],
                                    env=dict(os.environ, **(env or {})), stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True)

        def report(tag, proc):
            path = os.path.join(work, tag)
            deadline = time.monotonic() + 60
            while not os.path.exists(path):
                if proc.poll() is not None or time.monotonic() > deadline:
                    failures.append("check %s reported nothing: %s" % (tag, proc.communicate()[0]))
                    return None
                time.sleep(0.05)
            with open(path) as f:
                return json.load(f)

        # Two at once, both running until both have reported.
        for tag in ("1a", "1b"):
            open(os.path.join(work, tag + ".hold"), "w").close()
        both = {tag: harness(tag, "wait") for tag in ("1a", "1b")}
        infos = {tag: report(tag, proc) for tag, proc in both.items()}
        if all(infos.values()):
            a, b = infos["1a"], infos["1b"]
            if a["display"] == b["display"]:
                failures.append("two checks started together share display %s" % a["display"])
            for tag, info in infos.items():
                if not info["opened"]:
                    failures.append("check %s could not open its display %s" % (tag, info["display"]))
                if not info["atom kept"]:
                    failures.append("check %s: the server reset when a client left" % tag)
            if a["display"] != b["display"] and opens(a["display"], b["authority"]):
                failures.append("check 1b's authority opens check 1a's display")
            if not opens(a["display"], a["authority"]):
                failures.append("check 1a's authority does not open its display from outside the check")
        for tag in ("1a", "1b"):
            os.remove(os.path.join(work, tag + ".hold"))
        for tag, proc in both.items():
            out = proc.communicate(timeout=120)[0]
            if proc.returncode != 0:
                failures.append("check %s ended with %d: %s" % (tag, proc.returncode, out))
            if infos[tag]:
                failures += ["check %s left %s" % (tag, what) for what in left_behind(infos[tag])]

        # A failing check, one that overruns its bound, one whose harness is ended by SIGTERM; what the
        # harness says (an overrun names the machine's load, to tell a starved check from a hung one).
        cases = [("2", "fail", {}, None, 3, ""),
                 ("3", "hang", {"ZV_XVFB_CHECK_SECONDS": "3"}, None, 1, "did not end within 3 s\n(load average "),
                 ("4", "hang", {}, signal.SIGTERM, 1, "ended by signal %d" % signal.SIGTERM)]
        for tag, mode, env, sig, expected, said in cases:
            proc = harness(tag, mode, env)
            info = report(tag, proc)
            if sig is not None:
                proc.send_signal(sig)
            try:
                out = proc.communicate(timeout=120)[0]
            except subprocess.TimeoutExpired:
                proc.kill()
                out = proc.communicate()[0]
                failures.append("check %s (%s) did not end" % (tag, mode))
            if proc.returncode != expected:
                failures.append("check %s (%s%s) ended with %s, not %d: %s" % (
                    tag, mode, ", SIGTERM" if sig else "", proc.returncode, expected, out))
            if said not in out:
                failures.append("check %s (%s) did not say %r: %s" % (tag, mode, said, out))
            if info:
                failures += ["check %s (%s) left %s" % (tag, mode, what) for what in left_behind(info)]
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("two checks on two displays, no reset, nothing left after a pass, a failure, an overrun or SIGTERM")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
