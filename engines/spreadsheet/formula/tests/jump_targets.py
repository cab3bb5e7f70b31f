#!/usr/bin/python3
"""Checks where the jumps of formula token streams land, for the formula move test.

Every input line is a token stream in hex. Tokens are told apart by the Ptg layouts of
[MS-XLS] 2.5.198 (the tables of formula_records.py). For each line the script prints "ok" when
every tAttrIf distance (from the token's end) reaches the start of a token, every tAttrSkip
distance plus one reaches the end of a token, and every tAttrChoose distance (from the start of
its table) reaches the start of a token; else "bad" and the offending token's offset.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from formula_records import CLASSED, EXTENDED_SIZES, OPERATORS  # noqa: E402


def tokens(rgce):
    """(start, size) of every token."""
    out, p = [], 0
    while p < len(rgce):
        t = rgce[p]
        if t in (0x01, 0x02):
            size = 5
        elif t in OPERATORS:
            size = 1
        elif t == 0x17:
            cch, flags = rgce[p + 1], rgce[p + 2]
            size = 3 + (cch * 2 if flags & 1 else cch)
        elif t == 0x18:
            size = 2 + EXTENDED_SIZES.get(rgce[p + 1], 0)
        elif t == 0x19:
            if rgce[p + 1] == 0x04:
                size = 4 + 2 * (struct.unpack_from('<H', rgce, p + 2)[0] + 1)
            else:
                size = 4
        elif t in (0x1C, 0x1D):
            size = 2
        elif t == 0x1E:
            size = 3
        elif t == 0x1F:
            size = 9
        elif 0x20 <= t < 0x80 and (t & 0x1F) in CLASSED:
            size = 1 + CLASSED[t & 0x1F][1]
        else:
            raise ValueError('unknown token 0x%02X' % t)
        out.append((p, size))
        p += size
    return out


def check(rgce):
    parts = tokens(rgce)
    starts = {s for s, _ in parts}
    ends = {s + n for s, n in parts}
    for start, size in parts:
        if rgce[start] != 0x19:
            continue
        kind = rgce[start + 1]
        end = start + size
        if kind == 0x02 and end + struct.unpack_from('<H', rgce, start + 2)[0] not in starts:
            return 'bad %d' % start
        if kind in (0x08, 0x00) and end + struct.unpack_from('<H', rgce, start + 2)[0] + 1 not in ends:
            return 'bad %d' % start
        if kind == 0x04:
            count = struct.unpack_from('<H', rgce, start + 2)[0]
            for i in range(count + 1):
                if start + 4 + struct.unpack_from('<H', rgce, start + 4 + 2 * i)[0] not in starts:
                    return 'bad %d' % start
    return 'ok'


def main():
    with open(sys.argv[1]) as f:
        for line in f.read().split():
            print(check(bytes.fromhex(line)))


if __name__ == '__main__':
    main()
