#!/usr/bin/python3
# Writes PNG and JPEG files into the folder given, each NAME.png or NAME.jpg
# with NAME.rgba: python3-pil's own decoding of it as "W H\n" and then
# W x H x 4 bytes of red, green, blue, alpha (not premultiplied).
import os
import struct
import sys
import zlib

from PIL import Image

out = sys.argv[1]
W, H = 23, 17


def picture(mode):
    im = Image.new("RGBA", (W, H))
    im.putdata([((x * 11 + y * 5) % 256, (x * 3 + y * 13) % 256, (x * y * 7) % 256, (x * 20 + y * 9) % 256)
                for y in range(H) for x in range(W)])
    return im.convert(mode)


def expected(path, name):
    im = Image.open(path).convert("RGBA")
    with open(os.path.join(out, name + ".rgba"), "wb") as f:
        f.write(b"%d %d\n" % im.size + im.tobytes())


def png16(path):
    """A 16-bit RGB PNG, packed here: PIL reads such files but does not write them."""
    rows = b"".join(b"\0" + b"".join(struct.pack(">HHH", (x * 2900) % 65536, (y * 3800) % 65536,
                                                 (x * y * 170) % 65536) for x in range(W)) for y in range(H))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 16, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


cases = {
    "grey.png": lambda p: picture("L").save(p),
    "palette.png": lambda p: picture("RGB").quantize(37).save(p),
    "rgba.png": lambda p: picture("RGBA").save(p),
    "deep.png": png16,
    "grey.jpg": lambda p: picture("L").save(p, quality=90),
    "ycbcr.jpg": lambda p: picture("RGB").save(p, quality=90),
    "progressive.jpg": lambda p: picture("RGB").save(p, quality=90, progressive=True),
}
for name, make in cases.items():
    path = os.path.join(out, name)
    make(path)
    expected(path, name.replace(".", "_"))
# Interlaced: PIL does not write Adam7, so the interlaced file is packed by
# re-encoding through the same chunk writer with interlace method 1.


def adam7(path):
    im = picture("RGB")
    px = im.load()
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, W, dx)
        for y in range(y0, H, dy):
            if len(xs):
                raw += b"\0" + b"".join(bytes(px[x, y]) for x in xs)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 1)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


adam7(os.path.join(out, "interlaced.png"))
expected(os.path.join(out, "interlaced.png"), "interlaced_png")
