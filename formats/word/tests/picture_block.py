#!/usr/bin/python3
"""Prints the data block of a .doc's first picture in the main text, with
olefile and doc_walk:

  declared D held H sha1 S

D is the size the block declares, H the bytes "Data" holds of it from its
offset (D, or fewer where it runs past the end) and S the SHA-1 of those
bytes after the size field.

Usage: picture_block.py FILE"""
import hashlib
import os
import struct
import sys

import olefile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_walk  # noqa: E402


def main():
    d = doc_walk.Doc(sys.argv[1])
    with olefile.OleFileIO(sys.argv[1]) as ole:
        data = ole.openstream("Data").read()
    for line in doc_walk.pictures(d):
        kind, story, _, offset = line.split()
        if kind == "picture" and story == "main":
            at = int(offset)
            declared = struct.unpack_from("<I", data, at)[0]
            held = min(declared, len(data) - at)
            print("declared %d held %d sha1 %s" % (declared, held, hashlib.sha1(data[at + 4:at + held]).hexdigest()))
            return
    print("no picture")


if __name__ == "__main__":
    main()
