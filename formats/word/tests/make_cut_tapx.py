#!/usr/bin/python3
"""Writes copies of data/tables.doc whose first run of the last paragraph
disk page carries a damaged table row, for the malformed-input check:

    make_cut_tapx.py OUTDIR

Each variant's paragraph record holds style 0 and the crafted group (see
make_cut_papx.py). manifest.txt has a line per variant: `NAME PAGE FC_START
FC_END EXPECTED`; the run's `doc-sprms --rewrite --props` line must contain
EXPECTED.
"""
import struct
import sys

import make_cut_papx

# A two-cell row: cb 8 (high byte, count, three boundaries).
ROW = bytes([0x08, 0xD6, 0x08, 0x00, 0x02]) + struct.pack("<3h", 0, 1440, 2880)
ROW_PROPS = "tap.NumberOfCells=2 tap.Bounds=0,1440,2880"

CASES = [
    # 255 cells announced in a count of 3: the boundaries do not fit.
    ("tdef-255-cb3", bytes([0x08, 0xD6, 0x03, 0x00, 0xFF, 0x00]), " same |"),
    # One cell and 15 bytes of its 20-byte record: the record is not read.
    ("tdef-cut-tc80", bytes([0x08, 0xD6, 21, 0x00, 0x01]) + struct.pack("<2h", 0, 1440) + bytes([0xFF] * 15),
     " same | tap.NumberOfCells=1 tap.Bounds=0,1440"),
    ("insert-at-200", ROW + bytes([0x21, 0x76, 200, 1, 0x10, 0x00]), " error 1005 | " + ROW_PROPS),
    ("shade-past-row", ROW + bytes([0x28, 0x76, 0, 5, 0xE0, 0x00]), " error 1005 |"),
    ("colours-odd", ROW + bytes([0x1A, 0xD6, 7, 0xFF, 0, 0, 0, 0, 0xFF, 0]),
     " " + ROW_PROPS + " tap.c0.TopBorder=0/0/#FF0000"),
    ("line-types-odd", ROW + bytes([0x62, 0xD6, 5, 1, 2, 3, 4, 9]), " " + ROW_PROPS + " tap.c0.TopBorder=1/0/"),
    ("shadings-odd", ROW + bytes([0x12, 0xD6, 13]) + bytes(10) + bytes([1, 2, 3]), " " + ROW_PROPS + " tap.c0.Shading="),
]


def main():
    make_cut_papx.write_variants("tables.doc", CASES, sys.argv[1])


if __name__ == "__main__":
    main()
