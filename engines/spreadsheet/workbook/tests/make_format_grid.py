#!/usr/bin/python3
"""Makes data/format_grid.fods and data/format_grid.csv: a grid of values
under number-format codes and the text LibreOffice shows for each.

Run from this folder:
    /usr/bin/python3 make_format_grid.py
It writes the grid with openpyxl (column A the code as text, column B the
value as a number, column C the value under the code), converts it to .fods
with LibreOffice (through tools/testsupport/zvtools.py) and then the .fods to
CSV "as shown", as:
    LANG=en_US.UTF-8 soffice --headless --convert-to fods format_grid.xlsx
    LANG=en_US.UTF-8 soffice --headless \
        --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true' format_grid.fods
"""
import os
import shutil
import sys
import tempfile

from openpyxl import Workbook

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402

CODES = [
    "0.00", "#,##0", "0%", "0.00%_)", "0.00E+00", "m/d/yyyy", "d-mmm-yy", "h:mm AM/PM", "[h]:mm:ss",
    "mm:ss.0", "ss.00", '0.0 "kg"', '#,##0_);[Red](#,##0)', '#,##0,"K"', "000.0", "$#,##0.00",
    "#,##0.00$", "# ?/?", "##0.0E+0", "General",
]
VALUES = [0.25, 1234.5678, -1234.5, 40000.75, 1.5, 0.5006944, 61.25, 5, -5, 1234567]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, "data")
    work = tempfile.mkdtemp()
    try:
        book = Workbook()
        sheet = book.active
        row = 1
        for code in CODES:
            for value in VALUES:
                sheet.cell(row=row, column=1, value=code).number_format = "@"
                sheet.cell(row=row, column=2, value=value).number_format = "0.###############"
                sheet.cell(row=row, column=3, value=value).number_format = code
                row += 1
        xlsx = os.path.join(work, "format_grid.xlsx")
        book.save(xlsx)
        os.environ["LANG"] = "en_US.UTF-8"
        fods = zvtools.convert(xlsx, "fods", work)
        csv = zvtools.convert(fods, "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true", work)
        shutil.copy(fods, os.path.join(data, "format_grid.fods"))
        shutil.copy(csv, os.path.join(data, "format_grid.csv"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
