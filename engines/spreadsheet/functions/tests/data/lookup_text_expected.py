#!/usr/bin/python3
"""Makes lookup_text.tsv from LibreOffice's calculation of lookup_text.fods (run once; the result
is committed):

    /usr/bin/python3 lookup_text_expected.py

The file lists the input block ("cell", name, kind, value) and then each case: "case", the
engine's formula text, the kind of LibreOffice's result (n number, s text, b boolean, e error)
and its value (an error's text; "*" for LibreOffice's own Err:5xx codes, which match any
error). A case where the engine differs by design is "ours", the formula, the engine's result
as the tests write it, and the reason.
"""
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, HERE)
import zvtools  # noqa: E402
from make_lookup_text import CASES, INPUT  # noqa: E402

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "calcext": "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
}


def attr(element, ns, name):
    return element.get("{%s}%s" % (NS[ns], name))


def column_z(row):
    """The cell in column Z of a table row, or None."""
    col = 0
    for cell in row:
        repeat = int(attr(cell, "table", "number-columns-repeated") or "1")
        if col <= 25 < col + repeat:
            return cell
        col += repeat
    return None


def result(cell):
    kind = attr(cell, "calcext", "value-type") or attr(cell, "office", "value-type")
    shown = "\n".join("".join(p.itertext()) for p in cell.findall("text:p", NS))
    if kind == "error":
        shown = shown.strip()
        return "e", "*" if shown.startswith("Err:") else shown
    if kind == "float":
        return "n", attr(cell, "office", "value")
    if kind == "boolean":
        return "b", "TRUE" if attr(cell, "office", "boolean-value") == "true" else "FALSE"
    return "s", attr(cell, "office", "string-value") if attr(cell, "office", "string-value") is not None else shown


def main():
    out = tempfile.mkdtemp(prefix="zv-lookup-")
    try:
        made = zvtools.convert(os.path.join(HERE, "lookup_text.fods"), "fods", out)
        tree = ET.parse(made)
    finally:
        shutil.rmtree(out, ignore_errors=True)
    rows = tree.getroot().findall(".//table:table[@table:name='Data']/table:table-row", NS)
    results = []
    for row in rows:
        repeat = int(attr(row, "table", "number-rows-repeated") or "1")
        cell = column_z(row)
        for _ in range(repeat):
            results.append(result(cell) if cell is not None and attr(cell, "table", "formula") else None)
    with open(os.path.join(HERE, "lookup_text.tsv"), "w", encoding="utf-8") as f:
        for name, kind, value in INPUT:
            f.write("cell\t%s\t%s\t%s\n" % (name, kind, value))
        for i, (text, ours) in enumerate(CASES):
            if ours:
                f.write("ours\t%s\t%s\t%s\n" % (text, ours[0], ours[1]))
            else:
                kind, value = results[i]
                f.write("case\t%s\t%s\t%s\n" % (text, kind, value))


if __name__ == "__main__":
    sys.exit(main())
