#!/usr/bin/python3
"""xlrd's function table for the formula tests: for each Excel function code of the input
file (one per line), the line "code TAB name TAB minimum TAB maximum" from
xlrd.formula.func_defs, or "code TAB -" when xlrd has no such code."""
import sys

import xlrd.formula


def main():
    with open(sys.argv[1], encoding='ascii') as f:
        for line in f:
            code = int(line)
            d = xlrd.formula.func_defs.get(code)
            print('%d\t-' % code if d is None else '%d\t%s\t%d\t%d' % (code, d[0], d[1], d[2]))


if __name__ == '__main__':
    main()
