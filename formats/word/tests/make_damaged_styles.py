#!/usr/bin/python3
"""Writes damaged style sheets into data/styles.doc, one variant each, for the
style reader's checks:

    make_damaged_styles.py OUTDIR

manifest.txt has a line per variant: `NAME CODE`, CODE the CsException code
reading the style sheet must end with (0: it reads, with a warning or a
finished resolution).
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402


def descriptions(table, fc, cb_stshi, cstd):
    """The offset of each description's size word, by slot."""
    at = fc + 2 + cb_stshi
    out = []
    for _ in range(cstd):
        out.append(at)
        at += 2 + struct.unpack_from("<H", table, at)[0]
    return out


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(HERE, "data", "styles.doc"))
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd0 = streams["WordDocument"]
    table_name = "1Table" if struct.unpack_from("<H", wd0, 10)[0] & 0x0200 else "0Table"
    table0 = streams[table_name]
    csw = struct.unpack_from("<H", wd0, 32)[0]
    cslw = struct.unpack_from("<H", wd0, 34 + 2 * csw)[0]
    entry1 = 34 + 2 * csw + 2 + 4 * cslw + 2 + 8
    fc = struct.unpack_from("<i", wd0, entry1)[0]
    cb_stshi, cstd, base = struct.unpack_from("<HHH", table0, fc)
    slots = descriptions(table0, fc, cb_stshi, cstd)
    defined = [at for at in slots if struct.unpack_from("<H", table0, at)[0]]
    first = defined[0]
    name_at = first + 2 + base

    def variant(table_edits, lcb=None):
        wd = bytearray(wd0)
        table = bytearray(table0)
        for at, fmt, value in table_edits:
            struct.pack_into(fmt, table, at, value)
        if lcb is not None:
            struct.pack_into("<I", wd, entry1 + 4, lcb)
        return bytes(wd), bytes(table)

    # The three last defined styles based on one another in a ring.
    a, b, c = defined[-3:]
    ring = []
    istd = {at: slots.index(at) for at in (a, b, c)}
    for at, parent in ((a, c), (b, a), (c, b)):
        word = struct.unpack_from("<H", table0, at + 4)[0]
        ring.append((at + 4, "<H", (word & 0x000F) | istd[parent] << 4))
    name_units = struct.unpack_from("<H", table0, name_at)[0]
    group_at = name_at + 2 + 2 * (name_units + 1)
    variants = [
        ("many-slots", 2001, variant([(fc + 2, "<H", 0xFFFF)], lcb=100)),
        ("std-past-entry", 2001, variant([(first, "<H", 0xFFF0)])),
        ("name-past-std", 0, variant([(name_at, "<H", 0x4000)])),
        ("group-past-std", 0, variant([(group_at, "<H", 0x7000)])),
        ("base-size-9", 2001, variant([(fc + 4, "<H", 9)])),
        ("based-on-cycle", 0, variant(ring)),
    ]
    manifest = []
    for name, code, (wd, table) in variants:
        nodes = []
        for k, v in sorted(streams.items()):
            if "/" in k:
                continue
            nodes.append(make_cfb.stream(k, wd if k == "WordDocument" else table if k == table_name else v))
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        manifest.append("%s %d" % (name, code))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
