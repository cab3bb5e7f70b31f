#!/usr/bin/python3
"""Gives the new-presentation template (PrezmoViewerRes/NewPresentation.ppt,
which LibreOffice makes from NewPresentation.fodp) a summary information set
of its own: the code page and a thumbnail of its blank slide as a small
run-length-compressed bitmap (128 x 96, 8 bits a pixel, two colours: white
inside a thin grey frame), in place of LibreOffice's uncompressed 511 x 383
picture of 588 KB and its times of 0 (a save gives a new presentation the
times it is created and saved with).

usage: make_template_summary.py ZELVANE [TEMPLATE]
(run by make_fixtures.sh after LibreOffice's conversion; ZELVANE is the host
program, whose cfb-copy puts the set in place)
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FMTID_SUMMARY = bytes.fromhex("e0859ff2f94f6810ab9108002b27b3d9")
WIDTH, HEIGHT = 128, 96
VT_I2, VT_CF = 2, 71
CF_DIB = 8
BI_RLE8 = 1


def rle8_rows():
    """The picture's rows, bottom row first, in BI_RLE8: encoded runs of at
    most 255 pixels, each row ended by 0 0, the picture by 0 1."""
    out = bytearray()
    for y in range(HEIGHT):
        if y in (0, HEIGHT - 1):
            runs = [(WIDTH, 1)]
        else:
            runs = [(1, 1), (WIDTH - 2, 0), (1, 1)]
        for count, colour in runs:
            out += bytes([count, colour])
        out += b"\x00\x00"
    out[-2:] = b"\x00\x01"
    return bytes(out)


def thumbnail():
    bits = rle8_rows()
    palette = bytes([255, 255, 255, 0, 160, 160, 160, 0])  # white, grey (blue, green, red, 0)
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, BI_RLE8, len(bits), 2835, 2835, 2, 2)
    return struct.pack("<iI", -1, CF_DIB) + header + palette + bits


def property_set():
    values = [(1, struct.pack("<HHh", VT_I2, 0, 1252) + b"\x00\x00")]
    cf = thumbnail()
    # VT_CF: the size of what follows (the format tag, the Windows clipboard
    # format and the bitmap), then those.
    value = struct.pack("<HHI", VT_CF, 0, len(cf)) + cf
    value += b"\x00" * (-len(value) % 4)
    values.append((17, value))
    table = b""
    body = b""
    offset = 8 + 8 * len(values)
    for pid, v in values:
        table += struct.pack("<II", pid, offset + len(body))
        body += v
    section = struct.pack("<II", 8 + len(table) + len(body), len(values)) + table + body
    header = struct.pack("<HHI", 0xFFFE, 0, 0x00020006) + b"\x00" * 16 + struct.pack("<I", 1)
    header += FMTID_SUMMARY + struct.pack("<I", len(header) + 20)
    return header + section


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    zelvane = sys.argv[1]
    template = sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "PrezmoViewerRes", "NewPresentation.ppt")
    work = tempfile.mkdtemp(prefix="zv-template-")
    try:
        stream = os.path.join(work, "summary")
        with open(stream, "wb") as f:
            f.write(property_set())
        out = os.path.join(work, "out.ppt")
        subprocess.run([zelvane, "cfb-copy", template, out, "--replace", "/\x05SummaryInformation", stream], check=True)
        os.replace(out, template)
    finally:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)


if __name__ == "__main__":
    main()
