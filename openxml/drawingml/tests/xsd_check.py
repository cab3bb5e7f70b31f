#!/usr/bin/python3
"""Validates DrawingML fragments that our writers wrote against the ECMA-376
transitional schema, inside a theme part that LibreOffice wrote.

usage: xsd_check.py PACKAGE.pptx PLACE FRAGMENT.xml...

The theme part (ppt/theme/theme1.xml) of the package is read, the fragments
(each one element, with its namespaces declared) are put at PLACE, and the
result is checked by xmllint against openxml/codegen/xsd/dml-main.xsd:

  spPr          the fragments, in order, are the shape properties of a
                default shape definition (objectDefaults/spDef/spPr)
  dk1           the one fragment stands in place of the colour scheme's dk1
  lnStyleLst    the one fragment stands in place of the first line style
  fillStyleLst  the one fragment stands in place of the first fill style
  spDef         the one fragment is the shape properties (spPr) of a
                default shape definition
  text          the two fragments are the body properties (bodyPr) and the
                list style (lstStyle) of a default shape definition
  effectStyle   the fragments, in order, follow the effects of the first
                effect style (in place of its 3-D scene and shape)

Exit status 0 when the part validates, 1 when xmllint refuses it (its
messages are printed), 2 on a usage or input error.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
SCHEMA = os.path.join(ROOT, "openxml", "codegen", "xsd", "dml-main.xsd")


def q(name):
    return "{%s}%s" % (A, name)


def place(theme, where, fragments):
    if where == "spPr":
        elements = theme.find(q("themeElements"))
        defaults = ET.Element(q("objectDefaults"))
        sp = ET.SubElement(defaults, q("spDef"))
        props = ET.SubElement(sp, q("spPr"))
        props.extend(fragments)
        ET.SubElement(sp, q("bodyPr"))
        ET.SubElement(sp, q("lstStyle"))
        children = list(theme)
        theme.insert(children.index(elements) + 1, defaults)
        return
    if where == "spDef":
        if len(fragments) != 1:
            raise SystemExit("xsd_check: spDef takes one fragment")
        elements = theme.find(q("themeElements"))
        defaults = ET.Element(q("objectDefaults"))
        sp = ET.SubElement(defaults, q("spDef"))
        sp.append(fragments[0])
        ET.SubElement(sp, q("bodyPr"))
        ET.SubElement(sp, q("lstStyle"))
        children = list(theme)
        theme.insert(children.index(elements) + 1, defaults)
        return
    if where == "text":
        if len(fragments) != 2:
            raise SystemExit("xsd_check: text takes a bodyPr and a lstStyle fragment")
        elements = theme.find(q("themeElements"))
        defaults = ET.Element(q("objectDefaults"))
        sp = ET.SubElement(defaults, q("spDef"))
        ET.SubElement(sp, q("spPr"))
        sp.extend(fragments)
        children = list(theme)
        theme.insert(children.index(elements) + 1, defaults)
        return
    if where == "effectStyle":
        style = theme.find(".//" + q("effectStyle"))
        for child in list(style):
            if child.tag not in (q("effectLst"), q("effectDag")):
                style.remove(child)
        style.extend(fragments)
        return
    if len(fragments) != 1:
        raise SystemExit("xsd_check: %s takes one fragment" % where)
    if where == "dk1":
        parent = theme.find(".//" + q("clrScheme"))
        old = parent.find(q("dk1"))
    elif where in ("lnStyleLst", "fillStyleLst"):
        parent = theme.find(".//" + q(where))
        old = parent[0]
    else:
        raise SystemExit("xsd_check: unknown place %s" % where)
    index = list(parent).index(old)
    parent.remove(old)
    parent.insert(index, fragments[0])


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    zvtools.require_tool("xmllint")
    with zipfile.ZipFile(argv[1]) as package:
        theme = ET.fromstring(package.read("ppt/theme/theme1.xml"))
    fragments = [ET.parse(path).getroot() for path in argv[3:]]
    place(theme, argv[2], fragments)
    ET.register_namespace("a", A)
    ET.register_namespace("r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
    with tempfile.TemporaryDirectory(prefix="zv-xsd-") as folder:
        part = os.path.join(folder, "theme1.xml")
        ET.ElementTree(theme).write(part, encoding="UTF-8", xml_declaration=True)
        result = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, part],
                                capture_output=True, text=True)
    if result.returncode != 0:
        sys.stdout.write(result.stderr)
        return 1
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except zvtools.ToolMissing as e:
        print("skipped:", e)
        sys.exit(77)
