#!/usr/bin/python3
"""Makes data/chart_kinds.xls: LibreOffice (python3-uno, through tools/testsupport/zvtools.py) writes the sheets
Data and "Two Words", the texts Kind, North, South and the quarters Q1 to Q4 with numbers in Data!A1:C5, and on
"Two Words" one chart of each kind the .xls keeps in an embedded chart: columns side by side with a title and the
legend at the bottom, stacked bars running across, lines, a pie with its title, areas stacked to a hundred, an XY
scatter, a doughnut, and columns in 3-D (which a package's chart of these kinds does not hold); each reads its series
from Data (the scatter reads x from B2:B5 and y from C2:C5). The workbook is saved as BIFF8 ("MS Excel 97") into
data/chart_kinds.xls and as a package ("Calc MS Excel 2007 XML") into data/chart_kinds.xlsx, or as the kinds named.

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_chart_kinds.py [xls] [xlsx]
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "chart_kinds")
FILTERS = {"xls": "MS Excel 97", "xlsx": "Calc MS Excel 2007 XML"}

# name, diagram, stacked, percent, horizontal bars, title, legend position (None: no legend), columns read, 3-D
CHARTS = [
    ("Columns", "BarDiagram", False, False, False, "Sales", "BOTTOM", (0, 2), False),
    ("Bars", "BarDiagram", True, False, True, None, "RIGHT", (0, 2), False),
    ("Lines", "LineDiagram", False, False, False, None, "LEFT", (0, 2), False),
    ("Pie", "PieDiagram", False, False, False, "North share", "RIGHT", (0, 1), False),
    ("Areas", "AreaDiagram", True, True, False, None, "TOP", (0, 2), False),
    ("Scatter", "XYDiagram", False, False, False, None, None, (1, 2), False),
    ("Doughnut", "DonutDiagram", False, False, False, None, "RIGHT", (0, 1), False),
    ("Deep", "BarDiagram", False, False, False, "Deep", "RIGHT", (0, 2), True),
]


def main():
    import uno
    from com.sun.star.awt import Rectangle
    from com.sun.star.table import CellRangeAddress
    work = tempfile.mkdtemp(prefix="zv-chartkinds-")
    try:
        with zvtools.office() as desktop:
            doc = zvtools.load_component(desktop, "private:factory/scalc", (zvtools.prop("Hidden", True),))
            doc.Sheets.getByIndex(0).Name = "Data"
            doc.Sheets.insertNewByName("Two Words", 1)
            data = doc.Sheets.getByName("Data")
            rows = [("Kind", "North", "South"), ("Q1", 10, 4), ("Q2", 20, 8), ("Q3", 15, 12), ("Q4", 30, 9)]
            for r, row in enumerate(rows):
                for c, value in enumerate(row):
                    cell = data.getCellByPosition(c, r)
                    if isinstance(value, str):
                        cell.setString(value)
                    else:
                        cell.setValue(value)
            host = doc.Sheets.getByName("Two Words")
            for k, (name, diagram, stacked, percent, horizontal, title, legend, (first, last), deep) in enumerate(CHARTS):
                source = CellRangeAddress()
                source.Sheet, source.StartColumn, source.StartRow, source.EndColumn, source.EndRow = 0, first, 0, last, 4
                place = Rectangle()
                place.X, place.Y, place.Width, place.Height = 1000 + (k % 2) * 9000, 1000 + (k // 2) * 7000, 8000, 6000
                host.Charts.addNewByName(name, place, (source,), True, first == 0)
                chart = host.Charts.getByName(name).EmbeddedObject
                chart.Diagram = chart.createInstance("com.sun.star.chart." + diagram)
                if diagram in ("BarDiagram", "LineDiagram", "AreaDiagram"):
                    chart.Diagram.Stacked = stacked
                    chart.Diagram.Percent = percent
                if diagram == "BarDiagram":
                    chart.Diagram.Vertical = horizontal
                    chart.Diagram.Dim3D = deep
                chart.HasMainTitle = title is not None
                if title is not None:
                    chart.Title.String = title
                chart.HasLegend = legend is not None
                if legend is not None:
                    chart.Legend.Alignment = uno.Enum("com.sun.star.chart.ChartLegendPosition", legend)
            for kind in sys.argv[1:] or sorted(FILTERS):
                path = os.path.join(work, "chart_kinds." + kind)
                doc.storeToURL(uno.systemPathToFileUrl(path), (zvtools.prop("FilterName", FILTERS[kind]),))
                shutil.copyfile(path, OUT + "." + kind)
            doc.close(True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


zvtools.run_main(main)
