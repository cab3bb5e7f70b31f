#!/usr/bin/python3
"""Makes data/pivot-layouts-lo.xlsx: LibreOffice (python3-uno, a private profile) writes on the
sheet "Data" a table Region / Item / Month / Sales / Units of twelve rows (texts, one with a
letter outside ASCII, whole numbers, one decimal number and one empty Units
cell), and on the sheet "Report" two pivot tables over it: "ByRegion" at B4 with Region
and Item as row fields, Month as column field and the sum of Sales; "Summary" at B30 with
Month as page field, Region as row field and three data fields: the sum of Sales, the
count of Item and the average of Units (the data fields standing as one field among the
columns). Saved as .xlsx ("Calc MS Excel 2007 XML").

Usage: /usr/bin/python3 openxml/xlsx/tests/make_pivot_layouts.py
"""
import os
import sys

import uno
from com.sun.star.table import CellAddress, CellRangeAddress

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "pivot-layouts-lo.xlsx")

ROWS = [("Region", "Item", "Month", "Sales", "Units"),
        ("East", "Pen", "Jan", 10, 1), ("West", "Pen", "Jan", 20, 2), ("East", "Ink", "Feb", 5, 3),
        ("West", "Ink", "Feb", 7.5, 4), ("North", "Pen", "Mar", 12, 5), ("East", "Pad", "Mar", 3, None),
        ("West", "Pad", "Jan", 8, 7), ("North", "Ink", "Feb", 9, 8), ("East", "Pen", "Feb", 4, 9),
        ("North", "Pad", "Jan", 6, 10), ("West", "Pen", "Mar", 11, 11), ("Süd", "Ink", "Mar", 2, 12)]


def pilot(sheet, source, name, at_column, at_row, layout):
    from com.sun.star.sheet.DataPilotFieldOrientation import ROW, COLUMN, PAGE, DATA
    pilots = sheet.DataPilotTables
    descriptor = pilots.createDataPilotDescriptor()
    descriptor.SourceRange = source
    fields = descriptor.DataPilotFields
    for index, orientation, function in layout:
        field = fields.getByIndex(index)
        field.Orientation = {"row": ROW, "column": COLUMN, "page": PAGE, "data": DATA}[orientation]
        if function:
            field.Function = uno.Enum("com.sun.star.sheet.GeneralFunction", function)
    at = CellAddress()
    at.Sheet, at.Column, at.Row = 1, at_column, at_row
    pilots.insertNewByName(name, at, descriptor)


def build(desktop):
    """The workbook with its two pivot tables, for a caller to save."""
    doc = zvtools.load_component(desktop, "private:factory/scalc", (zvtools.prop("Hidden", True),))
    data = doc.Sheets.getByIndex(0)
    data.Name = "Data"
    for r, row in enumerate(ROWS):
        for c, v in enumerate(row):
            cell = data.getCellByPosition(c, r)
            if isinstance(v, str):
                cell.String = v
            elif v is not None:
                cell.Value = v
    doc.Sheets.insertNewByName("Report", 1)
    report = doc.Sheets.getByIndex(1)
    source = CellRangeAddress()
    source.Sheet, source.StartColumn, source.StartRow, source.EndColumn, source.EndRow = 0, 0, 0, 4, len(ROWS) - 1
    pilot(report, source, "ByRegion", 1, 3,
          [(0, "row", None), (1, "row", None), (2, "column", None), (3, "data", "SUM")])
    pilot(report, source, "Summary", 1, 29,
          [(2, "page", None), (0, "row", None), (3, "data", "SUM"), (1, "data", "COUNT"),
           (4, "data", "AVERAGE")])
    return doc


def main():
    with zvtools.office() as desktop:
        doc = build(desktop)
        doc.storeToURL(uno.systemPathToFileUrl(OUT), (zvtools.prop("FilterName", "Calc MS Excel 2007 XML"),))
        doc.close(True)


if __name__ == "__main__":
    main()
