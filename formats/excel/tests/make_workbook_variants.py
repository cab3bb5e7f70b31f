#!/usr/bin/python3
"""Writes workbooks that other readers open but that differ from what most
writers make, into OUTDIR:

  old-build.xls   the workbook SOURCE with every BOF naming build 2519 of 1995
  short-bof.xls   the workbook SOURCE with every BOF cut to the 8 bytes of
                  early BIFF8 writers (version word 0x0600, build 2519, 1995)
  blank-record.xls  the workbook SOURCE with a record of id 0 and a 54-byte zero
                  body after the first BOF, as a decryptor leaves a FILEPASS
  list.xls        the workbook SOURCE with two lists (FEATURE11, 0x0872) at the end of
                  its first sheet, those of check_features.py
  biff4.xls       an Excel 4.0 file: a bare record stream with BOF 0x0409
                  (version 0x0400, a worksheet), one NUMBER and EOF

    make_workbook_variants.py SOURCE OUTDIR

SOURCE holds top-level streams only (the project's writer makes such files);
the compound files are assembled by `gsf createole` (libgsf-bin) with the
helpers of formats/storage/tests/make_cryptoapi_fixtures.py.
"""
import contextlib
import io
import os
import struct
import tempfile
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cryptoapi_fixtures as cfb  # noqa: E402
sys.path.insert(0, HERE)
import check_features  # noqa: E402

BOF = 0x0809
EOF = 0x000A


def record(rid, body):
    return struct.pack("<HH", rid, len(body)) + body


def rebuild(book, change):
    """The stream with each record replaced by the bytes change(id, body)
    gives (None keeps it) and the stream positions the workbook holds moved
    to match."""
    pieces = []
    moved = []  # (old position, new position) of each record
    at = 0
    for rid, pos, length in cfb.records(book):
        new = change(rid, book[pos + 4:pos + 4 + length])
        if new is None:
            new = book[pos:pos + 4 + length]
        moved.append((pos, at))
        pieces.append(new)
        at += len(new)
    moved.append((len(book), at))
    out = bytearray(b"".join(pieces))

    def move(where):
        # A position inside a record whose body was kept moves with it.
        old = struct.unpack_from("<I", out, where)[0]
        start = max(p for p in moved if p[0] <= old)
        struct.pack_into("<I", out, where, start[1] + old - start[0])

    for rid, pos, length in cfb.records(bytes(out)):
        body = pos + 4
        if rid == 0x0085:  # BOUNDSHEET: the sheet's BOF
            move(body)
        elif rid == 0x020B:  # INDEX: DEFCOLWIDTH and DBCELL positions
            if struct.unpack_from("<I", out, body + 12)[0]:
                move(body + 12)
            for where in range(body + 16, body + length, 4):
                move(where)
        elif rid == 0x00FF:  # EXTSST: each bucket's position
            for where in range(body + 2, body + length, 8):
                move(where)
    return bytes(out)


def lists():
    """The two list records of the list checks, as bytes."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "lists.bin")
        with contextlib.redirect_stdout(io.StringIO()):
            check_features.lists(path)
        with open(path, "rb") as f:
            return f.read()


def main():
    global LISTS
    LISTS = lists()
    source, out = sys.argv[1:3]
    os.makedirs(out, exist_ok=True)
    streams = cfb.read_streams(source)
    book = streams["Workbook"]

    def write(name, workbook):
        s = dict(streams)
        s["Workbook"] = workbook
        cfb.assemble(os.path.join(out, name), s)

    def old_build(rid, body):
        if rid != BOF:
            return None
        return record(rid, body[:4] + struct.pack("<HH", 2519, 1995) + body[8:])
    write("old-build.xls", rebuild(book, old_build))

    def short_bof(rid, body):
        if rid != BOF:
            return None
        return record(rid, body[:4] + struct.pack("<HH", 2519, 1995))
    write("short-bof.xls", rebuild(book, short_bof))

    write("blank-record.xls", cfb.excel_layout(streams, 0x0000, bytes(54))["Workbook"])

    ends = [0]

    def with_lists(rid, body):
        if rid != EOF:
            return None
        ends[0] += 1
        return (LISTS if ends[0] == 2 else b"") + record(rid, body)
    write("list.xls", rebuild(book, with_lists))

    with open(os.path.join(out, "biff4.xls"), "wb") as f:
        f.write(struct.pack("<HHHHH", 0x0409, 6, 0x0400, 0x0010, 0))
        f.write(struct.pack("<HHHHHd", 0x0203, 14, 0, 0, 15, 42.0))
        f.write(struct.pack("<HH", 0x000A, 0))


if __name__ == "__main__":
    main()
