#!/usr/bin/python3
"""Checks an archive rewritten by the zip rewrite against the archive it came from.

usage: check_rewrite.py ORIGINAL REWRITTEN FOLDER [--replaced NAME]... [--added NAME]... [--deleted NAME]...
                        [--date YYYY-MM-DDTHH:MM:SS]

Expected: the original's members in their order without the deleted ones,
then the added ones in order. Members neither replaced, added nor deleted keep
their method, sizes, CRC, date, attributes and the very bytes of their data.
Replaced and added members hold the bytes of FOLDER/NAME, are deflated and
are dated at the rewrite: the --date given, else a real day within one day
of now in local time (never the zero DOS date). Prints the first difference and exits 1, or exits 0.
"""
import argparse
import datetime
import os
import struct
import sys
import zipfile


def raw_data(path, info):
    with open(path, "rb") as f:
        f.seek(info.header_offset)
        head = f.read(30)
        if head[:4] != b"PK\x03\x04":
            raise SystemExit(f"{info.filename}: no local header at {info.header_offset}")
        n, m = struct.unpack_from("<HH", head, 26)
        f.seek(info.header_offset + 30 + n + m)
        return f.read(info.compress_size)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("original")
    ap.add_argument("rewritten")
    ap.add_argument("folder")
    ap.add_argument("--replaced", action="append", default=[])
    ap.add_argument("--added", action="append", default=[])
    ap.add_argument("--deleted", action="append", default=[])
    ap.add_argument("--date")
    a = ap.parse_args()

    def dated_now(info):
        try:
            when = datetime.datetime(*info.date_time)
        except ValueError:
            return False
        if a.date:
            return when == datetime.datetime.fromisoformat(a.date)
        return abs(when - datetime.datetime.now()) < datetime.timedelta(days=1)

    old = zipfile.ZipFile(a.original).infolist()
    z = zipfile.ZipFile(a.rewritten)
    new = z.infolist()
    bad = z.testzip()
    if bad is not None:
        raise SystemExit(f"bad member {bad}")

    kept = [i for i in old if i.filename not in a.deleted]
    expected = [i.filename for i in kept] + a.added
    got = [i.filename for i in new]
    if got != expected:
        raise SystemExit(f"order {got} != {expected}")

    for i, n in enumerate(new):
        if n.filename in a.replaced or n.filename in a.added:
            with open(os.path.join(a.folder, n.filename), "rb") as f:
                want = f.read()
            if z.read(n) != want:
                raise SystemExit(f"{n.filename}: content differs from the folder's file")
            if not dated_now(n) or n.compress_type != zipfile.ZIP_DEFLATED:
                raise SystemExit(f"{n.filename}: date {n.date_time} method {n.compress_type}")
            continue
        o = kept[i]
        for field in ("compress_size", "file_size", "CRC", "compress_type", "date_time",
                      "external_attr", "internal_attr"):
            if getattr(o, field) != getattr(n, field):
                raise SystemExit(f"{n.filename}: {field} {getattr(o, field)} != {getattr(n, field)}")
        if raw_data(a.original, o) != raw_data(a.rewritten, n):
            raise SystemExit(f"{n.filename}: stored bytes differ")
    print("OK")


if __name__ == "__main__":
    main()
