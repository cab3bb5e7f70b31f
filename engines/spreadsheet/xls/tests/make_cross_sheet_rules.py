#!/usr/bin/python3
"""Makes data/cross_sheet_rules.xls: openpyxl writes three sheets A, Z and B, the texts
v1 to v3 in B!A1:A3, a list validation on A!C3 from B!$A$1:$A$3 and one on B!C3 from
B!$A$1:$A$3 (its own sheet named); LibreOffice (through tools/testsupport/zvtools.py) converts the workbook
to BIFF8 ("MS Excel 97"), where these references are 3-D ones through EXTERNSHEET.

Usage: /usr/bin/python3 engines/spreadsheet/xls/tests/make_cross_sheet_rules.py
"""
import os
import shutil
import sys
import tempfile

import openpyxl
from openpyxl.worksheet.datavalidation import DataValidation

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

OUT = os.path.join(HERE, "data", "cross_sheet_rules.xls")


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


main()
