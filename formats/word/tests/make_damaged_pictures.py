#!/usr/bin/python3
"""Writes variants of data/pictures.doc for the picture and drawing reader's
checks, one change each:

    make_damaged_pictures.py OUTDIR

Damaged (reading every picture, the drawing and the anchors must end with the code):
picture-offset-past   the first picture character's data offset lies past "Data"        2001
shape-inside-cut      the first picture moves to the end of "Data", cut inside the       2001
                      property table of its shape container
header-size-10        the first picture's cbHeader is 10                                 2001
name-past-data        mapping mode 102 with a 100-byte name in 50 bytes of data         2001
dgginfo-past-table    DggInfo runs one byte past the table stream                        2001
record-past-dgginfo   DggInfo ends inside the drawing group record                       7009
fspa-37               the main story's FSPA table is 37 bytes long                       2001

Edge cases (they read, code 0):
mode-0                the first picture's mapping mode is 0 (form-field data)
name-5                the first picture moves to the end of "Data" with mapping mode 102
                      and the 5-character name "abcde" before its OfficeArt data
after-shape           the first picture's data ends right after its shape container
datasize-past         the first picture's lcb runs 1 byte past "Data" (its records lie
                      whole inside: it is read as far as they go)
datasize-cut          the first picture's lcb runs 1 byte past "Data", and so does the
                      blip entry after its shape container (it is read with what the
                      stream holds of the entry)
shape-cut             the first picture's lcb runs 1 byte past "Data", and so does its
                      shape container, over the picture's blip entry and the other
                      pictures' blocks (it is read as far as its own records go: the
                      container's, then the entry)
shape-cut-last        the first picture moves to the end of "Data", its lcb and its
                      shape container (over the whole blip entry) running 1 byte past
shape-blip-cut        as shape-cut-last, its blip entry running 1 byte past too (the
                      entry is read with what the stream holds of it)
dgg-empty             DggInfo has length 0
label-7               the label byte after the drawing group is 7

manifest.txt has a line per variant: `NAME CODE`.
"""
import os
import struct
import sys

import make_damaged_runs as runs
import doc_walk


def first_picture(d):
    for line in doc_walk.pictures(d):
        kind, story, cp, offset = line.split()
        if kind == "picture":
            return int(offset)
    raise AssertionError("the fixture has a picture")


def point_first_picture(d, wd, offset):
    """Every location operand naming the first picture's data names offset
    instead."""
    runs.point_location(d, wd, first_picture(d), offset)

def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    variants = []

    def variant(name, code):
        d, s = runs.load("pictures.doc")
        variants.append((name, code, s))
        return d, s, s[runs.table_name(s)]

    d, s, t = variant("picture-offset-past", 2001)
    point_first_picture(d, s["WordDocument"], len(s["Data"]) + 100)

    d, s, t = variant("datasize-past", 0)
    at = first_picture(d)
    struct.pack_into("<I", s["Data"], at, len(s["Data"]) - at + 1)

    d, s, t = variant("datasize-cut", 0)
    at = first_picture(d)
    data = s["Data"]
    struct.pack_into("<I", data, at, len(data) - at + 1)
    entry = at + 68 + 8 + struct.unpack_from("<I", data, at + 68 + 4)[0]
    assert struct.unpack_from("<H", data, entry + 2)[0] == 0xF007
    struct.pack_into("<I", data, entry + 4, len(data) - entry - 8 + 1)

    d, s, t = variant("shape-cut", 0)
    at = first_picture(d)
    data = s["Data"]
    struct.pack_into("<I", data, at, len(data) - at + 1)
    assert struct.unpack_from("<H", data, at + 68 + 2)[0] == 0xF004
    struct.pack_into("<I", data, at + 68 + 4, len(data) - at - 68 - 8 + 1)

    for name, code, cut in (("shape-cut-last", 0, None), ("shape-blip-cut", 0, "entry"),
                            ("shape-inside-cut", 2001, "table")):
        d, s, t = variant(name, code)
        at = first_picture(d)
        data = s["Data"]
        lcb = struct.unpack_from("<I", data, at)[0]
        block = bytearray(data[at:at + lcb])
        shape = 8 + struct.unpack_from("<I", block, 68 + 4)[0]
        if cut == "table":
            # Into the property table, after the shape record.
            block = block[:68 + 8 + 16 + 20]
        assert cut == "table" or struct.unpack_from("<H", block, 68 + shape + 2)[0] == 0xF007
        struct.pack_into("<I", block, 0, len(block) + 1)
        struct.pack_into("<I", block, 68 + 4, len(block) - 68 - 8 + 1)
        if cut == "entry":
            entry = 68 + shape
            struct.pack_into("<I", block, entry + 4, len(block) - entry - 8 + 1)
        moved = len(data)
        s["Data"] = data + block
        point_first_picture(d, s["WordDocument"], moved)

    d, s, t = variant("header-size-10", 2001)
    struct.pack_into("<H", s["Data"], first_picture(d) + 4, 10)

    d, s, t = variant("name-past-data", 2001)
    at = first_picture(d)
    struct.pack_into("<IHh", s["Data"], at, 68 + 50, 68, 102)
    s["Data"][at + 68] = 100

    d, s, t = variant("dgginfo-past-table", 2001)
    fc, lcb = d.pair(50)
    struct.pack_into("<I", s["WordDocument"], runs_pair_offset(d, 50) + 4, len(t) - fc + 1)

    d, s, t = variant("record-past-dgginfo", 7009)
    struct.pack_into("<I", s["WordDocument"], runs_pair_offset(d, 50) + 4, 50)

    d, s, t = variant("fspa-37", 2001)
    struct.pack_into("<I", s["WordDocument"], runs_pair_offset(d, 40) + 4, 37)

    d, s, t = variant("mode-0", 0)
    struct.pack_into("<h", s["Data"], first_picture(d) + 6, 0)

    d, s, t = variant("name-5", 0)
    at = first_picture(d)
    data = s["Data"]
    lcb = struct.unpack_from("<I", data, at)[0]
    block = bytearray(data[at:at + 68]) + b"\x05abcde" + data[at + 68:at + lcb]
    struct.pack_into("<IHh", block, 0, lcb + 6, 68, 102)
    moved = len(data)
    s["Data"] = data + block
    point_first_picture(d, s["WordDocument"], moved)

    d, s, t = variant("after-shape", 0)
    at = first_picture(d)
    shape = struct.unpack_from("<I", s["Data"], at + 68 + 4)[0]
    struct.pack_into("<I", s["Data"], at, 68 + 8 + shape)

    d, s, t = variant("dgg-empty", 0)
    struct.pack_into("<I", s["WordDocument"], runs_pair_offset(d, 50) + 4, 0)

    d, s, t = variant("label-7", 0)
    fc, _ = d.pair(50)
    t[fc + 8 + struct.unpack_from("<I", t, fc + 4)[0]] = 7

    for name, _, streams in variants:
        runs.write(out, name, streams)
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("".join("%s %d\n" % (name, code) for name, code, _ in variants))


def runs_pair_offset(d, index):
    """Offset in "WordDocument" of the FIB's (fc, lcb) pair index."""
    return 34 + 2 * d.csw + 2 + 4 * d.cslw + 2 + 8 * index


if __name__ == "__main__":
    main()
