#!/usr/bin/python3
"""Makes a copy of a presentation whose JPEG picture is a CMYK JPEG, as
Office stores one (python3-olefile and python3-pil):

    make_cmyk_ppt.py SOURCE.ppt OUT.ppt

The first JPEG record of the Pictures stream (0xF01D) becomes a CMYK JPEG
record (0xF02A, instance 0x6E2 or 0x6E3) holding a picture of the same size:
its left half half black, its right half cyan ink alone; the new picture is
padded to the old one's length, so that no offset or size in the file moves.
Its blip store entry's types (5) become 18. Exit status 1 when the source
has no JPEG picture or the new one is longer than the old.
"""
import io
import shutil
import struct
import sys

import olefile
from PIL import Image


def main():
    source, out = sys.argv[1], sys.argv[2]
    shutil.copyfile(source, out)
    ole = olefile.OleFileIO(out, write_mode=True)
    pictures = bytearray(ole.openstream("Pictures").read())
    at = 0
    while at + 8 <= len(pictures):
        word, kind, length = struct.unpack_from("<HHI", pictures, at)
        if kind == 0xF01D:
            instance = word >> 4
            start = at + 8 + 16 * (2 if instance & 1 else 1) + 1
            old = bytes(pictures[start:at + 8 + length])
            size = Image.open(io.BytesIO(old)).size
            picture = Image.new("CMYK", size, (255, 0, 0, 0))
            picture.paste((0, 0, 0, 128), (0, 0, size[0] // 2, size[1]))
            data = io.BytesIO()
            picture.save(data, "JPEG", quality=90)
            new = data.getvalue()
            if len(new) > len(old):
                return 1
            pictures[start:at + 8 + length] = new + b"\0" * (len(old) - len(new))
            struct.pack_into("<HH", pictures, at, (word & 0xF) | ((0x6E2 | (instance & 1)) << 4), 0xF02A)
            break
        at += 8 + length
    else:
        return 1
    ole.write_stream("Pictures", bytes(pictures))
    document = bytearray(ole.openstream("PowerPoint Document").read())
    at = 0
    while True:
        at = document.find(b"\x07\xf0", at + 1)
        if at < 2:
            break
        head = at - 2
        word = struct.unpack_from("<H", document, head)[0]
        if word & 0xF == 2 and document[head + 8] == 5 and document[head + 9] == 5:
            document[head + 8] = document[head + 9] = 18
            struct.pack_into("<H", document, head, (word & 0xF) | (18 << 4))
    ole.write_stream("PowerPoint Document", bytes(document))
    ole.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
