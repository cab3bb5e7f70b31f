#!/usr/bin/python3
"""Writes the CSV of the xls-from-csv checks: python3 make_big_csv.py OUT.

65536 lines of 256 fields, in the form LibreOffice's csv export gives them
(UTF-8, fields quoted only when they hold a comma, a quote or a line break,
LF line ends): 20,000 distinct strings (Latin-1, Greek, Cyrillic, CJK,
characters outside the BMP, strings longer than 8224 bytes) and numbers in
rows 0 to 9999, empty rows after them, and a value in the last row and
column."""
import csv
import random
import sys

ROWS = 65536
COLUMNS = 256
STRINGS = 20000

rng = random.Random(56)
alphabets = [
    'abcdefghijklmnopqrstuvwxyz',
    'ABCDEFGH\u00e9\u00e8\u00fc\u00df\u00e5\u00f1',
    '\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8',
    '\u0436\u0438\u043a\u043b\u043c\u043d\u043e\u043f',
    '\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b',
    '\U0001F600\U0001F601\U0001F602\U00010348',
]


def string(i):
    if i in (100, 5000, 15000):
        return 'Long %d ' % i + 'x' * 9000
    if i in (200, 12000):
        return 'Wide %d ' % i + '\u4e2d' * 5000
    letters = alphabets[i % len(alphabets)]
    body = ''.join(rng.choice(letters) for _ in range(rng.randint(1, 12)))
    text = 'S%d %s' % (i, body)
    if i % 97 == 0:
        text += ', with a comma'
    if i % 89 == 0:
        text += ' and a "quote"'
    if i % 997 == 0:
        text += '\nsecond line'
    return text


def number():
    v = rng.randint(-400000, 400000)
    return str(v // 4) if v % 4 == 0 else repr(v / 4)


strings = [string(i) for i in range(STRINGS)]
with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:
    w = csv.writer(f, lineterminator='\n')
    for r in range(ROWS):
        fields = [''] * COLUMNS
        if r < STRINGS // 2:
            fields[0] = strings[2 * r]
            fields[1] = number()
            fields[2] = strings[2 * r + 1]
            if r % 3 == 0:
                fields[7 + r % 50] = number()
        elif r == ROWS - 1:
            fields[0] = number()
            fields[COLUMNS - 1] = 'the end'
        w.writerow(fields)
