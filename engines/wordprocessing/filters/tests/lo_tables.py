#!/usr/bin/python3
"""The tables LibreOffice reads from a .doc (python3-uno, a headless soffice
with a private profile), in text order:

    lo_tables.py OUTDIR IN.doc...

OUTDIR/IN.tables (the input's name without its extension) gets "== main", then one line per table row of the main text, then
"== headers" and the same for the header and footer texts of the page
styles in use. A row's line is
    T LEVEL CELLS|TEXT|TEXT...
with LEVEL 1 for an outermost table, CELLS the number of cells of the row
and each cell's own paragraphs joined by "/" (the text of a table nested in
the cell left out). The rows of a table nested in a cell follow the line of
the row holding it. Cells are taken from the cell names (a row's cells share
their row number); a cell merged into the one above it is not listed (a Word
file keeps it as a cell of its own). Every input is read in one start of
LibreOffice. Exits 0 when LibreOffice read every file.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "storage", "tests"))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402


def row_number(name):
    m = re.match(r"[A-Za-z]+(\d+)", name)
    return int(m.group(1)) if m else 0


def column_key(name):
    letters = re.match(r"[A-Za-z]+", name).group(0)
    value = 0
    for c in letters:
        value = value * 52 + (ord(c) - (ord("A") if c.isupper() else ord("a") - 26)) + 1
    return value


def walk(text, level, lines):
    """Rows of the tables directly in text, and of the tables nested in them."""
    enum = text.createEnumeration()
    while enum.hasMoreElements():
        element = enum.nextElement()
        if element.supportsService("com.sun.star.text.TextTable"):
            table(element, level, lines)


def table(t, level, lines):
    rows = {}
    for name in t.getCellNames():
        if "." in name:
            continue
        rows.setdefault(row_number(name), []).append(name)
    for number in sorted(rows):
        names = sorted(rows[number], key=column_key)
        texts = []
        for name in names:
            cell = t.getCellByName(name)
            own = []
            enum = cell.getText().createEnumeration()
            while enum.hasMoreElements():
                element = enum.nextElement()
                if element.supportsService("com.sun.star.text.Paragraph"):
                    own.append(element.getString())
            texts.append("/".join(own))
        lines.append("T %d %d|%s" % (level, len(names), "|".join(texts)))
        for name in names:
            walk(t.getCellByName(name).getText(), level + 1, lines)


def read(desktop, src):
    lines = []
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(src)), (lo.prop("Hidden", True),))
    if doc is None:
        raise RuntimeError("LibreOffice could not read " + src)
    try:
        lines.append("== main")
        walk(doc.getText(), 1, lines)
        lines.append("== headers")
        styles = doc.getStyleFamilies().getByName("PageStyles")
        used = set()
        enum = doc.getText().createEnumeration()
        while enum.hasMoreElements():
            element = enum.nextElement()
            try:
                name = element.getPropertyValue("PageStyleName")
                if name:
                    used.add(name)
            except Exception:
                pass
        for name in sorted(used):
            style = styles.getByName(name)
            for on, prop in (("HeaderIsOn", "HeaderText"), ("FooterIsOn", "FooterText")):
                if style.getPropertyValue(on):
                    walk(style.getPropertyValue(prop), 1, lines)
    finally:
        doc.close(True)
    return lines


def main():
    outdir, sources = sys.argv[1], sys.argv[2:]
    with lo.office("zvtest-lo-profile-") as desktop:
        for src in sources:
            lines = read(desktop, src)
            name = os.path.splitext(os.path.basename(src))[0]
            with open(os.path.join(outdir, name + ".tables"), "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    zvtools.run_main(main)
