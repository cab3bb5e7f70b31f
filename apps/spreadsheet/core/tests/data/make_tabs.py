#!/usr/bin/python3
"""Makes tabs.xls and tabs.xlsx: a workbook of three sheets, First, Second and
Third, that opens on Second (its only selected tab). python3-xlwt writes it
(WINDOW1 naming the second sheet, its WINDOW2 selected and shown), and
LibreOffice (through the tests' runner) saves that as BIFF8 ("MS Excel 97")
and as .xlsx, keeping the sheet it opens on.

Usage: /usr/bin/python3 apps/spreadsheet/core/tests/data/make_tabs.py
"""
import os
import shutil
import sys
import tempfile

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def main():
    book = xlwt.Workbook()
    for i, name in enumerate(["First", "Second", "Third"]):
        sheet = book.add_sheet(name)
        sheet.write(0, 0, name.lower())
        sheet.write(1, 0, i + 1)
        sheet.set_selected(i == 1)
        sheet.sheet_visible = i == 1
    book.active_sheet = 1
    work = tempfile.mkdtemp(prefix="zv-tabs-")
    try:
        source = os.path.join(work, "tabs.xls")
        book.save(source)
        zvtools.convert(source, "xls:MS Excel 97", os.path.join(work, "xls"))
        zvtools.convert(source, "xlsx", os.path.join(work, "xlsx"))
        for kind in ("xls", "xlsx"):
            shutil.copyfile(os.path.join(work, kind, "tabs." + kind), os.path.join(HERE, "tabs." + kind))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    zvtools.run_main(main)
