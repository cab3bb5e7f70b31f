#!/usr/bin/python3
"""Writes small pictures of text, record by record, that LibreOffice draws and
that the readers drew wrongly:

    make_text_pictures.py OUTDIR

symbols.emf     lines in the Symbol, Wingdings, Wingdings 2 and Wingdings 3
                fonts, their codes as Windows stores them (U+F0xx) and as
                plain bytes (U+00xx)
symbols.wmf     the same lines in a Windows metafile, one byte a code
upright.emf     text where the logical y axis points up (a negative viewport
                extent): lines aligned at their top and baseline, one turned
                by its escapement (counter-clockwise on the page)
plustext.emf    an EMF+ picture whose text is GDI text: the EMF+ header and
                GetDC comments, then lines of EMR_EXTTEXTOUTW, as Windows
                writes an icon's caption
upright.wmf     the lines aligned at their top and baseline with a negative
                window extent (LibreOffice turns escaped text of such a WMF
                clockwise, so none is turned here)

Prints the names written, one a line.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_record_pictures import emf, emf_plus, emf_record, emf_text, plus_record, wmf_record  # noqa: E402


def symbol_logfont(height, face):
    """A regular LOGFONTW of the symbol character set, as Windows writes a
    symbol font's."""
    return struct.pack("<5i8B", height, 0, 0, 0, 400, 0, 0, 0, 2, 0, 0, 0, 0) + face.encode("utf-16-le").ljust(64, b"\0")

# Face, codes: symbols that OpenSymbol, which LibreOffice draws them with,
# has too (Greek letters, a smiling face, filled shapes, check marks and ballot boxes,
# triangles).
SYMBOL_LINES = [
    ("Symbol", b"abgdp"),
    ("Wingdings", b"Jlnuv"),
    ("Wingdings 2", b"PRST"),
    ("Wingdings 3", b"tuvw"),
]


def symbols_emf():
    records = [emf_record(24, 0x101010), emf_record(18, 1)]
    for i, (face, codes) in enumerate(SYMBOL_LINES):
        records += [emf_record(82, i + 1, raw=symbol_logfont(-26, face)), emf_record(37, i + 1)]
        # Odd lines as Windows stores a symbol font's text, even ones as bytes.
        base = 0xF000 if i % 2 == 0 else 0
        text = "".join(chr(base + c) for c in codes)
        records.append(emf_text(6, 4 + 30 * i, text, [30] * len(codes)))
    return emf(records, size=128)


def symbols_wmf():
    # 1,440 units an inch: the 128 pixels and 26-pixel text of the EMF.
    units = 1920
    records = [wmf_record(0x20B, 0, 0), wmf_record(0x20C, units, units), wmf_record(0x209, 0x1010, 0x10)]
    for i, (face, codes) in enumerate(SYMBOL_LINES):
        font = struct.pack("<5h8B", -390, 0, 0, 0, 400, 0, 0, 0, 2, 0, 0, 0, 0) + face.encode().ljust(32, b"\0")
        records += [struct.pack("<IH", 3 + len(font) // 2, 0x2FB) + font, wmf_record(0x12D, 0)]
        body = struct.pack("<hhHH", 60 + 450 * i, 90, len(codes), 0) + codes + b"\0" * (len(codes) % 2)
        body += b"".join(struct.pack("<h", 450) for _ in codes)
        records.append(struct.pack("<IH", 3 + len(body) // 2, 0xA32) + body)
        records.append(wmf_record(0x1F0, 0))
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    biggest = max(len(r) for r in records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, biggest, 0)
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, units, units, 1440, 0)
    check = 0
    for i in range(0, 20, 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    return placeable + struct.pack("<H", check) + header + body


def text_logfont(height, escapement=0):
    return struct.pack("<5i8B", height, 0, escapement, escapement, 400, 0, 0, 0, 0, 0, 0, 0, 0) + \
        "Liberation Sans".encode("utf-16-le").ljust(64, b"\0")


def upright_emf():
    # Logical units of one pixel, y up from the bottom of the picture.
    records = [
        emf_record(17, 8), emf_record(9, 128, 128), emf_record(11, 128, -128), emf_record(12, 0, 128),
        emf_record(82, 1, raw=text_logfont(-34)), emf_record(37, 1),
        emf_record(82, 2, raw=text_logfont(-34, 900)),
        emf_record(24, 0x202020), emf_record(18, 1),
        emf_text(36, 124, "Top", [21, 20, 20]),             # TA_TOP: below 124 on the page
        emf_record(22, 24),                                   # TA_BASELINE
        emf_text(36, 40, "Base", [23, 20, 18, 20]),
        emf_record(37, 2),
        emf_text(28, 8, "Up", [26, 20]),                     # turned a quarter, reading upwards
    ]
    return emf(records, size=128)


def upright_wmf():
    # 1,440 units an inch, y up: the window starts at the top and runs down by
    # a negative extent.
    units = 1920

    def font(height, escapement=0):
        body = struct.pack("<5h8B", height, 0, escapement, escapement, 400, 0, 0, 0, 0, 0, 0, 0, 0) + \
            b"Liberation Sans".ljust(32, b"\0")
        return struct.pack("<IH", 3 + len(body) // 2, 0x2FB) + body

    def text(x, y, string, dx):
        body = struct.pack("<hhHH", y, x, len(string), 0) + string + b"\0" * (len(string) % 2)
        body += b"".join(struct.pack("<h", d) for d in dx)
        return struct.pack("<IH", 3 + len(body) // 2, 0xA32) + body

    records = [
        wmf_record(0x20B, units, 0), wmf_record(0x20C, -units, units),
        font(-510), wmf_record(0x12D, 0),
        wmf_record(0x209, 0x2020, 0x20), wmf_record(0x102, 1),
        text(540, 1860, b"Top", [315, 300, 300]),
        wmf_record(0x12E, 24),
        text(540, 600, b"Base", [345, 300, 270, 300]),
    ]
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 1, max(len(r) for r in records) // 2, 0)
    placeable = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, units, units, 1440, 0)
    check = 0
    for i in range(0, 20, 2):
        check ^= struct.unpack_from("<H", placeable, i)[0]
    return placeable + struct.pack("<H", check) + header + body


def plus_text_emf():
    header = plus_record(0x4001, 1, struct.pack("<IIII", 0xDBC01002, 1, 96, 96))
    records = [emf_plus(header), emf_plus(plus_record(0x4004, 0)),   # header, GetDC
               emf_record(82, 1, raw=text_logfont(-24)), emf_record(37, 1),
               emf_record(24, 0x000000), emf_record(18, 1)]
    for i, line in enumerate(["C:\\Users\\", "Projects\\", "test.pdf"]):
        records.append(emf_text(8, 10 + 36 * i, line, [13] * len(line)))
    records.append(emf_plus(plus_record(0x4002, 0)))                   # end of the EMF+ records
    return emf(records, size=128)


PICTURES = {"symbols.emf": symbols_emf, "symbols.wmf": symbols_wmf, "upright.emf": upright_emf,
            "upright.wmf": upright_wmf, "plustext.emf": plus_text_emf}


def main():
    out = sys.argv[1]
    for name, make in PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())
        print(name)


if __name__ == "__main__":
    main()
