"""Makes wptablestyles.docx with python-docx: tables of its "Medium Shading 1
Accent 1" and "Dark List Accent 1" styles with python-docx's look (header
row, first column, row bands), whose styles fill the header row, every
other row and every cell."""
import os

import docx

document = docx.Document()
for n, name in enumerate(("Medium Shading 1 Accent 1", "Dark List Accent 1")):
    document.add_paragraph(name)
    table = document.add_table(rows=4, cols=3)
    table.style = document.styles[name]
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            cell.text = "r%dc%d" % (r, c)
document.add_paragraph("after the tables")
document.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "wptablestyles.docx"))
