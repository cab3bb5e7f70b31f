#!/usr/bin/python3
"""Writes data/charset_table.txt: for every byte 0x00-0xFF, the code point
Python's codecs give it under Windows-1252 (undefined bytes replaced by
U+FFFD) and under Latin-1. The tests compare the charset mapping with it.

Run from anywhere: /usr/bin/python3 make_charset_table.py
"""
import os


def main():
    lines = ["# byte\tcp1252\tlatin-1 (made by make_charset_table.py; do not edit)"]
    for b in range(256):
        cp1252 = bytes([b]).decode('cp1252', 'replace')
        latin1 = bytes([b]).decode('latin-1')
        lines.append("%02X\t%04X\t%04X" % (b, ord(cp1252), ord(latin1)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "charset_table.txt")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
