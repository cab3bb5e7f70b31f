#!/usr/bin/python3
"""Writes the seeds of the drawing-reader fuzz target (fuzz/officeart): the
drawings of the committed .ppt and .xls fixtures as raw OfficeArt blocks, and
a few small damaged drawings.

Usage: make_drawing_seeds.py DATADIR SEEDDIR
"""
import os
import struct
import sys

import olefile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from walk_officeart_drawings import end_of, header, xls_blocks  # noqa: E402


def rec(version, instance, rtype, body):
    return struct.pack("<HHI", (instance << 4) | version, rtype, len(body)) + body


def ppt_drawings(path):
    data = olefile.OleFileIO(path).openstream("PowerPoint Document").read()
    found = []

    def walk(start, end):
        p = start
        while end - p >= 8:
            h = header(data, p)
            if h["type"] in (0x040B, 0x040C):
                q = header(data, p + 8)
                found.append(data[q["offset"]:end_of(q)])
            elif h["ver"] == 0xF:
                walk(p + 8, end_of(h))
            p = end_of(h)

    walk(0, len(data))
    return found


def damaged():
    sp = rec(2, 1, 0xF00A, struct.pack("<II", 1025, 0x200))
    return {
        "overrun": rec(0xF, 0, 0xF002, rec(0, 0, 0xF008, b"\0" * 8))[:-4],
        "negative": struct.pack("<HHi", 0xF, 0xF002, 8) + struct.pack("<HHi", 0, 0xF008, -16),
        "opaque": rec(0xF, 0, 0xF002, rec(0xF, 0, 0x36B3, b"\xff" * 12) + rec(0, 1, 0xF008, b"\0" * 8)),
        "wrong_parent": rec(0xF, 0, 0xF000, rec(0xF, 0, 0xF001, rec(0xF, 0, 0xF004, sp))),
        "shape_at_top": rec(0xF, 0, 0xF004, sp + rec(0, 0, 0xF010, b"\0" * 8)),
    }


def main():
    datadir, seeddir = sys.argv[1], sys.argv[2]
    os.makedirs(seeddir, exist_ok=True)
    seeds = {}
    for name in ("drawing.ppt", "groups.ppt"):
        for i, block in enumerate(ppt_drawings(os.path.join(datadir, name))):
            seeds["%s_%d" % (name.replace(".", "_"), i)] = block
    for name in ("shapes.xls",):
        for i, (_, block) in enumerate(xls_blocks(olefile.OleFileIO(os.path.join(datadir, name)))):
            if block:
                seeds["%s_%d" % (name.replace(".", "_"), i)] = block
    seeds.update(damaged())
    for name, data in seeds.items():
        with open(os.path.join(seeddir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
