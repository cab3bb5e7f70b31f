#!/usr/bin/python3
"""Writes the seeds of the Word picture-data fuzz target (fuzz/doc_picture):
picture headers of mapping modes 100, 102 and 8 followed by a Word shape
container with its client records and a blip store entry holding a small PNG
blip, and the same with the OfficeArt drawings of fuzz/seeds/officeart.

Usage: make_picture_seeds.py REPO_ROOT
"""
import os
import struct
import sys


def rec(version, instance, rtype, body):
    return struct.pack("<HHI", (instance << 4) | version, rtype, len(body)) + body


def header(size, mode):
    h = struct.pack("<iHhhhH", size, 68, mode, 300, 200, 0) + bytes(14)
    h += struct.pack("<HHHHhhhhH", 1440, 720, 1000, 1000, 0, 0, 0, 0, 0x1800)
    h += bytes(16) + struct.pack("<hhH", 0, 0, 0)
    assert len(h) == 68
    return h


def shape():
    sp = rec(2, 75, 0xF00A, struct.pack("<II", 1025, 0xA00))
    opt = rec(3, 1, 0xF00B, struct.pack("<HI", 0x4104, 1))
    anchor = rec(0, 0, 0xF010, struct.pack("<I", 0))
    data = rec(0, 0, 0xF011, struct.pack("<I", 1))
    box = rec(0, 0, 0xF00D, struct.pack("<HH", 1, 2))
    return rec(15, 0, 0xF004, sp + opt + anchor + data + box)


def bse():
    png = b"\x89PNG\r\n\x1a\n" + bytes(24)
    blip = rec(0, 0x6E0, 0xF01E, bytes(16) + b"\xff" + png)
    body = struct.pack("<BB", 6, 6) + bytes(16) + struct.pack("<HIIIBBBB", 0, len(blip), 1, 0, 0, 0, 0, 0)
    return rec(2, 6, 0xF007, body + blip)


def main():
    root = sys.argv[1]
    out = os.path.join(root, "fuzz", "seeds", "doc_picture")
    os.makedirs(out, exist_ok=True)
    art = shape() + bse()
    seeds = {
        "mode100": header(68 + len(art), 100) + art,
        "mode102": header(68 + 6 + len(art), 102) + b"\x05a.png" + art,
        "mode8": header(100, 8) + bytes(32),
        "shape_only": header(68 + len(shape()), 100) + shape(),
    }
    drawings = os.path.join(root, "fuzz", "seeds", "officeart")
    for name in sorted(os.listdir(drawings))[:4]:
        with open(os.path.join(drawings, name), "rb") as f:
            body = f.read()
        seeds["drawing_" + name] = header(68 + len(body), 100) + body
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
