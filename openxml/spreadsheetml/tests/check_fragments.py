#!/usr/bin/python3
"""Checks one SpreadsheetML fragment or part that was read and written back.

usage: check_fragments.py IN.xml OUT.xml JOURNAL.txt

OUT must be canonically equal to IN, white space around elements aside (our
writers begin each element on a new line, also inside captured content), and
the text of every t element must be equal exactly; OUT must be well-formed
for xmllint.
Parts (sst) and the styles fragments (numFmts, fonts, colors, extLst, wrapped
in a styleSheet) must validate against the copied sml.xsd, once xml:space,
which the schema does not give its t elements, is removed. For a colour (root
element 'color') the values openpyxl reads from IN must be those that our
recording builders journalled. Prints the first difference and exits 1; a
missing tool skips (exit 77) unless CI=true.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
SCHEMA = os.path.join(ROOT, "openxml", "codegen", "xsd", "sml.xsd")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
XML_SPACE = "{http://www.w3.org/XML/1998/namespace}space"
# Fragments that a styleSheet may hold, in its order.
STYLE_CHILDREN = ["numFmts", "fonts", "colors", "extLst"]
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


def schema_problem(path):
    """Validates the written part, or the fragment inside a styleSheet."""
    root = ET.parse(path).getroot()
    local = root.tag.split("}")[-1]
    if local not in ["sst"] + STYLE_CHILDREN:
        return None
    for element in root.iter():
        element.attrib.pop(XML_SPACE, None)
    if local != "sst":
        sheet = ET.Element("{%s}styleSheet" % MAIN)
        sheet.append(root)
        root = sheet
    ET.register_namespace("", MAIN)
    with tempfile.NamedTemporaryFile("wb", suffix=".xml", delete=False) as f:
        f.write(ET.tostring(root, encoding="utf-8"))
        name = f.name
    try:
        lint = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, name], capture_output=True, text=True)
    finally:
        os.unlink(name)
    return None if lint.returncode == 0 else "schema: " + lint.stderr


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
    a, b = [[e.text or "" for e in ET.parse(f).getroot().iter("{%s}t" % MAIN)] for f in (source, written)]
    if a != b:
        print("texts differ:\n%r\n%r" % (a, b))
        return 1
    lint = subprocess.run(["xmllint", "--noout", written], capture_output=True, text=True)
    if lint.returncode != 0:
        print("xmllint: " + lint.stderr)
        return 1
    problem = schema_problem(written)
    if problem:
        print(problem)
        return 1
    if ET.parse(source).getroot().tag.endswith("}color"):
        problem = check_colour(source, journal)
        if problem:
            print(problem)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
