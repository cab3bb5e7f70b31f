#!/usr/bin/python3
"""What another reader finds in a saved workbook: python3 saved_facts.py
FILE. xlrd: "cell SHEET R C TYPE VALUE XF" for every cell (blank ones too,
numbers as %.17g), "col SHEET C WIDTH HIDDEN XF", "row SHEET R HEIGHT HIDDEN",
"defwidth SHEET DEFCOLWIDTH STANDARDWIDTH" (None when absent);
olefile, from the records: "dims SHEET FIRSTROW ROWLIMIT FIRSTCOL COLLIMIT"
(DIMENSIONS), "formulas SHEET N" (FORMULA records), "globals PALETTE N",
"globals FILEPASS N", "font I WEIGHT BOLD" per FONT record, "window ITABCUR
ITABFIRST CTABSEL" per WINDOW1 record; xlrd again: "tab SHEET SELECTED
ACTIVE" (each sheet's WINDOW2 flags) and, for frozen panes, "frozen SHEET
ROWS COLS from FIRSTROW FIRSTCOL scrolled TOPROW LEFTCOL" (the block's size,
the view's first cell, the scrolled part's first row and column)."""
import struct
import sys

import olefile
import xlrd


def records(data):
    pos = 0
    while pos + 4 <= len(data):
        rid, length = struct.unpack_from('<HH', data, pos)
        if rid == 0:
            return
        yield rid, data[pos + 4:pos + 4 + length]
        pos += 4 + length


def main():
    path = sys.argv[1]
    book = xlrd.open_workbook(path, formatting_info=True)
    for s in book.sheets():
        for r in range(s.nrows):
            types = s.row_types(r)
            if not any(types):
                continue
            for c in (i for i, t in enumerate(types) if t != xlrd.XL_CELL_EMPTY):
                cell = s.cell(r, c)
                value = '%.17g' % cell.value if isinstance(cell.value, float) else str(cell.value)
                print('cell %s %d %d %d %s %d' % (s.name, r, c, cell.ctype, value, cell.xf_index))
        for c, info in sorted(s.colinfo_map.items()):
            print('col %s %d %d %d %d' % (s.name, c, info.width, info.hidden, info.xf_index))
        for r, info in sorted(s.rowinfo_map.items()):
            print('row %s %d %d %d' % (s.name, r, info.height, info.hidden))
        print('tab %s %d %d' % (s.name, s.sheet_selected, s.sheet_visible))
        print('defwidth %s %s %s' % (s.name, s.defcolwidth, s.standardwidth))
        if s.panes_are_frozen:
            print('frozen %s %d %d from %d %d scrolled %d %d' % (s.name, s.horz_split_pos, s.vert_split_pos,
                                                                 s.first_visible_rowx, s.first_visible_colx,
                                                                 s.horz_split_first_visible,
                                                                 s.vert_split_first_visible))
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Workbook').read()
    ole.close()
    sheet = -1
    counts = {}
    fonts = 0
    for rid, body in records(data):
        if rid == 0x0809:
            sheet += 1
            counts = {}
        elif rid == 0x0200 and sheet >= 1:
            print('dims %s %d %d %d %d' % ((book.sheet_names()[sheet - 1],) + struct.unpack_from('<IIHH', body)))
        elif rid == 0x003D and sheet == 0:
            print('window %d %d %d' % struct.unpack_from('<HHH', body, 10))
        elif rid == 0x0031:
            weight, flags = struct.unpack_from('<HH', body, 4)[0], struct.unpack_from('<H', body, 2)[0]
            print('font %d %d %d' % (fonts if fonts < 4 else fonts + 1, weight, flags & 1))
            fonts += 1
        elif rid in (0x0092, 0x002F) and sheet == 0:
            counts[rid] = counts.get(rid, 0) + 1
        elif rid == 0x0006:
            counts[rid] = counts.get(rid, 0) + 1
        elif rid == 0x000A:
            if sheet == 0:
                print('globals PALETTE %d' % counts.get(0x0092, 0))
                print('globals FILEPASS %d' % counts.get(0x002F, 0))
            else:
                print('formulas %s %d' % (book.sheet_names()[sheet - 1], counts.get(0x0006, 0)))


main()
