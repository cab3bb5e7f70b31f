#!/usr/bin/python3
"""The peer of xls-open: python3 xlrd_read_all.py FILE.xls opens the workbook
with xlrd and reads the value of every cell of every sheet; prints the
count."""
import sys

import xlrd


def main():
    book = xlrd.open_workbook(sys.argv[1])
    count = 0
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for value in sheet.row_values(r):
                count += 1 if value is not None else 0
    print(count)


main()
