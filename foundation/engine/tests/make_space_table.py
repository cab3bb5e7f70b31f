#!/usr/bin/python3
"""Writes data/space_table.txt: every 16-bit unit (surrogates excluded) that
is white space by Unicode: general category Zs, Zl or Zp, or U+0009-U+000D,
or U+0085. The test checks ORX::IsSpace for all 65,536 units against it.

Run from anywhere: /usr/bin/python3 make_space_table.py
"""
import os
import unicodedata


def main():
    lines = ["# white-space units, Unicode %s (made by make_space_table.py; do not edit)"
             % unicodedata.unidata_version]
    for c in range(0x10000):
        if 0xD800 <= c <= 0xDFFF:
            continue
        if unicodedata.category(chr(c)) in ('Zs', 'Zl', 'Zp') or 0x09 <= c <= 0x0D or c == 0x85:
            lines.append("%04X" % c)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "space_table.txt")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
