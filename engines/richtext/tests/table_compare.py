#!/usr/bin/python3
"""Compares the table cells of `zelvane doc-pages --cells` with LibreOffice's:

    table_compare.py ZELVANE WORKDIR FODT...

Each flat OpenDocument source is converted to .doc by LibreOffice, and each
.doc to PDF (one LibreOffice start for each step, through the project's one
runner). Every cell's text begins with a word found nowhere else on its page
(see make_table_fixtures.py); LibreOffice's place of that word comes from
`pdftotext -bbox-layout`, ours from the cell listing (where the cell's first
line begins, and the page of that line; a header row drawn again on a later
page is listed there too).

Prints one JSON object per document, one a line: the cells compared, those
LibreOffice shows on another page or not at all (and the number of such
rows), the largest horizontal distance (and the range of the signed
distances, ours minus LibreOffice's, of each table), the largest vertical one within a
row and at the top of a page (see compare), in twips, and the five farthest
cells.
"""
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

CELL = re.compile(r'^(cell|repeat) (\d+) (\d+) (-?\d+) (-?\d+) (\d+) (\d+) (-?\d+) (-?\d+) "(.*)"$')


def convert_all(paths, target, outdir):
    return zvtools.convert_all(paths, target, outdir)


def lo_words(pdf, work):
    """{page: {word: [(x, y) twips, ...]}} from the PDF's word boxes."""
    html = os.path.join(work, os.path.basename(pdf) + ".html")
    subprocess.run(["pdftotext", "-bbox-layout", pdf, html], check=True)
    root = ET.parse(html).getroot()
    pages = {}
    for number, page in enumerate((e for e in root.iter() if e.tag.endswith("page")), start=1):
        words = pages.setdefault(number, {})
        for w in page.iter():
            if w.tag.endswith("word") and w.text:
                words.setdefault(w.text.strip(), []).append(
                    (round(float(w.get("xMin")) * 20), round(float(w.get("yMin")) * 20)))
    return pages


def our_cells(zelvane, doc):
    r = subprocess.run([zelvane, "doc-pages", doc, "--cells"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("doc-pages failed: " + r.stderr.decode("utf-8", "replace"))
    cells = []
    for line in r.stdout.decode("utf-8").splitlines():
        m = CELL.match(line)
        if m:
            text = m.group(10).replace("\\n", " ").replace("\\t", " ")
            cells.append({"kind": m.group(1), "page": int(m.group(2)), "x": int(m.group(8)),
                          "y": int(m.group(9)), "word": (text.split() or [""])[0]})
    return cells


def row_of(word):
    """T1R5C2 -> T1R5; T1H2 -> T1H."""
    m = re.match(r"^(T\d+(?:R\d+|H))", word)
    return m.group(1) if m else word


def compare(cells, pages):
    """Horizontal places are compared as they are. Vertical ones within the
    row (a cell against its row's highest cell on that page, on both sides),
    and as they are for the copies of header rows and for the first row of
    each page that both sides begin with the same row: line heights in
    whole pixels make the rows of a long table drift slowly down the page."""
    out = {"cells": 0, "other_page": [], "missing": [], "max_dx": 0, "max_dy_in_row": 0, "max_dy_page_top": 0,
           "dx_range": {}, "farthest": []}
    matched = []
    for c in cells:
        if not c["word"]:
            continue
        out["cells"] += 1
        here = pages.get(c["page"], {}).get(c["word"])
        if not here:
            elsewhere = [p for p, words in pages.items() if c["word"] in words]
            if elsewhere:
                out["other_page"].append("%s page %d, LibreOffice %s" % (c["word"], c["page"], elsewhere))
            else:
                out["missing"].append(c["word"])
            continue
        matched.append((c, here[0]))
    tops = {}
    for c, (x, y) in matched:
        key = (c["page"], c["kind"], row_of(c["word"]))
        ours, theirs = tops.get(key, (c["y"], y))
        tops[key] = (min(ours, c["y"]), min(theirs, y))
    # The highest table row of each page (ours), copies of header rows first.
    first_rows = {}
    for (page, kind, row), (ours, _) in tops.items():
        best = first_rows.get(page)
        if best is None or ours < tops[best][0]:
            first_rows[page] = (page, kind, row)
    found = []
    for c, (x, y) in matched:
        key = (c["page"], c["kind"], row_of(c["word"]))
        dx = c["x"] - x
        dy = (c["y"] - tops[key][0]) - (y - tops[key][1])
        out["max_dx"] = max(out["max_dx"], abs(dx))
        low, high = out["dx_range"].get(c["word"][:2], (dx, dx))
        out["dx_range"][c["word"][:2]] = (min(low, dx), max(high, dx))
        out["max_dy_in_row"] = max(out["max_dy_in_row"], abs(dy))
        worst = max(abs(dx), abs(dy))
        if c["kind"] == "repeat" or first_rows.get(c["page"]) == key:
            out["max_dy_page_top"] = max(out["max_dy_page_top"], abs(c["y"] - y))
            worst = max(worst, abs(c["y"] - y))
        found.append((worst, "%s %s page %d: ours (%d, %d), LibreOffice (%d, %d)" % (
            c["kind"], c["word"], c["page"], c["x"], c["y"], x, y)))
    found.sort(key=lambda f: -f[0])
    out["farthest"] = [f[1] for f in found[:5]]
    out["rows_on_other_page"] = len({row_of(o.split()[0]) for o in out["other_page"]})
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: table_compare.py ZELVANE WORKDIR FODT...")
    zelvane, work, sources = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    zvtools.require_tool("pdftotext")
    docs = convert_all(sources, "doc", os.path.join(work, "doc"))
    pdfs = convert_all(docs, "pdf", os.path.join(work, "pdf"))
    for doc, pdf in zip(docs, pdfs):
        result = compare(our_cells(zelvane, doc), lo_words(pdf, work))
        result["file"] = os.path.basename(doc)
        print(json.dumps(result, sort_keys=True))


if __name__ == "__main__":
    main()
