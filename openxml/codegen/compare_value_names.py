#!/usr/bin/python3
"""Compares a written table of enumeration value names with the value-name
arrays of a generated binding.

usage: compare_value_names.py TABLE.md GENERATED-TYPES.cpp

TABLE.md is a Markdown document holding a table whose rows read
    | `ST_Name` | COUNT | "first", "second", ... |
(the enumeration, its number of values and its value names in value order);
GENERATED-TYPES.cpp is the <Prefix>Types.cpp that bindgen.py wrote for the
family (for PresentationML: build/test/generated/openxml/presentationml/
PmlTypes.cpp). Every enumeration of the table must have an array of the same
name holding exactly those names in that order, and the stated count; an
enumeration of the generated file that the table lacks is reported too.
Prints one line per difference and a closing count; exit status 1 on any.
"""
import re
import sys

ROW = re.compile(r'^\|\s*`(ST_\w+)`\s*\|\s*(\d+)\s*\|\s*((?:"[^"]*"(?:,\s*)?)+)\s*\|\s*$')
ARRAY = re.compile(r'^const wchar_t\* const k(ST_\w+)\[\] = \{(.*), nullptr\};$')


def table_names(path):
    found = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line.strip())
            if m:
                found[m.group(1)] = (int(m.group(2)), re.findall(r'"([^"]*)"', m.group(3)))
    return found


def generated_names(path):
    found = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ARRAY.match(line.strip())
            if m:
                found[m.group(1)] = re.findall(r'L"([^"]*)"', m.group(2))
    return found


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    table, generated = table_names(argv[1]), generated_names(argv[2])
    problems = []
    for name, (count, names) in sorted(table.items()):
        if count != len(names):
            problems.append("%s: the table states %d values and names %d" % (name, count, len(names)))
        ours = generated.get(name)
        if ours is None:
            problems.append("%s: not generated" % name)
        elif ours != names:
            problems.append("%s: generated %s, the table %s" % (name, ours, names))
    for name in sorted(set(generated) - set(table)):
        problems.append("%s: generated, not in the table" % name)
    for p in problems:
        print(p)
    print("compare_value_names: %d enumerations in the table, %d generated, %d problems"
          % (len(table), len(generated), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
