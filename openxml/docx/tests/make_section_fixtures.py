#!/usr/bin/python3
"""Makes the section, style and list fixtures of the .docx import tests
under data/.

By LibreOffice (through the project's runner) from the committed
data/sections-source.fodt, written by this script:
  sections-lo.docx  two sections: Letter portrait with a first-page header,
                    a default header and a footer, then A5 landscape with a
                    header of its own, two columns and a document grid; a
                    bulleted list of two levels; a numbered list of three
                    levels ("1.", "a)", "i."); paragraphs in styles based on
                    other styles
By python3-docx (the numbering and styles parts written by hand where
python3-docx has no call for them):
  sections-pd.docx  a landscape section, a portrait one with other margins,
                    then a landscape one again; lists whose first w:num has
                    numId 5 and names the definition with id 7 ("(%1)",
                    lower letters), then numId 2 over id 3 ("%1", no
                    separator; "%1.%2."); a paragraph leaving its style's
                    list (numId 0) and one naming a list that does not
                    exist; styles based on and followed by styles defined
                    after them

By LibreOffice from the committed data/tabs-source.fodt, written by
tabs() (run alone by: make_section_fixtures.py tabs):
  tabs-lo.docx      a document whose default tab stops are 0.75 in apart
                    (w:defaultTabStop 1080, not the usual 720), with
                    paragraphs of tab-separated words and no tab stops of
                    their own

Run by hand: /usr/bin/python3 make_section_fixtures.py (the outputs are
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
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Body" style:display-name="Body" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-bottom="6pt"/></style:style>
  <style:style style:name="Quote_20_Body" style:display-name="Quote Body" style:family="paragraph" style:parent-style-name="Body">
   <style:paragraph-properties fo:margin-left="0.5in"/><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="Strong_20_Quote" style:display-name="Strong Quote" style:family="paragraph" style:parent-style-name="Quote_20_Body">
   <style:text-properties fo:font-weight="bold"/></style:style>
  <text:list-style style:name="Bullets">
   <text:list-level-style-bullet text:level="1" text:bullet-char="\u2022">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
    </style:list-level-properties></text:list-level-style-bullet>
   <text:list-level-style-bullet text:level="2" text:bullet-char="\u25e6">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="1in"/>
    </style:list-level-properties></text:list-level-style-bullet>
  </text:list-style>
  <text:list-style style:name="Numbers">
   <text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix=".">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
    </style:list-level-properties></text:list-level-style-number>
   <text:list-level-style-number text:level="2" style:num-format="a" style:num-suffix=")">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="1in"/>
    </style:list-level-properties></text:list-level-style-number>
   <text:list-level-style-number text:level="3" style:num-format="i" style:num-suffix=".">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="1.5in"/>
    </style:list-level-properties></text:list-level-style-number>
  </text:list-style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="pmPortrait">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
    fo:margin-top="0.75in" fo:margin-bottom="0.75in" fo:margin-left="1in" fo:margin-right="1in"/>
   <style:header-style><style:header-footer-properties fo:min-height="0in" fo:margin-bottom="0.2in"/></style:header-style>
   <style:footer-style><style:header-footer-properties fo:min-height="0in" fo:margin-top="0.2in"/></style:footer-style>
  </style:page-layout>
  <style:page-layout style:name="pmLandscape">
   <style:page-layout-properties fo:page-width="8.268in" fo:page-height="5.827in" style:print-orientation="landscape"
    fo:margin-top="0.5in" fo:margin-bottom="0.5in" fo:margin-left="0.6in" fo:margin-right="0.6in"
    style:layout-grid-mode="line" style:layout-grid-lines="20" style:layout-grid-base-height="0.25in">
    <style:columns fo:column-count="2" fo:column-gap="0.3in"/>
   </style:page-layout-properties>
   <style:header-style><style:header-footer-properties fo:min-height="0in" fo:margin-bottom="0.1in"/></style:header-style>
  </style:page-layout>
  <style:style style:name="PLand" style:family="paragraph" style:parent-style-name="Standard" style:master-page-name="Landscape"/>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pmPortrait">
   <style:header><text:p text:style-name="Standard">Default header</text:p></style:header>
   <style:header-first><text:p text:style-name="Standard">First header</text:p></style:header-first>
   <style:footer><text:p text:style-name="Standard">Default footer</text:p></style:footer>
  </style:master-page>
  <style:master-page style:name="Landscape" style:page-layout-name="pmLandscape">
   <style:header><text:p text:style-name="Standard">Landscape header</text:p></style:header>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Standard">Portrait page one.</text:p>
   <text:p text:style-name="Body">In the body style.</text:p>
   <text:p text:style-name="Quote_20_Body">In the quote style.</text:p>
   <text:p text:style-name="Strong_20_Quote">In the strong quote style.</text:p>
   <text:list text:style-name="Bullets">
    <text:list-item><text:p text:style-name="Standard">Bullet one</text:p>
     <text:list><text:list-item><text:p text:style-name="Standard">Bullet inner</text:p></text:list-item></text:list>
    </text:list-item>
    <text:list-item><text:p text:style-name="Standard">Bullet two</text:p></text:list-item>
   </text:list>
   <text:list text:style-name="Numbers">
    <text:list-item><text:p text:style-name="Standard">First</text:p>
     <text:list><text:list-item><text:p text:style-name="Standard">First a</text:p>
      <text:list><text:list-item><text:p text:style-name="Standard">First a i</text:p></text:list-item>
       <text:list-item><text:p text:style-name="Standard">First a ii</text:p></text:list-item></text:list>
     </text:list-item>
     <text:list-item><text:p text:style-name="Standard">First b</text:p></text:list-item></text:list>
    </text:list-item>
    <text:list-item><text:p text:style-name="Standard">Second</text:p></text:list-item>
   </text:list>
   <text:p text:style-name="PLand">Landscape section text.</text:p>
   <text:p text:style-name="Standard">More in two columns.</text:p>
  </office:text>
 </office:body>
</office:document>
"""

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

NUMBERING = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:numbering xmlns:w="%s">
<w:abstractNum w:abstractNumId="7"><w:nsid w:val="1A2B3C4D"/><w:multiLevelType w:val="hybridMultilevel"/>
<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="(%%1)"/><w:lvlJc w:val="left"/>
<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl>
<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%%2)"/><w:lvlJc w:val="left"/>
<w:pPr><w:ind w:left="1440" w:hanging="360"/></w:pPr></w:lvl>
</w:abstractNum>
<w:abstractNum w:abstractNumId="3"><w:multiLevelType w:val="multilevel"/>
<w:lvl w:ilvl="0"><w:start w:val="4"/><w:numFmt w:val="decimal"/><w:suff w:val="space"/><w:lvlText w:val="%%1"/><w:lvlJc w:val="left"/>
<w:pPr><w:ind w:left="360" w:hanging="360"/></w:pPr></w:lvl>
<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%%1.%%2."/><w:lvlJc w:val="left"/>
<w:pPr><w:ind w:left="792" w:hanging="432"/></w:pPr></w:lvl>
</w:abstractNum>
<w:num w:numId="5"><w:abstractNumId w:val="7"/></w:num>
<w:num w:numId="2"><w:abstractNumId w:val="3"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="4"/></w:lvlOverride></w:num>
</w:numbering>
""" % W


def python_docx(path):
    import docx
    from docx.enum.section import WD_ORIENT, WD_SECTION
    from docx.enum.style import WD_STYLE_TYPE
    from docx.oxml.ns import qn
    from docx.oxml import OxmlElement
    from docx.shared import Pt, Twips

    d = docx.Document()
    # Styles: "Child Para" is based on and followed by "Parent Para",
    # defined after it.
    child = d.styles.add_style("Child Para", WD_STYLE_TYPE.PARAGRAPH)
    parent = d.styles.add_style("Parent Para", WD_STYLE_TYPE.PARAGRAPH)
    parent.font.size = Pt(15)
    parent.font.bold = True
    child.font.italic = True
    child.base_style = parent
    child.next_paragraph_style = parent
    listed = d.styles.add_style("Listed", WD_STYLE_TYPE.PARAGRAPH)
    ppr = listed.element.get_or_add_pPr()
    numpr = OxmlElement("w:numPr")
    numid = OxmlElement("w:numId")
    numid.set(qn("w:val"), "5")
    numpr.append(numid)
    ppr.insert(0, numpr)

    s = d.sections[0]
    s.orientation = WD_ORIENT.LANDSCAPE
    s.page_width, s.page_height = Twips(16838), Twips(11906)
    d.add_paragraph("Landscape first.")
    d.add_paragraph("Child style.", style="Child Para")
    d.add_paragraph("Parent style.", style="Parent Para")

    def listed_paragraph(text, num, level, style=None):
        p = d.add_paragraph(text, style=style)
        pr = p._p.get_or_add_pPr()
        n = OxmlElement("w:numPr")
        il = OxmlElement("w:ilvl")
        il.set(qn("w:val"), str(level))
        ni = OxmlElement("w:numId")
        ni.set(qn("w:val"), str(num))
        n.append(il)
        n.append(ni)
        pr.append(n)
        return p

    listed_paragraph("Item one", 5, 0)
    listed_paragraph("Item one a", 5, 1)
    listed_paragraph("Item two", 5, 0)
    listed_paragraph("Four", 2, 0)
    listed_paragraph("Four point one", 2, 1)
    listed_paragraph("Five", 2, 0)
    d.add_paragraph("Listed by style.", style="Listed")
    listed_paragraph("Out of the style's list", 0, 0, style="Listed")
    listed_paragraph("In no list that exists", 9, 0)

    s2 = d.add_section(WD_SECTION.NEW_PAGE)
    s2.orientation = WD_ORIENT.PORTRAIT
    s2.page_width, s2.page_height = Twips(11906), Twips(16838)
    s2.left_margin, s2.right_margin = Twips(1134), Twips(1134)
    s2.top_margin, s2.bottom_margin = Twips(1701), Twips(1417)
    d.add_paragraph("Portrait second.")
    s3 = d.add_section(WD_SECTION.ODD_PAGE)
    s3.orientation = WD_ORIENT.LANDSCAPE
    s3.page_width, s3.page_height = Twips(16838), Twips(11906)
    d.add_paragraph("Landscape third.")

    raw = io.BytesIO()
    d.save(raw)
    # The numbering part by hand.
    src = zipfile.ZipFile(io.BytesIO(raw.getvalue()))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for i in src.infolist():
            data = src.read(i.filename)
            if i.filename == "word/numbering.xml":
                data = NUMBERING.encode("utf-8")
            out.writestr(i, data)
        if "word/numbering.xml" not in src.namelist():
            raise SystemExit("python3-docx's template has no numbering part")


TABS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties style:tab-stop-distance="0.75in"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph"/>
 </office:styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Standard">one<text:tab/>two<text:tab/>three</text:p>
   <text:p text:style-name="Standard"><text:tab/>indented<text:tab/><text:tab/>twice</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def tabs():
    os.makedirs(DATA, exist_ok=True)
    source = os.path.join(DATA, "tabs-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(TABS)
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        shutil.copyfile(source, os.path.join(work, "tabs-lo.fodt"))
        out = zvtools.convert(os.path.join(work, "tabs-lo.fodt"), "docx:MS Word 2007 XML", work)
        shutil.copyfile(out, os.path.join(DATA, "tabs-lo.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if sys.argv[1:] == ["tabs"]:
        tabs()
        return
    os.makedirs(DATA, exist_ok=True)
    source = os.path.join(DATA, "sections-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODT)
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        out = zvtools.convert(source, "docx:MS Word 2007 XML", work)
        shutil.copyfile(out, os.path.join(DATA, "sections-lo.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    python_docx(os.path.join(DATA, "sections-pd.docx"))
    tabs()


if __name__ == "__main__":
    zvtools.run_main(main)
