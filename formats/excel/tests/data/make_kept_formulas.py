#!/usr/bin/python3
"""Makes kept_formulas.xls: a LibreOffice workbook of the formulas a
recalculating save must leave as they are, built through python3-uno in a
headless soffice with a private profile and stored as "MS Excel 97":

  A1:B3   the values 1 2 / 3 4 / 5 6
  C1:C7   MATCH, SUMIF, COUNTIF and SUMPRODUCT over them, and the add-in calls
          EDATE, ISEVEN and EOMONTH (LibreOffice writes these as add-in
          functions: tNameX and function 255)
  D1:E2   the array formula {=A1:B2*10} (an ARRAY record)
  F1:G4   a data table: G1 =A1*2+B1, the column input cell A1, the values
          10, 20, 30 in F2:F4 and their results in G2:G4 (a TABLE record)

Run by hand (python3-uno and LibreOffice installed):
  /usr/bin/python3 make_kept_formulas.py
The output is committed.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "storage", "tests"))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402
from com.sun.star.sheet.TableOperationMode import COLUMN  # noqa: E402

FORMULAS = [
    "=MATCH(3;A1:A3;0)",
    "=SUMIF(A1:A3;\">1\";B1:B3)",
    "=COUNTIF(A1:B3;\">2\")",
    "=SUMPRODUCT(A1:A3;B1:B3)",
    "=EDATE(36526;1)",
    "=ISEVEN(4)",
    "=EOMONTH(36526;1)",
]


def main():
    with lo.office() as desktop:
        doc = zvtools.load_component(desktop, "private:factory/scalc", (lo.prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        for row, (a, b) in enumerate([(1, 2), (3, 4), (5, 6)]):
            sheet.getCellByPosition(0, row).Value = a
            sheet.getCellByPosition(1, row).Value = b
        for row, formula in enumerate(FORMULAS):
            sheet.getCellByPosition(2, row).Formula = formula
        sheet.getCellRangeByName("D1:E2").setArrayFormula("=A1:B2*10")
        sheet.getCellRangeByName("G1").getCellByPosition(0, 0).Formula = "=A1*2+B1"
        for row, value in enumerate([10, 20, 30]):
            sheet.getCellByPosition(5, row + 1).Value = value
        input_cell = sheet.getCellRangeByName("A1").getCellByPosition(0, 0).CellAddress
        sheet.getCellRangeByName("F2:G4").setTableOperation(sheet.getCellRangeByName("G1").RangeAddress, COLUMN,
                                                             input_cell, input_cell)
        doc.calculateAll()
        doc.storeToURL(uno.systemPathToFileUrl(os.path.join(HERE, "kept_formulas.xls")),
                       (lo.prop("FilterName", "MS Excel 97"), lo.prop("Overwrite", True)))
        doc.close(True)


if __name__ == "__main__":
    zvtools.run_main(main)
