#!/usr/bin/python3
"""Writes dereference.fods for the cell dereferencing tests: values in A1:E10 of F2d, Data1,
Data2 and Data3 (numbers, a text, a boolean, an empty cell and two error cells), formulas on
F2d outside its block and on F3d (no values) that each name one cell or block. LibreOffice
exports every sheet as text as shown:
  soffice --headless --convert-to \
    'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1' dereference.fods
which writes dereference-<sheet>.csv. The formulas are listed in CellDereferenceTest.cpp too.
"""
import html
import os

SHEETS = ['F2d', 'F3d', 'Data1', 'Data2', 'Data3']
# (sheet, row, column) -> formula, 0-based positions.
FORMULAS = {
    ('F2d', 4, 6): 'of:=[.A1:.A10]',        # G5: row meets a column block -> A5
    ('F2d', 11, 2): 'of:=[.A1:.E1]',        # C12: column meets a row block -> C1
    ('F2d', 1, 6): 'of:=[.B1:.D3]',         # G2: neither one column nor one row
    ('F2d', 12, 3): 'of:=[.B1:.D3]',        # D13
    ('F2d', 14, 0): 'of:=[.A1:.A10]',       # A15: no shared row or column
    ('F2d', 15, 7): 'of:=[.B2:.B2]',        # H16: one cell, wherever
    ('F2d', 1, 7): 'of:=[.A2:.A10]',        # H2 -> A2
    ('F2d', 2, 7): 'of:=[.C1:.C10]',        # H3 -> C3
    ('F2d', 6, 7): 'of:=[.A1:.A10]',        # H7 -> A7, an error cell
    ('F2d', 1, 8): 'of:=[.C1:.C10]',        # I2 -> C2, empty
    ('F3d', 4, 2): 'of:=[$Data1.A1:.A10]',  # C5 -> Data1!A5
    ('F3d', 4, 3): 'of:=[$Data1.A1:.E1]',   # D5 -> Data1!D1
    ('F3d', 4, 4): 'of:=[$Data1.B1:.D3]',   # E5
    ('F3d', 4, 0): 'of:=[$Data1.A1:.A10]',  # A5: inside the block, on another sheet
    ('F3d', 0, 4): 'of:=[$Data1.A1:.E1]',   # E1: inside, on another sheet
    ('F3d', 1, 1): 'of:=[$Data2.A1:$Data3.A1]',  # B2: two sheets
    ('F3d', 6, 2): 'of:=[$Data2.C7]',
    ('F3d', 7, 2): 'of:=[$Data1.C2]',       # empty
    ('F3d', 8, 2): 'of:=[$Data1.A7]',       # #DIV/0!
    ('F3d', 9, 2): 'of:=[$Data1.D2]',       # text
    ('F3d', 10, 2): 'of:=[$Data1.E2]',      # boolean
    ('F3d', 11, 2): 'of:=[$Data1.B7]',      # #N/A
    ('F3d', 11, 1): 'of:=[$Data3.B2:.B2]',  # one cell
    ('F3d', 12, 6): 'of:=[$Data2.A1:.A20]', # G13 -> Data2!A13, empty (past the values)
    ('F3d', 13, 0): 'of:=[$Data2.C3:$Data3.C3]',  # two sheets
}


def data_cell(sheet, row, col):
    """The value of a block cell: (office value-type, value, text) or None for empty."""
    if sheet == 'F3d' or row >= 10 or col >= 5:
        return None
    if (row, col) == (1, 2):
        return None
    if (row, col) == (1, 3):
        return ('string', None, 'txt')
    if (row, col) == (1, 4):
        return ('boolean', 'true', 'TRUE')
    if (row, col) == (6, 0):
        return ('formula', 'of:=1/0', None)
    if (row, col) == (6, 1):
        return ('formula', 'of:=NA()', None)
    value = SHEETS.index(sheet) * 1000 + row * 10 + col
    return ('float', str(value), str(value))


def cell_xml(sheet, row, col):
    if (sheet, row, col) in FORMULAS:
        f = html.escape(FORMULAS[(sheet, row, col)], quote=True)
        return '<table:table-cell table:formula="%s" office:value-type="float" office:value="0"/>' % f
    d = data_cell(sheet, row, col)
    if d is None:
        return '<table:table-cell/>'
    kind, value, text = d
    if kind == 'formula':
        return '<table:table-cell table:formula="%s" office:value-type="float" office:value="0"/>' % value
    if kind == 'string':
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % text
    if kind == 'boolean':
        return ('<table:table-cell office:value-type="boolean" office:boolean-value="true">'
                '<text:p>TRUE</text:p></table:table-cell>')
    return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
            '</table:table-cell>' % (value, text))


def main():
    tables = []
    for sheet in SHEETS:
        rows = []
        for r in range(16):
            rows.append('<table:table-row>%s</table:table-row>' % ''.join(cell_xml(sheet, r, c) for c in range(9)))
        tables.append('<table:table table:name="%s">%s</table:table>' % (sheet, ''.join(rows)))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
           '<office:body><office:spreadsheet>\n%s\n</office:spreadsheet></office:body></office:document>\n'
           % '\n'.join(tables))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'dereference.fods'), 'w',
              encoding='utf-8') as f:
        f.write(doc)


if __name__ == '__main__':
    main()
