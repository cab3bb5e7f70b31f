#!/usr/bin/python3
"""Lists what LibreOffice shows of each sheet's merged cells and page layout,
from its flat ODF (.fods) conversion of a workbook: lo_page_layout.py FODS.
One line each, per sheet in order:
  sheet NAME
  merge A1:B2                  each merged area, by its top-left cell
  break row N | break column N each manual page break (the first row or
                               column of the new page, 1-based)
  page KEY VALUE               margins (cm, two decimals), orientation,
                               scale, fit, centring, printed grid and headers
  header TEXT | footer TEXT    the texts shown, regions joined by "|"
  link A1 TARGET TEXT          each hyperlink of a cell, its target and text
  format A1 KEY=VALUE...       a cell's fill, font colour, weight and style and
                               lines that are not the defaults, its named
                               style's and its own together
  protect KEY=VALUE...         the sheet's protection: LibreOffice's digest of
                               its password and the digest's algorithms (the
                               short names), then what the protected sheet
                               allows
"""
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "xlink": "http://www.w3.org/1999/xlink",
    "loext": "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def column_name(n):
    s = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def centimetres(value):
    m = re.match(r"([-0-9.]+)(cm|mm|in|pt)?$", value or "")
    if not m:
        return value
    v = float(m.group(1))
    v *= {"cm": 1, "mm": 0.1, "in": 2.54, "pt": 2.54 / 72, None: 1}[m.group(2)]
    return "%.2f" % v


def text_of(element):
    if element is None:
        return None
    parts = []
    regions = [element.find("style:region-left", NS), element.find("style:region-center", NS),
               element.find("style:region-right", NS)]
    if any(r is not None for r in regions):
        for r in regions:
            parts.append("" if r is None else " ".join("".join(p.itertext()) for p in r.iter(q("text", "p"))))
        return "|".join(parts)
    return "|" + " ".join("".join(p.itertext()) for p in element.iter(q("text", "p"))) + "|"


# The properties "format" lines show, and the values that are no format.
FORMAT_KEYS = (("table-cell-properties", "fo", "background-color", "transparent"),
               ("table-cell-properties", "fo", "border", "none"),
               ("table-cell-properties", "fo", "border-top", "none"),
               ("table-cell-properties", "fo", "border-bottom", "none"),
               ("table-cell-properties", "fo", "border-left", "none"),
               ("table-cell-properties", "fo", "border-right", "none"),
               ("text-properties", "fo", "color", None),
               ("text-properties", "fo", "font-weight", "normal"),
               ("text-properties", "fo", "font-style", "normal"))


def cell_format(styles, name):
    """KEY=VALUE of a cell style and the styles it derives from."""
    chain = []
    style = styles.get(("table-cell", name))
    while style is not None and len(chain) < 10:
        chain.insert(0, style)
        style = styles.get(("table-cell", style.get(q("style", "parent-style-name"))))
    values = {}
    for style in chain:
        for element, prefix, key, _ in FORMAT_KEYS:
            props = style.find("style:" + element, NS)
            if props is not None and props.get(q(prefix, key)) is not None:
                values[key] = props.get(q(prefix, key))
    return " ".join("%s=%s" % (key, values[key]) for _, _, key, default in FORMAT_KEYS
                    if key in values and values[key] != default)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    styles = {}
    for style in root.iter(q("style", "style")):
        styles[(style.get(q("style", "family")), style.get(q("style", "name")))] = style
    layouts = {p.get(q("style", "name")): p for p in root.iter(q("style", "page-layout"))}
    masters = {m.get(q("style", "name")): m for m in root.iter(q("style", "master-page"))}
    sheet = root.find("office:body/office:spreadsheet", NS)
    for table in sheet.findall("table:table", NS):
        print("sheet", table.get(q("table", "name")))
        if table.get(q("table", "protected")) == "true":
            facts = ["key=%s" % table.get(q("table", "protection-key"))]
            for key in (q("table", "protection-key-digest-algorithm"),
                        q("loext", "protection-key-digest-algorithm-2")):
                if table.get(key):
                    facts.append("digest=%s" % re.split(r"[/#]", table.get(key))[-1])
            allowed = table.find("loext:table-protection", NS)
            if allowed is not None:
                facts += sorted("%s=%s" % (k.split("}")[1], v) for k, v in allowed.attrib.items())
            print("protect", " ".join(facts))
        # Each column's default cell style, the style of its cells without one.
        defaults = []
        for c in table.iter(q("table", "table-column")):
            n = int(c.get(q("table", "number-columns-repeated"), "1"))
            defaults += [c.get(q("table", "default-cell-style-name"))] * min(n, 1024 - len(defaults))
        row = 0
        formats = []  # listed after the rows and columns
        for r in table.iter(q("table", "table-row")):
            repeat = int(r.get(q("table", "number-rows-repeated"), "1"))
            rs = styles.get(("table-row", r.get(q("table", "style-name"))))
            props = rs.find("style:table-row-properties", NS) if rs is not None else None
            if props is not None and props.get(q("fo", "break-before")) == "page":
                print("break row", row + 1)
            col = 0
            for c in r:
                if c.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                    continue
                span_c = int(c.get(q("table", "number-columns-spanned"), "1"))
                span_r = int(c.get(q("table", "number-rows-spanned"), "1"))
                if c.tag == q("table", "table-cell") and (span_c > 1 or span_r > 1):
                    print("merge %s%d:%s%d" % (column_name(col), row + 1, column_name(col + span_c - 1),
                                               row + span_r))
                name = c.get(q("table", "style-name")) or (defaults[col] if col < len(defaults) else None)
                shown = cell_format(styles, name)
                if shown and c.tag == q("table", "table-cell") and (len(c) or c.get(q("office", "value-type"))):
                    formats.append("format %s%d %s" % (column_name(col), row + 1, shown))
                for a in c.iter(q("text", "a")):
                    print("link %s%d %s %s" % (column_name(col), row + 1, a.get(q("xlink", "href")),
                                               "".join(a.itertext())))
                col += int(c.get(q("table", "number-columns-repeated"), "1"))
            row += repeat
            if row > 70000:
                break
        col = 0
        for c in table.iter(q("table", "table-column")):
            cs = styles.get(("table-column", c.get(q("table", "style-name"))))
            props = cs.find("style:table-column-properties", NS) if cs is not None else None
            if props is not None and props.get(q("fo", "break-before")) == "page":
                print("break column", col + 1)
            col += int(c.get(q("table", "number-columns-repeated"), "1"))
        for line in formats:
            print(line)
        ts = styles.get(("table", table.get(q("table", "style-name"))))
        master = masters.get(ts.get(q("style", "master-page-name")) if ts is not None else None)
        if master is None:
            continue
        layout = layouts.get(master.get(q("style", "page-layout-name")))
        props = layout.find("style:page-layout-properties", NS) if layout is not None else None
        if props is not None:
            for key in ("margin-top", "margin-bottom", "margin-left", "margin-right"):
                print("page", key, centimetres(props.get(q("fo", key))))
            for key in ("print-orientation", "scale-to", "scale-to-X", "scale-to-Y", "table-centering",
                        "print", "first-page-number"):
                value = props.get(q("style", key))
                if value is not None:
                    print("page", key, value)
        for kind in ("header", "footer"):
            element = master.find("style:" + kind, NS)
            if element is not None and element.get(q("style", "display")) != "false":
                print(kind, text_of(element))


if __name__ == "__main__":
    main()
