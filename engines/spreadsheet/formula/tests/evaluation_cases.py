#!/usr/bin/python3
"""Lists what the evaluator tests need of one sheet of an .xls workbook, one item a line (the
file named by the argument holds the workbook's path on its first line and, optionally, the
sheet's 0-based index on its second; the first sheet by default):

  cell TAB row TAB col TAB kind TAB value   every non-empty cell with its value (a formula's cached
                                           value): kind n number (dates as their serial), s text,
                                           b boolean (1/0), e error code
  supbook TAB index TAB internal|external  the SUPBOOK records in order
  xti TAB supbook TAB first TAB last       the EXTERNSHEET entries in order
  name TAB index TAB cce TAB hex           the defined names (1-based), token count, formula bytes
  formula TAB row TAB col TAB hex          the FORMULA records of the sheet: token count,
                                           tokens and extra data

Values come from xlrd, records from the Workbook stream read with olefile and struct.
"""
import struct
import sys

import olefile
import xlrd


def records(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from('<HH', data, pos)
        yield rtype, data[pos + 4:pos + 4 + length]
        pos += 4 + length


def main():
    # The argument names a file whose first line is the workbook's path.
    with open(sys.argv[1], encoding='utf-8') as f:
        path = f.readline().strip()
        index = int(f.readline().strip() or 0)
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(index)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                print('cell\t%d\t%d\tn\t%r' % (r, c, float(cell.value)))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                print('cell\t%d\t%d\ts\t%s' % (r, c, cell.value))
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                print('cell\t%d\t%d\tb\t%d' % (r, c, int(cell.value)))
            elif cell.ctype == xlrd.XL_CELL_ERROR:
                print('cell\t%d\t%d\te\t%d' % (r, c, cell.value))
    with olefile.OleFileIO(path) as ole:
        data = ole.openstream('Workbook').read()
    supbooks = 0
    bofs = 0
    for rtype, body in records(data):
        if rtype == 0x0809:
            bofs += 1
        elif rtype == 0x01AE:
            internal = len(body) == 4 and body[2:4] == b'\x01\x04'
            print('supbook\t%d\t%s' % (supbooks, 'internal' if internal else 'external'))
            supbooks += 1
        elif rtype == 0x0017:
            count = struct.unpack_from('<H', body)[0]
            for i in range(count):
                book_index, first, last = struct.unpack_from('<Hhh', body, 2 + 6 * i)
                print('xti\t%d\t%d\t%d' % (book_index, first, last))
        elif rtype == 0x0006 and bofs == index + 2:
            row, col = struct.unpack_from('<HH', body)
            print('formula\t%d\t%d\t%s' % (row, col, body[20:].hex()))
    for i, name in enumerate(book.name_obj_list):
        print('name\t%d\t%d\t%s' % (i + 1, name.basic_formula_len, name.raw_formula.hex()))


if __name__ == '__main__':
    main()
