#!/usr/bin/python3
"""Checks one SpreadsheetML fragment or part that was read and written back.

usage: check_fragments.py IN.xml OUT.xml JOURNAL.txt [+ IN.xml OUT.xml JOURNAL.txt ...]

OUT must be canonically equal to IN, white space around elements aside (our
writers begin each element on a new line, also inside captured content), and
the text of every t and definedName element must be equal exactly; OUT must be well-formed
for xmllint.
Parts (sst, styleSheet, workbook) and the styles fragments (wrapped in a styleSheet) must validate against the copied sml.xsd, once xml:space,
which the schema does not give its t elements, is removed. For colours, fills,
borders and cell formats the values openpyxl reads from IN and from OUT must
be those that our recording builders journalled, also inside a whole
styles part and its differential formats. Prints the first difference and exits 1; a
missing tool skips (exit 77) unless CI=true.

Several checks separated by an argument "+" run in one call: each output
(its difference, if any, then a line "status 0" or "status 1") is printed in
order with a line "+" between two outputs; the exit status is 1 when any
check failed.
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
# Elements whose text is data, compared exactly: string items and formulas.
TEXTS = {"{%s}t" % MAIN, "{%s}definedName" % MAIN}
# Fragments that a styleSheet may hold, in its order.
STYLE_CHILDREN = ["numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                  "tableStyles", "colors", "extLst"]
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


class Node:
    """One element as our recording builders journalled it."""

    def __init__(self, name):
        self.name = name
        self.attrs = {}
        self.children = []

    def child(self, name):
        return next((c for c in self.children if c.name == name), None)

    def all(self, name):
        return [c for c in self.children if c.name == name]


def journal_tree(path):
    """The fragment's element rebuilt from the journal: Get<name>Builder opens
    a child, set_<name>_Attribute sets a value, FinishChildren closes."""
    root = Node(None)
    stack = [root]
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            op = words[0]
            if op.startswith("Get") and op.endswith("Builder"):
                node = Node(op[3:-7])
                stack[-1].children.append(node)
                stack.append(node)
            elif op.startswith("set_") and op.endswith("_Attribute"):
                # A text value is journalled in quotes.
                value = line.rstrip("\n").split(" ", 1)[1]
                stack[-1].attrs[op[4:-10]] = value[1:-1] if value.startswith('"') else value
            elif op == "FinishChildren":
                stack.pop()
    return root


def same(problems, what, theirs, ours, kind):
    """Compares openpyxl's value with our journalled text (absent: None)."""
    if ours is None:
        return
    expected = {"bool": lambda v: v == "1", "int": int, "float": float, "text": str}[kind](ours)
    if theirs != expected:
        problems.append("%s: openpyxl reads %r, we read %r" % (what, theirs, expected))


def same_colour(problems, what, colour, node):
    if node is None:
        return
    kind = next((k for k in ("rgb", "indexed", "theme", "auto") if k in node.attrs), None)
    if colour is None or colour.type != kind:
        problems.append("%s: openpyxl reads a colour of type %s, we read %s"
                        % (what, colour.type if colour is not None else None, kind))
        return
    same(problems, what, colour.value, node.attrs[kind], {"rgb": "text", "auto": "bool"}.get(kind, "int"))
    same(problems, what + " tint", colour.tint, node.attrs.get("tint", "0"), "float")


def check_fill(problems, what, element, node):
    from openpyxl.styles.fills import Fill, GradientFill
    if not node.children:
        return
    fill = Fill.from_tree(element)
    ours = node.children[0]
    if ours.name == "patternFill":
        # openpyxl reads the pattern "none" as no fill.
        pattern = fill.patternType if fill is not None else None
        same(problems, what + " patternType", pattern or "none", ours.attrs.get("patternType"), "text")
        if fill is not None:
            same_colour(problems, what + " fgColor", fill.fgColor, ours.child("fgColor"))
            same_colour(problems, what + " bgColor", fill.bgColor, ours.child("bgColor"))
    elif not isinstance(fill, GradientFill):
        problems.append("%s: openpyxl reads %r, we read a gradient" % (what, fill))
    else:
        for a in ("degree", "left", "right", "top", "bottom"):
            same(problems, "%s %s" % (what, a), getattr(fill, a), ours.attrs.get(a), "float")
        same(problems, what + " type", fill.type, ours.attrs.get("type", "linear"), "text")
        stops = ours.all("stop")
        if len(fill.stop) != len(stops):
            problems.append("%s: openpyxl reads %d stops, we read %d" % (what, len(fill.stop), len(stops)))
        for i, (stop, s) in enumerate(zip(fill.stop, stops)):
            same(problems, "%s stop %d" % (what, i), stop.position, s.attrs.get("position"), "float")
            same_colour(problems, "%s stop %d" % (what, i), stop.color, s.child("color"))


def check_border(problems, what, element, node):
    from openpyxl.styles.borders import Border
    border = Border.from_tree(element)
    for a in ("diagonalUp", "diagonalDown", "outline"):
        same(problems, "%s %s" % (what, a), getattr(border, a), node.attrs.get(a), "bool")
    for side in ("left", "right", "top", "bottom", "diagonal", "vertical", "horizontal"):
        ours = node.child(side)
        theirs = getattr(border, side)
        if ours is None:
            continue
        same(problems, "%s %s style" % (what, side), theirs.style, ours.attrs.get("style"), "text")
        same_colour(problems, "%s %s" % (what, side), theirs.color, ours.child("color"))


def check_xf(problems, what, element, node):
    from openpyxl.styles.cell_style import CellStyle
    xf = CellStyle.from_tree(element)
    for a in ("numFmtId", "fontId", "fillId", "borderId", "xfId"):
        same(problems, "%s %s" % (what, a), getattr(xf, a), node.attrs.get(a), "int")
    for a in ("quotePrefix", "pivotButton", "applyNumberFormat", "applyFont", "applyFill", "applyBorder",
              "applyAlignment", "applyProtection"):
        same(problems, "%s %s" % (what, a), getattr(xf, a), node.attrs.get(a), "bool")
    check_xf_parts(problems, what, xf, node)


def check_xf_parts(problems, what, xf, node):
    """The alignment and protection of a cell format or a differential format."""
    ours = node.child("alignment")
    if ours is not None:
        for a in ("horizontal", "vertical"):
            same(problems, "%s %s" % (what, a), getattr(xf.alignment, a), ours.attrs.get(a), "text")
        for a in ("textRotation", "indent", "relativeIndent", "readingOrder"):
            same(problems, "%s %s" % (what, a), getattr(xf.alignment, a), ours.attrs.get(a), "float")
        for a in ("wrapText", "justifyLastLine", "shrinkToFit"):
            same(problems, "%s %s" % (what, a), getattr(xf.alignment, a), ours.attrs.get(a), "bool")
    ours = node.child("protection")
    if ours is not None:
        for a in ("locked", "hidden"):
            same(problems, "%s %s" % (what, a), getattr(xf.protection, a), ours.attrs.get(a), "bool")


def check_dxf(problems, what, element, node):
    from openpyxl.styles.differential import DifferentialStyle
    dxf = DifferentialStyle.from_tree(element)
    for name in ("font", "numFmt", "fill", "alignment", "border", "protection"):
        if (getattr(dxf, name) is None) != (node.child(name) is None):
            problems.append("%s: openpyxl and we differ on having %s" % (what, name))
    ours = node.child("numFmt")
    if ours is not None and dxf.numFmt is not None:
        same(problems, what + " numFmtId", dxf.numFmt.numFmtId, ours.attrs.get("numFmtId"), "int")
        same(problems, what + " formatCode", dxf.numFmt.formatCode, ours.attrs.get("formatCode"), "text")
    for name, check in (("fill", check_fill), ("border", check_border)):
        child = element.find("{%s}%s" % (MAIN, name))
        if child is not None and node.child(name) is not None:
            check(problems, "%s %s" % (what, name), child, node.child(name))
    check_xf_parts(problems, what, dxf, node)


LISTS = (("fills", check_fill, "fill"), ("borders", check_border, "border"), ("cellXfs", check_xf, "xf"),
         ("cellStyleXfs", check_xf, "xf"), ("dxfs", check_dxf, "dxf"))


def check_list(problems, root, tree):
    """Each entry of a list that openpyxl reads, against ours."""
    local = root.tag.split("}")[-1]
    for name, check, child in LISTS:
        if local != name:
            continue
        elements = root.findall("{%s}%s" % (MAIN, child))
        nodes = tree.all(child)
        if len(elements) != len(nodes):
            problems.append("%d %s elements, we read %d" % (len(elements), child, len(nodes)))
        for i, (element, node) in enumerate(zip(elements, nodes)):
            check(problems, "%s %d" % (child, i), element, node)


def check_workbook(problems, root, node):
    """The workbook part as openpyxl's package model reads it."""
    from openpyxl.packaging.workbook import WorkbookPackage
    book = WorkbookPackage.from_tree(root)
    sheets = node.child("sheets").all("sheet")
    if len(book.sheets) != len(sheets):
        problems.append("openpyxl reads %d sheets, we read %d" % (len(book.sheets), len(sheets)))
    for i, (theirs, ours) in enumerate(zip(book.sheets, sheets)):
        same(problems, "sheet %d name" % i, theirs.name, ours.attrs.get("name"), "text")
        same(problems, "sheet %d sheetId" % i, theirs.sheetId, ours.attrs.get("sheetId"), "int")
        same(problems, "sheet %d state" % i, theirs.state, ours.attrs.get("state"), "text")
        same(problems, "sheet %d id" % i, theirs.id, ours.attrs.get("r_id"), "text")
    views = node.child("bookViews").all("workbookView") if node.child("bookViews") else []
    for i, (theirs, ours) in enumerate(zip(book.bookViews, views)):
        for a in ("activeTab", "firstSheet", "windowWidth", "xWindow"):
            same(problems, "view %d %s" % (i, a), getattr(theirs, a), ours.attrs.get(a), "int")
        same(problems, "view %d visibility" % i, theirs.visibility, ours.attrs.get("visibility"), "text")
    ours = node.child("workbookProtection")
    if ours is not None:
        for a in ("lockStructure", "lockWindows", "lockRevision"):
            same(problems, a, getattr(book.workbookProtection, a), ours.attrs.get(a), "bool")
        same(problems, "workbookPassword", book.workbookProtection.workbookPassword,
             ours.attrs.get("workbookPassword"), "text")
        for a in ("workbookAlgorithmName", "workbookHashValue", "workbookSaltValue", "revisionsAlgorithmName",
                  "revisionsHashValue", "revisionsSaltValue"):
            same(problems, a, getattr(book.workbookProtection, a), ours.attrs.get(a), "text")
        for a in ("workbookSpinCount", "revisionsSpinCount"):
            same(problems, a, getattr(book.workbookProtection, a), ours.attrs.get(a), "int")
    ours = node.child("calcPr")
    if ours is not None:
        same(problems, "iterate", book.calcPr.iterate, ours.attrs.get("iterate"), "bool")
        same(problems, "iterateCount", book.calcPr.iterateCount, ours.attrs.get("iterateCount"), "int")
        same(problems, "calcMode", book.calcPr.calcMode, ours.attrs.get("calcMode"), "text")
    ours = node.child("workbookPr")
    if ours is not None:
        same(problems, "date1904", book.workbookPr.date1904, ours.attrs.get("date1904"), "bool")
        same(problems, "codeName", book.workbookPr.codeName, ours.attrs.get("codeName"), "text")


def openpyxl_problems(path, journal):
    """What openpyxl reads from the fragment or part at path, against our journal."""
    from openpyxl.styles.colors import Color
    root = ET.parse(path).getroot()
    local = root.tag.split("}")[-1]
    tree = journal_tree(journal)
    problems = []
    if local == "color":
        same_colour(problems, "color", Color.from_tree(root), tree)
    if local == "styleSheet":
        # A part: its lists in document order, each with the node its getter opened.
        sheet = tree.child("styleSheet")
        for element in root:
            name = element.tag.split("}")[-1]
            nodes = [n for n in sheet.children if n.name == name]
            if nodes:
                check_list(problems, element, nodes[0])
    elif local == "workbook":
        check_workbook(problems, root, tree.child("workbook"))
    else:
        check_list(problems, root, tree)
    return problems


def schema_problem(path):
    """Validates the written part, or the fragment inside a styleSheet."""
    root = ET.parse(path).getroot()
    local = root.tag.split("}")[-1]
    if local not in ["sst", "styleSheet", "workbook"] + STYLE_CHILDREN:
        return None
    for element in root.iter():
        element.attrib.pop(XML_SPACE, None)
    if local not in ("sst", "styleSheet", "workbook"):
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


def check(source, written, journal):
    """The first difference of one fragment or part, or None."""
    a, b = [ET.canonicalize(from_file=f, strip_text=True) for f in (source, written)]
    if a != b:
        return "not canonically equal:\n%s\n%s" % (a, b)
    a, b = [[e.text or "" for e in ET.parse(f).getroot().iter() if e.tag in TEXTS] for f in (source, written)]
    if a != b:
        return "texts differ:\n%r\n%r" % (a, b)
    lint = subprocess.run(["xmllint", "--noout", written], capture_output=True, text=True)
    if lint.returncode != 0:
        return "xmllint: " + lint.stderr
    problem = schema_problem(written)
    if problem:
        return problem
    for path in (source, written):
        problems = openpyxl_problems(path, journal)
        if problems:
            return "%s:\n%s" % (path, "\n".join(problems))
    return None


def main(argv):
    triples = [[]]
    for arg in argv[1:]:
        if arg == "+":
            triples.append([])
        else:
            triples[-1].append(arg)
    if any(len(t) != 3 for t in triples):
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("xmllint")
        zvtools.require_tool("python3-openpyxl")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    if len(triples) == 1:
        problem = check(*triples[0])
        if problem:
            print(problem)
            return 1
        return 0
    # Several checks in one start (openpyxl's import is most of a check).
    outputs = []
    failed = False
    for triple in triples:
        problem = check(*triple)
        failed = failed or problem is not None
        outputs.append((problem + "\n" if problem else "") + "status %d" % (1 if problem else 0))
    print("\n+\n".join(outputs))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
