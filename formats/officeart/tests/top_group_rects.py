#!/usr/bin/python3
"""Prints or sets the rectangle of each drawing's top group (the group shape
record of the first shape container of the drawing's group container) in the
drawings of a .doc (its table stream) or a .ppt ("PowerPoint Document"):

    top_group_rects.py FILE                      one line per drawing: L T R B
    top_group_rects.py --set L,T,R,B IN OUT      OUT is IN with every top
                                                 group's rectangle set (the
                                                 16-byte form only)

Drawings are found by their container's header (0xF002, version 15), so the
walk needs no knowledge of the document's own records.
"""
import shutil
import struct
import sys

import olefile

STREAMS = ("1Table", "0Table", "PowerPoint Document")


def records(data, p, end):
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        yield p, word, rtype, length
        p += 8 + length


def top_groups(data):
    """Offsets of the 16-byte bodies of the top groups' rectangles."""
    found = []
    at = 0
    while True:
        at = data.find(b"\x02\xf0", at)
        if at < 0:
            return found
        p = at - 2
        at += 2
        if p < 0 or data[p] & 0x0F != 0x0F or p + 8 > len(data):
            continue
        length = struct.unpack_from("<I", data, p + 4)[0]
        for q, _, rtype, _ in records(data, p + 8, min(p + 8 + length, len(data))):
            if rtype != 0xF003:
                continue
            if q + 40 <= len(data):
                shape = struct.unpack_from("<HHI", data, q + 8)
                group = struct.unpack_from("<HHI", data, q + 16)
                if shape[1] == 0xF004 and group[1] == 0xF009 and group[2] == 16:
                    found.append(q + 24)
            break


def main():
    if sys.argv[1] == "--set":
        rect = [int(v) for v in sys.argv[2].split(",")]
        shutil.copy(sys.argv[3], sys.argv[4])
        with olefile.OleFileIO(sys.argv[4], write_mode=True) as ole:
            for name in STREAMS:
                if ole.exists(name):
                    data = bytearray(ole.openstream(name).read())
                    for at in top_groups(data):
                        struct.pack_into("<4i", data, at, *rect)
                    ole.write_stream(name, bytes(data))
        return
    with olefile.OleFileIO(sys.argv[1]) as ole:
        for name in STREAMS:
            if ole.exists(name):
                data = ole.openstream(name).read()
                for at in top_groups(data):
                    print(*struct.unpack_from("<4i", data, at))


if __name__ == "__main__":
    main()
