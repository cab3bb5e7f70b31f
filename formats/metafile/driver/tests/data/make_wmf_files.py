#!/usr/bin/python3
"""Writes the three hand-made Windows metafiles of the render tests:

    /usr/bin/python3 make_wmf_files.py

placeable.wmf  placeable header (2000 x 1500 units at 1000 per inch), a palette
               and a brush taking its colour from it, shapes and lines
plain.wmf      no placeable header; the anisotropic map mode with a window
               origin and extent, a round rectangle, a pie, a polyline
regions.wmf    placeable; a region painted, filled and used as the clip
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def rec(function, *params):
    return struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dh" % len(params), *params)


def raw(function, body):
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def colour(rgb):
    # A COLORREF as two 16-bit parameters, low word first.
    v = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF)
    return (v & 0xFFFF) - (0x10000 if v & 0x8000 else 0), v >> 16


def pen(style, width, rgb):
    return rec(762, style, width, 0, *colour(rgb))


def brush(style, rgb, hatch=0):
    lo, hi = colour(rgb)
    return rec(764, style, lo, hi, hatch)


def brush_ref(value):
    lo = value & 0xFFFF
    return rec(764, 0, lo - (0x10000 if lo & 0x8000 else 0), value >> 16, 0)


def region(rects_by_scan):
    scans = b""
    for top, bottom, pairs in rects_by_scan:
        c = 2 * len(pairs)
        scans += struct.pack("<hhh", c, top, bottom)
        for left, right in pairs:
            scans += struct.pack("<hh", left, right)
        scans += struct.pack("<h", c)
    body = struct.pack("<hhIhhh4h", 0, 6, 0, 22 + len(scans), len(rects_by_scan), 4, 0, 0, 0, 0) + scans
    return raw(1791, body)


def placeable(l, t, r, b, inch):
    words = struct.unpack("<10H", struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, l, t, r, b, inch, 0))
    check = 0
    for w in words:
        check ^= w
    return struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, l, t, r, b, inch, 0, check)


def wmf(objects, records, box=None):
    body = b"".join(records) + rec(0)
    header_words = 9
    total = header_words + len(body) // 2
    largest = max(struct.unpack_from("<I", body, i)[0] for i in record_offsets(body))
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, total, objects, largest, 0)
    return (placeable(*box) if box else b"") + header + body


def record_offsets(body):
    pos = 0
    while pos < len(body):
        yield pos
        pos += 2 * struct.unpack_from("<I", body, pos)[0]


def main():
    palette_body = struct.pack("<hh", 0x300, 3) + bytes([255, 200, 0, 0, 0, 160, 60, 0, 30, 30, 200, 0])
    files = {
        "placeable.wmf": wmf(6, [
            raw(247, palette_body), rec(564, 0), rec(53),
            pen(5, 0, 0), rec(301, 1),
            brush(0, 0xF0E0B0), rec(301, 2),
            rec(1051, 1500, 2000, 0, 0),                         # the whole box, no outline
            brush_ref(0x01000001), rec(301, 3),                  # palette entry 1: green
            rec(1048, 1300, 900, 200, 100),                      # ellipse
            brush(0, 0x2040E0), rec(301, 4),
            rec(804, 3, 1000, 1400, 1900, 1400, 1450, 300),      # polygon
            pen(0, 40, 0xC00000), rec(301, 5),
            rec(532, 1300, 100), rec(531, 200, 1900),             # line
        ], (0, 0, 2000, 1500, 1000)),
        "plain.wmf": wmf(4, [
            rec(259, 8), rec(523, -500, -1000), rec(524, 1600, 2400),
            rec(301, 1),                                          # no object there yet: nothing
            brush(0, 0xE0E0E0), rec(301, 0),
            rec(1051, 1100, 1400, -500, -1000),                   # the window, no outline
            pen(0, 30, 0x103060), rec(301, 1),
            brush(0, 0xE04040), rec(301, 2),
            rec(1564, 200, 300, 600, 1200, -200, -800),           # round rectangle
            brush(0, 0x40A040), rec(301, 3),
            rec(2074, 700, 500, 0, 1300, 1000, 1200, 100, 300),  # pie
            rec(805, 4, -800, -300, -600, 100, -800, 500, -600, 900),
        ]),
        "regions.wmf": wmf(6, [
            pen(5, 0, 0), rec(301, 0),
            brush(0, 0xFFFFFF), rec(301, 1),
            rec(1051, 1000, 1000, 0, 0),
            region([(100, 400, [(100, 400), (600, 900)]), (400, 700, [(300, 700)])]),
            brush(0, 0xC06000), rec(301, 3),
            rec(299, 2),                                          # paint with the selected brush
            rec(300, 2),                                          # clip to it
            brush(0, 0x0060C0), rec(301, 4),
            rec(1048, 900, 900, 500, 50),                         # ellipse, clipped
        ], (0, 0, 1000, 1000, 500)),
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        print(name)


if __name__ == "__main__":
    main()
