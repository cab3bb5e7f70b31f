#!/usr/bin/python3
"""Derives damaged variants of a .ppt's "PowerPoint Document" stream (each the
same size as the original, rewritten in place with olefile) and checks that
`zelvane ppt-records` ends each with its one-line message and exit status 2;
a variant still running after a minute fails the check (a hang, not a slow
machine).

Usage: check_damaged_ppt_records.py ZELVANE SOURCE.ppt WORKDIR
Prints one line per variant and exits 1 when any variant fails."""
import os
import shutil
import struct
import subprocess
import sys

import olefile

STREAM = "PowerPoint Document"


def header(ver, inst, rtype, length):
    return struct.pack("<HHI", (inst << 4) | ver, rtype, length & 0xFFFFFFFF)


def put(data, offset, raw):
    return data[:offset] + raw + data[offset + len(raw):]


def top_level(data):
    p, out = 0, []
    while p + 8 <= len(data):
        out.append(p)
        p += 8 + struct.unpack_from("<i", data, p + 4)[0]
    return out


def variants(data):
    size = len(data)
    last = top_level(data)[-1]
    word, rtype = struct.unpack_from("<HH", data, last)
    yield ("length past the stream", put(data, last + 4, struct.pack("<I", size)),
           "record at offset %d runs past its container" % last)
    first_length = struct.unpack_from("<i", data, 4)[0]
    yield ("child crossing its parent", put(data, 12, struct.pack("<I", first_length)),
           "record at offset 8 runs past its container")
    yield ("negative length", put(data, 4, struct.pack("<I", 0xFFFFFFF0)),
           "record at offset 0 runs past its container")
    chain = b"".join(header(0xF, 0, 0x03E8, size - 8 * (i + 1)) for i in range(100))
    yield ("100 nested containers", put(data, 0, chain), "nested too deep at offset 512")
    yield ("truncated header", put(data, 0, header(0, 0, 0x03E9, size - 11)),
           "record at offset %d runs past its container" % (size - 3))


def main():
    zelvane, source, work = sys.argv[1:4]
    with olefile.OleFileIO(source) as ole:
        data = ole.openstream(STREAM).read()
    failed = 0
    for i, (name, damaged, message) in enumerate(variants(data)):
        path = os.path.join(work, "damaged-%d.ppt" % i)
        shutil.copyfile(source, path)
        with olefile.OleFileIO(path, write_mode=True) as ole:
            ole.write_stream(STREAM, damaged)
        run = subprocess.run([zelvane, "ppt-records", path], capture_output=True, text=True, timeout=60)
        expected = "zelvane: %s: %s\n" % (path, message)
        ok = run.returncode == 2 and run.stderr == expected and run.stdout == ""
        failed += not ok
        print("%s: %s (status %d)%s" % ("ok" if ok else "FAILED", name, run.returncode,
                                        "" if ok else ": " + repr(run.stderr)))
    sys.exit(1 if failed else 0)


main()
