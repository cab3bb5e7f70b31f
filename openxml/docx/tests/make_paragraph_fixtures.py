#!/usr/bin/python3
"""Makes the paragraph and run fixtures of the .docx import tests under data/.

By LibreOffice (through the project's runner) from the committed
data/runs-source.fodt, written by this script:
  runs-lo.docx   paragraphs centred, right-aligned and justified; left,
                 right, first-line and hanging indents; space before and
                 after; exact, minimum and proportional line spacing; tab
                 stops of each alignment with leaders, given out of order;
                 runs bold, italic, underlined (single and double), struck
                 (single and double), capitals, small capitals, 14 and 10.5
                 points, red, highlighted, raised, lowered, in another font;
                 a line, a page and a column break; a footnote, an endnote
                 and a comment; a soft hyphen
By python3-docx:
  runs-pd.docx   the same kinds of paragraph and run properties as
                 python3-docx writes them (bold off explicitly, colours,
                 highlight, tab stops with leaders, line, page and column
                 breaks), plus a w:sym, a w:softHyphen and a w:cr written as
                 elements, a run holding only properties and a tab between
                 two texts

Run by hand: /usr/bin/python3 make_paragraph_fixtures.py (the outputs are
committed).
"""
import os
import shutil
import sys
import tempfile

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
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="DejaVu Sans Mono" svg:font-family="'DejaVu Sans Mono'"
   xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
  <style:style style:name="P2" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
  <style:style style:name="P3" style:family="paragraph"><style:paragraph-properties fo:text-align="justify"/></style:style>
  <style:style style:name="P4" style:family="paragraph"><style:paragraph-properties fo:margin-left="1in" fo:margin-right="0.5in" fo:text-indent="0.5in"/></style:style>
  <style:style style:name="P5" style:family="paragraph"><style:paragraph-properties fo:margin-left="1in" fo:text-indent="-0.25in"/></style:style>
  <style:style style:name="P6" style:family="paragraph"><style:paragraph-properties fo:margin-top="12pt" fo:margin-bottom="6pt"/></style:style>
  <style:style style:name="P7" style:family="paragraph"><style:paragraph-properties fo:line-height="150%"/></style:style>
  <style:style style:name="P8" style:family="paragraph"><style:paragraph-properties style:line-height-at-least="18pt"/></style:style>
  <style:style style:name="P9" style:family="paragraph"><style:paragraph-properties fo:line-height="20pt"/></style:style>
  <style:style style:name="P10" style:family="paragraph"><style:paragraph-properties>
   <style:tab-stops>
    <style:tab-stop style:position="1in"/>
    <style:tab-stop style:position="2in" style:type="center" style:leader-style="dotted" style:leader-text="."/>
    <style:tab-stop style:position="3in" style:type="right" style:leader-style="solid" style:leader-text="_"/>
    <style:tab-stop style:position="4in" style:type="char" style:char="." style:leader-style="dash" style:leader-text="-"/>
   </style:tab-stops></style:paragraph-properties></style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="T4" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-type="double" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="T5" style:family="text"><style:text-properties style:text-line-through-style="solid" style:text-line-through-type="single"/></style:style>
  <style:style style:name="T6" style:family="text"><style:text-properties style:text-line-through-style="solid" style:text-line-through-type="double"/></style:style>
  <style:style style:name="T7" style:family="text"><style:text-properties fo:text-transform="uppercase"/></style:style>
  <style:style style:name="T8" style:family="text"><style:text-properties fo:font-variant="small-caps"/></style:style>
  <style:style style:name="T9" style:family="text"><style:text-properties fo:font-size="14pt"/></style:style>
  <style:style style:name="T10" style:family="text"><style:text-properties fo:font-size="10.5pt"/></style:style>
  <style:style style:name="T11" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
  <style:style style:name="T12" style:family="text"><style:text-properties fo:background-color="#ffff00"/></style:style>
  <style:style style:name="T13" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
  <style:style style:name="T14" style:family="text"><style:text-properties style:text-position="sub 58%"/></style:style>
  <style:style style:name="T15" style:family="text"><style:text-properties style:font-name="DejaVu Sans Mono"/></style:style>
  <style:style style:name="P20" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1">Centred paragraph</text:p>
   <text:p text:style-name="P2">Right-aligned paragraph</text:p>
   <text:p text:style-name="P3">Justified paragraph with enough words to wrap onto a second line when the page is narrow enough to hold it.</text:p>
   <text:p text:style-name="P4">Indented left, right and first line</text:p>
   <text:p text:style-name="P5">Hanging indent</text:p>
   <text:p text:style-name="P6">Space before and after</text:p>
   <text:p text:style-name="P7">One and a half lines</text:p>
   <text:p text:style-name="P8">At least eighteen points</text:p>
   <text:p text:style-name="P9">Exactly twenty points</text:p>
   <text:p text:style-name="P10">a<text:tab/>b<text:tab/>c<text:tab/>d<text:tab/>1.5</text:p>
   <text:p>Runs: <text:span text:style-name="T1">bold</text:span> <text:span text:style-name="T2">italic</text:span> <text:span text:style-name="T3">under</text:span> <text:span text:style-name="T4">double</text:span> <text:span text:style-name="T5">struck</text:span> <text:span text:style-name="T6">twice</text:span></text:p>
   <text:p>More: <text:span text:style-name="T7">caps</text:span> <text:span text:style-name="T8">small</text:span> <text:span text:style-name="T9">big</text:span> <text:span text:style-name="T10">half</text:span> <text:span text:style-name="T11">red</text:span> <text:span text:style-name="T12">marked</text:span> Zelvane<text:span text:style-name="T13">TM</text:span> H<text:span text:style-name="T14">2</text:span>O <text:span text:style-name="T15">mono</text:span></text:p>
   <text:p>Line<text:line-break/>broken and soft\u00adhyphen</text:p>
   <text:p>Note here<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>The footnote.</text:p></text:note-body></text:note> and end<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>The endnote.</text:p></text:note-body></text:note> and remark<office:annotation><dc:creator>Zelvane</dc:creator><text:p>A comment.</text:p></office:annotation>.</text:p>
   <text:p text:style-name="P20">After a page break</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def python_docx(path):
    import docx
    from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_BREAK, WD_COLOR_INDEX, WD_LINE_SPACING, WD_TAB_ALIGNMENT
    from docx.enum.text import WD_TAB_LEADER, WD_UNDERLINE
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Pt, RGBColor, Twips
    d = docx.Document()
    for align, text in ((WD_ALIGN_PARAGRAPH.CENTER, "Centred"), (WD_ALIGN_PARAGRAPH.RIGHT, "Right"),
                        (WD_ALIGN_PARAGRAPH.JUSTIFY, "Justified")):
        d.add_paragraph(text).alignment = align
    p = d.add_paragraph("Indents")
    p.paragraph_format.left_indent = Twips(1440)
    p.paragraph_format.right_indent = Twips(720)
    p.paragraph_format.first_line_indent = Twips(720)
    p = d.add_paragraph("Hanging")
    p.paragraph_format.left_indent = Twips(1440)
    p.paragraph_format.first_line_indent = Twips(-360)
    p = d.add_paragraph("Spacing")
    p.paragraph_format.space_before = Twips(240)
    p.paragraph_format.space_after = Twips(120)
    p.paragraph_format.line_spacing = 1.5
    p = d.add_paragraph("Exact")
    p.paragraph_format.line_spacing = Pt(20)
    p.paragraph_format.line_spacing_rule = WD_LINE_SPACING.EXACTLY
    p = d.add_paragraph("At least")
    p.paragraph_format.line_spacing = Pt(18)
    p.paragraph_format.line_spacing_rule = WD_LINE_SPACING.AT_LEAST
    p = d.add_paragraph("a\tb\tc")
    stops = p.paragraph_format.tab_stops
    stops.add_tab_stop(Twips(4320), WD_TAB_ALIGNMENT.RIGHT, WD_TAB_LEADER.DOTS)
    stops.add_tab_stop(Twips(1440), WD_TAB_ALIGNMENT.CENTER, WD_TAB_LEADER.HEAVY)
    stops.add_tab_stop(Twips(2880), WD_TAB_ALIGNMENT.DECIMAL, WD_TAB_LEADER.MIDDLE_DOT)
    p = d.add_paragraph("Runs: ")
    r = p.add_run("bold")
    r.bold = True
    r = p.add_run(" off")
    r.bold = False
    p.add_run(" italic").italic = True
    p.add_run(" under").underline = True
    p.add_run(" double").underline = WD_UNDERLINE.DOUBLE
    p.add_run(" none").underline = False
    p.add_run(" struck").font.strike = True
    p.add_run(" twice").font.double_strike = True
    p = d.add_paragraph("More: ")
    p.add_run("caps").font.all_caps = True
    p.add_run(" small").font.small_caps = True
    p.add_run(" big").font.size = Pt(14)
    p.add_run(" half").font.size = Pt(10.5)
    p.add_run(" red").font.color.rgb = RGBColor(0xFF, 0, 0)
    p.add_run(" blue").font.color.rgb = RGBColor(0, 0, 0xFF)
    p.add_run(" marked").font.highlight_color = WD_COLOR_INDEX.YELLOW
    p.add_run(" up").font.superscript = True
    p.add_run(" down").font.subscript = True
    p.add_run(" mono").font.name = "DejaVu Sans Mono"
    p = d.add_paragraph("Line")
    r = p.add_run()
    r.add_break(WD_BREAK.LINE)
    r.add_text("page")
    r.add_break(WD_BREAK.PAGE)
    r.add_text("column")
    r.add_break(WD_BREAK.COLUMN)
    r.add_text("end")
    p = d.add_paragraph("Symbol ")
    r = p.add_run()
    sym = OxmlElement("w:sym")
    sym.set(qn("w:font"), "Symbol")
    sym.set(qn("w:char"), "F0B7")
    r._r.append(sym)
    r = p.add_run("soft")
    r._r.append(OxmlElement("w:softHyphen"))
    r.add_text("hyphen")
    r._r.append(OxmlElement("w:cr"))
    r.add_text("after")
    p.add_run().bold = True
    r = p.add_run("tab")
    r._r.append(OxmlElement("w:tab"))
    r.add_text("between")
    d.save(path)


def main():
    os.makedirs(DATA, exist_ok=True)
    source = os.path.join(DATA, "runs-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODT)
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        out = zvtools.convert(source, "docx:MS Word 2007 XML", work)
        shutil.copyfile(out, os.path.join(DATA, "runs-lo.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    python_docx(os.path.join(DATA, "runs-pd.docx"))


if __name__ == "__main__":
    zvtools.run_main(main)
