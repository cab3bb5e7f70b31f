#!/usr/bin/python3
"""Writes small QuickDraw pictures for the PICT reader's tests and fuzz seeds,
each with NAME.rows: the rows the reader must hand to CreateDDBitmap (rows
row-bytes apart, 16-bit pixels low byte first, 32-bit pixels blue, green,
red, 0; 2-bit pixels widened to 4 bits), and NAME.png: the picture's pixels
as they must appear (made with python3-pil), for the checks of drawn pixels:

    /usr/bin/python3 make_pict_files.py OUTDIR

bitmap_v1.pict     version 1, a 1-bit bitmap of 16 x 8 (rows as they stand)
indexed_v2.pict    version 2 with a 512-byte file header, an 8-bit pixel map
                   of 20 x 10 in PackBits rows with a four-entry colour table
direct_v2.pict     version 2, a 32-bit direct pixel map of 12 x 6 (planes
                   R, G, B in PackBits rows) and a clip, a comment and
                   opcodes that are passed over
indexed2_v1.pict   version 1, a 2-bit pixel map of 10 x 3 (rows of 4 bytes,
                   read as they stand)
indexed4_v2.pict   version 2, a 4-bit pixel map of 24 x 4 in PackBits rows
direct16_v2.pict   version 2, a 16-bit direct pixel map of 9 x 3 in PackBits
                   rows of 16-bit units
shapes_v2.pict     version 2, axis-aligned shapes: a painted and a framed
                   rectangle, thick horizontal and vertical lines (NAME.png
                   exact away from shape edges)
curves_v2.pict     version 2, a painted and a framed oval, a painted arc, a
                   painted polygon, a rectangle filled with a pattern
text_v2.pict       version 2, text in two sizes and faces of helvetica and
                   symbol-font text (NAME.png: the text drawn by python3-pil
                   in the faces the device maps them to: Liberation Sans, and
                   DejaVu Sans for the symbol font, whose glyphs are built in)

The shape and text pictures are square, so that a picture drawn at its
frame's size maps one unit to one pixel. Their PNGs show what QuickDraw draws: a pen hangs
below and to the right of its path, a frame lies inside its rectangle,
patterns are aligned to the picture's origin, text stands on its baseline.
"""
import os
import struct
import sys


def rect(l, t, r, b):
    return struct.pack(">4h", t, l, b, r)


def packbits(row):
    """Literal runs of at most 128 bytes."""
    out = b""
    for i in range(0, len(row), 128):
        chunk = row[i:i + 128]
        out += bytes([len(chunk) - 1]) + chunk
    return out


def packed_rows(rows, row_bytes):
    out = b""
    for row in rows:
        p = packbits(row)
        out += (struct.pack(">H", len(p)) if row_bytes > 250 else bytes([len(p)])) + p
    return out


def pixmap_header(row_bytes, bounds, pack_type, pixel_type, pixel_size, count, size):
    return (struct.pack(">H", 0x8000 | row_bytes) + rect(*bounds)
            + struct.pack(">hhIIIhhhhIII", 0, pack_type, 0, 72 << 16, 72 << 16, pixel_type, pixel_size, count,
                          size, 0, 0, 0))


def packbits_words(row):
    out = b""
    for i in range(0, len(row), 256):
        chunk = row[i:i + 256]
        out += bytes([len(chunk) // 2 - 1]) + chunk
    return out


def write(out, name, data, rows, pixels):
    """pixels: rows of (r, g, b) tuples."""
    from PIL import Image
    with open(os.path.join(out, name + ".pict"), "wb") as f:
        f.write(data)
    with open(os.path.join(out, name + ".rows"), "wb") as f:
        f.write(rows)
    image = Image.new("RGB", (len(pixels[0]), len(pixels)))
    image.putdata([p for row in pixels for p in row])
    image.save(os.path.join(out, name + ".png"))


def high(c):
    return tuple(v >> 8 for v in c)


def colour_table(colours):
    return struct.pack(">IhH", 0, 0, len(colours) - 1) + b"".join(
        struct.pack(">4H", i, *c) for i, c in enumerate(colours))


def v2(frame, body):
    data = struct.pack(">H", 0) + rect(*frame) + b"\x00\x11\x02\xff" + struct.pack(">H", 0x0C00) + bytes(24)
    data += body
    if len(data) & 1:
        data += b"\0"
    return data + struct.pack(">H", 0xFF)


def op2(data, op):
    return (b"\0" if len(data) & 1 else b"") + struct.pack(">H", op)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    rows = [bytes([0xAA if y & 1 else 0x55, 0x0F]) for y in range(8)]
    bitmap = (struct.pack(">H", 0) + rect(0, 0, 16, 8) + b"\x11\x01" + b"\x90" + struct.pack(">H", 2)
              + rect(0, 0, 16, 8) * 2 + rect(0, 0, 16, 8) + struct.pack(">h", 0) + b"".join(rows) + b"\xff")
    write(out, "bitmap_v1", bitmap, b"".join(rows),
          [[(0, 0, 0) if row[x // 8] >> (7 - x % 8) & 1 else (255, 255, 255) for x in range(16)] for row in rows])

    w, h = 20, 10
    colours = [(0xFFFF, 0xFFFF, 0xFFFF), (0xFFFF, 0, 0), (0, 0x8000, 0), (0, 0, 0xFFFF)]
    table = colour_table(colours)
    pixels = [bytes((x + y) % 4 for x in range(w)) for y in range(h)]
    body = b""
    body += op2(body, 0x98) + pixmap_header(w, (0, 0, w, h), 0, 0, 8, 1, 8) + table
    body += rect(0, 0, w, h) + rect(0, 0, w, h) + struct.pack(">h", 0) + packed_rows(pixels, w)
    write(out, "indexed_v2", b"PICT" + bytes(508) + v2((0, 0, w, h), body), b"".join(pixels),
          [[high(colours[i]) for i in row] for row in pixels])

    w, h = 12, 6
    reds = [bytes([x * 20 for x in range(w)]) for y in range(h)]
    greens = [bytes([y * 40] * w) for y in range(h)]
    planes = [reds[y] + greens[y] + bytes([128] * w) for y in range(h)]
    body = struct.pack(">H", 0x01) + struct.pack(">H", 10) + rect(0, 0, w, h)
    body += struct.pack(">HH", 0xA0, 100) + struct.pack(">H", 0x8000) + struct.pack(">HI", 0x8201, 4) + bytes(4)
    body += op2(body, 0x9A) + struct.pack(">I", 0xFF) + pixmap_header(w * 4, (0, 0, w, h), 4, 16, 32, 3, 8)
    body += rect(0, 0, w, h) + rect(0, 0, w, h) + struct.pack(">h", 0) + packed_rows(planes, w * 4)
    expected = b"".join(bytes([128, greens[y][x], reds[y][x], 0]) for y in range(h) for x in range(w))
    write(out, "direct_v2", v2((0, 0, w, h), body), expected,
          [[(reds[y][x], greens[y][x], 128) for x in range(w)] for y in range(h)])

    # 2 bits, width 10: 3 bytes of pixels and a pad byte per row; each byte
    # becomes two of 4-bit pixels, bytes past the pixels zero.
    w, h = 10, 3
    colours = [(0, 0, 0), (0xFFFF, 0, 0), (0, 0xFFFF, 0), (0, 0, 0xFFFF)]
    table = colour_table(colours)
    rows2 = [bytes([0x1B, 0xE4 ^ y, 0xC0, 0x00]) for y in range(h)]
    data = (struct.pack(">H", 0) + rect(0, 0, w, h) + b"\x11\x01" + b"\x98"
            + pixmap_header(4, (0, 0, w, h), 0, 0, 2, 1, 2) + table
            + rect(0, 0, w, h) + rect(0, 0, w, h) + struct.pack(">h", 0) + b"".join(rows2) + b"\xff")

    def widen(row):
        used = (w + 3) // 4
        out = b""
        for j, b in enumerate(row):
            if j >= used:
                out += b"\0\0"
            else:
                out += bytes([((b >> 6) << 4) | ((b >> 4) & 3), (((b >> 2) & 3) << 4) | (b & 3)])
        return out
    write(out, "indexed2_v1", data, b"".join(widen(r) for r in rows2),
          [[high(colours[row[x // 4] >> (6 - 2 * (x % 4)) & 3]) for x in range(w)] for row in rows2])

    w, h = 24, 4
    colours = [(i * 0x1111, 0xFFFF - i * 0x1111, 0x8000) for i in range(16)]
    table = colour_table(colours)
    rows4 = [bytes(((2 * x + y) % 16) << 4 | ((2 * x + 1 + y) % 16) for x in range(w // 2)) for y in range(h)]
    body = b""
    body += op2(body, 0x98) + pixmap_header(w // 2, (0, 0, w, h), 0, 0, 4, 1, 4) + table
    body += rect(0, 0, w, h) + rect(0, 0, w, h) + struct.pack(">h", 0) + packed_rows(rows4, w // 2)
    write(out, "indexed4_v2", v2((0, 0, w, h), body), b"".join(rows4),
          [[high(colours[row[x // 2] >> (4 - 4 * (x % 2)) & 15]) for x in range(w)] for row in rows4])

    w, h = 9, 3
    words = [[(x * 3 + y * 1000) & 0x7FFF for x in range(w)] for y in range(h)]
    row_bytes = (w * 16 // 8 + 1) & ~1
    body = b""
    body += op2(body, 0x9A) + struct.pack(">I", 0xFF) + pixmap_header(row_bytes, (0, 0, w, h), 0, 16, 16, 3, 5)
    body += rect(0, 0, w, h) + rect(0, 0, w, h) + struct.pack(">h", 0)
    for row in words:
        p = packbits_words(b"".join(struct.pack(">H", v) for v in row))
        body += bytes([len(p)]) + p
    expected = b"".join(struct.pack("<H", v) for row in words for v in row)
    def five(v):
        return (v << 3) | (v >> 2)
    write(out, "direct16_v2", v2((0, 0, w, h), body), expected,
          [[(five(v >> 10 & 31), five(v >> 5 & 31), five(v & 31)) for v in row] for row in words])

    shapes(out)
    curves(out)
    text(out)


def rgb(op, c):
    return struct.pack(">H", op) + struct.pack(">3H", *c)


def ops(*parts):
    """Word opcodes of a version 2 picture, each with its data (even length)."""
    out = b""
    for op, data in parts:
        out += struct.pack(">H", op) + data
        if len(out) & 1:
            out += b"\0"
    return out


def point(h, v):
    return struct.pack(">hh", v, h)


def shapes(out):
    from PIL import Image, ImageDraw
    w, h = 120, 120
    red, blue, green = (0xFFFF, 0, 0), (0, 0, 0xFFFF), (0, 0x8000, 0)
    body = ops((0x1A, struct.pack(">3H", *red)), (0x31, rect(10, 10, 50, 40)),
               (0x1A, struct.pack(">3H", *blue)), (0x07, point(3, 3)), (0x30, rect(60, 10, 110, 40)),
               (0x1A, struct.pack(">3H", *green)), (0x07, point(4, 4)), (0x20, point(10, 60) + point(60, 60)),
               (0x20, point(80, 50) + point(80, 84)))
    image = Image.new("RGB", (w, h), "white")
    d = ImageDraw.Draw(image)
    d.rectangle([10, 10, 49, 39], fill=(255, 0, 0))
    d.rectangle([60, 10, 109, 39], fill=(0, 0, 255))
    d.rectangle([63, 13, 106, 36], fill=(255, 255, 255))
    d.rectangle([10, 60, 63, 63], fill=(0, 128, 0))
    d.rectangle([80, 50, 83, 87], fill=(0, 128, 0))
    save(out, "shapes_v2", v2((0, 0, w, h), body), image)


def curves(out):
    from PIL import Image, ImageDraw
    w, h = 160, 160
    poly = [(90, 55), (150, 55), (120, 95), (90, 55)]
    stripes = bytes([0xFF] * 4 + [0] * 4)
    polygon = struct.pack(">H", 10 + 4 * len(poly)) + rect(90, 55, 150, 95) + b"".join(point(*p) for p in poly)
    body = ops((0x1A, struct.pack(">3H", 0xFFFF, 0, 0)), (0x51, rect(10, 10, 70, 50)),
               (0x1A, struct.pack(">3H", 0, 0, 0xFFFF)), (0x07, point(2, 2)), (0x50, rect(80, 10, 150, 50)),
               (0x1A, struct.pack(">3H", 0, 0x8000, 0)), (0x61, rect(10, 55, 70, 95) + struct.pack(">hh", 0, 90)),
               (0x1A, struct.pack(">3H", 0, 0, 0)), (0x71, polygon),
               (0x0A, stripes), (0x34, rect(100, 120, 148, 152)))
    # Drawn at four times the size and scaled down: the shapes' edges blend
    # as a device that smooths them draws them.
    k = 4
    big = Image.new("RGB", (w * k, h * k), "white")
    d = ImageDraw.Draw(big)
    d.ellipse([10 * k, 10 * k, 70 * k - 1, 50 * k - 1], fill=(255, 0, 0))
    d.ellipse([80 * k, 10 * k, 150 * k - 1, 50 * k - 1], outline=(0, 0, 255), width=2 * k)
    # QuickDraw angles run clockwise from 12 o'clock, PIL's from 3 o'clock.
    d.pieslice([10 * k, 55 * k, 70 * k - 1, 95 * k - 1], -90, 0, fill=(0, 128, 0))
    d.polygon([(x * k, y * k) for x, y in poly[:-1]], fill=(0, 0, 0))
    image = big.resize((w, h), Image.BOX)
    d = ImageDraw.Draw(image)
    # A pattern's set bits take the fore colour, its rows repeat every 8
    # pixels from the picture's origin.
    for y in range(120, 152):
        if stripes[y % 8]:
            d.line([100, y, 147, y], fill=(0, 0, 0))
    save(out, "curves_v2", v2((0, 0, w, h), body), image)


def text(out):
    from PIL import Image, ImageDraw, ImageFont
    w, h = 220, 220
    liberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-%s.ttf"
    dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

    def pstr(t):
        return bytes([len(t)]) + t

    body = ops((0x03, struct.pack(">h", 21)), (0x0D, struct.pack(">h", 18)),
               (0x28, point(10, 30) + pstr(b"Zelvane PICT")),
               (0x0D, struct.pack(">h", 12)), (0x04, b"\x01"),
               (0x28, point(10, 55) + pstr(b"Quick brown fox")),
               (0x04, b"\x00"), (0x03, struct.pack(">h", 23)), (0x0D, struct.pack(">h", 24)),
               (0x28, point(10, 95) + pstr(b"abgp")))
    image = Image.new("RGB", (w, h), "white")
    d = ImageDraw.Draw(image)
    # The device puts the top of the text (its ascent) 0.8 of the size above
    # the pen.
    for (x, y, size, face, t) in ((10, 30, 18, "Regular", "Zelvane PICT"), (10, 55, 12, "Bold", "Quick brown fox")):
        d.text((x, y - 8 * size // 10), t, font=ImageFont.truetype(liberation % face, size), fill=(0, 0, 0),
               anchor="la")
    # Symbol-font glyphs stand on the pen's baseline, each one advance
    # (size x 5 / 8) after the last.
    greek = ImageFont.truetype(dejavu, 24)
    for i, ch in enumerate("\u03b1\u03b2\u03b3\u03c0"):
        d.text((10 + i * 15, 95), ch, font=greek, fill=(0, 0, 0), anchor="ls")
    save(out, "text_v2", v2((0, 0, w, h), body), image)


def save(out, name, data, image):
    with open(os.path.join(out, name + ".pict"), "wb") as f:
        f.write(data)
    image.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
