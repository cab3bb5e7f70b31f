#!/usr/bin/python3
"""Keeps the cases of Unicode's GraphemeBreakTest.txt and WordBreakTest.txt
that the 4.1.0 break properties and rules can answer, and writes them as
"hex units;boundary offsets" lines (grapheme.txt, word.txt) for the iterator
tests.

A case is kept when
- every code point is in the Basic Multilingual Plane and is no surrogate;
- every code point has the same break property in the 4.1.0 files (the tables
  the iterators use) and in the newer files of the test (for word breaks a
  cluster-extending mark counts as Extend in 4.1.0 too, since the iterator
  joins it to its cluster, and CR and LF keep their cluster values);
- no boundary of the case is decided by a rule added after 4.1.0 (line
  separators, ZWJ and emoji, white-space runs, Hebrew letters and quotes,
  regional indicators, spacing marks, prepend characters);
- for word breaks, no mark or format character follows a control, CR or LF:
  the newer rules attach it to any character, 4.1.0 only inside a cluster.

Usage: break_tests.py DATA_4_1_0 NEW_AUXILIARY OUT_DIR; prints the kept and
read counts of both files."""
import os
import re
import sys

GRAPHEME_RULES_AFTER_4_1 = {"9.1", "9.2", "11.0", "12.0", "13.0"}
WORD_RULES_AFTER_4_1 = {"3.1", "3.2", "3.3", "3.4", "7.1", "7.2", "7.3", "15.0", "16.0"}


def read_property(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cps, value = (x.strip() for x in line.split(";"))
            first, _, last = cps.partition("..")
            for cp in range(int(first, 16), int(last or first, 16) + 1):
                values[cp] = value
    return values


def word_class_4_1(cp, gcb, wb):
    cluster = gcb.get(cp, "Other")
    if cluster in ("CR", "LF", "Extend"):
        return cluster
    return wb.get(cp, "Other")


def cases(path, rules_after):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            data, _, comment = line.partition("#")
            tokens = data.split()
            cps, breaks = [], []
            for token in tokens:
                if token == "\u00f7":
                    breaks.append(len(cps))
                elif token != "\u00d7":
                    cps.append(int(token, 16))
            rules = set(re.findall(r"\[([0-9.]+)\]", comment))
            yield cps, breaks, not (rules & rules_after)


def main():
    old_dir, new_dir, out_dir = sys.argv[1:4]
    old_gcb = read_property(os.path.join(old_dir, "GraphemeBreakProperty-4.1.0.txt"))
    old_wb = read_property(os.path.join(old_dir, "WordBreakProperty-4.1.0.txt"))
    new_gcb = read_property(os.path.join(new_dir, "GraphemeBreakProperty.txt"))
    new_wb = read_property(os.path.join(new_dir, "WordBreakProperty.txt"))

    def bmp(cps):
        return all(cp < 0x10000 and not 0xD800 <= cp <= 0xDFFF for cp in cps)

    def same_grapheme(cp):
        return old_gcb.get(cp, "Other") == new_gcb.get(cp, "Other")

    def same_word(cp):
        return same_grapheme(cp) and word_class_4_1(cp, old_gcb, old_wb) == new_wb.get(cp, "Other")

    def attached_after_control(cps):
        for before, after in zip(cps, cps[1:]):
            if old_gcb.get(before) in ("Control", "CR", "LF") and new_wb.get(after) in ("Extend", "Format"):
                return True
        return False

    for name, test, rules_after, same, extra in (
        ("grapheme", "GraphemeBreakTest.txt", GRAPHEME_RULES_AFTER_4_1, same_grapheme, lambda cps: False),
        ("word", "WordBreakTest.txt", WORD_RULES_AFTER_4_1, same_word, attached_after_control),
    ):
        read = kept = 0
        with open(os.path.join(out_dir, name + ".txt"), "w", encoding="ascii") as out:
            for cps, breaks, rules_ok in cases(os.path.join(new_dir, test), rules_after):
                read += 1
                if rules_ok and bmp(cps) and all(same(cp) for cp in cps) and not extra(cps):
                    kept += 1
                    out.write(" ".join("%04X" % cp for cp in cps) + ";" + " ".join(map(str, breaks)) + "\n")
        print(name, kept, read)


if __name__ == "__main__":
    main()
