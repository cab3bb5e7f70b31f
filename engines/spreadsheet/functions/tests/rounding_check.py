#!/usr/bin/python3
"""Compares the engine's rounding with Decimal's quantize.

The input file holds little-endian doubles: for x = i/1000 and then -(i/1000)
(i < 100,000) with digits 1, 2, 3, and for x = i/10 (i < 200,000) with digits
-1, -2, -3, in that order, three results each: ROUND, ROUNDUP, ROUNDDOWN.
Decimal(repr(x)).quantize with ROUND_HALF_UP, ROUND_UP and ROUND_DOWN gives
the expected values. Prints "mismatches N" and then the first few.

Usage: /usr/bin/python3 rounding_check.py FILE
"""
import array
import sys
from decimal import ROUND_DOWN, ROUND_HALF_UP, ROUND_UP, Decimal

MODES = (ROUND_HALF_UP, ROUND_UP, ROUND_DOWN)
NAMES = ("ROUND", "ROUNDUP", "ROUNDDOWN")


def cases():
    for sign in (1, -1):
        for i in range(100000):
            x = sign * (i / 1000)
            for digits in (1, 2, 3):
                yield x, digits
    for i in range(200000):
        for digits in (-1, -2, -3):
            yield i / 10, digits


def main():
    got = array.array("d")
    with open(sys.argv[1], "rb") as f:
        got.frombytes(f.read())
    if sys.byteorder != "little":
        got.byteswap()
    quanta = {d: Decimal(1).scaleb(-d) for d in (1, 2, 3, -1, -2, -3)}
    bad = []
    k = 0
    for x, digits in cases():
        d = Decimal(repr(x))
        for mode, name in zip(MODES, NAMES):
            want = float(d.quantize(quanta[digits], rounding=mode))
            if k >= len(got) or got[k] != want:
                bad.append("%s(%r,%d): engine %r, Decimal %r" % (name, x, digits, got[k] if k < len(got) else None,
                                                                 want))
            k += 1
    if k != len(got):
        bad.append("%d results for %d cases" % (len(got), k))
    print("mismatches %d" % len(bad))
    for line in bad[:20]:
        print(line)


if __name__ == "__main__":
    sys.exit(main())
