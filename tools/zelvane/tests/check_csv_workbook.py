#!/usr/bin/python3
"""Compares a workbook read by xlrd with the CSV it was made from:
python3 check_csv_workbook.py CSV XLS. A field that is entirely a decimal
number must be that number, an empty field an empty cell, any other field
that text. Prints "ok CELLS" or one line per difference (at most 20)."""
import csv
import re
import sys

import xlrd

NUMBER = re.compile(r'^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$')

book = xlrd.open_workbook(sys.argv[2])
sheet = book.sheet_by_index(0)
problems = []
cells = 0
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for r, row in enumerate(csv.reader(f)):
        for c, field in enumerate(row):
            if field == '':
                if r < sheet.nrows and c < sheet.row_len(r) and sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY:
                    problems.append('%d,%d: expected empty' % (r, c))
                continue
            cells += 1
            if r >= sheet.nrows or c >= sheet.row_len(r):
                problems.append('%d,%d: missing' % (r, c))
                continue
            cell = sheet.cell(r, c)
            if NUMBER.match(field):
                if cell.ctype != xlrd.XL_CELL_NUMBER or cell.value != float(field):
                    problems.append('%d,%d: %r, expected number %s' % (r, c, cell.value, field))
            elif cell.ctype != xlrd.XL_CELL_TEXT or cell.value != field:
                problems.append('%d,%d: %r, expected %r' % (r, c, cell.value[:40], field[:40]))
            if len(problems) >= 20:
                break
if sheet.name != 'Sheet1' or book.nsheets != 1:
    problems.append('sheets: %r' % book.sheet_names())
for p in problems:
    print(p)
if not problems:
    print('ok %d' % cells)
