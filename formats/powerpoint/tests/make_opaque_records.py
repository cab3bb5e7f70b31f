#!/usr/bin/python3
"""Writes tests/data/opaque_records.bin: a bare "PowerPoint Document" record
stream built with struct alone, holding one record of each fixed-size opaque
type of [MS-PPT] (GridSpacing10Atom, VisualPageAtom, CommentIndex10Atom,
LinkedShape10Atom, LinkedSlide10Atom, SlideFlags10Atom, SlideTime10Atom,
TimeCondition, TimeCommandBehavior, TimeIterateData, TimeSequenceData), each
with a body 4 zero bytes longer than its fields, then a Comment10 container
holding a Comment10Atom (dated 2010-03-05 14:07:09, 1234 milliseconds, anchor
100, -20) that also carries 4 zero bytes after its fields.

    /usr/bin/python3 formats/powerpoint/tests/make_opaque_records.py"""
import os
import struct

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def record(rtype, body, version=0, instance=0):
    return struct.pack("<HHI", (instance << 4) | version, rtype, len(body)) + body


out = b""
# (type, field width, field count)
for n, (rtype, width, count) in enumerate([(0x040D, 1, 8), (0x2B01, 1, 4), (0x2EE5, 1, 8), (0x2EE6, 1, 8),
                                           (0x2EE7, 1, 8), (0x2EEA, 1, 4), (0x2EEB, 1, 8), (0xF128, 4, 4),
                                           (0xF13B, 4, 2), (0xF140, 4, 5), (0xF141, 4, 5)]):
    if width == 1:
        fields = bytes((17 * (n + 1) + i) & 0xFF for i in range(count))
    else:
        fields = b"".join(struct.pack("<I", 0x01020304 * (n + 1) + i) for i in range(count))
    out += record(rtype, fields + b"\0" * 4)

# Comment10Atom: index, DateTimeStruct (year, month, day of week, day, hour,
# minute, second, milliseconds), PointStruct.
comment = struct.pack("<I7HHii", 3, 2010, 3, 5, 5, 14, 7, 9, 1234, 100, -20) + b"\0" * 4
out += record(0x2EE0, record(0x2EE1, comment), version=0xF)

with open(os.path.join(DATA, "opaque_records.bin"), "wb") as f:
    f.write(out)
