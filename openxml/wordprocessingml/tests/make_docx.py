#!/usr/bin/python3
"""Makes the small .docx fixtures of the WordprocessingML binding's checks.

usage: make_docx.py OUT-FOLDER

python-docx.docx: written by python3-docx from its own template: a heading,
paragraphs with tab stops, a numbered and a bulleted list, a table, styles
and numbering parts. libreoffice.docx: the text document libreoffice.fodt
(written here) converted by LibreOffice: list paragraphs, tab stops with
leaders, a symbol font run, a tracked insertion and a table. strict.docx:
a package of the Strict namespaces with a main document only, written
here member by member. escape.docx: a package whose office-document
relationship points outside it ("../../x").
"""
import os
import sys
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Symbol" svg:font-family="Symbol" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Tabbed" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties>
    <style:tab-stops>
     <style:tab-stop style:position="2cm" style:leader-style="dotted" style:leader-text="."/>
     <style:tab-stop style:position="6cm" style:type="right"/>
     <style:tab-stop style:position="9cm" style:type="char" style:char=","/>
    </style:tab-stops>
   </style:paragraph-properties>
  </style:style>
  <text:list-style style:name="Numbers">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"/>
   <text:list-level-style-number text:level="2" style:num-suffix=")" style:num-format="a"/>
  </text:list-style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="T1" style:family="text"><style:text-properties style:font-name="Symbol"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:tracked-changes>
    <text:changed-region text:id="ct1">
     <text:insertion><office:change-info><dc:creator>Ann</dc:creator><dc:date>2024-05-01T10:00:00</dc:date></office:change-info></text:insertion>
    </text:changed-region>
   </text:tracked-changes>
   <text:h text:outline-level="1">A heading</text:h>
   <text:p text:style-name="Tabbed">Name<text:tab/>Value<text:tab/>12,5</text:p>
   <text:list text:style-name="Numbers">
    <text:list-item><text:p>First</text:p></text:list-item>
    <text:list-item><text:p>Second</text:p>
     <text:list><text:list-item><text:p>Inner</text:p></text:list-item></text:list>
    </text:list-item>
   </text:list>
   <text:p>Symbol <text:span text:style-name="T1">a</text:span> and  two  spaces <text:change-start text:change-id="ct1"/>added<text:change-end text:change-id="ct1"/>.</text:p>
   <table:table table:name="T">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>a</text:p></table:table-cell><table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>
   </table:table>
  </office:text>
 </office:body>
</office:document>
"""


def python_docx(path):
    import docx
    from docx.enum.text import WD_TAB_ALIGNMENT, WD_TAB_LEADER
    from docx.shared import Cm

    document = docx.Document()
    document.add_heading("A heading", level=1)
    p = document.add_paragraph("Name\tValue")
    p.paragraph_format.tab_stops.add_tab_stop(Cm(3), WD_TAB_ALIGNMENT.LEFT, WD_TAB_LEADER.DOTS)
    p.paragraph_format.tab_stops.add_tab_stop(Cm(8), WD_TAB_ALIGNMENT.RIGHT)
    for text in ("one", "two"):
        document.add_paragraph(text, style="List Number")
    document.add_paragraph("point", style="List Bullet")
    run = document.add_paragraph().add_run("  spaced  ")
    run.bold = True
    table = document.add_table(rows=2, cols=2)
    table.cell(0, 0).text = "a"
    table.cell(1, 1).text = "d"
    document.save(path)


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">\
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>\
<Default Extension="xml" ContentType="application/xml"/>\
<Override PartName="/word/document.xml" \
ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>"""


def package(path, base, target, document):
    """A package of one main document at word/document.xml, its relationship
    of the type base + "officeDocument" pointing at target."""
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%sofficeDocument" Target="%s"/></Relationships>' % (base, target))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", document)


STRICT_DOCUMENT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main" w:conformance="strict">\
<w:body><w:p><w:r><w:t>strict</w:t></w:r></w:p></w:body></w:document>"""


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_docx.py OUT-FOLDER\n")
        return 2
    out = os.path.abspath(argv[1])
    os.makedirs(out, exist_ok=True)
    zvtools.require_tool("python3-docx")
    python_docx(os.path.join(out, "python-docx.docx"))
    fodt = os.path.join(out, "libreoffice.fodt")
    with open(fodt, "w", encoding="utf-8") as f:
        f.write(FODT)
    zvtools.require_tool("soffice")
    zvtools.convert(fodt, "docx:MS Word 2007 XML", out)
    os.remove(os.path.join(out, "soffice.log"))
    package(os.path.join(out, "strict.docx"), "http://purl.oclc.org/ooxml/officeDocument/relationships/",
            "word/document.xml", STRICT_DOCUMENT)
    package(os.path.join(out, "escape.docx"), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
            "../../x", STRICT_DOCUMENT)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
