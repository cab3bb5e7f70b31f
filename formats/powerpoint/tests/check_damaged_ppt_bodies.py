#!/usr/bin/python3
"""Derives damaged record bodies from a .ppt's "PowerPoint Document" stream
(each variant the same size as the original: a record of UTF-16 text is
rewritten in place, with a filler record after it where the new record is
shorter, so the record tree stays whole) and checks what
`zelvane ppt-records FILE --parse` does with each: a clean parse of every
record, the record's error code on its line, or the walker's one-line
message and exit status 2. `--rewrite` of each variant ends the same way,
with the body written back (or the parse's error) on every record's line. A variant still running after a minute fails the
check (a hang, not a slow machine).

Usage: check_damaged_ppt_bodies.py ZELVANE SOURCE.ppt WORKDIR
Prints one line per variant and exits 1 when any variant fails."""
import os
import shutil
import struct
import subprocess
import sys

import olefile

STREAM = "PowerPoint Document"
FILLER = 0x0FFF  # a type without a class: read as a plain atom


def header(ver, inst, rtype, length):
    return struct.pack("<HHI", (inst << 4) | ver, rtype, length & 0xFFFFFFFF)


def put(data, offset, raw):
    return data[:offset] + raw + data[offset + len(raw):]


def records(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        yield p, word & 0xF, rtype, length
        if word & 0xF == 0xF:
            yield from records(data, p + 8, p + 8 + length)
        p += 8 + length


def shorter(data, p, length, rtype, new_length, body=b""):
    """The record at p (body length `length`) becomes one of type rtype with
    new_length bytes of body (body at its start), then a filler record."""
    out = put(data, p, header(0, 0, rtype, new_length) + body)
    return put(out, p + 8 + new_length, header(0, 0, FILLER, length - new_length - 8))


def variants(data):
    texts = [(p, length) for p, ver, rtype, length in records(data, 0, len(data)) if rtype == 0x0FA0]
    p, length = next((p, n) for p, n in texts if n >= 160)
    # (name, bytes, offset of the record to look at, expected outcome):
    # "parsed", "error CODE" or the walker's message.
    yield ("text of odd length", shorter(data, p, length, 0x0FA0, length - 9), p, "parsed")
    yield ("text past the stream", put(data, p + 4, struct.pack("<I", 0x7FFFFFF0)), p,
           "record at offset %d runs past its container" % p)
    slip = struct.pack("<iiiiii", 1, 2, 3, 4, 0, 0x7FFFFFFF)
    yield ("routing slip of 0x7FFFFFFF entries", put(data, p, header(0, 0, 0x0406, length) + slip), p, "parsed")
    yield ("recolour of 12 + 90 bytes", shorter(data, p, length, 0x0FE7, 12 + 90), p, "error 4006")
    yield ("picture bullet holding a text record",
           put(data, p, header(0, 0, 0x07F9, length) + b"\x01\x02" + header(0, 0, 0x0FA0, length - 10)), p,
           "parsed")
    # Text properties: counts far beyond their bodies.
    yield ("style run count 0x7FFFFFFF", put(data, p, header(0, 0, 0x0FA1, length) + struct.pack("<i", 0x7FFFFFFF)),
           p, "parsed")
    tabs = b"\0\0" + struct.pack("<IH", 0x100000, 30000) + b"\1\0\2\0" * 3
    yield ("tab count 30000 in a 20-byte body", shorter(data, p, length, 0x0FA5, 20, tabs), p, "parsed")
    for levels in (-1, 32767):
        yield ("master level count %d" % levels,
               put(data, p, header(0, 1, 0x0FA3, length) + struct.pack("<h", levels)), p, "parsed")
    yield ("ATSU size beyond the record",
           put(data, p, header(0, 0, 0x1019, length) + struct.pack("<II", 0x08000000, 0x7FFFFFF0)), p, "parsed")
    atsu = struct.pack("<5I", 1, 0, 0xFFFFFF00, 4, 0)  # layout outside, style runs pointing back into the header
    yield ("ATSU offsets outside and backwards",
           put(data, p, header(0, 0, 0x1019, length) + struct.pack("<II", 0x08000000, len(atsu)) + atsu), p,
           "parsed")
    atsu = struct.pack("<5I", 1, 0, 0, 0, 20) + struct.pack("<I", 10 ** 9)
    yield ("ATSU style list count 10^9",
           put(data, p, header(0, 0, 0x1019, length) + struct.pack("<II", 0x08000000, len(atsu)) + atsu), p,
           "parsed")
    container = next(q for q, ver, rtype, n in records(data, 0, len(data)) if ver == 0xF and q > 0)
    clength = struct.unpack_from("<i", data, container + 4)[0]
    yield ("container child crossing its parent", put(data, container + 12, struct.pack("<I", clength)),
           container + 8, "record at offset %d runs past its container" % (container + 8))


def main():
    zelvane, source, work = sys.argv[1:4]
    with olefile.OleFileIO(source) as ole:
        data = ole.openstream(STREAM).read()
    failed = 0
    for i, (name, damaged, offset, expected) in enumerate(variants(data)):
        assert len(damaged) == len(data)
        path = os.path.join(work, "damaged-body-%d.ppt" % i)
        shutil.copyfile(source, path)
        with olefile.OleFileIO(path, write_mode=True) as ole:
            ole.write_stream(STREAM, damaged)
        run = subprocess.run([zelvane, "ppt-records", path, "--parse"], capture_output=True, timeout=60)
        out, err = run.stdout.decode("utf-8"), run.stderr.decode("utf-8")
        if expected.startswith("parsed") or expected.startswith("error"):
            lines = out.splitlines()
            mine = [l for l in lines if l.lstrip().startswith("%d " % offset)]
            others = [l for l in lines if l not in mine]
            ok = (run.returncode == 0 and len(mine) == 1 and (" " + expected) in mine[0]
                  and all(" parsed" in l for l in others))
            detail = mine[0].strip() if mine else "no line at %d" % offset
        else:
            ok = run.returncode == 2 and err == "zelvane: %s: %s\n" % (path, expected) and out == ""
            detail = err.strip()
        failed += not ok
        print("%s: %s (status %d): %s" % ("ok" if ok else "FAILED", name, run.returncode, detail[:160]))
        # The same variant written back: every atom's line ends in a verdict.
        run = subprocess.run([zelvane, "ppt-records", path, "--rewrite"], capture_output=True, timeout=60)
        out, err = run.stdout.decode("utf-8"), run.stderr.decode("utf-8")
        if expected.startswith("parsed") or expected.startswith("error"):
            verdicts = (" same", " changed ", " grown", " shrunk", " error ", " -")
            atoms = [l for l in out.splitlines() if l.split()[3] != "15" and l.split()[1] != "0x138B"]
            ok = run.returncode == 0 and atoms and all(any(v in l for v in verdicts) for l in atoms)
            detail = "%d atoms" % len(atoms)
        else:
            ok = run.returncode == 2 and err == "zelvane: %s: %s\n" % (path, expected) and out == ""
            detail = err.strip()
        failed += not ok
        print("%s: %s written back (status %d): %s" % ("ok" if ok else "FAILED", name, run.returncode, detail[:160]))
    sys.exit(1 if failed else 0)


main()
