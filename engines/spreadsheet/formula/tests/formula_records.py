#!/usr/bin/python3
"""Lists the formulas of an .xls file for the formula byte tests.

For every FORMULA, ARRAY and SHRFMLA record of the Workbook stream it prints one line:
record name, TAB, the formula as the record holds it (16-bit token count, tokens, extra data) in
hex, TAB, the token class names comma-separated, TAB, the token bytes and TAB the extra data as a
writer that widens strings to 16-bit characters, writes array tokens as 0x60 with zero fill, drops
the flag bits of variable-argument calls, writes attribute kind 0x00 as 0x08, writes booleans as 1
or 0 and drops attributes of unknown kinds would produce them.

The token layouts follow the Ptg structures of [MS-XLS] 2.5.198; the stream is read with olefile.
"""
import struct
import sys

import olefile

RECORDS = {0x0006: ('FORMULA', 20), 0x0221: ('ARRAY', 12), 0x04BC: ('SHRFMLA', 8)}

OPERATORS = {
    0x03: 'tAdd', 0x04: 'tSub', 0x05: 'tMul', 0x06: 'tDiv', 0x07: 'tPower', 0x08: 'tConcat',
    0x09: 'tLT', 0x0A: 'tLE', 0x0B: 'tEQ', 0x0C: 'tGE', 0x0D: 'tGT', 0x0E: 'tNE', 0x0F: 'tIsect',
    0x10: 'tList', 0x11: 'tRange', 0x12: 'tUplus', 0x13: 'tUminus', 0x14: 'tPercent',
    0x15: 'tParen', 0x16: 'tMissArg',
}
# Classed tokens: low five bits -> (name, payload bytes).
CLASSED = {
    0x00: ('tArray', 7), 0x01: ('tFunc', 2), 0x02: ('tFuncVar', 3), 0x03: ('tName', 4),
    0x04: ('tRef', 4), 0x05: ('tArea', 8), 0x06: ('tMemArea', 6), 0x07: ('tMemErr', 6),
    0x08: ('tMemNoMem', 6), 0x09: ('tMemFunc', 2), 0x0A: ('tRefErr', 4), 0x0B: ('tAreaErr', 8),
    0x0C: ('tRefN', 4), 0x0D: ('tAreaN', 8), 0x0E: ('tMemAreaN', 2), 0x0F: ('tMemNoMemN', 2),
    0x18: ('tFuncCE', 2), 0x19: ('tNameX', 6), 0x1A: ('tRef3d', 6), 0x1B: ('tArea3d', 10),
    0x1C: ('tRefErr3d', 6), 0x1D: ('tAreaErr3d', 10),
}
ATTRIBUTES = {0x01: 'tAttrVolatile', 0x02: 'tAttrIf', 0x04: 'tAttrChoose', 0x08: 'tAttrSkip',
              0x00: 'tAttrSkip', 0x10: 'tAttrSum', 0x20: 'tAttrAssign', 0x40: 'tAttrSpace',
              0x41: 'tAttrSpaceVolatile'}
EXTENDED_SIZES = dict([(e, 4) for e in (1, 2, 3, 6, 7, 12, 13, 14, 15, 16, 29)] + [(10, 13), (11, 13)])


def array_values(extra, q, count):
    """Steps over count SerAr values from q; returns the end position."""
    for _ in range(count):
        kind = extra[q]
        q += 1
        if kind in (0x00, 0x01, 0x04, 0x10):
            q += 8
        elif kind == 0x02:
            cch, flags = struct.unpack_from('<HB', extra, q)
            q += 3 + (cch * 2 if flags & 1 else cch)
    return q


def walk(rgce, rgcb):
    names, tokens, extra = [], bytearray(), bytearray()
    p = q = 0
    while p < len(rgce):
        t = rgce[p]
        p += 1
        if t in (0x01, 0x02):
            names.append('tExp' if t == 1 else 'tTbl')
            tokens += rgce[p - 1:p + 4]
            p += 4
        elif t in OPERATORS:
            names.append(OPERATORS[t])
            tokens.append(t)
        elif t == 0x17:
            cch, flags = rgce[p], rgce[p + 1]
            raw = rgce[p + 2:p + 2 + (cch * 2 if flags & 1 else cch)]
            text = raw.decode('utf-16-le') if flags & 1 else raw.decode('latin-1')
            p += 2 + len(raw)
            names.append('tStr')
            tokens += bytes([0x17, cch, 0x01]) + text.encode('utf-16-le')
        elif t == 0x18:
            e = rgce[p]
            n = EXTENDED_SIZES.get(e, 0)
            names.append('tExtended')
            tokens += rgce[p - 1:p + 1 + n]
            p += 1 + n
        elif t == 0x19:
            kind = rgce[p]
            if kind == 0x04:
                count = struct.unpack_from('<H', rgce, p + 1)[0]
                size = 3 + 2 * (count + 1)
            else:
                size = 3
            if kind in ATTRIBUTES:
                names.append(ATTRIBUTES[kind])
                tokens += bytes([0x19, 0x08 if kind == 0 else kind]) + rgce[p + 1:p + size]
            p += size
        elif t in (0x1C, 0x1E, 0x1F):
            n = {0x1C: 1, 0x1E: 2, 0x1F: 8}[t]
            names.append({0x1C: 'tErr', 0x1E: 'tInt', 0x1F: 'tNum'}[t])
            tokens += rgce[p - 1:p + n]
            p += n
        elif t == 0x1D:
            names.append('tBool')
            tokens += bytes([0x1D, 1 if rgce[p] else 0])
            p += 1
        elif 0x20 <= t < 0x80 and (t & 0x1F) in CLASSED:
            name, n = CLASSED[t & 0x1F]
            names.append(name)
            payload = rgce[p:p + n]
            p += n
            if name == 'tArray':
                cols, rows = rgcb[q] + 1, struct.unpack_from('<H', rgcb, q + 1)[0] + 1
                end = array_values(rgcb, q + 3, cols * rows)
                tokens += bytes([0x60]) + bytes(7)
                extra += rgcb[q:end]
                q = end
            elif name == 'tFuncVar':
                code = struct.unpack_from('<H', payload, 1)[0] & 0x7FFF
                tokens += bytes([t, payload[0] & 0x7F]) + struct.pack('<H', code)
            elif name == 'tMemArea':
                count = struct.unpack_from('<H', rgcb, q)[0]
                end = q + 2 + 8 * count
                tokens += bytes([t]) + payload
                extra += rgcb[q:end]
                q = end
            else:
                tokens += bytes([t]) + payload
        else:
            raise ValueError('unknown token 0x%02X' % t)
    return names, bytes(tokens), bytes(extra)


def main():
    with olefile.OleFileIO(sys.argv[1]) as ole:
        data = ole.openstream('Workbook').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype not in RECORDS:
            continue
        kind, offset = RECORDS[rtype]
        formula = body[offset:]
        cce = struct.unpack_from('<H', formula)[0]
        names, tokens, extra = walk(formula[2:2 + cce], formula[2 + cce:])
        print('\t'.join([kind, formula.hex(), ','.join(names), tokens.hex(), extra.hex()]))


if __name__ == '__main__':
    main()
