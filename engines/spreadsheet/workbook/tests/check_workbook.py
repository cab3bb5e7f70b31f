#!/usr/bin/python3
"""Independent answers for the workbook tests. The input file's first line is a command:

  palette          xlrd's default BIFF8 palette, entries 8 to 63, one 0x00BBGGRR value per line
  formats          openpyxl's built-in number formats at 0-22 and 37-49: index TAB code
  tint             then lines "RGB TINT" (RGB as 0x00BBGGRR in decimal, TINT a float written
                   with repr): the tinted colour by the HSL conversion transcribed below
  supbook FILE     the sheet count of the self-referencing SUPBOOK of the workbook stream
  serial           then lines "Y M D h m s": the 1900-system serial of that time
  numformats FILE  the FORMAT records of the workbook stream's globals: id TAB code as
                   UTF-16 code units in hex, four digits each
"""
import struct
import sys


def hsl(rgb):
    r, g, b = (((rgb >> s) & 0xFF) / 255.0 for s in (0, 8, 16))
    mx, mn = max(r, g, b), min(r, g, b)
    d = mx - mn
    if d == 0:
        h = 0.0
    elif mx == r:
        h = 60 * (g - b) / d + (360 if g < b else 0)
    elif mx == g:
        h = 120 + 60 * (b - r) / d
    else:
        h = 240 + 60 * (r - g) / d
    l = (mx + mn) / 2
    if l == 0 or d == 0:
        s = 0.0
    elif l <= 0.5:
        s = d / (mx + mn)
    else:
        s = d / (2 - mx - mn)
    return h, s, l


def component(t, p, q):
    if t < 0:
        t += 1
    elif t > 1:
        t -= 1
    if t < 1 / 6:
        return p + (q - p) * 6 * t
    if t < 0.5:
        return q
    if t < 2 / 3:
        return p + (q - p) * (2 / 3 - t) * 6
    return p


def rgb_of(h, s, l):
    q = l * (1 + s) if l < 0.5 else l + s - l * s
    p = 2 * l - q
    h = h / 360
    out = 0
    for i, t in enumerate((h + 1 / 3, h, h - 1 / 3)):
        v = component(t, p, q) * 255
        v = 0 if not v > 0 else min(255, int(v))
        out |= v << (8 * i)
    return out


def tinted(rgb, tint):
    if tint == 0:
        return rgb
    h, s, l = hsl(rgb)
    l = l * (1 + tint) if tint < 0 else l * (1 - tint) + tint
    return rgb_of(h, s, l)


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        lines = f.read().splitlines()
    cmd = lines[0].split()
    if cmd[0] == 'palette':
        import xlrd.formatting
        for r, g, b in xlrd.formatting.excel_default_palette_b8:
            print(r | (g << 8) | (b << 16))
    elif cmd[0] == 'formats':
        from openpyxl.styles.numbers import BUILTIN_FORMATS
        for i in list(range(0, 23)) + list(range(37, 50)):
            print('%d\t%s' % (i, BUILTIN_FORMATS[i]))
    elif cmd[0] == 'tint':
        for line in lines[1:]:
            rgb, tint = line.split()
            print(tinted(int(rgb), float(tint)))
    elif cmd[0] == 'supbook':
        import olefile
        data = olefile.OleFileIO(cmd[1]).openstream('Workbook').read()
        pos = 0
        while pos + 4 <= len(data):
            rtype, length = struct.unpack_from('<HH', data, pos)
            body = data[pos + 4:pos + 4 + length]
            if rtype == 0x01AE and length == 4 and body[2:4] == b'\x01\x04':
                print(struct.unpack_from('<H', body, 0)[0])
            pos += 4 + length
    elif cmd[0] == 'serial':
        import datetime
        for line in lines[1:]:
            y, mo, d, h, mi, s = (int(x) for x in line.split())
            t = datetime.datetime(y, mo, d, h, mi, s)
            base = datetime.datetime(1899, 12, 31) if t < datetime.datetime(1900, 3, 1) else \
                datetime.datetime(1899, 12, 30)
            print(repr((t - base).total_seconds() / 86400))
    elif cmd[0] == 'numformats':
        import olefile
        data = olefile.OleFileIO(cmd[1]).openstream('Workbook').read()
        pos = 0
        while pos + 4 <= len(data):
            rtype, length = struct.unpack_from('<HH', data, pos)
            body = data[pos + 4:pos + 4 + length]
            if rtype == 0x000A:  # EOF of the globals
                break
            if rtype == 0x041E:
                ident, count, flags = struct.unpack_from('<HHB', body, 0)
                raw = body[5:5 + (2 * count if flags & 1 else count)]
                code = raw.decode('utf-16-le') if flags & 1 else raw.decode('latin-1')
                units = code.encode('utf-16-le')
                print('%d\t%s' % (ident, ''.join('%04x' % struct.unpack_from('<H', units, i)
                                                  for i in range(0, len(units), 2))))
            pos += 4 + length
    else:
        sys.exit('unknown command')


if __name__ == '__main__':
    main()
