#!/usr/bin/python3
"""Checks the text that `zelvane dml-dump` read from the text bodies of a part
against an ElementTree reading of the same part.

usage: text_check.py PACKAGE MEMBER DUMP.txt
       text_check.py --whole PACKAGE MEMBER DUMP.txt

For every txBody of the part, in document order: the texts of its a:t
elements equal the dump's Set_t_Leaf lines of that entry, in order, and the
type and startAt of its a:buAutoNum elements equal the dump's setters after
each GetbuAutoNumBuilder. With --whole, every builder call of the entry
(body properties, paragraphs, runs, character properties, fonts, bullets,
spacing and tab stops) equals the calls that the binding's table
(dml-main.tab) gives for the same element in its order of attributes and
children, values converted as the table says. Prints one line per
difference; exit status 0 when there is none, 1 else.
"""
import os
import sys
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fill_check  # noqa: E402
from fill_check import local, quoted  # noqa: E402

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def expected(package, member):
    with zipfile.ZipFile(package) as z:
        root = ET.fromstring(z.read(member))
    bodies = []
    for body in root.iter():
        if local(body.tag) != "txBody":
            continue
        lines = []
        for e in body.iter():
            if e.tag == A + "t":
                lines.append("Set_t_Leaf " + quoted(e.text or ""))
            elif e.tag == A + "buAutoNum":
                lines.append("GetbuAutoNumBuilder")
                if e.get("type") is not None:
                    lines.append("set_type_Attribute " + e.get("type"))
                if e.get("startAt") is not None:
                    lines.append("set_startAt_Attribute " + e.get("startAt"))
        bodies.append(lines)
    return bodies


def dumped(path):
    bodies = []
    numbering = False
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("# "):
                keep = line.split("/")[-1] == "txBody"
                if keep:
                    bodies.append([])
                continue
            if not keep:
                continue
            if line == "GetbuAutoNumBuilder":
                numbering = True
                bodies[-1].append(line)
            elif numbering and line.startswith(("set_type_Attribute ", "set_startAt_Attribute ")):
                bodies[-1].append(line)
            elif line == "FinishAttributes":
                numbering = False
            elif line.startswith("Set_t_Leaf "):
                bodies[-1].append(line)
    return bodies


def whole_expected(package, member):
    family = fill_check.load()
    with zipfile.ZipFile(package) as z:
        root = ET.fromstring(z.read(member))
    bodies = []
    for body in root.iter():
        if local(body.tag) == "txBody":
            lines = []
            fill_check.journal(family, body, "CT_TextBody", lines)
            bodies.append(lines)
    return bodies


def whole_dumped(path):
    bodies = []
    keep = False
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("# "):
                keep = line.split("/")[-1] == "txBody"
                if keep:
                    bodies.append([])
            elif keep and line and not line.startswith("Contents "):
                bodies[-1].append(line)
    return bodies


def main(argv):
    whole = len(argv) == 5 and argv[1] == "--whole"
    if whole:
        argv = argv[:1] + argv[2:]
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    want = (whole_expected if whole else expected)(argv[1], argv[2])
    got = (whole_dumped if whole else dumped)(argv[3])
    problems = []
    if not want or not any(want):
        problems.append("no text in any txBody of %s" % argv[2])
    if len(got) != len(want):
        problems.append("%d text bodies in the dump, %d expected" % (len(got), len(want)))
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            problems.append("text body %d: dump\n  %s\nexpected\n  %s" % (i, "\n  ".join(g), "\n  ".join(w)))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
