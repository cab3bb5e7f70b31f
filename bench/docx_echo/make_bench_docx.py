#!/usr/bin/python3
"""make_bench_docx.py OUT.docx: writes the .docx of the WordprocessingML echo
benchmark with python3-docx: 2,000 pages, each a heading, nineteen paragraphs
of text with bold and italic runs (40,000 paragraphs in all) and a table of
5 rows x 10 cells with a header row, then a page break (2,000 tables)."""
import sys

import docx
from docx.enum.text import WD_BREAK

PAGES = 2000
WORDS = ("office suite document paragraph heading table cell row column border "
         "format reader writer saves opens text run section page style").split()


def words(seed, n):
    return " ".join(WORDS[(seed * 7 + i * 3) % len(WORDS)] for i in range(n))


def main():
    out = sys.argv[1]
    document = docx.Document()
    for page in range(PAGES):
        heading = document.add_heading("", level=2)
        if page:
            heading.add_run().add_break(WD_BREAK.PAGE)
        heading.add_run("Page %d" % (page + 1))
        for p in range(19):
            paragraph = document.add_paragraph(words(page + p, 12) + " ")
            paragraph.add_run(words(page * p, 3)).bold = True
            paragraph.add_run(" " + words(p, 8) + ".").italic = (p % 2 == 0)
        table = document.add_table(rows=5, cols=10)
        table.style = "Table Grid"
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = ("H%d" % c) if r == 0 else "%d.%d" % (page * 5 + r, c)
        table.rows[0].cells[0].paragraphs[0].runs[0].bold = True
    document.save(out)


if __name__ == "__main__":
    main()
