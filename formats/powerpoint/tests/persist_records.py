#!/usr/bin/python3
"""Prints the slide persist records (0x03F3) of the document container a
.ppt's current edit names, one line per record, with olefile and struct
alone:

  list INSTANCE persist ID flags F body HEX

INSTANCE is the instance of the list holding the record (0 slides, 1
masters, 2 notes pages), ID the persist reference it names, F its flags
word and HEX its whole body.

Usage: persist_records.py FILE"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pptfiles  # noqa: E402


def children(data, start, end):
    p = start
    while p + 8 <= end:
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        yield p, word, rtype, length
        p += 8 + length


def main():
    streams = pptfiles.read_streams(sys.argv[1])
    doc, cu = streams[pptfiles.DOCUMENT], streams[pptfiles.CURRENT_USER]
    edit = pptfiles.current_edit(cu)
    document_ref = pptfiles.user_edit(doc, edit)[4]
    at = pptfiles.persist_offsets(doc, cu)[document_ref]
    length = struct.unpack_from("<I", doc, at + 4)[0]
    for p, word, rtype, size in children(doc, at + 8, at + 8 + length):
        if rtype != 0x0FF0:
            continue
        for q, _, inner, body in children(doc, p + 8, p + 8 + size):
            if inner != 0x03F3:
                continue
            persist, flags = struct.unpack_from("<II", doc, q + 8)
            print("list %d persist %d flags %d body %s" %
                  (word >> 4, persist, flags, doc[q + 8:q + 8 + body].hex()))


if __name__ == "__main__":
    main()
