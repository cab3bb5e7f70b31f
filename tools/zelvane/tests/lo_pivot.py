#!/usr/bin/python3
"""Makes and reads a workbook with a pivot table through LibreOffice.

  lo_pivot.py make OUT.xlsx     a workbook of a sheet Report holding a pivot
                                table (kind by the sum of value) over
                                Source!A1:B6, as LibreOffice saves it
  lo_pivot.py read FILE...      after "== NAME" (the file's name), one line
                                each:
    source MEMBER SHEET REF     a pivot cache's worksheet source as stored
    sheets NAME,NAME,...        the sheets LibreOffice opens
    pivot NAME SHEET AREA       each pivot table of the first sheet and its
                                source as LibreOffice reads them
    shown TEXT,TEXT,...         the first sheet's A1:B5 after a refresh of
                                the pivot tables
"""
import os
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testsupport"))
import zvtools  # noqa: E402

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def column_name(n):
    out = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        out = chr(65 + r) + out
    return out


def make(out):
    import openpyxl
    import uno
    from com.sun.star.table import CellAddress
    from com.sun.star.sheet.DataPilotFieldOrientation import ROW, DATA
    from com.sun.star.sheet.GeneralFunction import SUM
    source = out + ".source.xlsx"
    wb = openpyxl.Workbook()
    wb.active.title = "Report"
    data = wb.create_sheet("Source")
    data.append(["kind", "value"])
    for row in [("a", 1), ("b", 2), ("a", 3), ("c", 4), ("a", 5)]:
        data.append(list(row))
    wb.save(source)
    for _, doc in zvtools.each_document([source]):
        report = doc.Sheets.getByName("Report")
        tables = report.getDataPilotTables()
        desc = tables.createDataPilotDescriptor()
        desc.setSourceRange(doc.Sheets.getByName("Source").getCellRangeByName("A1:B6").getRangeAddress())
        fields = desc.getDataPilotFields()
        fields.getByIndex(0).Orientation = ROW
        value = fields.getByIndex(1)
        value.Orientation = DATA
        value.Function = SUM
        at = CellAddress()
        at.Sheet, at.Column, at.Row = 0, 0, 0
        tables.insertNewByName("Pivot", at, desc)
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(out)),
                       (zvtools.prop("FilterName", "Calc MS Excel 2007 XML"),))
    os.remove(source)


def read(paths):
    for path, doc in zvtools.each_document(paths):
        print("==", os.path.basename(path))
        with zipfile.ZipFile(path) as package:
            for member in sorted(m for m in package.namelist() if re.match(r"xl/pivotCache/[^/]+\.xml$", m)):
                for s in ET.fromstring(package.read(member)).iter(MAIN + "worksheetSource"):
                    print("source", member, s.get("sheet"), s.get("ref"))
        print("sheets", ",".join(doc.Sheets.ElementNames))
        report = doc.Sheets.getByIndex(0)
        tables = report.getDataPilotTables()
        for name in tables.ElementNames:
            table = tables.getByName(name)
            table.refresh()
            a = table.getSourceRange()
            print("pivot", name, doc.Sheets.getByIndex(a.Sheet).Name, "%s%d:%s%d" % (
                column_name(a.StartColumn), a.StartRow + 1, column_name(a.EndColumn), a.EndRow + 1))
        print("shown", ",".join(report.getCellByPosition(c, r).getString() for r in range(5) for c in range(2)))


def main(args):
    zvtools.require_tool("python3-uno")
    zvtools.require_tool("soffice")
    zvtools.require_tool("python3-openpyxl")
    if len(args) == 2 and args[0] == "make":
        make(args[1])
    elif len(args) >= 2 and args[0] == "read":
        read(args[1:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv[1:])
