#!/usr/bin/python3
"""Writes malformed QuickDraw pictures for the reader's checks:

    make_malformed_pict.py OUTDIR

Writes OUTDIR/<variant>.pict and prints one line per variant: its name and
the outcome ("ok": drawn, else the CsException code that ends the picture).
"""
import os
import struct
import sys


def rect(l, t, r, b):
    return struct.pack(">4h", t, l, b, r)


def v1(frame, body):
    # A 512-byte file header, so the frame is read.
    return b"PICT" + bytes(508) + struct.pack(">H", 0) + rect(*frame) + b"\x11\x01" + body


def pixmap(row_bytes, w, h, table_size=0):
    return (b"\x98" + struct.pack(">H", 0x8000 | row_bytes) + rect(0, 0, w, h)
            + struct.pack(">hhIIIhhhhIII", 0, 0, 0, 72 << 16, 72 << 16, 0, 8, 1, 8, 0, 0, 0)
            + struct.pack(">IhH", 0, 0, table_size))


def main():
    out = sys.argv[1]
    bitmap = b"\x90" + struct.pack(">H", 2) + rect(0, 0, 16, 2) * 2 + rect(4, 4, 20, 6) + struct.pack(">h", 0) + bytes(4)
    entry = struct.pack(">4H", 0, 0, 0, 0)
    variants = [
        ("frame_zero_no_clip", v1((0, 0, 0, 0), bitmap + b"\xff"), "ok"),
        ("comment_length_ffff", v1((0, 0, 20, 20), b"\xa1" + struct.pack(">HH", 100, 0xFFFF) + b"\xff"), "6002"),
        ("region_length_ffff", v1((0, 0, 20, 20), b"\x80" + struct.pack(">H", 0xFFFF) + b"\xff"), "6002"),
        ("rowbytes_7fff_height_7fff",
         v1((0, 0, 20, 20), pixmap(0x7FFF, 0x7FFF, 0x7FFF) + entry + rect(0, 0, 1, 1) * 2 + b"\0\0\x01\x00\xff"),
         "6002"),
        ("packed_length_past_end",
         v1((0, 0, 20, 20), pixmap(8, 8, 1) + entry + rect(0, 0, 8, 1) * 2 + b"\0\0" + bytes([200, 0, 1]) + b"\xff"),
         "6002"),
        ("colour_table_count_ffff", v1((0, 0, 20, 20), pixmap(8, 8, 1, 0xFFFF) + entry * 3 + b"\xff"), "6005"),
        ("opcode_width_3", v1((0, 0, 20, 20), b"\x11\x03\x00\xff"), "6003"),
        ("string_length_0", v1((0, 0, 0, 0), b"\x28" + struct.pack(">hh", 5, 5) + b"\x00\xff"), "ok"),
        ("cut_in_raster", v1((0, 0, 20, 20), bitmap[:20]), "6005"),
    ]
    for name, data, outcome in variants:
        with open(os.path.join(out, name + ".pict"), "wb") as f:
            f.write(data)
        print(name, outcome)


if __name__ == "__main__":
    main()
