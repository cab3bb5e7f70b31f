#!/usr/bin/python3
"""The text ADDRESS gives, written from the function's description independently of the engine.

Each input line is "row column kind a1" (a1 is 1 or 0); each output line is the text, or
#VALUE! for a call the function refuses.
"""
import sys


def column_letters(index):
    if index < 26:
        return chr(ord('A') + index)
    return chr(ord('A') + index // 26 - 1) + chr(ord('A') + index % 26)


def address(row, col, kind, a1):
    lowest = 0 if (not a1 and kind in (4, 8)) else 1
    if not (lowest <= row <= 65536 and lowest <= col <= 256 and kind >= 1):
        return '#VALUE!'
    row_absolute = kind not in (3, 7, 4, 8)
    col_absolute = kind not in (2, 6, 4, 8)
    if a1:
        return ('$' if col_absolute else '') + column_letters(col - 1) + ('$' if row_absolute else '') + str(row)

    def part(letter, n, absolute):
        if n == 0:
            return letter
        return letter + (str(n) if absolute else '[%d]' % n)
    return part('R', row, row_absolute) + part('C', col, col_absolute)


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            if line.strip():
                row, col, kind, a1 = (int(x) for x in line.split())
                print(address(row, col, kind, a1 == 1))


if __name__ == '__main__':
    main()
