#!/usr/bin/python3
"""Prints the data block of a .doc's first picture in the main text, with
olefile and doc_walk:

  declared D held H
  record TYPE length L held K      each record after the block's header
  bytes SHA1

D is the size the block declares and H the bytes "Data" holds of it from
its offset (fewer where it runs past the end); L the length a record
declares and K the bytes the block holds of its body; SHA1 is taken over
the held bytes after the size field, with each record's length and a blip
entry's delay offset (the blip's place, which a save sets) as zeros.

With --as-saved the block is printed as a save that keeps every byte
should give it: D is H and each L is K, but for a shape container that the
end cuts, which ends where its own records end (up to the first blip entry
or blip) as the reader takes it, the block ending where the records after
it end.

Usage: picture_block.py [--as-saved] FILE"""
import hashlib
import os
import struct
import sys

import olefile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_pictures  # noqa: E402
import doc_walk  # noqa: E402


def main():
    saved = sys.argv[1] == "--as-saved"
    path = sys.argv[-1]
    d = doc_walk.Doc(path)
    with olefile.OleFileIO(path) as ole:
        data = ole.openstream("Data").read()
    for line in doc_walk.pictures(d):
        kind, story, _, offset = line.split()
        if kind != "picture" or story != "main":
            continue
        at = int(offset)
        declared = struct.unpack_from("<I", data, at)[0]
        held = min(declared, len(data) - at)
        block = bytearray(data[at:at + held])
        header, mode = struct.unpack_from("<Hh", block, 4)
        if saved and declared > held and mode in (100, 102):
            found = doc_pictures.own_end(data, at + header + (1 + data[at + header] if mode == 102 else 0))
            if found:
                end, cuts = found
                held = end - at
                block = bytearray(data[at:end])
                for cut, length in cuts.items():
                    struct.pack_into("<I", block, cut - at + 4, length)
        out = ["declared %d held %d" % (held if saved else declared, held)]
        p = header
        while p + 8 <= len(block):
            rtype, length = struct.unpack_from("<HI", block, p + 2)
            body = min(length, len(block) - p - 8)
            out.append("record %04X length %d held %d" % (rtype, body if saved else length, body))
            struct.pack_into("<I", block, p + 4, 0)
            if rtype == 0xF007 and body >= 32:
                struct.pack_into("<I", block, p + 8 + 28, 0)
            p += 8 + length
        out.append("bytes " + hashlib.sha1(bytes(block[4:])).hexdigest())
        print("\n".join(out))
        return
    print("no picture")


if __name__ == "__main__":
    main()
