#!/usr/bin/python3
"""Writes data/number_table.txt: the expected results of ORX::AppendNumber
(from Python's printf-style formatting) and of ORX::ParseNumber (from
Python's int() and float() over the prefix the number grammar accepts).

Each line is tab-separated; doubles are written with float.hex() so that the
test reads back exactly the same value, and parse inputs as UTF-16 units in
hexadecimal joined by "." (an empty field is the empty text).

Run from anywhere: /usr/bin/python3 make_number_table.py
"""
import os
import re

INT_VALUES = [0, 1, -1, 42, -3, 999, -1000000, 2**31 - 1, -2**31]
UINT_VALUES = [0, 5, 255, 4095, 0xFFFF, 0x10000, 0xABCDEF, 2**31, 2**32 - 1, 4000000000]
WIDTH_CASES = [(5, 0), (255, 2), (255, 8), (0, 0), (0, 3), (0xDEADBEEF, 4), (1, 12), (0x10000, 1)]
DOUBLE_VALUES = [0.0, -0.0, 0.5, -0.5, 1.0, 2.5, 1e300, -1e300, 1e-7, 5e-7, 1.5e-6,
                 1234567.890123456, 3.141592653589793, 1e15, 2.0**53, 123.4565,
                 2.0**31, 2.0**32 - 1, 1e-320, float('inf'), float('-inf'), 0.1 + 0.2]

PARSE_INPUTS = [
    "42", "-2147483648", "2147483647", "2147483648", "+7", " 7", "", "7.5", "12abc",
    "4294967295", "4294967296", "-1", "-0", "-00", "+1", "+0", "ff", "FF", "0x1F", "0X1f", "0x",
    "0xg", "-0x1", "100000000", "00000000ff", "ffffffffffffffff", "10000000000000000",
    "9223372036854775807", "9223372036854775808", "-9223372036854775808",
    "-9223372036854775809", "18446744073709551616", "1.5e3", "1,5", "abc", "-", "+",
    ".", "-.", ".5", "5.", "-.5e-2x", "1e", "1e+", "1E-3", "2.5E+10", "1e99999",
    "1e-99999", "-1e400", "1e-310", "0.1", "3.14159", "1_000", "\u0661\u0662\u0663",
    "\uff11", "1\u0662", "9" * 400, "-" + "9" * 400, "0." + "0" * 398 + "1", "e5",
    "inf", "nan", "0x1p3",
]

INT64_MIN, INT64_MAX = -2**63, 2**63 - 1


def parse_int(s):
    m = re.match(r'[+-]?[0-9]+', s)
    if not m:
        return None
    v = int(m.group())
    if not INT64_MIN <= v <= INT64_MAX or not -2**31 <= v <= 2**31 - 1:
        return None
    return v, m.end()


def parse_uint10(s):
    if s.startswith('+'):
        return None
    m = re.match(r'-?[0-9]+', s)
    if not m:
        return None
    v = int(m.group())
    if not INT64_MIN <= v <= INT64_MAX or v < 0 or v > 2**32 - 1:
        return None
    return v, m.end()


def parse_uint16(s):
    if s.startswith('+'):
        return None
    start = 2 if re.match(r'0[xX][0-9a-fA-F]', s) else 0
    m = re.match(r'[0-9a-fA-F]+', s[start:])
    if not m:
        return None
    v = int(m.group(), 16)
    if v > 2**32 - 1:
        return None
    return v, start + m.end()


def parse_double(s):
    m = re.match(r'[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?', s)
    if not m:
        return None
    return float(m.group()).hex(), m.end()


def units(s):
    return ".".join("%04X" % u for u in
                    [int.from_bytes(s.encode('utf-16-le')[i:i + 2], 'little')
                     for i in range(0, len(s.encode('utf-16-le')), 2)])


def main():
    lines = ["# kind\targuments...\texpected (made by make_number_table.py; do not edit)"]
    for v in INT_VALUES:
        lines.append("append_int\t%d\t%s" % (v, '%d' % v))
    for v in UINT_VALUES:
        lines.append("append_dec\t%d\t%s" % (v, '%u' % v))
        lines.append("append_hex\t%d\t%s" % (v, ('%04X' if v < 0x10000 else '%08X') % v))
    for v, w in WIDTH_CASES:
        lines.append("append_hexw\t%d\t%d\t%s" % (v, w, '%0*X' % (w, v)))
    for x in DOUBLE_VALUES:
        lines.append("append_double\t%s\t%s" % (x.hex(), '%f' % x))
    for s in PARSE_INPUTS:
        for kind, fn in (("parse_int", parse_int), ("parse_uint10", parse_uint10),
                         ("parse_uint16", parse_uint16), ("parse_double", parse_double)):
            r = fn(s)
            if r is None:
                lines.append("%s\t%s\tfalse\t\t0" % (kind, units(s)))
            else:
                lines.append("%s\t%s\ttrue\t%s\t%d" % (kind, units(s), r[0], r[1]))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "number_table.txt")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
