#!/usr/bin/python3
"""Writes recalc.fods and recalc-changed.fods and has LibreOffice save each as .xls.

Three sheets of chains, blocks, 3-D references and two defined names over SUM, IF and DATE
(Total = $Sheet1.$A$1:$A$10, Rate = $Sheet2.$B$1). recalc-changed.fods is the same workbook
with four inputs changed (Sheet1.A3, Sheet1.A10, Sheet2.A1, Sheet3.B1); LibreOffice computes
the values of both. Run from this folder:

  /usr/bin/python3 make_recalc_fods.py

The conversion is LibreOffice's, through tools/testsupport/zvtools.py:
  soffice --headless --convert-to "xls:MS Excel 97" recalc.fods recalc-changed.fods
"""
import html
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def value_cell(v):
    return ('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
            '</table:table-cell>' % (v, v))


def formula_cell(f):
    return ('<table:table-cell table:formula="of:=%s" office:value-type="float" office:value="0">'
            '<text:p>0</text:p></table:table-cell>' % html.escape(f, quote=True))


def sheet(name, grid):
    """grid: rows of cells, each a number, a formula text (starting with '=') or None."""
    rows = []
    for row in grid:
        cells = []
        for c in row:
            if c is None:
                cells.append('<table:table-cell/>')
            elif isinstance(c, str):
                cells.append(formula_cell(c[1:]))
            else:
                cells.append(value_cell(c))
        rows.append('<table:table-row>%s</table:table-row>' % ''.join(cells))
    return '<table:table table:name="%s">%s</table:table>' % (name, ''.join(rows))


def workbook(changed):
    a = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
    s2a1, s3b1 = 4, 2
    if changed:
        a[2], a[9], s2a1, s3b1 = 7, 100, 50, 20
    s1 = []
    for i in range(30):
        row = [a[i] if i < 10 else None]
        # B: a running sum of column A; E: a 30-cell chain. Neighbouring
        # formulas are written differently so that none is stored as a shared
        # formula.
        b = '=[.B%d]+[.A%d]' % (i, i + 1) if i % 2 else '=[.A%d]+[.B%d]' % (i + 1, i)
        row.append(('=[.A1]' if i == 0 else b) if i < 10 else None)
        row.append({0: '=SUM([.A1:.A10])',
                    1: '=SUM([.B1:.B10])',
                    2: '=IF([.C1]>50;[.C1]*2;[.C1]/2)',
                    3: '=DATE(2020;[.A3];[.A4])',
                    4: '=SUM([$Sheet2.A1:$Sheet3.B2])',
                    5: '=SUM(Total)*2',
                    6: '=IF([.C6]>150;SUM([.B1:.B3]);DATE(2021;1;[.A2]))',
                    7: '=SUM([.C1:.C3];[.B10])',
                    8: '=[.C8]-[.E30]/1000'}.get(i))
        row.append(None)
        e = '=[.E%d]*0.9+1' % i if i % 2 else '=1+0.9*[.E%d]' % i
        row.append('=[.A1]' if i == 0 else e)
        s1.append(row)
    s2 = [[s2a1, 3], [5, 6], [7, 8], [None, None],
          ['=[$Sheet1.B10]+[.A1]', None],
          ['=SUM([$Sheet1.A1:.A5])*[.A5]', None],
          ['=IF([.A6]>1000;"big";"small")', None],
          ['=Rate*[.A5]+SUM([.A1:.B3])', None]]
    s3 = [[1, s3b1], [3, 4], [5, 6], [None, None],
          ['=SUM([$Sheet1.C1:.C3])+[$Sheet2.A5]', None],
          ['=Rate*[.A5]', None],
          ['=DATE(2024;[.A1];[.B1])', None],
          ['=SUM([$Sheet1.E1:.E30])+[$Sheet2.A8]', None]]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            '<office:body><office:spreadsheet>\n%s\n%s\n%s\n'
            '<table:named-expressions>'
            '<table:named-range table:name="Total" table:base-cell-address="$Sheet1.$A$1" '
            'table:cell-range-address="$Sheet1.$A$1:.$A$10"/>'
            '<table:named-range table:name="Rate" table:base-cell-address="$Sheet1.$A$1" '
            'table:cell-range-address="$Sheet2.$B$1"/>'
            '</table:named-expressions>\n'
            '</office:spreadsheet></office:body></office:document>\n'
            % (sheet('Sheet1', s1), sheet('Sheet2', s2), sheet('Sheet3', s3)))


def main():
    sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', '..', 'tools', 'testsupport'))
    import zvtools
    for name, changed in (('recalc', False), ('recalc-changed', True)):
        path = os.path.join(HERE, name + '.fods')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(workbook(changed))
        zvtools.convert(path, 'xls:MS Excel 97', HERE)


if __name__ == '__main__':
    main()
