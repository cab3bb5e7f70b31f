#!/usr/bin/python3
"""Writes the benchmark document of tools/bench docx_filter with
python3-docx: about 500 pages, 20,000 paragraphs in mixed alignments,
indents and spacing, each of plain, bold, italic, underlined, sized and
coloured runs and now and then a tab or a line break. With --tables, a
document of 2,000 tables instead (each of 5 rows of 4 cells, every tenth
with a table nested in a cell, a paragraph between tables). With
--sections, a document of 2,000 sections instead (each of two paragraphs,
the sections in turn portrait and landscape, with margins and columns of
their own and every fifth starting on the same page), for the time a load
takes to keep many section and paragraph property sets apart. With
--characters, a document of 4,000 paragraphs of five runs each whose
character formats are all distinct (a colour of their own, with sizes,
bold, italic, underline and fonts in turn: 20,000 formats), for the
time a load takes to keep many character property sets apart.
Usage: make_bench_document.py OUT.docx [--tables | --sections | --characters]"""
import random
import sys

import docx
from docx.oxml.ns import qn
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_BREAK
from docx.enum.section import WD_ORIENT, WD_SECTION
from docx.shared import Pt, RGBColor, Twips

WORDS = ("zelvane office suite paragraph run property bold italic underline colour size indent spacing "
         "justified centred tab break document package part relationship story text engine").split()


def tables(path):
    rng = random.Random(21)
    d = docx.Document()
    for i in range(2000):
        d.add_paragraph("Table %d" % i)
        t = d.add_table(rows=5, cols=4)
        for r in range(5):
            for c in range(4):
                t.cell(r, c).text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 4)))
        if i % 10 == 0:
            inner = t.cell(2, 1).add_table(rows=2, cols=2)
            for r in range(2):
                for c in range(2):
                    inner.cell(r, c).text = rng.choice(WORDS)
    d.save(path)


def sections(path):
    rng = random.Random(22)
    d = docx.Document()
    aligns = (None, WD_ALIGN_PARAGRAPH.CENTER, WD_ALIGN_PARAGRAPH.RIGHT, WD_ALIGN_PARAGRAPH.JUSTIFY)
    for i in range(2000):
        s = d.sections[-1] if i == 0 else d.add_section(WD_SECTION.CONTINUOUS if i % 5 == 0 else WD_SECTION.NEW_PAGE)
        landscape = i % 2 == 1
        s.orientation = WD_ORIENT.LANDSCAPE if landscape else WD_ORIENT.PORTRAIT
        s.page_width, s.page_height = (Twips(15840), Twips(12240)) if landscape else (Twips(12240), Twips(15840))
        s.left_margin = Twips(1080 + 10 * (i % 37))
        s.right_margin = Twips(1080 + 20 * (i % 11))
        # The template's section has a w:cols, which each new section copies.
        cols = s._sectPr.find(qn("w:cols"))
        if cols is not None:
            cols.set(qn("w:num"), str(2 + i % 2) if i % 3 == 0 else "1")
        for k in range(2):
            p = d.add_paragraph(" ".join(rng.choice(WORDS) for _ in range(rng.randint(6, 14))))
            p.alignment = aligns[(i + k) % 4]
            p.paragraph_format.left_indent = Twips(36 * (i % 50))
            p.paragraph_format.space_after = Twips(20 * k + (i % 7))
    d.save(path)


def characters(path):
    rng = random.Random(23)
    d = docx.Document()
    fonts = ("Liberation Serif", "Liberation Sans", "DejaVu Sans", "DejaVu Serif")
    for i in range(4000):
        p = d.add_paragraph()
        for k in range(5):
            n = i * 5 + k
            r = p.add_run(" ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 5))) + " ")
            r.font.size = Pt(8 + n % 24)
            r.font.color.rgb = RGBColor((n * 7) % 256, (n // 256) % 256, 0x40)
            r.bold = n % 2 == 1
            r.italic = n % 3 == 1
            r.underline = n % 5 == 1
            r.font.name = fonts[n % 4]
    d.save(path)


def main():
    if "--characters" in sys.argv[2:]:
        characters(sys.argv[1])
        return
    if "--tables" in sys.argv[2:]:
        tables(sys.argv[1])
        return
    if "--sections" in sys.argv[2:]:
        sections(sys.argv[1])
        return
    rng = random.Random(20)
    d = docx.Document()
    aligns = (None, WD_ALIGN_PARAGRAPH.CENTER, WD_ALIGN_PARAGRAPH.RIGHT, WD_ALIGN_PARAGRAPH.JUSTIFY)
    for i in range(20000):
        p = d.add_paragraph()
        p.alignment = aligns[i % 4]
        f = p.paragraph_format
        if i % 5 == 0:
            f.left_indent = Twips(720)
            f.first_line_indent = Twips(-360 if i % 10 else 360)
        if i % 7 == 0:
            f.space_before = Twips(120)
            f.space_after = Twips(60)
        for k in range(rng.randint(2, 5)):
            r = p.add_run(" ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 8))) + " ")
            kind = (i + k) % 6
            if kind == 1:
                r.bold = True
            elif kind == 2:
                r.italic = True
            elif kind == 3:
                r.underline = True
            elif kind == 4:
                r.font.size = Pt(10 + (i % 4))
            elif kind == 5:
                r.font.color.rgb = RGBColor(0x20 * (i % 8), 0x40, 0x80)
        if i % 9 == 0:
            p.add_run().add_tab()
            p.add_run("after the tab")
        if i % 13 == 0:
            p.add_run().add_break(WD_BREAK.LINE)
            p.add_run("second line")
    d.save(sys.argv[1])


if __name__ == "__main__":
    main()
