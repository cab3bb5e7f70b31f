#!/usr/bin/python3
"""Writes small pictures, record by record, that LibreOffice draws and that
readers too strict with their input refused or drew wrongly:

    make_record_pictures.py OUTDIR

dual.emf        an EMF+ dual picture: EMF+ records beside GDI records that end
                a clip with an empty region and draw the same
tolerant.emf    palette records naming no palette, a logical font without its
                full name (104 bytes) and of ClearType quality, a padded
                record, an unknown record type, a selection of no object, a
                bitmap blended with alpha
tolerantplaceable.wmf  with a placeable header: block transfers without bitmap, a
                palette record with no palette selected, padded records, an
                empty region, objects selected by slots they keep
resolution.pict a version 2 picture whose extended header gives 288 dpi
fileheader.pict a picture behind a 512-byte file header that is neither
                "PICT" nor zeros
monobrush.emf   a monochrome pattern brush filling with the background colour
                set after it was made
spacing.emf     text placed by spacing arrays far from the font's own
                advances: left and right aligned, distances in pairs
wmfspacing.wmf  the same for WMF text: one distance per byte, of an array
                twice as long the first ones
wmfshortrecords.wmf  records too short for their parameters (a region of 14
                bytes, as some writers make an empty one, a raster operation
                without its value) and a function of no meaning between
                shapes: skipped, the shapes after them drawn
shortrecords.emf  the same for EMF: a polyline and a text whose counts run
                past the record, a clip region of 8 bytes, a type of no
                meaning

Prints the names written, one a line.
"""
import os
import struct
import sys


def emf_record(kind, *values, raw=b""):
    body = b"".join(struct.pack("<i" if v < 0 else "<I", v) for v in values) + raw
    body += b"\0" * (-len(body) % 4)
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf(records, size=96, handles=16):
    """A picture of size x size pixels at 96 per inch, units of one pixel."""
    records = [emf_record(17, 8), emf_record(9, size, size), emf_record(11, size, size)] + records
    body = b"".join(records) + emf_record(14, 0, 0, 20)
    hundredths = size * 2540 // 96
    header = struct.pack("<II", 1, 108) + struct.pack("<4i", 0, 0, size - 1, size - 1)
    header += struct.pack("<4i", 0, 0, hundredths, hundredths)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, 108 + len(body), len(records) + 2, handles, 0, 0, 0, 0)
    header += struct.pack("<4i", size, size, size * 254 // 960, size * 254 // 960)
    header += struct.pack("<III", 0, 0, 0) + struct.pack("<ii", size * 254000 // 960, size * 254000 // 960)
    return header + body


def emf_plus(*records):
    """A comment record holding EMF+ records."""
    data = b"".join(records)
    return emf_record(70, 4 + len(data), 0x2B464D45, raw=data)


def plus_record(kind, flags, data=b""):
    return struct.pack("<HHII", kind, flags, 12 + len(data), len(data)) + data


def dib32(width, height, pixel):
    """A bottom-up 32-bit DIB; pixel(x, y) gives blue, green, red, alpha."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, width * height * 4, 0, 0, 0, 0)
    return header, b"".join(bytes(pixel(x, y)) for y in range(height) for x in range(width))


def alpha_blend(x, y, w, h, header, bits, constant=255, per_pixel=True):
    at = 108
    fields = [0, 0, 0, 0, x, y, w, h, (constant << 16) | ((1 if per_pixel else 0) << 24), 0, 0]
    xform = struct.pack("<6f", 1, 0, 0, 1, 0, 0)
    tail = struct.pack("<IIIIIIII", 0xFFFFFF, 0, at, len(header), at + len(header), len(bits), 8, 8)
    return emf_record(114, *fields, raw=xform + tail + header + bits)


def dual():
    # LibreOffice draws the EMF+ records of a dual picture, the readers here
    # its GDI records: both draw the same.
    header = plus_record(0x4001, 1, struct.pack("<IIII", 0xDBC01002, 1, 96, 96))
    pixels = plus_record(0x4030, 2, struct.pack("<f", 1.0))
    fills = plus_record(0x400A, 0x8000, struct.pack("<II4f", 0xFFFF0000, 1, 8, 8, 52, 52)) + \
        plus_record(0x400A, 0x8000, struct.pack("<II4f", 0xFF0000FF, 1, 36, 36, 52, 52))
    return emf([
        emf_plus(header, pixels), emf_plus(fills),
        emf_record(33),                                  # save
        emf_record(30, 0, 0, 10, 10),                    # clip to a corner...
        emf_record(75, 0, 5),                            # ...and back to none
        emf_record(39, 1, 0, 0x0000FF, 0), emf_record(37, 1), emf_record(37, 0x80000008),
        emf_record(43, 8, 8, 60, 60),
        emf_record(39, 2, 0, 0xFF0000, 0), emf_record(37, 2),
        emf_record(43, 36, 36, 88, 88),
        emf_record(34, 0xFFFFFFFF),                      # restore
        emf_plus(plus_record(0x4002, 0)),
    ])


def logfont(height, face, quality):
    name = face.encode("utf-16-le").ljust(64, b"\0")
    return struct.pack("<5i8B", height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, quality, 0) + name


def tolerant_emf():
    return emf([
        emf_record(39, 1, 0, 0x0000FF, 0), emf_record(37, 1), emf_record(37, 0x80000008),
        emf_record(43, 4, 4, 44, 44, 0, 0),              # padded by 8 bytes
        emf_record(50, 7, 0, 1, 0x00FF00),               # entries of palette 7, never made
        emf_record(51, 7, 4),                            # resize it
        emf_record(200, 1, 2, 3),                        # a type of no meaning
        emf_record(37, 9),                               # no object 9
        emf_record(39, 2, 0, 0xFF0000, 0), emf_record(37, 2),
        emf_record(43, 52, 4, 92, 44),
        emf_record(82, 3, raw=logfont(-40, "Liberation Sans", 5)), emf_record(37, 3),
        emf_record(24, 0x000000), emf_record(18, 1),
        emf_record(84, 8, 48, 90, 92, 1, 0, 0, 8, 48, 2, 76, 0, 0, 0, 0, 0, 0, raw="HI".encode("utf-16-le")),
        # Transparent on the left, opaque green on the right.
        alpha_blend(30, 30, 36, 36, *dib32(8, 8, lambda x, y: (0, 160, 0, 255) if x >= 4 else (0, 0, 0, 0))),
    ])


def wmf_record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<h" if w < 0 else "<H", w)
                                                                     for w in words)


def tolerant_wmf():
    twips = 1440
    records = [
        wmf_record(0x20B, 0, 0), wmf_record(0x20C, twips, twips),
        wmf_record(0x2FC, 0, 0x0000, 0x00AA, 0),         # brush 0: blue
        wmf_record(0x12D, 0),
        wmf_record(0x940, 0x0021, 0x00F0, 0, 0, 0, 720, 720, 0, 0),          # PATCOPY, no bitmap
        wmf_record(0x037, 0, 1, 0x00FF, 0),              # entries of no palette
        wmf_record(0x6FF),                               # an empty region: slot 1
        wmf_record(0x2FC, 0, 0x00CC, 0x0000, 0),         # brush 2: red
        wmf_record(0x2FC, 0, 0xCC00, 0x0000, 0),         # brush 3: green
        wmf_record(0x12D, 2),
        wmf_record(0x61C, 200, 200, 650, 1350, 100, 800, 0, 0),              # round rect, padded
        wmf_record(0x12D, 3),
        wmf_record(0xB41, 0x0021, 0x00F0, 8, 8, 0, 0, 0, 600, 600, 800, 800),  # PATCOPY, no bitmap
        wmf_record(0x1F0, 9),                            # delete no object
        wmf_record(0x12D, 9),                            # select no object
        wmf_record(0x41B, 1400, 700, 760, 40, 0),        # rectangle, padded: green
        wmf_record(0xFF),                                # a function of no meaning
    ]
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 4, 20, 0)
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, twips, twips, twips, 0)
    check = 0
    for i in range(0, 20, 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    return placeable + struct.pack("<H", check) + header + body


def pict_v2(frame, records, resolution=None, source=None):
    """A version 2 picture; with resolution, an extended header with that
    resolution and source rectangle (top, left, bottom, right)."""
    out = struct.pack(">h4h", 0, *frame) + bytes.fromhex("001102FF0C00")
    if resolution:
        fixed = int(resolution * 65536)
        out += struct.pack(">hhII4hI", -2, 0, fixed, fixed, *source, 0)
    else:
        out += struct.pack(">i4hi", -1, 0, 0, frame[3], frame[2], 0)[:24].ljust(24, b"\0")
    out += bytes.fromhex("001E")
    for op, data in records:
        out += struct.pack(">H", op) + data
    return out + bytes.fromhex("00FF")


def rgb(r, g, b):
    return (0x1A, struct.pack(">3H", r * 257, g * 257, b * 257))


def paint(top, left, bottom, right):
    return (0x31, struct.pack(">4h", top, left, bottom, right))


def resolution():
    # 288 units square at 288 dpi: one inch, 96 pixels; drawing coordinates
    # start at (100, -200).
    t, l, n = -200, 100, 288
    clip = (0x01, struct.pack(">h4h", 10, t, l, t + n, l + n))
    return pict_v2((0, 0, n, n), [clip, rgb(200, 0, 0), paint(t, l, t + n, l + n), rgb(0, 0, 200),
                                  paint(t + 72, l + 72, t + 216, l + 216)], 288, (t, l, t + n, l + n))


def file_header():
    header = (b"Saved by a drawing program " + bytes(range(32, 127))).ljust(512, b"\xA5")
    return header + pict_v2((0, 0, 72, 72), [rgb(0, 150, 0), paint(0, 0, 72, 72), rgb(250, 250, 0),
                                             paint(18, 18, 54, 54)])


def mono_brush():
    bmi = struct.pack("<IiiHHIIiiII", 40, 8, 8, 1, 1, 0, 32, 0, 0, 0, 0)
    bits = struct.pack("<8I", *([0xF0] * 4 + [0] * 4))
    brush = emf_record(93, 1, 2, 32, len(bmi), 32 + len(bmi), len(bits), raw=bmi + bits)
    return emf([
        emf_record(24, 0x0000FF), emf_record(25, 0xFF0000), emf_record(18, 2),
        brush, emf_record(37, 1), emf_record(37, 0x80000008),
        emf_record(25, 0x00C000), emf_record(43, 0, 0, 48, 96),
        emf_record(25, 0xC000C0), emf_record(43, 48, 0, 96, 96),
    ])


def emf_text(x, y, text, dx, dy=None):
    """EMR_EXTTEXTOUTW at (x, y) with its spacing array; with dy, the array
    holds (dx, dy) pairs (option 0x2000)."""
    units = text.encode("utf-16-le")
    at = 76                                           # the string after offDx
    spacing = b"".join(struct.pack("<ii", a, b) for a, b in zip(dx, dy)) if dy else \
        b"".join(struct.pack("<i", a) for a in dx)
    padded = units + b"\0" * (-len(units) % 4)
    return emf_record(84, 0, 0, 96, 96, 1, 0, 0, x, y, len(text), at, 0x2000 if dy else 0, 0, 0, -1, -1,
                      at + len(padded), raw=padded + spacing)


def spacing_emf():
    face = "Liberation Sans"
    return emf([
        emf_record(82, 1, raw=logfont(-20, face, 0)), emf_record(37, 1),
        emf_record(24, 0x202020), emf_record(18, 1),
        emf_text(4, 4, "WIDE", [22, 22, 22, 22]),
        emf_text(4, 28, "iiii", [19, 19, 19, 19]),
        emf_record(22, 2),                                         # right aligned
        emf_text(92, 52, "TMW", [26, 30, 20]),
        emf_record(22, 0),
        emf_text(6, 74, "stair", [17, 17, 17, 17, 17], dy=[3, 3, 3, 3, 3]),
    ])


def spacing_wmf():
    twips = 1440
    face = b"Liberation Sans"
    font = struct.pack("<5h8B", -300, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + face.ljust(32, b"\0")

    def text(x, y, string, dx, options=0, rect=None):
        body = struct.pack("<hhHH", y, x, len(string), options)
        if rect:
            body += struct.pack("<4h", *rect)
        body += string + b"\0" * (len(string) % 2) + b"".join(struct.pack("<h", d) for d in dx)
        return struct.pack("<IH", 3 + len(body) // 2, 0xA32) + body

    records = [
        wmf_record(0x20B, 0, 0), wmf_record(0x20C, twips, twips),
        struct.pack("<IH", 3 + len(font) // 2, 0x2FB) + font, wmf_record(0x12D, 0),
        wmf_record(0x209, 0x2020, 0x20), wmf_record(0x102, 1),
        text(60, 60, b"WIDE", [330] * 4),
        text(60, 420, b"iiii", [285] * 4, options=4, rect=(0, 0, twips, twips)),
        wmf_record(0x12E, 2),                            # right aligned
        text(1380, 780, b"TMW", [390, 450, 300]),
        wmf_record(0x12E, 0),
        text(90, 1110, b"step", [240, 270, 300, 330, 0, 0, 0, 0]),  # twice as long: the first four
    ]
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, 3 + len(font) // 2, 0)
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, twips, twips, twips, 0)
    check = 0
    for i in range(0, 20, 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    return placeable + struct.pack("<H", check) + header + body


def short_records_wmf():
    twips = 1440
    records = [
        wmf_record(0x20B, 0, 0), wmf_record(0x20C, twips, twips),
        wmf_record(0x2FC, 0, 0x00CC, 0x0000, 0),         # brush 0: red
        wmf_record(0x12D, 0),
        wmf_record(0x6FF, 0, 6, 0, 0),                   # a region of 14 bytes: slot 1
        wmf_record(0x104),                               # SetROP2 without its value
        wmf_record(0x41B, 620, 620, 100, 100),           # rectangle: red
        wmf_record(0x999, 1, 2, 3),                      # a function of no meaning
        wmf_record(0x2FC, 0, 0xCC00, 0x0000, 0),         # brush 2: green
        wmf_record(0x12D, 2),
        wmf_record(0x41B, 1340, 1340, 820, 820),         # rectangle: green
    ]
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 3, 20, 0)
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, twips, twips, twips, 0)
    check = 0
    for i in range(0, 20, 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    return placeable + struct.pack("<H", check) + header + body


def short_records_emf():
    return emf([
        emf_record(39, 1, 0, 0x0000CC, 0), emf_record(37, 1), emf_record(37, 0x80000008),
        emf_record(43, 8, 8, 40, 40),                    # red
        emf_record(4, 0, 0, 96, 96, 1000, 4, 4),         # a polyline of 1000 points, 1 there
        emf_record(75, 8, 5, 0, 0),                      # clip region data of 8 bytes
        emf_record(84, 0, 0, 96, 96, 1, 0, 0, 8, 48, 5000, 76, 0, 0, 0, 0, 0, 0, raw=b"A\0"),  # 5000 units
        emf_record(200, 1, 2, 3),                        # a type of no meaning
        emf_record(39, 2, 0, 0x00CC00, 0), emf_record(37, 2),
        emf_record(43, 56, 56, 88, 88),                  # green
    ])


PICTURES = {
    "dual.emf": dual, "tolerant.emf": tolerant_emf, "tolerantplaceable.wmf": tolerant_wmf, "resolution.pict": resolution,
    "fileheader.pict": file_header, "monobrush.emf": mono_brush, "spacing.emf": spacing_emf,
    "wmfspacing.wmf": spacing_wmf, "wmfshortrecords.wmf": short_records_wmf, "shortrecords.emf": short_records_emf,
}


def main():
    out = sys.argv[1]
    for name, make in PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())
        print(name)


if __name__ == "__main__":
    main()
