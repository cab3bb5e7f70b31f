#!/usr/bin/python3
"""Writes one copy of data/paras.doc per paragraph modifier the reader
knows, whose operand is cut by one byte, plus a tab modifier whose counts
run past its group and two over-long numbering records, for the
malformed-input check:

    make_cut_papx.py OUTDIR

The first run of the last paragraph disk page gets a new paragraph record
(style 0 and the one crafted modifier) written into the page's free space:
a fixed-size operand loses its last byte (the group ends inside it), a
variable one gets a length byte one less than the size the reader needs.
The storage tests' writer rebuilds the compound file. manifest.txt has a
line per variant: `NAME PAGE FC_START FC_END EXPECTED`; the run's
`doc-sprms --rewrite --props` line must end with EXPECTED.
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

FIXED = [0x2404, 0x2405, 0x2406, 0x2407, 0x240C, 0x2416, 0x2417, 0x242A, 0x2430, 0x2431, 0x2433, 0x2434,
         0x2435, 0x2436, 0x2437, 0x2438, 0x2441, 0x2443, 0x2447, 0x2448, 0x244B, 0x244C, 0x245B, 0x245C,
         0x2462, 0x2664, 0x2403, 0x2461, 0x2408, 0x2409, 0x260A, 0x2423, 0x2640, 0x4600, 0x460B, 0x4439,
         0x442B, 0xA413, 0xA414, 0x841A, 0x842E, 0x842F, 0x4622, 0x8418, 0x8419, 0x840E, 0x840F, 0x8411,
         0x845D, 0x845E, 0x8460, 0x4455, 0x4456, 0x4457, 0x4458, 0x4459, 0x6412, 0x442C, 0x442D, 0x461C,
         0x461D, 0x461E, 0x461F, 0x4620, 0x4621, 0x4424, 0x4425, 0x4426, 0x4427, 0x4428, 0x4629, 0x6424,
         0x6425, 0x6426, 0x6427, 0x6428, 0x6629, 0x6654, 0x2602, 0x4610, 0x465F, 0x6649, 0x664A, 0x261B,
         0x443A, 0x6645, 0x6646, 0x646B]
# Variable operands and the sizes the reader needs.
VARIABLE = {0xC63E: 84, 0xC645: 128, 0xC63F: 7, 0xC66F: 7, 0xC64D: 10, 0xC64E: 8, 0xC64F: 8, 0xC650: 8,
            0xC651: 8, 0xC652: 8, 0xC653: 8, 0xC66C: 9, 0xC601: 7, 0xC632: 1}
SIZES = {0: 1, 1: 1, 2: 2, 3: 4, 4: 2, 5: 2, 7: 3}
QUIET = " same |"
# Name, group, expected end of the line.
EXTRA = [
    # Two deleted positions with tolerances, then 5 added stops where the group ends after the counts.
    ("tabs-past-group", bytes([0x15, 0xC6, 0x0C, 0x02, 0xA0, 0x05, 0x40, 0x0B, 0x0A, 0x00, 0x0A, 0x00, 0x05,
                               0xD0, 0x02]), " damaged" + QUIET),
    ("tabs-papx-past-group", bytes([0x0D, 0xC6, 0x04, 0x01, 0xA0, 0x05, 0x03]), " damaged" + QUIET),
    ("anld-100", bytes([0x3E, 0xC6, 100]) + bytes([1] * 100), QUIET),
    ("olst-100", bytes([0x12, 0xD2, 100]) + bytes([1] * 100), QUIET),
]


def cut_group(opcode):
    head = struct.pack("<H", opcode)
    spra = opcode >> 13
    if spra == 6:
        n = VARIABLE[opcode] - 1
        return head + bytes([n]) + bytes([1] * n)
    return head + bytes([1] * (SIZES[spra] - 1))


def papx(group):
    """A paragraph record of style 0 with the group, in the form whose count fits."""
    data = b"\x00\x00" + group
    if len(data) % 2:
        return bytes([(len(data) + 1) // 2]) + data
    return bytes([0, len(data) // 2]) + data


def write_variants(doc_name, cases, out):
    """Writes one copy of data/DOC_NAME per (name, group, expected) case
    with the group as the paragraph record of the first run of the last
    paragraph disk page, and manifest.txt."""
    os.makedirs(out, exist_ok=True)
    ole = olefile.OleFileIO(os.path.join(HERE, "data", doc_name))
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd0 = streams["WordDocument"]
    table = streams["1Table" if struct.unpack_from("<H", wd0, 10)[0] & 0x0200 else "0Table"]
    csw = struct.unpack_from("<H", wd0, 32)[0]
    cslw = struct.unpack_from("<H", wd0, 34 + 2 * csw)[0]
    pairs = 34 + 2 * csw + 2 + 4 * cslw + 2
    fc, lcb = struct.unpack_from("<iI", wd0, pairs + 8 * 13)
    n = (lcb - 4) // 8
    page = struct.unpack_from("<I", table, fc + 4 * (n + 1) + 4 * (n - 1))[0] & 0x3FFFFF
    p = wd0[page * 512:page * 512 + 512]
    runs = p[511]
    rgbx = 4 * (runs + 1)
    used = min(2 * p[rgbx + 13 * r] for r in range(runs) if p[rgbx + 13 * r])
    free = (rgbx + 13 * runs + 1) & ~1
    start, end = struct.unpack_from("<II", p, 0)
    manifest = []
    for name, group, expected in cases:
        record = papx(group)
        assert free + len(record) <= used, name
        wd = bytearray(wd0)
        base = page * 512
        wd[base + free:base + free + len(record)] = record
        wd[base + rgbx] = free // 2
        nodes = [make_cfb.stream(k, bytes(wd) if k == "WordDocument" else v)
                 for k, v in sorted(streams.items()) if "/" not in k]
        with open(os.path.join(out, name + ".doc"), "wb") as f:
            f.write(make_cfb.Cfb(nodes).bytes)
        manifest.append("%s %d %d %d%s" % (name, page, start, end, expected))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


def main():
    cases = [("cut-%04x" % op, cut_group(op), " error 2001 |" if op == 0xC64D else
              (" damaged" + QUIET if op >> 13 != 6 else QUIET)) for op in FIXED + sorted(VARIABLE)]
    write_variants("paras.doc", cases + EXTRA, sys.argv[1])


if __name__ == "__main__":
    main()
