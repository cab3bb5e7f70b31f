#!/usr/bin/python3
# Writes BMP files of several depths and encodings into the folder given, each
# NAME.bmp with NAME.png holding python3-pil's own decoding of it (RGBA).
# PIL writes the 1, 8, 24 and 32-bit files; the 4-bit, 16-bit, RLE and
# top-down files are packed here and read back by PIL.
import os
import struct
import sys

from PIL import Image

out = sys.argv[1]


def picture(w, h, mode):
    im = Image.new("RGB", (w, h))
    im.putdata([((x * 37 + y * 11) % 256, (x * 7 + y * 53) % 256, (x * y * 3) % 256)
                for y in range(h) for x in range(w)])
    return im.convert(mode) if mode != "RGB" else im


def bmp(name, w, h, bpp, table, rows, compression=0, masks=b""):
    """Packs a BMP of rows (bytes, top row first); h < 0 is top-down."""
    bits = b"".join(rows if h < 0 else list(reversed(rows)))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, compression, len(bits), 2835, 2835,
                         len(table) // 4, 0)
    off = 14 + len(header) + len(masks) + len(table)
    data = b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + header + masks + table + bits
    write(name, data)


def write(name, data):
    path = os.path.join(out, name + ".bmp")
    with open(path, "wb") as f:
        f.write(data)
    Image.open(path).convert("RGBA").save(os.path.join(out, name + ".png"))


def pad(row):
    return row + b"\0" * (-len(row) % 4)


for name, mode in (("bits1", "1"), ("bits8", "P"), ("grey8", "L"), ("bits24", "RGB"), ("bits32", "RGBA")):
    picture(13, 7, mode).save(os.path.join(out, name + ".bmp"))
    Image.open(os.path.join(out, name + ".bmp")).convert("RGBA").save(os.path.join(out, name + ".png"))

palette16 = b"".join(struct.pack("<BBBB", (i * 16) % 256, (i * 80) % 256, 255 - i * 16, 0) for i in range(16))
w, h = 11, 5
indices = [[(x + 2 * y) % 16 for x in range(w)] for y in range(h)]


def nibbles(row):
    row = row + [0] * (len(row) % 2)
    return bytes(row[i] << 4 | row[i + 1] for i in range(0, len(row), 2))


bmp("bits4", w, h, 4, palette16, [pad(nibbles(r)) for r in indices])
bmp("bits4_topdown", w, -h, 4, palette16, [pad(nibbles(r)) for r in indices])
rgb = picture(9, 4, "RGB")
rows555 = [pad(b"".join(struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                        for r, g, b in (rgb.getpixel((x, y)) for x in range(9)))) for y in range(4)]
bmp("bits16", 9, 4, 16, b"", rows555)
rows565 = [pad(b"".join(struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                        for r, g, b in (rgb.getpixel((x, y)) for x in range(9)))) for y in range(4)]
bmp("bits16_565", 9, 4, 16, b"", rows565, 3, struct.pack("<III", 0xF800, 0x7E0, 0x1F))
rows24 = [pad(b"".join(bytes((b, g, r)) for r, g, b in (rgb.getpixel((x, y)) for x in range(9)))) for y in range(4)]
bmp("bits24_topdown", 9, -4, 24, b"", rows24)

# RLE8: per row an encoded run, an absolute run and an end of line.
palette256 = b"".join(struct.pack("<BBBB", i, 255 - i, (i * 5) % 256, 0) for i in range(256))
rle8 = b""
for y in range(6):
    rle8 += bytes((4, 10 + y, 0, 3, 1 + y, 2 + y, 3 + y, 0, 3, 200, 0, 0))
rle8 += b"\0\1"
header = struct.pack("<IiiHHIIiiII", 40, 10, 6, 1, 8, 1, len(rle8), 0, 0, 256, 0)
off = 14 + 40 + len(palette256)
write("rle8", b"BM" + struct.pack("<IHHI", off + len(rle8), 0, 0, off) + header + palette256 + rle8)
rle4 = b""
for y in range(5):
    rle4 += bytes((5, 0x12 + y, 0, 4, 0x34, 0x56, 2, 0xAB, 0, 0))
rle4 += b"\0\1"
header = struct.pack("<IiiHHIIiiII", 40, 11, 5, 1, 4, 2, len(rle4), 0, 0, 16, 0)
off = 14 + 40 + len(palette16)
write("rle4", b"BM" + struct.pack("<IHHI", off + len(rle4), 0, 0, off) + header + palette16 + rle4)
