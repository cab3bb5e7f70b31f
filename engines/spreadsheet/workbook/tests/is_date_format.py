#!/usr/bin/python3
"""Reads number-format codes (UTF-8, one a line) from the file named as the
argument and prints, one line each, 1 when openpyxl's is_date_format takes the
code for a date format, else 0."""
import sys

from openpyxl.styles.numbers import is_date_format

with open(sys.argv[1], encoding="utf-8") as f:
    for line in f.read().split("\n"):
        if line:
            print(1 if is_date_format(line) else 0)
