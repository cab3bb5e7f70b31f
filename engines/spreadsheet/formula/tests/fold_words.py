#!/usr/bin/python3
"""Reads pairs of words (UTF-8, one pair a line, separated by a tab) from the
file named as the argument and prints 1 when the two are equal after NFKD,
dropping non-spacing marks and case folding, else 0; one line per pair. The
reference for the locale module's folded comparison."""
import sys
import unicodedata


def fold(s):
    d = unicodedata.normalize("NFKD", s)
    d = "".join(c for c in d if unicodedata.category(c) != "Mn")
    return d.casefold()


with open(sys.argv[1], encoding="utf-8") as f:
    for line in f.read().split("\n"):
        if not line:
            continue
        a, b = line.split("\t")
        print(1 if fold(a) == fold(b) else 0)
