#!/usr/bin/python3
"""What xlrd says about the workbook globals, for the Excel record tests.

  links FILE      one line per EXTERNSHEET entry: the supporting book's kind (1 external
                  workbook, 2 this workbook, 3 DDE/OLE, 4 add-in) TAB first sheet TAB last sheet
                  TAB the sheet names of an external book from first to last, comma-separated;
                  then a line "sheets N" with the workbook's own sheet count
"""
import sys

import xlrd
import xlrd.book

# xlrd's supporting-book kinds in the numbering of the record model.
KINDS = {xlrd.book.SUPBOOK_EXTERNAL: 1, xlrd.book.SUPBOOK_INTERNAL: 2, xlrd.book.SUPBOOK_DDEOLE: 3,
         xlrd.book.SUPBOOK_ADDIN: 4}


def external_sheet_names(path):
    """Opens the book with xlrd, keeping the sheet names of each external SUPBOOK as xlrd
    unpacks them."""
    names = []
    original = xlrd.book.Book.handle_supbook

    def handle(self, data):
        original(self, data)
        found = []
        if self._supbook_types[-1] == xlrd.book.SUPBOOK_EXTERNAL:
            count = int.from_bytes(data[0:2], 'little')
            _, pos = xlrd.book.unpack_unicode_update_pos(data, 2, lenlen=2)
            for _ in range(count):
                name, pos = xlrd.book.unpack_unicode_update_pos(data, pos, lenlen=2)
                found.append(name)
        names.append(found)

    xlrd.book.Book.handle_supbook = handle
    try:
        book = xlrd.open_workbook(path)
    finally:
        xlrd.book.Book.handle_supbook = original
    return book, names


def main():
    cmd, path = sys.argv[1], sys.argv[2]
    if cmd == 'links':
        book, names = external_sheet_names(path)
        for book_index, first, last in book._externsheet_info:
            kind = KINDS[book._supbook_types[book_index]]
            sheets = ','.join(names[book_index][first:last + 1]) if kind == 1 else ''
            print('%d\t%d\t%d\t%s' % (kind, first, last, sheets))
        print('sheets %d' % book.nsheets)
    else:
        sys.exit('unknown command ' + cmd)


if __name__ == '__main__':
    main()
