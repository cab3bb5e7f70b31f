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
relationship points outside it ("../../x"). python-docx-format.docx:
direct paragraph and character formatting and two sections (python3-docx).
python-docx-properties.docx: paragraph and run properties python3-docx has
no setter for, written into its document as markup (a frame, borders with
a bar, shading, tab stops, exact spacing, numbering, the paragraph mark's
properties, East Asian layout, fitted text, a Word 2010 text outline) and
tracked paragraph, paragraph-mark and run property changes.
libreoffice-format.docx: the text document libreoffice-format.fodt
(written here) converted by LibreOffice: borders, shading, a frame, keep
and widow flags, fonts of the scripts, character spacing, position and
language, and two sections with columns, line numbering and a title page.
python-docx-styles.docx: paragraph and character styles with bases,
next styles, run and paragraph settings, a linked pair and the template's
table styles, document defaults and latent styles (python3-docx).
libreoffice-lists.docx: the text document libreoffice-lists.fodt (written
here) converted by LibreOffice: bullet, numbered and multi-level lists, a
restarted list, and paragraph and character styles. python-docx-story.docx:
paragraphs in several styles, runs with breaks, tabs and soft hyphens, an
external hyperlink and one to a bookmark, a tracked insertion and deletion,
a comment range, footnote and endnote references, a simple PAGE field and
complex fields (DATE, a text input, a check box, a drop-down list), built
with python3-docx and its XML elements. libreoffice-story.docx: the text
document libreoffice-story.fodt (written here) converted by LibreOffice:
links, bookmarks, notes, a comment, tracked changes, page and date fields
and line breaks. python-docx-controls.docx: rich-text, plain-text,
drop-down, combo-box and date content controls, a picture in a VML pict
with crops (a PNG written here), a linked image, an embedded object, a
ruby annotation and a smart tag, built with python3-docx and its XML
elements. python-docx-tables.docx: tables with cells merged both ways, a
nested table, fixed and auto layouts, percent, twips and auto widths, a
header row, a row that may not split, row heights of each rule, borders,
shading, cell margins, a floating table and tracked table, row and cell
property changes (python3-docx and its XML elements).
libreoffice-tables.docx: the text document libreoffice-tables.fodt (written
here) converted by LibreOffice: a table with merged cells, a nested table,
a repeated heading row, borders and a relative width.
libreoffice-table-formats.docx: the text document
libreoffice-table-formats.fodt (written here) converted by LibreOffice: a
fixed-layout table of twips widths with an indent, a heading row of exact
height that may not split, a row of least height, cells merged across and
three rows down, borders of other styles per side, shading, cell padding,
vertical alignment and text direction, a table nested two deep, and a table
of half the page's width.
libreoffice-sections.docx: the text document libreoffice-sections.fodt
(written here) converted by LibreOffice: a portrait section with a page
border, line numbering, first-page and default headers and a footer with a
page field, then a landscape section in two columns; an external link and
one to a bookmark, a text form field, a date field, a footnote and a list
numbered "001, 002, 003, ..." (a level format Word writes in a
markup-compatibility block). python-docx-pictures.docx: inline pictures of
three sizes, one in a table cell (python3-docx). libreoffice-drawings.docx:
the text document libreoffice-drawings.fodt (written here) converted by
LibreOffice: an inline picture, anchored pictures with square, tight (with
a wrap polygon) and top-and-bottom wrapping, an inline chart, a text stamp
(a VML shape in the body) and a watermark (a VML shape in the header).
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


FORMAT_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center" fo:margin-left="1cm" fo:margin-right="0.5cm"
    fo:text-indent="-0.5cm" fo:margin-top="0.2cm" fo:margin-bottom="0.4cm" fo:line-height="150%"
    fo:keep-with-next="always" fo:orphans="0" fo:widows="0" fo:border="0.5pt solid #ff0000"
    fo:padding="0.1cm" fo:background-color="#ffff00"/>
  </style:style>
  <style:style style:name="P2" style:family="paragraph">
   <style:paragraph-properties fo:text-align="end" fo:break-before="page" fo:border-bottom="1.5pt double #0000ff"/>
  </style:style>
  <style:style style:name="P3" style:family="paragraph" style:master-page-name="Landscape">
   <style:paragraph-properties fo:text-align="justify"/>
  </style:style>
  <style:style style:name="T1" style:family="text">
   <style:text-properties fo:font-weight="bold" fo:font-style="italic" style:text-underline-style="solid"
    style:text-underline-width="auto" style:text-underline-color="font-color" fo:color="#336699" fo:font-size="14pt"
    style:font-name="Liberation Serif" style:font-name-complex="DejaVu Sans" style:font-name-asian="DejaVu Sans"
    fo:letter-spacing="0.05cm" fo:language="de" fo:country="DE"/>
  </style:style>
  <style:style style:name="T2" style:family="text">
   <style:text-properties style:text-position="super 58%" style:text-line-through-style="solid"
    fo:font-variant="small-caps" fo:background-color="#00ff00" style:text-underline-style="wave"/>
  </style:style>
  <style:style style:name="T3" style:family="text">
   <style:text-properties fo:text-transform="uppercase" style:text-underline-style="dotted"
    style:text-underline-type="double" fo:font-size="9pt"/>
  </style:style>
  <style:page-layout style:name="PL1">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm"
    fo:margin-bottom="2cm" fo:margin-left="2.5cm" fo:margin-right="1.5cm">
    <style:columns fo:column-count="2" fo:column-gap="1cm"/>
   </style:page-layout-properties>
  </style:page-layout>
  <style:page-layout style:name="PL2">
   <style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape"
    fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="PL1">
   <style:header><text:p>Header</text:p></style:header>
   <style:footer><text:p>Footer</text:p></style:footer>
  </style:master-page>
  <style:master-page style:name="Landscape" style:page-layout-name="PL2">
   <style:header><text:p>Wide header</text:p></style:header>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:linenumbering-configuration text:number-lines="true" text:increment="5" text:offset="0.5cm"/>
   <text:p text:style-name="P1">Centred <text:span text:style-name="T1">bold italic serif</text:span> text.</text:p>
   <text:p text:style-name="P2">Right <text:span text:style-name="T2">super small caps</text:span> and
    <text:span text:style-name="T3">caps dotted</text:span>.</text:p>
   <text:p text:style-name="P3">A landscape section.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def python_docx_format(path):
    import docx
    from docx.enum.section import WD_ORIENT, WD_SECTION
    from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_COLOR_INDEX, WD_LINE_SPACING, WD_UNDERLINE
    from docx.shared import Cm, Pt, RGBColor

    document = docx.Document()
    p = document.add_paragraph()
    f = p.paragraph_format
    f.alignment = WD_ALIGN_PARAGRAPH.CENTER
    f.left_indent = Cm(2)
    f.right_indent = Cm(1)
    f.first_line_indent = Cm(-0.5)
    f.space_before = Pt(6)
    f.space_after = Pt(12)
    f.line_spacing_rule = WD_LINE_SPACING.ONE_POINT_FIVE
    f.keep_together = True
    f.keep_with_next = True
    f.widow_control = False
    run = p.add_run("bold red")
    run.font.bold = True
    run.font.italic = False
    run.font.size = Pt(14)
    run.font.name = "Liberation Sans"
    run.font.color.rgb = RGBColor(0xC0, 0x10, 0x20)
    run.font.underline = WD_UNDERLINE.DOUBLE
    run = p.add_run(" highlighted caps")
    run.font.highlight_color = WD_COLOR_INDEX.YELLOW
    run.font.all_caps = True
    run.font.strike = True
    run.font.underline = WD_UNDERLINE.WAVY
    p = document.add_paragraph("justified")
    p.paragraph_format.alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
    p.paragraph_format.page_break_before = True
    p.paragraph_format.line_spacing = Pt(18)
    run = p.add_run(" small")
    run.font.small_caps = True
    run.font.size = Pt(8.5)
    run.font.subscript = True
    section = document.add_section(WD_SECTION.NEW_PAGE)
    section.orientation = WD_ORIENT.LANDSCAPE
    section.page_width, section.page_height = section.page_height, section.page_width
    section.left_margin = Cm(1.5)
    section.top_margin = Cm(2.5)
    section.gutter = Cm(0.5)
    section.different_first_page_header_footer = True
    section.header.is_linked_to_previous = False
    section.header.paragraphs[0].text = "Header"
    section.first_page_footer.is_linked_to_previous = False
    section.first_page_footer.paragraphs[0].text = "First footer"
    document.add_paragraph("landscape")
    document.save(path)


LISTS_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.1cm"/>
   <style:text-properties fo:font-size="11pt"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Quote Text" style:family="paragraph" style:parent-style-name="Standard"
   style:next-style-name="Standard">
   <style:paragraph-properties fo:margin-left="1cm" fo:margin-right="1cm" fo:text-align="justify"/>
   <style:text-properties fo:font-style="italic" fo:color="#404040"/>
  </style:style>
  <style:style style:name="Shout" style:family="text">
   <style:text-properties fo:font-weight="bold" fo:text-transform="uppercase" fo:font-size="13pt"/>
  </style:style>
  <text:list-style style:name="Bullets">
   <text:list-level-style-bullet text:level="1" text:bullet-char="•">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.5cm" fo:margin-left="1cm"/>
    </style:list-level-properties>
   </text:list-level-style-bullet>
  </text:list-style>
  <text:list-style style:name="Outline">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"/>
   <text:list-level-style-number text:level="2" style:num-suffix="." style:num-format="1" text:display-levels="2"/>
   <text:list-level-style-number text:level="3" style:num-suffix=")" style:num-format="i" text:start-value="3"/>
  </text:list-style>
  <text:list-style style:name="Letters">
   <text:list-level-style-number text:level="1" style:num-prefix="(" style:num-suffix=")" style:num-format="A"/>
  </text:list-style>
 </office:styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Quote Text">A quoted <text:span text:style-name="Shout">loud</text:span> paragraph.</text:p>
   <text:list text:style-name="Bullets">
    <text:list-item><text:p>bullet one</text:p></text:list-item>
    <text:list-item><text:p>bullet two</text:p></text:list-item>
   </text:list>
   <text:list text:style-name="Outline">
    <text:list-item><text:p>one</text:p>
     <text:list><text:list-item><text:p>one.one</text:p>
      <text:list><text:list-item><text:p>deep</text:p></text:list-item></text:list>
     </text:list-item></text:list>
    </text:list-item>
    <text:list-item><text:p>two</text:p></text:list-item>
   </text:list>
   <text:list text:style-name="Letters"><text:list-item><text:p>A</text:p></text:list-item>
    <text:list-item><text:p>B</text:p></text:list-item></text:list>
   <text:p>between</text:p>
   <text:list text:style-name="Letters" text:continue-numbering="false">
    <text:list-item text:start-value="1"><text:p>A again</text:p></text:list-item>
   </text:list>
  </office:text>
 </office:body>
</office:document>
"""


# Paragraph and run properties that python3-docx has no setter for, written
# into its document as markup: the paragraph's own, its mark's, and tracked
# formatting changes of both.
TRACKED_PROPERTIES = [
    ("<w:pPr><w:keepNext/><w:framePr w:w='3000' w:h='600' w:hRule='atLeast' w:wrap='around' w:vAnchor='text' "
     "w:hAnchor='page' w:x='1440' w:y='20'/><w:widowControl w:val='0'/>"
     "<w:pBdr><w:top w:val='single' w:sz='8' w:space='1' w:color='FF0000'/>"
     "<w:bottom w:val='double' w:sz='4' w:space='1' w:color='auto'/><w:bar w:val='dotted' w:sz='4' w:space='0' "
     "w:color='0000FF' w:shadow='1'/></w:pBdr><w:shd w:val='pct25' w:color='auto' w:fill='DDEEFF'/>"
     "<w:tabs><w:tab w:val='center' w:leader='dot' w:pos='2880'/><w:tab w:val='decimal' w:pos='5760'/>"
     "<w:tab w:val='right' w:leader='hyphen' w:pos='8640'/></w:tabs>"
     "<w:spacing w:before='120' w:after='240' w:line='300' w:lineRule='exact'/>"
     "<w:ind w:left='720' w:right='-360' w:hanging='360'/><w:contextualSpacing/><w:jc w:val='right'/>"
     "<w:outlineLvl w:val='1'/><w:rPr><w:ins w:id='11' w:author='Ann' w:date='2024-05-01T10:00:00Z'/>"
     "<w:b/><w:color w:val='00AA00'/></w:rPr>"
     "<w:pPrChange w:id='12' w:author='Ann' w:date='2024-05-01T10:00:00Z'><w:pPr><w:spacing w:after='0'/>"
     "<w:jc w:val='left'/></w:pPr></w:pPrChange></w:pPr>",
     "<w:rPr><w:rFonts w:ascii='Liberation Serif' w:hAnsi='Liberation Serif' w:eastAsia='Noto Sans CJK SC' "
     "w:cs='Liberation Sans'/><w:i/><w:caps/><w:dstrike/><w:outline/><w:shadow/><w:color w:val='1F4E79' "
     "w:themeColor='accent1' w:themeShade='BF'/><w:spacing w:val='-10'/><w:w w:val='120'/><w:kern w:val='24'/>"
     "<w:position w:val='4'/><w:sz w:val='28'/><w:szCs w:val='28'/><w:highlight w:val='cyan'/>"
     "<w:u w:val='dotDash'/><w:bdr w:val='single' w:sz='4' w:space='0' w:color='auto'/>"
     "<w:shd w:val='clear' w:color='auto' w:fill='FFFF99'/><w:lang w:val='de-DE' w:eastAsia='zh-CN' "
     "w:bidi='ar-SA'/><w:rPrChange w:id='13' w:author='Bo' w:date='2024-05-02T09:30:00Z'><w:rPr><w:b/>"
     "<w:sz w:val='24'/></w:rPr></w:rPrChange></w:rPr>",
     "framed, bordered and shaded with tabs"),
    ("<w:pPr><w:numPr><w:ilvl w:val='0'/><w:numId w:val='1'/></w:numPr><w:suppressAutoHyphens/>"
     "<w:spacing w:before='0' w:beforeAutospacing='1' w:after='0' w:afterAutospacing='1'/>"
     "<w:ind w:left='1440' w:firstLine='360'/><w:textAlignment w:val='center'/>"
     "<w:rPr><w:vanish/></w:rPr></w:pPr>",
     "<w:rPr><w:smallCaps/><w:emboss/><w:vertAlign w:val='superscript'/><w:effect w:val='none'/>"
     "<w:fitText w:val='2880' w:id='7'/><w:eastAsianLayout w:id='3' w:combine='1' w:combineBrackets='round'/>"
     "<w:w14-placeholder/></w:rPr>",
     "numbered with hidden mark"),
]


def python_docx_properties(path):
    import docx
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls

    document = docx.Document()
    body = document.element.body
    w14 = 'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"'
    for ppr, rpr, text in TRACKED_PROPERTIES:
        # A text effect of Word 2010 in the second run's properties, as Word
        # writes one (the document already lists w14 as ignorable).
        rpr = rpr.replace("<w:w14-placeholder/>", "<w14:textOutline w14:w='9525' w14:cap='rnd'>"
                          "<w14:solidFill><w14:srgbClr w14:val='FF0000'/></w14:solidFill></w14:textOutline>")
        p = parse_xml("<w:p %s %s>%s<w:r>%s<w:t>%s</w:t></w:r></w:p>" % (nsdecls("w"), w14, ppr, rpr, text))
        body.insert(len(body) - 1, p)
    document.save(path)


def python_docx_styles(path):
    import docx
    from docx.enum.style import WD_STYLE_TYPE
    from docx.enum.text import WD_ALIGN_PARAGRAPH
    from docx.oxml.ns import qn
    from docx.shared import Cm, Pt, RGBColor

    document = docx.Document()
    styles = document.styles
    body = styles.add_style("Body Indented", WD_STYLE_TYPE.PARAGRAPH)
    body.base_style = styles["Normal"]
    body.next_paragraph_style = styles["Normal"]
    body.paragraph_format.left_indent = Cm(1)
    body.paragraph_format.space_after = Pt(3)
    body.paragraph_format.alignment = WD_ALIGN_PARAGRAPH.RIGHT
    body.font.size = Pt(10)
    body.font.name = "Liberation Mono"
    body.quick_style = True
    emphasis = styles.add_style("Loud", WD_STYLE_TYPE.CHARACTER)
    emphasis.font.bold = True
    emphasis.font.color.rgb = RGBColor(0x20, 0x40, 0x80)
    emphasis.base_style = styles["Default Paragraph Font"]
    heading = styles.add_style("Side Heading", WD_STYLE_TYPE.PARAGRAPH)
    heading.base_style = styles["Heading 2"]
    heading.font.italic = True
    heading.hidden = True
    heading.priority = 12
    # A linked pair: the paragraph style names its character style and back.
    linked = styles.add_style("Side Heading Char", WD_STYLE_TYPE.CHARACTER)
    linked.font.italic = True
    link = heading.element.makeelement(qn("w:link"), {qn("w:val"): "SideHeadingChar"})
    heading.element.append(link)
    link = linked.element.makeelement(qn("w:link"), {qn("w:val"): "SideHeading"})
    linked.element.append(link)
    document.add_paragraph("indented", style="Body Indented").add_run(" loud", style="Loud")
    document.add_paragraph("side", style="Side Heading")
    table = document.add_table(rows=1, cols=2, style="Light Grid Accent 1")
    table.cell(0, 0).text = "t"
    document.save(path)


SECTIONS_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:field="urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <text:list-style style:name="Padded">
   <text:list-level-style-number text:level="1" style:num-format="001, 002, 003, ..." style:num-suffix=".">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
    </style:list-level-properties>
   </text:list-level-style-number>
  </text:list-style>
  <text:linenumbering-configuration text:number-lines="true" text:increment="5" style:num-format="1" text:restart-on-page="false" text:offset="0.2in"/>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="Portrait">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
    fo:margin-top="1in" fo:margin-bottom="0.8in" fo:margin-left="1.2in" fo:margin-right="1in"
    fo:border="0.06pt solid #000000" fo:padding="0.1in"/>
   <style:header-style><style:header-footer-properties fo:min-height="0.3in"/></style:header-style>
   <style:footer-style><style:header-footer-properties fo:min-height="0.3in"/></style:footer-style>
  </style:page-layout>
  <style:page-layout style:name="Landscape">
   <style:page-layout-properties fo:page-width="11in" fo:page-height="8.5in" style:print-orientation="landscape"
    fo:margin-top="0.5in" fo:margin-bottom="0.5in" fo:margin-left="0.7in" fo:margin-right="0.7in">
    <style:columns fo:column-count="2" fo:column-gap="0.3in"/>
   </style:page-layout-properties>
  </style:page-layout>
  <style:style style:name="P1" style:family="paragraph" style:master-page-name="Wide"/>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="Portrait">
   <style:header><text:p>Header text</text:p></style:header>
   <style:header-first><text:p>First page header</text:p></style:header-first>
   <style:footer><text:p>Page <text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>
  </style:master-page>
  <style:master-page style:name="Wide" style:page-layout-name="Landscape"/>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p><text:bookmark text:name="Start"/>Portrait page with a border, <text:a xlink:type="simple" xlink:href="https://example.org/">a link</text:a> and <text:a xlink:type="simple" xlink:href="#Start">one back</text:a>.</text:p>
   <text:p>Checked: <field:fieldmark-start text:name="Check1" field:type="vnd.oasis.opendocument.field.FORMCHECKBOX"><field:param field:name="Checkbox_Checked" field:value="true"/></field:fieldmark-start><field:fieldmark-end/> Name: <field:fieldmark-start text:name="Text1" field:type="vnd.oasis.opendocument.field.FORMTEXT"/>Ann<field:fieldmark-end/></text:p>
   <text:list text:style-name="Padded">
    <text:list-item><text:p>first padded</text:p></text:list-item>
    <text:list-item><text:p>second padded</text:p></text:list-item>
   </text:list>
   <text:p>Date <text:date text:date-value="2024-05-01">05/01/24</text:date>, note<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>A footnote.</text:p></text:note-body></text:note>.</text:p>
   <text:p text:style-name="P1">Landscape section in two columns.</text:p>
   <text:p>More text in the wide section.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


STORY_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
   style:default-outline-level="1"/>
 </office:styles>
 <office:body>
  <office:text>
   <text:tracked-changes>
    <text:changed-region text:id="ins1">
     <text:insertion><office:change-info><dc:creator>Ann</dc:creator><dc:date>2024-05-01T10:00:00</dc:date></office:change-info></text:insertion>
    </text:changed-region>
    <text:changed-region text:id="del1">
     <text:deletion><office:change-info><dc:creator>Bob</dc:creator><dc:date>2024-05-02T10:00:00</dc:date></office:change-info>
      <text:p>gone</text:p></text:deletion>
    </text:changed-region>
   </text:tracked-changes>
   <text:h text:style-name="Heading_20_1" text:outline-level="1"><text:bookmark-start text:name="Top"/>Title<text:bookmark-end text:name="Top"/></text:h>
   <text:p>Visit <text:a xlink:type="simple" xlink:href="https://example.org/a?b=1">the site</text:a> or go <text:a xlink:type="simple" xlink:href="#Top">back</text:a>.</text:p>
   <text:p>Note<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>A footnote.</text:p></text:note-body></text:note> and end<text:note text:id="n2" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>An endnote.</text:p></text:note-body></text:note>.</text:p>
   <text:p><office:annotation office:name="c1"><dc:creator>Cy</dc:creator><dc:date>2024-05-03T10:00:00</dc:date><text:p>A comment.</text:p></office:annotation>Commented<office:annotation-end office:name="c1"/> text<text:line-break/>next line<text:tab/>tabbed<text:soft-page-break/></text:p>
   <text:p>Kept <text:change-start text:change-id="ins1"/>added<text:change-end text:change-id="ins1"/> and <text:change text:change-id="del1"/>removed.</text:p>
   <text:p>Page <text:page-number text:select-page="current">1</text:page-number> of date <text:date text:date-value="2024-05-01">05/01/24</text:date>.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def complex_field(paragraph, instruction, result, ff_data=None):
    """Appends a complex field: begin (with form-field data), instruction,
    separate, result, end, each in a run of its own."""
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn

    def run():
        r = OxmlElement("w:r")
        paragraph._p.append(r)
        return r
    begin = OxmlElement("w:fldChar")
    begin.set(qn("w:fldCharType"), "begin")
    if ff_data is not None:
        begin.append(ff_data)
    run().append(begin)
    instr = OxmlElement("w:instrText")
    instr.set(qn("xml:space"), "preserve")
    instr.text = instruction
    run().append(instr)
    for kind, text in (("separate", None), (None, result), ("end", None)):
        r = run()
        if kind:
            c = OxmlElement("w:fldChar")
            c.set(qn("w:fldCharType"), kind)
            r.append(c)
        else:
            t = OxmlElement("w:t")
            t.text = text
            r.append(t)


def form_field(name, kind, leaves):
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn

    def element(tag, val=None):
        e = OxmlElement(tag)
        if val is not None:
            e.set(qn("w:val"), val)
        return e
    ff = element("w:ffData")
    ff.append(element("w:name", name))
    ff.append(element("w:enabled"))
    ff.append(element("w:calcOnExit", "0"))
    body = element(kind)
    for tag, val in leaves:
        body.append(element(tag, val))
    ff.append(body)
    return ff


def python_docx_story(path):
    import docx
    from docx.enum.text import WD_BREAK
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn

    document = docx.Document()
    document.add_heading("Story", level=1)
    p = document.add_paragraph("Quoted ", style="Quote")
    r = p.add_run("with a break")
    r.add_break(WD_BREAK.LINE)
    r.add_text("and a\ttab")
    soft = OxmlElement("w:softHyphen")
    r._r.append(soft)
    r.add_text("end")
    p = document.add_paragraph("Links: ", style="Intense Quote")
    rid = p.part.relate_to("https://example.org/x", docx.opc.constants.RELATIONSHIP_TYPE.HYPERLINK,
                           is_external=True)
    for attrs, text in (({qn("r:id"): rid}, "external"), ({qn("w:anchor"): "Here"}, "inside")):
        h = OxmlElement("w:hyperlink")
        for k, v in attrs.items():
            h.set(k, v)
        run = OxmlElement("w:r")
        t = OxmlElement("w:t")
        t.text = text
        run.append(t)
        h.append(run)
        p._p.append(h)
    p = document.add_paragraph()
    start = OxmlElement("w:bookmarkStart")
    start.set(qn("w:id"), "0")
    start.set(qn("w:name"), "Here")
    p._p.append(start)
    p.add_run("bookmarked")
    end = OxmlElement("w:bookmarkEnd")
    end.set(qn("w:id"), "0")
    p._p.append(end)
    p = document.add_paragraph("Changed: ")
    for tag, text_tag, text in (("w:ins", "w:t", "inserted"), ("w:del", "w:delText", "deleted")):
        change = OxmlElement(tag)
        change.set(qn("w:id"), "7" if tag == "w:ins" else "8")
        change.set(qn("w:author"), "Ann")
        change.set(qn("w:date"), "2024-05-01T10:00:00Z")
        run = OxmlElement("w:r")
        t = OxmlElement(text_tag)
        t.text = text
        run.append(t)
        change.append(run)
        p._p.append(change)
    p = document.add_paragraph()
    for tag in ("w:commentRangeStart",):
        e = OxmlElement(tag)
        e.set(qn("w:id"), "0")
        p._p.append(e)
    p.add_run("commented")
    e = OxmlElement("w:commentRangeEnd")
    e.set(qn("w:id"), "0")
    p._p.append(e)
    for tag in ("w:footnoteReference", "w:endnoteReference"):
        run = OxmlElement("w:r")
        ref = OxmlElement(tag)
        ref.set(qn("w:id"), "1")
        run.append(ref)
        p._p.append(run)
    p = document.add_paragraph("Page ")
    simple = OxmlElement("w:fldSimple")
    simple.set(qn("w:instr"), " PAGE ")
    run = OxmlElement("w:r")
    t = OxmlElement("w:t")
    t.text = "1"
    run.append(t)
    simple.append(run)
    p._p.append(simple)
    complex_field(p, " DATE \\@ \"d MMMM yyyy\" ", "1 May 2024")
    p = document.add_paragraph("Form: ")
    complex_field(p, " FORMTEXT ", "typed", form_field("Text1", "w:textInput",
                                                       [("w:type", "regular"), ("w:default", "typed"),
                                                        ("w:maxLength", "20")]))
    complex_field(p, " FORMCHECKBOX ", "", form_field("Check1", "w:checkBox", [("w:sizeAuto", None),
                                                                               ("w:default", "1")]))
    complex_field(p, " FORMDROPDOWN ", "", form_field("Drop1", "w:ddList",
                                                      [("w:result", "1"), ("w:listEntry", "red"),
                                                       ("w:listEntry", "green"), ("w:listEntry", "blue")]))
    document.save(path)


def tiny_png():
    """A 2 x 2 RGB picture, written byte by byte."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def python_docx_pictures(path):
    """Inline pictures of three sizes, one in a table cell."""
    import io
    import docx
    from docx.shared import Emu, Inches

    document = docx.Document()
    document.add_paragraph("Pictures")
    document.add_picture(io.BytesIO(tiny_png()), width=Inches(1.25))
    run = document.add_paragraph("Beside text: ").add_run()
    run.add_picture(io.BytesIO(tiny_png()), width=Emu(457200), height=Emu(914400))
    cell = document.add_table(rows=1, cols=1).cell(0, 0)
    cell.paragraphs[0].add_run().add_picture(io.BytesIO(tiny_png()), height=Inches(0.3))
    document.save(path)


def python_docx_controls(path):
    import io
    import docx
    from docx.opc.constants import RELATIONSHIP_TYPE as RT
    from docx.oxml import parse_xml

    document = docx.Document()
    # A picture part to point at: python-docx adds it with an inline picture.
    document.add_picture(io.BytesIO(tiny_png()))
    image = [r for r in document.part.rels.values() if r.reltype == RT.IMAGE][0].rId
    linked = document.part.relate_to("https://example.org/linked.png", RT.IMAGE, is_external=True)
    ns = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
          'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
          'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
          'xmlns:w10="urn:schemas-microsoft-com:office:word"')
    body = document.element.body
    sect = body[-1]
    blocks = [
        '<w:sdt %s><w:sdtPr><w:alias w:val="Summary"/><w:tag w:val="rich"/><w:id w:val="101"/><w:richText/>'
        '</w:sdtPr><w:sdtContent><w:p><w:r><w:t>Rich content</w:t></w:r></w:p></w:sdtContent></w:sdt>' % ns,
        '<w:p %s><w:r><w:t xml:space="preserve">Name: </w:t></w:r><w:sdt><w:sdtPr><w:alias w:val="Name"/>'
        '<w:tag w:val="plain"/><w:showingPlcHdr/><w:text/></w:sdtPr><w:sdtContent><w:r><w:t>Type here</w:t>'
        '</w:r></w:sdtContent></w:sdt><w:sdt><w:sdtPr><w:alias w:val="Colour"/><w:tag w:val="drop"/>'
        '<w:dropDownList w:lastValue="green"><w:listItem w:displayText="Red" w:value="red"/>'
        '<w:listItem w:displayText="Green" w:value="green"/></w:dropDownList></w:sdtPr><w:sdtContent><w:r>'
        '<w:t>Green</w:t></w:r></w:sdtContent></w:sdt><w:sdt><w:sdtPr><w:tag w:val="combo"/><w:comboBox>'
        '<w:listItem w:displayText="One" w:value="1"/><w:listItem w:value="2"/><w:listItem w:displayText="Three"/>'
        '</w:comboBox></w:sdtPr><w:sdtContent><w:r><w:t>One</w:t></w:r></w:sdtContent></w:sdt><w:sdt><w:sdtPr>'
        '<w:alias w:val="When"/><w:tag w:val="date"/><w:date w:fullDate="2024-05-01T00:00:00Z">'
        '<w:dateFormat w:val="d MMMM yyyy"/><w:lid w:val="en-GB"/><w:storeMappedDataAs w:val="dateTime"/>'
        '<w:calendar w:val="gregorian"/></w:date></w:sdtPr><w:sdtContent><w:r><w:t>1 May 2024</w:t></w:r>'
        '</w:sdtContent></w:sdt></w:p>' % ns,
        '<w:p %s><w:r><w:pict><v:shape id="pic1" type="#_x0000_t75" style="width:40pt;height:40pt"'
        ' o:bordertopcolor="black"><v:imagedata r:id="%s" o:title="tiny" cropleft="10923f" croptop="0.1"'
        ' cropright="5%%"/><w10:bordertop type="single" width="8"/></v:shape></w:pict></w:r><w:r><w:pict>'
        '<v:shape id="pic2" style="width:20pt;height:20pt"><v:imagedata r:id="%s" o:title="linked"/></v:shape>'
        '</w:pict></w:r><w:r><w:object w:dxaOrig="1440" w:dyaOrig="720"><v:shape id="obj1"'
        ' style="width:72pt;height:36pt"><v:imagedata r:id="%s" o:title=""/></v:shape><o:OLEObject Type="Embed"'
        ' ProgID="Package" ShapeID="obj1" DrawAspect="Icon" ObjectID="_1" r:id="%s"/></w:object></w:r></w:p>'
        % (ns, image, linked, image, image),
        '<w:p %s><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val="center"/><w:hps w:val="10"/>'
        '<w:hpsRaise w:val="18"/><w:hpsBaseText w:val="20"/><w:lid w:val="ja-JP"/></w:rubyPr><w:rt><w:r>'
        '<w:t>kan</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>\u6f22</w:t></w:r></w:rubyBase></w:ruby></w:r>'
        '<w:smartTag w:uri="urn:schemas-microsoft-com:office:smarttags" w:element="place"><w:smartTagPr>'
        '<w:attr w:name="country" w:val="UK"/></w:smartTagPr><w:r><w:t>London</w:t></w:r></w:smartTag></w:p>' % ns,
    ]
    for xml in blocks:
        sect.addprevious(parse_xml(xml))
    document.save(path)


TABLES_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="T1" style:family="table">
   <style:table-properties style:width="12cm" style:rel-width="70%" table:align="center"/>
  </style:style>
  <style:style style:name="C1" style:family="table-cell">
   <style:table-cell-properties fo:border="0.5pt solid #000000" fo:background-color="#dddddd"
    fo:padding="0.2cm"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <table:table table:name="Merged" table:style-name="T1">
    <table:table-column table:number-columns-repeated="3"/>
    <table:table-header-rows>
     <table:table-row><table:table-cell table:style-name="C1" table:number-columns-spanned="2"><text:p>wide</text:p></table:table-cell>
      <table:covered-table-cell/><table:table-cell table:number-rows-spanned="2"><text:p>tall</text:p></table:table-cell></table:table-row>
    </table:table-header-rows>
    <table:table-row><table:table-cell><text:p>a</text:p></table:table-cell><table:table-cell>
      <table:table table:name="Inner"><table:table-column table:number-columns-repeated="2"/>
       <table:table-row><table:table-cell><text:p>i1</text:p></table:table-cell><table:table-cell><text:p>i2</text:p></table:table-cell></table:table-row>
      </table:table>
     </table:table-cell><table:covered-table-cell/></table:table-row>
   </table:table>
   <text:p>after</text:p>
  </office:text>
 </office:body>
</office:document>
"""


TABLE_FORMATS_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="Fixed" style:family="table">
   <style:table-properties style:width="15cm" table:align="left" fo:margin-left="0.5cm"/>
  </style:style>
  <style:style style:name="Wide" style:family="table-column">
   <style:table-column-properties style:column-width="6cm"/>
  </style:style>
  <style:style style:name="Narrow" style:family="table-column">
   <style:table-column-properties style:column-width="4.5cm"/>
  </style:style>
  <style:style style:name="Exact" style:family="table-row">
   <style:table-row-properties style:row-height="1.2cm" fo:keep-together="always"/>
  </style:style>
  <style:style style:name="AtLeast" style:family="table-row">
   <style:table-row-properties style:min-row-height="2cm"/>
  </style:style>
  <style:style style:name="Red" style:family="table-cell">
   <style:table-cell-properties fo:background-color="#ff9999" fo:border-top="2.25pt double #ff0000"
    fo:border-bottom="0.5pt dashed #0000ff" fo:border-left="none" fo:border-right="1pt solid #00ff00"
    fo:padding-top="0.1cm" fo:padding-left="0.3cm" fo:padding-bottom="0.1cm" fo:padding-right="0.3cm"
    style:vertical-align="middle"/>
  </style:style>
  <style:style style:name="Green" style:family="table-cell">
   <style:table-cell-properties fo:background-color="#99ff99" fo:border="0.5pt solid #000000"
    style:vertical-align="bottom" style:writing-mode="tb-rl"/>
  </style:style>
  <style:style style:name="Half" style:family="table">
   <style:table-properties style:width="8cm" style:rel-width="50%" table:align="right"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <table:table table:name="Layout" table:style-name="Fixed">
    <table:table-column table:style-name="Wide"/>
    <table:table-column table:style-name="Narrow" table:number-columns-repeated="2"/>
    <table:table-header-rows>
     <table:table-row table:style-name="Exact">
      <table:table-cell table:style-name="Red" table:number-columns-spanned="2"><text:p>head across</text:p></table:table-cell>
      <table:covered-table-cell/>
      <table:table-cell table:style-name="Green"><text:p>up</text:p></table:table-cell>
     </table:table-row>
    </table:table-header-rows>
    <table:table-row table:style-name="AtLeast">
     <table:table-cell table:number-rows-spanned="3" table:style-name="Green"><text:p>down</text:p></table:table-cell>
     <table:table-cell><text:p>b1</text:p></table:table-cell>
     <table:table-cell>
      <table:table table:name="Outer">
       <table:table-column table:number-columns-repeated="2"/>
       <table:table-row>
        <table:table-cell><text:p>o1</text:p></table:table-cell>
        <table:table-cell>
         <table:table table:name="Deep">
          <table:table-column/>
          <table:table-row><table:table-cell table:style-name="Red"><text:p>deep</text:p></table:table-cell></table:table-row>
         </table:table>
        </table:table-cell>
       </table:table-row>
      </table:table>
     </table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:covered-table-cell/>
     <table:table-cell table:number-columns-spanned="2"><text:p>c across</text:p></table:table-cell>
     <table:covered-table-cell/>
    </table:table-row>
    <table:table-row>
     <table:covered-table-cell/>
     <table:table-cell><text:p/></table:table-cell>
     <table:table-cell><text:p>d2</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>between</text:p>
   <table:table table:name="Percent" table:style-name="Half">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>p1</text:p></table:table-cell><table:table-cell><text:p>p2</text:p></table:table-cell></table:table-row>
   </table:table>
  </office:text>
 </office:body>
</office:document>
"""


def python_docx_tables(path):
    import docx
    from docx.enum.table import WD_ROW_HEIGHT_RULE, WD_TABLE_ALIGNMENT
    from docx.oxml import parse_xml
    from docx.shared import Cm, Pt

    ns = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
    document = docx.Document()
    table = document.add_table(rows=4, cols=3, style="Table Grid")
    table.alignment = WD_TABLE_ALIGNMENT.CENTER
    table.autofit = False
    table.cell(0, 0).merge(table.cell(0, 1))      # across
    table.cell(1, 2).merge(table.cell(3, 2))      # down
    table.cell(2, 0).text = "plain"
    table.rows[0].height = Cm(1)
    table.rows[0].height_rule = WD_ROW_HEIGHT_RULE.EXACTLY
    table.rows[1].height = Pt(30)
    table.rows[1].height_rule = WD_ROW_HEIGHT_RULE.AT_LEAST
    table.rows[2].height_rule = WD_ROW_HEIGHT_RULE.AUTO
    for c, w in zip(table.columns, (Cm(3), Cm(4), Cm(5))):
        c.width = w
    tr_pr = table.rows[0]._tr.get_or_add_trPr()
    tr_pr.append(parse_xml('<w:tblHeader %s/>' % ns))
    tr_pr.append(parse_xml('<w:cantSplit %s w:val="1"/>' % ns))
    tr_pr.append(parse_xml('<w:trPrChange %s w:id="21" w:author="Ann"><w:trPr><w:cantSplit w:val="0"/></w:trPr>'
                           '</w:trPrChange>' % ns))
    tc_pr = table.cell(2, 0)._tc.get_or_add_tcPr()
    for xml in ('<w:shd %s w:val="clear" w:fill="FFFF00"/>',
                '<w:tcMar %s><w:top w:w="100" w:type="dxa"/><w:start w:w="200" w:type="dxa"/></w:tcMar>',
                '<w:tcPrChange %s w:id="22" w:author="Ann"><w:tcPr><w:tcW w:w="1000" w:type="dxa"/></w:tcPr>'
                '</w:tcPrChange>'):
        tc_pr.append(parse_xml(xml % ns))
    tbl_pr = table._tbl.tblPr
    for xml in ('<w:tblW %s w:w="4000" w:type="pct"/>',
                '<w:tblLayout %s w:type="fixed"/>',
                '<w:tblPrChange %s w:id="20" w:author="Ann"><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>'
                '</w:tblPrChange>'):
        tbl_pr.append(parse_xml(xml % ns))
    inner = table.cell(2, 1).add_table(rows=2, cols=2)
    inner.cell(0, 0).text = "nested"
    floating = document.add_table(rows=1, cols=2)
    floating.cell(0, 0).text = "float"
    floating._tbl.tblPr.append(parse_xml(
        '<w:tblpPr %s w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" w:horzAnchor="margin"'
        ' w:tblpXSpec="right" w:tblpY="120"/>' % ns))
    floating._tbl.tblPr.append(parse_xml('<w:tblW %s w:type="auto" w:w="0"/>' % ns))
    document.save(path)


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


DRAWINGS_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Graphics" style:family="graphic">
   <style:graphic-properties text:anchor-type="paragraph" svg:x="0in" svg:y="0in" style:wrap="none"
    style:vertical-pos="top" style:vertical-rel="paragraph" style:horizontal-pos="center"
    style:horizontal-rel="paragraph"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="Inline" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties draw:stroke="none" draw:fill="none" style:vertical-pos="top" style:vertical-rel="baseline"/>
  </style:style>
  <style:style style:name="Square" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties draw:stroke="none" draw:fill="none" style:wrap="parallel" fo:margin-left="0.1in" fo:margin-right="0.1in"
    style:horizontal-pos="from-left" style:horizontal-rel="paragraph"
    style:vertical-pos="from-top" style:vertical-rel="paragraph"/>
  </style:style>
  <style:style style:name="Tight" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties draw:stroke="none" draw:fill="none" style:wrap="dynamic" style:wrap-contour="true" style:wrap-contour-mode="outside"
    style:horizontal-pos="right" style:horizontal-rel="page-content"
    style:vertical-pos="from-top" style:vertical-rel="page"/>
  </style:style>
  <style:style style:name="TopBottom" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties draw:stroke="none" draw:fill="none" style:wrap="none" fo:margin-top="0.05in" fo:margin-bottom="0.05in"
    style:horizontal-pos="center" style:horizontal-rel="paragraph"
    style:vertical-pos="top" style:vertical-rel="paragraph"/>
  </style:style>
  <style:page-layout style:name="Page">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="0.8in"
    fo:margin-bottom="0.8in" fo:margin-left="1in" fo:margin-right="1in"/>
   <style:header-style/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="Page">
   <style:header>
    <text:p text:style-name="Standard">%(watermark)s</text:p>
   </style:header>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Standard">An inline picture <draw:frame draw:style-name="Inline" draw:name="Inline picture"
    text:anchor-type="as-char" svg:width="1in" svg:height="0.5in"><draw:image><office:binary-data>%(png)s</office:binary-data></draw:image><svg:desc>a red square</svg:desc></draw:frame> in a line.</text:p>
   <text:p text:style-name="Standard"><draw:frame draw:style-name="Square" draw:name="Square picture"
    text:anchor-type="paragraph" svg:x="0.5in" svg:y="-0.1in" svg:width="1.5in" svg:height="1in"><draw:image><office:binary-data>%(png)s</office:binary-data></draw:image></draw:frame>Text flows beside a picture on both sides of it, line after line, so that the wrapping has something to wrap.</text:p>
   <text:p text:style-name="Standard"><draw:frame draw:style-name="Tight" draw:name="Tight picture"
    text:anchor-type="paragraph" svg:y="3in" svg:width="1in" svg:height="1in"><draw:image><office:binary-data>%(png)s</office:binary-data></draw:image><draw:contour-polygon svg:width="1in" svg:height="1in" svg:viewBox="0 0 1000 1000" draw:points="500,0 1000,500 500,1000 0,500"/></draw:frame>Text runs round the outline of a picture turned into a diamond.</text:p>
   <text:p text:style-name="Standard"><draw:frame draw:style-name="TopBottom" draw:name="Top and bottom picture"
    text:anchor-type="paragraph" svg:width="2in" svg:height="0.75in"><draw:image><office:binary-data>%(png)s</office:binary-data></draw:image></draw:frame>Text above and below a picture only.</text:p>
   <text:p text:style-name="Standard">A chart <draw:frame draw:name="Sales chart" text:anchor-type="as-char"
    svg:width="2in" svg:height="1.5in"><draw:object><office:document office:version="1.3"
    office:mimetype="application/vnd.oasis.opendocument.chart"><office:body><office:chart>
     <chart:chart svg:width="2in" svg:height="1.5in" chart:class="chart:bar">
      <chart:plot-area table:cell-range-address="local-table.$A$1:.$B$3" chart:data-source-has-labels="both">
       <chart:axis chart:dimension="x" chart:name="primary-x"/>
       <chart:axis chart:dimension="y" chart:name="primary-y"/>
       <chart:series chart:class="chart:bar" chart:values-cell-range-address="local-table.$B$2:.$B$3"
        chart:label-cell-address="local-table.$B$1"/>
      </chart:plot-area>
      <table:table table:name="local-table">
       <table:table-header-columns><table:table-column/></table:table-header-columns>
       <table:table-columns><table:table-column/></table:table-columns>
       <table:table-header-rows><table:table-row><table:table-cell/><table:table-cell office:value-type="string"><text:p>Sales</text:p></table:table-cell></table:table-row></table:table-header-rows>
       <table:table-rows>
        <table:table-row><table:table-cell office:value-type="string"><text:p>North</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell></table:table-row>
        <table:table-row><table:table-cell office:value-type="string"><text:p>South</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell></table:table-row>
       </table:table-rows>
      </table:table>
     </chart:chart>
    </office:chart></office:body></office:document></draw:object></draw:frame> in a line.</text:p>
   <text:p text:style-name="Standard">%(stamp)s A stamp drawn as VML text beside the text.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def fontwork(name, text, x, y, width, height):
    """A text-path shape, which LibreOffice writes as a VML shape; named
    PowerPlusWaterMarkObject in a header, it is the page's watermark."""
    return ('<draw:custom-shape draw:name="%s" text:anchor-type="paragraph" svg:x="%s" svg:y="%s" svg:width="%s" '
            'svg:height="%s"><text:p>%s</text:p><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
            'draw:type="fontwork-plain-text" draw:text-path="true" draw:text-path-mode="shape" '
            'draw:text-path-scale="path" draw:text-path-same-letter-heights="false" '
            'draw:enhanced-path="M ?f3 0 L ?f5 0 N M ?f6 21600 L ?f7 21600 N"/></draw:custom-shape>'
            % (name, x, y, width, height, text))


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
    python_docx_format(os.path.join(out, "python-docx-format.docx"))
    python_docx_properties(os.path.join(out, "python-docx-properties.docx"))
    python_docx_styles(os.path.join(out, "python-docx-styles.docx"))
    python_docx_story(os.path.join(out, "python-docx-story.docx"))
    python_docx_controls(os.path.join(out, "python-docx-controls.docx"))
    python_docx_tables(os.path.join(out, "python-docx-tables.docx"))
    tables_fodt = os.path.join(out, "libreoffice-tables.fodt")
    with open(tables_fodt, "w", encoding="utf-8") as f:
        f.write(TABLES_FODT)
    table_formats_fodt = os.path.join(out, "libreoffice-table-formats.fodt")
    with open(table_formats_fodt, "w", encoding="utf-8") as f:
        f.write(TABLE_FORMATS_FODT)
    story_fodt = os.path.join(out, "libreoffice-story.fodt")
    with open(story_fodt, "w", encoding="utf-8") as f:
        f.write(STORY_FODT)
    lists_fodt = os.path.join(out, "libreoffice-lists.fodt")
    with open(lists_fodt, "w", encoding="utf-8") as f:
        f.write(LISTS_FODT)
    format_fodt = os.path.join(out, "libreoffice-format.fodt")
    with open(format_fodt, "w", encoding="utf-8") as f:
        f.write(FORMAT_FODT)
    sections_fodt = os.path.join(out, "libreoffice-sections.fodt")
    with open(sections_fodt, "w", encoding="utf-8") as f:
        f.write(SECTIONS_FODT)
    drawings_fodt = os.path.join(out, "libreoffice-drawings.fodt")
    with open(drawings_fodt, "w", encoding="utf-8") as f:
        import base64
        f.write(DRAWINGS_FODT % {"png": base64.b64encode(tiny_png()).decode("ascii"),
                                 "watermark": fontwork("PowerPlusWaterMarkObject", "DRAFT", "1in", "3in", "4.5in",
                                                       "1.5in"),
                                 "stamp": fontwork("Stamp", "COPY", "0.5in", "0.2in", "3in", "1in")})
    python_docx_pictures(os.path.join(out, "python-docx-pictures.docx"))
    zvtools.require_tool("soffice")
    zvtools.convert_all([fodt, format_fodt, lists_fodt, story_fodt, tables_fodt, table_formats_fodt, sections_fodt,
                         drawings_fodt],
                        "docx:MS Word 2007 XML", out)
    os.remove(os.path.join(out, "soffice.log"))
    package(os.path.join(out, "strict.docx"), "http://purl.oclc.org/ooxml/officeDocument/relationships/",
            "word/document.xml", STRICT_DOCUMENT)
    package(os.path.join(out, "escape.docx"), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
            "../../x", STRICT_DOCUMENT)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
