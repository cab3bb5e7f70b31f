"""Test support for the project's Python checks and fixture scripts.

The same rules as the C++ tests' TestTools.h: a missing outside tool skips a
check on a developer's machine and fails it under CI=true, and LibreOffice is
run one way only: headless, a private profile per call, --norestore, a time
limit, on a copy of its input so no lock file lands beside a committed file.
Two ways in: run_soffice/convert for one command line, office() for a
LibreOffice driven over python3-uno. Both give a start-up that fails
(a busy machine, a new profile's first start) one more try.

Import it from a script with:
    sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport")); import zvtools
"""
import fcntl
import functools
import importlib
import importlib.util
import itertools
import os
import re
import runpy
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# How long a LibreOffice that was started may take to answer over its pipe: a
# new profile's first start on a busy machine under sanitizer builds takes
# well over the few seconds it takes on an idle one.
OFFICE_START_SECONDS = 120

# A registry setting (for registry=) that keeps the page preview out of a
# saved file's summary information, so that a fixture made twice is the same.
NO_THUMBNAIL = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse">\
<value>false</value></prop></item>
</oor:items>
"""


def host_program(path):
    """The command-line host a check runs: the one named by ZV_HOST_PROGRAM
    when it is set (tools/test --release: the release program instead of the
    test build's), else path. For argparse's type=."""
    return os.path.abspath(os.environ.get("ZV_HOST_PROGRAM") or path)


def app_program(path):
    """The windowed host a check runs: ZV_APP_PROGRAM's when it is set (the
    release stage's), else path. For argparse's type=."""
    return os.path.abspath(os.environ.get("ZV_APP_PROGRAM") or path)


def column_name(index):
    """A sheet column's letters from its index counted from 0 (0: A, 26: AA)."""
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


class ToolMissing(Exception):
    """Raised by require_tool on a developer's machine; a test runner treats it as a skip."""


def under_ci():
    return os.environ.get("CI") == "true"


def have_tool(tool):
    if tool.startswith("python3-"):
        module = tool[len("python3-"):]
        if module == "msoffcrypto-tool":
            module = "msoffcrypto"
        try:
            importlib.import_module(module)
            return True
        except ImportError:
            return False
    return shutil.which(tool) is not None


def require_tool(tool):
    """Returns when tool is there; otherwise fails under CI, or raises ToolMissing (a skip). A run that
    leaves LibreOffice out (ZV_NO_LIBREOFFICE=1, the C++ tests skip what requires it) fails a script that
    would run it."""
    if tool in ("soffice", "python3-uno") and os.environ.get("ZV_NO_LIBREOFFICE") == "1":
        sys.exit("FAIL: LibreOffice is left out of this run (ZV_NO_LIBREOFFICE=1): the test must require "
                 "soffice before it runs this script")
    if have_tool(tool):
        return
    message = f"{tool} is not installed (tools/setup installs it)"
    if under_ci():
        sys.exit("FAIL: " + message)
    raise ToolMissing(message)


# Document locking off: the offices of checks running side by side open the
# same committed fixtures, and LibreOffice refuses (returns no document) a file
# another office holds a lock file for. The checks only read their sources.
NO_DOCUMENT_LOCKS = """<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse">\
<value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentOOoLockFile" oor:op="fuse">\
<value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentSystemFileLocking" oor:op="fuse">\
<value>false</value></prop></item>
"""


@functools.lru_cache(maxsize=None)
def _installed_office_version():
    """The installed LibreOffice's major.minor version ("7.4"), as its registry states it; "" when it
    cannot be read."""
    soffice = shutil.which("soffice")
    if soffice is None:
        return ""
    registry = os.path.join(os.path.dirname(os.path.realpath(soffice)), "..", "share", "registry", "main.xcd")
    try:
        with open(registry, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return ""
    found = re.search(r'<prop oor:name="ooSetupVersion">\s*<value>(\d+\.\d+)</value>', text)
    return found.group(1) if found else ""


def _version_seen():
    """Registry items that record the installed version as already started on the profile. A profile
    without it counts as one that was just upgraded, and LibreOffice then runs its graphics self-test
    (a hundred drawings up to 4096 x 4096 pixels) at every start: headless, nothing ever records the
    version, and that self-test made about four fifths of the processor time of each office start."""
    version = _installed_office_version()
    if not version:
        return ""
    return ('<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse">'
            "<value>%s</value></prop></item>\n" % version)


def soffice_command(profile, registry=None):
    """The start of every soffice command line: headless, --norestore, the private profile folder given.

    The profile's registrymodifications.xcu always turns document locking off and records the installed
    version as seen (_version_seen); registry, when given, is the text of that file with further settings
    (such as "no thumbnail")."""
    text = registry if registry is not None else NO_THUMBNAIL.split("<item")[0] + "</oor:items>\n"
    text = text.replace("</oor:items>", NO_DOCUMENT_LOCKS + _version_seen() + "</oor:items>")
    os.makedirs(os.path.join(profile, "user"), exist_ok=True)
    path = os.path.join(profile, "user", "registrymodifications.xcu")
    if registry is not None or not os.path.exists(path):
        with open(path, "w") as f:
            f.write(text)
    return ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--nolockcheck"]


def _run_soffice_once(args, workdir, timeout, registry, log, shared=None):
    """One soffice command on a new private profile, or on the shared office's profile (shared: that
    profile's folder; the running shared office carries the command out and its profile stays)."""
    profile = shared or tempfile.mkdtemp(prefix="zvtest-lo-profile-")
    try:
        env = dict(os.environ, HOME=profile)
        proc = subprocess.Popen(soffice_command(profile, registry) + list(args), cwd=workdir, env=env,
                                stdout=log, stderr=log, start_new_session=True)
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            _kill_group(proc)
            return 124
    finally:
        if not shared:
            shutil.rmtree(profile, ignore_errors=True)


# The variables that change what an office draws or writes besides its profile: its fonts (fontconfig's),
# its locale and time zone, and LibreOffice's own.
_OFFICE_VARIABLES = ("TZ", "LANG", "LANGUAGE")
_OFFICE_VARIABLE_PREFIXES = ("FONTCONFIG_", "LC_", "SAL_")


def _office_folder(share):
    """The folder, inside the test program's share, of the office that serves callers with this process's
    environment. Tests set variables such as FONTCONFIG_FILE for the programs they run; an office started
    with one test's variables would otherwise serve every later check of the program, whatever each asks
    for, and what a check gets from LibreOffice would depend on which check came first. So each distinct
    set of the variables that matter has an office of its own (most programs need one)."""
    import hashlib
    seen = sorted((name, value) for name, value in os.environ.items()
                  if name in _OFFICE_VARIABLES or name.startswith(_OFFICE_VARIABLE_PREFIXES))
    key = hashlib.sha1(repr(seen).encode("utf-8")).hexdigest()[:12]
    return os.path.join(share, "office-" + key)


def _office_folders(share):
    """Every office folder inside share (for ending them all)."""
    try:
        names = sorted(os.listdir(share))
    except OSError:
        return []
    return [os.path.join(share, name) for name in names if name.startswith("office-")]


def _shared_office_runs():
    """Under a test program (ZV_OFFICE_SHARE set), makes sure the office its checks share (for this
    process's environment) runs and returns its profile folder; None when there is none to share."""
    share = os.environ.get("ZV_OFFICE_SHARE")
    # Whether python3-uno is there, without importing it (see below).
    if not share or importlib.util.find_spec("uno") is None:
        return None
    if "uno" not in sys.modules:
        # A process that has not opened a bridge to an office keeps free of
        # one: python3-uno's bridge now and then crashes the interpreter as it
        # ends (SIGSEGV after the script's whole work), and a script that only
        # converts files (run_soffice, convert) ends through sys.exit. The
        # check runs in a process of its own, which ends past the teardown.
        done = subprocess.run([sys.executable, os.path.abspath(__file__), "shared-office"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        lines = done.stdout.splitlines()
        return lines[-1] if done.returncode == 0 and lines else None
    try:
        _shared_office(share)
        return os.path.join(_office_folder(share), "profile")
    except OfficeStartError:
        return None


def run_soffice(args, workdir, timeout=300, registry=None):
    """Runs soffice headless; its log is workdir/soffice.log. Returns the exit status (124: timed out).

    The command goes to the office the test program's checks share when there is one and no registry
    settings are asked for (they need a profile of their own); otherwise it runs on a new private profile.
    A run that fails is tried once more, on a new private profile."""
    require_tool("soffice")
    with open(os.path.join(workdir, "soffice.log"), "ab") as log:
        shared = _shared_office_runs() if registry is None else None
        status = _run_soffice_once(args, workdir, timeout, registry, log, shared)
        if status != 0:
            log.write(b"zvtools: soffice ended with status %d; trying once more\n" % status)
            log.flush()
            status = _run_soffice_once(args, workdir, timeout, registry, log)
        return status


def _kill_group(proc):
    """Kills a process started with start_new_session=True and everything it started (soffice.bin too)."""
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except OSError:
        pass
    proc.wait()


_pipes = itertools.count()


class OfficeStartError(RuntimeError):
    """LibreOffice did not answer over its pipe, twice."""


def _start_office(profile, log):
    """Starts soffice listening on a pipe of its own; returns (process, component context) once it answers.
    Raises OfficeStartError when it ends first or has not answered within OFFICE_START_SECONDS."""
    import uno
    from com.sun.star.connection import NoConnectException
    pipe = "zvlo%d_%d" % (os.getpid(), next(_pipes))
    proc = subprocess.Popen(soffice_command(profile) + ["--invisible", "--accept=pipe,name=%s;urp;" % pipe],
                            env=dict(os.environ, HOME=profile), stdout=log, stderr=log, start_new_session=True)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + OFFICE_START_SECONDS
    while True:
        if proc.poll() is not None:
            raise OfficeStartError("soffice ended with status %d before it answered" % proc.returncode)
        try:
            return proc, resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            pass
        if time.monotonic() > deadline:
            _kill_group(proc)
            raise OfficeStartError("soffice did not answer within %d s" % OFFICE_START_SECONDS)
        time.sleep(0.2)


def _resolve(pipe):
    """The component context of the office listening on pipe, or None when none answers there."""
    import uno
    from com.sun.star.connection import NoConnectException
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    try:
        return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    except NoConnectException:
        return None
    except Exception:  # an office that is ending (DisposedException) answers no more
        return None


# Whether process group `group` still holds an office started on `profile`: one of its processes has the
# profile's UserInstallation argument. A group recorded in a pid file outlives nothing: once the office has
# ended, the kernel may give its number to another program's process group (pids wrap at 32768 here, and a
# busy machine wraps them in minutes), and a SIGKILL sent to the number would end that program instead.
_GROUP_IS_OFFICE = """
def _group_is_office(group, profile):
    marker = b"\\0-env:UserInstallation=file://" + profile.encode() + b"\\0"
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                if int(f.read().rsplit(")", 1)[1].split()[2]) != group:
                    continue
            with open("/proc/%s/cmdline" % name, "rb") as f:
                if marker in b"\\0" + f.read():
                    return True
        except (OSError, ValueError, IndexError):
            continue
    return False


def _end_office_group(group, profile, why=""):
    if group > 1 and _group_is_office(group, profile):
        try:
            os.killpg(group, signal.SIGKILL)
        except OSError:
            return
        # Said in the office's own log (beside its profile), which a check that lost its bridge prints.
        if why:
            try:
                with open(os.path.join(os.path.dirname(profile), "soffice.log"), "a") as log:
                    log.write("zvtools: office killed: %s\\n" % why)
            except OSError:
                pass
"""
exec(_GROUP_IS_OFFICE)


def _recorded_group(pid_file):
    """The process group a shared office's pid file records, or 0."""
    try:
        with open(pid_file) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return 0


# Ends the process group argv[2] (the shared office on profile argv[3]) once process argv[1] (the test
# program) is gone, and removes the pipe sockets argv[4:] the killed office leaves behind.
_WATCHER = """
import os, signal, sys, time
""" + _GROUP_IS_OFFICE + """
owner, group, profile = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
while True:
    try:
        os.kill(owner, 0)
    except ProcessLookupError:
        break
    except OSError:
        pass
    time.sleep(1)
_end_office_group(group, profile, "its test program has ended")
for path in sys.argv[4:]:
    try:
        os.unlink(path)
    except OSError:
        pass
"""


def _office_pipes(pipe, profile):
    """The sockets an office started on profile and listening on pipe makes in /tmp: its --accept pipe and
    the pipe later soffice runs on the same profile hand their command lines to (named after the MD5 digest of
    the UTF-16 profile URL). An office ended by SIGKILL leaves both behind; whoever kills it removes them."""
    import hashlib
    uid = os.getuid()
    # Each byte of the digest in hexadecimal without a leading zero, as LibreOffice names it.
    ipc = "".join("%x" % byte for byte in hashlib.md5(("file://" + profile).encode("utf-16-le")).digest())
    return ["/tmp/OSL_PIPE_%d_%s" % (uid, pipe), "/tmp/OSL_PIPE_%d_SingleOfficeIPC_%s" % (uid, ipc)]


def _keep_open(ctx):
    """Opens a hidden empty text document that stays open in the shared office: an office with no document
    ends after carrying out a command line given to soffice on its profile (run_soffice, the C++ tests'
    runLibreOffice), and the next check would have to start it again."""
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, (hidden,))


def _copy_initialised_profile(profile):
    """Makes profile a copy of the test profile this build folder keeps initialised (ZV_OFFICE_TEMPLATE,
    named by the test program): a first start on a new profile sets it up (registry layers, extension
    registrations, font caches) at about twice the processor time of a start on a set-up one. The copy
    keeps the offices of side-by-side checks apart. The template is made once per installed version,
    under a lock, by starting and ending an office on it. Returns False (profile left to be made new) when
    there is no template to copy."""
    template = os.environ.get("ZV_OFFICE_TEMPLATE", "")
    version = _installed_office_version()
    if not template.startswith("/") or not version:
        return False
    ready = os.path.join(template, version)
    try:
        if not os.path.isfile(os.path.join(ready, "user", "registrymodifications.xcu")):
            os.makedirs(template, mode=0o700, exist_ok=True)
            with open(os.path.join(template, "lock"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                if not os.path.isdir(ready):
                    _make_initialised_profile(template, ready)
        shutil.copytree(ready, profile, symlinks=True)
        return True
    except (OSError, OfficeStartError):
        shutil.rmtree(profile, ignore_errors=True)
        return False


def _make_initialised_profile(template, ready):
    """Starts and ends an office on a new profile inside template and moves it to ready (one rename, so a
    profile half made is never copied)."""
    work = tempfile.mkdtemp(prefix="making-", dir=template)
    try:
        with open(os.path.join(template, "soffice.log"), "ab") as log:
            proc, ctx = _start_office(work, log)
            try:
                ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx).terminate()
            except Exception:
                pass  # it may have ended already (DisposedException)
            try:
                proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                _kill_group(proc)
                raise OfficeStartError("the office making the test profile did not end")
        for pipe in _office_pipes("", work)[1:]:
            try:
                os.unlink(pipe)
            except OSError:
                pass
        os.rename(work, ready)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def _office_alive(pid_file, profile):
    """Whether the process group recorded in pid_file (a shared office on profile) still runs."""
    group = _recorded_group(pid_file)
    try:
        with open("/proc/%d/stat" % group) as f:
            # The state follows the name in parentheses; an ended leader not yet waited for is a zombie.
            if f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X"):
                return False
    except (OSError, ValueError, IndexError):
        return False
    return _group_is_office(group, profile)


def _shared_office(share):
    """The office shared by the checks of one test program: share is its folder (ZV_OFFICE_SHARE, named by
    the program, which ends the office and removes the folder when it ends). Connects to the office when it
    runs; otherwise (first use, or the last one died) starts one there, on a profile inside the folder, with
    a watcher that ends it when the program (ZV_OFFICE_OWNER) is gone. Returns its component context.

    The context is not kept between calls: a bridge still open when the interpreter ends may crash it."""
    folder = _office_folder(share)
    pipe = "zvshare_" + os.path.basename(share.rstrip("/")) + "_" + os.path.basename(folder)[len("office-"):]
    pid_file = os.path.join(folder, "pid")
    ctx = _resolve(pipe)
    # An office that runs but did not answer at once is asked again for a while before it counts as
    # silent and is started anew: a new bridge opened while the process's last one to the office was
    # being let go failed now and then, and the office was killed and started again.
    deadline = time.monotonic() + 20
    profile = os.path.join(folder, "profile")
    while ctx is None and _office_alive(pid_file, profile) and time.monotonic() < deadline:
        time.sleep(0.2)
        ctx = _resolve(pipe)
    if ctx is not None:
        return ctx
    _make_share(share)
    os.makedirs(folder, mode=0o700, exist_ok=True)
    for attempt in (1, 2):
        # What a dead or silent office left behind goes first.
        _end_office_group(_recorded_group(pid_file), profile, "it did not answer over its pipe for 20 s")
        shutil.rmtree(profile, ignore_errors=True)
        _copy_initialised_profile(profile)
        # The office's own temporary files go inside the folder, which goes when the program ends.
        office_tmp = os.path.join(folder, "tmp")
        os.makedirs(office_tmp, mode=0o700, exist_ok=True)
        pipes = _office_pipes(pipe, profile)
        with open(os.path.join(folder, "pipes"), "w") as f:
            f.write("".join(path + "\n" for path in pipes))
        with open(os.path.join(folder, "soffice.log"), "ab") as log:
            # Output to the log, never to the caller's pipes: the office outlives this script, and a test
            # that reads the script's output waits for every writer of it to end.
            proc = subprocess.Popen(soffice_command(profile) + ["--invisible", "--accept=pipe,name=%s;urp;" % pipe],
                                    env=dict(os.environ, HOME=profile, TMPDIR=office_tmp),
                                    stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=log, start_new_session=True)
        with open(pid_file, "w") as f:
            f.write("%d\n" % proc.pid)
        owner = os.environ.get("ZV_OFFICE_OWNER", "")
        if owner.isdigit():
            subprocess.Popen([sys.executable, "-c", _WATCHER, owner, str(proc.pid), profile] + pipes,
                             stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + OFFICE_START_SECONDS
        while proc.poll() is None and time.monotonic() < deadline:
            ctx = _resolve(pipe)
            if ctx is not None:
                _keep_open(ctx)
                return ctx
            time.sleep(0.2)
        if proc.poll() is None:
            _kill_group(proc)
        else:
            # The leader has been waited for, so its number is free: only a group still holding the office
            # is ended.
            _end_office_group(proc.pid, profile)
        if attempt == 1:
            print("zvtools: the shared soffice did not answer; trying once more", file=sys.stderr)
    raise OfficeStartError("the shared soffice did not answer within %d s, twice" % OFFICE_START_SECONDS)


_told = set()


def _tell_shared_office_state(share):
    """Tells on standard error whether the shared office still runs, the machine's load and the end of the
    office's log, for a check whose work with the office failed: a bridge the office closed mid-work
    (DisposedException) is told apart as a crash, a kill (zvtools writes why in the log) or a live office,
    and the log goes with the share folder when the test program ends."""
    if share in _told:
        return
    _told.add(share)
    folder = _office_folder(share)
    alive = _office_alive(os.path.join(folder, "pid"), os.path.join(folder, "profile"))
    try:
        with open(os.path.join(folder, "soffice.log"), "rb") as f:
            f.seek(0, os.SEEK_END)
            f.seek(max(0, f.tell() - 3000))
            tail = f.read().decode("utf-8", "replace")
    except OSError:
        tail = "(no log)\n"
    print("zvtools: the shared office %s (load average %.1f on %d cores); the end of its log:\n%s"
          % ("still runs" if alive else "has ended", os.getloadavg()[0], os.cpu_count() or 0, tail),
          file=sys.stderr, end="" if tail.endswith("\n") else "\n")


# The two office managers are classes, not contextlib generators: a
# generator-based manager sets __traceback__ on an exception raised in its
# block by plain attribute assignment, which a UNO exception (its attributes
# are those of its UNO value) hands to pyuno to convert; pyuno cannot, and the
# caller gets "Couldn't convert <traceback object> to a UNO type" in place of
# the office's own exception (a disposed bridge, an illegal argument).
class office_context:
    """LibreOffice on a profile of its own, driven over python3-uno: `with office_context() as ctx` gives its
    component context.

    Under a test program (ZV_OFFICE_SHARE set) the office is the one the program's checks share: connected
    to, or started on first use, and left running on leaving (a script closes the documents it opened).
    Otherwise a start that fails is tried once more on a new profile; on leaving, LibreOffice is asked to
    end, waited for (killed with everything it started after 30 s) and its profile removed. log: an open
    binary file for soffice's output (default: inherited). An exception raised in the block reaches the
    caller as it was raised."""

    def __init__(self, prefix="zvtest-lo-profile-", log=None):
        self.prefix = prefix
        self.log = log
        self.proc = self.ctx = self.profile = self.share = None

    def __enter__(self):
        require_tool("soffice")
        require_tool("python3-uno")
        share = os.environ.get("ZV_OFFICE_SHARE")
        if share:
            self.share = share
            return _shared_office(share)
        for attempt in (1, 2):
            self.profile = tempfile.mkdtemp(prefix=self.prefix)
            try:
                self.proc, self.ctx = _start_office(self.profile, self.log)
                return self.ctx
            except OfficeStartError as e:
                shutil.rmtree(self.profile, ignore_errors=True)
                self.profile = None
                if attempt == 2:
                    raise
                print("zvtools: %s; trying once more" % e, file=sys.stderr)

    def __exit__(self, *exception):
        if exception[0] not in (None, GeneratorExit) and self.share is not None:
            _tell_shared_office_state(self.share)
        if self.ctx is not None:
            try:
                self.ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx).terminate()
            except Exception:
                pass  # it may have ended already (DisposedException)
        if self.proc is not None:
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                _kill_group(self.proc)
        if self.profile is not None:
            shutil.rmtree(self.profile, ignore_errors=True)
        return False


class office(office_context):
    """As office_context, giving LibreOffice's desktop (com.sun.star.frame.Desktop)."""

    def __enter__(self):
        ctx = super().__enter__()
        return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)


def prop(name, value):
    """A com.sun.star.beans.PropertyValue of that name and value (for loading and storing documents)."""
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def each_document(paths, prefix="zvtest-lo-docs-"):
    """Yields (path, document) for each path in turn: one LibreOffice opens a private copy of each in a
    hidden window (load_component); a document is closed when the caller takes the next, and the copies
    and the office's output go when the loop ends."""
    import uno
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        with open(os.path.join(work, "soffice.log"), "wb") as log, office(log=log) as desktop:
            for i, path in enumerate(paths):
                copy = os.path.join(work, "%d-%s" % (i, os.path.basename(path)))
                shutil.copyfile(path, copy)
                doc = load_component(desktop, uno.systemPathToFileUrl(copy), (hidden,))
                try:
                    yield path, doc
                finally:
                    doc.close(True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def convert(input_path, filter_name, outdir, timeout=300, registry=None):
    """Converts a copy of input_path with --convert-to filter_name into outdir.

    Returns the converted file's path; raises RuntimeError (naming the log) on failure."""
    return convert_all([input_path], filter_name, outdir, timeout, registry)[0]


def convert_all(input_paths, filter_name, outdir, timeout=300, registry=None):
    """Converts copies of input_paths (their names differ) with --convert-to filter_name into outdir, in
    one soffice command: one office start for them all.

    Returns the converted files' paths in the order of input_paths; raises RuntimeError (naming the log)
    when any is missing."""
    os.makedirs(outdir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zvtest-lo-in-")
    try:
        copies = []
        for input_path in input_paths:
            copies.append(os.path.join(work, os.path.basename(input_path)))
            shutil.copyfile(input_path, copies[-1])
        status = run_soffice(["--convert-to", filter_name, "--outdir", outdir] + copies, outdir, timeout, registry)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    outs = []
    for input_path in input_paths:
        stem = os.path.splitext(os.path.basename(input_path))[0]
        out = os.path.join(outdir, stem + "." + filter_name.split(":")[0])
        if status != 0 or not os.path.exists(out):
            raise RuntimeError(f"soffice could not convert {input_path} (status {status}); see "
                               + os.path.join(outdir, "soffice.log"))
        outs.append(out)
    return outs


def load_component(desktop, url, properties=()):
    """desktop.loadComponentFromURL(url, "_blank", 0, properties), asked once more after a pause when
    LibreOffice answers with no document: on a heavily loaded machine it sometimes returns nothing for a
    file it loads a moment later. Raises RuntimeError when the second answer is empty too."""
    for attempt in (1, 2):
        doc = desktop.loadComponentFromURL(url, "_blank", 0, tuple(properties))
        if doc is not None:
            return doc
        if attempt == 1:
            print("zvtools: LibreOffice returned no document for %s; trying once more" % url, file=sys.stderr)
            time.sleep(2)
    raise RuntimeError("LibreOffice returned no document for %s, twice" % url)


def _share_office_in_this_process():
    """For a script run on its own (no test program above it has named ZV_OFFICE_SHARE): names a folder for
    the office its checks share, as a test program does (SharedOffice.cpp), so that every office(),
    each_document() and run_soffice() of the script, and of the scripts it runs, uses one LibreOffice,
    started on first use. Returns the folder, for _end_office_of_this_process; None when a test program
    above owns the office."""
    if os.environ.get("ZV_OFFICE_SHARE"):
        return None
    share = os.path.join(tempfile.gettempdir(), "zvtest-office-%d" % os.getpid())
    os.environ["ZV_OFFICE_SHARE"] = share
    os.environ["ZV_OFFICE_OWNER"] = str(os.getpid())
    return share


def _end_office_of_this_process(share):
    """Ends the office _share_office_in_this_process named (if it was started), removes the pipe sockets the
    killed office leaves in /tmp and the folder."""
    if share is None:
        return
    os.environ.pop("ZV_OFFICE_SHARE", None)
    os.environ.pop("ZV_OFFICE_OWNER", None)
    _remove_share(share)


_SHARE_PREFIX = "zvtest-office-"


def _process_fields(pid):
    """The fields of /proc/PID/stat after the process's name (the state first), or None when they cannot be
    read (no such process)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def _process_start(pid):
    """When process pid started, in clock ticks after the machine's boot (the 22nd field of /proc/PID/stat):
    with the pid it names one process for as long as the machine runs. None when no such process runs (one
    that ended and awaits its parent counts as ended) or its file cannot be read."""
    fields = _process_fields(pid)
    try:
        return None if fields is None or fields[0] in ("Z", "X") else int(fields[19])
    except (ValueError, IndexError):
        return None


def _share_was_left(path, pid):
    """Whether the share folder at path, named after the program pid that owned it, was left by a program
    that has ended: no process pid runs (or it has ended and awaits its parent), or the one that runs
    started at another time than the owner the folder records (the kernel gave the ended owner's number to a
    later process). A process that runs and cannot be told apart (no record, or its start unreadable) keeps
    the folder."""
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    except OSError:
        pass  # it runs, as another user's process
    fields = _process_fields(pid)
    if fields is None:
        return False
    if fields[:1] in (["Z"], ["X"]):
        return True
    try:
        with open(os.path.join(path, "owner")) as f:
            owner, start = (int(field) for field in f.read().split())
    except (OSError, ValueError):
        return False
    now = _process_start(pid)
    return owner == pid and now is not None and now != start


def _remove_left_shares(base, keep=None):
    """Removes the share folders ("zvtest-office-PID") in base that programs killed before their end left
    (_share_was_left), ending the offices still running in them first. Only a real folder (never a link)
    of this user with mode 0700, as _make_share makes them, is taken; keep (a path) never is."""
    import stat
    try:
        names = os.listdir(base)
    except OSError:
        return
    for name in names:
        digits = name[len(_SHARE_PREFIX):]
        if not name.startswith(_SHARE_PREFIX) or not digits.isdigit() or str(int(digits)) != digits:
            continue
        path = os.path.join(base, name)
        if keep is not None and os.path.abspath(path) == os.path.abspath(keep):
            continue
        try:
            st = os.lstat(path)
        except OSError:
            continue
        if not stat.S_ISDIR(st.st_mode) or st.st_uid != os.getuid() or stat.S_IMODE(st.st_mode) != 0o700:
            continue
        if int(digits) > 0 and _share_was_left(path, int(digits)):
            _remove_share(path)


def _make_share(share):
    """Makes share, the folder whose offices the checks of one program share, when it is not there yet:
    first removes the folders beside it that killed programs left, then records in it the owner
    (ZV_OFFICE_OWNER) and when it started, so that a later process given the same number is told apart."""
    if os.path.isdir(share):
        return
    _remove_left_shares(os.path.dirname(os.path.abspath(share)), share)
    os.makedirs(share, mode=0o700, exist_ok=True)
    owner = os.environ.get("ZV_OFFICE_OWNER", "")
    start = _process_start(int(owner)) if owner.isdigit() else None
    if start is None:
        return
    # Written whole under another name, then renamed: a sweep never reads half a record.
    work = os.path.join(share, "owner.%d" % os.getpid())
    with open(work, "w") as f:
        f.write("%s %d\n" % (owner, start))
    os.rename(work, os.path.join(share, "owner"))


def _remove_share(share):
    """Ends the offices in the share folder, removes the pipe sockets the killed offices leave in /tmp, and
    the folder."""
    for folder in _office_folders(share):
        _end_office_group(_recorded_group(os.path.join(folder, "pid")), os.path.join(folder, "profile"))
        try:
            with open(os.path.join(folder, "pipes")) as f:
                for path in f.read().splitlines():
                    if path.startswith("/tmp/OSL_PIPE_") and "/.." not in path:
                        try:
                            os.unlink(path)
                        except OSError:
                            pass
        except OSError:
            pass
    shutil.rmtree(share, ignore_errors=True)


@functools.lru_cache(maxsize=None)
def _imgdiff_functions(path):
    return runpy.run_path(path, run_name="zv_imgdiff")


def imgdiff(path, args):
    """tools/imgdiff (the script at path) on the command line args, run in this process: a start of Python
    with numpy and PIL costs several times a comparison. A subprocess.CompletedProcess with the status and
    the two outputs (text) the command would give."""
    status, out, err = _imgdiff_functions(os.path.abspath(path))["run_request"](list(args))
    return subprocess.CompletedProcess([path] + list(args), status, out, err)


def run_main(main, *args):
    """Runs a script's main(*args) and ends the process with its status, skipping the interpreter's
    teardown: python3-uno's bridge to a running LibreOffice sometimes dies with SIGSEGV while the
    interpreter ends, after the script has printed its whole result, and the caller would read a crash.
    The status is what sys.exit would make of main's return value or SystemExit (None: 0; a text: printed
    to standard error, 1); an uncaught exception prints its traceback and gives 1. Output is flushed
    first. Context managers and finally blocks inside main have run by then (an office it started has
    been asked to end); atexit handlers do not run.

    The script's checks share one LibreOffice (_share_office_in_this_process) unless a test program above
    it already shares one; it is ended before the process ends."""
    share = _share_office_in_this_process()
    try:
        status = main(*args)
    except SystemExit as e:
        status = e.code
    except BaseException:  # KeyboardInterrupt too: the traceback and status 1, as Python gives
        traceback.print_exc()
        status = 1
        # A script that worked with the shared office (its bridge module loaded) says how the office is.
        if "uno" in sys.modules and os.environ.get("ZV_OFFICE_SHARE"):
            _tell_shared_office_state(os.environ["ZV_OFFICE_SHARE"])
    finally:
        _end_office_of_this_process(share)
    if status is None:
        status = 0
    elif not isinstance(status, int):
        print(status, file=sys.stderr)
        status = 1
    try:
        sys.stdout.flush()
    finally:
        sys.stderr.flush()
        os._exit(status & 0xFF)


if __name__ == "__main__":
    # `zvtools.py shared-office`: makes sure the office the calling test program's checks share (for the
    # caller's environment) runs and prints its profile folder as the last line (exit 0), for the C++
    # tests' runner (TestTools.h); exit 1 when there is none to share.
    if sys.argv[1:] == ["shared-office"]:
        def shared_office_main():
            # In this process the check opens the bridge itself.
            if not have_tool("python3-uno"):
                return 1
            import uno  # noqa: F401
            profile = _shared_office_runs()
            if profile:
                print(profile)
            return 0 if profile else 1
        _share = os.environ.get("ZV_OFFICE_SHARE")
        run_main(shared_office_main) if _share else sys.exit(1)
    sys.exit("usage: zvtools.py shared-office")
