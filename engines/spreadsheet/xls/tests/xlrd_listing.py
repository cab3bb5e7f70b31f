#!/usr/bin/python3
"""Lists workbooks as xlrd reads them: python3 xlrd_listing.py LIST, where LIST
names one .xls per line. For each workbook "book NAME" (the file name), then
per worksheet
"sheet NAME", "frozen ROWS COLUMNS" when its panes are frozen, "col C WIDTH
HIDDEN" for each column with settings (the width in twips as LibreOffice
shows it: the file's 1/256 of a character times the widest digit of font 0,
less half a twip, truncated), then every cell that is not empty or blank, in row order:
"R C TYPE VALUE|FONT NAME,HEIGHT,WEIGHT" (TYPE number, text, boolean or
error; numbers as %.17g, errors as their BIFF code; TAB, LF, CR escaped).

The committed listing of the load tests' fixtures is regenerated with
  python3 xlrd_listing.py --fixtures > data/xlrd-listing.txt
(run in this folder; the fixtures are formats/excel/tests/data/NAME.xls)."""
import os
import sys

import xlrd


def esc(s):
    return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')


# The fixtures of the load test, in its order.
FIXTURES = ["book97", "chartsheet", "drawing97", "external97", "filters", "formulas", "gnumeric", "hyperlinks",
            "links", "names97", "pivot", "scenarios", "settings", "settings_xlwt", "styles97", "validation", "views",
            "xlwt"]


# The advance of the widest digit in 1/2048 em of the faces the fixtures'
# font 0 is drawn with: Liberation Sans for Arial, DejaVu Sans for others.
def digit_twips(book):
    font = book.font_list[0]
    advance = 1139 if font.name.lower() in ('arial', 'liberation sans') else 1303
    return (advance * font.height + 1024) // 2048


def main():
    if sys.argv[1] == '--fixtures':
        here = os.path.dirname(os.path.abspath(__file__))
        data = os.path.join(here, '..', '..', '..', '..', 'formats', 'excel', 'tests', 'data')
        paths = [os.path.normpath(os.path.join(data, name + '.xls')) for name in FIXTURES]
    else:
        with open(sys.argv[1], encoding='utf-8') as f:
            paths = [line.strip() for line in f if line.strip()]
    for path in paths:
        print('book ' + os.path.basename(path))
        book = xlrd.open_workbook(path, formatting_info=True)
        digit = digit_twips(book)
        for sheet in book.sheets():
            print('sheet ' + esc(sheet.name))
            if sheet.panes_are_frozen:
                print('frozen %d %d' % (sheet.horz_split_pos, sheet.vert_split_pos))
            for c in sorted(sheet.colinfo_map):
                info = sheet.colinfo_map[c]
                print('col %d %d %d' % (c, max(info.width * digit - 128, 0) // 256, info.hidden))
            for r in range(sheet.nrows):
                for c in range(sheet.ncols):
                    cell = sheet.cell(r, c)
                    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                        kind, value = 'number', '%.17g' % cell.value
                    elif cell.ctype == xlrd.XL_CELL_TEXT:
                        kind, value = 'text', esc(cell.value)
                    elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                        kind, value = 'boolean', str(int(cell.value))
                    elif cell.ctype == xlrd.XL_CELL_ERROR:
                        kind, value = 'error', str(cell.value)
                    else:
                        continue
                    font = book.font_list[book.xf_list[cell.xf_index].font_index]
                    print('%d %d %s %s|%s,%d,%d' % (r, c, kind, value, esc(font.name), font.height, font.weight))


main()
