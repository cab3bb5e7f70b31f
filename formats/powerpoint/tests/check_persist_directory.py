#!/usr/bin/python3
"""Reads, with olefile and struct alone, every PersistDirectoryAtom (0x1772)
of a .ppt's "PowerPoint Document" stream as [MS-PPT] lays it out
(PersistDirectoryEntry: persistId in the low 20 bits, cPersist in the high
12, then cPersist stream offsets) and prints for each record:

  directory OFFSET
  word W         each entry word of the file, in order
  ref ID OFF     each (persist id, stream offset) pair, in id order
  maximal 0|1    1 when no two entries could have been one run
  encoded W      the pairs packed again into maximal runs

Usage: check_persist_directory.py FILE"""
import struct
import sys

import olefile


def walk(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        yield p, rtype, length
        if word & 0xF == 0xF:
            yield from walk(data, p + 8, p + 8 + length)
        p += 8 + length


with olefile.OleFileIO(sys.argv[1]) as ole:
    data = ole.openstream("PowerPoint Document").read()
for p, rtype, length in walk(data, 0, len(data)):
    if rtype != 0x1772:
        continue
    print("directory %d" % p)
    q, end = p + 8, p + 8 + length
    words, refs = [], {}
    while q + 4 <= end:
        w = struct.unpack_from("<I", data, q)[0]
        q += 4
        first, count = w & 0xFFFFF, w >> 20
        words.append(w)
        for i in range(count):
            refs.setdefault(first + i, struct.unpack_from("<I", data, q)[0])
            q += 4
    for w in words:
        print("word %d" % w)
    ids = sorted(refs)
    for i in ids:
        print("ref %d %d" % (i, refs[i]))
    encoded = []
    for i in ids:
        if encoded and (encoded[-1] & 0xFFFFF) + (encoded[-1] >> 20) == i and encoded[-1] >> 20 < 0xFFF:
            encoded[-1] += 0x100000
        else:
            encoded.append(i | 0x100000)
    if not encoded:
        encoded = [0]
    print("maximal %d" % (1 if encoded == words else 0))
    for w in encoded:
        print("encoded %d" % w)
