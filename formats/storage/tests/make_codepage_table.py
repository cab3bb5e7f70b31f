#!/usr/bin/python3
"""Writes data/codepage_table.txt: for code pages 1252, 850 and 1251, every
byte value 0x00-0xFF and the UTF-16 unit Python's codecs decode it to
(undefined bytes replaced by U+FFFD). The encoded-text tests compare the
conversion into UTF-16 with it.

Run from anywhere: /usr/bin/python3 make_codepage_table.py
"""
import os

PAGES = (1252, 850, 1251)


def main():
    lines = ["# codepage\tbyte\tunit (made by make_codepage_table.py; do not edit)"]
    for page in PAGES:
        for b in range(256):
            text = bytes([b]).decode("cp%d" % page, "replace")
            assert len(text) == 1 and ord(text) <= 0xFFFF
            lines.append("%d\t%02X\t%04X" % (page, b, ord(text)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "codepage_table.txt")
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
