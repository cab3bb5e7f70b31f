#!/usr/bin/python3
"""Independent check of the line breaker's classes and pair table.

1. Reads LineBreak-5.1.0.txt on its own and, for every code point of the
   Basic Multilingual Plane, derives the class the breaker must give: AI is
   AL; surrogates and code points after U+FFFD have no class (33); a code
   point the file does not list takes the class of its listed neighbours when
   both have the same one, and no class otherwise. Compares with the classes
   the breaker exported (one "hex class" line per code point) and prints the
   number of differences.
2. Reads Unicode's LineBreakTest.txt and the LineBreak.txt it belongs to and
   writes every adjacent pair of a test case that the pair table alone
   decides: both code points in the Basic Multilingual Plane with the same
   class in 5.1.0 and in the newer file, both classes in 0..25 (so no spaces,
   no mandatory breaks). Each line: "before after break rule", break being
   1 for a break opportunity, and rule the rule the test file names for it.

Usage: linebreak_check.py CLASSES DATA_5_1_0 NEW_LINEBREAK NEW_TEST PAIRS_OUT
"""
import re
import sys

NAMES = ("OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM WJ H2 H3 JL JV JT "
         "BK CR LF NL SP CB SA XX").split()
NONE = 33


def listed(path):
    """Code point -> class name, for every code point the file lists."""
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


def number(name):
    if name == "AI":
        name = "AL"
    return NAMES.index(name) if name in NAMES else NONE


def expected_5_1(values):
    classes = [NONE] * 0x10000
    known = [cp for cp in range(0x10000) if cp in values and values[cp] != "SG" and cp <= 0xFFFD]
    for cp in known:
        classes[cp] = number(values[cp])
    # Gaps between two listed code points of one class take that class.
    for a, b in zip(known, known[1:]):
        if b > a + 1 and classes[a] == classes[b]:
            for cp in range(a + 1, b):
                classes[cp] = classes[a]
    return classes


def main():
    exported_path, old_path, new_path, test_path, out_path = sys.argv[1:6]
    old = expected_5_1(listed(old_path))
    differences = 0
    with open(exported_path) as f:
        seen = 0
        for line in f:
            cp, value = line.split()
            cp = int(cp, 16)
            seen += 1
            if old[cp] != int(value):
                differences += 1
                if differences <= 10:
                    sys.stderr.write("U+%04X: %s, expected %d\n" % (cp, value, old[cp]))
    print("classes %d differences %d" % (seen, differences))

    new = listed(new_path)

    def same(cp):
        if cp > 0xFFFF or 0xD800 <= cp <= 0xDFFF:
            return None
        c = old[cp]
        if c > 25 or number(new.get(cp, "XX")) != c or new.get(cp) in (None, "XX"):
            return None
        return c

    pairs = 0
    with open(test_path, encoding="utf-8") as f, open(out_path, "w") as out:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            data, _, comment = line.partition("#")
            tokens = data.split()
            cps = [int(t, 16) for t in tokens[1::2]]
            marks = tokens[2::2]
            rules = re.findall(r"[\u00d7\u00f7] \[([0-9.]+)\]", comment)
            # rules[0] is the start of text; rules[i + 1] follows cps[i].
            for i in range(len(cps) - 1):
                if same(cps[i]) is None or same(cps[i + 1]) is None:
                    continue
                out.write("%04X %04X %d %s\n" % (cps[i], cps[i + 1], 1 if marks[i] == "\u00f7" else 0,
                                                 rules[i + 1]))
                pairs += 1
    print("pairs %d" % pairs)


if __name__ == "__main__":
    main()
