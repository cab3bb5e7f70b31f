"""A .docx's document defaults (w:docDefaults) kept by the .doc it is saved
as, against LibreOffice: makes .docx files with python-docx, zelvane
doc-save writes each as a .doc, and the advance from each line to the next
must be the same, within 1.5 points, in LibreOffice's PDF of our .doc as in
its PDF of the .docx, and in what doc-render --text draws of our .doc as in
what it draws of the .docx (a .doc states no defaults: its paragraphs stood
closer, in the .doc's own 10 points, single spaced, with no space after).

The cases:
- "template": python-docx's own defaults (10 points after, 1.15 lines,
  11 points in the theme's face): wrapped body paragraphs, a heading, a
  paragraph of "No Spacing" (a style based on none that sets its own
  spacing), one with 4 points after of its own, and a "Table Grid" table,
  whose style asks its cells for no space after and single lines;
- "edited": the defaults changed to 12 points before, 3 after, 1.5 lines and
  14-point Liberation Mono, the same paragraphs.

usage: doc_defaults_check.py make ZELVANE WORKDIR: makes CASE.docx and
saves it as CASE-doc.doc, printing the paths (LibreOffice then converts all to PDF
into WORKDIR/lo); doc_defaults_check.py check ZELVANE WORKDIR prints one
line per case: 'CASE lines=N libreoffice=same|differ ours=same|differ'
followed by the four lists of advances.
"""
import os
import subprocess
import sys

import docx
from docx.oxml.ns import qn
from docx.shared import Pt

from line_advances import advances, lo_baselines, our_lines

WORDS = "pack my box with five dozen liquor jugs while the quick brown fox jumps over a lazy dog".split()
CASES = ("template", "edited")


def text(n, start=0):
    return " ".join(WORDS[(start + k) % len(WORDS)] for k in range(n))


def edit_defaults(document):
    defaults = document.styles.element.find(qn("w:docDefaults"))
    run = defaults.find(qn("w:rPrDefault")).find(qn("w:rPr"))
    fonts = run.find(qn("w:rFonts"))
    for name in list(fonts.attrib):
        del fonts.attrib[name]
    fonts.set(qn("w:ascii"), "Liberation Mono")
    fonts.set(qn("w:hAnsi"), "Liberation Mono")
    run.find(qn("w:sz")).set(qn("w:val"), "28")
    spacing = defaults.find(qn("w:pPrDefault")).find(qn("w:pPr")).find(qn("w:spacing"))
    spacing.set(qn("w:before"), "240")
    spacing.set(qn("w:after"), "60")
    spacing.set(qn("w:line"), "360")


def make(zelvane, work):
    for case in CASES:
        document = docx.Document()
        if case == "edited":
            edit_defaults(document)
        document.add_paragraph(text(40))
        document.add_paragraph(text(12, 3))
        document.add_paragraph(text(6), style="Heading 1")
        document.add_paragraph(text(30, 5))
        document.add_paragraph(text(20, 4), style="No Spacing")
        table = document.add_table(rows=3, cols=2)
        table.style = document.styles["Table Grid"]
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "r%dc%d" % (r, c)
        document.add_paragraph(text(20, 7))
        own = document.add_paragraph(text(20, 2))
        own.paragraph_format.space_after = Pt(4)
        document.add_paragraph(text(10, 1))
        path = os.path.join(work, case + ".docx")
        document.save(path)
        saved = os.path.join(work, case + "-doc.doc")
        subprocess.run([zelvane, "doc-save", path, saved], check=True, capture_output=True)
        print(path)
        print(saved)


def same(a, b):
    return len(a) == len(b) > 0 and all(abs(x - y) <= 1.5 for x, y in zip(a, b))


def check(zelvane, work):
    for case in CASES:
        theirs = advances(lo_baselines(os.path.join(work, "lo", case + ".pdf"), work))
        lo_doc = advances(lo_baselines(os.path.join(work, "lo", case + "-doc.pdf"), work))
        ours = advances(our_lines(zelvane, os.path.join(work, case + ".docx"), os.path.join(work, case + "-pages")))
        ours_doc = advances(our_lines(zelvane, os.path.join(work, case + "-doc.doc"),
                                      os.path.join(work, case + "-doc-pages")))
        print("%s lines=%d libreoffice=%s ours=%s\n  libreoffice .docx %s\n  libreoffice .doc  %s\n"
              "  ours .docx        %s\n  ours .doc         %s" %
              (case, len(theirs) + 1, "same" if same(lo_doc, theirs) else "differ",
               "same" if same(ours_doc, ours) else "differ", theirs, lo_doc, ours, ours_doc))


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], os.path.abspath(sys.argv[3]))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
