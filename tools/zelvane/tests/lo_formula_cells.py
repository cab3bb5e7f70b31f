#!/usr/bin/python3
"""Lists the formula cells of a workbook's first sheet as LibreOffice reads
them and then recalculates them itself, and, for an .xlsx, the formula text
openpyxl reads: lo_formula_cells.py FILE... One line a formula cell, after
"== NAME" (the file's name):
  CELL LIBREOFFICE-FORMULA = VALUE         LibreOffice's text (its own syntax)
                                           and value after calculateAll
  CELL openpyxl TEXT                       an .xlsx cell's formula as openpyxl
                                           reads it
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testsupport"))
import zvtools  # noqa: E402


def column_name(n):
    out = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        out = chr(65 + r) + out
    return out


def main(paths):
    zvtools.require_tool("python3-uno")
    zvtools.require_tool("soffice")
    for path, doc in zvtools.each_document(paths):
        print("==", os.path.basename(path))
        sheet = doc.Sheets.getByIndex(0)
        doc.calculateAll()
        used = sheet.createCursor()
        used.gotoEndOfUsedArea(False)
        end = used.RangeAddress
        for row in range(end.EndRow + 1):
            for col in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(col, row)
                if cell.getFormula().startswith("="):
                    print(column_name(col) + str(row + 1), cell.getFormula(), "=", cell.getString())
        if path.endswith(".xlsx"):
            zvtools.require_tool("python3-openpyxl")
            import openpyxl
            for row in openpyxl.load_workbook(path).worksheets[0].iter_rows():
                for cell in row:
                    if isinstance(cell.value, str) and cell.value.startswith("="):
                        print(cell.coordinate, "openpyxl", cell.value)


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv[1:])
