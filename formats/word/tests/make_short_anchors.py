#!/usr/bin/python3
"""Writes short-anchors.doc: data/shapes.doc whose group's child anchors are
in the 8-byte form (top, left, right, bottom as 16-bit values) in place of
the 16-byte one LibreOffice writes; the containers around them, DggInfo's
length and the FIB's later table stream offsets follow:

    make_short_anchors.py OUTDIR
    make_short_anchors.py --anchors FILE.doc   (prints each child anchor of
                                               DggInfo: type, length, body in hex)
"""
import os
import struct
import sys

import olefile

import doc_walk
import make_damaged_runs as runs


def records(t, p, end, change):
    """The records of t[p:end], containers rebuilt around what change makes
    of each atom (type, body)."""
    out = b""
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", t, p)
        body = bytes(t[p + 8:p + 8 + length])
        body = records(t, p + 8, p + 8 + length, change) if word & 0xF == 0xF else change(rtype, body)
        out += struct.pack("<HHI", word, rtype, len(body)) + body
        p += 8 + length
    return out


def drawing_start(d):
    """The DggInfo offset of the main text's drawing: after the drawing
    group record and its label byte."""
    fc, _ = d.pair(50)
    return fc + 8 + struct.unpack_from("<I", d.table, fc + 4)[0] + 1


def short(rtype, body):
    if rtype == 0xF00F and len(body) == 16:
        left, top, right, bottom = struct.unpack("<4i", body)
        return struct.pack("<4h", top, left, right, bottom)
    return body


def pair_offset(d, index):
    return 34 + 2 * d.csw + 2 + 4 * d.cslw + 2 + 8 * index


def main():
    if sys.argv[1] == "--anchors":
        d = doc_walk.Doc(sys.argv[2])
        fc, lcb = d.pair(50)
        found = []
        records(d.table, drawing_start(d), fc + lcb, lambda rtype, body: found.append((rtype, body)) or body)
        print("".join("%04X %d %s\n" % (rtype, len(body), body.hex()) for rtype, body in found if rtype == 0xF00F),
              end="")
        return
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    d, s = runs.load("shapes.doc")
    table = runs.table_name(s)
    t = s[table]
    fc, lcb = d.pair(50)
    start = drawing_start(d)
    new = bytes(t[fc:start]) + records(t, start, fc + lcb, short)
    delta = len(new) - lcb
    assert delta < 0, "shapes.doc has 16-byte child anchors"
    s[table] = t[:fc] + new + t[fc + lcb:]
    wd = s["WordDocument"]
    for i, (f, n) in enumerate(d.pairs):
        if i == 50:
            struct.pack_into("<I", wd, pair_offset(d, i) + 4, n + delta)
        elif f > fc:
            struct.pack_into("<i", wd, pair_offset(d, i), f + delta)
    runs.write(out, "short-anchors", s)


if __name__ == "__main__":
    main()
