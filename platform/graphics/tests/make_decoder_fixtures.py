#!/usr/bin/python3
# Writes GIF, TIFF, BMP and ICO pictures with python3-pil into the folder
# given, and beside each NAME the decoding PIL itself makes of it,
# NAME.rgba: width and height (32-bit little-endian), then RGBA bytes, rows
# top to bottom. The decoders' tests compare their pixels with these.
import struct
import sys

from PIL import Image

out = sys.argv[1]


def pattern(mode, size, alpha=False):
    w, h = size
    im = Image.new("RGBA", size)
    px = im.load()
    for y in range(h):
        for x in range(w):
            a = 255 if not alpha else (0 if (x + y) % 5 == 0 else 60 + (x * 17 + y * 5) % 190)
            px[x, y] = ((x * 37) % 256, (y * 53) % 256, ((x ^ y) * 29) % 256, a)
    return im if mode == "RGBA" else im.convert(mode)


def palette_picture(size, colours):
    w, h = size
    im = Image.new("P", size)
    pal = []
    for i in range(256):
        pal += [(i * 71) % 256, (i * 13) % 256, (255 - i * 7) % 256]
    im.putpalette(pal)
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = (x * 3 + y * 7) % colours
    return im


def save(name, im, **kw):
    path = out + "/" + name
    im.save(path, **kw)
    return path


def rle8_bmp(path, w, h):
    # An 8-bit run-length BMP written by hand: runs, absolute runs (one of
    # odd length, padded), the end-of-line and end-of-bitmap escapes. (No
    # delta: PIL 9.4 reads two bytes too many after one.)
    pal = b"".join(bytes([(i * 40) % 256, (i * 90) % 256, (i * 20) % 256, 0]) for i in range(256))
    rows = []
    for y in range(h):
        if y == 2:
            rows.append(bytes([0, 3, 7, 8, 9, 0]) + bytes([w - 3, 9]) + bytes([0, 0]))
            continue
        rows.append(bytes([3, y % 7, 0, 4, 1, 2, 3, 4]) + bytes([w - 7, 5]) + bytes([0, 0]))
    data = b"".join(rows[:-1]) + bytes([w, 6]) + bytes([0, 1])
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    off = 14 + len(info) + len(pal)
    head = b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off)
    open(path, "wb").write(head + info + pal + data)
    return path


paths = [
    save("palette.gif", palette_picture((23, 17), 200)),
    save("transparent.gif", palette_picture((16, 9), 40), transparency=5),
    save("interlaced.gif", palette_picture((19, 21), 64), interlace=1),
    save("rgb.tif", pattern("RGB", (13, 11))),
    save("rgb_lzw.tif", pattern("RGB", (31, 7)), compression="tiff_lzw"),
    save("rgb_deflate.tif", pattern("RGB", (9, 14)), compression="tiff_adobe_deflate"),
    save("grey.tif", pattern("L", (12, 5))),
    save("bilevel_g4.tif", pattern("1", (40, 10)), compression="group4"),
    save("palette.tif", palette_picture((10, 6), 30)),
    save("rgb.bmp", pattern("RGB", (7, 5))),
    save("palette.bmp", palette_picture((11, 4), 256)),
    save("bilevel.bmp", pattern("1", (21, 3))),
    save("rgba.bmp", pattern("RGBA", (6, 6), alpha=True)),
    rle8_bmp(out + "/rle8.bmp", 12, 5),
    save("png_entries.ico", pattern("RGBA", (48, 48), alpha=True), sizes=[(16, 16), (48, 48), (32, 32)]),
    save("bmp_entries.ico", pattern("RGBA", (32, 32), alpha=True), sizes=[(16, 16), (32, 32)], bitmap_format="bmp"),
]
for path in paths:
    im = Image.open(path)
    im.load()
    rgba = im.convert("RGBA")
    with open(path + ".rgba", "wb") as f:
        f.write(struct.pack("<II", rgba.width, rgba.height) + rgba.tobytes())
    print(path.rsplit("/", 1)[1], rgba.width, rgba.height)
