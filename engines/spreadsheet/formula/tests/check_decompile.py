#!/usr/bin/python3
"""Decompiles formula token bytes with xlrd for the formula text tests.

The input file's first line is the path of the workbook whose sheets and external-sheet table
the bytes refer to; each further line is one formula's token bytes in hex. Prints xlrd's text of
each formula, one a line ("ERROR" when xlrd cannot read it).
"""
import sys

import xlrd
import xlrd.formula


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        lines = [line.strip() for line in f]
    book = xlrd.open_workbook(lines[0])
    for line in lines[1:]:
        data = bytes.fromhex(line)
        try:
            print(xlrd.formula.decompile_formula(book, data, len(data), xlrd.formula.FMLA_TYPE_CELL,
                                                 browx=0, bcolx=0, blah=0))
        except Exception:
            print('ERROR')


if __name__ == '__main__':
    main()
