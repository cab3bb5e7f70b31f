#!/usr/bin/python3
"""Makes data/style_ext.xls: row_flags.xls (a LibreOffice workbook) with a STYLEEXT
record (0x0892) right after each STYLE record of a built-in style, as the spreadsheet
programs that keep built-in styles' categories write them: the future-record header,
fBuiltIn set, category 0 (custom) or 3 (number format), the built-in id and level, the
style's name as a 16-bit string and no properties. The stream positions that the
workbook holds (BOUNDSHEET8, INDEX, EXTSST) move by the bytes added; the compound file
is assembled by `gsf createole` (libgsf-bin).

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_style_ext.py
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "formats", "storage", "tests"))
import make_cryptoapi_fixtures as cfb  # noqa: E402

NAMES = {0: "Normal", 3: "Comma", 4: "Currency", 5: "Percent", 6: "Comma [0]", 7: "Currency [0]"}


def style_ext(builtin_id, level):
    name = NAMES.get(builtin_id, "Style %d" % builtin_id)
    body = struct.pack("<HH8x", 0x0892, 0)
    body += struct.pack("<BBBB", 1, 3 if builtin_id in (3, 4, 5, 6, 7) else 0, builtin_id, level)
    body += struct.pack("<H", len(name)) + name.encode("utf-16-le")
    body += struct.pack("<HH", 0, 0)
    return struct.pack("<HH", 0x0892, len(body)) + body


def main():
    streams = cfb.read_streams(os.path.join(HERE, "data", "row_flags.xls"))
    book = streams["Workbook"]
    out = bytearray()
    for rid, pos, length in cfb.records(book):
        out += book[pos:pos + 4 + length]
        if rid == 0x0293 and struct.unpack_from("<H", book, pos + 4)[0] & 0x8000:
            builtin_id, level = book[pos + 6], book[pos + 7]
            out += style_ext(builtin_id, level)
    delta = len(out) - len(book)

    def move(at):
        struct.pack_into("<I", out, at, struct.unpack_from("<I", out, at)[0] + delta)

    for rid, pos, length in cfb.records(bytes(out)):
        body = pos + 4
        if rid == 0x0085:
            move(body)
        elif rid == 0x020B:
            if struct.unpack_from("<I", out, body + 12)[0]:
                move(body + 12)
            for at in range(body + 16, body + length, 4):
                move(at)
        elif rid == 0x00FF:
            for at in range(body + 2, body + length, 8):
                move(at)
    streams["Workbook"] = bytes(out)
    cfb.assemble(os.path.join(HERE, "data", "style_ext.xls"), streams)


if __name__ == "__main__":
    main()
