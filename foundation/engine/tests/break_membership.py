#!/usr/bin/python3
"""Independent check of the break property predicates.

Reads the Unicode 4.1.0 data files and prints, for each of the 17 predicates,
one line: the predicate name, a blank, then 65,536 characters '0' or '1', the
membership of every 16-bit unit. Surrogate units belong to nothing.

Usage: break_membership.py DATA_DIR
"""

import os
import sys


def load(path):
    props = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            body = line.split("#")[0]
            if ";" not in body:
                continue
            cps, value = (part.strip() for part in body.split(";")[:2])
            lo, _, hi = cps.partition("..")
            props.setdefault(value, []).append((int(lo, 16), int(hi or lo, 16)))
    return props


def row(ranges):
    bits = bytearray(b"0" * 0x10000)
    for lo, hi in ranges:
        for c in range(lo, min(hi, 0xFFFF) + 1):
            if c < 0xD800 or c > 0xDFFF:
                bits[c] = ord("1")
    return bits.decode("ascii")


def main():
    data = sys.argv[1]
    grapheme = load(os.path.join(data, "GraphemeBreakProperty-4.1.0.txt"))
    word = load(os.path.join(data, "WordBreakProperty-4.1.0.txt"))
    white = load(os.path.join(data, "PropList-4.1.0.txt"))["White_Space"]
    for name in ("CR", "LF", "Control", "Extend", "L", "V", "T", "LV", "LVT"):
        print(name, row(grapheme[name]))
    for name in ("ALetter", "Katakana", "MidLetter", "MidNum", "Numeric",
                 "ExtendNumLet", "Format"):
        print(name, row(word[name]))
    print("Whitespace", row(white))


main()
