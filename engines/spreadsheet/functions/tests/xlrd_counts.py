# Prints "code min max" from xlrd's table of BIFF function codes for each
# code read from the input file (one per line); "code none" when xlrd lacks it.
import sys

from xlrd.formula import func_defs

with open(sys.argv[1]) as codes:
    for line in codes:
        line = line.strip()
        if not line:
            continue
        code = int(line)
        if code in func_defs:
            entry = func_defs[code]
            print(code, entry[1], entry[2])
        else:
            print(code, "none")
