#!/usr/bin/python3
"""What xlrd and a small record decoder say about sheet features, for the Excel record tests.

  dopers RECORDS      decodes the two conditions (DOPER) of every AUTOFILTER record in the record
                      file RECORDS, as [MS-XLS] lays them out: one line per condition, "TYPE OP VALUE"
                      with numbers as float.hex(), other types as their raw 8 bytes in hex
  hyperlinks FILE     xlrd's hyperlink_list of every sheet: one line per link, tab-separated: sheet,
                      first row, first column, type, url_or_path, desc, textmark, quicktip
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


def main():
    {'dopers': dopers, 'hyperlinks': hyperlinks}[sys.argv[1]](sys.argv[2])


if __name__ == '__main__':
    main()
