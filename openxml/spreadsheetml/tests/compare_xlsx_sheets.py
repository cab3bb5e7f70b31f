#!/usr/bin/python3
"""Checks that two .xlsx packages hold the same worksheet parts.

usage: compare_xlsx_sheets.py IN.xlsx OUT.xlsx

Every worksheet part of IN (by its content type) must be in OUT and equal to
it once the children of worksheet are put in schema order, the white space
between elements is dropped and attribute values are compared as what they
mean (a boolean "true" equals "1", a number "12.8" equals "12.800000");
the texts of v, t and f must be equal exactly; an element with nothing in it
counts as absent. Every worksheet part of OUT
must validate against the copied sml.xsd once xml:space, which the schema
does not give v and t, is removed. openpyxl must read the same cells (values
and formulas), row heights, sheet properties, views, panes, selections,
columns, merged ranges, conditional formats, data validations, AutoFilter
and sort state, print settings, headers and footers, breaks, hyperlinks,
protection, tables and pictures from both. Prints the first difference and
exits 1; a missing tool skips (exit 77) unless CI=true.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

SCHEMA = os.path.join(ROOT, "openxml", "codegen", "xsd", "sml.xsd")
MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
SPACE = "{http://www.w3.org/XML/1998/namespace}space"
TYPES = "{http://schemas.openxmlformats.org/package/2006/content-types}"
WORKSHEET = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
ORDER = ("sheetPr dimension sheetViews sheetFormatPr cols sheetData sheetCalcPr sheetProtection protectedRanges "
         "scenarios autoFilter sortState dataConsolidate customSheetViews mergeCells phoneticPr "
         "conditionalFormatting dataValidations hyperlinks printOptions pageMargins pageSetup headerFooter "
         "rowBreaks colBreaks customProperties cellWatches ignoredErrors smartTags drawing legacyDrawing "
         "legacyDrawingHF picture oleObjects controls webPublishItems tableParts extLst").split()
TEXTS = {MAIN + "v", MAIN + "t", MAIN + "f"}


def sheet_parts(package):
    types = ET.fromstring(package.read("[Content_Types].xml"))
    return sorted(o.get("PartName").lstrip("/") for o in types.iter(TYPES + "Override")
                  if o.get("ContentType") == WORKSHEET)


def value(text):
    text = {"true": "1", "false": "0"}.get(text, text)
    try:
        return repr(float(text))
    except ValueError:
        return text


def shape(element):
    """A comparable form of an element: tag, attributes by meaning, text,
    children."""
    # An element with nothing in it (<pageSetUpPr/>) says nothing and is not
    # written again; value and text elements and the cell table are kept.
    children = [c for c in element if c.attrib or len(c) or (c.text or "").strip() or
                c.tag in TEXTS or c.tag == MAIN + "sheetData"]
    if element.tag == MAIN + "worksheet":
        children.sort(key=lambda c: ORDER.index(c.tag[len(MAIN):]) if c.tag.startswith(MAIN) and
                      c.tag[len(MAIN):] in ORDER else len(ORDER))
    text = element.text or ""
    if element.tag not in TEXTS and (children or not text.strip()):
        text = ""
    attributes = sorted((k, value(v)) for k, v in element.attrib.items() if k != SPACE)
    return (element.tag, attributes, text, [shape(c) for c in children])


def schema_problem(data):
    root = ET.fromstring(data)
    for e in root.iter():
        e.attrib.pop(SPACE, None)
    with tempfile.NamedTemporaryFile(suffix=".xml", delete=False) as f:
        f.write(ET.tostring(root, encoding="utf-8"))
        name = f.name
    try:
        lint = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, name], capture_output=True, text=True)
    finally:
        os.unlink(name)
    return None if lint.returncode == 0 else lint.stderr


def openpyxl_sheets(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    return [(s.title, [[c.value for c in row] for row in s.iter_rows()],
             sorted((r, d.height, d.hidden) for r, d in s.row_dimensions.items()),
             layout(s), rules(s), printing(s), objects(s))
            for s in book.worksheets]


def tree(item):
    """What openpyxl read of one setting, as the XML it would write of it."""
    if item is None:
        return None
    return ET.tostring(item.to_tree())


def rules(sheet):
    """Conditional formats, data validations, the AutoFilter and its sort state."""
    formats = sorted((str(cf.sqref), r.type, r.operator, list(r.formula), r.dxfId, r.priority, tree(r))
                     for cf in sheet.conditional_formatting for r in cf.rules)
    return (formats, [tree(v) for v in sheet.data_validations.dataValidation], tree(sheet.auto_filter))


def printing(sheet):
    """Page setup, margins, print options, header and footer texts, breaks."""
    hf = sheet.HeaderFooter
    texts = [(part, region, getattr(getattr(getattr(hf, part), region), "text"))
             for part in ("oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader", "firstFooter")
             for region in ("left", "center", "right")]
    return (tree(sheet.page_setup), tree(sheet.page_margins), tree(sheet.print_options),
            hf.differentOddEven, hf.differentFirst, texts, tree(sheet.row_breaks), tree(sheet.col_breaks))


def objects(sheet):
    """Hyperlinks (target, location, tooltip), protection, tables and pictures."""
    links = [(c.coordinate, c.hyperlink.target, c.hyperlink.location, c.hyperlink.tooltip)
             for row in sheet.iter_rows() for c in row if c.hyperlink]
    tables = sorted((t.displayName, t.ref) for t in sheet.tables.values())
    return (links, tree(sheet.protection), sheet.protection.password, tables,
            [(i.anchor._from.col, i.anchor._from.row) for i in sheet._images])


def layout(sheet):
    """What openpyxl reads of the sheet's properties, views, columns and
    merged ranges."""
    view = sheet.sheet_view
    props = sheet.sheet_properties
    pane = view.pane
    return (sheet.freeze_panes, props.codeName, props.tabColor.rgb if props.tabColor else None,
            props.outlinePr.summaryBelow if props.outlinePr else None,
            props.pageSetUpPr.fitToPage if props.pageSetUpPr else None,
            view.view, view.zoomScale, view.showGridLines, view.tabSelected,
            (pane.xSplit, pane.ySplit, pane.topLeftCell, pane.activePane, pane.state) if pane else None,
            [(x.pane, x.activeCell, str(x.sqref)) for x in view.selection],
            sorted((k, d.width, d.hidden, d.outline_level, d.min, d.max) for k, d in sheet.column_dimensions.items()),
            sorted(str(r) for r in sheet.merged_cells.ranges),
            sheet.sheet_format.defaultRowHeight, sheet.sheet_format.outlineLevelCol)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("xmllint")
        zvtools.require_tool("python3-openpyxl")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    with zipfile.ZipFile(argv[1]) as a, zipfile.ZipFile(argv[2]) as b:
        names = sheet_parts(a)
        if not names or names != sheet_parts(b):
            print("other worksheet parts: %r %r" % (names, sheet_parts(b)))
            return 1
        for name in names:
            x, y = shape(ET.fromstring(a.read(name))), shape(ET.fromstring(b.read(name)))
            if x != y:
                print("%s differs:\n%r\n%r" % (name, x, y))
                return 1
            problem = schema_problem(b.read(name))
            if problem:
                print("%s: schema: %s" % (name, problem))
                return 1
    x, y = openpyxl_sheets(argv[1]), openpyxl_sheets(argv[2])
    if x != y:
        print("openpyxl reads other sheets:\n%r\n%r" % (x, y))
        return 1
    print("same worksheets: %d part(s)" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
