"""The window checks' common part: zelvane-app under Xvfb, driven by xdotool.

Every wait has its own bound (WAIT_SECONDS): a line the program does not log
in time, a window that does not appear, a tool that does not answer fail the
check with a message naming what was waited for, instead of sitting until
CTest's time limit. Input is sent only after the program has logged its
first drawn frame (--log prints "window: first frame drawn" then): the window
is mapped and its event loop runs, so no click lands before it can be taken.
That line is not one of the program's log lines (App.lines leaves it out).

    sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport")); import xvfbapp
    xvfbapp.start("xvfb_check", ["Xvfb", "xdotool", "xauth"])
    app = xvfbapp.App([program, "--title", title, "--log"], title)
    window = app.window()          # after the first frame
    xvfbapp.xdo("mousemove", "--window", window, 40, 40, "click", 1)
    app.wait_for("b ended")
    status = app.stop()
"""
import atexit
import os
import queue
import shutil
import signal
import subprocess
import sys
import threading
import time

import zvtools
from zvtools import app_program, host_program  # noqa: F401 (the checks' --app and --zelvane)

# The bound of every single wait. A step takes well under a second on an idle
# machine; a loaded machine under the sanitizer builds takes a few seconds.
WAIT_SECONDS = 60
FIRST_FRAME = "window: first frame drawn"
_running = []


class Failure(SystemExit):
    """Ends the check with its message (exit status 1), which names the machine's load: a bound that ran out
    on a machine with many times more work than cores is told apart from a program that hung."""

    def __init__(self, message):
        super().__init__("FAIL: %s\n(load average %.1f on %d cores)" % (message, os.getloadavg()[0],
                                                                         os.cpu_count() or 0))


def start(name, tools, screen="1280x1024x24"):
    """Fails (under CI=true) or skips (exit 77) when a tool is missing, and
    runs the calling script again on an X server of its own (Xvfb, on a
    screen of that size and depth) unless it already runs on one."""
    needed = ["Xvfb" if tool == "Xvfb" else tool for tool in tools]
    for tool in needed + [t for t in ("Xvfb", "xauth") if t not in needed]:
        if not shutil.which(tool):
            message = "%s: %s is not installed (tools/setup installs it)" % (name, tool)
            if os.environ.get("CI") == "true":
                print(message)
                sys.exit(1)
            print(message + "; skipped")
            sys.exit(77)
    if os.environ.get("ZV_XVFB_INSIDE") != "1":
        sys.exit(_run_on_own_display(name, screen))


# A whole check's bound, under the checks' CTest TIMEOUT (300 s): a check that
# overruns is ended here, so that its server is ended and its files removed
# instead of being killed with the rest by CTest. ZV_XVFB_CHECK_SECONDS
# shortens it (the harness's own check).
CHECK_SECONDS = 270


def _die_with_parent():
    """In a child before exec: the kernel sends it SIGTERM when this process
    ends, however it ends (a server or check never outlives its harness)."""
    import ctypes
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _end(proc, group=False):
    """Ends proc, SIGTERM first, then SIGKILL after a bound. A check is ended
    with its whole process group, SIGINT first: the check's Python then
    unwinds (its temporary folders go, its programs are stopped) and the
    windowed host takes SIGINT as a termination."""
    if proc.poll() is not None:
        return
    try:
        if group:
            os.killpg(proc.pid, signal.SIGINT)
        else:
            proc.terminate()
        proc.wait(timeout=10)
    except (subprocess.TimeoutExpired, ProcessLookupError):
        try:
            if group:
                os.killpg(proc.pid, signal.SIGKILL)
            else:
                proc.kill()
        except ProcessLookupError:
            pass
        proc.wait()


def _run_on_own_display(name, screen):
    """Starts an X server that picks a free display number itself (-displayfd:
    it binds the first free one and writes its number back, so two checks
    starting together never take the same), with a cookie in an authority
    file of this check's own, runs the check on it and ends the server when
    the check ends, on a failure, a signal or an overrun too. The check's exit
    status."""
    import secrets
    import select
    import tempfile
    folder = tempfile.mkdtemp(prefix="zvxvfb-")
    server_auth = os.path.join(folder, "server.auth")
    client_auth = os.path.join(folder, "client.auth")
    server = check = None
    ended_by = []

    def on_signal(number, frame):
        ended_by.append(number)
        raise Failure("%s: ended by signal %d" % (name, number))

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)
    try:
        cookie = secrets.token_hex(16)
        # The server takes every cookie of its authority file whatever display
        # an entry names; the clients' file names the display it got. It runs
        # with -noreset: a server resets when its last client leaves, and a
        # program that opens the display again at that moment (the windowed
        # host asks a hidden window for the density, closes, then opens its
        # window) is refused without a word ("x11 not available").
        run(["xauth", "-q", "-f", server_auth, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie])
        with open(os.path.join(folder, "xvfb.log"), "w") as log:
            read_end, write_end = os.pipe()
            try:
                server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-auth", server_auth, "-noreset",
                                           "-screen", "0", screen, "-nolisten", "tcp"],
                                          pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=log,
                                          stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
            finally:
                os.close(write_end)
            said = b""
            deadline = time.monotonic() + WAIT_SECONDS
            while not said.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise Failure("%s: Xvfb gave no display number within %d s" % (name, WAIT_SECONDS))
                got = os.read(read_end, 32)
                if not got:
                    break
                said += got
            os.close(read_end)
        display = said.decode("ascii", "replace").strip()
        if not display.isdigit():
            with open(os.path.join(folder, "xvfb.log")) as log:
                raise Failure("%s: Xvfb did not start: %s" % (name, log.read()[-2000:]))
        run(["xauth", "-q", "-f", client_auth, "add", ":" + display, "MIT-MAGIC-COOKIE-1", cookie])
        env = dict(os.environ, ZV_XVFB_INSIDE="1", SDL_VIDEODRIVER="x11", DISPLAY=":" + display,
                   XAUTHORITY=client_auth, ZV_XVFB_SERVER_PID=str(server.pid))
        check = subprocess.Popen([sys.executable] + sys.argv, env=env, start_new_session=True,
                                 preexec_fn=_die_with_parent)
        bound = os.environ.get("ZV_XVFB_CHECK_SECONDS", "")
        bound = int(bound) if bound.isdigit() else CHECK_SECONDS
        try:
            return check.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %d s" % (name, bound))
    except Failure as failure:
        print(failure.code, flush=True)
        return 1
    finally:
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)
        if check is not None:
            _end(check, group=True)
        if server is not None:
            _end(server)
        shutil.rmtree(folder, ignore_errors=True)


def run(cmd, **kw):
    """The output of cmd, which must succeed within the bound."""
    try:
        return subprocess.run(cmd, check=True, capture_output=True, text=True, timeout=WAIT_SECONDS, **kw).stdout
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end within %d s" % (" ".join(map(str, cmd)), WAIT_SECONDS))
    except subprocess.CalledProcessError as e:
        raise Failure("%s ended with status %d: %s%s%s" % (" ".join(map(str, cmd)), e.returncode, e.stdout, e.stderr,
                                                           _ended_apps()))


def _ended_apps():
    """What a program of the check that has already ended wrote (a tool that
    fails on its window most often means that the program has gone)."""
    said = ""
    for app in _running:
        status = app.proc.poll()
        if status is not None and not app.stopped:
            said += "\nzelvane-app had ended with status %d; the last lines it logged:\n%s\nits error output:\n%s" % (
                status, "\n".join(app.lines[-10:]), app.errors()[:8000])
    return said


def xdo(*args):
    return run(["xdotool"] + [str(a) for a in args]).strip()


def find_window(name):
    """The id of the first window whose name matches the pattern name."""
    return xdo("search", "--sync", "--name", name).split()[0]


def close_window(window):
    """Asks the window to close as a window manager's close button does: the
    WM_DELETE_WINDOW message of the window-manager protocol (Xvfb runs
    without a window manager, and xdotool's windowclose destroys the window
    instead)."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    # Xlib's own handler would end this process on an error (a window gone).
    errors = []
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    handler = handler_type(lambda display, event: errors.append(1) or 0)
    x11.XSetErrorHandler.argtypes = [handler_type]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display to close the window")
    x11.XSetErrorHandler(handler)
    try:
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event)):
            raise Failure("the close message did not reach window %s" % window)
        x11.XSync(display, 0)
        if errors:
            raise Failure("window %s could not be sent the close message (it has gone)" % window)
    finally:
        x11.XCloseDisplay(display)


def status_mb(pid, field="VmRSS"):
    """A size field of /proc/PID/status (VmRSS, the resident set; VmHWM, its peak) in MB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    raise Failure("/proc/%d/status has no %s" % (pid, field))


def heap_is_the_address_checkers(program):
    """Whether PROGRAM is built with the address checker, whose heap keeps what is freed in quarantine (its
    resident set says little of what the program gives back)."""
    import mmap
    with open(program, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        return m.find(b"__asan_init") >= 0


def same_picture(imgdiff, window, shot, reference, tries=50):
    """Takes the window's picture until it equals the reference (tools/imgdiff
    --exact), a bounded number of times: the window is drawn on its next
    frame. The last comparison's result."""
    result = None
    for _ in range(tries):
        run(["import", "-window", window, shot])
        result = zvtools.imgdiff(imgdiff, ["--exact", shot, reference])
        if result.returncode == 0:
            break
        time.sleep(0.1)
    return result


def _stop_all():
    for app in list(_running):
        if app.proc.poll() is None:
            app.proc.kill()
            app.proc.wait()


atexit.register(_stop_all)


class App:
    """zelvane-app with its log lines (stdout) read as they come."""

    def __init__(self, cmd, title, env=None):
        self.title = title
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        _running.append(self)
        self.lines = []
        self.drawn = False
        self.stopped = False
        self._queue = queue.Queue()
        self._errors = []
        threading.Thread(target=self._read, daemon=True).start()
        self._error_reader = threading.Thread(target=self._read_errors, daemon=True)
        self._error_reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self._queue.put(line.rstrip("\n"))
        self._queue.put(None)

    def _read_errors(self):
        for line in self.proc.stderr:
            self._errors.append(line)

    def errors(self):
        """What the program wrote on its error output (all of it once it has ended)."""
        if self.proc.poll() is not None:
            self._error_reader.join(timeout=WAIT_SECONDS)
        return "".join(self._errors)

    def _fail(self, what):
        if self.proc.poll() is None:
            self.proc.kill()
        try:
            self.proc.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            pass
        tail = "\n".join(self.lines[-10:])
        raise Failure("%s\nthe last lines zelvane-app logged:\n%s\nits error output:\n%s" % (what, tail, self.errors()))

    def _next(self, deadline, what):
        """The next log line, or None when the program has ended."""
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                self._fail("zelvane-app did not log %s within %d s" % (what, WAIT_SECONDS))
            try:
                line = self._queue.get(timeout=left)
            except queue.Empty:
                continue
            if line == FIRST_FRAME:
                self.drawn = True
                if what == "its first frame":
                    return line
                continue
            if line is not None:
                self.lines.append(line)
            return line

    def wait_until(self, matches, what):
        """The lines read up to and including the first for which matches is
        true; fails when none comes within the bound."""
        deadline = time.monotonic() + WAIT_SECONDS
        got = []
        while True:
            line = self._next(deadline, what)
            if line is None:
                self._fail("zelvane-app ended before logging %s" % what)
            got.append(line)
            if matches(line):
                return got

    def wait_briefly(self, matches, seconds):
        """The lines read up to and including the first for which matches is
        true, if it comes within SECONDS; else None, and the program goes on
        (for input that a busy program may have taken before it was ready,
        sent again until its echo arrives)."""
        deadline = time.monotonic() + seconds
        got = []
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self._queue.get(timeout=left)
            except queue.Empty:
                return None
            if line == FIRST_FRAME:
                self.drawn = True
                continue
            if line is None:
                self._fail("zelvane-app ended while its echo was awaited")
            self.lines.append(line)
            got.append(line)
            if matches(line):
                return got

    def wait_for(self, text):
        """The lines read up to and including the first that contains text."""
        return self.wait_until(lambda line: text in line, "a line containing %r" % text)

    def window(self):
        """The id of the main window, once it has shown its first frame (then
        input sent to it is taken)."""
        if not self.drawn:
            deadline = time.monotonic() + WAIT_SECONDS
            while not self.drawn:
                if self._next(deadline, "its first frame") is None:
                    self._fail("zelvane-app ended before drawing its first frame")
        return find_window(self.title)

    def stop(self, close=None):
        """Ends the program with SIGTERM, or by closing its window CLOSE (an X window id) as a window manager
        would; its exit status (1 when it named threads still running at exit), its log read to the end."""
        self.stopped = True
        if close is None:
            self.proc.send_signal(signal.SIGTERM)
        else:
            close_window(close)
        try:
            status = self.proc.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self._fail("zelvane-app did not end within %d s of SIGTERM" % WAIT_SECONDS)
        deadline = time.monotonic() + WAIT_SECONDS
        while self._next(deadline, "the end of its output") is not None:
            pass
        # A thread left running as the program returned (it names them) is a
        # fault of its ending even when the exit status is 0.
        if status == 0 and "still running at exit" in self.errors():
            return 1
        return status


def home_with_document(path, fixture):
    """Makes path a new application folder whose Documents holds a copy of fixture; returns the copy's
    file URL (what the checks hand to app-run's launch and the window's --url)."""
    os.makedirs(os.path.join(path, "Documents"))
    copy = os.path.join(path, "Documents", os.path.basename(fixture))
    shutil.copyfile(fixture, copy)
    return "file://" + copy


def document_shows_as_app_run(name, fixture, viewer, what, argv=None):
    """The check of a document handed to the suite's window by URL: app-run opens FIXTURE (copied into a
    new application folder's Documents) and takes a snapshot once VIEWER logs its load; zelvane-app
    (--url, --log) opens a copy the same way under Xvfb; the window's picture must equal the snapshot
    and the viewer's lines from the URL's arrival to the load must equal app-run's (the folder written
    HOME; the progress dialog's steps and the end of the slide, which the wall clock places among them,
    left out). NAME names the check, WHAT the document in messages ("workbook"). Parses --app,
    --zelvane and --imgdiff from ARGV and ends the process with the check's status."""
    import argparse
    import re
    import tempfile
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=app_program)
    parser.add_argument("--zelvane", required=True, type=host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args(argv)
    start(name + "_xvfb_check", ["Xvfb", "xdotool", "import", "xauth"])
    loaded = "viewer: %s loaded" % viewer

    def viewer_lines(lines, home):
        first = next(i for i, l in enumerate(lines) if l.startswith("url: "))
        last = next(i for i, l in enumerate(lines) if l.startswith(loaded))
        return [l.replace(home, "HOME") for l in lines[first:last + 1]
                if not re.match(r'progress "Loading\.\.\." [1-9][0-9]? |viewer: slid in$', l)]

    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfb%s-" % name) as work:
        headless = os.path.join(work, "headless")
        url = home_with_document(headless, fixture)
        script = os.path.join(work, "open.txt")
        with open(script, "w") as f:
            f.write('launch "%s"\ntick 1\nsnapshot %s\n' % (url, name))
        out = os.path.join(work, "out")
        expected = run([args.zelvane, "app-run", script, "--home", headless, "--out", out])
        reference = os.path.join(out, name + ".png")

        windowed = os.path.join(work, "windowed")
        url = home_with_document(windowed, fixture)
        env = dict(os.environ, ZELVANE_HOME=windowed)
        title = "zelvane-xvfb-%s-%d" % (name, os.getpid())
        app = App([args.app, "--url", url, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith(loaded), "the %s's load" % what)
        window = app.window()
        same = same_picture(args.imgdiff, window, os.path.join(work, "shot.png"), reference)
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if same.returncode != 0:
            failures.append("the window's picture differs from app-run's snapshot: %s%s" % (same.stdout, same.stderr))
        ours = viewer_lines(app.lines, windowed)
        theirs = viewer_lines(expected.splitlines(), headless)
        if ours != theirs:
            failures.append("the viewer's logs differ\n--- zelvane-app\n%s\n--- app-run\n%s" % ("\n".join(ours),
                                                                                           "\n".join(theirs)))
        if not failures:
            print("the open %s's window and %d viewer lines equal app-run's" % (what, len(ours)))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)
