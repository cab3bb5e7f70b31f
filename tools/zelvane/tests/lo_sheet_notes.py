#!/usr/bin/python3
"""Lists what LibreOffice shows of each sheet's notes, validity checks,
conditional formats and filtered ranges, from its flat ODF (.fods)
conversion of a workbook: lo_sheet_notes.py FODS. One line each, per sheet
in order:
  sheet NAME
  note A1 shown|hidden AUTHOR: TEXT        lines of the text joined by "/"
  valid A1:A3 CONDITION [blank] [list N] [prompt TITLE: TEXT] [error KIND TITLE: TEXT]
                                           each check over the areas that have it
  filtered rows 3 5                        the rows a filter hides
  format RANGES                            each conditional format, then its rules:
    if CONDITION at BASE: PROPERTIES       the font colour, weight and style and the
                                           background of the style it applies
and once for the workbook:
  filter RANGE buttons                     each database range with filter buttons,
    KIND ATTRIBUTE=VALUE...                then what its filter holds, in order
"""
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lo_page_layout import column_name  # noqa: E402

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "dc": "http://purl.org/dc/elements/1.1/",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "calcext": "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def paragraphs(element):
    return "/".join("".join(p.itertext()) for p in element.findall("text:p", NS))


def message(element, kind):
    if element is None or element.get(q("table", "display")) == "false":
        return ""
    head = kind
    if kind == "error":
        head += " " + element.get(q("table", "message-type"), "stop")
    return " %s %s: %s" % (head, element.get(q("table", "title"), ""), paragraphs(element))


def local(tag):
    return tag.rsplit("}", 1)[-1]


def style_properties(root, name):
    """What a cell style sets of the font and the background, by its name or
    the name it shows; a normal weight or style counts as unset, as over a
    plain cell it is."""
    for style in root.iter(q("style", "style")):
        if name not in (style.get(q("style", "name")), style.get(q("style", "display-name"))):
            continue
        out = []
        for kind, attrs in (("text-properties", ("color", "font-weight", "font-style")),
                            ("table-cell-properties", ("background-color",))):
            props = style.find("style:" + kind, NS)
            for a in attrs:
                value = None if props is None else props.get(q("fo", a))
                if value is not None and value != "normal":
                    out.append("%s=%s" % (a, value))
        return " ".join(out)
    return "no style " + str(name)


def areas(cells):
    """The cells of a check as column runs of rows: A1:A3 B2."""
    out = []
    for col in sorted({c for _, c in cells}):
        rows = sorted(r for r, c2 in cells if c2 == col)
        start = prev = rows[0]
        for r in rows[1:] + [None]:
            if r is not None and r == prev + 1:
                prev = r
                continue
            name = "%s%d" % (column_name(col), start + 1)
            out.append(name if prev == start else "%s:%s%d" % (name, column_name(col), prev + 1))
            if r is not None:
                start = prev = r
    return " ".join(out)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    checks = {}
    for v in root.iter(q("table", "content-validation")):
        line = v.get(q("table", "condition"), "")
        if v.get(q("table", "allow-empty-cell")) != "false":
            line += " blank"
        if v.get(q("table", "display-list")) not in (None, "unsorted"):
            line += " list " + v.get(q("table", "display-list"))
        line += message(v.find("table:help-message", NS), "prompt")
        line += message(v.find("table:error-message", NS), "error")
        checks[v.get(q("table", "name"))] = line
    sheet = root.find("office:body/office:spreadsheet", NS)
    for table in sheet.findall("table:table", NS):
        print("sheet", table.get(q("table", "name")))
        checked = {}
        filtered = []
        row = 0
        for r in table.iter(q("table", "table-row")):
            repeat = min(int(r.get(q("table", "number-rows-repeated"), "1")), 100)
            if r.get(q("table", "visibility")) == "filter":
                filtered += range(row + 1, row + repeat + 1)
            for k in range(repeat):
                col = 0
                for c in r:
                    if c.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                        continue
                    span = min(int(c.get(q("table", "number-columns-repeated"), "1")), 100)
                    name = c.get(q("table", "content-validation-name"))
                    for j in range(span):
                        if name in checks:
                            checked.setdefault(checks[name], set()).add((row + k, col + j))
                    a = c.find("office:annotation", NS)
                    if a is not None and k == 0:
                        creator = a.find("dc:creator", NS)
                        print("note %s%d %s %s: %s" % (
                            column_name(col), row + 1,
                            "shown" if a.get(q("office", "display")) == "true" else "hidden",
                            "" if creator is None else "".join(creator.itertext()), paragraphs(a)))
                    col += span
            row += repeat
            if row > 70000:
                break
        for line in sorted(checked, key=lambda l: sorted(checked[l])[0][::-1]):
            print("valid", areas(checked[line]), line)
        if filtered:
            print("filtered rows", " ".join(str(r) for r in filtered))
        for f in table.iter(q("calcext", "conditional-format")):
            print("format", f.get(q("calcext", "target-range-address")))
            for c in f:
                if c.tag != q("calcext", "condition"):
                    print("  " + local(c.tag))
                    continue
                print("  if %s at %s: %s" % (c.get(q("calcext", "value")), c.get(q("calcext", "base-cell-address")),
                                             style_properties(root, c.get(q("calcext", "apply-style-name")))))
    for d in root.iter(q("table", "database-range")):
        if d.get(q("table", "display-filter-buttons")) == "true":
            print("filter", d.get(q("table", "target-range-address")), "buttons")
            for f in d.findall("table:filter", NS):
                for e in f.iter():
                    if e is f:
                        continue
                    print("  " + local(e.tag), " ".join(
                        "%s=%s" % (local(k), v) for k, v in sorted(e.attrib.items())))


if __name__ == "__main__":
    main()
