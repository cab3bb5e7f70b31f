#!/usr/bin/python3
"""What xlrd and a small record decoder over olefile say about sheet settings, for the Excel
record tests. Every command prints one fact a line, in the form the C++ test prints them.

  sheets FILE      per sheet: "sheet NAME VISIBILITY BOF-POSITION" (xlrd), then per sheet index
                   its columns ("col I C WIDTH HIDDEN", xlrd colinfo_map), "defcolwidth I W",
                   "standardwidth I W", merged regions ("merge I R1 R2 C1 C2", last row and
                   column inclusive), page breaks ("hbreak I ROW FIRST LAST", "vbreak ..."),
                   panes ("panes I FROZEN HORZ VERT") and zoom ("zoom I SCL NORMAL")
  pagesetup FILE   per worksheet, decoded from the records themselves: "header I TEXT",
                   "footer I TEXT", "margin I NAME VALUE" and "setup I FIELD VALUE"
"""
import struct
import sys

import olefile
import xlrd


def sheets(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    for i, name in enumerate(book.sheet_names()):
        print('sheet %s %d %d' % (name, book.sheet_by_index(i).visibility, book._sh_abs_posn[i] - book.base))
    for i in range(book.nsheets):
        s = book.sheet_by_index(i)
        for c in sorted(s.colinfo_map):
            info = s.colinfo_map[c]
            print('col %d %d %d %d' % (i, c, info.width, info.hidden))
        if s.defcolwidth is not None:
            print('defcolwidth %d %d' % (i, s.defcolwidth))
        if s.standardwidth is not None:
            print('standardwidth %d %d' % (i, s.standardwidth))
        for r1, r2, c1, c2 in s.merged_cells:
            print('merge %d %d %d %d %d' % (i, r1, r2 - 1, c1, c2 - 1))
        for row, first, last in s.horizontal_page_breaks:
            print('hbreak %d %d %d %d' % (i, row, first, last))
        for col, first, last in s.vertical_page_breaks:
            print('vbreak %d %d %d %d' % (i, col, first, last))
        print('panes %d %d %d %d' % (i, s.panes_are_frozen, s.horz_split_pos, s.vert_split_pos))
        print('zoom %d %d %d' % (i, s.scl_mag_factor or 0, s.cached_normal_view_mag_factor))


def text(body):
    # A counted string: 16-bit count, option byte, 8-bit or UTF-16 characters.
    if len(body) < 3:
        return ''
    count, option = struct.unpack_from('<HB', body, 0)
    if option & 1:
        return body[3:3 + 2 * count].decode('utf-16-le')
    return body[3:3 + count].decode('latin-1')


def pagesetup(path):
    data = olefile.OleFileIO(path).openstream('Workbook').read()
    pos = 0
    sheet = -2
    margins = {0x26: 'left', 0x27: 'right', 0x28: 'top', 0x29: 'bottom'}
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rtype == 0x0809:
            sheet += 1
        elif rtype == 0x0014 and length:
            print('header %d %s' % (sheet, text(body)))
        elif rtype == 0x0015 and length:
            print('footer %d %s' % (sheet, text(body)))
        elif rtype in margins:
            print('margin %d %s %.6f' % (sheet, margins[rtype], struct.unpack('<d', body)[0]))
        elif rtype == 0x00A1:
            paper, scale, start, fitw, fith, options, hres, vres, hdr, ftr, copies = \
                struct.unpack('<hhhhhHhhddh', body[:34])
            for name, value in (('paper', paper), ('scale', scale), ('start', start), ('fitwidth', fitw),
                                ('fitheight', fith), ('options', options & 0xFF), ('hres', hres),
                                ('vres', vres), ('copies', copies)):
                print('setup %d %s %d' % (sheet, name, value))
            print('setup %d headermargin %.6f' % (sheet, hdr))
            print('setup %d footermargin %.6f' % (sheet, ftr))


def main():
    {'sheets': sheets, 'pagesetup': pagesetup}[sys.argv[1]](sys.argv[2])


if __name__ == '__main__':
    main()
