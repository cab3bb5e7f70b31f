#!/usr/bin/python3
"""What xlrd and a small record decoder say about sheet features, for the Excel record tests.

  dopers RECORDS      decodes the two conditions (DOPER) of every AUTOFILTER record in the record
                      file RECORDS, as [MS-XLS] lays them out: one line per condition, "TYPE OP VALUE"
                      with numbers as float.hex(), other types as their raw 8 bytes in hex
  hyperlinks FILE     xlrd's hyperlink_list of every sheet: one line per link, tab-separated: sheet,
                      first row, first column, type, url_or_path, desc, textmark, quicktip
  validation FILE     every DV record of FILE's workbook stream (olefile), decoded as [MS-XLS] lays it
                      out: one line per rule, tab-separated: value type, operator (as stored), error
                      style, allow blank, suppress drop-down, show input message, show error message,
                      the four texts (characters outside printable ASCII as \\xNN), both formulas'
                      token bytes in hex and the ranges as "r1,r2,c1,c2" joined by ";"
"""
import struct
import sys

import xlrd


def rk(value):
    # [MS-XLS] RkNumber: bit 0 fX100, bit 1 fInt, the rest the number.
    if value & 2:
        number = float(value >> 2 if value < 0x80000000 else (value >> 2) - (1 << 30))
    else:
        number = struct.unpack('<d', struct.pack('<Q', (value & 0xFFFFFFFC) << 32))[0]
    return number / 100 if value & 1 else number


def dopers(path):
    data = open(path, 'rb').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype != 0x009E:
            continue
        for at in (4, 14):
            vt, op = body[at], body[at + 1]
            rest = body[at + 2:at + 10]
            if vt == 2:
                value = rk(struct.unpack_from('<I', rest, 0)[0]).hex()
            elif vt == 4:
                value = struct.unpack('<d', rest)[0].hex()
            else:
                value = rest.hex()
            print('%d %d %s' % (vt, op, value))


def hyperlinks(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    for i in range(book.nsheets):
        for link in book.sheet_by_index(i).hyperlink_list:
            print('\t'.join(str(v) for v in (i, link.frowx, link.fcolx, link.type, link.url_or_path or '',
                                              link.desc or '', link.textmark or '', link.quicktip or '')))


def printable(text):
    return ''.join(c if 32 <= ord(c) < 127 and c != '\\' else '\\x%02x' % ord(c) for c in text)


def unicode_string(body, at):
    # XLUnicodeString: 16-bit count, fHighByte, then 8-bit or UTF-16LE characters.
    count, high = struct.unpack_from('<HB', body, at)
    at += 3
    if high & 1:
        return body[at:at + 2 * count].decode('utf-16-le'), at + 2 * count
    return body[at:at + count].decode('latin-1'), at + count


def validation(path):
    import olefile
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Workbook').read()
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype != 0x01BE:
            continue
        flags = struct.unpack_from('<I', body, 0)[0]
        fields = [flags & 0xF, (flags >> 20) & 0xF, (flags >> 4) & 7, (flags >> 8) & 1, (flags >> 9) & 1,
                  (flags >> 18) & 1, (flags >> 19) & 1]
        at = 4
        for _ in range(4):
            text, at = unicode_string(body, at)
            fields.append(printable(text))
        for _ in range(2):
            size = struct.unpack_from('<H', body, at)[0]
            fields.append(body[at + 4:at + 4 + size].hex())
            at += 4 + size
        count = struct.unpack_from('<H', body, at)[0]
        at += 2
        ranges = []
        for _ in range(count):
            ranges.append('%d,%d,%d,%d' % struct.unpack_from('<HHHH', body, at))
            at += 8
        fields.append(';'.join(ranges))
        print('\t'.join(str(f) for f in fields))


def main():
    {'dopers': dopers, 'hyperlinks': hyperlinks, 'validation': validation}[sys.argv[1]](sys.argv[2])


if __name__ == '__main__':
    main()
