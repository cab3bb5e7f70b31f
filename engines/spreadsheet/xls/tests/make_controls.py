#!/usr/bin/python3
"""Makes data/controls.xls: LibreOffice (python3-uno, through tools/testsupport/zvtools.py) writes the sheets
Data and Other, item1 to item9 in Data!A2:A10 and 10 to 90 beside them, a check box on Data linked to
Data!D5, a list box on Data linked to Data!D7 that lists Data!A2:A6, and a list box on Other linked to
Data!C8 that lists Data!A3:A9, and saves the workbook as BIFF8 ("MS Excel 97"): the controls are OBJ
records whose sub-records hold the linked cells and source ranges as formulas (the ones on Data without a
sheet, the one on Other through EXTERNSHEET).

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_controls.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "controls.xls")


def main():
    import uno
    from com.sun.star.awt import Point, Size
    from com.sun.star.beans import NamedValue
    from com.sun.star.table import CellAddress, CellRangeAddress

    def named(name, value):
        v = NamedValue()
        v.Name, v.Value = name, value
        return v

    with zvtools.office() as desktop:
        doc = zvtools.load_component(desktop, "private:factory/scalc", (zvtools.prop("Hidden", True),))
        sheets = doc.Sheets
        sheets.getByIndex(0).Name = "Data"
        sheets.insertNewByName("Other", 1)
        data = sheets.getByIndex(0)
        for r in range(1, 10):
            data.getCellByPosition(0, r).String = "item%d" % r
            data.getCellByPosition(1, r).Value = r * 10

        def control(sheet, kind, name, place, size, linked, listed=None):
            page = sheet.DrawPage
            if page.Forms.Count == 0:
                page.Forms.insertByName("Form", doc.createInstance("com.sun.star.form.component.Form"))
            form = page.Forms.getByIndex(0)
            model = doc.createInstance("com.sun.star.form.component." + kind)
            model.Name = name
            form.insertByIndex(form.Count, model)
            shape = doc.createInstance("com.sun.star.drawing.ControlShape")
            shape.Position, shape.Size = Point(*place), Size(*size)
            shape.Control = model
            page.add(shape)
            model.setValueBinding(doc.createInstanceWithArguments(
                "com.sun.star.table.CellValueBinding", (named("BoundCell", CellAddress(*linked)),)))
            if listed:
                model.setListEntrySource(doc.createInstanceWithArguments(
                    "com.sun.star.table.CellRangeListSource", (named("CellRange", CellRangeAddress(*listed)),)))

        control(data, "CheckBox", "Check", (5000, 1000), (3000, 800), (0, 3, 4))
        control(data, "ListBox", "List", (5000, 3000), (3000, 3000), (0, 3, 6), (0, 0, 1, 0, 5))
        control(sheets.getByIndex(1), "ListBox", "OtherList", (2000, 2000), (3000, 3000), (0, 2, 7), (0, 0, 2, 0, 8))
        doc.storeToURL(uno.systemPathToFileUrl(OUT), (zvtools.prop("FilterName", "MS Excel 97"),))
        doc.close(True)


zvtools.run_main(main)
