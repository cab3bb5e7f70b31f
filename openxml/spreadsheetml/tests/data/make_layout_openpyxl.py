#!/usr/bin/python3
"""Makes layout-openpyxl.xlsx with openpyxl (3.0): sheet properties (code
name, tab colour, outline and fit-to-page settings), frozen panes with three
selections, a split pane, hidden, sized and outlined columns, merged ranges,
format defaults and a page-layout view, on two sheets.

usage: make_layout_openpyxl.py OUT.xlsx
"""
import sys

import openpyxl
from openpyxl.worksheet.views import Pane, Selection

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Frozen"
for row in range(1, 6):
    for col in range(1, 6):
        sheet.cell(row=row, column=col, value=row * col)
sheet.sheet_properties.codeName = "FrozenSheet"
sheet.sheet_properties.tabColor = "FF3366CC"
sheet.sheet_properties.outlinePr.summaryBelow = False
sheet.sheet_properties.pageSetUpPr.fitToPage = True
sheet.freeze_panes = "C3"
view = sheet.sheet_view
view.zoomScale = 85
view.showGridLines = False
view.selection = [Selection(pane="topRight", activeCell="D1", sqref="D1"),
                  Selection(pane="bottomLeft", activeCell="A4", sqref="A4"),
                  Selection(pane="bottomRight", activeCell="D4", sqref="D4 E5:E6")]
sheet.column_dimensions["B"].width = 21.5
sheet.column_dimensions["D"].hidden = True
sheet.column_dimensions.group("E", "F", outline_level=1, hidden=False)
sheet.merge_cells("A7:C8")
sheet.merge_cells("E7:F7")
sheet.sheet_format.defaultRowHeight = 16
sheet.sheet_format.outlineLevelCol = 1

second = book.create_sheet("Split")
second["A1"] = "split"
second.sheet_view.view = "pageLayout"
second.sheet_view.pane = Pane(xSplit=2400, ySplit=1800, topLeftCell="C4", activePane="bottomRight",
                              state="split")
second.sheet_view.selection = [Selection(pane="bottomRight", activeCell="C4", sqref="C4")]
book.save(sys.argv[1])
