#!/usr/bin/python3
"""Writes two tables for the OfficeArt record-model tests.

data/record_headers.txt: record headers packed with struct from the layout of
an OfficeArt record header (a 16-bit word with the version in bits 0-3 and the
instance in bits 4-15, the 16-bit record type, the 32-bit body length), one a
line: the 8 bytes in hex, then version, instance, record type and length.

data/colorref_table.txt: 1,000 random 32-bit colour references and, for each,
the bits that the OfficeArt COLORREF layout gives a meaning to (mask 0 when
the word lies outside the forms this model and ours both define). The layout:
red, green and blue in bytes 0-2; flag bits fPaletteIndex (24), fPaletteRGB
(25), fSystemRGB (26), fSchemeIndex (27), fSysIndex (28); bits 29-31 unused.
With fSysIndex, red and green form a 16-bit index: the colour index in its
low byte (system colours, or 0xF0-0xF7 for colours of other properties), the
adjustment function in bits 8-11, invert in bit 13, invert-by-128 in bit 14,
grey in bit 15; blue is the adjustment parameter.

Run from anywhere: /usr/bin/python3 make_officeart_tables.py
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def header_rows():
    rng = random.Random(20240518)
    cases = [(2, 0x0F1, 0xF00A, 8), (0xF, 0, 0xF000, 0), (0xF, 0xFFF, 0xF004, 0x7FFFFFFF),
             (0, 0, 0, 0), (3, 0x123, 0xF00B, 0xFFFFFFFF), (0xF, 0x001, 0x03E8, 40)]
    for _ in range(40):
        cases.append((rng.randrange(16), rng.randrange(4096), rng.randrange(65536), rng.randrange(1 << 32)))
    rows = []
    for version, instance, rtype, length in cases:
        data = struct.pack("<HHI", (instance << 4) | version, rtype, length)
        word, = struct.unpack_from("<H", data)
        assert word & 0xF == version and word >> 4 == instance
        rows.append("%s\t%d\t%d\t%d\t%d" % (data.hex(), version, instance, rtype, length))
    return rows


def colorref_mask(word):
    """The bits whose meaning the layout defines, for the forms both models know."""
    flags = word >> 24
    if flags == 0x00:                       # plain RGB
        return 0xFFFFFFFF
    if flags == 0x01:                       # fPaletteIndex: red and green form the index
        return 0xFF00FFFF
    if flags == 0x08:                       # fSchemeIndex: red is the index
        return 0xFF0000FF
    if flags == 0x10:                       # fSysIndex
        index = word & 0xFF
        if index <= 24 or 0xF0 <= index <= 0xF7:
            return 0xFFFFEFFF               # every bit but the unused bit 12 of the index
    return 0


def colorref_rows():
    rng = random.Random(5150)
    tops = [0x00, 0x01, 0x08, 0x10, 0x10, 0x10, 0x02, 0x04, 0x20, 0x30, 0x11, 0x18, 0xFF]
    rows = []
    for _ in range(1000):
        top = rng.choice(tops) if rng.random() < 0.9 else rng.randrange(256)
        low = rng.randrange(1 << 24)
        if top == 0x10 and rng.random() < 0.8:
            low = (low & ~0xFF) | rng.choice(list(range(25)) + list(range(0xF0, 0xF8)))
        word = (top << 24) | low
        rows.append("%08X\t%08X" % (word, colorref_mask(word)))
    return rows


def write(name, comment, rows):
    with open(os.path.join(HERE, "data", name), "w", encoding="ascii", newline="\n") as f:
        f.write("# %s (made by make_officeart_tables.py; do not edit)\n" % comment)
        f.write("\n".join(rows) + "\n")


def main():
    write("record_headers.txt", "bytes\tversion\tinstance\ttype\tlength", header_rows())
    write("colorref_table.txt", "word\tmask of the bits the layout defines (0: not a shared form)", colorref_rows())


if __name__ == "__main__":
    main()
