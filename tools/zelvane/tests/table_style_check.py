"""Paragraphs in the cells of a styled table, against LibreOffice: makes a
.docx with python-docx, whose "Table Grid" style asks its cells' paragraphs
for no space after and single line spacing (the document's defaults give
10 points after and 1.15 lines), and the advance from each line to the
next that doc-render --text draws must be LibreOffice's (its PDF read back
by pdftotext -bbox), within 1.5 points (cell lines stood 25 points apart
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

usage: table_style_check.py make WORKDIR: makes grid.docx and cells.docx and
prints their paths (LibreOffice then converts them to PDF
into WORKDIR/lo); table_style_check.py check ZELVANE WORKDIR prints one
line per file: 'NAME lines=N advances=same|differ ours=[...] libreoffice=[...]'.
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

from line_advances import advances, lo_lines, our_lines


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


def check(zelvane, work):
    theirs = advances(lo_lines(os.path.join(work, "lo", "grid.pdf"), work))
    ours = advances(our_lines(zelvane, os.path.join(work, "grid.docx"), os.path.join(work, "grid-pages")))
    same = len(ours) == len(theirs) > 0 and all(abs(a - b) <= 1.5 for a, b in zip(ours, theirs))
    print("grid.docx lines=%d advances=%s ours=%s libreoffice=%s" %
          (len(ours) + 1, "same" if same else "differ", ours, theirs))
    ours, theirs = (advances([lines]) for lines in first_cells(zelvane, work))
    same = len(ours) == len(theirs) > 0 and all(abs(a - b) <= 1.5 for a, b in zip(ours, theirs))
    print("cells.docx lines=%d advances=%s ours=%s libreoffice=%s" %
          (len(ours) + 1, "same" if same else "differ", ours, theirs))


def main():
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
