#!/usr/bin/python3
"""Lists the record tree of the "PowerPoint Document" stream of a .ppt, one
line per record: two spaces per depth, offset, type, instance, version and
body length. Records of version 0xF are containers and are entered.

Usage: walk_ppt_records.py FILE"""
import struct
import sys

import olefile


def walk(data, start, end, depth, out):
    p = start
    while p < end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        ver, inst = word & 0xF, word >> 4
        out.append("%s%d 0x%04X %d %d %d" % ("  " * depth, p, rtype, inst, ver, length))
        if ver == 0xF:
            walk(data, p + 8, p + 8 + length, depth + 1, out)
        p += 8 + length


ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream("PowerPoint Document").read()
lines = []
walk(data, 0, len(data), 0, lines)
print("\n".join(lines))
