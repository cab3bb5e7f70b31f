#!/usr/bin/python3
"""Writes the large workbook of the xls benchmark: python3 make_big_workbook.py
OUT.xls. A csv of 60,000 rows x 30 columns (18 columns of numbers with four
decimals, 12 of short texts drawn from 3,000 words) converted to .xls by
LibreOffice, as a user would make it; about 30 MB."""
import csv
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

ROWS = 60000
COLUMNS = 30
WORDS = 3000


def write_csv(path):
    with open(path, "w", newline="") as f:
        out = csv.writer(f)
        for r in range(ROWS):
            line = []
            for c in range(COLUMNS):
                if c % 5 in (1, 3):
                    line.append("w%d" % ((r * 7 + c * 13) % WORDS))
                else:
                    line.append("%.4f" % (r * 1.37 + c / 7.0))
            out.writerow(line)


def main():
    target = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zvbench-xls-")
    try:
        source = os.path.join(work, "big.csv")
        write_csv(source)
        made = zvtools.convert(source, "xls", work, timeout=600)
        shutil.move(made, target)
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
