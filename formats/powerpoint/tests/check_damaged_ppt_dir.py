#!/usr/bin/python3
"""Derives damaged variants of a .ppt (its three streams taken apart with
olefile, changed with struct and put together with `gsf createole`) and runs
`zelvane ppt-dir --pictures --macros` on each. A variant that breaks the
file's structure must end with exit status 2 and its one-line message; the
two whose damage only loses a picture or the macros must be listed (exit
status 0, no macro lines), and the two whose chain of user edits is repaired
from the edit found in the stream must be listed with the one line that
says so. A variant still running after a minute fails
the check (a hang, not a slow machine), as does any sanitizer report.

Usage: check_damaged_ppt_dir.py ZELVANE SOURCE.ppt WORKDIR
Prints one line per variant and exits 1 when any variant fails."""
import os
import struct
import subprocess
import sys

from pptfiles import CURRENT_USER, DOCUMENT, PICTURES, current_edit, read_streams, vba_project, with_macros, write_cfb


REPAIRED = "repaired: the chain of user edits is damaged; read from the user edits found in the document stream"


def patched(data, offset, fmt, *values):
    out = bytearray(data)
    struct.pack_into(fmt, out, offset, *values)
    return bytes(out)


def variants(streams):
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    edit = current_edit(cu)

    def with_doc(d):
        return dict(streams, **{DOCUMENT: d})

    broken = "broken user edit chain (4001)"
    # A loop or a Current User pointing past the stream is repaired from
    # the user edit found in the stream; the others leave no edit to read.
    repaired = REPAIRED
    yield "edit chain loop", with_doc(patched(doc, edit + 16, "<I", edit)), 0, repaired
    yield "seed 0xFFFFFFFF", with_doc(patched(doc, edit + 28, "<I", 0xFFFFFFFF)), 2, broken
    yield "directory past the end", with_doc(patched(doc, edit + 20, "<I", len(doc) + 64)), 2, broken
    yield "edit length -8", with_doc(patched(doc, edit + 4, "<i", -8)), 2, broken
    yield "edit length 0x7FFFFFFF", with_doc(patched(doc, edit + 4, "<i", 0x7FFFFFFF)), 2, broken
    yield "current edit past the end", dict(streams, **{CURRENT_USER: patched(cu, 16, "<I", len(doc) + 8)}), 0, \
        repaired
    yield "encrypted token", dict(streams, **{CURRENT_USER: patched(cu, 12, "<I", 0xF3D1C4DF)}), 2, \
        "encrypted presentation (8006)"
    yield "other token", dict(streams, **{CURRENT_USER: patched(cu, 12, "<I", 0x01020304)}), 2, \
        "not a PowerPoint file (8003)"
    pictures = streams[PICTURES]
    word = struct.unpack_from("<H", pictures, 0)[0]
    yield "pictures instance 0x6E2", dict(streams, **{PICTURES: patched(pictures, 0, "<H", (0x6E2 << 4) | (word & 0xF))}), \
        0, None
    yield "VBA size 4 GiB", with_macros(streams, vba_project(), size=0xFFFFFFFF), 0, None


def main(zelvane, source, work):
    failed = False
    streams = read_streams(source)
    for i, (name, tree, status, message) in enumerate(variants(streams)):
        path = os.path.join(work, "damaged%d.ppt" % i)
        write_cfb(path, tree)
        try:
            run = subprocess.run([zelvane, "ppt-dir", path, "--pictures", "--macros"], capture_output=True,
                                 text=True, timeout=60)
        except subprocess.TimeoutExpired:
            print("FAIL %s: still running after 60 s" % name)
            failed = True
            continue
        ok = run.returncode == status and "Sanitizer" not in run.stderr and "runtime error" not in run.stderr
        if message == REPAIRED:
            ok = ok and run.stderr == "zelvane: %s: %s\n" % (path, message) and run.stdout.startswith("current-user")
        elif message is not None:
            ok = ok and run.stderr == "zelvane: %s: %s\n" % (path, message) and run.stdout == ""
        else:
            ok = ok and not any(line.startswith(("stream ", "storage ")) for line in run.stdout.splitlines())
        print("%s %s: status %d %s" % ("ok" if ok else "FAIL", name, run.returncode, run.stderr.strip()))
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
