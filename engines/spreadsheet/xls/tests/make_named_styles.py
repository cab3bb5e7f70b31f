#!/usr/bin/python3
"""Makes the named-style fixtures of the .xls filter's tests in data/:
named_styles.xlsx, written with openpyxl: a style of its own, "Heading Mine"
(a font, a solid fill, thin borders and a number format), on A1 and A2, and
the built-in Good, Bad, Heading 1 (openpyxl's "Headline 1"), Percent and Comma
on B1 to B5; named_styles.xls, LibreOffice's BIFF8 conversion of
named_styles.fods (written by hand: a style "Mine" and LibreOffice's
"Accent 1" changed, on A1, A2 and B1).
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def make_xlsx(path):
    import openpyxl
    from openpyxl.styles import Border, Font, NamedStyle, PatternFill, Side
    book = openpyxl.Workbook()
    sheet = book.active
    mine = NamedStyle(name="Heading Mine")
    mine.font = Font(name="Arial", size=14, bold=True, color="FF0000")
    mine.fill = PatternFill("solid", fgColor="FFFF00")
    line = Side(style="thin", color="000000")
    mine.border = Border(left=line, right=line, top=line, bottom=line)
    mine.number_format = "0.000"
    book.add_named_style(mine)
    sheet["A1"] = 1.5
    sheet["A1"].style = "Heading Mine"
    sheet["A2"] = 2.5
    sheet["A2"].style = "Heading Mine"
    for row, name in enumerate(["Good", "Bad", "Headline 1", "Percent", "Comma"], 1):
        cell = sheet.cell(row=row, column=2, value=0.25 * row)
        cell.style = name
    sheet["C1"] = "plain"
    book.save(path)


def main():
    data = os.path.join(HERE, "data")
    make_xlsx(os.path.join(data, "named_styles.xlsx"))
    work = tempfile.mkdtemp(prefix="make-named-styles-")
    try:
        out = zvtools.convert(os.path.join(data, "named_styles.fods"), "xls:MS Excel 97", work,
                              registry=zvtools.NO_THUMBNAIL)
        shutil.copyfile(out, os.path.join(data, "named_styles.xls"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
