#!/usr/bin/python3
"""Writes the actuarial workbook of tools/bench recalc: python3 make_actuarial_workbook.py OUT.xls

The mix of a claims-reserving workbook: tables of a few hundred monthly rows with formulas in
them, read through defined names by IF chains over exact VLOOKUPs, with date arithmetic.
LibreOffice (python3-uno, a private profile) builds it, calculates it and saves it as BIFF8:
- Inputs: the valuation date, named ValDat, and the last month of the projection, named RunDat.
- Dumps: four tables of 320 months (A: the month's first day, B, E and G counts, C, D, F and H
  formulas of rounded amounts, factors and running totals), named PaidDump, RepDump, ExpDump
  and TrendDump over A:H.
- Lag1, Lag2, Lag3: 270 rows each; A a chain of months (DATE of the month before's YEAR and
  MONTH + 1) that turns "" after RunDat; B and C IF chains over two VLOOKUPs each (with ISNA;
  the first months miss), D a rounded product of a third lookup, E and F date arithmetic
  (DAYS360, YEAR, MONTH).
11,260 formulas, 4,050 of them VLOOKUPs into the named tables.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'formats', 'storage', 'tests'))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402

MONTHS = 320
LAG_ROWS = 270
DUMPS = ('PaidDump', 'RepDump', 'ExpDump', 'TrendDump')
# The tables each lag sheet reads: two in its IF chains, one in its product.
LAG_TABLES = (('PaidDump', 'RepDump', 'TrendDump'), ('RepDump', 'ExpDump', 'TrendDump'),
              ('ExpDump', 'PaidDump', 'TrendDump'))


def fill(sheet, first_col, first_row, rows):
    """Writes rows (lists of formulas or values) with one setFormulaArray call."""
    width = len(rows[0])
    block = sheet.getCellRangeByPosition(first_col, first_row, first_col + width - 1, first_row + len(rows) - 1)
    block.setFormulaArray(tuple(tuple(str(v) for v in row) for row in rows))


def dump_rows(seed):
    rows = []
    for i in range(MONTHS):
        r = i + 2  # the table starts on row 2, under a heading row
        month = '=DATE(2005;1;1)' if i == 0 else '=DATE(YEAR(A%d);MONTH(A%d)+1;1)' % (r - 1, r - 1)
        count = (i * 37 + seed * 11) % 97 + 3
        total = '=B%d' % r if i == 0 else '=H%d+B%d' % (r - 1, r)
        rows.append([month, count,
                     '=ROUND(B%d*(1+%d/1000);2)' % (r, seed + 3),
                     '=IF(B%d>50;C%d*1.05;C%d)' % (r, r, r),
                     (i * 13 + seed) % 31 + 1,
                     '=IF(MONTH(A%d)=12;ROUND(D%d/12;4);D%d/(13-MONTH(A%d)))' % (r, r, r, r),
                     (i * 7 + seed) % 5,
                     total])
    return rows


def lag_rows(tables):
    first, second, trend = tables
    rows = []
    for i in range(LAG_ROWS):
        r = i + 9  # the lag table starts on row 9, as the heading rows above it
        if i == 0:
            month = '=DATE(2004;7;1)'
        else:
            month = '=IF(A%d="";"";IF(A%d>=RunDat;"";DATE(YEAR(A%d);MONTH(A%d)+1;1)))' % ((r - 1,) * 4)
        rows.append([
            month,
            '=IF($A%d="";"";IF(ISNA(VLOOKUP($A%d;%s;4;FALSE()))=TRUE();"";VLOOKUP($A%d;%s;4;FALSE())))'
            % (r, r, first, r, first),
            '=IF($A%d="";"";IF(ISNA(VLOOKUP($A%d;%s;8;FALSE()))=TRUE();0;VLOOKUP($A%d;%s;8;FALSE())))'
            % (r, r, second, r, second),
            '=IF(OR(B%d="";C%d="");"";ROUND(B%d*VLOOKUP($A%d;%s;6;FALSE());2))' % (r, r, r, r, trend),
            '=IF($A%d="";"";DAYS360($A%d;ValDat)/30)' % (r, r),
            '=IF($A%d="";"";(YEAR(ValDat)-YEAR($A%d))*12+MONTH(ValDat)-MONTH($A%d))' % (r, r, r),
        ])
    return rows


def main():
    out = os.path.abspath(sys.argv[1])
    with lo.office('zvbench-actuarial-') as desktop:
        doc = zvtools.load_component(desktop, 'private:factory/scalc', (lo.prop('Hidden', True),))
        try:
            sheets = doc.Sheets
            sheets.getByIndex(0).Name = 'Inputs'
            inputs = sheets.getByName('Inputs')
            fill(inputs, 0, 0, [['Valuation date', '=DATE(2024;6;30)'], ['Runout date', '=DATE(2024;6;1)']])
            address = uno.createUnoStruct('com.sun.star.table.CellAddress')
            doc.NamedRanges.addNewByName('ValDat', '$Inputs.$B$1', address, 0)
            doc.NamedRanges.addNewByName('RunDat', '$Inputs.$B$2', address, 0)
            for seed, name in enumerate(DUMPS):
                sheets.insertNewByName(name[:-4], sheets.getCount())
                sheet = sheets.getByName(name[:-4])
                fill(sheet, 0, 0, [['Month', 'Count', 'Amount', 'Adjusted', 'Month end', 'Factor', 'Days',
                                    'Total']])
                fill(sheet, 0, 1, dump_rows(seed))
                doc.NamedRanges.addNewByName(name, '$%s.$A$2:$H$%d' % (name[:-4], MONTHS + 1), address, 0)
            for n, tables in enumerate(LAG_TABLES):
                sheets.insertNewByName('Lag%d' % (n + 1), sheets.getCount())
                fill(sheets.getByName('Lag%d' % (n + 1)), 0, 8, lag_rows(tables))
            doc.calculateAll()
            doc.storeToURL(uno.systemPathToFileUrl(out),
                           (lo.prop('FilterName', 'MS Excel 97'), lo.prop('Overwrite', True)))
        finally:
            doc.close(True)


if __name__ == '__main__':
    zvtools.run_main(main)
