#!/usr/bin/python3
"""Makes layout-openpyxl.xlsx with openpyxl (3.0): sheet properties (code
name, tab colour, outline and fit-to-page settings), frozen panes with three
selections, a split pane, hidden, sized and outlined columns, merged ranges,
format defaults and a page-layout view, on two sheets; a third sheet with
an AutoFilter of value, custom, top-10 and dynamic filters and a sort state,
conditional formats ("between" with two formulas, an expression), data
validations, print settings (landscape A4, fit to page, margins, odd, even and
first headers and footers with codes, row and column breaks), cell and
external hyperlinks with tooltips, a password-protected sheet and a table.

usage: make_layout_openpyxl.py OUT.xlsx
"""
import sys

import openpyxl
from openpyxl.formatting.rule import CellIsRule, ColorScaleRule, FormulaRule
from openpyxl.styles import Font, PatternFill
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.filters import CustomFilter, CustomFilters, DynamicFilter, FilterColumn, Top10
from openpyxl.worksheet.hyperlink import Hyperlink
from openpyxl.worksheet.page import PageMargins
from openpyxl.worksheet.pagebreak import Break
from openpyxl.worksheet.table import Table, TableStyleInfo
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

third = book.create_sheet("Rules")
third.append(["Item", "Amount", "Score", "Day"])
for i, (item, amount, score) in enumerate([("apple", 12, 5), ("pear", 30, 9), ("plum", 7, 1), ("fig", 18, 4)]):
    third.append([item, amount, score, i + 1])
third.auto_filter.ref = "A1:D5"
third.auto_filter.add_filter_column(0, ["apple", "plum"])
third.auto_filter.filterColumn.append(FilterColumn(colId=1, customFilters=CustomFilters(
    _and=True, customFilter=[CustomFilter(operator="greaterThan", val="10"),
                             CustomFilter(operator="lessThan", val="40")])))
third.auto_filter.filterColumn.append(FilterColumn(colId=2, top10=Top10(top=True, percent=False, val=2)))
third.auto_filter.filterColumn.append(FilterColumn(colId=3, dynamicFilter=DynamicFilter(type="aboveAverage")))
third.auto_filter.add_sort_condition("B2:B5", descending=True)
third.conditional_formatting.add("B2:B5", CellIsRule(operator="between", formula=["10", "20"],
                                                     fill=PatternFill("solid", bgColor="FFC7CE")))
third.conditional_formatting.add("C2:C5", FormulaRule(formula=["C2>B2/2"], font=Font(bold=True)))
third.conditional_formatting.add("D2:D5", ColorScaleRule(start_type="min", start_color="FFF8696B",
                                                         end_type="max", end_color="FF63BE7B"))
listed = DataValidation(type="list", formula1='"red,green,blue"', allow_blank=True, showDropDown=False,
                        promptTitle="Colour", prompt="Pick a colour", errorTitle="No", error="Not a colour",
                        errorStyle="warning")
listed.add("F2:F5")
whole = DataValidation(type="whole", operator="between", formula1="1", formula2="10")
whole.add("G2:G5")
custom = DataValidation(type="custom", formula1="MOD(H2,2)=0", showErrorMessage=True)
custom.add("H2:H5")
for validation in (listed, whole, custom):
    third.add_data_validation(validation)
third.page_setup.orientation = "landscape"
third.page_setup.paperSize = third.PAPERSIZE_A4
third.page_setup.fitToWidth = 1
third.page_setup.fitToHeight = 0
third.page_setup.scale = 85
third.sheet_properties.pageSetUpPr.fitToPage = True
third.page_margins = PageMargins(left=0.5, right=0.6, top=0.9, bottom=1.1, header=0.3, footer=0.35)
third.print_options.gridLines = True
third.print_options.horizontalCentered = True
third.oddHeader.left.text = "&A"
third.oddHeader.center.text = "Odd"
third.oddHeader.center.font = "Arial,Bold"
third.oddHeader.center.size = 12
third.oddFooter.right.text = "Page &P of &N"
third.evenHeader.left.text = 'Even & "quoted"'
third.firstHeader.center.text = "First"
third.HeaderFooter.differentOddEven = True
third.HeaderFooter.differentFirst = True
third.row_breaks.append(Break(id=3))
third.col_breaks.append(Break(id=2))
third["A7"] = "external"
third["A7"].hyperlink = Hyperlink(ref="A7", target="https://example.org/a?b=1&c=2", tooltip="Example site")
third["B7"] = "internal"
third["B7"].hyperlink = Hyperlink(ref="B7", location="Frozen!C3", tooltip="Back", display="internal")
third.protection.sheet = True
third.protection.password = "secret"
third.protection.formatColumns = False
table_sheet = book.create_sheet("Table")
table_sheet.append(["Name", "Value"])
table_sheet.append(["one", 1])
table_sheet.append(["two", 2])
table_sheet.add_table(Table(displayName="Numbers", ref="A1:B3",
                            tableStyleInfo=TableStyleInfo(name="TableStyleMedium9", showRowStripes=True)))
book.save(sys.argv[1])
