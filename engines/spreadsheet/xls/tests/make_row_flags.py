#!/usr/bin/python3
"""Makes data/row_flags.xls: LibreOffice (python3-uno, a private profile) writes texts in
rows 1-10 of one sheet, row 2's and row 9's in a 20-point font (their rows fitted to it,
not set by hand: ROW records without the custom-height flag), row 4 at a height set by
hand, rows 5-6 grouped and the group collapsed (their ROW records at outline level 1 and
hidden), and saves the workbook as BIFF8 ("MS Excel 97").

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_row_flags.py
"""
import os
import sys

import uno
from com.sun.star.table import CellRangeAddress

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "row_flags.xls")


def main():
    with zvtools.office() as desktop:
        doc = zvtools.load_component(desktop, "private:factory/scalc", (zvtools.prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        sheet.Name = "Rows"
        for r in range(10):
            sheet.getCellByPosition(0, r).setString("row %d" % (r + 1))
        for r in (1, 8):
            sheet.getCellByPosition(0, r).CharHeight = 20
        rows = sheet.getRows()
        rows.getByIndex(3).Height = 1200  # 1/100 mm
        for r in (1, 8):
            rows.getByIndex(r).OptimalHeight = True
        group = CellRangeAddress()
        group.Sheet, group.StartColumn, group.EndColumn, group.StartRow, group.EndRow = 0, 0, 0, 4, 5
        sheet.group(group, uno.Enum("com.sun.star.table.TableOrientation", "ROWS"))
        sheet.hideDetail(group)
        doc.storeToURL(uno.systemPathToFileUrl(OUT), (zvtools.prop("FilterName", "MS Excel 97"),))
        doc.close(True)


if __name__ == "__main__":
    zvtools.run_main(main)
