#!/usr/bin/python3
"""Writes damaged variants of data/sections.doc and data/pictures.doc for the
run reader's checks, one change each:

    make_damaged_runs.py OUTDIR

sepx-offset-past    a section's modifiers (SEPX) start past "WordDocument"
sepx-length-past    a section's SEPX length runs past "WordDocument"
huge-past-data      a paragraph's huge modifier list starts at the last byte of "Data"
huge-self           a paragraph's huge modifier list holds a huge offset naming itself
prm1-1000           a fast-saved document whose first piece names modifier list 1000
picture-past-data   a picture character's data offset lies past "Data" (the runs read: the
                    picture's own read reports it)

manifest.txt has a line per variant: `NAME CODE`, CODE the CsException code
reading every run of every story must end with (0: the damage is ignored).
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402
import doc_walk  # noqa: E402


def load(name):
    path = os.path.join(HERE, "data", name)
    ole = olefile.OleFileIO(path)
    streams = {"/".join(p): bytearray(ole.openstream(p).read()) for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    return doc_walk.Doc(path), streams


def table_name(streams):
    return "1Table" if struct.unpack_from("<H", streams["WordDocument"], 10)[0] & 0x0200 else "0Table"


def write(out, name, streams):
    nodes = [make_cfb.stream(k, bytes(v)) for k, v in sorted(streams.items()) if "/" not in k]
    with open(os.path.join(out, name + ".doc"), "wb") as f:
        f.write(make_cfb.Cfb(nodes).bytes)


def section_sepx_at(d, index):
    """Offset in the table stream of section index's fcSepx."""
    fc, lcb = d.pair(6)
    n = (lcb - 4) // 16
    return fc + 4 * (n + 1) + 12 * index + 2


def first_papx(d, wd):
    """Offset in "WordDocument" of the first paragraph run's PapxInFkp."""
    page = d.bins(13)[0][2]
    p = page * 512
    n = wd[p + 511]
    return p + 2 * wd[p + 4 * (n + 1)]


def huge(d, streams, offset):
    """The first paragraph's modifiers become a huge offset and one 3-byte filler."""
    wd = streams["WordDocument"]
    at = first_papx(d, wd)
    assert wd[at] == 6, "the first paragraph run holds 11 bytes"
    wd[at + 3:at + 12] = b"\x46\x66" + struct.pack("<I", offset) + b"\x03\x24\x00"



def point_location(d, wd, old, new):
    """Every location operand (0x6A03) of the character runs naming old names
    new instead (runs of other characters may carry the same operand)."""
    wanted = struct.pack("<I", old)
    changed = 0
    for _, _, page in d.bins(12):
        base = page * 512
        chpx = bytes(wd[base:base + 512])
        # The modifier lists follow the run bounds and offsets.
        at = chpx.find(b"\x03\x6a", 5 * chpx[511] + 4)
        while at >= 0:
            if chpx[at + 2:at + 6] == wanted:
                struct.pack_into("<I", wd, base + at + 2, new)
                changed += 1
            at = chpx.find(b"\x03\x6a", at + 1)
    assert changed, "no location operand names the block at %d" % old

def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    variants = []

    d, s = load("sections.doc")
    struct.pack_into("<i", s[table_name(s)], section_sepx_at(d, 1), len(s["WordDocument"]) + 10)
    variants.append(("sepx-offset-past", 2001, s))

    d, s = load("sections.doc")
    wd = s["WordDocument"]
    struct.pack_into("<i", s[table_name(s)], section_sepx_at(d, 1), len(wd) - 3)
    struct.pack_into("<H", wd, len(wd) - 3, 200)
    variants.append(("sepx-length-past", 2001, s))

    d, s = load("pictures.doc")
    huge(d, s, len(s["Data"]) - 1)
    variants.append(("huge-past-data", 2001, s))

    d, s = load("pictures.doc")
    self_at = len(s["Data"])
    s["Data"] += struct.pack("<H", 6) + b"\x46\x66" + struct.pack("<I", self_at)
    huge(d, s, self_at)
    variants.append(("huge-self", 0, s))

    d, s = load("pictures.doc")
    wd = s["WordDocument"]
    struct.pack_into("<H", wd, 10, struct.unpack_from("<H", wd, 10)[0] | 0x0004)
    table = s[table_name(s)]
    fc, _ = d.pair(33)
    pos = fc
    while table[pos] == 1:
        pos += 3 + struct.unpack_from("<H", table, pos + 1)[0]
    n = (struct.unpack_from("<I", table, pos + 1)[0] + 8) // 12
    struct.pack_into("<H", table, pos + 5 + 4 * n + 6, (1000 << 1) | 1)
    variants.append(("prm1-1000", 0, s))

    d, s = load("pictures.doc")
    wd = s["WordDocument"]
    page = d.bins(12)[0][2] * 512
    located = [m[0] for m in doc_walk.pictures(d)]
    assert located, "the fixture has picture characters"
    chpx = bytes(wd[page:page + 512])
    at = chpx.find(b"\x03\x6a", chpx.find(b"\x55\x08\x01"))
    struct.pack_into("<I", wd, page + at + 2, len(s["Data"]) + 100)
    variants.append(("picture-past-data", 0, s))

    for name, _, streams in variants:
        write(out, name, streams)
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("".join("%s %d\n" % (name, code) for name, code, _ in variants))


if __name__ == "__main__":
    main()
