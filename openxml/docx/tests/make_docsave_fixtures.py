#!/usr/bin/python3
"""Makes the fixture of the .docx-saved-as-.doc tests under data/.

By LibreOffice (through the project's runner) from the committed
data/docsave-source.fodt, written by this script:
  docsave-lo.docx   paragraphs in Heading 1 and Heading 2, in a style of
                    its own based on Heading 1 ("Chapter Heading", outline
                    level 1) and in the default style, with a table of
                    contents over them; an inline 200 x 100 PNG of four
                    coloured quarters (drawn here with python3-pil) cropped
                    on all four sides (top 0.1 in, right 0.3 in, bottom
                    0.15 in, left 0.2 in of its 2.0833 x 1.0417 in) and shown
                    at 1.6 x 0.8 in
  docsave-tables-lo.docx  a 3 x 3 table whose outer lines are 1.5 pt dark
                    blue and inner lines 0.5 pt red, its middle cell with
                    lines of its own (2.25 pt green) and its last cell shaded
                    yellow; then a 2 x 2 table with no lines and one cell
                    shaded light grey (from docsave-tables-source.fodt)
By python3-lxml, from docsave-tables-lo.docx:
  docsave-tables-grid.docx  the same with the first table's lines as the
                    table's own (w:tblBorders: outer 1.5 pt dark blue, inner
                    0.5 pt red) and no cell's but the middle one's
  docsave-tables-exceptions.docx  docsave-tables-grid.docx with its first
                    table's first and second rows' own lines (w:tblPrEx:
                    top, left, bottom, right and inside 1.5 pt orange)
By LibreOffice from data/docsave-marks-source.fodt, and python3-lxml:
  docsave-marks-lo.docx  a table of contents (a content control) whose title
                    holds a bookmark ("TitleMark") and whose last entry an
                    empty one ("PointMark"), with a bookmark ("Whole") added
                    between its blocks around its two entries; text with
                    letter spacing of 0.05 in and -0.02 in, kerned 20 pt
                    text, text raised by 33 % and lowered by 25 %, headings
                    in Heading 1 spaced by 0.03 in, kerning on by default
                    (LibreOffice's .docx: the kerning of text from 1 pt up
                    in its defaults, the run's own); an empty
                    paragraph whose mark is 20 pt bold dark red, then "The
                    end." (the empty paragraph's mark at offset 106); a
                    3 in table of two cells centred between the margins
  docsave-marks-lo.doc   LibreOffice's .doc of the same source
By LibreOffice from data/docsave-headers-source.fodt:
  docsave-headers-lo.docx  two sections (page styles) of Letter pages. The
                    first: a first page of its own and different odd and even
                    pages ("First header of one" with a 0.8 x 0.4 in picture
                    of four coloured quarters, "Odd header of one" bold, "Even
                    header of one"; "First footer of one", "Even footer of
                    one", and the odd footer "Page N of M" (page number and
                    count fields) over a 2 x 2 table "Footer a1" .. "Footer
                    b2"), about three pages; the second: "Header of two"
                    centred in italics and "Footer of two, page N", about two
                    pages
By python3-lxml, from docsave-headers-lo.docx:
  docsave-headers-inherit.docx  the same with the second section naming
                    its default header alone: its even header and its
                    footers are the first section's
By LibreOffice from data/docsave-boxmarks-source.fodt, and python3-lxml:
  docsave-boxmarks-lo.docx  a text box whose paragraph holds a bookmark
                    ("InBox" over "marked"), PAGE and TITLE fields, a
                    hyperlink to https://example.org/, a NUMPAGES simple
                    field and a REF field to InBox (both added here), a
                    Wingdings F04A and a Symbol F061; the main text's REF to
                    InBox; a Wingdings F04A in the main text, the footnote
                    and the comment, a Symbol F061 in the endnote. Each
                    symbol is a w:sym as Word writes it (LibreOffice writes
                    the character in its font); the box's "Box " is in
                    Courier New, a font the font table does not list
By python3-docx:
  docsave-tables-wide.docx  a 3 x 26 table (Table Grid) whose first row's
                    cells are shaded each its own colour, and every third
                    cell of the others too (the shadings of cells from the
                    23rd on go in modifiers of their own in a .doc)
By python3-lxml, from marks-lo.docx (make_mark_fixtures.py):
  docsave-revisions-shown-accepted.docx  the same with w:revisionView
                    w:insDel="0" w:formatting="0" in its settings (its
                    tracked changes shown as accepted)

Run by hand: /usr/bin/python3 make_docsave_fixtures.py [NAME...] (the
outputs are committed; with names, such as docsave-tables-lo.docx, only
those are made; docsave-tables-grid.docx comes with docsave-tables-lo.docx,
docsave-marks-lo.doc with docsave-marks-lo.docx, docsave-headers-inherit.docx
with docsave-headers-lo.docx).
"""
import base64
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402
import make_picture_fixtures  # noqa: E402


def png_bytes():
    return make_picture_fixtures.png_bytes(200, 100, dpi=96)


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph" style:class="text">
   <style:paragraph-properties fo:margin-bottom="0.06in"/>
  </style:style>
  <style:style style:name="Heading" style:family="paragraph" style:parent-style-name="Standard"
   style:next-style-name="Standard" style:class="text">
   <style:paragraph-properties fo:margin-top="0.17in" fo:margin-bottom="0.08in" fo:keep-with-next="always"/>
   <style:text-properties style:font-name="Liberation Sans" fo:font-size="14pt"/>
  </style:style>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
   style:parent-style-name="Heading" style:next-style-name="Standard" style:default-outline-level="1"
   style:class="text">
   <style:text-properties fo:font-size="18pt" fo:font-weight="bold" fo:color="#1f3864"/>
  </style:style>
  <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
   style:parent-style-name="Heading" style:next-style-name="Standard" style:default-outline-level="2"
   style:class="text">
   <style:text-properties fo:font-size="15pt" fo:font-style="italic" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Chapter_20_Heading" style:display-name="Chapter Heading" style:family="paragraph"
   style:parent-style-name="Heading_20_1" style:next-style-name="Standard" style:default-outline-level="1">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:color="#c00000"/>
  </style:style>
  <style:style style:name="Graphics" style:family="graphic">
   <style:graphic-properties fo:border="none" style:wrap="none"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="pm1">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
    fo:margin-bottom="1in" fo:margin-left="1.25in" fo:margin-right="1.25in"/>
  </style:page-layout>
  <style:style style:name="fr1" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline"
    fo:clip="rect(0.1in, 0.3in, 0.15in, 0.2in)"/>
  </style:style>
  <style:style style:name="Sect1" style:family="section">
   <style:section-properties style:editable="false"/>
  </style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1"/>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:table-of-content text:style-name="Sect1" text:protected="true" text:name="Table of Contents1">
    <text:table-of-content-source text:outline-level="2">
     <text:index-title-template>Contents</text:index-title-template>
     <text:table-of-content-entry-template text:outline-level="1" text:style-name="Contents_20_1">
      <text:index-entry-link-start/><text:index-entry-chapter/><text:index-entry-text/>
      <text:index-entry-tab-stop style:type="right" style:leader-char="."/><text:index-entry-page-number/>
      <text:index-entry-link-end/>
     </text:table-of-content-entry-template>
     <text:table-of-content-entry-template text:outline-level="2" text:style-name="Contents_20_2">
      <text:index-entry-link-start/><text:index-entry-chapter/><text:index-entry-text/>
      <text:index-entry-tab-stop style:type="right" style:leader-char="."/><text:index-entry-page-number/>
      <text:index-entry-link-end/>
     </text:table-of-content-entry-template>
    </text:table-of-content-source>
    <text:index-body>
     <text:index-title text:name="Table of Contents1_Head"><text:p>Contents</text:p></text:index-title>
     <text:p>Introduction<text:tab/>1</text:p>
     <text:p>Background<text:tab/>1</text:p>
     <text:p>The Chapter<text:tab/>1</text:p>
    </text:index-body>
   </text:table-of-content>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">Introduction</text:h>
   <text:p text:style-name="Standard">Body text in the default style of the document.</text:p>
   <text:h text:style-name="Heading_20_2" text:outline-level="2">Background</text:h>
   <text:p text:style-name="Standard">Cropped picture <draw:frame draw:style-name="fr1" draw:name="Cropped"
    text:anchor-type="as-char" svg:width="1.6in" svg:height="0.8in"><draw:image><office:binary-data>{png}</office:binary-data></draw:image></draw:frame> after it.</text:p>
   <text:h text:style-name="Chapter_20_Heading" text:outline-level="1">The Chapter</text:h>
   <text:p text:style-name="Standard">The last paragraph.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def headers_fodt():
    """Two page styles in turn with headers and footers of every kind the
    first, one of each the second (see the module's text)."""
    head = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties fo:orphans="0" fo:widows="0"/>
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt" fo:hyphenate="false"
    fo:language="en" fo:country="US"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph" style:class="text">
   <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in"/>
  </style:style>
  <style:style style:name="Graphics" style:family="graphic">
   <style:graphic-properties fo:border="none" style:wrap="none"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph" style:parent-style-name="Standard"
   style:master-page-name="One"/>
  <style:style style:name="P2" style:family="paragraph" style:parent-style-name="Standard"
   style:master-page-name="Two"/>
  <style:style style:name="Centred" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:text-align="center"/>
  </style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="Tab" style:family="table">
   <style:table-properties style:width="3in" table:align="left"/>
  </style:style>
  <style:style style:name="Cell" style:family="table-cell">
   <style:table-cell-properties fo:border="0.5pt solid #000000"/>
  </style:style>
  <style:style style:name="fr1" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline"/>
  </style:style>
  {layouts}
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="One" style:page-layout-name="L1">
   <style:header><text:p text:style-name="Standard"><text:span text:style-name="T1">Odd header of one</text:span></text:p></style:header>
   <style:header-left><text:p text:style-name="Standard">Even header of one</text:p></style:header-left>
   <style:header-first><text:p text:style-name="Standard">First header of one <draw:frame draw:style-name="fr1"
    draw:name="Logo" text:anchor-type="as-char" svg:width="0.8in" svg:height="0.4in"><draw:image><office:binary-data>{png}</office:binary-data></draw:image></draw:frame></text:p></style:header-first>
   <style:footer><text:p text:style-name="Standard">Page <text:page-number text:select-page="current">1</text:page-number> of <text:page-count>5</text:page-count></text:p>
    <table:table table:name="Foot" table:style-name="Tab"><table:table-column table:number-columns-repeated="2"/>
     <table:table-row><table:table-cell table:style-name="Cell" office:value-type="string"><text:p>Footer a1</text:p></table:table-cell>
      <table:table-cell table:style-name="Cell" office:value-type="string"><text:p>Footer b1</text:p></table:table-cell></table:table-row>
     <table:table-row><table:table-cell table:style-name="Cell" office:value-type="string"><text:p>Footer a2</text:p></table:table-cell>
      <table:table-cell table:style-name="Cell" office:value-type="string"><text:p>Footer b2</text:p></table:table-cell></table:table-row>
    </table:table><text:p text:style-name="Standard"/></style:footer>
   <style:footer-left><text:p text:style-name="Standard">Even footer of one</text:p></style:footer-left>
   <style:footer-first><text:p text:style-name="Standard">First footer of one</text:p></style:footer-first>
  </style:master-page>
  <style:master-page style:name="Two" style:page-layout-name="L2">
   <style:header><text:p text:style-name="Centred"><text:span text:style-name="T2">Header of two</text:span></text:p></style:header>
   <style:footer><text:p text:style-name="Standard">Footer of two, page <text:page-number text:select-page="current">4</text:page-number></text:p></style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
"""
    part = ('<style:{0}-style><style:header-footer-properties fo:min-height="0in" fo:margin-{1}="0.2in"/>'
            '</style:{0}-style>')
    layouts = "".join(
        '<style:page-layout style:name="%s" style:page-usage="all"><style:page-layout-properties '
        'fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="0.6in" fo:margin-bottom="0.6in" '
        'fo:margin-left="1in" fo:margin-right="1in"/>%s%s</style:page-layout>' % (
            name, part.format("header", "bottom"), part.format("footer", "top")) for name in ("L1", "L2"))
    out = [head.replace("{layouts}", layouts).replace("{png}", base64.b64encode(png_bytes()).decode())]
    word = 1
    for section, style, paragraphs in (("one", "P1", 14), ("two", "P2", 9)):
        for i in range(paragraphs):
            words = ["Section %s paragraph %d." % (section, i + 1)]
            for _ in range(70 + (i * 13) % 40):
                words.append("w%d" % word)
                word += 1
            out.append('   <text:p text:style-name="%s">%s</text:p>\n' % (style if i == 0 else "Standard",
                                                                         " ".join(words)))
    out.append("  </office:text>\n </office:body>\n</office:document>\n")
    return "".join(out)


OUTER = "1.5pt solid #1f3864"
INNER = "0.5pt solid #c00000"
OWN = "2.25pt solid #00b050"


def tables_fodt():
    """A 3 x 3 table of outer and inner lines (each cell's sides by its
    place, as LibreOffice keeps a table's lines), the middle cell's own and
    the last cell shaded; a table without lines with one cell shaded."""
    styles, rows = [], []
    for r in range(3):
        cells = []
        for c in range(3):
            name = "C%d%d" % (r, c)
            sides = {"top": OUTER if r == 0 else INNER, "bottom": OUTER if r == 2 else INNER,
                     "left": OUTER if c == 0 else INNER, "right": OUTER if c == 2 else INNER}
            if (r, c) == (1, 1):
                sides = dict.fromkeys(sides, OWN)
            back = ' fo:background-color="#ffff00"' if (r, c) == (2, 2) else ""
            styles.append('  <style:style style:name="%s" style:family="table-cell"><style:table-cell-properties'
                          '%s fo:padding="0.04in" %s/></style:style>'
                          % (name, back, " ".join('fo:border-%s="%s"' % kv for kv in sorted(sides.items()))))
            cells.append('<table:table-cell table:style-name="%s" office:value-type="string"><text:p>cell %s%d'
                         '</text:p></table:table-cell>' % (name, "abc"[c], r + 1))
        rows.append("   <table:table-row>%s</table:table-row>" % "".join(cells))
    plain = []
    for r in range(2):
        plain.append("   <table:table-row>%s</table:table-row>" % "".join(
            '<table:table-cell table:style-name="%s" office:value-type="string"><text:p>plain %s%d</text:p>'
            '</table:table-cell>' % ("Grey" if (r, c) == (0, 1) else "None", "ab"[c], r + 1) for c in range(2)))
    return TABLES_FODT.format(styles="\n".join(styles), rows="\n".join(rows), plain="\n".join(plain))


TABLES_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles><style:style style:name="Standard" style:family="paragraph"/></office:styles>
 <office:automatic-styles>
  <style:style style:name="Lines" style:family="table"><style:table-properties style:width="6in" table:align="margins"/></style:style>
  <style:style style:name="Plain" style:family="table"><style:table-properties style:width="4in" table:align="left"/></style:style>
{styles}
  <style:style style:name="None" style:family="table-cell"><style:table-cell-properties fo:border="none" fo:padding="0.04in"/></style:style>
  <style:style style:name="Grey" style:family="table-cell"><style:table-cell-properties fo:background-color="#d9d9d9" fo:border="none" fo:padding="0.04in"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>A table with lines.</text:p>
  <table:table table:name="Lines" table:style-name="Lines">
   <table:table-column table:number-columns-repeated="3"/>
{rows}
  </table:table>
  <text:p>A table without lines.</text:p>
  <table:table table:name="Plain" table:style-name="Plain">
   <table:table-column table:number-columns-repeated="2"/>
{plain}
  </table:table>
  <text:p>The end.</text:p>
 </office:text></office:body>
</office:document>
"""


MARKS_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt" style:letter-kerning="true"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
   style:parent-style-name="Standard" style:default-outline-level="1" style:class="text">
   <style:text-properties fo:font-size="18pt" fo:font-weight="bold" fo:letter-spacing="0.03in"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="Sect1" style:family="section"><style:section-properties style:editable="false"/></style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:letter-spacing="0.05in"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:letter-spacing="-0.02in"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:letter-kerning="true" fo:font-size="20pt"/></style:style>
  <style:style style:name="T4" style:family="text"><style:text-properties style:text-position="33% 100%"/></style:style>
  <style:style style:name="T5" style:family="text"><style:text-properties style:text-position="-25% 100%"/></style:style>
  <style:style style:name="P9" style:family="paragraph" style:parent-style-name="Standard"><style:text-properties fo:font-size="20pt" fo:color="#c00000" fo:font-weight="bold"/></style:style>
  <style:style style:name="Centred" style:family="table"><style:table-properties style:width="3in" table:align="center"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:table-of-content text:style-name="Sect1" text:protected="true" text:name="Table of Contents1">
    <text:table-of-content-source text:outline-level="1">
     <text:index-title-template>Contents</text:index-title-template>
     <text:table-of-content-entry-template text:outline-level="1" text:style-name="Contents_20_1">
      <text:index-entry-text/><text:index-entry-tab-stop style:type="right" style:leader-char="."/><text:index-entry-page-number/>
     </text:table-of-content-entry-template>
    </text:table-of-content-source>
    <text:index-body>
     <text:index-title text:name="Table of Contents1_Head"><text:p><text:bookmark-start text:name="TitleMark"/>Contents<text:bookmark-end text:name="TitleMark"/></text:p></text:index-title>
     <text:p>First<text:tab/>1</text:p>
     <text:p><text:bookmark text:name="PointMark"/>Second<text:tab/>1</text:p>
    </text:index-body>
   </text:table-of-content>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">First</text:h>
   <text:p text:style-name="Standard">Spaced <text:span text:style-name="T1">wide</text:span> and <text:span text:style-name="T2">tight</text:span> text.</text:p>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">Second</text:h>
   <text:p text:style-name="Standard"><text:span text:style-name="T3">AVAWAY kerned</text:span> then <text:span text:style-name="T4">raised</text:span> and <text:span text:style-name="T5">lowered</text:span>.</text:p>
   <text:p text:style-name="P9"/>
   <text:p text:style-name="Standard">The end.</text:p>
   <table:table table:name="Centred" table:style-name="Centred">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell office:value-type="string"><text:p>centred a</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>centred b</text:p></table:table-cell></table:table-row>
   </table:table>
   <text:p text:style-name="Standard"/>
  </office:text>
 </office:body>
</office:document>
"""


def rewrite_part(source, out, part, change):
    """Writes out as source with the XML part given changed in place by
    change(root)."""
    import zipfile
    from lxml import etree
    with zipfile.ZipFile(source) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    for n, (info, data) in enumerate(members):
        if info.filename == part:
            root = etree.fromstring(data)
            change(root)
            members[n] = (info, etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            z.writestr(info, data)


W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def whole_bookmark(path):
    """Adds the bookmark "Whole" between the content control's blocks,
    around its second and third paragraphs (the entries)."""
    from lxml import etree

    def change(root):
        paragraphs = root.find(".//" + W + "sdtContent").findall(W + "p")
        start, end = etree.Element(W + "bookmarkStart"), etree.Element(W + "bookmarkEnd")
        start.set(W + "id", "7")
        start.set(W + "name", "Whole")
        end.set(W + "id", "7")
        paragraphs[1].addprevious(start)
        paragraphs[2].addnext(end)
    rewrite_part(path, path, "word/document.xml", change)


def inherit_variant(source, out):
    """source with the second section's references but its default
    header's removed."""
    def change(root):
        sections = list(root.iter(W + "sectPr"))
        for reference in list(sections[1]):
            if reference.tag in (W + "headerReference", W + "footerReference") and (
                    reference.tag == W + "footerReference" or reference.get(W + "type") != "default"):
                sections[1].remove(reference)
    rewrite_part(source, out, "word/document.xml", change)


def revisions_accepted_variant(source, out):
    """source with its tracked changes shown as accepted (w:revisionView,
    after w:zoom as the settings' order has it)."""
    from lxml import etree

    def change(root):
        view = etree.Element(W + "revisionView")
        view.set(W + "insDel", "0")
        view.set(W + "formatting", "0")
        root.find(W + "zoom").addnext(view)
    rewrite_part(source, out, "word/settings.xml", change)


def grid_variant(source, out):
    """The first table's cell lines (but those of the cell reading "cell b2")
    replaced by the table's own."""
    from lxml import etree
    w = W

    def change(root):
        table = root.find(".//" + w + "tbl")
        borders = etree.Element(w + "tblBorders")
        for side, size, colour in [("top", "12", "1F3864"), ("left", "12", "1F3864"), ("bottom", "12", "1F3864"),
                                   ("right", "12", "1F3864"), ("insideH", "4", "C00000"),
                                   ("insideV", "4", "C00000")]:
            e = etree.SubElement(borders, w + side)
            for k, v in (("val", "single"), ("sz", size), ("space", "0"), ("color", colour)):
                e.set(w + k, v)
        table.find(w + "tblPr/" + w + "jc").addnext(borders)
        for cell in table.iter(w + "tc"):
            if "".join(t.text or "" for t in cell.iter(w + "t")) != "cell b2":
                own = cell.find(w + "tcPr/" + w + "tcBorders")
                own.getparent().remove(own)
    rewrite_part(source, out, "word/document.xml", change)


def wide_table(out):
    import docx
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    document = docx.Document()
    document.add_paragraph("A wide table")
    columns = 26
    table = document.add_table(rows=3, cols=columns)
    table.style = "Table Grid"
    for r in range(3):
        for c in range(columns):
            cell = table.cell(r, c)
            cell.text = "%d" % c
            if r == 0 or c % 3 == 0:
                shading = OxmlElement("w:shd")
                shading.set(qn("w:val"), "clear")
                shading.set(qn("w:color"), "auto")
                shading.set(qn("w:fill"), "%02X%02X%02X" % (c * 9 % 256, 60 + r * 70, 200 - c * 4))
                cell._tc.get_or_add_tcPr().append(shading)
    document.add_paragraph("After the table.")
    document.save(out)


def exceptions_variant(source, out):
    """The first table's first and second rows given lines of their own
    (w:tblPrEx)."""
    from lxml import etree
    w = W

    def change(root):
        for row in root.find(".//" + w + "tbl").findall(w + "tr")[:2]:
            exceptions = etree.Element(w + "tblPrEx")
            borders = etree.SubElement(exceptions, w + "tblBorders")
            for side in ("top", "left", "bottom", "right", "insideV"):
                e = etree.SubElement(borders, w + side)
                for k, v in (("val", "single"), ("sz", "12"), ("space", "0"), ("color", "ED7D31")):
                    e.set(w + k, v)
            row.insert(0, exceptions)
    rewrite_part(source, out, "word/document.xml", change)


BOXMARKS_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:meta><dc:title>Box Title</dc:title></office:meta>
 <office:font-face-decls>
  <style:font-face style:name="Wingdings" svg:font-family="Wingdings" style:font-pitch="variable"
   style:font-charset="x-symbol"/>
  <style:font-face style:name="Symbol" svg:font-family="Symbol" style:font-family-generic="roman"
   style:font-pitch="variable" style:font-charset="x-symbol"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="W" style:family="text"><style:text-properties style:font-name="Wingdings"/></style:style>
  <style:style style:name="S" style:family="text"><style:text-properties style:font-name="Symbol"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p>Main <text:span text:style-name="W">&#xF04A;</text:span> text.<draw:frame draw:name="Box1"
    text:anchor-type="paragraph" svg:x="1cm" svg:y="1cm" svg:width="12cm" svg:height="4cm"><draw:text-box><text:p>Box
    <text:bookmark-start text:name="InBox"/>marked<text:bookmark-end text:name="InBox"/> page <text:page-number
    text:select-page="current">1</text:page-number> title <text:title>Box Title</text:title> link <text:a
    xlink:type="simple" xlink:href="https://example.org/">site</text:a> sym <text:span
    text:style-name="W">&#xF04A;</text:span><text:span text:style-name="S">&#xF061;</text:span> end.</text:p></draw:text-box></draw:frame></text:p>
   <text:p>See <text:bookmark-ref text:reference-format="text" text:ref-name="InBox">marked</text:bookmark-ref> in the box.</text:p>
   <text:p>Foot<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Foot
    <text:span text:style-name="W">&#xF04A;</text:span> sym.</text:p></text:note-body></text:note> end<text:note text:id="edn1"
    text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>End <text:span
    text:style-name="S">&#xF061;</text:span> sym.</text:p></text:note-body></text:note> here.</text:p>
   <text:p>Noted <office:annotation office:name="c1"><dc:creator>Ann Author</dc:creator><dc:date>2026-03-01T09:00:00</dc:date><text:p>Remark
    <text:span text:style-name="W">&#xF04A;</text:span> sym</text:p></office:annotation>two words<office:annotation-end office:name="c1"/> end.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def boxmarks_variant(path):
    """Each symbol LibreOffice wrote as its character in a symbol font
    becomes a w:sym, as Word writes it; each copy of the text box (the
    drawing's and the fallback's) gets a NUMPAGES simple field and a REF
    field to InBox before its " end.", and its "Box " the font Courier
    New."""
    from lxml import etree

    def symbols(root):
        for run in list(root.iter(W + "r")):
            texts = run.findall(W + "t")
            fonts = run.find(W + "rPr/" + W + "rFonts")
            if len(texts) != 1 or fonts is None or fonts.get(W + "ascii") not in ("Wingdings", "Symbol"):
                continue
            text = texts[0].text or ""
            if len(text) != 1 or not 0xF000 <= ord(text) <= 0xF0FF:
                continue
            symbol = etree.Element(W + "sym")
            symbol.set(W + "font", fonts.get(W + "ascii"))
            symbol.set(W + "char", "%04X" % ord(text))
            for name in ("ascii", "hAnsi"):
                del fonts.attrib[W + name]
            if not fonts.attrib:
                fonts.getparent().remove(fonts)
            texts[0].addprevious(symbol)
            run.remove(texts[0])

    def run(parent, child):
        r = etree.SubElement(parent, W + "r")
        r.append(child)
        return r

    def preserved(tag, value):
        e = etree.Element(W + tag)
        e.text = value
        e.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")
        return e

    def text(value):
        return preserved("t", value)

    def fld_char(kind):
        e = etree.Element(W + "fldChar")
        e.set(W + "fldCharType", kind)
        return e

    def instr(value):
        return preserved("instrText", value)

    def document(root):
        symbols(root)
        for box in root.iter(W + "txbxContent"):
            first = [r for r in box.iter(W + "r") if "".join(t.text or "" for t in r.iter(W + "t")) == "Box "][0]
            fonts = etree.SubElement(first.find(W + "rPr"), W + "rFonts")
            for name in ("ascii", "hAnsi"):
                fonts.set(W + name, "Courier New")
            last = [r for r in box.iter(W + "r") if "".join(t.text or "" for t in r.iter(W + "t")) == " end."][0]
            added = etree.Element("added")
            run(added, text(" pages "))
            simple = etree.SubElement(added, W + "fldSimple")
            simple.set(W + "instr", " NUMPAGES ")
            run(simple, text("1"))
            run(added, text(" ref "))
            for child in (fld_char("begin"), instr(" REF InBox \\h "), fld_char("separate"), text("marked"),
                          fld_char("end")):
                run(added, child)
            for child in list(added):
                last.addprevious(child)
    rewrite_part(path, path, "word/document.xml", document)
    for part in ("word/footnotes.xml", "word/endnotes.xml", "word/comments.xml"):
        rewrite_part(path, path, part, symbols)


def make(source_name, text, docx_name, filter_name="docx:MS Word 2007 XML"):
    source = os.path.join(DATA, source_name)
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        out = zvtools.convert(source, filter_name, work)
        shutil.copyfile(out, os.path.join(DATA, docx_name))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    os.makedirs(DATA, exist_ok=True)
    wanted = set(sys.argv[1:])
    if not wanted or "docsave-lo.docx" in wanted:
        make("docsave-source.fodt", FODT.format(png=base64.b64encode(png_bytes()).decode()), "docsave-lo.docx")
    if not wanted or "docsave-tables-lo.docx" in wanted:
        make("docsave-tables-source.fodt", tables_fodt(), "docsave-tables-lo.docx")
        grid_variant(os.path.join(DATA, "docsave-tables-lo.docx"), os.path.join(DATA, "docsave-tables-grid.docx"))
    if not wanted or "docsave-tables-lo.docx" in wanted or "docsave-tables-exceptions.docx" in wanted:
        exceptions_variant(os.path.join(DATA, "docsave-tables-grid.docx"),
                           os.path.join(DATA, "docsave-tables-exceptions.docx"))
    if not wanted or "docsave-marks-lo.docx" in wanted:
        make("docsave-marks-source.fodt", MARKS_FODT, "docsave-marks-lo.docx")
        whole_bookmark(os.path.join(DATA, "docsave-marks-lo.docx"))
        make("docsave-marks-source.fodt", MARKS_FODT, "docsave-marks-lo.doc", "doc:MS Word 97")
    if not wanted or "docsave-headers-lo.docx" in wanted:
        make("docsave-headers-source.fodt", headers_fodt(), "docsave-headers-lo.docx")
        inherit_variant(os.path.join(DATA, "docsave-headers-lo.docx"), os.path.join(DATA, "docsave-headers-inherit.docx"))
    if not wanted or "docsave-boxmarks-lo.docx" in wanted:
        make("docsave-boxmarks-source.fodt", BOXMARKS_FODT, "docsave-boxmarks-lo.docx")
        boxmarks_variant(os.path.join(DATA, "docsave-boxmarks-lo.docx"))
    if not wanted or "docsave-tables-wide.docx" in wanted:
        wide_table(os.path.join(DATA, "docsave-tables-wide.docx"))
    if not wanted or "docsave-revisions-shown-accepted.docx" in wanted:
        revisions_accepted_variant(os.path.join(DATA, "marks-lo.docx"),
                                   os.path.join(DATA, "docsave-revisions-shown-accepted.docx"))


if __name__ == "__main__":
    zvtools.run_main(main)
