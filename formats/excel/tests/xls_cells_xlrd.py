#!/usr/bin/python3
"""What xlrd reads from a workbook, in the listing format of `zelvane xls-cells`,
for the workbook reader tests:

  cells FILE [PASSWORD]   one line per cell of every sheet, row by row: sheet, row, column,
                          XF index, kind (blank, number, boolean, error, string) and value
                          (numbers with %.17g, texts JSON-quoted UTF-8, TRUE/FALSE, error
                          texts), tab-separated; formula token bytes are not known to xlrd.
                          With PASSWORD the file is first decrypted with msoffcrypto-tool.
  sheets FILE             per sheet: merged ranges, hyperlinks (range, description), notes
                          (cell, author), column widths (column, width, hidden, XF), frozen
                          panes (rows, columns) and page breaks (index, first, last), as
                          "<sheet>\t<what>\t..." lines, ranges with exclusive ends
  summary FILE            sheet names and types, counts of NAME, FONT, XF and FORMAT
                          records, code page and date mode, one per line
Uses Debian's python3-xlrd and python3-msoffcrypto-tool.
"""
import io
import json
import sys

import xlrd

KINDS = {xlrd.XL_CELL_NUMBER: 'number', xlrd.XL_CELL_DATE: 'number', xlrd.XL_CELL_TEXT: 'string',
         xlrd.XL_CELL_BOOLEAN: 'boolean', xlrd.XL_CELL_ERROR: 'error', xlrd.XL_CELL_BLANK: 'blank'}


def open_book(path, password=None):
    if password is None:
        return xlrd.open_workbook(path, formatting_info=True)
    import msoffcrypto
    out = io.BytesIO()
    with open(path, 'rb') as f:
        office = msoffcrypto.OfficeFile(f)
        office.load_key(password=password)
        office.decrypt(out)
    return xlrd.open_workbook(file_contents=out.getvalue(), formatting_info=True)


def value_text(cell):
    kind = KINDS[cell.ctype]
    if kind == 'number':
        return '%.17g' % cell.value
    if kind == 'boolean':
        return 'TRUE' if cell.value else 'FALSE'
    if kind == 'error':
        return xlrd.error_text_from_code.get(cell.value, '#ERR%d' % cell.value)
    if kind == 'string':
        return json.dumps(cell.value, ensure_ascii=False)
    return ''


def main():
    cmd = sys.argv[1]
    book = open_book(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
    out = []
    if cmd == 'cells':
        for index, sheet in enumerate(book.sheets()):
            for r in range(sheet.nrows):
                for c in range(sheet.ncols):
                    cell = sheet.cell(r, c)
                    if cell.ctype == xlrd.XL_CELL_EMPTY:
                        continue
                    out.append('%d\t%d\t%d\t%d\t%s\t%s' % (index, r, c, cell.xf_index, KINDS[cell.ctype],
                                                           value_text(cell)))
    elif cmd == 'sheets':
        for index, sheet in enumerate(book.sheets()):
            for rlo, rhi, clo, chi in sheet.merged_cells:
                out.append('%d\tmerge\t%d %d %d %d' % (index, rlo, rhi, clo, chi))
            for h in sheet.hyperlink_list:
                out.append('%d\tlink\t%d %d %d %d\t%s' % (index, h.frowx, h.lrowx + 1, h.fcolx, h.lcolx + 1,
                                                             json.dumps(h.desc or '', ensure_ascii=False)))
            for (r, c), note in sorted(sheet.cell_note_map.items()):
                out.append('%d\tnote\t%d %d\t%s' % (index, r, c, json.dumps(note.author, ensure_ascii=False)))
            for c, info in sorted(sheet.colinfo_map.items()):
                out.append('%d\tcolumn\t%d\t%d %d %d' % (index, c, info.width, info.hidden, info.xf_index))
            if sheet.panes_are_frozen:
                out.append('%d\tpane\t%d %d' % (index, sheet.horz_split_pos, sheet.vert_split_pos))
            for kind, breaks in (('hbreak', sheet.horizontal_page_breaks), ('vbreak', sheet.vertical_page_breaks)):
                for b in breaks:
                    out.append('%d\t%s\t%d %d %d' % (index, kind, b[0], b[1], b[2]))
    elif cmd == 'summary':
        # xlrd keeps worksheets only (type 0).
        for index, name in enumerate(book.sheet_names()):
            out.append('sheet\t%d\t%s\t0' % (index, json.dumps(name, ensure_ascii=False)))
        out.append('names\t%d' % len(book.name_obj_list))
        out.append('fonts\t%d' % len(book.font_list))
        out.append('xfs\t%d' % len(book.xf_list))
        out.append('formats\t%d' % len(book.format_list))
        out.append('codepage\t%d' % book.codepage)
        out.append('datemode\t%d' % book.datemode)
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))


main()
