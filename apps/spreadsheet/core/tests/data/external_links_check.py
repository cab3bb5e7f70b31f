#!/usr/bin/python3
"""Independent checks of workbooks whose formulas read other workbooks.

  external_links_check.py FILE...
      Each .xlsx through python3-openpyxl (its external links' targets and
      sheet names, each formula of column A of the first sheet and its
      cached value) and each .xls through python3-xlrd (the kinds of its
      supporting books, its EXTERNSHEET entries and the values of column
      A); then every file through LibreOffice (a conversion to .fods): the
      formulas of column A as it names them, the book by the end of its
      path (another workbook's names only for an .xls). One line each.
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402


def openpyxl_lines(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    lines = []
    for n, link in enumerate(book._external_links, 1):
        lines.append("openpyxl: link %d %s %s" % (n, link.file_link.Target, "|".join(link.externalBook.sheetNames.sheetName)))
    sheet, cached = book.worksheets[0], values.worksheets[0]
    for row in range(1, sheet.max_row + 1):
        lines.append("openpyxl: A%d %s %s" % (row, sheet.cell(row, 1).value, cached.cell(row, 1).value))
    return lines


def xlrd_lines(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    return ["xlrd: books %s" % book._supbook_types, "xlrd: sheets %s" % book._externsheet_info,
            "xlrd: values %s" % [sheet.cell_value(r, 0) for r in range(sheet.nrows)]]


def libreoffice_lines(paths):
    lines = []
    # The conversions' folder goes with the check.
    with tempfile.TemporaryDirectory(prefix="zv-links-lo-") as out:
        for path, fods in zip(paths, zvtools.convert_all(paths, "fods", out)):
            with open(fods, encoding="utf-8") as f:
                text = f.read()
            main = text[text.find("<table:table "):]
            main = main[:main.find("</table:table>")]
            formulas = re.findall(r'table:formula="of:=([^"]*)"', main)
            # The book as the end of its path: LibreOffice makes relative paths absolute.
            formulas = [re.sub(r"&apos;file:///[^#]*/([^/#]*)&apos;#", r"\1#", f).replace("&apos;", "'") for f in formulas]
            # LibreOffice reads another workbook's defined names from an .xls
            # link; from an .xlsx link it resolves them only at times (the
            # same package reads as "[1]!Rate*2" or as the name): those
            # formulas are left out of an .xlsx's line.
            if path.endswith(".xlsx"):
                formulas = [f for f in formulas if "]!" not in f and "$$'" not in f]
            lines.append("libreoffice: %s %s" % (os.path.basename(path), " ".join(formulas)))
    return lines


def main(paths):
    lines = []
    for path in paths:
        lines += xlrd_lines(path) if path.endswith(".xls") else openpyxl_lines(path)
    lines += libreoffice_lines(paths)
    print("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1:])
