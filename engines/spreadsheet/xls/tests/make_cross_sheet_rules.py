#!/usr/bin/python3
"""Makes data/cross_sheet_rules.xls: openpyxl writes three sheets A, Z and B, the texts
v1 to v3 in B!A1:A3, a list validation on A!C3 from B!$A$1:$A$3 and one on B!C3 from
B!$A$1:$A$3 (its own sheet named); LibreOffice (through tools/testsupport/zvtools.py) converts the workbook
to BIFF8 ("MS Excel 97"), where these references are 3-D ones through EXTERNSHEET.

Then data/cross_sheet_rules.xlsx: the same workbook with, on A, conditional formats reading
other sheets (COUNTIF(B!$A$1:$A$3,C5)>0 on C5:C6, D5>Z!C4 on D5:E6, a cell value above
Z!$A$1 on F5) and a whole-number check below Z!B2 (a relative reference) on F6:F7, as openpyxl
writes them.

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_cross_sheet_rules.py
"""
import os
import shutil
import sys
import tempfile

import openpyxl
from openpyxl.formatting.rule import CellIsRule, FormulaRule
from openpyxl.styles import PatternFill
from openpyxl.worksheet.datavalidation import DataValidation

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "cross_sheet_rules.xls")
OUT_PACKAGE = os.path.join(HERE, "data", "cross_sheet_rules.xlsx")


def main():
    book = openpyxl.Workbook()
    a = book.active
    a.title = "A"
    z = book.create_sheet("Z")
    b = book.create_sheet("B")
    z["A1"] = 1
    for i in range(1, 4):
        b.cell(row=i, column=1, value="v%d" % i)
    for sheet in (a, b):
        rule = DataValidation(type="list", formula1="B!$A$1:$A$3")
        sheet.add_data_validation(rule)
        rule.add("C3")
    work = tempfile.mkdtemp(prefix="zv-cross-sheet-")
    try:
        path = os.path.join(work, "cross_sheet_rules.xlsx")
        book.save(path)
        shutil.copyfile(zvtools.convert(path, "xls:MS Excel 97", work), OUT)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    red = PatternFill(start_color="FFFF0000", end_color="FFFF0000", fill_type="solid")
    a.conditional_formatting.add("C5:C6", FormulaRule(formula=["COUNTIF(B!$A$1:$A$3,C5)>0"], fill=red))
    a.conditional_formatting.add("D5:E6", FormulaRule(formula=["D5>Z!C4"], fill=red))
    a.conditional_formatting.add("F5", CellIsRule(operator="greaterThan", formula=["Z!$A$1"], fill=red))
    check = DataValidation(type="whole", operator="lessThan", formula1="Z!B2")
    a.add_data_validation(check)
    check.add("F6:F7")
    book.save(OUT_PACKAGE)


main()
