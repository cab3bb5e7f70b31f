#!/usr/bin/python3
"""Word count of a story made of PARAGRAPHS paragraphs, the lines of TEXT
taken in turn, each ended by U+2029. The text is cut into grapheme clusters
and then into segments between word boundaries with the 4.1.0 break
properties; a segment counts as a word when it holds a letter, a digit or a
Katakana character. Prints the number of segments and of words.

Usage: word_count.py DATA_4_1_0 TEXT PARAGRAPHS"""
import os
import sys

from break_tests import read_property


def clusters(units, gcb):
    """Start offsets of the grapheme clusters."""
    starts = []
    for i, u in enumerate(units):
        if i == 0:
            starts.append(0)
            continue
        a, b = gcb.get(units[i - 1], "Other"), gcb.get(u, "Other")
        if a == "CR" and b == "LF":
            joined = True
        elif a in ("Control", "CR", "LF") or b in ("Control", "CR", "LF"):
            joined = False
        else:
            joined = (a == "L" and b in ("L", "V", "LV", "LVT")) or (a in ("LV", "V") and b in ("V", "T")) \
                or (a in ("LVT", "T") and b == "T") or b == "Extend"
        if not joined:
            starts.append(i)
    return starts


def boundaries(units, gcb, wb):
    starts = clusters(units, gcb)
    cls = lambda i: wb.get(units[i], "Other")
    # Clusters that take part in the rules: all but format ones.
    kept = [s for s in starts if cls(s) != "Format"]
    result = [0]
    for k in range(1, len(kept)):
        w1 = cls(kept[k - 2]) if k >= 2 else None
        w2, w3 = cls(kept[k - 1]), cls(kept[k])
        w4 = cls(kept[k + 1]) if k + 1 < len(kept) else None
        letterish = ("ALetter", "Numeric", "Katakana", "ExtendNumLet")
        joined = (w2 == w3 == "ALetter") or (w2 == "ALetter" and w3 == "MidLetter" and w4 == "ALetter") \
            or (w1 == "ALetter" and w2 == "MidLetter" and w3 == "ALetter") or (w2 == w3 == "Numeric") \
            or {w2, w3} == {"ALetter", "Numeric"} \
            or (w1 == "Numeric" and w2 == "MidNum" and w3 == "Numeric") \
            or (w2 == "Numeric" and w3 == "MidNum" and w4 == "Numeric") or (w2 == w3 == "Katakana") \
            or (w2 in letterish and w3 == "ExtendNumLet") or (w2 == "ExtendNumLet" and w3 in letterish[:3])
        if not joined:
            result.append(kept[k])
    # A boundary before the first kept cluster would have been the start.
    result.append(len(units))
    return sorted(set(result))


def main():
    data, text_path, paragraphs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    gcb = read_property(os.path.join(data, "GraphemeBreakProperty-4.1.0.txt"))
    wb = read_property(os.path.join(data, "WordBreakProperty-4.1.0.txt"))
    with open(text_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    story = "".join(lines[i % len(lines)] + "\u2029" for i in range(paragraphs))
    units = list(story.encode("utf-16-le"))
    units = [units[i] | units[i + 1] << 8 for i in range(0, len(units), 2)]
    cuts = boundaries(units, gcb, wb)
    words = 0
    for a, b in zip(cuts, cuts[1:]):
        if any(wb.get(u) in ("ALetter", "Numeric", "Katakana") for u in units[a:b]):
            words += 1
    print(len(cuts) - 1, words)


main()
