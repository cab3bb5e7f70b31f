#!/usr/bin/python3
"""Checks a workbook whose three parts our writers wrote from generators alone.

usage: check_generated_book.py WRITTEN-DIR OUT.xlsx

WRITTEN-DIR holds workbook.xml, styles.xml and sharedStrings.xml; they join
the committed static members of data/generated-book/ (content types,
relationships, one worksheet per sheet) in the package OUT. Every part must
validate against the copied sml.xsd (xml:space of t removed first, which the
schema does not give it); openpyxl and LibreOffice (the project's runner)
must read the sheets "First" and "Second", the strings "bold", "filled" and
"second", a bold font in First!A1 and a yellow fill in First!A2. Prints the
first difference and exits 1; a missing tool skips (exit 77) unless CI=true.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
STATIC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "generated-book")
SCHEMA = os.path.join(ROOT, "openxml", "codegen", "xsd", "sml.xsd")
XML_SPACE = "{http://www.w3.org/XML/1998/namespace}space"
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

EXPECTED = {"names": ["First", "Second"], "texts": [["bold", "filled"], ["second"]], "bold": True,
            "fill": "FFFFFF00"}


def schema_problem(path):
    root = ET.parse(path).getroot()
    for element in root.iter():
        element.attrib.pop(XML_SPACE, None)
    ET.register_namespace("", root.tag[1:].split("}")[0])
    with tempfile.NamedTemporaryFile("wb", suffix=".xml", delete=False) as f:
        f.write(ET.tostring(root, encoding="utf-8"))
        name = f.name
    try:
        lint = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, name], capture_output=True, text=True)
    finally:
        os.unlink(name)
    return None if lint.returncode == 0 else "%s: %s" % (os.path.basename(path), lint.stderr)


def package(written, out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for folder, _, files in os.walk(STATIC):
            for f in sorted(files):
                path = os.path.join(folder, f)
                z.write(path, os.path.relpath(path, STATIC))
        for f in ("workbook.xml", "styles.xml", "sharedStrings.xml"):
            z.write(os.path.join(written, f), "xl/" + f)


def openpyxl_view(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    first = book["First"]
    return {"names": book.sheetnames,
            "texts": [[c.value for row in s.iter_rows() for c in row] for s in book.worksheets],
            "bold": first["A1"].font.b, "fill": first["A2"].fill.fgColor.rgb}


def office_view(desktop, path):
    import uno
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
    try:
        sheets = [doc.Sheets.getByIndex(i) for i in range(doc.Sheets.Count)]
        texts = []
        for sheet in sheets:
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            texts.append([sheet.getCellByPosition(0, r).getString() for r in range(cursor.RangeAddress.EndRow + 1)])
        first = sheets[0]
        return {"names": [s.Name for s in sheets], "texts": texts,
                "bold": first.getCellByPosition(0, 0).CharWeight == 150.0,
                "fill": "FF%06X" % first.getCellByPosition(0, 1).CellBackColor}
    finally:
        doc.close(True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("xmllint")
        zvtools.require_tool("python3-openpyxl")
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    written, out = argv[1:]
    for f in ("workbook.xml", "styles.xml", "sharedStrings.xml"):
        problem = schema_problem(os.path.join(written, f))
        if problem:
            print("schema: " + problem)
            return 1
    package(written, out)
    seen = openpyxl_view(out)
    if seen != EXPECTED:
        print("openpyxl reads %r" % seen)
        return 1
    with zvtools.office() as desktop:
        seen = office_view(desktop, out)
    if seen != EXPECTED:
        print("LibreOffice reads %r" % seen)
        return 1
    print("the generated workbook opens alike in openpyxl and LibreOffice")
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
