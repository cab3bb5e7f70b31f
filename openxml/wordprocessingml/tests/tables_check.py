#!/usr/bin/python3
"""Checks what zelvane wml-dump reads from the tables of a .docx against
python3-docx and python3-lxml.

usage: tables_check.py ZELVANE PACKAGE

For every table of the main document, nested ones included, in document
order: the grid (column widths), the table width and layout, and per row
its height and flags, per cell its width, span and merges must equal what
lxml finds; for the body's top-level tables the column and cell counts and
spans equal what python3-docx reads (table.columns, cell._tc.grid_span).
Widths are read by the width rule ("N%" is N x 50, a measure in twips).
Prints the problems; exits 1 on any.
"""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import props_check  # noqa: E402
import story_check  # noqa: E402
import zvtools  # noqa: E402

W = props_check.W


def width(text):
    if text is None:
        return None
    if text.endswith("%"):
        return str(round(float(text[:-1]) * 50))
    return text


def val(element, child, attr="val"):
    found = element.find(child) if element is not None else None
    return found.get(W + attr) if found is not None else None


def width_of(element, child):
    found = element.find(child) if element is not None else None
    if found is None:
        return None
    return (width(found.get(W + "w")), found.get(W + "type"))


def node_width(node, getter):
    n = node.child(getter) if node else None
    return (n.value("set_w_Attribute"), n.value("set_type_Attribute")) if n else None


def expected(tbl):
    pr = tbl.find(W + "tblPr")
    rows = []
    for tr in tbl.findall(W + "tr"):
        trpr = tr.find(W + "trPr")
        height = trpr.find(W + "trHeight") if trpr is not None else None
        cells = []
        for tc in tr.findall(W + "tc"):
            tcpr = tc.find(W + "tcPr")
            vmerge = tcpr.find(W + "vMerge") if tcpr is not None else None
            cells.append((width_of(tcpr, W + "tcW"), val(tcpr, W + "gridSpan"),
                          None if vmerge is None else (vmerge.get(W + "val") or "continue")))
        rows.append(((height.get(W + "val"), height.get(W + "hRule")) if height is not None else None,
                     props_check_flag(trpr, "tblHeader"), props_check_flag(trpr, "cantSplit"), cells))
    return ([c.get(W + "w") for c in tbl.findall(W + "tblGrid/" + W + "gridCol")], width_of(pr, W + "tblW"),
            val(pr, W + "tblLayout", "type"), rows)


def props_check_flag(element, child):
    found = element.find(W + child) if element is not None else None
    if found is None:
        return None
    return found.get(W + "val") not in ("0", "false", "off")


def read(node):
    pr = node.child("GettblPrBuilder")
    grid = node.child("GettblGridBuilder")
    layout = pr.child("GettblLayoutBuilder") if pr else None
    rows = []
    for g, tr in node.children:
        if g != "GettrBuilder":
            continue
        trpr = tr.child("GettrPrBuilder")
        height = trpr.child("GettrHeightBuilder") if trpr else None
        cells = []
        for g2, tc in tr.children:
            if g2 != "GettcBuilder":
                continue
            tcpr = tc.child("GettcPrBuilder")
            cells.append((node_width(tcpr, "GettcWBuilder"), tcpr.value("Set_gridSpan_Leaf") if tcpr else None,
                          tcpr.value("Set_vMerge_Leaf") if tcpr else None))
        flag = (lambda leaf: None if not trpr or trpr.value("Set_%s_Leaf" % leaf) is None
                else trpr.value("Set_%s_Leaf" % leaf) == "1")
        rows.append(((height.value("set_val_Attribute"), height.value("set_hRule_Attribute")) if height else None,
                     flag("tblHeader"), flag("cantSplit"), cells))
    return ([n.value("set_w_Attribute") for g, n in grid.children if g == "GetgridColBuilder"] if grid else [],
            node_width(pr, "GettblWBuilder"), layout.value("set_type_Attribute") if layout else None, rows)


def main(argv):
    zvtools.require_tool("python3-docx")
    zvtools.require_tool("python3-lxml")
    import docx
    from lxml import etree
    zelvane, package = argv[1], argv[2]
    p = subprocess.run([zelvane, "wml-dump", package, "word/document.xml"], capture_output=True, text=True)
    if p.returncode != 0:
        print("wml-dump: " + p.stderr.strip())
        return 1
    nodes = [n for g, n in story_check.walk(props_check.parse_journal(p.stdout)) if g == "GettblBuilder"]
    with zipfile.ZipFile(package) as z:
        part = etree.fromstring(z.read("word/document.xml"))
    tables = list(part.iter(W + "tbl"))
    problems = []
    if len(tables) != len(nodes):
        problems.append("%d tables, %d read" % (len(tables), len(nodes)))
    for i, (tbl, node) in enumerate(zip(tables, nodes)):
        want, got = expected(tbl), read(node)
        if want != got:
            problems.append("table %d: lxml %r, journal %r" % (i, want, got))
    top = [n for g, n in props_check.parse_journal(p.stdout).child("GetdocumentBuilder").child(
        "GetbodyBuilder").children if g == "GettblBuilder"]
    for i, (table, node) in enumerate(zip(docx.Document(package).tables, top)):
        cols = [n for g, n in node.child("GettblGridBuilder").children if g == "GetgridColBuilder"]
        spans = [[int(tc.grid_span) for tc in row._tr.tc_lst] for row in table.rows]
        read_spans = [[int(tc.child("GettcPrBuilder").value("Set_gridSpan_Leaf") or 1)
                       if tc.child("GettcPrBuilder") else 1 for g2, tc in tr.children if g2 == "GettcBuilder"]
                      for g, tr in node.children if g == "GettrBuilder"]
        if len(table.columns) != len(cols) or spans != read_spans:
            problems.append("table %d: python-docx %d columns %r, journal %d %r"
                            % (i, len(table.columns), spans, len(cols), read_spans))
    for p in problems:
        print(p)
    print("tables_check: %d tables, %d problems" % (len(nodes), len(problems)))
    return 1 if problems or not nodes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
