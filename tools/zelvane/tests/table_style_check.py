"""Paragraphs in the cells of a styled table, against LibreOffice: makes a
.docx with python-docx, whose "Table Grid" style asks its cells' paragraphs
for no space after and single line spacing (the document's defaults give
10 points after and 1.15 lines), and the advance from each line to the
next that doc-render --text draws must be LibreOffice's (the baselines of
its PDF), within 1.5 points (cell lines stood 25 points apart
against LibreOffice's 13).

The table: three rows of one-word cells, a cell of two paragraphs, a cell
paragraph of a style with 14 points after (the paragraph style is above the
table style) and one with 8 points after of its own; body paragraphs before
and after it keep the defaults.

A second file, cells.docx, has a table of a style of its own that sets
bold 16-point text (and no space after, single lines): the advance from
each row's first cell to the next row's must be LibreOffice's within 1.5
points (the rows stood at the document's 11 points, 13 points apart against
LibreOffice's 19).

A third, parts.docx, has tables of python-docx's "Light Grid Accent 1" and
"Light List Accent 1", whose first row and first column (and last row and
last column) are bold by the styles' conditional parts, as the table's look
asks for them: two with python-docx's look (first row and first column),
one whose look asks for the last row and last column only. The cells whose
text is bold must be those LibreOffice reads as bold (its flat ODF).

A fourth, fills.docx, has tables of python-docx's "Light Shading Accent
1", "Medium Shading 1 Accent 1", "Light List Accent 1" and "Dark List
Accent 1" with python-docx's look (header row, first column, row bands),
whose styles fill the header row, the bands or every cell: the colour
doc-render draws just before each cell's text must be the one in
LibreOffice's PDF there (each channel within 24; they were all white).

usage: table_style_check.py make WORKDIR: makes grid.docx, cells.docx,
parts.docx and fills.docx and prints their paths (LibreOffice then
converts them to PDF into WORKDIR/lo, and parts.docx to flat ODF there too);
table_style_check.py check ZELVANE WORKDIR prints one line per file:
'NAME lines=N advances=same|differ ours=[...] libreoffice=[...]', and for
parts.docx 'parts.docx bold=same|differ ours=[...] libreoffice=[...]', for
fills.docx 'fills.docx fills=same|differ cells=N differing=[...]'.
"""
import os
import re
import subprocess
import sys

import docx
from docx.enum.style import WD_STYLE_TYPE
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt
from lxml import etree
from PIL import Image

from line_advances import advances, lo_baselines, our_lines

STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
FO = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
FILLED = ("Light Shading Accent 1", "Medium Shading 1 Accent 1", "Light List Accent 1", "Dark List Accent 1")


def make(work):
    document = docx.Document()
    cell_style = document.styles.add_style("Cell Note", docx.enum.style.WD_STYLE_TYPE.PARAGRAPH)
    cell_style.base_style = document.styles["Normal"]
    cell_style.paragraph_format.space_after = Pt(14)
    document.add_paragraph("before the table")
    table = document.add_table(rows=3, cols=3)
    table.style = document.styles["Table Grid"]
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            cell.text = "r%dc%d" % (r, c)
    table.cell(0, 1).add_paragraph("second")
    table.cell(1, 1).add_paragraph("styled", style="Cell Note")
    table.cell(1, 1).add_paragraph("after styled")
    own = table.cell(2, 2).add_paragraph("own")
    own.paragraph_format.space_after = Pt(8)
    table.cell(2, 2).add_paragraph("after own")
    document.add_paragraph("after the table")
    document.add_paragraph("last body line")
    path = os.path.join(work, "grid.docx")
    document.save(path)
    print(path)

    document = docx.Document()
    big = document.styles.add_style("Big Cells", WD_STYLE_TYPE.TABLE)
    paragraph = OxmlElement("w:pPr")
    spacing = OxmlElement("w:spacing")
    for name, value in (("w:after", "0"), ("w:line", "240"), ("w:lineRule", "auto")):
        spacing.set(qn(name), value)
    paragraph.append(spacing)
    run = OxmlElement("w:rPr")
    run.append(OxmlElement("w:b"))
    size = OxmlElement("w:sz")
    size.set(qn("w:val"), "32")
    run.append(size)
    big.element.append(paragraph)
    big.element.append(run)
    document.add_paragraph("before the table")
    table = document.add_table(rows=4, cols=2)
    table.style = big
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            cell.text = "r%dc%d" % (r, c)
    document.add_paragraph("after the table")
    path = os.path.join(work, "cells.docx")
    document.save(path)
    print(path)

    document = docx.Document()
    for n, name in enumerate(("Light Grid Accent 1", "Light List Accent 1", "Light Grid Accent 1")):
        document.add_paragraph("table %d" % n)
        table = document.add_table(rows=3, cols=3)
        table.style = document.styles[name]
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "t%d%d%d" % (n, r, c)
        if n == 2:
            look = table._tbl.tblPr.find(qn("w:tblLook"))
            for attribute, value in (("val", "0140"), ("firstRow", "0"), ("firstColumn", "0"), ("lastRow", "1"),
                                     ("lastColumn", "1")):
                look.set(qn("w:" + attribute), value)
    document.add_paragraph("after the tables")
    path = os.path.join(work, "parts.docx")
    document.save(path)
    print(path)

    document = docx.Document()
    for n, name in enumerate(FILLED):
        document.add_paragraph("table %d" % n)
        table = document.add_table(rows=4, cols=3)
        table.style = document.styles[name]
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "f%d%d%d" % (n, r, c)
    document.add_paragraph("after the tables")
    path = os.path.join(work, "fills.docx")
    document.save(path)
    print(path)


def bold_cells(zelvane, work):
    """The texts of the cells drawn bold, as docx-open resolves them and as LibreOffice reads them."""
    out = subprocess.run([zelvane, "docx-open", os.path.join(work, "parts.docx")], capture_output=True, text=True,
                         check=True).stdout
    ours, text = [], None
    for line in out.splitlines():
        m = re.match(r'P .* "(t\d+)"$', line)
        if m:
            text = m.group(1)
        elif text and line.startswith("  R "):
            if " b=1 " in line:
                ours.append(text)
            text = None
    fodt = etree.parse(os.path.join(work, "lo", "parts.fodt"))
    styles = {}
    for style in fodt.iter("{%s}style" % STYLE):
        properties = style.find("{%s}text-properties" % STYLE)
        styles[(style.get("{%s}family" % STYLE), style.get("{%s}name" % STYLE))] = (
            style.get("{%s}parent-style-name" % STYLE),
            properties.get("{%s}font-weight" % FO) if properties is not None else None)

    def weight(family, name):
        while name:
            parent, value = styles.get((family, name), (None, None))
            if value:
                return value
            name = parent
        return None

    theirs = []
    for paragraph in fodt.iter("{%s}p" % TEXT):
        content = "".join(paragraph.itertext())
        if not re.match(r"t\d+$", content):
            continue
        value = weight("paragraph", paragraph.get("{%s}style-name" % TEXT))
        for span in paragraph.iter("{%s}span" % TEXT):
            value = weight("text", span.get("{%s}style-name" % TEXT)) or value
        if value == "bold":
            theirs.append(content)
    return ours, theirs


def first_cells(zelvane, work):
    """The baselines of each row's first cell, as doc-render draws them and in LibreOffice's PDF."""
    out = subprocess.run([zelvane, "doc-render", os.path.join(work, "cells.docx"), os.path.join(work, "cells-pages"),
                          "--text"], capture_output=True, text=True, check=True).stdout
    ours = [int(m.group(1)) for m in re.finditer(r'^text 1 -?\d+ (-?\d+) "r\dc0"$', out, re.M)]
    html = os.path.join(work, "cells.html")
    subprocess.run(["pdftotext", "-bbox", os.path.join(work, "lo", "cells.pdf"), html], check=True)
    theirs = [float(m.group(1)) for m in re.finditer(r'<word [^>]*yMax="([\d.]+)">r\dc0</word>',
                                                     open(html, encoding="utf-8").read())]
    return ours, theirs


def cell_fills(zelvane, work):
    """The colour 3 points before and 4 above each cell text's baseline, as doc-render draws the first page and as
    LibreOffice's PDF shows it: {text: (ours, theirs)}."""
    pages = os.path.join(work, "fills-pages")
    out = subprocess.run([zelvane, "doc-render", os.path.join(work, "fills.docx"), pages, "--text"],
                         capture_output=True, text=True, check=True).stdout
    ours_at = {m.group(3): (int(m.group(1)), int(m.group(2)))
               for m in re.finditer(r'^text 1 (-?\d+) (-?\d+) "(f\d+)"$', out, re.M)}
    html = os.path.join(work, "fills.html")
    pdf = os.path.join(work, "lo", "fills.pdf")
    subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", pdf, html], check=True)
    text = open(html, encoding="utf-8").read()
    width = float(re.search(r'<page width="([\d.]+)"', text).group(1))
    theirs_at = {m.group(3): (float(m.group(1)), float(m.group(2)))
                 for m in re.finditer(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">(f\d+)</word>',
                                      text)}
    subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", "144", "-png", "-singlefile", pdf,
                    os.path.join(work, "fills-lo")], check=True)
    ours_page = Image.open(os.path.join(pages, "page-1.png")).convert("RGB")
    theirs_page = Image.open(os.path.join(work, "fills-lo.png")).convert("RGB")
    ours_scale, theirs_scale = ours_page.width / width, theirs_page.width / width

    def sample(page, scale, x, y):
        return page.getpixel((int((x - 3) * scale), int((y - 4) * scale)))

    # LibreOffice's yMax is the text's foot, a descent below the baseline.
    return {name: (sample(ours_page, ours_scale, *ours_at[name]),
                   sample(theirs_page, theirs_scale, theirs_at[name][0], theirs_at[name][1] - 2))
            for name in sorted(theirs_at) if name in ours_at}


def check(zelvane, work):
    theirs = advances(lo_baselines(os.path.join(work, "lo", "grid.pdf"), work))
    ours = advances(our_lines(zelvane, os.path.join(work, "grid.docx"), os.path.join(work, "grid-pages")))
    same = len(ours) == len(theirs) > 0 and all(abs(a - b) <= 1.5 for a, b in zip(ours, theirs))
    print("grid.docx lines=%d advances=%s ours=%s libreoffice=%s" %
          (len(ours) + 1, "same" if same else "differ", ours, theirs))
    ours, theirs = (advances([lines]) for lines in first_cells(zelvane, work))
    same = len(ours) == len(theirs) > 0 and all(abs(a - b) <= 1.5 for a, b in zip(ours, theirs))
    print("cells.docx lines=%d advances=%s ours=%s libreoffice=%s" %
          (len(ours) + 1, "same" if same else "differ", ours, theirs))
    ours, theirs = bold_cells(zelvane, work)
    print("parts.docx bold=%s ours=%s libreoffice=%s" % ("same" if ours == theirs else "differ", ours, theirs))
    fills = cell_fills(zelvane, work)
    differing = ["%s ours=#%02x%02x%02x libreoffice=#%02x%02x%02x" % ((name,) + a + b) for name, (a, b) in fills.items()
                 if any(abs(x - y) > 24 for x, y in zip(a, b))]
    print("fills.docx fills=%s cells=%d differing=%s" %
          ("same" if len(fills) == 4 * 12 and not differing else "differ", len(fills), differing))
    for name, (a, b) in fills.items():
        print("  %s ours=#%02x%02x%02x libreoffice=#%02x%02x%02x" % ((name,) + a + b))


def main():
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
