#!/usr/bin/python3
"""Reads, with olefile and struct alone, three kinds of record of a .ppt's
"PowerPoint Document" stream (containers = version 0xF):

  document W H            the DocumentAtom's (0x03E9) slide size
  font NAME               each FontEntityAtom's (0x0FB7) face name (UTF-16 up
                          to its NUL within the 64-byte field)
  headersfooters OFFSET F each HeadersFootersAtom's (0x0FDA) flags word

Usage: check_document_records.py FILE"""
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
    body = p + 8
    if rtype == 0x03E9:
        print("document %d %d" % struct.unpack_from("<ii", data, body))
    elif rtype == 0x0FB7:
        name = data[body:body + 64].decode("utf-16-le").split("\0")[0]
        print("font " + name)
    elif rtype == 0x0FDA:
        print("headersfooters %d %d" % (p, struct.unpack_from("<H", data, body + 2)[0]))
