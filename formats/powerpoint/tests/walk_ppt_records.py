#!/usr/bin/python3
"""Lists the record tree of the "PowerPoint Document" stream of a .ppt (the
one in the PP97_DUALSTORAGE storage when the file has it), one line per
record: two spaces per depth, offset, type, instance, version and body
length. Records of version 0xF are containers and are entered, but for the
kinds a reader skips whole (persist directories, user edits, round-trip
copies of newer formats). With --names each line ends with the record
type's [MS-PPT] name (- for none). With --tag-data a binary tag's data
(0x138B), whatever its version, is entered when its body is a row of whole
records (a slide's animation tree), as ppt-records lists it.

Usage: walk_ppt_records.py FILE [--names] [--tag-data]"""
import struct
import sys

import olefile

from ppt_record_names import NAMES

SHOW_NAMES = "--names" in sys.argv[2:]
TAG_DATA = "--tag-data" in sys.argv[2:]
SKIPPED_WHOLE = {0x1772, 0x0FF5, 0x0FAB, 0x1773, 0x0428, 0x177A, 0x1788, 0x1789}


def whole_records(data, start, end):
    p = start
    while p < end:
        if end - p < 8:
            return False
        length = struct.unpack_from("<i", data, p + 4)[0]
        if length < 0 or length > end - p - 8:
            return False
        p += 8 + length
    return True


def walk(data, start, end, depth, out):
    p = start
    while p < end:
        word, rtype, length = struct.unpack_from("<HHi", data, p)
        ver, inst = word & 0xF, word >> 4
        line = "%s%d 0x%04X %d %d %d" % ("  " * depth, p, rtype, inst, ver, length)
        if SHOW_NAMES:
            line += " " + NAMES.get(rtype, "-")
        out.append(line)
        if (ver == 0xF and rtype not in SKIPPED_WHOLE) or (
                TAG_DATA and rtype == 0x138B and whole_records(data, p + 8, p + 8 + length)):
            walk(data, p + 8, p + 8 + length, depth + 1, out)
        p += 8 + length


ole = olefile.OleFileIO(sys.argv[1])
dual = "PP97_DUALSTORAGE/PowerPoint Document"
data = ole.openstream(dual if ole.exists(dual) else "PowerPoint Document").read()
lines = []
walk(data, 0, len(data), 0, lines)
print("\n".join(lines))
