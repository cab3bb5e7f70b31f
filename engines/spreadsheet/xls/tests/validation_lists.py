#!/usr/bin/python3
"""Prints, for each workbook given, its sheet names and the list source of the
validation of every cell that has one in A1:E10, as LibreOffice reads them
(one office for all the files, through tools/testsupport/zvtools.py):

    FILE: A Z B
    A!C3 $B.$A$1:$A$3

Usage: /usr/bin/python3 validation_lists.py FILE...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def main():
    for path, doc in zvtools.each_document(sys.argv[1:]):
        sheets = [doc.Sheets.getByIndex(i) for i in range(doc.Sheets.Count)]
        print("%s: %s" % (os.path.basename(path), " ".join(s.Name for s in sheets)))
        for sheet in sheets:
            for row in range(10):
                for col in range(5):
                    rule = sheet.getCellByPosition(col, row).Validation
                    if rule.Type.value == "LIST":
                        print("%s!%s%d %s" % (sheet.Name, "ABCDE"[col], row + 1, rule.getFormula1()))


zvtools.run_main(main)
