#!/usr/bin/python3
"""Writes .docx files whose sections end in an empty paragraph holding the
section's properties (w:sectPr in its w:pPr), as python3-docx's add_section
writes them, each paragraph numbered by its first word:

    make_section_end_fixtures.py OUTDIR

section-end-continuous.docx   0 and 1, the empty paragraph ending section 1,
                              then 2 and 3 in a continuous section
section-end-new-page.docx     the same, section 2 on a new page
section-end-two-empty.docx    0, an empty paragraph, the empty paragraph
                              ending section 1, 2 and 3
section-end-before-table.docx 0 and 1, the empty paragraph, a table (2),
                              then 3
section-end-after-table.docx  0, a table (1), the empty paragraph, 2 and 3
section-end-alone.docx        0, the empty paragraph ending section 1, a
                              section of nothing but its own empty paragraph,
                              then 2 and 3
section-end-table-alone.docx  a table (1), the empty paragraph ending the
                              section it is alone in with the table, 2 and 3
section-end-space.docx        0 and 1, the paragraph ending section 1
                              holding a space, 2 and 3
section-end-text.docx         0 and 1, the paragraph ending section 1
                              holding text (9), 2 and 3, as Word writes it
section-end-large-mark.docx   section-end-continuous whose empty paragraph's
                              mark is 30 pt and spaced 20 pt above and below
section-end-columns.docx      0, the empty paragraph, five paragraphs of two
                              lines in a continuous section of two columns
                              (balanced: three and two), its empty
                              paragraph, then 6 and 7 across the page
Liberation Serif 11 pt, single spaced, no space between paragraphs.
"""
import os
import sys

import docx
from docx.enum.section import WD_SECTION
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt

LONG = "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima"


def document():
    d = docx.Document()
    normal = d.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(11)
    normal.paragraph_format.space_before = Pt(0)
    normal.paragraph_format.space_after = Pt(0)
    normal.paragraph_format.line_spacing = 1.0
    return d


def para(d, n, text="alpha bravo charlie"):
    d.add_paragraph("%d %s" % (n, text))


def end_section(d, kind=WD_SECTION.CONTINUOUS):
    # python3-docx ends the section so far with a new empty paragraph
    # holding its properties; kind is how the next one begins.
    d.add_section(kind)
    return d.element.body.findall(qn("w:p"))[-1]


def table(d, n):
    t = d.add_table(rows=1, cols=2)
    t.style = "Table Grid"
    t.cell(0, 0).text = "%d cell" % n


def add_run(p, text):
    r = OxmlElement("w:r")
    t = OxmlElement("w:t")
    t.text = text
    t.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")
    r.append(t)
    p.append(r)


def continuous(d):
    para(d, 0)
    para(d, 1)
    end_section(d)
    para(d, 2)
    para(d, 3)


def new_page(d):
    para(d, 0)
    para(d, 1)
    end_section(d, WD_SECTION.NEW_PAGE)
    para(d, 2)
    para(d, 3)


def two_empty(d):
    para(d, 0)
    d.add_paragraph("")
    end_section(d)
    para(d, 2)
    para(d, 3)


def before_table(d):
    para(d, 0)
    para(d, 1)
    end_section(d)
    table(d, 2)
    para(d, 3)


def after_table(d):
    para(d, 0)
    table(d, 1)
    end_section(d)
    para(d, 2)
    para(d, 3)


def alone(d):
    para(d, 0)
    end_section(d)
    end_section(d)
    para(d, 2)
    para(d, 3)


def table_alone(d):
    table(d, 1)
    end_section(d)
    para(d, 2)
    para(d, 3)


def space(d):
    para(d, 0)
    para(d, 1)
    add_run(end_section(d), " ")
    para(d, 2)
    para(d, 3)


def text(d):
    para(d, 0)
    para(d, 1)
    add_run(end_section(d), "9 tail")
    para(d, 2)
    para(d, 3)


def large_mark(d):
    para(d, 0)
    para(d, 1)
    ppr = end_section(d).find(qn("w:pPr"))
    spacing = OxmlElement("w:spacing")
    spacing.set(qn("w:before"), "400")
    spacing.set(qn("w:after"), "400")
    ppr.insert(0, spacing)
    rpr = OxmlElement("w:rPr")
    size = OxmlElement("w:sz")
    size.set(qn("w:val"), "60")
    rpr.append(size)
    ppr.insert(1, rpr)
    para(d, 2)
    para(d, 3)


def columns(d):
    para(d, 0)
    end_section(d)
    for n in range(1, 6):
        para(d, n, LONG)
    cols = end_section(d).find(qn("w:pPr")).find(qn("w:sectPr")).find(qn("w:cols"))
    cols.set(qn("w:num"), "2")
    para(d, 6)
    para(d, 7)


FIXTURES = {"section-end-continuous": continuous, "section-end-new-page": new_page,
            "section-end-two-empty": two_empty, "section-end-before-table": before_table,
            "section-end-after-table": after_table, "section-end-alone": alone,
            "section-end-table-alone": table_alone, "section-end-space": space, "section-end-text": text,
            "section-end-large-mark": large_mark, "section-end-columns": columns}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_section_end_fixtures.py OUTDIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, make in FIXTURES.items():
        d = document()
        make(d)
        d.save(os.path.join(sys.argv[1], name + ".docx"))


if __name__ == "__main__":
    main()
