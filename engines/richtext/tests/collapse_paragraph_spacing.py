#!/usr/bin/python3
"""Asks a .doc for the larger of two paragraphs' spacings between them:

    collapse_paragraph_spacing.py IN OUT

OUT is IN with the document properties' compatibility option that adds a
paragraph's space after to the next one's space before (bit 2 of the 16-bit
options at offset 0x200, fDontUseHTMLParagraphAutoSpacing) cleared, as a
document that does not set it (one saved by Word or by this suite) leaves it:
LibreOffice then puts the larger of the two spacings between the
paragraphs. The document properties sit in the table stream at the offset
the file information block gives; the stream keeps its size and is
rewritten in place."""
import shutil
import struct
import sys

import olefile

# FibRgFcLcb97 begins 154 bytes into "WordDocument"; fcDop/lcbDop is its 32nd pair.
DOP_PAIR = 154 + 8 * 31
OPTIONS = 0x200
ADDS_SPACING = 0x04


def main():
    src, dst = sys.argv[1:3]
    shutil.copyfile(src, dst)
    with olefile.OleFileIO(dst, write_mode=True) as ole:
        wd = ole.openstream("WordDocument").read()
        flags = struct.unpack_from("<H", wd, 0xA)[0]
        name = "1Table" if flags & 0x200 else "0Table"
        table = bytearray(ole.openstream(name).read())
        fc, lcb = struct.unpack_from("<II", wd, DOP_PAIR)
        if lcb <= OPTIONS or fc + OPTIONS >= len(table):
            sys.exit("no compatibility options in the document properties")
        table[fc + OPTIONS] &= ~ADDS_SPACING & 0xFF
        ole.write_stream(name, bytes(table))


if __name__ == "__main__":
    main()
