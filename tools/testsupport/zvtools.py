"""Test support for the project's Python checks and fixture scripts.

The same rules as the C++ tests' TestTools.h: a missing outside tool skips a
check on a developer's machine and fails it under CI=true, and LibreOffice is
run one way only: headless, a private profile per call, --norestore, a time
limit, on a copy of its input so no lock file lands beside a committed file.

Import it from a script with:
    sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport")); import zvtools
"""
import importlib
import os
import shutil
import subprocess
import sys
import tempfile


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
    """Returns when tool is there; otherwise fails under CI, or raises ToolMissing (a skip)."""
    if have_tool(tool):
        return
    message = f"{tool} is not installed (tools/setup installs it)"
    if under_ci():
        sys.exit("FAIL: " + message)
    raise ToolMissing(message)


def soffice_command(profile, registry=None):
    """The start of every soffice command line: headless, --norestore, the private profile folder given.

    registry, when given, is the text of the profile's registrymodifications.xcu (settings such as
    "no thumbnail")."""
    if registry is not None:
        os.makedirs(os.path.join(profile, "user"), exist_ok=True)
        with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
            f.write(registry)
    return ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--nolockcheck"]


def run_soffice(args, workdir, timeout=300, registry=None):
    """Runs soffice headless with a private profile; its log is workdir/soffice.log. Returns the exit status."""
    require_tool("soffice")
    profile = tempfile.mkdtemp(prefix="zvtest-lo-profile-")
    try:
        env = dict(os.environ, HOME=profile)
        cmd = soffice_command(profile, registry) + list(args)
        with open(os.path.join(workdir, "soffice.log"), "ab") as log:
            try:
                return subprocess.run(cmd, cwd=workdir, env=env, stdout=log, stderr=log,
                                      timeout=timeout).returncode
            except subprocess.TimeoutExpired:
                return 124
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def convert(input_path, filter_name, outdir, timeout=300, registry=None):
    """Converts a copy of input_path with --convert-to filter_name into outdir.

    Returns the converted file's path; raises RuntimeError (naming the log) on failure."""
    os.makedirs(outdir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zvtest-lo-in-")
    try:
        copy = os.path.join(work, os.path.basename(input_path))
        shutil.copyfile(input_path, copy)
        status = run_soffice(["--convert-to", filter_name, "--outdir", outdir, copy], outdir, timeout, registry)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    stem = os.path.splitext(os.path.basename(input_path))[0]
    out = os.path.join(outdir, stem + "." + filter_name.split(":")[0])
    if status != 0 or not os.path.exists(out):
        raise RuntimeError(f"soffice could not convert {input_path} (status {status}); see "
                           + os.path.join(outdir, "soffice.log"))
    return out
