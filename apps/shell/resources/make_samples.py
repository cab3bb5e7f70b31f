#!/usr/bin/python3
# Writes the sample documents that a new installation finds in its documents
# folder (ZelvaneRes.bundle/doc): a spreadsheet made with python3-xlwt and a
# plain-text note. Rerunning gives the same bytes.
import os
import sys

import xlwt

here = os.path.dirname(os.path.abspath(__file__))
folder = os.path.join(here, 'ZelvaneRes.bundle', 'doc')
os.makedirs(folder, exist_ok=True)

book = xlwt.Workbook()
sheet = book.add_sheet('Budget')
rows = [('Item', 'Amount'), ('Rent', 900), ('Food', 320), ('Travel', 85)]
for r, (label, amount) in enumerate(rows):
    sheet.write(r, 0, label)
    sheet.write(r, 1, amount)
sheet.write(len(rows), 0, 'Total')
sheet.write(len(rows), 1, xlwt.Formula('SUM(B2:B%d)' % len(rows)))
book.save(os.path.join(folder, 'Budget.xls'))

with open(os.path.join(folder, 'Welcome.txt'), 'w', encoding='utf-8', newline='\n') as f:
    f.write('Welcome to Zelvane.\n\nThe documents of this folder open in their viewers; '
            'the Wi-Fi file transfer copies files to and from a computer.\n')
sys.exit(0)
