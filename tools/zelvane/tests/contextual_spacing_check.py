"""Paragraphs of one style that ask for no space between them ("don't add
space between paragraphs of the same style"), against LibreOffice: makes
.docx files with python-docx, LibreOffice saves each as a .doc too, and the
advance from each line to the next that doc-render --text draws must be
LibreOffice's (the baselines of its PDF), within 1.5 points.

The cases:
- "list": bulleted and numbered items in python-docx's list styles, which
  ask for it (their space after is the document's 10 points), between body
  paragraphs;
- "own-flag": paragraphs of one style with 12 points before and 18 after,
  the flag set on some of them only: each paragraph drops only its own
  spacing (the first's space after, the second's space before), and a
  paragraph of another style keeps its spacing.

usage: contextual_spacing_check.py make WORKDIR: makes the .docx files and
prints their paths (LibreOffice then saves them as .doc into WORKDIR and
converts both to PDF into WORKDIR/lo); contextual_spacing_check.py check
ZELVANE WORKDIR prints one line per file:
'NAME lines=N advances=same|differ ours=[...] libreoffice=[...]'.
"""
import os
import sys

import docx
from docx.oxml import OxmlElement
from docx.shared import Pt

from line_advances import advances, lo_baselines, our_lines

WORDS = "pack my box with five dozen liquor jugs while the quick brown fox jumps over a lazy dog".split()


def text(n, start=0):
    return " ".join(WORDS[(start + k) % len(WORDS)] for k in range(n))


def flag(paragraph):
    paragraph._p.get_or_add_pPr().append(OxmlElement("w:contextualSpacing"))


def make_list(path):
    document = docx.Document()
    document.add_paragraph(text(9))
    for n, count in enumerate([5, 7, 40, 6]):
        document.add_paragraph(text(count, n), style="List Bullet")
    document.add_paragraph(text(12, 3))
    for n, count in enumerate([4, 30, 5]):
        document.add_paragraph(text(count, n + 5), style="List Number")
    document.add_paragraph(text(8, 7))
    document.save(path)


def make_own_flag(path):
    document = docx.Document()
    body = document.styles.add_style("Body", docx.enum.style.WD_STYLE_TYPE.PARAGRAPH)
    body.base_style = document.styles["Normal"]
    body.paragraph_format.space_before = Pt(12)
    body.paragraph_format.space_after = Pt(18)
    document.add_paragraph(text(6), style="Body")
    # The flag: on the first of a pair, on the second, on both, on a
    # paragraph of another style between two flagged ones.
    for n, (count, flagged, style) in enumerate([(5, True, "Body"), (30, False, "Body"), (6, True, "Body"),
                                                 (7, True, "Body"), (5, True, "Normal"), (6, True, "Body"),
                                                 (4, False, "Body")]):
        paragraph = document.add_paragraph(text(count, n), style=style)
        if flagged:
            flag(paragraph)
    document.save(path)


def make_cases(work):
    for name, maker in (("list", make_list), ("own-flag", make_own_flag)):
        path = os.path.join(work, name + ".docx")
        maker(path)
        print(path)


def check_cases(zelvane, work):
    for name in ("list", "own-flag"):
        for kind in ("docx", "doc"):
            path = os.path.join(work, "%s.%s" % (name, kind))
            ours = advances(our_lines(zelvane, path, os.path.join(work, "%s-%s-pages" % (name, kind))))
            theirs = advances(lo_baselines(os.path.join(work, "lo", "%s.pdf" % name)
                                       if kind == "docx" else os.path.join(work, "lo-doc", "%s.pdf" % name), work))
            same = len(ours) == len(theirs) > 0 and all(abs(a - b) <= 1.5 for a, b in zip(ours, theirs))
            print("%s.%s lines=%d advances=%s ours=%s libreoffice=%s" %
                  (name, kind, len(ours) + 1, "same" if same else "differ", ours, theirs))


def main():
    verb = sys.argv[1]
    if verb == "make":
        make_cases(os.path.abspath(sys.argv[2]))
    else:
        check_cases(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
