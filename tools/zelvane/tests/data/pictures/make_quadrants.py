#!/usr/bin/python3
"""Writes the pictures the edit scripts insert, each in four coloured
quadrants (red, green over blue, yellow): quad.png and quad.jpg (40 x 30
pixels), quad.bmp (32 x 32, 24 bits), quad.emf (100 x 100 device pixels:
a red square top-left, a blue one bottom-right) and quad.wmf (placeable,
1000 x 1000 units at 1440 an inch: green top-left, yellow bottom-right),
the metafiles written record by record.

    make_quadrants.py OUTDIR
"""
import os
import struct
import sys

from PIL import Image

COLOURS = [(220, 30, 30), (30, 160, 40), (30, 60, 210), (240, 200, 20)]


def quadrants(width, height):
    im = Image.new("RGB", (width, height))
    for y in range(height):
        for x in range(width):
            im.putpixel((x, y), COLOURS[(x >= width // 2) + 2 * (y >= height // 2)])
    return im


def emf():
    body = b""
    body += struct.pack("<IIIIII", 39, 24, 1, 0, 0x001E1EDC, 0)  # solid brush, COLORREF 0x00BBGGRR
    body += struct.pack("<III", 37, 12, 1)
    body += struct.pack("<IIiiii", 43, 24, 0, 0, 50, 50)
    body += struct.pack("<IIIIII", 39, 24, 2, 0, 0x00D23C1E, 0)
    body += struct.pack("<III", 37, 12, 2)
    body += struct.pack("<IIiiii", 43, 24, 50, 50, 100, 100)
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    total = 88 + len(body) + len(eof)
    header = struct.pack("<II", 1, 88)
    header += struct.pack("<iiii", 0, 0, 99, 99)
    header += struct.pack("<iiii", 0, 0, 2645, 2645)  # 0.01 mm at 96 pixels an inch
    header += struct.pack("<IIIIHH", 0x464D4520, 0x10000, total, 8, 3, 0)
    header += struct.pack("<III", 0, 0, 0)
    header += struct.pack("<iiii", 1024, 768, 271, 203)
    return header + body + eof


def wmf():
    recs = b""
    recs += struct.pack("<IHhh", 5, 0x020B, 0, 0)  # SETWINDOWORG y, x
    recs += struct.pack("<IHhh", 5, 0x020C, 1000, 1000)  # SETWINDOWEXT y, x
    recs += struct.pack("<IHHIH", 7, 0x02FC, 0, 0x0028A01E, 0)  # solid brush
    recs += struct.pack("<IHH", 4, 0x012D, 0)  # SELECTOBJECT
    recs += struct.pack("<IHhhhh", 7, 0x041B, 500, 500, 0, 0)  # RECTANGLE bottom, right, top, left
    recs += struct.pack("<IHH", 4, 0x01F0, 0)  # DELETEOBJECT
    recs += struct.pack("<IHHIH", 7, 0x02FC, 0, 0x0014C8F0, 0)
    recs += struct.pack("<IHH", 4, 0x012D, 0)
    recs += struct.pack("<IHhhhh", 7, 0x041B, 1000, 1000, 500, 500)
    recs += struct.pack("<IH", 3, 0)
    words = (18 + len(recs)) // 2
    meta = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, 7, 0)
    place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1000, 1000, 1440, 0)
    check = 0
    for i in range(10):
        check ^= struct.unpack_from("<H", place, i * 2)[0]
    return place + struct.pack("<H", check) + meta + recs


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    im = quadrants(40, 30)
    im.save(os.path.join(out, "quad.png"))
    im.save(os.path.join(out, "quad.jpg"), quality=95)
    quadrants(32, 32).save(os.path.join(out, "quad.bmp"))
    with open(os.path.join(out, "quad.emf"), "wb") as f:
        f.write(emf())
    with open(os.path.join(out, "quad.wmf"), "wb") as f:
        f.write(wmf())


if __name__ == "__main__":
    main()
