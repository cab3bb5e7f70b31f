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

The same fills.docx saved as a .doc (fills-saved.doc, by doc-save): a .doc's
style keeps no cell fill, so the cells carry their style's fills as their
own shading: LibreOffice's PDF of it must show the colours its PDF of the
.docx shows, and so must doc-render's page of it (the .doc's cells were
white, and doc-render drew the style's white text on them). LibreOffice
takes nothing from a .doc's table style for its text: the cells' text is
written with what the style gives it, so that LibreOffice reads the text
colours of fills-saved.doc and the bold of parts-saved.doc (parts.docx
saved as .doc) as it reads them from the .docx files, and it centres the
odd row bands' text of bands-saved.doc (bands.docx saved as .doc) and sets
the even ones lower as it does the .docx's, from the paragraphs' own
settings.

A fifth, bands.docx, has a table style of its own that fills odd and even
column bands and gives odd row bands centred paragraphs, even ones 12
points before and an indent of half an inch: a table of column bands whose
second row has a cell over two grid columns and whose third leaves out its
first grid column (w:gridBefore), and a table of row bands. The colour
before each cell's text must be LibreOffice's (the grid column left out
counts as a cell, a spanning cell once), and each row-band cell's text must
start where LibreOffice's does and lines advance as LibreOffice's, within
1.5 points.

A sixth, margins.docx, has tables whose cells' margins come from a table
style's w:tblCellMar (a quarter inch left and right, 115 twips above and
below), from the table's own w:tblPr over the style's and over python-docx's
108 twips, and python-docx's own: each cell's text must start where
LibreOffice's page of it has it (the indent is to the first cell's text,
the cells start its left margin before it) in doc-render's page of it and,
saved as a .doc (margins-saved.doc), in LibreOffice's and doc-render's pages
of that (a style's margins were lost in the .doc: its text stood at the
cells' edges, 5.4 points left of the .docx's; doc-render set a style's wide
margins from an edge placed by python-docx's).

usage: table_style_check.py make WORKDIR: makes grid.docx, cells.docx,
parts.docx, fills.docx, bands.docx and margins.docx and prints their paths (the caller
saves fills.docx, parts.docx, bands.docx and margins.docx as WORKDIR/fills-saved.doc,
parts-saved.doc, bands-saved.doc and margins-saved.doc; LibreOffice then converts them to PDF into WORKDIR/lo, and
parts.docx, fills.docx and the two .doc files to flat ODF there too);
table_style_check.py check ZELVANE WORKDIR prints one line per file:
'NAME lines=N advances=same|differ ours=[...] libreoffice=[...]', and for
parts.docx 'parts.docx bold=same|differ ours=[...] libreoffice=[...]', for
fills.docx 'fills.docx fills=same|differ cells=N differing=[...]', for the
.doc 'fills-saved.doc libreoffice=same|differ cells=N differing=[...]' and
'fills-saved.doc ours=same|differ cells=N differing=[...]',
'fills-saved.doc color=...', 'fills-saved.doc font-weight=...' and
'parts-saved.doc font-weight=same|differ cells=N differing=[...]', for bands.docx
'bands.docx fills=same|differ cells=N differing=[...]' and
'bands.docx places=same|differ ours=[...] libreoffice=[...]', and
'bands-saved.doc places=same|differ ours=[...] libreoffice=[...]' (ours: the
.doc in LibreOffice), and 'margins.docx ours x=same|differ differing=[...]',
'margins-saved.doc libreoffice x=...' and 'margins-saved.doc ours x=...'.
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

    path = os.path.join(work, "bands.docx")
    make_bands(path)
    print(path)

    path = os.path.join(work, "margins.docx")
    make_margins(path)
    print(path)


def element(tag, **attributes):
    made = OxmlElement(tag)
    for name, value in attributes.items():
        made.set(qn("w:" + name), value)
    return made


def make_bands(path):
    document = docx.Document()
    style = document.styles.add_style("Banded", WD_STYLE_TYPE.TABLE)
    table = element("w:tblPr")
    table.append(element("w:tblStyleRowBandSize", val="1"))
    table.append(element("w:tblStyleColBandSize", val="1"))
    style.element.append(table)
    centred = element("w:pPr")
    centred.append(element("w:jc", val="center"))
    spaced = element("w:pPr")
    spaced.append(element("w:spacing", before="240"))
    spaced.append(element("w:ind", left="720"))
    for kind, fill, paragraph in (("band1Vert", "F4B183", None), ("band2Vert", "9DC3E6", None),
                                  ("band1Horz", None, centred), ("band2Horz", None, spaced)):
        part = element("w:tblStylePr", type=kind)
        if paragraph is not None:
            part.append(paragraph)
        part.append(element("w:tblPr"))
        if fill:
            cell = element("w:tcPr")
            cell.append(element("w:shd", val="clear", color="auto", fill=fill))
            part.append(cell)
        style.element.append(part)

    def banded(tag, rows, columns, row_bands, column_bands):
        """A table of the style, cells named tag, row, column, with the look's bands of rows and of columns."""
        document.add_paragraph({"c": "columns", "r": "rows"}[tag])
        table = document.add_table(rows=rows, cols=columns)
        table.style = style
        look = table._tbl.tblPr.find(qn("w:tblLook"))
        for name, value in (("firstRow", "0"), ("firstColumn", "0"), ("lastRow", "0"), ("lastColumn", "0"),
                            ("noHBand", "0" if row_bands else "1"), ("noVBand", "0" if column_bands else "1")):
            look.set(qn("w:" + name), value)
        look.set(qn("w:val"), "%04X" % ((0 if row_bands else 0x200) | (0 if column_bands else 0x400)))
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "%s%d%d" % (tag, r, c)
        return table

    table = banded("c", 3, 5, False, True)
    merged = table.cell(1, 0).merge(table.cell(1, 1))
    merged._tc.remove(merged.paragraphs[-1]._p)
    row = table.rows[2]._tr
    row.remove(row.findall(qn("w:tc"))[0])
    row.get_or_add_trPr().insert(0, element("w:gridBefore", val="1"))
    banded("r", 4, 2, True, False)
    document.add_paragraph("after the tables")
    document.save(path)


def margins(**sides):
    """A w:tblCellMar of the sides given, in twips."""
    made = OxmlElement("w:tblCellMar")
    for side in ("top", "left", "bottom", "right"):
        if side in sides:
            made.append(element("w:" + side, w=str(sides[side]), type="dxa"))
    return made


def make_margins(path):
    """Tables whose cells' margins come from a table style's w:tblCellMar (wide, and with room above and below),
    from the table's own w:tblPr over the style's and over python-docx's 108 twips, and python-docx's own."""
    document = docx.Document()
    style = document.styles.add_style("Padded", WD_STYLE_TYPE.TABLE)
    style.base_style = document.styles["Table Grid"]
    table = element("w:tblPr")
    table.append(margins(top=115, left=360, bottom=115, right=360))
    style.element.append(table)
    for tag, style_name, own in (("a", "Padded", None), ("b", "Padded", dict(left=216, right=0)),
                                 ("c", "Table Grid", dict(top=0, left=0, bottom=0, right=0)),
                                 ("d", "Table Grid", dict(left=288, right=288)), ("e", "Table Grid", None)):
        document.add_paragraph("table " + tag)
        table = document.add_table(rows=3, cols=3)
        table.style = document.styles[style_name]
        if own:
            table._tbl.tblPr.find(qn("w:tblLook")).addprevious(margins(**own))
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "%s%d%d" % (tag, r, c)
    document.add_paragraph("after the tables")
    document.save(path)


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
    return ours, [text for text, value in lo_text(os.path.join(work, "lo", "parts.fodt"), r"t\d+$", "font-weight")
                  if value == "bold"]


def lo_text(fodt_path, pattern, name):
    """[(text, value)] of the paragraphs of LibreOffice's flat ODF whose text matches pattern: the fo: text property
    name as their paragraph and text styles (and the styles those are based on) give it, None where none does."""
    fodt = etree.parse(fodt_path)
    styles = {}
    for style in fodt.iter("{%s}style" % STYLE):
        properties = style.find("{%s}text-properties" % STYLE)
        styles[(style.get("{%s}family" % STYLE), style.get("{%s}name" % STYLE))] = (
            style.get("{%s}parent-style-name" % STYLE),
            properties.get("{%s}%s" % (FO, name)) if properties is not None else None)

    def value_of(family, style):
        while style:
            parent, value = styles.get((family, style), (None, None))
            if value:
                return value
            style = parent
        return None

    out = []
    for paragraph in fodt.iter("{%s}p" % TEXT):
        content = "".join(paragraph.itertext())
        if not re.match(pattern, content):
            continue
        value = value_of("paragraph", paragraph.get("{%s}style-name" % TEXT))
        for span in paragraph.iter("{%s}span" % TEXT):
            value = value_of("text", span.get("{%s}style-name" % TEXT)) or value
        out.append((content, value))
    return out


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


def lo_words(work, pdf, pattern, end=False):
    """{text: (xMin, yMax, page width)} of the words of the first page of LibreOffice's PDF matching pattern
    (end: xMax for xMin)."""
    html = os.path.join(work, os.path.basename(pdf) + ".words.html")
    subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", pdf, html], check=True)
    text = open(html, encoding="utf-8").read()
    width = float(re.search(r'<page width="([\d.]+)"', text).group(1))
    words = re.finditer(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">(%s)</word>' % pattern,
                        text)
    return {m.group(4): (float(m.group(2 if end else 1)), float(m.group(3)), width) for m in words}


def our_words(zelvane, path, pages, pattern):
    """{text: (x, baseline)} of the words doc-render --text draws on the first page."""
    out = subprocess.run([zelvane, "doc-render", path, pages, "--text"], capture_output=True, text=True,
                         check=True).stdout
    return {m.group(3): (int(m.group(1)), int(m.group(2)))
            for m in re.finditer(r'^text 1 (-?\d+) (-?\d+) "(%s)"$' % pattern, out, re.M)}


def lo_colours(work, pdf, pattern, end=False):
    """The colour 3 points before (end: after) and 4 above each matching word's baseline in LibreOffice's PDF."""
    words = lo_words(work, pdf, pattern, end)
    step = 3 if end else -3
    stem = os.path.join(work, os.path.basename(pdf) + ".page")
    subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", "144", "-png", "-singlefile", pdf, stem], check=True)
    page = Image.open(stem + ".png").convert("RGB")
    # LibreOffice's yMax is the text's foot, a descent below the baseline.
    return {name: page.getpixel((int((x + step) * page.width / width), int((y - 2 - 4) * page.width / width)))
            for name, (x, y, width) in words.items()}


def our_colours(zelvane, work, path, pattern, width):
    """The same as doc-render draws the first page of path (width: the page's in points)."""
    pages = os.path.join(work, os.path.basename(path) + "-pages")
    words = our_words(zelvane, path, pages, pattern)
    page = Image.open(os.path.join(pages, "page-1.png")).convert("RGB")
    scale = page.width / width
    return {name: page.getpixel((int((x - 3) * scale), int((y - 4) * scale))) for name, (x, y) in words.items()}


def compare_colours(ours, theirs):
    """{text: (ours, theirs)} for the texts both have, and the differing ones (a channel off by more than 24)."""
    both = {name: (ours[name], theirs[name]) for name in sorted(theirs) if name in ours}
    differing = ["%s ours=#%02x%02x%02x libreoffice=#%02x%02x%02x" % ((name,) + a + b) for name, (a, b) in both.items()
                 if any(abs(x - y) > 24 for x, y in zip(a, b))]
    return both, differing


def page_width(work, pdf, pattern):
    return next(iter(lo_words(work, pdf, pattern).values()))[2]


def cell_fills(zelvane, work, name, pattern):
    """The colours before each cell's text, as doc-render draws the first page and as LibreOffice's PDF shows it:
    ({text: (ours, theirs)}, differing)."""
    pdf = os.path.join(work, "lo", os.path.splitext(name)[0] + ".pdf")
    return compare_colours(our_colours(zelvane, work, os.path.join(work, name), pattern, page_width(work, pdf, pattern)),
                           lo_colours(work, pdf, pattern))


def band_places(zelvane, work):
    """Where each row-band cell's text starts, and the advances from row to row, as doc-render draws them and in
    LibreOffice's PDF: (same, ours, theirs)."""
    theirs = lo_words(work, os.path.join(work, "lo", "bands.pdf"), r"r\d\d")
    ours = our_words(zelvane, os.path.join(work, "bands.docx"), os.path.join(work, "bands-places"), r"r\d\d")
    names = sorted(theirs)
    ours_x = [ours.get(n, (-99, 0))[0] for n in names]
    theirs_x = [round(theirs[n][0], 1) for n in names]
    rows = sorted({n[1] for n in names})
    ours_y = advances([[ours.get("r%s0" % r, (0, 0))[1] for r in rows]])
    theirs_y = advances([[theirs["r%s0" % r][1] for r in rows]])
    same = len(names) == 8 and all(abs(a - b) <= 1.5 for a, b in zip(ours_x + ours_y, theirs_x + theirs_y))
    return same, ours_x + ours_y, theirs_x + theirs_y


def margin_places(zelvane, work):
    """Where each cell's text of margins.docx starts in LibreOffice's PDF of it, against doc-render's page of it and
    LibreOffice's and doc-render's pages of margins-saved.doc: {who: (same, differing)}."""
    pattern = r"[a-e]\d\d"
    theirs = lo_words(work, os.path.join(work, "lo", "margins.pdf"), pattern)
    pages = {
        "margins.docx ours": our_words(zelvane, os.path.join(work, "margins.docx"), os.path.join(work, "margins-docx"),
                                       pattern),
        "margins-saved.doc libreoffice": lo_words(work, os.path.join(work, "lo", "margins-saved.pdf"), pattern),
        "margins-saved.doc ours": our_words(zelvane, os.path.join(work, "margins-saved.doc"),
                                            os.path.join(work, "margins-doc"), pattern)}
    out = {}
    for who, words in pages.items():
        differing = ["%s %s libreoffice's .docx %.1f" % (n, words[n][0] if n in words else None, theirs[n][0])
                     for n in sorted(theirs) if n not in words or abs(words[n][0] - theirs[n][0]) > 1.5]
        out[who] = (len(theirs) == 45 and not differing, differing)
    return out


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
    fills, differing = cell_fills(zelvane, work, "fills.docx", r"f\d+")
    print("fills.docx fills=%s cells=%d differing=%s" %
          ("same" if len(fills) == 4 * 12 and not differing else "differ", len(fills), differing))
    for name, (a, b) in fills.items():
        print("  %s ours=#%02x%02x%02x libreoffice=#%02x%02x%02x" % ((name,) + a + b))
    # The .doc: LibreOffice's page of it, and ours, against LibreOffice's page of the .docx (LibreOffice sets a
    # .doc's cell text at the cell's edge: its colours are taken after the words).
    docx_pdf = os.path.join(work, "lo", "fills.pdf")
    saved = os.path.join(work, "fills-saved.doc")
    for who, colours, theirs in (
            ("libreoffice", lo_colours(work, os.path.join(work, "lo", "fills-saved.pdf"), r"f\d+", True),
             lo_colours(work, docx_pdf, r"f\d+", True)),
            ("ours", our_colours(zelvane, work, saved, r"f\d+", page_width(work, docx_pdf, r"f\d+")),
             lo_colours(work, docx_pdf, r"f\d+"))):
        both, differing = compare_colours(colours, theirs)
        print("fills-saved.doc %s=%s cells=%d differing=%s" %
              (who, "same" if len(both) == 4 * 12 and not differing else "differ", len(both), differing))
    # The text LibreOffice reads from the .doc: the colours and the bold of the styles' text, as from the .docx.
    for name, source, prop in (("fills-saved.doc", "fills", "color"), ("fills-saved.doc", "fills", "font-weight"),
                               ("parts-saved.doc", "parts", "font-weight")):
        theirs = lo_text(os.path.join(work, "lo", source + ".fodt"), r"[ft]\d+$", prop)
        ours = lo_text(os.path.join(work, "lo", os.path.splitext(name)[0] + ".fodt"), r"[ft]\d+$", prop)
        differing = ["%s %s libreoffice's .docx %s" % (a[0], a[1], b[1]) for a, b in zip(ours, theirs) if a != b]
        print("%s %s=%s cells=%d differing=%s" % (name, prop, "same" if len(ours) == len(theirs) > 0 and not differing
                                                  else "differ", len(ours), differing))
    fills, differing = cell_fills(zelvane, work, "bands.docx", r"c\d+")
    print("bands.docx fills=%s cells=%d differing=%s" %
          ("same" if len(fills) == 13 and not differing else "differ", len(fills), differing))
    same, ours, theirs = band_places(zelvane, work)
    print("bands.docx places=%s ours=%s libreoffice=%s" % ("same" if same else "differ", ours, theirs))
    # The .doc in LibreOffice, against the .docx: the odd bands' centred text where it stands, the rows' advances
    # (the even bands' space before).
    places = []
    for name in ("bands-saved", "bands"):
        words = lo_words(work, os.path.join(work, "lo", name + ".pdf"), r"r\d\d")
        places.append([round(words.get(n, (-99, 0, 0))[0], 1) for n in ("r00", "r01", "r20", "r21")] +
                      advances([[words.get("r%d0" % r, (0, 0, 0))[1] for r in range(4)]]))
    same = len(places[0]) == len(places[1]) and all(abs(a - b) <= 1.5 for a, b in zip(*places))
    print("bands-saved.doc places=%s ours=%s libreoffice=%s" % ("same" if same else "differ", places[0], places[1]))
    # The cells' text of tables whose margins a style or the table itself sets: where it starts in LibreOffice's page
    # of the .docx (its first cell's left margin before the indent), in ours, and in both pages of the .doc.
    for who, (same, differing) in margin_places(zelvane, work).items():
        print("%s x=%s differing=%s" % (who, "same" if same else "differ", differing))


def main():
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
