#!/usr/bin/python3
"""Prints openpyxl's letters of each 0-based column number listed in the input file, one a line."""
import sys

from openpyxl.utils import get_column_letter


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            if line.strip():
                print(get_column_letter(int(line) + 1))


if __name__ == '__main__':
    main()
