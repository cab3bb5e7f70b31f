#!/usr/bin/python3
"""Checks the tables of a part against an ElementTree reading of the same
part, with the binding's table (dml-main.tab) as the only description of the
types.

usage: table_check.py dump PACKAGE MEMBER DUMP.txt
       table_check.py echo PACKAGE MEMBER ECHO.txt

dump: for every a:graphic of the part, the builder calls that `zelvane
dml-dump` printed for it equal the calls that the table's order of
attributes and children gives (rows, cells, spans, merges and cell texts
among them), and the part holds at least one a:tbl.

echo: every a:graphic that `zelvane dml-echo` wrote back validates against
openxml/codegen/xsd/dml-main.xsd with xmllint, and equals the part's graphic
under ElementTree's canonical form once what the writers cannot write is
removed from the original (fill_check.py).

Prints one line per difference; exit status 0 when there is none, 1 else.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fill_check  # noqa: E402

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
SCHEMA = os.path.join(HERE, "..", "..", "codegen", "xsd", "dml-main.xsd")


def entries(path, name):
    """The lines after each '# .../name' heading of a dump or echo output."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("# "):
                found.append([] if line.endswith("/" + name) else None)
            elif line and found and found[-1] is not None and not line.startswith("Contents "):
                found[-1].append(line)
    return [e for e in found if e is not None]


def main(argv):
    if len(argv) != 5 or argv[1] not in ("dump", "echo"):
        sys.stderr.write(__doc__)
        return 2
    mode, package, member, output = argv[1:]
    family = fill_check.load()
    with zipfile.ZipFile(package) as z:
        root = ET.fromstring(z.read(member))
    graphics = list(root.iter(A + "graphic"))
    got = entries(output, "graphic")
    problems = []
    if not list(root.iter(A + "tbl")):
        problems.append("no table in %s" % member)
    if len(got) != len(graphics):
        problems.append("%d graphic entries, %d in the part" % (len(got), len(graphics)))
    with tempfile.TemporaryDirectory(prefix="zv-table-") as folder:
        for i, (graphic, lines) in enumerate(zip(graphics, got)):
            if mode == "dump":
                expected = []
                fill_check.journal(family, graphic, "CT_GraphicalObject", expected)
                if lines != expected:
                    problems.append("graphic %d: dump\n  %s\nexpected\n  %s"
                                    % (i, "\n  ".join(lines), "\n  ".join(expected)))
                continue
            a = os.path.join(folder, "original%d.xml" % i)
            b = os.path.join(folder, "written%d.xml" % i)
            ET.ElementTree(graphic).write(a, encoding="unicode")
            with open(b, "w", encoding="utf-8") as out:
                out.write("\n".join(lines))
            problems += ["graphic %d: %s" % (i, p) for p in fill_check.check_written("CT_GraphicalObject", a, b)]
            result = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, b], capture_output=True, text=True)
            if result.returncode != 0:
                problems.append("graphic %d does not validate: %s" % (i, result.stderr))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
