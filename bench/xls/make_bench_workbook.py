#!/usr/bin/python3
"""Writes the workbook of the xls benchmark with python3-xlwt:
python3 make_bench_workbook.py OUT.xls. One sheet of 50,000 cells in 5,000
rows of ten columns: four columns of numbers, three of strings (1,000
different texts, so the shared string table is used), three of formulas
over the numbers of their row."""
import sys

import xlwt

ROWS = 5000


def main():
    book = xlwt.Workbook()
    sheet = book.add_sheet('Data')
    for r in range(ROWS):
        for c in range(4):
            sheet.write(r, c, r * 1.25 + c / 7.0)
        for c in range(4, 7):
            sheet.write(r, c, 'text %d' % ((r * 3 + c) % 1000))
        row = r + 1
        sheet.write(r, 7, xlwt.Formula('A%d+B%d' % (row, row)))
        sheet.write(r, 8, xlwt.Formula('SUM(A%d:D%d)' % (row, row)))
        sheet.write(r, 9, xlwt.Formula('IF(A%d>B%d,C%d,D%d)' % (row, row, row, row)))
    book.save(sys.argv[1])


main()
