#!/usr/bin/python3
"""Writes small pictures of text, record by record, that LibreOffice draws and
that the readers drew wrongly:

    make_text_pictures.py OUTDIR

symbols.emf     lines in the Symbol, Wingdings, Wingdings 2 and Wingdings 3
                fonts, their codes as Windows stores them (U+F0xx) and as
                plain bytes (U+00xx)
symbols.wmf     the same lines in a Windows metafile, one byte a code

Prints the names written, one a line.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_record_pictures import emf, emf_record, emf_text, wmf_record  # noqa: E402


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


PICTURES = {"symbols.emf": symbols_emf, "symbols.wmf": symbols_wmf}


def main():
    out = sys.argv[1]
    for name, make in PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make())
        print(name)


if __name__ == "__main__":
    main()
