#!/usr/bin/python3
"""Checks that two .xlsx packages hold the same cell strings.

usage: compare_xlsx_strings.py IN.xlsx OUT.xlsx

openpyxl must read the same value from every cell of every sheet of both,
and LibreOffice (the project's runner, over python3-uno) the same cell texts
and, for every cell, the same text portions with the same weight, posture,
height and colour. Prints the first difference and exits 1; a missing tool
skips (exit 77) unless CI=true.
"""
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def openpyxl_cells(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    return [[[cell.value for cell in row] for row in sheet.iter_rows()] for sheet in book.worksheets]


def office_cells(desktop, path):
    import uno
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
    try:
        sheets = []
        for s in range(doc.Sheets.Count):
            sheet = doc.Sheets.getByIndex(s)
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            cells = []
            for r in range(cursor.RangeAddress.EndRow + 1):
                for c in range(cursor.RangeAddress.EndColumn + 1):
                    cell = sheet.getCellByPosition(c, r)
                    portions = []
                    paragraphs = cell.getText().createEnumeration()
                    while paragraphs.hasMoreElements():
                        runs = paragraphs.nextElement().createEnumeration()
                        while runs.hasMoreElements():
                            run = runs.nextElement()
                            portions.append((run.getString(), run.CharWeight, int(run.CharPosture.value != "NONE"),
                                             run.CharHeight, run.CharColor))
                    cells.append((cell.getString(), portions))
            sheets.append(cells)
        return sheets
    finally:
        doc.close(True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("python3-openpyxl")
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    a, b = openpyxl_cells(argv[1]), openpyxl_cells(argv[2])
    if a != b:
        print("openpyxl reads other cells:\n%r\n%r" % (a, b))
        return 1
    with zvtools.office() as desktop:
        a, b = office_cells(desktop, argv[1]), office_cells(desktop, argv[2])
    if a != b:
        print("LibreOffice reads other cells:\n%r\n%r" % (a, b))
        return 1
    print("same cells: %d sheet(s), %d cell(s)" % (len(a), sum(len(s) for s in a)))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
