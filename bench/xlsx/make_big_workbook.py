#!/usr/bin/python3
"""Writes the .xlsx benchmark workbook with openpyxl: 5 sheets of 20,000 rows
x 10 columns, 1,000,000 cells: 7 columns of numbers (integers and decimals),
2 of short texts (shared strings, 5,000 distinct) and 1 of formulas over the
row's numbers (10 %). openpyxl writes no cached values for formulas.

usage: make_big_workbook.py OUT.xlsx"""
import random
import sys

import openpyxl

SHEETS = 5
ROWS = 20000
WORDS = ["alpha", "beta", "gamma", "delta", "omega", "north", "south", "east", "west", "item"]


def main():
    rng = random.Random(200)
    book = openpyxl.Workbook(write_only=True)
    texts = ["%s %d" % (WORDS[i % len(WORDS)], i) for i in range(5000)]
    for s in range(SHEETS):
        sheet = book.create_sheet("Sheet%d" % (s + 1))
        for r in range(1, ROWS + 1):
            row = []
            for c in range(7):
                if c % 2:
                    row.append(round(rng.uniform(-1e6, 1e6), rng.randint(0, 6)))
                else:
                    row.append(rng.randint(0, 100000))
            row.append(texts[rng.randrange(len(texts))])
            row.append(texts[rng.randrange(len(texts))])
            row.append("=A%d+B%d*C%d" % (r, r, r))
            sheet.append(row)
    book.save(sys.argv[1])


if __name__ == "__main__":
    main()
