#!/usr/bin/python3
"""Writes damaged modifier groups into a character disk page of
data/text.doc, one variant each, for the modifier walker's checks:

    make_damaged_groups.py OUTDIR

Each variant replaces the modifiers of the first character run whose list
holds at least 9 bytes with a crafted group (the length byte follows it) and
rebuilds the compound file with the storage tests' writer. manifest.txt has a
line per variant: `NAME PAGE FC_START FC_END EXPECTED`: the `doc-sprms` line
of that run must end with EXPECTED (the modifiers read before the damage, then
"damaged").
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

GROUPS = [
    ("cut-in-opcode", bytes([0x55, 0x08, 0x01, 0x35])),
    ("cut-in-fixed-operand", bytes([0x55, 0x08, 0x01, 0x03, 0x6A, 0x00, 0x00])),
    ("cut-in-variable-operand", bytes([0x55, 0x08, 0x01, 0x47, 0xCA, 0x05, 0x01])),
    ("length-255-mid-group", bytes([0x55, 0x08, 0x01, 0x47, 0xCA, 0xFF, 0x55, 0x08, 0x01])),
    ("table-definition-past-group", bytes([0x55, 0x08, 0x01, 0x08, 0xD6, 0x10, 0x01, 0x00])),
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(HERE, "data", "text.doc"))
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd0 = streams["WordDocument"]
    table_name = "1Table" if struct.unpack_from("<H", wd0, 10)[0] & 0x0200 else "0Table"
    table = streams[table_name]
    csw = struct.unpack_from("<H", wd0, 32)[0]
    cslw = struct.unpack_from("<H", wd0, 34 + 2 * csw)[0]
    pairs = 34 + 2 * csw + 2 + 4 * cslw + 2
    fc, lcb = struct.unpack_from("<iI", wd0, pairs + 8 * 12)
    n = (lcb - 4) // 8
    target = None
    for i in range(n):
        page = struct.unpack_from("<I", table, fc + 4 * (n + 1) + 4 * i)[0] & 0x3FFFFF
        p = wd0[page * 512:page * 512 + 512]
        runs = p[511]
        for r in range(runs):
            off = 2 * p[4 * (runs + 1) + r]
            if off and p[off] >= 9:
                target = (page, off, struct.unpack_from("<I", p, 4 * r)[0], struct.unpack_from("<I", p, 4 * r + 4)[0])
                break
        if target:
            break
    page, off, start, end = target
    manifest = []
    for name, group in GROUPS:
        wd = bytearray(wd0)
        at = page * 512 + off
        wd[at] = len(group)
        wd[at + 1:at + 1 + len(group)] = group
        nodes = [make_cfb.stream(k, bytes(wd) if k == "WordDocument" else v)
                 for k, v in sorted(streams.items()) if "/" not in k]
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        manifest.append("%s %d %d %d 0855:1:01 damaged" % (name, page, start, end))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
