#!/usr/bin/python3
"""Makes data/charts.xls and data/charts.xlsx: LibreOffice (python3-uno, through tools/testsupport/zvtools.py) writes three sheets
First, Data and Other, the texts Q1 to Q4 and the numbers 10, 20, 15, 30 in Data!A1:B4, a chart of
Data!A1:B4 placed on Data and one of the same cells placed on Other, and saves the workbook as BIFF8
("MS Excel 97"), where each chart's series read Data through EXTERNSHEET (BRAI records in the chart's
substream after its drawing object), and as a package ("Calc MS Excel 2007 XML"), where they read it
through the formula texts of the chart parts.

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_charts.py
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "charts")


def main():
    import uno
    from com.sun.star.awt import Rectangle
    from com.sun.star.table import CellRangeAddress
    work = tempfile.mkdtemp(prefix="zv-charts-")
    try:
        with zvtools.office() as desktop:
            doc = zvtools.load_component(desktop, "private:factory/scalc", (zvtools.prop("Hidden", True),))
            doc.Sheets.getByIndex(0).Name = "First"
            doc.Sheets.insertNewByName("Data", 1)
            doc.Sheets.insertNewByName("Other", 2)
            data = doc.Sheets.getByName("Data")
            for row, (label, value) in enumerate([("Q1", 10), ("Q2", 20), ("Q3", 15), ("Q4", 30)]):
                data.getCellByPosition(0, row).setString(label)
                data.getCellByPosition(1, row).setValue(value)
            source = CellRangeAddress()
            source.Sheet, source.StartColumn, source.StartRow, source.EndColumn, source.EndRow = 1, 0, 0, 1, 3
            for name in ("Data", "Other"):
                place = Rectangle()
                place.X, place.Y, place.Width, place.Height = 5000, 1000, 8000, 6000
                doc.Sheets.getByName(name).Charts.addNewByName("Chart" + name, place, (source,), False, False)
            for extension, kind in ((".xls", "MS Excel 97"), (".xlsx", "Calc MS Excel 2007 XML")):
                path = os.path.join(work, "charts" + extension)
                doc.storeToURL(uno.systemPathToFileUrl(path), (zvtools.prop("FilterName", kind),))
                shutil.copyfile(path, OUT + extension)
            doc.close(True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


zvtools.run_main(main)
