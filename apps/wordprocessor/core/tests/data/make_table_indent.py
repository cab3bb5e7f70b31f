"""Makes wptableindent.docx with python-docx: body paragraphs around a table
of its "Table Grid" style (python-docx's cell margins of 108 twips, no
indent of its own) and one indented half an inch (w:tblInd 720). Without a
compatibility mode a table's indent is to its first cell's text: the
cells' text lines up with the body text, and with it half an inch in."""
import os

import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn

document = docx.Document()
document.add_paragraph("Body text above the tables")
for n, indent in enumerate((None, 720)):
    table = document.add_table(rows=2, cols=3)
    table.style = document.styles["Table Grid"]
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            cell.text = "t%dr%dc%d" % (n, r, c)
    if indent is not None:
        ind = OxmlElement("w:tblInd")
        ind.set(qn("w:w"), str(indent))
        ind.set(qn("w:type"), "dxa")
        table._tbl.tblPr.append(ind)
    document.add_paragraph("Body text below table %d" % n)
document.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "wptableindent.docx"))
