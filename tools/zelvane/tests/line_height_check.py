"""Lines of mixed sizes and spacing rules, against LibreOffice: makes .docx
files with python-docx and compares the advance from each line's baseline
to the next as doc-render --text draws them with LibreOffice's (the
baselines its PDF shows text on), within 1.5 points.

single.docx: paragraphs of 16 and 10 points in turn, single spaced with no
space after, a 10-point line holding a 16-point word, a heading and body
text; then lines spaced exactly 15 points, at least 15 points (a 10-point
line sat 3.5 points high, the room put below it), 1.5 and 2 lines, and 0.8
and 0.5 lines (a 10-point line at 0.5 after a 16-point one sat 2.4 points
high, and the next 16-point line as much low), with a paragraph of two lines
at 0.8.
defaults.docx: the same sizes with python-docx's defaults (1.15 lines, 10
points after).

usage: line_height_check.py make WORKDIR: makes the files and prints their
paths (LibreOffice then converts them to PDF into WORKDIR/lo);
line_height_check.py check ZELVANE WORKDIR prints one line per file:
'NAME lines=N advances=same|differ ours=[...] libreoffice=[...]'.
"""
import os
import sys

import docx
from docx.enum.text import WD_LINE_SPACING
from docx.shared import Pt

from line_advances import advances, lo_baselines, our_lines

SIZES = (16, 16, 10, 16, 10, 10, 16)


def sized(document, text, size):
    paragraph = document.add_paragraph()
    paragraph.add_run(text).font.size = Pt(size)
    return paragraph


def body(document):
    for n, size in enumerate(SIZES):
        sized(document, "size %d paragraph %d" % (size, n), size)
    paragraph = sized(document, "ten point text with a ", 10)
    paragraph.add_run("BIG").font.size = Pt(16)
    paragraph.add_run(" word among it").font.size = Pt(10)
    sized(document, "after the mixed line", 10)
    document.add_heading("A heading", 1)
    document.add_paragraph("body after the heading")
    document.add_paragraph("more body")


def make(work):
    document = docx.Document()
    normal = document.styles["Normal"].paragraph_format
    normal.space_after = Pt(0)
    normal.line_spacing = 1.0
    body(document)
    for rule in (WD_LINE_SPACING.EXACTLY, WD_LINE_SPACING.AT_LEAST):
        for size in (16, 10, 16):
            paragraph = sized(document, "%s %d" % (rule, size), size)
            paragraph.paragraph_format.line_spacing = Pt(15)
            paragraph.paragraph_format.line_spacing_rule = rule
    for lines in (1.5, 2.0, 0.8, 0.5):
        for size in (16, 10, 16):
            sized(document, "%s lines %d" % (lines, size), size).paragraph_format.line_spacing = lines
    sized(document, "two lines at 0.8 " * 12, 10).paragraph_format.line_spacing = 0.8
    sized(document, "the last line", 10)
    path = os.path.join(work, "single.docx")
    document.save(path)
    print(path)
    document = docx.Document()
    body(document)
    path = os.path.join(work, "defaults.docx")
    document.save(path)
    print(path)


def check(zelvane, work):
    for name in ("single", "defaults"):
        theirs = advances(lo_baselines(os.path.join(work, "lo", name + ".pdf"), work))
        ours = advances(our_lines(zelvane, os.path.join(work, name + ".docx"), os.path.join(work, name + "-pages")))
        same = len(ours) == len(theirs) > 0 and all(abs(a - b) <= 1.5 for a, b in zip(ours, theirs))
        print("%s.docx lines=%d advances=%s ours=%s libreoffice=%s" %
              (name, len(ours) + 1, "same" if same else "differ", ours, theirs))


def main():
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
