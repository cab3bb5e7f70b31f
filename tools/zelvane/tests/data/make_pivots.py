# Makes pivots.xlsx and pivots.xls by LibreOffice (the project's runner): on
# Sheet1 a table Region / Item / Sales (East Pen 10, West Pen 20, East Ink 5,
# West Ink 7) in A1:C5 and a pivot table "Pivot1" at F1 summing Sales by
# Region (its cells: East 15, West 27, the total 42).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testsupport"))
import zvtools  # noqa: E402


def make(folder):
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.table import CellAddress, CellRangeAddress
    from com.sun.star.sheet.DataPilotFieldOrientation import ROW, DATA
    from com.sun.star.sheet.GeneralFunction import SUM

    def value(name, v):
        p = PropertyValue()
        p.Name, p.Value = name, v
        return p

    with zvtools.office() as desktop:
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (value("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        rows = [("Region", "Item", "Sales"), ("East", "Pen", 10), ("West", "Pen", 20), ("East", "Ink", 5),
                ("West", "Ink", 7)]
        for r, row in enumerate(rows):
            for c, v in enumerate(row):
                cell = sheet.getCellByPosition(c, r)
                if isinstance(v, str):
                    cell.String = v
                else:
                    cell.Value = v
        pilots = sheet.DataPilotTables
        descriptor = pilots.createDataPilotDescriptor()
        source = CellRangeAddress()
        source.Sheet, source.StartColumn, source.StartRow, source.EndColumn, source.EndRow = 0, 0, 0, 2, 4
        descriptor.SourceRange = source
        fields = descriptor.DataPilotFields
        fields.getByIndex(0).Orientation = ROW
        fields.getByIndex(2).Orientation = DATA
        fields.getByIndex(2).Function = SUM
        at = CellAddress()
        at.Sheet, at.Column, at.Row = 0, 5, 0
        pilots.insertNewByName("Pivot1", at, descriptor)
        for name, filter_name in (("pivots.xlsx", "Calc MS Excel 2007 XML"), ("pivots.xls", "MS Excel 97")):
            url = uno.systemPathToFileUrl(os.path.abspath(os.path.join(folder, name)))
            doc.storeToURL(url, (value("FilterName", filter_name),))
        doc.close(True)


make(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
