#!/usr/bin/python3
"""Prints the general category of every BMP code point that this Python's
Unicode database assigns (surrogates and private use excluded), one
"hex category" line each, after a first line with the Unicode version.
Used by the locale module's tests to check its character classes."""
import unicodedata

print(unicodedata.unidata_version)
for cp in range(0x10000):
    cat = unicodedata.category(chr(cp))
    if cat in ("Cn", "Cs", "Co"):
        continue
    print("%04X %s" % (cp, cat))
