#!/usr/bin/python3
"""Writes one copy of data/chars.doc per character modifier the reader
knows, whose operand is cut by one byte, for the malformed-input check:

    make_cut_chpx.py OUTDIR

The group of the run with the longest list of the first character disk page
(the bordered fragment) is replaced by the one cut modifier: a fixed-size operand
loses its last byte (the group ends inside it), a variable one gets a length
byte one less than its natural size. The storage tests' writer rebuilds the
compound file. manifest.txt has a line per variant: `NAME PAGE FC_START
FC_END`; `doc-sprms --props` of each must give that run no property.
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

FIXED = [0x0800, 0x0801, 0x0802, 0x0806, 0x080A, 0x0811, 0x0835, 0x0836, 0x0837, 0x0838, 0x0839, 0x083A,
         0x083B, 0x083C, 0x0854, 0x0855, 0x0856, 0x0858, 0x085A, 0x085B, 0x085C, 0x085D, 0x0868, 0x0875,
         0x2859, 0x286F, 0x2879, 0x287D, 0x287E, 0x287F, 0x2880, 0x2A0C, 0x2A32, 0x2A33, 0x2A34, 0x2A3E,
         0x2A42, 0x2A44, 0x2A46, 0x2A48, 0x2A53, 0x2A83, 0x2A90, 0x4804, 0x4807, 0x4845, 0x484B, 0x484E,
         0x4852, 0x485F, 0x4863, 0x4866, 0x4867, 0x486B, 0x486D, 0x486E, 0x4873, 0x4874, 0x4888, 0x4A30,
         0x4A43, 0x4A4D, 0x4A4F, 0x4A50, 0x4A51, 0x4A5E, 0x4A61, 0x6805, 0x680E, 0x6864, 0x6865, 0x6870,
         0x6877, 0x6887, 0x6A03, 0x6A09, 0x6A12, 0x8840, 0xEA08, 0xEA3F]
# Variable operands and their natural sizes.
VARIABLE = {0xCA13: 1, 0xCA31: 8, 0xCA47: 3, 0xCA4C: 3, 0xCA49: 2, 0xCA4A: 2, 0xCA57: 7, 0xCA62: 7,
            0xCA71: 10, 0xCA72: 8, 0xCA76: 8, 0xCA78: 4, 0xCA7C: 8, 0xCA89: 7}
SIZES = {0: 1, 1: 1, 2: 2, 3: 4, 4: 2, 5: 2, 7: 3}


def cut_group(opcode):
    head = struct.pack("<H", opcode)
    spra = opcode >> 13
    if spra == 6:
        n = VARIABLE[opcode] - 1
        # A majority group cut inside its bold modifier; other operands 0x01.
        body = bytes([0x35, 0x08, 0x01])[:n] if opcode in (0xCA47, 0xCA4C) else bytes([1] * n)
        return head + bytes([n]) + body
    return head + bytes([1] * (SIZES[spra] - 1))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(HERE, "data", "chars.doc"))
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd0 = streams["WordDocument"]
    table = streams["1Table" if struct.unpack_from("<H", wd0, 10)[0] & 0x0200 else "0Table"]
    csw = struct.unpack_from("<H", wd0, 32)[0]
    cslw = struct.unpack_from("<H", wd0, 34 + 2 * csw)[0]
    pairs = 34 + 2 * csw + 2 + 4 * cslw + 2
    fc, lcb = struct.unpack_from("<iI", wd0, pairs + 8 * 12)
    n = (lcb - 4) // 8
    page = struct.unpack_from("<I", table, fc + 4 * (n + 1))[0] & 0x3FFFFF
    p = wd0[page * 512:page * 512 + 512]
    runs = p[511]
    run = max(range(runs), key=lambda r: p[2 * p[4 * (runs + 1) + r]] if p[4 * (runs + 1) + r] else -1)
    off = 2 * p[4 * (runs + 1) + run]
    start, end = struct.unpack_from("<II", p, 4 * run)
    manifest = []
    for opcode in FIXED + sorted(VARIABLE):
        group = cut_group(opcode)
        assert len(group) <= p[off]
        wd = bytearray(wd0)
        base = page * 512
        wd[base + off] = len(group)
        wd[base + off + 1:base + off + 1 + len(group)] = group
        nodes = [make_cfb.stream(k, bytes(wd) if k == "WordDocument" else v)
                 for k, v in sorted(streams.items()) if "/" not in k]
        name = "cut-%04x" % opcode
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        manifest.append("%s %d %d %d" % (name, page, start, end))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
