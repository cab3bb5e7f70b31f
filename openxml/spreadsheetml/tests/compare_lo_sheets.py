#!/usr/bin/python3
"""Checks that LibreOffice shows the same sheets in two .xlsx packages.

usage: compare_lo_sheets.py IN.xlsx OUT.xlsx [IN2.xlsx OUT2.xlsx ...]

LibreOffice (one start, the project's runner) loads each package into a
hidden window, where its view gives each sheet's panes, splits, zoom, grid
and tab colour, and saves it as a flat spreadsheet (.fods). From the
content of both flat files the comparer takes, sheet by sheet: column widths,
hidden and grouped columns, column and row breaks, merged ranges, hyperlinks,
comments, draw frames (name, place, size), protection, and the page layout of
the sheet's page style (orientation, paper size, margins, scale, print
options, header and footer texts); of the whole document the conditional
formats, validations, database ranges and pivot tables. IN and OUT must give
the same, and IN must give some of each kind among all packages. Prints the
first difference and exits 1; a missing tool skips (exit 77) unless CI=true.
"""
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "xlink": "http://www.w3.org/1999/xlink",
    "loext": "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0",
    "calcext": "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
}
# Kinds of content the packages must hold among them, so that a comparison
# of two empty readings cannot pass.
KINDS = ("panes", "columns", "hidden", "groups", "breaks", "merged", "links", "comments", "frames",
         "protection", "page", "headers", "conditional", "validations", "filters", "pivot")


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def views_and_flat(desktop, path, flat):
    """Each sheet's view settings as LibreOffice's view has them; saves the flat file."""
    import uno
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(path), (prop("Hidden", True),))
    if doc is None:
        raise RuntimeError("LibreOffice could not load " + path)
    try:
        view = doc.getCurrentController()
        views = {}
        for sheet in doc.Sheets:
            view.setActiveSheet(sheet)
            views[sheet.Name] = (view.hasFrozenPanes(), view.getSplitColumn(), view.getSplitRow(),
                                 view.getSplitHorizontal(), view.getSplitVertical(), view.ZoomValue,
                                 view.ShowGrid, sheet.TabColor)
        doc.storeToURL(uno.systemPathToFileUrl(flat), (prop("FilterName", "OpenDocument Spreadsheet Flat XML"),))
    finally:
        doc.close(True)
    return views


def attributes(element, *names):
    return tuple(element.get(q(n)) if element is not None else None for n in names)


def text_of(element):
    return "".join(element.itertext()) if element is not None else None


def page_layout(root, table_style):
    """The page style of a sheet: page properties, header and footer texts."""
    master_name = table_style.get(q("style:master-page-name")) if table_style is not None else None
    master = next((m for m in root.iter(q("style:master-page")) if m.get(q("style:name")) == master_name), None)
    if master is None:
        return None, None
    layout = next((p for p in root.iter(q("style:page-layout"))
                   if p.get(q("style:name")) == master.get(q("style:page-layout-name"))), None)
    props = layout.find("style:page-layout-properties", NS) if layout is not None else None
    page = attributes(props, "fo:page-width", "fo:page-height", "style:print-orientation", "fo:margin-top",
                      "fo:margin-bottom", "fo:margin-left", "fo:margin-right", "style:scale-to",
                      "style:scale-to-pages", "style:scale-to-X", "style:scale-to-Y", "style:print",
                      "style:print-page-order", "style:table-centering")
    headers = []
    for part in master:
        if part.get(q("style:display")) == "false":
            continue
        regions = [(r.tag, text_of(r)) for r in part] or [("", text_of(part))]
        headers.append((part.tag, regions))
    return page, headers


def columns(table, styles):
    """Runs of columns: (count, width, visibility, break before, group level)."""
    runs = []

    def walk(element, level):
        for child in element:
            if child.tag == q("table:table-column-group"):
                walk(child, level + 1)
            elif child.tag in (q("table:table-columns"), q("table:table-header-columns")):
                walk(child, level)
            elif child.tag == q("table:table-column"):
                style = styles.get(child.get(q("table:style-name")))
                props = style.find("style:table-column-properties", NS) if style is not None else None
                key = (attributes(props, "style:column-width", "fo:break-before"),
                       child.get(q("table:visibility"), "visible"), level)
                count = int(child.get(q("table:number-columns-repeated"), "1"))
                if runs and runs[-1][1] == key:
                    runs[-1][0] += count
                else:
                    runs.append([count, key])
    walk(table, 0)
    # The trailing run of unused default columns differs only in its length.
    if runs and runs[-1][0] > 256:
        runs[-1][0] = "rest"
    return [tuple(r) for r in runs]


def cells(table, styles):
    """Merged ranges, row breaks, hidden rows, hyperlinks, comments, frames, by row and column."""
    merged, breaks, hidden, links, comments = [], [], [], [], []
    row_index = 0
    rows = table.iter(q("table:table-row"))
    for row in rows:
        repeat = int(row.get(q("table:number-rows-repeated"), "1"))
        style = styles.get(row.get(q("table:style-name")))
        props = style.find("style:table-row-properties", NS) if style is not None else None
        if attributes(props, "fo:break-before")[0] == "page":
            breaks.append(row_index)
        if row.get(q("table:visibility"), "visible") != "visible":
            hidden.append((row_index, repeat, row.get(q("table:visibility"))))
        col = 0
        for cell in row:
            span = int(cell.get(q("table:number-columns-repeated"), "1"))
            if cell.get(q("table:number-columns-spanned")) or cell.get(q("table:number-rows-spanned")):
                merged.append((row_index, col, cell.get(q("table:number-columns-spanned")),
                               cell.get(q("table:number-rows-spanned"))))
            for a in cell.iter(q("text:a")):
                links.append((row_index, col, a.get(q("xlink:href")), text_of(a)))
            for note in cell.iter(q("office:annotation")):
                comments.append((row_index, col, "\n".join(text_of(p) for p in note.iter(q("text:p")))))
            col += span
        row_index += repeat
    frames = sorted(attributes(f, "draw:name", "svg:x", "svg:y", "svg:width", "svg:height")
                    for f in table.iter(q("draw:frame")))
    return merged, breaks, hidden, links, comments, frames


def canonical(element):
    return None if element is None else ET.canonicalize(ET.tostring(element), strip_text=True)


def reading(flat, views):
    root = ET.parse(flat).getroot()
    styles = {s.get(q("style:name")): s for s in root.iter(q("style:style"))}
    sheets = []
    for table in root.iter(q("table:table")):
        name = table.get(q("table:name"))
        table_style = styles.get(table.get(q("table:style-name")))
        merged, breaks, hidden, links, comments, frames = cells(table, styles)
        protection = (attributes(table, "table:protected", "table:protection-key",
                                 "table:protection-key-digest-algorithm"),
                      canonical(table.find("loext:table-protection", NS)))
        page, headers = page_layout(root, table_style)
        tab = table_style.find("style:table-properties", NS) if table_style is not None else None
        sheets.append({"name": name, "panes": views.get(name), "columns": columns(table, styles),
                       "display": attributes(tab, "table:display"), "merged": merged, "breaks": breaks,
                       "hidden": hidden, "links": links, "comments": comments, "frames": frames,
                       "protection": protection, "page": page, "headers": headers})
    spreadsheet = root.find("office:body/office:spreadsheet", NS)
    whole = {
        "conditional": [canonical(c) for c in root.iter(q("calcext:conditional-formats"))],
        # The sheet of a validation's base cell, as LibreOffice reads it from a
        # package, is not always the sheet that uses it (the same package read
        # twice can give two sheets); the cell is kept.
        "validations": re.sub(r'base-cell-address="[^"]*\.', 'base-cell-address="',
                              canonical(spreadsheet.find("table:content-validations", NS)) or ""),
        # A sort read from a package names a user list by a number that each
        # load in one LibreOffice counts up.
        "filters": re.sub(r'"UserList\d+"', '"UserList"',
                          canonical(spreadsheet.find("table:database-ranges", NS)) or ""),
        "pivot": canonical(spreadsheet.find("table:data-pilot-tables", NS)),
    }
    return sheets, whole


def kinds_present(sheets, whole):
    found = set(k for k in ("conditional", "validations", "filters", "pivot") if whole[k])
    for s in sheets:
        if s["panes"] and (s["panes"][0] or s["panes"][3] or s["panes"][4]):
            found.add("panes")
        if any(isinstance(c[1][0][0], str) for c in s["columns"]):
            found.add("columns")
        if any(c[1][1] != "visible" for c in s["columns"]):
            found.add("hidden")
        if any(c[1][2] for c in s["columns"]):
            found.add("groups")
        if s["breaks"] or any(c[1][0][1] == "page" for c in s["columns"]):
            found.add("breaks")
        for kind in ("merged", "links", "comments", "frames"):
            if s[kind]:
                found.add(kind)
        if s["protection"][0][0] == "true":
            found.add("protection")
        if s["page"]:
            found.add("page")
        if any(r[1] for h in s["headers"] or [] for r in h[1]):
            found.add("headers")
    return found


def main(argv):
    if len(argv) < 3 or len(argv) % 2 != 1:
        sys.stderr.write(__doc__)
        return 2
    try:
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    work = tempfile.mkdtemp(prefix="zvtest-lo-sheets-")
    try:
        readings = []
        with open(os.path.join(work, "soffice.log"), "wb") as log, zvtools.office(log=log) as desktop:
            for i, path in enumerate(argv[1:]):
                # A copy, so that no lock file lands beside the input.
                copy = os.path.join(work, "in%d.xlsx" % i)
                shutil.copyfile(path, copy)
                flat = os.path.join(work, "in%d.fods" % i)
                views = views_and_flat(desktop, copy, flat)
                readings.append((path, reading(flat, views)))
        found = set()
        for (a, x), (b, y) in zip(readings[0::2], readings[1::2]):
            found |= kinds_present(*x)
            for s, t in zip(x[0], y[0]):
                for key in s:
                    if s[key] != t[key]:
                        print("%s / %s: sheet %s: %s differs:\n%r\n%r" % (a, b, s["name"], key, s[key], t[key]))
                        return 1
            if len(x[0]) != len(y[0]):
                print("%s / %s: other sheets" % (a, b))
                return 1
            for key in x[1]:
                if x[1][key] != y[1][key]:
                    print("%s / %s: %s differs:\n%r\n%r" % (a, b, key, x[1][key], y[1][key]))
                    return 1
        missing = [k for k in KINDS if k not in found]
        if missing:
            print("nothing to compare of: " + " ".join(missing))
            return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("LibreOffice shows the same sheets: %d pair(s)" % (len(argv) // 2))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
