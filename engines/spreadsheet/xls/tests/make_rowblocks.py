#!/usr/bin/python3
"""Writes data/rowblocks.xls: a csv of 300 rows x 7 columns (numbers, short
texts, TRUE/FALSE and empty cells, with empty rows between and across the
32-row blocks) converted to BIFF8 by LibreOffice. Run in this folder:
/usr/bin/python3 make_rowblocks.py"""
import csv
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def cell(r, c):
    k = (r * 3 + c) % 9
    if k == 0:
        return ""
    if k in (1, 4):
        return "t%d" % ((r + c) % 17)
    if k == 2:
        return str(r * c)
    if k == 3:
        return "%.3f" % (r / 7.0 + c)
    if k == 5:
        return "TRUE" if r % 2 else "FALSE"
    return "%d.5" % (r - 150)


def main():
    work = tempfile.mkdtemp(prefix="zv-rowblocks-")
    try:
        source = os.path.join(work, "rowblocks.csv")
        with open(source, "w", newline="") as f:
            out = csv.writer(f)
            for r in range(300):
                gap = r % 41 in (7, 8) or 100 <= r < 140
                out.writerow([] if gap else [cell(r, c) for c in range(7)])
        made = zvtools.convert(source, "xls", work)
        shutil.copyfile(made, os.path.join(HERE, "data", "rowblocks.xls"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
