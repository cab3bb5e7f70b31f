#!/usr/bin/python3
"""The 32-bit name code of the XML runtime, computed over UTF-16 code units.

Imported by the literal-table generator; run directly it prints the code of
each argument, given as comma-separated hexadecimal code units ("72" is "r",
"61,3a9" is "a" followed by U+03A9, "" is the empty text), one per line as
0x%08x.
"""
import sys


def utf16_units(text):
    """The UTF-16 code units of a Python string (surrogate pairs for non-BMP)."""
    data = text.encode("utf-16-le")
    return [data[i] | (data[i + 1] << 8) for i in range(0, len(data), 2)]


def name_code(units):
    """Piece hash: a CRC-16/XMODEM-style step per unit and two sums modulo 65535."""
    crc = 0
    s1 = 0xFFFF
    s2 = 0xFFFF
    for u in units:
        rotated = ((crc << 8) | (crc >> 8)) & 0xFFFF
        x = (rotated ^ u) & 0xFFFF
        x ^= (x & 0xFF) >> 4
        x = (x ^ (x << 12)) & 0xFFFF
        x = (x ^ ((x & 0xFF) << 5)) & 0xFFFF
        crc = x
        s1 = (s1 + ((crc ^ u) % 65535)) & 0xFFFFFFFF
        s2 = (s2 + (s1 % 65535)) & 0xFFFFFFFF
    return ((s2 & 0xFF) << 24) | ((s1 & 0xFFF) << 12) | (crc & 0xFFF)


def text_code(text):
    return name_code(utf16_units(text))


def main(argv):
    for arg in argv:
        units = [int(h, 16) for h in arg.split(",")] if arg else []
        print("0x%08x" % name_code(units))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
