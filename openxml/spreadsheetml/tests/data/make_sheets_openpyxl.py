#!/usr/bin/python3
"""Makes sheets-openpyxl.xlsx with openpyxl (3.0): inline strings (as this
openpyxl writes texts), numbers, formulas, an array formula, a custom row
height and a hidden row, on two sheets.

usage: make_sheets_openpyxl.py OUT.xlsx
"""
import sys

import openpyxl

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Values"
sheet["A1"] = " leading and trailing "
sheet["B1"] = 42
sheet["C1"] = 2.5
sheet["A2"] = "=B1*C1"
sheet["B2"] = "=SUM(B1:C1)"
sheet["C2"] = "=B1:B2*2"
sheet.formula_attributes["C2"] = {"t": "array", "ref": "C2:C3"}
sheet.row_dimensions[1].height = 30
sheet.row_dimensions[3].hidden = True
second = book.create_sheet("Text")
second["A1"] = "a < b & c"
second["A2"] = "line\nbreak"
book.save(sys.argv[1])
