#!/usr/bin/python3
"""Checks what `zelvane dml-echo` wrote back from the shape properties of a
part: each written spPr validates against the schema (as the shape
properties of a default shape definition, in the theme of the package) and
equals the part's spPr under ElementTree's canonical form once everything
the binding cannot write is removed from the original (fill_check.py).

usage: echo_check.py PACKAGE MEMBER ECHO.txt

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


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    package, member, echo = argv[1:]
    with zipfile.ZipFile(package) as z:
        root = ET.fromstring(z.read(member))
    originals = [e for e in root.iter() if fill_check.local(e.tag) == "spPr"]
    written = []
    with open(echo, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if line.startswith("# ") and line.endswith("/spPr"):
            written.append(lines[i + 1])
    problems = []
    if not originals:
        problems.append("no spPr in %s" % member)
    if len(written) != len(originals):
        problems.append("%d spPr written, %d in the part" % (len(written), len(originals)))
    with tempfile.TemporaryDirectory(prefix="zv-echo-") as folder:
        for i, (original, text) in enumerate(zip(originals, written)):
            a = os.path.join(folder, "original%d.xml" % i)
            b = os.path.join(folder, "written%d.xml" % i)
            # p:spPr is written back as the DrawingML element it is read as.
            original.tag = "{http://schemas.openxmlformats.org/drawingml/2006/main}spPr"
            ET.ElementTree(original).write(a, encoding="unicode")
            with open(b, "w", encoding="utf-8") as out:
                out.write(text)
            for p in fill_check.check_written("CT_ShapeProperties", a, b):
                problems.append("spPr %d: %s" % (i, p))
            result = subprocess.run([sys.executable, os.path.join(HERE, "xsd_check.py"), package, "spDef", b],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                problems.append("spPr %d does not validate: %s" % (i, result.stdout + result.stderr))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
