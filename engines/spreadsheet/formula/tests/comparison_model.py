#!/usr/bin/python3
"""A model of the comparison operators for the evaluator tests.

Each input line is: kind TAB value TAB kind TAB value TAB results, where kind is n (a number,
value / 2), t (a text), b (a boolean, odd is TRUE) or e (an empty cell), and results are the
engine's six answers (1/0) for <, <=, =, >=, >, <>. Numbers are below texts; a boolean is the
number 1 or 0 (as LibreOffice compares it); an empty cell is 0, but compared with a text it is the
empty text; texts compare after NFKD, dropping non-spacing marks and case folding.
Prints "N agree" or the first line that differs.
"""
import sys
import unicodedata


def operand(kind, value):
    if kind == 'n':
        return (0, int(value) / 2.0)
    if kind == 'b':
        return (0, 1.0 if int(value) % 2 == 1 else 0.0)
    if kind == 'e':
        return (0, 0.0)
    folded = ''.join(c for c in unicodedata.normalize('NFKD', value) if unicodedata.category(c) != 'Mn')
    return (1, folded.casefold())


def order(a, b):
    if a[0] != b[0]:
        return -1 if a[0] < b[0] else 1
    return (a[1] > b[1]) - (a[1] < b[1])


def main():
    count = 0
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            a, b = operand(fields[0], fields[1]), operand(fields[2], fields[3])
            if fields[0] == 'e' and b[0] == 1:
                a = (1, '')
            if fields[2] == 'e' and a[0] == 1:
                b = (1, '')
            o = order(a, b)
            expected = ''.join('1' if r else '0' for r in (o < 0, o <= 0, o == 0, o >= 0, o > 0, o != 0))
            if expected != fields[4]:
                print('differs: %s expected %s' % (line.rstrip('\n'), expected))
                return
            count += 1
    print('%d agree' % count)


if __name__ == '__main__':
    main()
