#!/usr/bin/python3
"""Checks one SpreadsheetML fragment that was read and written back.

usage: check_fragments.py IN.xml OUT.xml JOURNAL.txt

OUT must be canonically equal to IN and well-formed for xmllint; for a colour
(root element 'color') the values openpyxl reads from IN must be those that
our recording builders journalled. Prints the first difference and exits 1;
a missing tool skips (exit 77) unless CI=true.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def journal_values(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[0].startswith("set_") and words[0].endswith("_Attribute"):
                values[words[0][4:-10]] = words[1]
    return values


def check_colour(path, journal):
    from openpyxl.styles.colors import Color
    colour = Color.from_tree(ET.parse(path).getroot())
    ours = journal_values(journal)
    kind = next((k for k in ("rgb", "indexed", "theme", "auto") if k in ours), None)
    if colour.type != kind:
        return "openpyxl reads a colour of type %s, we read %s" % (colour.type, kind)
    expected = {"rgb": ours.get("rgb"), "indexed": int(ours.get("indexed", -1)), "theme": int(ours.get("theme", -1)),
                "auto": ours.get("auto") == "1"}[kind]
    if colour.value != expected:
        return "openpyxl reads %r, we read %r" % (colour.value, expected)
    if colour.tint != float(ours.get("tint", "0")):
        return "openpyxl reads tint %r, we read %s" % (colour.tint, ours.get("tint"))
    return None


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, written, journal = argv[1:]
    try:
        zvtools.require_tool("xmllint")
        zvtools.require_tool("python3-openpyxl")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    a, b = [ET.canonicalize(from_file=f, strip_text=True) for f in (source, written)]
    if a != b:
        print("not canonically equal:\n%s\n%s" % (a, b))
        return 1
    lint = subprocess.run(["xmllint", "--noout", written], capture_output=True, text=True)
    if lint.returncode != 0:
        print("xmllint: " + lint.stderr)
        return 1
    if ET.parse(source).getroot().tag.endswith("}color"):
        problem = check_colour(source, journal)
        if problem:
            print(problem)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
