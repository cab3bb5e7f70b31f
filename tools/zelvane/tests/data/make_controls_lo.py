# Makes controls-lo.xlsx: LibreOffice's .xlsx (python3-uno, the project's
# office runner) of a book whose sheet "Data" holds item0..item9 in A1:A10
# and form controls anchored to cells: a check box at C3 linked to E3, a
# list box at C6 listing A2:A7 linked to E6, a button at G3 and a spinner at
# G7 linked to E9. LibreOffice writes the check box and the button in the
# sheet's controls list (x14 anchors, moveWithCells="true"), in a VML
# drawing and in control-properties parts (fmlaLink naming the sheet), and
# all four as shapes of the sheet's drawing.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testsupport"))
import zvtools  # noqa: E402


def make(folder):
    import uno
    from com.sun.star.awt import Point, Size
    from com.sun.star.beans import NamedValue
    from com.sun.star.table import CellAddress, CellRangeAddress

    def named(name, value):
        v = NamedValue()
        v.Name, v.Value = name, value
        return v

    with zvtools.office() as desktop:
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (zvtools.prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        sheet.Name = "Data"
        for r in range(10):
            sheet.getCellByPosition(0, r).String = "item%d" % r

        def add(kind, col, row, width, height, link=None, source=None, label=None):
            shape = doc.createInstance("com.sun.star.drawing.ControlShape")
            model = doc.createInstance("com.sun.star.form.component." + kind)
            cell = sheet.getCellByPosition(col, row)
            shape.Position = Point(cell.Position.X + 100, cell.Position.Y + 50)
            shape.Size = Size(width, height)
            shape.Control = model
            sheet.DrawPage.add(shape)
            shape.Anchor = cell
            if label is not None:
                model.Label = label
            if link is not None:
                binding = doc.createInstance("com.sun.star.table.CellValueBinding")
                binding.initialize((named("BoundCell", CellAddress(0, link[0], link[1])),))
                model.setValueBinding(binding)
            if source is not None:
                entries = doc.createInstance("com.sun.star.table.CellRangeListSource")
                entries.initialize((named("CellRange", CellRangeAddress(0, *source)),))
                model.setListEntrySource(entries)

        add("CheckBox", 2, 2, 3000, 600, link=(4, 2), label="Tick")
        add("ListBox", 2, 5, 3000, 2000, link=(4, 5), source=(0, 1, 0, 6))
        add("CommandButton", 6, 2, 3000, 800, label="Go")
        add("SpinButton", 6, 6, 800, 1200, link=(4, 8))
        url = uno.systemPathToFileUrl(os.path.abspath(os.path.join(folder, "controls-lo.xlsx")))
        doc.storeToURL(url, (zvtools.prop("FilterName", "Calc Office Open XML"),))
        doc.close(True)


make(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
