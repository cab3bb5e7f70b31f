#!/usr/bin/python3
"""Prints, for each shape picture (mapping mode 100 or 102) of a .doc, where
its shape container starts in "Data" and the delay offset of each blip store
entry after it, with olefile and doc_walk:

  picture STORY CP shape S delays D...

Word's files hold the place of the picture's shape container there; with
--as-word IN OUT, OUT is IN with every such delay offset set so.

Usage: picture_delays.py FILE
       picture_delays.py --as-word IN OUT"""
import os
import shutil
import struct
import sys

import olefile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_walk  # noqa: E402


def main():
    word = sys.argv[1] == "--as-word"
    path = sys.argv[-1]
    if word:
        shutil.copy(sys.argv[2], path)
    d = doc_walk.Doc(path)
    with olefile.OleFileIO(path) as ole:
        data = bytearray(ole.openstream("Data").read())
    for line in doc_walk.pictures(d):
        kind, story, cp, offset = line.split()
        if kind != "picture":
            continue
        at = int(offset)
        size, header, mode = struct.unpack_from("<IHh", data, at)
        if mode not in (100, 102):
            continue
        end = min(at + size, len(data))
        shape = at + header + (1 + data[at + header] if mode == 102 else 0)
        p = shape + 8 + struct.unpack_from("<I", data, shape + 4)[0]
        delays = []
        while p + 8 <= end:
            rtype, length = struct.unpack_from("<HI", data, p + 2)
            if rtype == 0xF007 and p + 8 + 32 <= len(data):
                if word:
                    struct.pack_into("<I", data, p + 8 + 28, shape)
                delays.append(str(struct.unpack_from("<I", data, p + 8 + 28)[0]))
            p += 8 + length
        if not word:
            print("picture %s %s shape %d delays %s" % (story, cp, shape, " ".join(delays)))
    if word:
        with olefile.OleFileIO(path, write_mode=True) as ole:
            ole.write_stream("Data", bytes(data))


if __name__ == "__main__":
    main()
