#!/usr/bin/python3
"""Makes the bookmark, comment, field, hyperlink and tracked-change
fixtures of the .docx import tests under data/.

By LibreOffice (through the project's runner) from the committed
data/marks-source.fodt, written by this script:
  marks-lo.docx    bookmarks around text, around a table cell's text and
                   empty; PAGE, DATE, a REF to a
                   bookmark and a table of contents; an external and an
                   internal hyperlink; an insertion by one author and a
                   deletion by another
  comments-lo.docx the same with a comment over two words and one over
                   no text
By LibreOffice from the committed data/checkbox-source.fodt:
  checkbox-lo.docx two form check boxes, each followed by an empty
                   bookmark: LibreOffice writes each box's own bookmarks
                   (one never ended) after the field's separator
By python3-lxml, from marks-lo.docx:
  marks-edit.docx  a smart tag around two runs; a simple field (DATE) with
                   a hyperlink inside it; a hyperlink with history, a
                   tooltip and a target frame; a bookmark started between
                   the body's blocks and ended inside the next paragraph;
                   two insertions one after the other

Run by hand: /usr/bin/python3 make_mark_fixtures.py (the outputs are
committed).
"""
import io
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

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
   style:parent-style-name="Standard" style:default-outline-level="1">
   <style:text-properties fo:font-weight="bold"/></style:style>
 </office:styles>
 <office:automatic-styles>
  <number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text>
   <number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:tracked-changes>
    <text:changed-region text:id="ct1"><text:insertion><office:change-info><dc:creator>Ann Author</dc:creator>
     <dc:date>2026-03-01T10:00:00</dc:date></office:change-info></text:insertion></text:changed-region>
    <text:changed-region text:id="ct2"><text:deletion><office:change-info><dc:creator>Bob Builder</dc:creator>
     <dc:date>2026-03-02T11:30:00</dc:date></office:change-info><text:p>gone words</text:p></text:deletion></text:changed-region>
   </text:tracked-changes>
   <text:table-of-content text:name="Contents">
    <text:table-of-content-source text:outline-level="2">
     <text:index-title-template>Contents</text:index-title-template>
     <text:table-of-content-entry-template text:outline-level="1">
      <text:index-entry-chapter/><text:index-entry-text/><text:index-entry-tab-stop style:type="right"/>
      <text:index-entry-page-number/></text:table-of-content-entry-template>
    </text:table-of-content-source>
    <text:index-body>
     <text:index-title text:name="Contents_Head"><text:p>Contents</text:p></text:index-title>
     <text:p>First heading<text:tab/>1</text:p>
    </text:index-body>
   </text:table-of-content>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">First heading</text:h>
   <text:p>Before <text:bookmark-start text:name="Around"/>marked words<text:bookmark-end text:name="Around"/> after.</text:p>
   <text:p>Empty mark<text:bookmark text:name="Empty"/> here.</text:p>
   <text:p>Noted two words end.</text:p>
   <text:p>Page <text:page-number text:select-page="current">1</text:page-number> dated <text:date style:data-style-name="N1" text:date-value="2026-03-04" text:fixed="true">2026-03-04</text:date>.</text:p>
   <text:p>See <text:bookmark-ref text:reference-format="text" text:ref-name="Around">marked words</text:bookmark-ref> above.</text:p>
   <text:p>Go to <text:a xlink:type="simple" xlink:href="https://example.org/page">the site</text:a> or <text:a xlink:type="simple" xlink:href="#Around">the mark</text:a>.</text:p>
   <text:p>Kept <text:change-start text:change-id="ct1"/>new text<text:change-end text:change-id="ct1"/> and <text:change text:change-id="ct2"/>rest.</text:p>
   <table:table table:name="T">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p><text:bookmark-start text:name="InCell"/>cell text<text:bookmark-end text:name="InCell"/></text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>other</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>Last.</text:p>
  </office:text>
 </office:body>
</office:document>
"""

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def w(tag):
    return "{%s}%s" % (W, tag)


def edit(source, target):
    """marks-edit.docx from marks-lo.docx: the elements LibreOffice does
    not write, edited into its main part."""
    from lxml import etree
    with zipfile.ZipFile(source) as z:
        members = {n: z.read(n) for n in z.namelist()}
        order = z.namelist()
    root = etree.fromstring(members["word/document.xml"])
    body = root.find(w("body"))

    def para(*children):
        p = etree.SubElement(body, w("p"))
        for c in children:
            p.append(c)
        return p

    def run(text):
        r = etree.Element(w("r"))
        t = etree.SubElement(r, w("t"))
        t.text = text
        if text != text.strip():
            t.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")
        return r

    sect = body.find(w("sectPr"))
    body.remove(sect)
    # A smart tag around two runs.
    tag = etree.Element(w("smartTag"))
    tag.set(w("uri"), "urn:schemas-microsoft-com:office:smarttags")
    tag.set(w("element"), "place")
    tag.append(run("Smart "))
    tag.append(run("tagged"))
    para(run("In "), tag, run(" text."))
    # A simple field with a hyperlink inside.
    field = etree.Element(w("fldSimple"))
    field.set(w("instr"), " DATE \\@ \"yyyy\" ")
    link = etree.SubElement(field, w("hyperlink"))
    link.set(w("anchor"), "Around")
    link.append(run("2026"))
    para(run("Year "), field, run("."))
    # A hyperlink with more attributes.
    rels = etree.fromstring(members["word/_rels/document.xml.rels"])
    pr = "{http://schemas.openxmlformats.org/package/2006/relationships}"
    rel = etree.SubElement(rels, pr + "Relationship")
    rel.set("Id", "rIdEditLink")
    rel.set("Type", R + "/hyperlink")
    rel.set("Target", "https://example.org/other")
    rel.set("TargetMode", "External")
    members["word/_rels/document.xml.rels"] = etree.tostring(rels, xml_declaration=True, encoding="UTF-8",
                                                             standalone=True)
    link = etree.Element(w("hyperlink"))
    link.set("{%s}id" % R, "rIdEditLink")
    link.set(w("history"), "1")
    link.set(w("tooltip"), "Another page")
    link.set(w("tgtFrame"), "_blank")
    link.append(run("other site"))
    para(run("Open "), link, run("."))
    # A bookmark started between blocks, ended in the next paragraph.
    start = etree.SubElement(body, w("bookmarkStart"))
    start.set(w("id"), "90")
    start.set(w("name"), "Between")
    end = etree.Element(w("bookmarkEnd"))
    end.set(w("id"), "90")
    para(run("Block start"), end, run(" then more."))
    # Two insertions one after the other.
    first = etree.Element(w("ins"))
    first.set(w("id"), "91")
    first.set(w("author"), "Ann Author")
    first.set(w("date"), "2026-03-05T08:00:00Z")
    first.append(run("one "))
    second = etree.Element(w("ins"))
    second.set(w("id"), "92")
    second.set(w("author"), "Ann Author")
    second.set(w("date"), "2026-03-05T08:00:00Z")
    second.append(run("two"))
    para(run("Added "), first, second, run("."))
    body.append(sect)
    members["word/document.xml"] = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for n in order:
            z.writestr(n, members[n])


def main():
    work = tempfile.mkdtemp(prefix="zv-marks-")
    try:
        source = os.path.join(DATA, "marks-source.fodt")
        with open(source, "w", encoding="utf-8") as f:
            f.write(FODT)
        shutil.copy(source, os.path.join(work, "marks-lo.fodt"))
        out = zvtools.convert(os.path.join(work, "marks-lo.fodt"), "docx:MS Word 2007 XML", work)
        shutil.copy(out, os.path.join(DATA, "marks-lo.docx"))
        edit(os.path.join(DATA, "marks-lo.docx"), os.path.join(DATA, "marks-edit.docx"))
        source = os.path.join(DATA, "comments-source.fodt")
        with open(source, "w", encoding="utf-8") as f:
            f.write(COMMENT)
        shutil.copy(source, os.path.join(work, "comments-lo.fodt"))
        out = zvtools.convert(os.path.join(work, "comments-lo.fodt"), "docx:MS Word 2007 XML", work)
        shutil.copy(out, os.path.join(DATA, "comments-lo.docx"))
        checkbox(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


# LibreOffice 7.4 reads a comment's package through --convert-to, but its
# process ends when the same package is loaded through python3-uno: the
# comment has a fixture of its own, checked without LibreOffice.
COMMENT = FODT.replace("""   <text:p>Noted two words end.</text:p>""", """   <text:p>Noted <office:annotation office:name="c1"><dc:creator>Ann Author</dc:creator>
     <dc:date>2026-03-01T09:00:00</dc:date><text:p>A remark</text:p></office:annotation>two words<office:annotation-end office:name="c1"/> end.</text:p>
   <text:p>Also <office:annotation office:name="c2"><dc:creator>Bob Builder</dc:creator>
     <dc:date>2026-03-02T09:00:00</dc:date><text:p>Empty range</text:p></office:annotation><office:annotation-end office:name="c2"/>here.</text:p>""")


CHECKBOX = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:field="urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
 </office:styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Standard">Insured: <field:fieldmark text:name="Box1"
    field:type="vnd.oasis.opendocument.field.FORMCHECKBOX"/><text:bookmark text:name="Box1Mark"/> Yes <field:fieldmark
    text:name="Box2" field:type="vnd.oasis.opendocument.field.FORMCHECKBOX"><field:param field:name="Checkbox_State"
    field:value="true"/></field:fieldmark><text:bookmark text:name="Box2Mark"/> No</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def checkbox(work):
    source = os.path.join(DATA, "checkbox-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(CHECKBOX)
    shutil.copy(source, os.path.join(work, "checkbox-lo.fodt"))
    out = zvtools.convert(os.path.join(work, "checkbox-lo.fodt"), "docx:MS Word 2007 XML", work)
    shutil.copy(out, os.path.join(DATA, "checkbox-lo.docx"))


if __name__ == "__main__":
    zvtools.run_main(main)
