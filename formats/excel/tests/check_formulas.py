#!/usr/bin/python3
"""Formula tokens as another reader sees them, for the Excel formula tests.

  tokens FILE        every FORMULA, SHRFMLA and ARRAY record of FILE's workbook stream (olefile), up to
                     a FILEPASS: "OFFSET ID TOKENS", the token bytes dumped as [MS-XLS] 2.5.198 lays
                     them out (Rgce with its RgbExtra): " NAME VALUE" per token, references in A1 form
                     with $ for their absolute parts, 3-D ones after their XTI index and "!", numbers
                     %.17g, strings JSON-quoted; " ?3001" for a token it does not know and " ?3002" for
                     bytes that run out
  references FODS    every formula cell of a LibreOffice flat ODF spreadsheet: "SHEET CELL REFS", the
                     references of its formula ([.A2], [.$A$1:.B2] ...) in A1 form, space-separated; the
                     cells an array formula spans take the references of its formula
"""
import re
import struct
import sys
import xml.etree.ElementTree as ET

import olefile

OPERATORS = ['tAdd', 'tSub', 'tMul', 'tDiv', 'tPower', 'tConcat', 'tLT', 'tLE', 'tEQ', 'tGE', 'tGT', 'tNE',
             'tIsect', 'tUnion', 'tRange', 'tUplus', 'tUminus', 'tPercent']
CLASSED = {0x20: 'tArray', 0x21: 'tFunc', 0x22: 'tFuncVar', 0x23: 'tName', 0x24: 'tRef', 0x25: 'tArea',
           0x26: 'tMemArea', 0x2A: 'tRefErr', 0x2B: 'tAreaErr', 0x2C: 'tRefN', 0x2D: 'tAreaN',
           0x2E: 'tMemAreaN', 0x2F: 'tMemNoMemN', 0x39: 'tNameX', 0x3A: 'tRef3d', 0x3B: 'tArea3d',
           0x3C: 'tRefErr3d', 0x3D: 'tAreaErr3d'}
SIMPLE = {0x01: 'tExp', 0x02: 'tTbl', 0x15: 'tParen', 0x16: 'tMissArg', 0x17: 'tStr', 0x18: 'tExtended',
          0x19: 'tAttr', 0x1A: 'tSheet', 0x1B: 'tEndSheet', 0x1C: 'tErr', 0x1D: 'tBool', 0x1E: 'tInt',
          0x1F: 'tNum'}


class Stop(Exception):
    def __init__(self, code):
        Exception.__init__(self)
        self.code = code


def column_name(c):
    s = ''
    c += 1
    while c:
        s = chr(ord('A') + (c - 1) % 26) + s
        c = (c - 1) // 26
    return s


def reference(row, col):
    # RgceLoc / RgceArea: bit 15 row relative, bit 14 column relative, column in the low byte.
    return ('' if col & 0x4000 else '$') + column_name(col & 0xFF) + ('' if col & 0x8000 else '$') + str(row + 1)


def json_text(units):
    out = '"'
    for u in units:
        if u in (0x22, 0x5C):
            out += '\\' + chr(u)
        elif 0x20 <= u < 0x7F:
            out += chr(u)
        else:
            out += '\\u%04x' % u
    return out + '"'


def characters(raw, wide):
    return [struct.unpack_from('<H', raw, 2 * i)[0] for i in range(len(raw) // 2)] if wide else list(raw)


class Walk:
    def __init__(self, data, cce):
        self.data = data
        self.cce = min(cce, len(data))
        self.pos = 0
        self.extra = self.cce
        self.out = []

    def take(self, n):
        if self.cce - self.pos < n:
            raise Stop(3002)
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def word(self):
        return struct.unpack('<H', self.take(2))[0]

    def token(self, depth):
        """Reads one token; the memory tokens without a value are passed over. False at the end."""
        while True:
            if self.pos >= self.cce:
                return False
            code = self.take(1)[0]
            if code == 0:
                return False
            if code in SIMPLE or 0x03 <= code <= 0x14:
                self.simple(code)
                return True
            if code >= 0x80:
                raise Stop(3001)
            plain = code if code < 0x40 else (code & 0x1F) | 0x20
            if plain in (0x27, 0x28):  # PtgMemErr, PtgMemNoMem
                self.take(6)
                continue
            if plain == 0x29:  # PtgMemFunc
                self.take(2)
                continue
            if code in (0x58, 0x78):
                self.out.append('tReserved')
                return True
            if plain not in CLASSED:
                raise Stop(3001)
            self.classed(code, plain, depth)
            return True

    def simple(self, code):
        if 0x03 <= code <= 0x14:
            self.out.append(OPERATORS[code - 3])
            return
        name = SIMPLE[code]
        if code in (0x01, 0x02):  # PtgExp, PtgTbl
            row, col = struct.unpack('<HH', self.take(4))
            self.out.append('%s %s' % (name, reference(row, col | 0xC000)))
        elif code == 0x17:  # PtgStr: ShortXLUnicodeString
            n, flags = self.take(2)
            raw = self.take(n * 2 if flags & 1 else n)
            self.out.append('%s %s' % (name, json_text(characters(raw, flags & 1))))
        elif code == 0x18:  # PtgElf*, PtgSxName and the other extended tokens
            if self.pos >= self.cce:
                raise Stop(3002)
            sub = self.data[self.pos]
            sizes = {0x01: 4, 0x02: 4, 0x03: 4, 0x06: 4, 0x07: 4, 0x10: 4, 0x0A: 13, 0x0B: 13, 0x0C: 4,
                     0x0D: 4, 0x0E: 4, 0x0F: 4, 0x1D: 4}
            if sub not in sizes:
                raise Stop(3001)
            head = self.take(1 + sizes[sub])
            value = head.hex()
            if sub in (0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x1D):
                if len(self.data) - self.extra <= 4:
                    raise Stop(3002)
                first = struct.unpack_from('<I', self.data, self.extra)[0]
                size = ((first & 0x3FFF) + 1) * 4
                if size > len(self.data) - self.extra:
                    raise Stop(3002)
                value += ',' + self.data[self.extra:self.extra + size].hex()
                self.extra += size
            self.out.append('%s %s' % (name, value))
        elif code == 0x19:  # PtgAttr*
            flags = self.take(1)[0]
            if flags & 0x04:  # PtgAttrChoose
                n = self.word()
                if (self.cce - self.pos) // 2 < n + 1:
                    raise Stop(3002)
                values = [flags, n] + [self.word() for _ in range(n + 1)]
            else:
                values = [flags, self.word()]
            self.out.append('%s %s' % (name, ','.join(str(v) for v in values)))
        elif code == 0x1A:
            raw = self.take(21)
            self.out.append('%s %d' % (name, struct.unpack_from('<H', raw, 6)[0]))
        elif code == 0x1B:
            self.take(4)
            self.out.append(name)
        elif code in (0x1C, 0x1D):
            self.out.append('%s %d' % (name, self.take(1)[0]))
        elif code == 0x1E:
            self.out.append('%s %d' % (name, self.word()))
        elif code == 0x1F:
            self.out.append('%s %.17g' % (name, struct.unpack('<d', self.take(8))[0]))
        else:
            self.out.append(name)

    def classed(self, code, plain, depth):
        name = CLASSED[plain]
        if plain == 0x20:  # PtgArray; its PtgExtraArray in RgbExtra
            self.take(7)
            if len(self.data) - self.extra < 4:
                self.out.append(name)
                return
            at = self.extra
            cols, rows = self.data[at], struct.unpack_from('<H', self.data, at + 1)[0]
            at += 3
            count = (rows + 1) * (cols + 1)
            if count > (len(self.data) - at) // 4:
                raise Stop(3002)
            values = [str(cols), str(rows)]
            for _ in range(count):
                if at >= len(self.data):
                    raise Stop(3002)
                kind = self.data[at]
                at += 1
                if kind in (1, 4, 16):
                    if len(self.data) - at < 8:
                        raise Stop(3002)
                    if kind == 1:
                        values.append('%.17g' % struct.unpack_from('<d', self.data, at)[0])
                    else:
                        values.append('#%s%d' % ('b' if kind == 4 else 'e', self.data[at]))
                    at += 8
                elif kind == 2:
                    if len(self.data) - at < 3:
                        raise Stop(3002)
                    n, flags = struct.unpack_from('<HB', self.data, at)
                    at += 3
                    size = n * 2 if flags & 1 else n
                    if len(self.data) - at < size:
                        raise Stop(3002)
                    values.append(json_text(characters(self.data[at:at + size], flags & 1)))
                    at += size
                else:
                    raise Stop(3001)
            self.extra = at
            self.out.append('%s %s' % (name, ','.join(values)))
        elif plain == 0x21:  # PtgFunc
            self.out.append('%s %d' % (name, self.word()))
        elif plain == 0x22:  # PtgFuncVar
            count = self.take(1)[0]
            function = self.word()
            self.out.append('%s %d,%d' % (name, function & 0x7FFF, count & 0x7F))
        elif plain == 0x23:  # PtgName
            index = struct.unpack('<I', self.take(4))[0]
            self.out.append('%s %d' % (name, struct.unpack('<i', struct.pack('<I', (index - 1) & 0xFFFFFFFF))[0]))
        elif plain == 0x24:  # PtgRef
            row, col = struct.unpack('<HH', self.take(4))
            self.out.append('%s %s' % (name, reference(row, col)))
        elif plain == 0x25:  # PtgArea
            r1, r2, c1, c2 = struct.unpack('<HHHH', self.take(8))
            self.out.append('%s %s:%s' % (name, reference(r1, c1), reference(r2, c2)))
        elif plain == 0x26:  # PtgMemArea with its sub-expression and PtgExtraMem
            if depth >= 16:
                raise Stop(3002)
            self.take(4)
            length = self.word()
            at = len(self.out)
            self.out.append(None)
            end = self.pos + length
            while self.pos < end:
                if not self.token(depth + 1):
                    break
            count = len(self.out) - at - 1
            self.token(depth + 1)
            if len(self.data) - self.extra < 3:
                raise Stop(3002)
            k = struct.unpack_from('<H', self.data, self.extra)[0]
            if (len(self.data) - self.extra - 2) // 8 < k:
                raise Stop(3002)
            self.extra += 2 + 8 * k
            self.out[at] = '%s %d,%d' % (name, count, k)
        elif plain in (0x2A, 0x2B):  # PtgRefErr, PtgAreaErr
            self.take(4 if plain == 0x2A else 8)
            self.out.append(name)
        elif plain == 0x2C:  # PtgRefN
            row, col = struct.unpack('<HH', self.take(4))
            self.out.append('%s %d,%d' % (name, row, col))
        elif plain == 0x2D:  # PtgAreaN
            self.out.append('%s %s' % (name, ','.join(str(v) for v in struct.unpack('<HHHH', self.take(8)))))
        elif plain in (0x2E, 0x2F):  # PtgMemAreaN, PtgMemNoMemN
            self.take(2)
            self.out.append(name)
        elif plain == 0x39:  # PtgNameX
            xti, index, _ = struct.unpack('<HHH', self.take(6))
            self.out.append('%s %d,%d' % (name, xti, index))
        elif plain in (0x3A, 0x3C):  # PtgRef3d, PtgRefErr3d
            xti, row, col = struct.unpack('<HHH', self.take(6))
            self.out.append('%s %d!%s' % (name, xti, reference(row, col & 0xC0FF)))
        elif plain in (0x3B, 0x3D):  # PtgArea3d, PtgAreaErr3d
            xti, r1, r2, c1, c2 = struct.unpack('<HHHHH', self.take(10))
            self.out.append('%s %d!%s:%s' % (name, xti, reference(r1, c1 & 0xC0FF), reference(r2, c2 & 0xC0FF)))


def dump(data, cce):
    walk = Walk(data, cce)
    end = ''
    handed = 0
    try:
        while walk.token(0):
            handed = len(walk.out)
    except Stop as stop:
        end = ' ?%d' % stop.code
        # What the failing read had queued (a memory area's group) is not handed out.
        walk.out = walk.out[:handed]
    return ''.join(' ' + t for t in walk.out) + end


def tokens(path):
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Workbook' if ole.exists('Workbook') else 'Book').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        if rtype == 0 or rtype == 0x002F:
            break
        body = data[pos + 4:pos + 4 + length]
        start = {0x0006: 20, 0x04BC: 8, 0x0221: 12}.get(rtype)
        if start is not None and len(body) >= start + 2:
            # FORMULA: cell, value, flags, chn, then cce; SHRFMLA: RefU, reserved, cUse, then cce;
            # ARRAY: RefU, flags, chn, then cce. The rest of the body is Rgce and RgbExtra.
            cce = struct.unpack_from('<H', body, start)[0]
            print('%d\t0x%04X\t%s' % (pos, rtype, dump(body[start + 2:], cce)))
        pos += 4 + length


NS = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'}
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'


def references(path):
    root = ET.parse(path).getroot()
    for sheet, table in enumerate(root.iter(T + 'table')):
        spans = {}
        row_index = 0
        for row in table.iter(T + 'table-row'):
            rows = int(row.get(T + 'number-rows-repeated', '1'))
            col_index = 0
            for cell in row:
                if cell.tag not in (T + 'table-cell', T + 'covered-table-cell'):
                    continue
                cols = int(cell.get(T + 'number-columns-repeated', '1'))
                formula = cell.get(T + 'formula')
                if formula:
                    refs = []
                    for ref in re.findall(r'\[([^\]]*)\]', formula):
                        parts = [p.split('.')[-1] for p in ref.split(':')]
                        refs.append(':'.join(parts))
                    text = ' '.join(refs)
                    width = int(cell.get(T + 'number-matrix-columns-spanned', '1'))
                    height = int(cell.get(T + 'number-matrix-rows-spanned', '1'))
                    for r in range(height):
                        for c in range(width):
                            spans[(row_index + r, col_index + c)] = text
                for c in range(cols):
                    key = (row_index, col_index + c)
                    if key in spans:
                        print('%d\t%s%d\t%s' % (sheet, column_name(col_index + c), row_index + 1, spans[key]))
                col_index += cols
            row_index += rows


def main():
    {'tokens': tokens, 'references': references}[sys.argv[1]](sys.argv[2])


if __name__ == '__main__':
    main()
