#!/usr/bin/python3
"""Makes the table fixtures of the .docx import and export tests under data/.

By LibreOffice (through the project's runner) from .fodt files this script
writes and commits:
  tables-lo.docx   a 3 x 4 table; a table with cells merged across and down;
                   a table in a table in a table; two tables of different
                   widths with no paragraph between them
                   (from tables-source.fodt)
  tableprops-lo.docx  borders of several widths, styles and colours, shaded
                   cells, cells merged across and down, an exact and an
                   at-least row height, vertical text, a repeated header
                   row, cell padding, an indented and a centred table
                   (from tableprops-source.fodt)
By python3-docx:
  tables-pd.docx   a 100-row table; a table of uneven column widths; a table
                   whose preferred width is a percentage and one in twips
By python3-docx, then edited with python3-lxml:
  tables-edit.docx rows inside a content control (w:sdt) around two rows;
                   a row skipping a grid column before it and one after it
                   (w:gridBefore, w:gridAfter); a bookmark between rows;
                   a cell ending with a bookmark after its paragraph
  tables-wrap.docx a table of the "Table Grid" style whose rows and cells
                   stand inside wrappers: a row in a custom-XML element, two
                   cells of a row in a content control, a cell in a
                   custom-XML element, a row in a content control inside
                   another

Run by hand: /usr/bin/python3 make_table_fixtures.py [NAME...] (the outputs
are committed; with names, only those are made).
"""
import copy
import os
import shutil
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles><style:style style:name="Standard" style:family="paragraph"/></office:styles>
"""


def cells(texts, style=None):
    s = ' table:style-name="%s"' % style if style else ""
    return "".join('<table:table-cell%s office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                   % (s, t) for t in texts)


def row(texts, style=None):
    return "<table:table-row>%s</table:table-row>" % cells(texts, style)


TABLES = HEAD + """ <office:automatic-styles>
  <style:style style:name="Wide" style:family="table"><style:table-properties style:width="6in" table:align="left"/></style:style>
  <style:style style:name="Narrow" style:family="table"><style:table-properties style:width="3in" table:align="left"/></style:style>
  <style:style style:name="Mid" style:family="table"><style:table-properties style:width="4.5in" table:align="left"/></style:style>
  <style:style style:name="C1" style:family="table-column"><style:table-column-properties style:column-width="1.5in"/></style:style>
  <style:style style:name="C2" style:family="table-column"><style:table-column-properties style:column-width="1in"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Tables follow.</text:p>
  <table:table table:name="Grid" table:style-name="Wide">
   <table:table-column table:style-name="C1" table:number-columns-repeated="4"/>
   """ + row(["A1", "B1", "C1", "D1"]) + row(["A2", "B2", "C2", "D2"]) + row(["A3", "B3", "C3", "D3"]) + """
  </table:table>
  <text:p>Merged cells.</text:p>
  <table:table table:name="Merged" table:style-name="Wide">
   <table:table-column table:style-name="C1" table:number-columns-repeated="4"/>
   <table:table-row>
    <table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>across</text:p></table:table-cell>
    <table:covered-table-cell/>""" + cells(["m1c", "m1d"]) + """
   </table:table-row>
   <table:table-row>
    <table:table-cell table:number-rows-spanned="2" office:value-type="string"><text:p>down</text:p></table:table-cell>
    """ + cells(["m2b", "m2c", "m2d"]) + """
   </table:table-row>
   <table:table-row>
    <table:covered-table-cell/>""" + cells(["m3b", "m3c", "m3d"]) + """
   </table:table-row>
  </table:table>
  <text:p>Nested three deep.</text:p>
  <table:table table:name="Outer" table:style-name="Wide">
   <table:table-column table:style-name="C1" table:number-columns-repeated="2"/>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>outer a</text:p>
     <table:table table:name="Middle">
      <table:table-column table:style-name="C2" table:number-columns-repeated="2"/>
      <table:table-row>
       <table:table-cell office:value-type="string"><text:p>middle a</text:p>
        <table:table table:name="Inner">
         <table:table-column table:number-columns-repeated="2"/>
         """ + row(["inner a", "inner b"]) + """
        </table:table>
        <text:p>middle after</text:p>
       </table:table-cell>
       """ + cells(["middle b"]) + """
      </table:table-row>
     </table:table>
     <text:p>outer after</text:p>
    </table:table-cell>
    """ + cells(["outer b"]) + """
   </table:table-row>
  </table:table>
  <text:p>Two tables side by side in the text flow.</text:p>
  <table:table table:name="First" table:style-name="Narrow">
   <table:table-column table:number-columns-repeated="2"/>
   """ + row(["first a", "first b"]) + """
  </table:table>
  <table:table table:name="Second" table:style-name="Mid">
   <table:table-column table:number-columns-repeated="3"/>
   """ + row(["second a", "second b", "second c"]) + """
  </table:table>
  <text:p>The end.</text:p>
 </office:text></office:body>
</office:document>
"""

PROPS = HEAD + """ <office:automatic-styles>
  <style:style style:name="Indented" style:family="table"><style:table-properties style:width="5in" fo:margin-left="0.5in" table:align="margins"/></style:style>
  <style:style style:name="Centred" style:family="table"><style:table-properties style:width="3in" table:align="center"/></style:style>
  <style:style style:name="Thin" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #000000" fo:padding="0.04in"/></style:style>
  <style:style style:name="Thick" style:family="table-cell"><style:table-cell-properties fo:border="2.25pt solid #0000ff" fo:padding="0.1in"/></style:style>
  <style:style style:name="Double" style:family="table-cell"><style:table-cell-properties fo:border="2.5pt double #ff0000" style:border-line-width="0.5pt 1.5pt 0.5pt"/></style:style>
  <style:style style:name="Dashed" style:family="table-cell"><style:table-cell-properties fo:border-top="1pt dashed #008000" fo:border-bottom="1pt dashed #008000" fo:border-left="none" fo:border-right="none"/></style:style>
  <style:style style:name="Shaded" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00" fo:border="0.5pt solid #000000"/></style:style>
  <style:style style:name="Vertical" style:family="table-cell"><style:table-cell-properties style:writing-mode="tb-rl" fo:border="0.5pt solid #000000" style:vertical-align="middle"/></style:style>
  <style:style style:name="Bottom" style:family="table-cell"><style:table-cell-properties style:vertical-align="bottom" fo:border="0.5pt solid #000000"/></style:style>
  <style:style style:name="Exact" style:family="table-row"><style:table-row-properties style:row-height="0.5in"/></style:style>
  <style:style style:name="AtLeast" style:family="table-row"><style:table-row-properties style:min-row-height="0.4in"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Table properties.</text:p>
  <table:table table:name="Props" table:style-name="Indented">
   <table:table-column table:number-columns-repeated="3"/>
   <table:table-header-rows>""" + row(["head 1", "head 2", "head 3"], "Thin") + """</table:table-header-rows>
   <table:table-row table:style-name="Exact">""" + cells(["thick"], "Thick") + cells(["double"], "Double") + cells(["dashed"], "Dashed") + """</table:table-row>
   <table:table-row table:style-name="AtLeast">""" + cells(["shaded"], "Shaded") + cells(["vertical"], "Vertical") + cells(["bottom"], "Bottom") + """</table:table-row>
   <table:table-row>
    <table:table-cell table:style-name="Shaded" table:number-columns-spanned="2" office:value-type="string"><text:p>shaded across</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell table:style-name="Thin" table:number-rows-spanned="2" office:value-type="string"><text:p>down</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>""" + cells(["last a", "last b"], "Thin") + """<table:covered-table-cell/></table:table-row>
  </table:table>
  <text:p>A centred table.</text:p>
  <table:table table:name="Centred" table:style-name="Centred">
   <table:table-column table:number-columns-repeated="2"/>
   """ + row(["centre a", "centre b"], "Thin") + """
  </table:table>
  <text:p>The end.</text:p>
 </office:text></office:body>
</office:document>
"""


def python_docx(path):
    import docx
    from docx.shared import Twips
    from docx.oxml.ns import qn
    from docx.oxml import OxmlElement
    d = docx.Document()
    d.add_paragraph("A hundred rows.")
    t = d.add_table(rows=100, cols=3)
    for r in range(100):
        for c in range(3):
            t.cell(r, c).text = "r%d c%d" % (r, c)
    d.add_paragraph("Uneven widths.")
    t = d.add_table(rows=2, cols=3)
    t.autofit = False
    for c, w in enumerate((1000, 3000, 2000)):
        t.columns[c].width = Twips(w)
        for r in range(2):
            t.cell(r, c).width = Twips(w)
            t.cell(r, c).text = "w%d" % w
    d.add_paragraph("Half the page wide.")
    for kind, value in (("pct", "2500"), ("dxa", "4320")):
        t = d.add_table(rows=1, cols=2)
        t.cell(0, 0).text = kind
        t.cell(0, 1).text = value
        tblW = t._tbl.tblPr.find(qn("w:tblW"))
        if tblW is None:
            tblW = OxmlElement("w:tblW")
            t._tbl.tblPr.append(tblW)
        tblW.set(qn("w:type"), kind)
        tblW.set(qn("w:w"), value)
        d.add_paragraph("after " + kind)
    d.save(path)


def edited(path):
    """Rows in a w:sdt, w:gridBefore and w:gridAfter rows, bookmarks between
    rows and at a cell's end, edited into a python3-docx document."""
    import docx
    from lxml import etree
    d = docx.Document()
    d.add_paragraph("Edited tables.")
    t = d.add_table(rows=4, cols=3)
    for r in range(4):
        for c in range(3):
            t.cell(r, c).text = "e%d%d" % (r, c)
    d.add_paragraph("The end.")
    d.save(path)
    W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

    def w(tag):
        return "{%s}%s" % (W, tag)
    with zipfile.ZipFile(path) as z:
        members = {i.filename: z.read(i.filename) for i in z.infolist()}
    root = etree.fromstring(members["word/document.xml"])
    tbl = root.find(".//" + w("tbl"))
    rows = tbl.findall(w("tr"))
    # Rows 1 and 2 in a content control.
    sdt = etree.Element(w("sdt"))
    pr = etree.SubElement(sdt, w("sdtPr"))
    etree.SubElement(pr, w("alias")).set(w("val"), "Rows")
    etree.SubElement(pr, w("id")).set(w("val"), "4242")
    content = etree.SubElement(sdt, w("sdtContent"))
    rows[1].addprevious(sdt)
    content.append(rows[1])
    content.append(rows[2])
    # Row 3: its first cell dropped and a grid column skipped before it;
    # row 0: its last cell dropped and a grid column skipped after it.
    for r, tag, cell in ((rows[3], "gridBefore", 0), (rows[0], "gridAfter", -1)):
        trPr = etree.Element(w("trPr"))
        etree.SubElement(trPr, w(tag)).set(w("val"), "1")
        r.insert(0, trPr)
        r.remove(r.findall(w("tc"))[cell])
    # A bookmark between rows 0 and the content control, and one after the
    # paragraph of a cell.
    start = etree.Element(w("bookmarkStart"))
    start.set(w("id"), "7")
    start.set(w("name"), "between")
    sdt.addprevious(start)
    end = etree.Element(w("bookmarkEnd"))
    end.set(w("id"), "7")
    rows[3].findall(w("tc"))[0].append(end)
    members["word/document.xml"] = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members.items():
            z.writestr(name, data)


def wrapped(path):
    """Rows and cells inside w:customXml and w:sdt wrappers, edited into a
    python3-docx table of the "Table Grid" style."""
    import docx
    from lxml import etree
    d = docx.Document()
    d.add_paragraph("Wrapped rows and cells.")
    t = d.add_table(rows=5, cols=3)
    t.style = "Table Grid"
    for r in range(5):
        for c in range(3):
            t.cell(r, c).text = "w%d%d" % (r, c)
    d.add_paragraph("The end.")
    d.save(path)
    W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

    def w(tag):
        return "{%s}%s" % (W, tag)

    def sdt(alias, ident):
        e = etree.Element(w("sdt"))
        pr = etree.SubElement(e, w("sdtPr"))
        etree.SubElement(pr, w("alias")).set(w("val"), alias)
        etree.SubElement(pr, w("id")).set(w("val"), ident)
        return e, etree.SubElement(e, w("sdtContent"))

    def custom(element):
        e = etree.Element(w("customXml"))
        e.set(w("uri"), "urn:zelvane:test")
        e.set(w("element"), element)
        pr = etree.SubElement(e, w("customXmlPr"))
        etree.SubElement(pr, w("placeholder")).set(w("val"), element + " here")
        return e
    with zipfile.ZipFile(path) as z:
        members = {i.filename: z.read(i.filename) for i in z.infolist()}
    root = etree.fromstring(members["word/document.xml"])
    tbl = root.find(".//" + w("tbl"))
    rows = tbl.findall(w("tr"))
    # Row 0 in a custom-XML element.
    around = custom("row")
    rows[0].addprevious(around)
    around.append(rows[0])
    # Cells 0 and 1 of row 1 in a content control.
    cells = rows[1].findall(w("tc"))
    control, content = sdt("Two cells", "101")
    cells[0].addprevious(control)
    content.append(cells[0])
    content.append(cells[1])
    # Cell 1 of row 2 in a custom-XML element.
    cells = rows[2].findall(w("tc"))
    around = custom("cell")
    cells[1].addprevious(around)
    around.append(cells[1])
    # Row 3 in a content control inside another, with row 4 in the outer.
    outer, outer_content = sdt("Outer rows", "102")
    inner, inner_content = sdt("Inner row", "103")
    rows[3].addprevious(outer)
    outer_content.append(inner)
    inner_content.append(rows[3])
    outer_content.append(rows[4])
    members["word/document.xml"] = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members.items():
            z.writestr(name, data)


def main():
    os.makedirs(DATA, exist_ok=True)
    if len(sys.argv) > 1:
        makers = {"tables-pd.docx": python_docx, "tables-edit.docx": edited, "tables-wrap.docx": wrapped}
        for name in sys.argv[1:]:
            if name not in makers:
                print("make_table_fixtures.py: no python3-docx fixture %s" % name, file=sys.stderr)
                return 2
            makers[name](os.path.join(DATA, name))
        return 0
    sources = []
    for name, text in (("tables-source.fodt", TABLES), ("tableprops-source.fodt", PROPS)):
        sources.append(os.path.join(DATA, name))
        with open(sources[-1], "w", encoding="utf-8") as f:
            f.write(text)
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        outs = zvtools.convert_all(sources, "docx:MS Word 2007 XML", work)
        shutil.copyfile(outs[0], os.path.join(DATA, "tables-lo.docx"))
        shutil.copyfile(outs[1], os.path.join(DATA, "tableprops-lo.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    python_docx(os.path.join(DATA, "tables-pd.docx"))
    edited(os.path.join(DATA, "tables-edit.docx"))
    wrapped(os.path.join(DATA, "tables-wrap.docx"))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
