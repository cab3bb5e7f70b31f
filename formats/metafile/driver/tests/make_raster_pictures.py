#!/usr/bin/python3
"""Writes small pictures, record by record, of raster operations and
QuickDraw frames that were drawn wrongly:

    make_raster_pictures.py OUTDIR

rop2.wmf        lines and fills under ROP2 modes over red and blue: a white
                pen XORed (the colours turned over), a fill under R2_NOT, a
                black fill under R2_NOP (nothing) and under R2_MASKPEN
blits.emf       a picture masked onto a green ground by SRCAND and SRCPAINT,
                a red brush by PATINVERT, the page by DSTINVERT
framed.pict     a frame of one pixel around the whole picture, with a clip
                region larger than the picture, and a bulleted Times line
                (Mac Roman 0xA5)
invert.pict     a red half and text under InvertRect (opcode 0x33)
paper.emf       a picture on a reference device whose pixels are not square
                (3840 x 2160 pixels on 346 x 194 mm): black bars along its
                frame's top, right and bottom edges and two lines of text
                placed by spacing arrays that fall between pixels at 400
                pixels wide
thin.emf        400 x 400 units drawn at 100 pixels: black lines of pens 2
                and 3 units wide (half a pixel and three quarters), a grey
                one of 2 units and a line of a pen 1 unit wide
stretch.emf     a 2 x 2 checker of black and white stretched to 40 x 40
                pixels twice: under HALFTONE (left) and COLORONCOLOR (right)
clipped.wmf     one inch of 1440 units, 96 pixels: a green rectangle cut by
                IntersectClipRect, an ellipse with a hole of ExcludeClipRect,
                a region record too short for its data (it still takes an
                object slot) before a blue brush that fills a square, and an
                ellipse moved by OffsetViewportOrg in the picture's units
placed.emf      two I's of a line spaced by its spacing array, 100 x 100
                pixels, drawn at 230 pixels: both fall between pixels

Prints the names written, one a line.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_record_pictures import emf, emf_record, emf_text, pict_v2, rgb, paint, wmf_record  # noqa: E402


def placeable_wmf(records, objects):
    twips = 1440
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, objects, 20, 0)
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, twips, twips, twips, 0)
    check = 0
    for i in range(0, 20, 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    return placeable + struct.pack("<H", check) + header + body


def rop2_wmf():
    # One inch of 1440 units, 15 a pixel at 96 pixels an inch.
    def pen(style, width, colour):
        return wmf_record(0x2FA, style, width, 0, colour & 0xFFFF, colour >> 16)

    def brush(colour):
        return wmf_record(0x2FC, 0, colour & 0xFFFF, colour >> 16, 0)

    records = [
        wmf_record(0x20B, 0, 0), wmf_record(0x20C, 1440, 1440),
        pen(5, 0, 0), wmf_record(0x12D, 0),                       # 0: no pen
        brush(0x0000DD), wmf_record(0x12D, 1),                    # 1: red
        wmf_record(0x41B, 1440, 720, 0, 0),
        brush(0xDD0000), wmf_record(0x12D, 2),                    # 2: blue
        wmf_record(0x41B, 1440, 1440, 0, 720),
        wmf_record(0x104, 7),                                     # R2_XORPEN
        pen(0, 150, 0xFFFFFF), wmf_record(0x12D, 3),              # 3: white, 10 pixels
        wmf_record(0x214, 300, 90), wmf_record(0x213, 300, 1350),
        wmf_record(0x12D, 0),
        wmf_record(0x104, 6),                                     # R2_NOT
        wmf_record(0x41B, 900, 1350, 600, 90),
        wmf_record(0x104, 11),                                    # R2_NOP
        brush(0x000000), wmf_record(0x12D, 4),                    # 4: black
        wmf_record(0x41B, 1350, 700, 1050, 90),
        wmf_record(0x104, 9),                                     # R2_MASKPEN
        brush(0x00FFFF), wmf_record(0x12D, 5),                    # 5: yellow
        wmf_record(0x41B, 1350, 1350, 1050, 740),
    ]
    return placeable_wmf(records, 6)


def stretch_dibits(x, y, w, h, header, bits, rop):
    at = 80
    return emf_record(81, 0, 0, 96, 96, x, y, 0, 0, w, h, at, len(header), at + len(header), len(bits), 0, rop,
                      w, h, raw=header + bits)


def dib(width, height, bpp, rows, palette=b""):
    """A bottom-up DIB from rows given top first, each padded to 4 bytes."""
    stride = (width * bpp + 31) // 32 * 4
    data = b"".join(r.ljust(stride, b"\0") for r in reversed(rows))
    colours = len(palette) // 4
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(data), 0, 0, colours, 0) + palette, data


def blits_emf():
    # A 16 x 16 picture of a blue disc, stretched to 48 x 48: its mask black
    # on the disc, white around it.
    n = 16
    inside = [[(x - 7.5) ** 2 + (y - 7.5) ** 2 <= 49 for x in range(n)] for y in range(n)]

    def bits1(row):
        value = 0
        for x, on in enumerate(row):
            if not on:
                value |= 0x8000 >> x
        return struct.pack(">H", value)

    mask = dib(n, n, 1, [bits1(r) for r in inside], palette=struct.pack("<II", 0, 0xFFFFFF))
    image = dib(n, n, 24, [b"".join(bytes((220, 40, 0)) if on else bytes(3) for on in r) for r in inside])
    pat_blt = lambda x, y, w, h, rop: emf_record(76, 0, 0, 0, 0, x, y, w, h, rop, *([0] * 14))  # noqa: E731
    return emf([
        emf_record(39, 1, 0, 0x00B000, 0), emf_record(37, 1), emf_record(37, 0x80000008),
        emf_record(43, 0, 0, 60, 60),                             # green ground
        stretch_dibits(6, 6, 48, 48, *mask, 0x8800C6),            # SRCAND: the disc black
        stretch_dibits(6, 6, 48, 48, *image, 0xEE0086),           # SRCPAINT: the disc blue
        emf_record(39, 2, 0, 0x0000FF, 0), emf_record(37, 2),
        pat_blt(64, 8, 28, 40, 0x5A0049),                         # PATINVERT on white: cyan
        pat_blt(8, 64, 80, 24, 0x550009),                         # DSTINVERT: black and magenta
    ])


def framed_pict():
    # 72 units: one inch, 96 pixels. The clip is the whole screen of the
    # program that drew it; the frame and a line of text within the picture.
    clip = (0x01, struct.pack(">h4h", 10, 0, 0, 480, 640))
    name = b"Times"
    font_name = (0x2C, struct.pack(">hh", 3 + len(name), 20) + bytes([len(name)]) + name)
    text = b"\xA5 Hi"
    long_text = (0x28, struct.pack(">hh", 40, 8) + bytes([len(text)]) + text + b"\0" * ((len(text) + 1) % 2))
    return pict_v2((0, 0, 72, 72), [
        clip, rgb(255, 255, 200), paint(0, 0, 72, 72), rgb(0, 0, 0),
        (0x30, struct.pack(">4h", 0, 0, 72, 72)),                 # the frame, pen 1
        (0x30, struct.pack(">4h", 50, 10, 66, 62)),               # a box of its own
        font_name, (0x03, struct.pack(">h", 20)), (0x0D, struct.pack(">h", 18)), long_text,
    ])


def invert_pict():
    clip = (0x01, struct.pack(">h4h", 10, 0, 0, 480, 640))
    text = b"Inv"
    return pict_v2((0, 0, 72, 72), [
        clip, rgb(220, 0, 0), paint(0, 0, 72, 36), (0x0D, struct.pack(">h", 24)),
        (0x28, struct.pack(">hh", 30, 40) + bytes([len(text)]) + text + b"\0" * ((len(text) + 1) % 2)),
        (0x33, struct.pack(">4h", 0, 0, 36, 72)),                 # InvertRect over the top half
    ])


def paper_emf():
    # The frame is 21.63 x 16.17 mm: 240.06 x 180.04 reference pixels, whose
    # shape (4 : 3) is not the frame's on paper (1.338 : 1).
    records = [
        emf_record(39, 1, 0, 0x000000, 0), emf_record(37, 1), emf_record(37, 0x80000008),
        emf_record(43, 0, 0, 241, 5), emf_record(43, 236, 0, 241, 181), emf_record(43, 0, 176, 241, 181),
        emf_record(82, 2, raw=struct.pack("<5i8B", -27, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) +
                   "Liberation Sans".encode("utf-16-le").ljust(64, b"\0")),
        emf_record(37, 2), emf_record(24, 0), emf_record(18, 1),
        emf_text(11, 40, "Idea Projects\\tika-", [10, 15, 14, 14, 8, 15, 10, 15, 8, 14, 12, 9, 12, 10, 9, 6, 13,
                                                   14, 10]),
        emf_text(21, 90, "asf2-git-1.x\\tika-", [14, 12, 9, 15, 10, 15, 6, 9, 10, 15, 8, 13, 10, 9, 6, 13, 14, 10]),
    ]
    body = b"".join(records) + emf_record(14, 0, 0, 20)
    header = struct.pack("<II", 1, 108) + struct.pack("<4i", 0, 0, 240, 180) + struct.pack("<4i", 0, 0, 2163, 1617)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, 108 + len(body), len(records) + 2, 3, 0, 0, 0, 0)
    header += struct.pack("<4i", 3840, 2160, 346, 194) + struct.pack("<III", 0, 0, 0)
    header += struct.pack("<ii", 346000, 194000)
    return header + body


def thin_emf():
    def pen(index, width, colour):
        return [emf_record(38, index, 0, width, 0, colour), emf_record(37, index)]

    def line(x0, y0, x1, y1):
        return [emf_record(27, x0, y0), emf_record(54, x1, y1)]  # MoveToEx, LineTo

    return emf(pen(1, 2, 0) + line(42, 20, 42, 380) +
               pen(2, 3, 0) + line(122, 20, 122, 380) +
               pen(3, 2, 0x808080) + line(20, 202, 380, 202) +
               pen(4, 1, 0) + line(282, 20, 282, 380), size=400)


def stretch_emf():
    black, white = bytes(3), b"\xff" * 3
    header, bits = dib(2, 2, 24, [black + white, white + black])

    def stretch(x):
        at = 80
        return emf_record(81, 0, 0, 96, 96, x, 28, 0, 0, 2, 2, at, len(header), at + len(header), len(bits), 0,
                          0xCC0020, 40, 40, raw=header + bits)

    return emf([emf_record(21, 4), stretch(4), emf_record(21, 3), stretch(52)])


def clipped_wmf():
    def brush(colour):
        return wmf_record(0x2FC, 0, colour & 0xFFFF, colour >> 16, 0)

    records = [
        wmf_record(0x20B, 0, 0), wmf_record(0x20C, 1440, 1440), wmf_record(0x20E, 1440, 1440),
        wmf_record(0x2FA, 5, 0, 0, 0, 0), wmf_record(0x12D, 0),        # 0: no pen
        brush(0x00C000), wmf_record(0x12D, 1),                        # 1: green
        wmf_record(0x1E),                                             # SaveDC
        wmf_record(0x416, 600, 600, 150, 150),                        # clip (150,150)-(600,600)
        wmf_record(0x41B, 700, 700, 60, 60),                          # rectangle (60,60)-(700,700)
        wmf_record(0x127, -1 & 0xFFFF),                               # RestoreDC
        wmf_record(0x1E),
        wmf_record(0x415, 1080, 1080, 960, 960),                      # hole (960,960)-(1080,1080)
        wmf_record(0x418, 1320, 1320, 720, 720),                      # ellipse (720,720)-(1320,1320)
        wmf_record(0x127, -1 & 0xFFFF),
        wmf_record(0x6FF, 300, 400, 100, 200),                        # 2: a region without its data
        brush(0xFF0000), wmf_record(0x12D, 3),                        # 3: blue
        wmf_record(0x41B, 1320, 480, 1080, 240),                      # square (240,1080)-(480,1320)
        wmf_record(0x1E),
        wmf_record(0x211, 840, 120),                                  # viewport moved by (840, 120) units
        wmf_record(0x12D, 1),
        wmf_record(0x418, 240, 240, 0, 0),                            # ellipse (0,0)-(240,240) at (840,120)
        wmf_record(0x127, -1 & 0xFFFF),
    ]
    return placeable_wmf(records, 4)


def placed_emf():
    return emf([
        emf_record(82, 1, raw=struct.pack("<5i8B", -12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) +
                   "Liberation Sans".encode("utf-16-le").ljust(64, b"\0")),
        emf_record(37, 1), emf_record(24, 0), emf_record(18, 1),
        emf_text(9, 10, "II", [5, 5]),
    ], size=100)


PICTURES = {"rop2.wmf": rop2_wmf, "blits.emf": blits_emf, "framed.pict": framed_pict, "invert.pict": invert_pict,
            "paper.emf": paper_emf, "placed.emf": placed_emf,
            "thin.emf": thin_emf, "stretch.emf": stretch_emf,
            "clipped.wmf": clipped_wmf}


def main():
    out = sys.argv[1]
    for name, make in PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())
        print(name)


if __name__ == "__main__":
    main()
