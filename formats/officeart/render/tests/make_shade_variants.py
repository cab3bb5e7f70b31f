#!/usr/bin/python3
"""Writes a copy of data/fills.ppt (made by LibreOffice) whose gradient
rectangles hold the shaded fills LibreOffice draws as rectangular gradients,
set by patching their fill properties in place:

    make_shade_variants.py OUT.ppt [--linear]

first row, second to fourth: shade of the shape (fill type 6) with focus 0
and angle 0, focus -50 and angle 0, focus 100 and the negative angle the
rectangle keeps (a quarter turn); second row, first: shade from a point
(type 5) without fill-to properties, so from the top-left corner, focus -50;
second: type 5 from the bottom-right corner (fill-to right and bottom 1.0),
focus 100.

With --linear they hold linear fills (type 7) at the angles and focuses
PowerPoint writes and LibreOffice does not: 90 with focus 100, 0 with focus
100, 90 with focus 50 (axial), 180 with focus 100 and -90 with focus 100.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FILL_TYPE, ANGLE, FOCUS, TO_LEFT, TO_TOP, TO_RIGHT, TO_BOTTOM = 0x180, 0x18B, 0x18C, 0x18D, 0x18E, 0x18F, 0x190

# (fill type, focus, angle or None to keep it, fill-to value or None) for the
# gradient rectangles in the order LibreOffice wrote them: linear at 0, 45
# and 90 degrees, axial, radial.
VARIANTS = [(6, 0, 0, None), (6, -50, 0, None), (6, 100, None, None), (5, -50, None, None),
            (5, 100, None, 0x10000)]
LINEAR = [(7, 100, 90 << 16, None), (7, 100, 0, None), (7, 50, 90 << 16, None), (7, 100, 180 << 16, None),
          (7, 100, -(90 << 16), None)]


def gradient_tables(data):
    """The property tables (offset of the first property, count) of the
    OfficeArt option records that hold a fill angle, in file order."""
    tables = []
    at = data.find(b"\x0b\xf0")
    while at >= 2:
        start = at - 2
        header, _, length = struct.unpack_from("<HHI", data, start)
        count = header >> 4
        if header & 0xF == 3 and 6 * count <= length and start + 8 + 6 * count <= len(data):
            ids = [struct.unpack_from("<H", data, start + 8 + 6 * k)[0] & 0x3FFF for k in range(count)]
            if FILL_TYPE in ids and 0x18B in ids:
                tables.append((start + 8, count))
        at = data.find(b"\x0b\xf0", at + 2)
    return tables


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--linear"):
        sys.exit(__doc__)
    variants = LINEAR if len(sys.argv) == 3 else VARIANTS
    with open(os.path.join(HERE, "data", "fills.ppt"), "rb") as f:
        data = bytearray(f.read())
    tables = gradient_tables(data)
    if len(tables) != len(variants):
        sys.exit("expected %d gradient fills, found %d" % (len(variants), len(tables)))
    for (first, count), (kind, focus, angle, to) in zip(tables, variants):
        values = {}
        for k in range(count):
            pid = struct.unpack_from("<H", data, first + 6 * k)[0] & 0x3FFF
            values[pid] = first + 6 * k + 2
        struct.pack_into("<I", data, values[FILL_TYPE], kind)
        struct.pack_into("<i", data, values[FOCUS], focus)
        if angle is not None:
            struct.pack_into("<i", data, values[ANGLE], angle)
        for pid in (TO_LEFT, TO_TOP, TO_RIGHT, TO_BOTTOM):
            if pid in values:
                struct.pack_into("<I", data, values[pid], to or 0)
        if to is not None and TO_RIGHT not in values:
            sys.exit("no fill-to properties to set")
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
