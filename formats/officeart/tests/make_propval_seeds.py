#!/usr/bin/python3
"""Writes the seeds of the officeart_propval fuzz target into
fuzz/seeds/officeart_propval/: a 16-bit property id, a 32-bit block length
and the block, for one block of each complex value class in the OfficeArt
property-table layout (array header: element count, allocated count,
element size, all 16-bit; then the elements).

Run from anywhere: /usr/bin/python3 make_propval_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "..", "fuzz", "seeds", "officeart_propval")


def table(count, size, body):
    return struct.pack("<HHH", count, count, size) + body


SEEDS = {
    # vertices: three points of 16-bit values (element size 0xFFF0)
    "vertices": (325, table(3, 0xFFF0, struct.pack("<6H", 0, 0, 100, 0, 100, 100))),
    # segments: move to, two lines, close, end
    "segments": (326, table(4, 2, struct.pack("<4H", 0x4000, 0x0002, 0x6001, 0x8000))),
    # guides: sum of adjust value 0 and a constant, then a guide reference
    "guides": (342, table(2, 8, struct.pack("<BBHHH", 0, 0x20, 327, 10, 0) +
                               struct.pack("<BBHHH", 1, 0x60, 0x400, 322, 2))),
    # one adjust handle: x position from adjust value 0, x range given
    "handles": (341, table(1, 36, struct.pack("<I8i", 0x20, 0x100, 0, 0, 0, 0, 21600, -2**31, 2**31 - 1))),
    "rectangles": (343, table(1, 16, struct.pack("<4I", 0, 0x80000001, 21600, 21600))),
    "sites": (337, table(2, 8, struct.pack("<4i", 10800, 0, 0, 10800))),
    "directions": (338, table(2, 4, struct.pack("<2i", 270 << 16, 180 << 16))),
    "gradient": (407, table(2, 8, struct.pack("<4I", 0x0000FF, 0, 0xFF0000, 0x10000))),
    "dashes": (463, table(2, 4, struct.pack("<2i", 3, 1))),
    "text": (193, b"Arial\0"),
    "raw": (880, bytes(range(16))),
    # a header that claims far more than the block holds
    "overlong": (325, table(0xFFFF, 8, struct.pack("<2i", 1, 2))),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (pid, block) in sorted(SEEDS.items()):
        claimed = len(block) if name != "overlong" else 0xFFFFFFFF
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(struct.pack("<HI", pid, claimed) + block)


main()
