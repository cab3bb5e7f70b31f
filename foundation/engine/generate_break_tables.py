#!/usr/bin/python3
"""Writes the grapheme and word break property tables of the text utilities.

Reads GraphemeBreakProperty, WordBreakProperty and PropList of the Unicode
Character Database 4.1.0, keeps the Basic Multilingual Plane, and writes two
C++ fragments: GraphemeBreakTables.inc and WordBreakTables.inc. Each table is a
sorted array of every code point that has the value (ranges written out), for
a binary search.

The short tables are also checked against the lists the engines were written
for, and every table against its expected size and first and last entries;
any difference, and any missing input file, fails the build.

Usage: generate_break_tables.py DATA_DIR OUT_DIR
"""

import os
import sys

GRAPHEME_FILE = "GraphemeBreakProperty-4.1.0.txt"
WORD_FILE = "WordBreakProperty-4.1.0.txt"
PROPLIST_FILE = "PropList-4.1.0.txt"

# Name in the data file -> (array name, expected size, first, last).
GRAPHEME_TABLES = [
    ("Control", "kControl", 96, 0x0000, 0xFFFB),
    ("Extend", "kExtend", 577, 0x0300, 0xFE0F),
    ("L", "kL", 91, 0x1100, 0x115F),
    ("V", "kV", 67, 0x1160, 0x11A2),
    ("T", "kT", 82, 0x11A8, 0x11F9),
    ("LV", "kLV", 399, 0xAC00, 0xD788),
    ("LVT", "kLVT", 10773, 0xAC01, 0xD7A3),
]
WORD_TABLES = [
    ("ALetter", "kALetter", 18578, 0x0041, 0xFFDC),
    ("Katakana", "kKatakana", 176, 0x3031, 0xFF9F),
    ("MidLetter", "kMidLetter", 6, 0x0027, 0x2027),
    ("MidNum", "kMidNum", 10, 0x002C, 0xFE14),
    ("Numeric", "kNumeric", 202, 0x0030, 0x19D9),
    ("ExtendNumLet", "kExtendNumLet", 10, 0x005F, 0xFF3F),
    ("Format", "kFormat", 31, 0x00AD, 0xFFFB),
]
WHITESPACE_TABLE = ("White_Space", "kWhitespace", 26, 0x0009, 0x3000)

# The combining half marks U+FE20..U+FE23 have Grapheme_Cluster_Break=Extend in
# the data, but the Extend table the engines were written against ends at
# U+FE0F; they are left out so that cluster boundaries stay as before.
EXTEND_LEFT_OUT = set(range(0xFE20, 0xFE24))


def span(first, last):
    return list(range(first, last + 1))


# The short tables as the engines expect them, written out by hand. The data
# files must give exactly these.
EXPECTED_LISTS = {
    "Control": span(0x0000, 0x0009) + [0x000B, 0x000C] + span(0x000E, 0x001F)
    + span(0x007F, 0x009F) + [0x00AD] + span(0x0600, 0x0603)
    + [0x06DD, 0x070F, 0x17B4, 0x17B5, 0x200B, 0x200E, 0x200F]
    + span(0x2028, 0x202E) + span(0x2060, 0x2063) + span(0x206A, 0x206F)
    + [0xFEFF] + span(0xFFF9, 0xFFFB),
    "L": span(0x1100, 0x1159) + [0x115F],
    "V": span(0x1160, 0x11A2),
    "T": span(0x11A8, 0x11F9),
    "LV": [0xAC00 + 28 * k for k in range(399)],
    "LVT": [c for c in range(0xAC00, 0xD7A4) if (c - 0xAC00) % 28 != 0],
    "MidLetter": [0x0027, 0x003A, 0x00B7, 0x05F4, 0x2019, 0x2027],
    "MidNum": [0x002C, 0x002E, 0x003B, 0x037E, 0x0589, 0x060D, 0x2044,
               0xFE10, 0xFE13, 0xFE14],
    "ExtendNumLet": [0x005F, 0x203F, 0x2040, 0x2054, 0xFE33, 0xFE34]
    + span(0xFE4D, 0xFE4F) + [0xFF3F],
    "Numeric": sorted(
        [d for base in (0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
                        0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0,
                        0x0F20, 0x1040, 0x17E0, 0x1810, 0x1946, 0x19D0)
         for d in range(base, base + 10)] + [0x066B, 0x066C]),
    "Katakana": span(0x3031, 0x3035) + [0x309B, 0x309C] + span(0x30A0, 0x30FA)
    + span(0x30FC, 0x30FF) + span(0x31F0, 0x31FF) + span(0xFF66, 0xFF9F),
    "Format": [0x00AD] + span(0x0600, 0x0603)
    + [0x06DD, 0x070F, 0x17B4, 0x17B5, 0x200B, 0x200E, 0x200F]
    + span(0x202A, 0x202E) + span(0x2060, 0x2063) + span(0x206A, 0x206F)
    + [0xFEFF] + span(0xFFF9, 0xFFFB),
    "White_Space": span(0x0009, 0x000D) + [0x0020, 0x0085, 0x00A0, 0x1680, 0x180E]
    + span(0x2000, 0x200A) + [0x2028, 0x2029, 0x202F, 0x205F, 0x3000],
}


def fail(message):
    sys.stderr.write("generate_break_tables.py: %s\n" % message)
    sys.exit(1)


def read_property_file(path):
    """Returns {value: set of BMP code points} for a UCD property file."""
    if not os.path.isfile(path):
        fail("missing data file %s" % path)
    values = {}
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            if len(fields) != 2:
                fail("%s:%d: unexpected line" % (path, number))
            bounds = fields[0].split("..")
            first = int(bounds[0], 16)
            last = int(bounds[-1], 16)
            points = values.setdefault(fields[1], set())
            for c in range(first, min(last, 0xFFFF) + 1):
                # Surrogate units have no break property.
                if not 0xD800 <= c <= 0xDFFF:
                    points.add(c)
    return values


def build(values, table):
    name, array, size, first, last = table
    points = sorted(values.get(name, ()))
    if name == "Extend":
        points = [c for c in points if c not in EXTEND_LEFT_OUT]
    if name in EXPECTED_LISTS and points != sorted(EXPECTED_LISTS[name]):
        fail("%s differs from the expected list" % name)
    if len(points) != size or points[0] != first or points[-1] != last:
        fail("%s has %d entries from U+%04X to U+%04X; expected %d from U+%04X to U+%04X"
             % (name, len(points), points[0] if points else 0,
                points[-1] if points else 0, size, first, last))
    return array, points


def check_disjoint(tables, what):
    seen = {}
    for array, points in tables:
        for c in points:
            if c in seen:
                fail("U+%04X is in both %s and %s (%s)" % (c, seen[c], array, what))
            seen[c] = array


def write(path, sources, tables):
    lines = ["// Generated by generate_break_tables.py from %s. Do not edit."
             % ", ".join(sources), ""]
    for array, points in tables:
        lines.append("static const uint16_t %s[%d] = {" % (array, len(points)))
        for i in range(0, len(points), 12):
            lines.append("    " + ", ".join("0x%04X" % c for c in points[i:i + 12]) + ",")
        lines.append("};")
        lines.append("")
    text = "\n".join(lines)
    # Write beside the target and rename, so a failed run leaves no half file.
    temp = path + ".part"
    with open(temp, "w", encoding="ascii") as f:
        f.write(text)
    os.replace(temp, path)


def main():
    if len(sys.argv) != 3:
        fail("usage: generate_break_tables.py DATA_DIR OUT_DIR")
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    grapheme = read_property_file(os.path.join(data_dir, GRAPHEME_FILE))
    word = read_property_file(os.path.join(data_dir, WORD_FILE))
    proplist = read_property_file(os.path.join(data_dir, PROPLIST_FILE))

    grapheme_tables = [build(grapheme, t) for t in GRAPHEME_TABLES]
    word_tables = [build(word, t) for t in WORD_TABLES]
    check_disjoint(grapheme_tables, "grapheme")
    check_disjoint(word_tables, "word")
    whitespace = build(proplist, WHITESPACE_TABLE)
    if grapheme.get("CR") != {0x000D} or grapheme.get("LF") != {0x000A}:
        fail("CR and LF are not U+000D and U+000A")

    os.makedirs(out_dir, exist_ok=True)
    write(os.path.join(out_dir, "GraphemeBreakTables.inc"), [GRAPHEME_FILE], grapheme_tables)
    write(os.path.join(out_dir, "WordBreakTables.inc"), [WORD_FILE, PROPLIST_FILE],
          word_tables + [whitespace])


if __name__ == "__main__":
    main()
