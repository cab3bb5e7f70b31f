#!/usr/bin/python3
"""Compares the tables of two .docx packages (IN and the OUT a save wrote),
or a package's tables with the docx-open listing of it.

usage: table_check.py docx IN OUT
       table_check.py listing LISTING PACKAGE
       table_check.py uno IN OUT
       table_check.py facts FILE

docx: python3-docx reads the same tables from both: their count, each
row (rows inside content controls and custom-XML elements too) with its cells (w:tc elements, those inside
such wrappers too), each cell's text, and the tables nested in
cells, to any depth.
listing: the rows of the "T LEVEL START LENGTH cells=N" lines, in order,
are the rows python3-docx walks in document order (a nested table's rows
after the row holding it), with the same level and number of cells.
uno: LibreOffice (the project's runner) reads the same from both: per text
table (in the order of their texts) its rows and cells, each cell's text, each row's column separators
(as fractions of the table's width, within 1/8000) and height and automatic height, each cell's background
colour, its row span and its four borders' widths (within an eighth of a
point).

facts: the facts uno compares and each table's own background and
horizontal orientation, as LibreOffice reads them from FILE, one line each (separators as fractions to 3 places, heights and border widths
in hundredths of a millimetre).

Prints one line per difference; exit status 0 when there is none, 1 else.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def docx_tables(path):
    """(path, fact) pairs: rows, cells, texts and nested tables."""
    import docx
    from docx.table import Table
    d = docx.Document(path)
    facts = []

    def table_rows(tbl):
        """The rows of a table, those inside content controls and custom
        XML around rows too."""
        out = []
        for child in tbl:
            if child.tag == W + "tr":
                out.append(child)
            elif child.tag in (W + "sdt", W + "customXml"):
                content = child.find(W + "sdtContent")
                out.extend(table_rows(content if content is not None else child))
        return out

    def row_cells(tr):
        """The cells of a row, those inside content controls and custom
        XML around cells too."""
        out = []
        for child in tr:
            if child.tag == W + "tc":
                out.append(child)
            elif child.tag in (W + "sdt", W + "customXml"):
                content = child.find(W + "sdtContent")
                out.extend(row_cells(content if content is not None else child))
        return out

    def walk(table, where, level, rows):
        for r, tr in enumerate(table_rows(table._tbl)):
            tcs = row_cells(tr)
            rows.append((level, len(tcs)))
            facts.append("%s/r%d cells=%d" % (where, r, len(tcs)))
            for c, tc in enumerate(tcs):
                text = "\n".join("".join(t.text or "" for t in p.iter(W + "t")) for p in tc.findall(W + "p"))
                facts.append("%s/r%d/c%d %r" % (where, r, c, text))
                for n, inner in enumerate(tc.findall(W + "tbl")):
                    walk(Table(inner, None), "%s/r%d/c%d/t%d" % (where, r, c, n), level + 1, rows)

    rows = []
    for n, t in enumerate(d.tables):
        walk(t, "t%d" % n, 1, rows)
    facts.insert(0, "tables=%d" % len(d.tables))
    return facts, rows


def compare(a, b, problems):
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else None
        y = b[i] if i < len(b) else None
        if x != y:
            problems.append("%s | %s" % (x, y))


def listing_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("T "):
                parts = line.split()
                rows.append((int(parts[1]), int(parts[4].split("=")[1])))
    return rows


def uno_facts(doc, whole=False):
    """Each table's facts, tables in the order of their cells' texts (the
    order LibreOffice lists them in differs between formats); with whole
    also each table's own background colour and horizontal orientation."""
    tables = doc.TextTables
    ordered = sorted((tables.getByIndex(i) for i in range(tables.Count)),
                     key=lambda t: [t.getCellByName(c).getString() for c in t.CellNames])
    facts = []
    for n, t in enumerate(ordered):
        relative = t.TableColumnRelativeSum or 1
        rows = t.Rows
        facts.append(("t%d rows=%d" % (n, rows.Count), None))
        if whole:
            facts.append(("t%d back=%06X orient=%d" % (n, t.BackColor & 0xFFFFFF, t.HoriOrient), None))
        for r in range(rows.Count):
            row = rows.getByIndex(r)
            # As fractions of the table's width (a relative table's width
            # is not its size on the page): within 1 twip of 8,000.
            seps = [s.Position / relative for s in row.TableColumnSeparators or ()]
            facts.append(("t%d/r%d separators" % (n, r), ("near", seps, 1 / 8000)))
            facts.append(("t%d/r%d height auto=%s" % (n, r, row.IsAutoHeight), ("near", [row.Height], 1.8)))
        for name in t.CellNames:
            cell = t.getCellByName(name)
            facts.append(("t%d/%s %r back=%06X span=%d" % (n, name, cell.getString(), cell.BackColor & 0xFFFFFF,
                                                            cell.RowSpan), None))
            widths = []
            for side in ("TopBorder", "BottomBorder", "LeftBorder", "RightBorder"):
                b = getattr(cell, side)
                widths.append(b.OuterLineWidth + b.InnerLineWidth + b.LineDistance)
            facts.append(("t%d/%s borders" % (n, name), ("near", widths, 4.5)))
    return facts


def compare_uno(a, b, problems):
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else None
        y = b[i] if i < len(b) else None
        if x is None or y is None or x[0] != y[0]:
            problems.append("%s | %s" % (x and x[0], y and y[0]))
            continue
        if x[1] is not None:
            _, va, tol = x[1]
            _, vb, _ = y[1]
            if len(va) != len(vb) or any(abs(p - q) > tol for p, q in zip(va, vb)):
                problems.append("%s: %s | %s" % (x[0], [round(v, 4) for v in va], [round(v, 4) for v in vb]))


def main():
    mode = sys.argv[1]
    problems = []
    if mode == "docx":
        compare(docx_tables(sys.argv[2])[0], docx_tables(sys.argv[3])[0], problems)
    elif mode == "listing":
        compare(listing_rows(sys.argv[2]), docx_tables(sys.argv[3])[1], problems)
    elif mode == "uno":
        zvtools.require_tool("soffice")
        facts = [uno_facts(doc) for _, doc in zvtools.each_document(sys.argv[2:4])]
        compare_uno(facts[0], facts[1], problems)
    elif mode == "facts":
        zvtools.require_tool("soffice")
        for _, doc in zvtools.each_document(sys.argv[2:3]):
            for name, value in uno_facts(doc, True):
                if value is None:
                    print(name)
                else:
                    places = 3 if name.endswith("separators") else 0
                    print("%s %s" % (name, ",".join("%.*f" % (places, v) for v in value[1])))
        return 0
    else:
        print(__doc__)
        return 2
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    zvtools.run_main(main)
