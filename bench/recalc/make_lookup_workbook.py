#!/usr/bin/python3
"""Writes the lookup workbook of tools/bench recalc: python3 make_lookup_workbook.py OUT.xls

LibreOffice (python3-uno, a private profile) builds it, calculates it and saves it as BIFF8:
- Table: a 5,000-row table in A1:E5000 (keys, prices, quantities, categories, dates), named
  Tab; a horizontal table of 250 columns in G1:IV3, named Head.
- Calc: 10,000 exact VLOOKUPs into Tab (column B, keys in column A); 10,000 HLOOKUP and
  INDEX calls (columns C and D, 5,000 each); 5,000 SUM, COUNT and AVERAGE calls over whole
  columns of Table (column E); chains of IF over the results (column F).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'formats', 'storage', 'tests'))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402

TABLE = 5000
LOOKUPS = 10000


def fill(sheet, first_col, first_row, rows):
    """Writes rows (lists of formulas or values) with one setFormulaArray call."""
    width = len(rows[0])
    block = sheet.getCellRangeByPosition(first_col, first_row, first_col + width - 1, first_row + len(rows) - 1)
    block.setFormulaArray(tuple(tuple(str(v) for v in row) for row in rows))


def main():
    out = os.path.abspath(sys.argv[1])
    with lo.office('zvbench-recalc-') as desktop:
        doc = zvtools.load_component(desktop, 'private:factory/scalc', (lo.prop('Hidden', True),))
        try:
            sheets = doc.Sheets
            sheets.getByIndex(0).Name = 'Calc'
            sheets.insertNewByName('Table', 1)
            table = sheets.getByName('Table')
            fill(table, 0, 0, [['K%05d' % i, i * 1.5 + i % 7, (i * 37) % 101, 'cat%d' % (i % 9), 43831 + i % 900]
                               for i in range(1, TABLE + 1)])
            fill(table, 6, 0, [['h%03d' % j for j in range(250)], [j * j for j in range(250)],
                               ['w%d' % j for j in range(250)]])
            address = uno.createUnoStruct('com.sun.star.table.CellAddress')
            doc.NamedRanges.addNewByName('Tab', '$Table.$A$1:$E$%d' % TABLE, address, 0)
            doc.NamedRanges.addNewByName('Head', '$Table.$G$1:$IV$3', address, 0)
            calc = sheets.getByName('Calc')
            rows = []
            for r in range(1, LOOKUPS + 1):
                i = (r * 7919) % TABLE + 1
                row = ['K%05d' % i, '=VLOOKUP(A%d;Tab;2;0)' % r]
                if r <= LOOKUPS // 2:
                    row += ['=HLOOKUP("h%03d";Head;2;0)' % (r % 250), '=INDEX(Tab;%d;3)' % i]
                else:
                    row += ['=HLOOKUP("h%03d";Head;3;0)' % (r % 250), '=INDEX(Tab;%d;2)' % i]
                if r <= 5000:
                    row.append(('=SUM($Table.B:B)', '=COUNT($Table.C:C)', '=AVERAGE($Table.B:B)')[r % 3])
                else:
                    row.append('')
                row.append('=IF(B%d>1000;IF(D%d>50;"high";"mid");IF(E%d>0;"low";"none"))' % (r, r, r))
                rows.append(row)
            fill(calc, 0, 0, rows)
            doc.calculateAll()
            doc.storeToURL(uno.systemPathToFileUrl(out),
                           (lo.prop('FilterName', 'MS Excel 97'), lo.prop('Overwrite', True)))
        finally:
            doc.close(True)


if __name__ == '__main__':
    zvtools.run_main(main)
