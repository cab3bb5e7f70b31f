#!/usr/bin/python3
"""Prints what LibreOffice reads of a workbook's first sheet's name, and of
the number format and the font name of its cell A1, then what openpyxl
reads of the same: lo_escaped_names.py XLSX. Control characters are shown
as \\xHH (Python's repr of the text), so that a character and its escape
"_xHHHH_" read differently."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def main(paths):
    zvtools.require_tool("python3-uno")
    zvtools.require_tool("soffice")
    zvtools.require_tool("python3-openpyxl")
    for path, doc in zvtools.each_document(paths):
        sheet = doc.Sheets.getByIndex(0)
        cell = sheet.getCellByPosition(0, 0)
        print("office sheet", repr(sheet.Name))
        print("office format", repr(doc.NumberFormats.getByKey(cell.NumberFormat).FormatString))
        print("office font", repr(cell.CharFontName))
        import openpyxl
        book = openpyxl.load_workbook(path)
        first = book.worksheets[0]
        print("openpyxl sheet", repr(first.title))
        print("openpyxl format", repr(first["A1"].number_format))
        print("openpyxl font", repr(first["A1"].font.name))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv[1:])
