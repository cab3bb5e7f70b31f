#!/usr/bin/python3
"""Hides a .doc's tracked changes as a reader shows them:

    hide_revisions.py IN OUT

OUT is IN with the document properties' flags that show revision marks on
screen and in print (fRMView, fRMPrint) cleared, so that LibreOffice shows
the changes accepted, as a document saved with its markup hidden is shown.
The document properties sit in the table stream at the offset the file
information block gives; the stream keeps its size and is rewritten in
place."""
import shutil
import struct
import sys

import olefile

# FibRgFcLcb97 begins 154 bytes into "WordDocument"; fcDop/lcbDop is its 32nd pair.
DOP_PAIR = 154 + 8 * 31
# fRMView and fRMPrint: bits 3 and 4 of the properties' eighth byte.
SHOW_FLAGS = 0x18


def main():
    src, dst = sys.argv[1:3]
    shutil.copyfile(src, dst)
    with olefile.OleFileIO(dst, write_mode=True) as ole:
        wd = ole.openstream("WordDocument").read()
        flags = struct.unpack_from("<H", wd, 0xA)[0]
        name = "1Table" if flags & 0x200 else "0Table"
        table = bytearray(ole.openstream(name).read())
        fc, lcb = struct.unpack_from("<II", wd, DOP_PAIR)
        if lcb < 8 or fc + 8 > len(table):
            sys.exit("no document properties")
        table[fc + 7] &= ~SHOW_FLAGS & 0xFF
        ole.write_stream(name, bytes(table))


if __name__ == "__main__":
    main()
