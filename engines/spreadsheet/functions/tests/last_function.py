#!/usr/bin/python3
"""Lists the FORMULA records of a BIFF8 workbook with the last function token
of each: one line per formula,

    row <TAB> column <TAB> kind <TAB> code <TAB> token bytes in hex <TAB> extra bytes in hex

where kind is func (tFunc, code), funcvar (tFuncVar, code), attrsum (tAttrSum,
code 4) or bool (tBool, code its value), and "-" when there is none; the extra
bytes (array constants) follow the tokens in the record ("-" when none).

Usage: /usr/bin/python3 last_function.py WORKBOOK.xls
"""
import struct
import sys

import olefile

FORMULA = 0x0006

# Bytes after the token id of the tokens whose size is fixed.
FIXED = {
    0x01: 4, 0x02: 4, 0x1C: 1, 0x1D: 1, 0x1E: 2, 0x1F: 8,
}
# By base id (0x20-0x3F) of the classed tokens.
CLASSED = {
    0x20: 7, 0x21: 2, 0x22: 3, 0x23: 4, 0x24: 4, 0x25: 8, 0x26: 6, 0x27: 6, 0x28: 6, 0x29: 2,
    0x2A: 4, 0x2B: 8, 0x2C: 4, 0x2D: 8, 0x39: 6, 0x3A: 6, 0x3B: 10, 0x3C: 6, 0x3D: 10,
}


def last_function(rgce):
    found = ("-", "-")
    i = 0
    while i < len(rgce):
        ptg = rgce[i]
        i += 1
        if 0x03 <= ptg <= 0x16:
            continue
        if ptg == 0x17:  # tStr: count, flags, characters
            count, flags = rgce[i], rgce[i + 1]
            i += 2 + count * (2 if flags & 1 else 1)
            continue
        if ptg == 0x19:  # tAttr
            kind = rgce[i]
            arg = struct.unpack_from("<H", rgce, i + 1)[0]
            i += 3
            if kind & 0x04:
                i += 2 * (arg + 1)
            if kind & 0x10:
                found = ("attrsum", "4")
            continue
        if ptg == 0x1D:
            found = ("bool", str(rgce[i]))
        if ptg in FIXED:
            i += FIXED[ptg]
            continue
        base = (ptg & 0x1F) | 0x20 if ptg >= 0x20 else None
        if base not in CLASSED:
            raise ValueError("token 0x%02X not walked" % ptg)
        if base == 0x21:
            found = ("func", str(struct.unpack_from("<H", rgce, i)[0]))
        elif base == 0x22:
            found = ("funcvar", str(struct.unpack_from("<H", rgce, i + 1)[0] & 0x7FFF))
        i += CLASSED[base]
    return found


def main():
    with olefile.OleFileIO(sys.argv[1]) as ole:
        data = ole.openstream("Workbook").read()
    pos = 0
    while pos + 4 <= len(data):
        rid, size = struct.unpack_from("<HH", data, pos)
        body = data[pos + 4:pos + 4 + size]
        pos += 4 + size
        if rid != FORMULA:
            continue
        row, col = struct.unpack_from("<HH", body, 0)
        cce = struct.unpack_from("<H", body, 20)[0]
        rgce = body[22:22 + cce]
        extra = body[22 + cce:]
        kind, code = last_function(rgce)
        print("%d\t%d\t%s\t%s\t%s\t%s" % (row, col, kind, code, rgce.hex(), extra.hex() or "-"))


if __name__ == "__main__":
    sys.exit(main())
