#!/usr/bin/python3
"""Joins two paragraphs' property runs in a .doc:

    join_paragraph_runs.py IN OUT

OUT is IN with the run of its first empty paragraph joined to the next
paragraph's, which must carry the same properties: one run then covers two
paragraph marks, as some writers store consecutive paragraphs alike. The
runs sit in 512-byte pages of "WordDocument" (the paragraph bin table
lists them): the boundary between the two and the first one's entry are
taken out of the page, the properties stay where they are. The stream
keeps its size and is rewritten in place. LibreOffice's .doc export writes
its text as 16-bit units, as this expects."""
import shutil
import struct
import sys

import olefile


def main():
    src, dst = sys.argv[1:3]
    shutil.copyfile(src, dst)
    with olefile.OleFileIO(dst, write_mode=True) as ole:
        wd = bytearray(ole.openstream("WordDocument").read())
        flags = struct.unpack_from("<H", wd, 0xA)[0]
        table = ole.openstream("1Table" if flags & 0x200 else "0Table").read()
        fc, lcb = struct.unpack_from("<II", wd, 154 + 8 * 13)
        plc = table[fc:fc + lcb]
        n = (lcb - 4) // 8
        pages = struct.unpack_from("<%dI" % n, plc, 4 * (n + 1))
        for pn in pages:
            page = wd[pn * 512:pn * 512 + 512]
            crun = page[511]
            fcs = list(struct.unpack_from("<%dI" % (crun + 1), page, 0))
            bxs = [bytes(page[4 * (crun + 1) + 13 * j:4 * (crun + 1) + 13 * j + 13]) for j in range(crun)]

            def papx(j):
                o = bxs[j][0] * 2
                if o == 0:
                    return b""
                cb = page[o]
                return bytes(page[o + 2:o + 2 + 2 * page[o + 1]]) if cb == 0 else bytes(page[o + 1:o + 2 * cb])
            for j in range(crun - 1):
                if fcs[j + 1] - fcs[j] == 2 and struct.unpack_from("<H", wd, fcs[j])[0] == 13:
                    if papx(j) != papx(j + 1):
                        sys.exit("the empty paragraph's properties differ from the next one's")
                    del fcs[j + 1]
                    del bxs[j]
                    crun -= 1
                    head = struct.pack("<%dI" % (crun + 1), *fcs) + b"".join(bxs)
                    page[0:len(head)] = head
                    page[len(head):len(head) + 17] = bytes(17)
                    page[511] = crun
                    wd[pn * 512:pn * 512 + 512] = page
                    ole.write_stream("WordDocument", bytes(wd))
                    return
        sys.exit("no empty paragraph before one of the same properties")


if __name__ == "__main__":
    main()
