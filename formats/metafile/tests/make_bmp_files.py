#!/usr/bin/python3
# Writes small BMP files with python3-pil into the folder given and prints one
# line per file: its name and the pixel offset its file header states, less
# the 14-byte file header (the offset inside the packed DIB).
# Modes 1, P with 16 and with 256 colours, RGB and RGBA are written by PIL;
# PIL writes no RLE, so the RLE8 file is assembled here and PIL's bmp_rle
# decoder must read it back.
import os
import struct
import sys

from PIL import Image

out = sys.argv[1]


def save(name, im):
    path = os.path.join(out, name)
    im.save(path, "BMP")
    return path


def rle8(path):
    w, h = 4, 2
    palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(20))
    # Each row one run of four pixels, then end of line; the last ends the bitmap.
    bits = bytes([4, 3, 0, 0, 4, 7, 0, 1])
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(bits), 2835, 2835, len(palette) // 4, 0)
    off = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    with open(path, "wb") as f:
        f.write(head + info + palette + bits)
    with Image.open(path) as im:
        im.load()
        assert im.size == (w, h)
        assert im.getpixel((0, 1)) == 3, im.getpixel((0, 1))
    return path


files = []
files.append(save("mono.bmp", Image.new("1", (9, 3), 1)))
p16 = Image.new("P", (5, 4), 3)
p16.putpalette([v for i in range(16) for v in (i * 16, 0, 255 - i * 16)])
files.append(save("p16.bmp", p16))
p256 = Image.new("P", (5, 4), 200)
p256.putpalette([v for i in range(256) for v in (i, i, 255 - i)])
files.append(save("p256.bmp", p256))
files.append(save("rgb.bmp", Image.new("RGB", (3, 3), (10, 20, 30))))
files.append(save("rgba.bmp", Image.new("RGBA", (3, 3), (10, 20, 30, 40))))
files.append(rle8(os.path.join(out, "rle8.bmp")))

for path in files:
    with open(path, "rb") as f:
        head = f.read(14)
    print(os.path.basename(path), struct.unpack("<I", head[10:14])[0] - 14)
