#!/usr/bin/python3
"""Runs every verb of `zelvane --help` that reads a file on one of the
project's own files of each kind the suite meets (a .doc, .docx, .xls,
.xlsx, .ppt, .pptx, .txt, a PDF with text, a web page, pictures and
metafiles) and
fails when a run ends by a signal or does not end: a verb may refuse a file
it does not read (one line, exit status 2), never crash on it. The verbs
that talk to a server or serve one (mail-send, mailbox, remote, wifi-serve)
are left out: they read no file of these kinds.

    every_verb_check.py --zelvane HOST [--jobs N]

The host given by ZV_HOST_PROGRAM, when set, runs instead (the release
program, in tools/test --release).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

# One file of each kind, all committed with the project.
FIXTURES = [
    "formats/word/tests/data/pictures.doc",
    "openxml/drawingml/tests/data/picture.docx",
    "apps/spreadsheet/core/tests/data/cells.xls",
    "openxml/xlsx/tests/data/objects-lo.xlsx",
    "openxml/pptx/convert/tests/data/shapes.ppt",
    "openxml/pptx/convert/tests/data/text.pptx",
    "tools/zelvane/tests/data/web/hello.txt",
    "tools/zelvane/tests/data/web/hello.pdf",
    "platform/web/tests/data/words.html",
    "fuzz/seeds/picture/progressive.jpg",
    "fuzz/seeds/image_decode/transparent.gif",
    "fuzz/seeds/image_decode/grey.tif",
    "fuzz/seeds/image_decode/rgb.bmp",
    "fuzz/seeds/picture/rgba.png",
    "tools/zelvane/tests/data/pictures/quad.wmf",
    "tools/zelvane/tests/data/pictures/quad.emf",
]

# Verbs that need a server or serve a folder until stopped.
NETWORK = {"mail-send", "mailbox", "remote", "wifi-serve"}
# The words of a usage line that name the file read.
INPUTS = {"FILE", "IN", "IN|new", "CSV", "PATH"}
# Verbs whose file comes after options: the arguments before the file.
LEADING = {
    "file-type": [],
}
TIMEOUT = 120


def file_verbs(host):
    """(verb, positional words of its usage) for each verb of --help that
    reads a file."""
    out = subprocess.run([host, "--help"], capture_output=True, text=True, check=True).stdout
    verbs = []
    for line in out.splitlines():
        m = re.match(r"^  ([a-z][a-z0-9-]*) (.*)$", line)
        if not m:
            continue
        verb, usage = m.group(1), m.group(2).split()
        if verb in NETWORK:
            continue
        words = []
        for w in usage:
            if not re.match(r"^[A-Z][A-Za-z0-9_.|,\[\]-]*$", w) or w.startswith("["):
                break
            words.append(w)
        if verb in LEADING or verb == "preview-local" or (words and words[0] in INPUTS):
            verbs.append((verb, words))
    return verbs


def arguments(verb, words, fixture, work, script):
    """The command line of VERB on FIXTURE, outputs inside WORK."""
    ext = os.path.splitext(fixture)[1]
    if verb == "preview-local":
        return ["--root", os.path.dirname(fixture), "--out", os.path.join(work, "out"),
                "/" + os.path.basename(fixture)]
    if verb in LEADING:
        return LEADING[verb] + [fixture]
    args = []
    for w in words:
        if w in INPUTS:
            args.append(fixture)
        elif w in ("OUT", "OUT|-"):
            args.append(os.path.join(work, "out" + ext))
        elif w == "OUT.png":
            args.append(os.path.join(work, "out.png"))
        elif w in ("OUT_DIR", "DIR"):
            args.append(os.path.join(work, "out"))
        elif w == "SCRIPT":
            args.append(script)
        elif w == "STREAMPATH":
            args.append("WordDocument")
        elif w.startswith("GUID"):
            args.append("{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}")
        elif w in ("ROWS", "COLS"):
            args.append("2")
        else:
            args.append(w)
    if verb == "doc-edit":
        args += ["--script", script]
    return args


def run_one(host, verb, words, fixture, tmp, script):
    work = tempfile.mkdtemp(prefix=verb + "-", dir=tmp)
    command = [host, verb] + arguments(verb, words, fixture, work, script)
    try:
        p = subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return "%s: did not end in %d s" % (" ".join(command), TIMEOUT)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if p.returncode < 0:
        try:
            name = signal.Signals(-p.returncode).name
        except ValueError:
            name = str(-p.returncode)
        tail = p.stderr.decode("utf-8", "replace").strip().splitlines()[-3:]
        return "%s: ended by %s%s" % (" ".join(command), name, "".join("\n    " + t for t in tail))
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options = parser.parse_args()
    # The runs start in folders of their own.
    host = os.path.abspath(os.environ.get("ZV_HOST_PROGRAM") or options.zelvane)
    fixtures = [os.path.join(ROOT, f) for f in FIXTURES]
    missing = [f for f in fixtures if not os.path.isfile(f)]
    if missing:
        sys.exit("FAIL: missing fixtures: " + " ".join(missing))
    verbs = file_verbs(host)
    # The verbs every check must reach: a change of --help that loses them
    # fails here rather than checking less.
    names = {v for v, _ in verbs}
    for needed in ("doc-text", "web-render", "preview", "preview-local", "xlsx-open", "pptx-open", "file-type"):
        if needed not in names:
            sys.exit("FAIL: --help lists no verb %s that reads a file" % needed)
    tmp = tempfile.mkdtemp(prefix="zv-every-verb-")
    try:
        script = os.path.join(tmp, "empty.script")
        open(script, "w").close()
        with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
            runs = [pool.submit(run_one, host, verb, words, f, tmp, script) for verb, words in verbs for f in fixtures]
            failures = [r.result() for r in runs if r.result()]
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d verbs on %d files: %d runs" % (len(verbs), len(fixtures), len(verbs) * len(fixtures)))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
