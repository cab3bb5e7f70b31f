#!/usr/bin/python3
"""Checks that two .xlsx packages hold the same workbook.

usage: compare_xlsx_book.py IN.xlsx OUT.xlsx

openpyxl's package model (WorkbookPackage.from_tree) must read the same
values from both workbook parts, and load_workbook the same sheet names and
states, defined names, active sheet, protection, calculation settings and
cell values; LibreOffice (the project's runner) the same sheet names,
visibility and named ranges, and --convert-to csv the same text of every
sheet. Prints the first difference and exits 1; a missing tool skips (exit
77) unless CI=true.
"""
import glob
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

CSV = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"


def workbook_part(path):
    from openpyxl.packaging.workbook import WorkbookPackage
    with zipfile.ZipFile(path) as z:
        book = WorkbookPackage.from_tree(ET.fromstring(z.read("xl/workbook.xml")))
    # The serialised model: every value it read, in a fixed form.
    return ET.tostring(book.to_tree())


def openpyxl_book(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    names = sorted((d.name, d.localSheetId, d.attr_text) for d in book.defined_names.definedName)
    protection = book.security
    calc = book.calculation
    return {
        "sheets": [(s.title, s.sheet_state) for s in book.worksheets],
        "names": names,
        "print areas": [s.print_area for s in book.worksheets],
        "active": book.active.title,
        "protection": None if protection is None else (protection.lockStructure, protection.lockWindows,
                                                       protection.workbookPassword),
        "calculation": (calc.iterate, calc.iterateCount, calc.iterateDelta, calc.calcMode, calc.fullCalcOnLoad),
        "values": [[[c.value for c in row] for row in s.iter_rows()] for s in book.worksheets],
    }


def office_book(desktop, path):
    import uno
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
    try:
        sheets = [doc.Sheets.getByIndex(i) for i in range(doc.Sheets.Count)]
        ranges = doc.NamedRanges
        return {"sheets": [(s.Name, s.IsVisible) for s in sheets],
                "ranges": sorted((n, ranges.getByName(n).Content) for n in ranges.ElementNames),
                "local": sorted((s.Name, n, s.NamedRanges.getByName(n).Content)
                                for s in sheets for n in s.NamedRanges.ElementNames)}
    finally:
        doc.close(True)


def csv_texts(path):
    out = tempfile.mkdtemp(prefix="zvtest-csv-")
    try:
        status = zvtools.run_soffice(["--convert-to", CSV, "--outdir", out, os.path.abspath(path)], out)
        files = sorted(glob.glob(os.path.join(out, "*.csv")))
        if status != 0 or not files:
            raise RuntimeError("soffice could not convert %s to csv (status %d)" % (path, status))
        stem = os.path.splitext(os.path.basename(path))[0]
        texts = {}
        for f in files:
            with open(f, encoding="utf-8") as csv:
                texts[os.path.basename(f)[len(stem):]] = csv.read()
        return texts
    finally:
        shutil.rmtree(out, ignore_errors=True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("python3-openpyxl")
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    a, b = argv[1:]
    if workbook_part(a) != workbook_part(b):
        print("openpyxl's package model reads other workbook parts:\n%s\n%s" % (workbook_part(a), workbook_part(b)))
        return 1
    x, y = openpyxl_book(a), openpyxl_book(b)
    if x != y:
        print("openpyxl reads another workbook:\n%r\n%r" % (x, y))
        return 1
    with zvtools.office() as desktop:
        x, y = office_book(desktop, a), office_book(desktop, b)
    if x != y:
        print("LibreOffice reads another workbook:\n%r\n%r" % (x, y))
        return 1
    x, y = csv_texts(a), csv_texts(b)
    if x != y or not x:
        print("the csv texts differ:\n%r\n%r" % (x, y))
        return 1
    print("same workbook: %d sheet(s)" % len(x))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
