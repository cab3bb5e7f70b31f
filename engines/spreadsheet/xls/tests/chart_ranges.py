#!/usr/bin/python3
"""Prints, for each workbook given, its sheet names and the cells each chart of each sheet reads, as
LibreOffice reads them (one office for all the files, through tools/testsupport/zvtools.py):

    FILE: First Data Other
    Data chart Data!A1:B4

Usage: /usr/bin/python3 chart_ranges.py FILE...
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
            charts = sheet.Charts
            for name in charts.ElementNames:
                areas = ["%s!%s%d:%s%d" % (sheets[r.Sheet].Name, zvtools.column_name(r.StartColumn), r.StartRow + 1,
                                           zvtools.column_name(r.EndColumn), r.EndRow + 1) for r in charts.getByName(name).Ranges]
                print("%s chart %s" % (sheet.Name, " ".join(areas) or "none"))


zvtools.run_main(main)
