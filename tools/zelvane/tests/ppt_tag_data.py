#!/usr/bin/python3
"""ppt_tag_data.py FILE.ppt: opens the file with olefile and prints, per
slide container of its "PowerPoint Document" stream in stream order, the
name of each programmable binary tag of the slide, its data's length and
the MD5 of the data's bytes ("slide 1 ___PPT10 4218 0f3c..."), so that two
saves can be compared byte for byte."""
import hashlib
import struct
import sys

import olefile


def records(data, start, end):
    at = start
    while at + 8 <= end:
        word, kind, length = struct.unpack_from("<HHI", data, at)
        if at + 8 + length > end:
            raise ValueError("record at %d runs past its container" % at)
        yield word & 0xF, kind, at + 8, at + 8 + length
        at += 8 + length


def main(path):
    with olefile.OleFileIO(path) as ole:
        data = ole.openstream("PowerPoint Document").read()
    n = 0
    for _, kind, body, end in records(data, 0, len(data)):
        if kind != 0x03EE:
            continue
        n += 1
        for _, child, cbody, cend in records(data, body, end):
            if child != 0x1388:
                continue
            for _, tag, tbody, tend in records(data, cbody, cend):
                if tag != 0x138A:
                    continue
                name, blob = "", b""
                for _, part, pbody, pend in records(data, tbody, tend):
                    if part == 0x0FBA:
                        name = data[pbody:pend].decode("utf-16-le")
                    elif part == 0x138B:
                        blob = data[pbody:pend]
                print("slide %d %s %d %s" % (n, name, len(blob), hashlib.md5(blob).hexdigest()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
