#!/usr/bin/python3
"""What LibreOffice reads of a .doc's fonts, tables, shading and sections, for the .doc and the .docx it was
saved as, one small document a case.

    doc_layout_check.py make DIR
    doc_layout_check.py check DIR CASE...

make writes DIR/CASE.fodt for every case and its LibreOffice .doc export, DIR/CASE.doc (and the .docx
export of the section case, DIR/lo-made/section.docx), and prints the cases' names:
  fonts    paragraphs in two faces no machine has, one of a fixed pitch and the modern family, one of the
           roman family, which a reader must substitute as the .doc's font table describes them;
  table    a table indented from the margin, of a set width, a row of an exact height kept whole and one
           of at least a height, cells with margins of their own, and a table indented in a cell;
  shading  a paragraph shaded by itself and one by its style;
  indents  a hanging paragraph, one with its first line indented and a bulleted list;
  changes  an insertion and a deletion tracked, shown as accepted;
  spacing  words spaced wider and narrower, raised, lowered, scaled wider and not kerned;
  section  a portrait page, then a landscape section of other margins in two columns of their own
           widths, its pages numbered in Roman numerals from 3 and framed by a line of its own colour on
           each side.

check converts DIR/CASE.doc and DIR/CASE.docx (the .docx the test saved; for a case named CASE-back, a
.docx LibreOffice made and the .doc the test saved from it, whose faces' families are not compared) to flat
ODF and to PDF with one
start of LibreOffice and compares, for each case, what LibreOffice reads of the two: the paragraphs and
cells as doc_styles_check.py states them, and "font NAME FAMILY PITCH" for every face a paragraph takes,
"shade TEXT COLOUR" for every shaded paragraph, "flow TEXT WIDOWS ORPHANS"
and "indent TEXT LEFT FIRST" for every paragraph, "level TEXT LEFT FIRST" for every list item,
"span TEXT SPACING POSITION SCALE KERNING" for every span that sets
one of them (the spacing in twips), "changes KINDS shown SHOWN" for
the tracked changes, "uses NAME" and "face NAME FAMILY" for every face a paragraph takes (as LibreOffice reads the .doc's, as the .docx's font
table states it), "table INDENT WIDTH" for every table, "row HEIGHT RULE SPLIT"
for every row, "pad TEXT LEFT RIGHT TOP BOTTOM" for every cell, "page WIDTH HEIGHT ORIENTATION TOP BOTTOM
LEFT RIGHT COLUMNS GAP SHARES numbers FORMAT from START" for every page style in the order the text takes them (lengths in twips, to 10);
then every page at 40 dpi through tools/imgdiff (mean <= 12, 90 % of pixels within 48). Prints
"CASE same" for a case whose facts agree and whose pages match, else "CASE differs" followed by both
readings, and exits 1 when any case differs."""
import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, HERE)
import zvtools  # noqa: E402
import doc_styles_check  # noqa: E402

OFFICE = doc_styles_check.OFFICE
STYLE = doc_styles_check.STYLE
TEXT = doc_styles_check.TEXT
TABLE = doc_styles_check.TABLE
FO = doc_styles_check.FO
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
TEXT_SECTION = "section"

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="%s" xmlns:style="%s" xmlns:text="%s" xmlns:table="%s" xmlns:fo="%s"
  xmlns:svg="%s" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
""" % (OFFICE, STYLE, TEXT, TABLE, FO, SVG)

LONG = ("Enough words to fill a few lines of the page, so that the face, the margins and the columns show "
        "where the lines break and how far down the page the text reaches. ")

# The page every case starts on: letter, one-inch margins.
PAGE = """ <office:automatic-styles>
  <style:page-layout style:name="Tall">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
     fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
  </style:page-layout>
  %s
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="Tall"/>
  %s
 </office:master-styles>
"""

CASES = {
    "fonts": HEAD + """ <office:font-face-decls>
  <style:font-face style:name="Zelvane Typewriter" svg:font-family="'Zelvane Typewriter'"
    style:font-family-generic="modern" style:font-pitch="fixed"/>
  <style:font-face style:name="Zelvane Oldstyle" svg:font-family="'Zelvane Oldstyle'"
    style:font-family-generic="roman" style:font-pitch="variable"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Code" style:family="paragraph" style:parent-style-name="Standard">
   <style:text-properties style:font-name="Zelvane Typewriter" fo:font-size="11pt"/>
  </style:style>
  <style:style style:name="Book" style:family="paragraph" style:parent-style-name="Standard">
   <style:text-properties style:font-name="Zelvane Oldstyle" fo:font-size="14pt"/>
  </style:style>
 </office:styles>
""" + PAGE % ("", "") + """ <office:body><office:text>
  <text:p text:style-name="Code">Fixed pitch iiii mmmm. """ + LONG + """</text:p>
  <text:p text:style-name="Book">Roman face iiii mmmm. """ + LONG + """</text:p>
 </office:text></office:body>
</office:document>
""",
    "table": HEAD + """ <office:styles/>
""" + PAGE % ("""<style:style style:name="Inset" style:family="table">
   <style:table-properties style:width="4.5in" fo:margin-left="0.75in" table:align="left"/>
  </style:style>
  <style:style style:name="Nested" style:family="table">
   <style:table-properties style:width="1.5in" fo:margin-left="0.2in" table:align="left"/>
  </style:style>
  <style:style style:name="Exact" style:family="table-row">
   <style:table-row-properties style:row-height="0.8in" fo:keep-together="always"/>
  </style:style>
  <style:style style:name="AtLeast" style:family="table-row">
   <style:table-row-properties style:min-row-height="0.5in"/>
  </style:style>
  <style:style style:name="Padded" style:family="table-cell">
   <style:table-cell-properties fo:border="0.5pt solid #000000" fo:padding-left="0.3in"
     fo:padding-right="0.05in" fo:padding-top="0.1in" fo:padding-bottom="0.02in"/>
  </style:style>""", "") + """ <office:body><office:text>
  <text:p>Above the table</text:p>
  <table:table table:name="T" table:style-name="Inset">
   <table:table-column table:number-columns-repeated="2"/>
   <table:table-row table:style-name="Exact">
    <table:table-cell table:style-name="Padded"><text:p>Exact one</text:p>
     <table:table table:name="N" table:style-name="Nested">
      <table:table-column table:number-columns-repeated="2"/>
      <table:table-row>
       <table:table-cell table:style-name="Padded"><text:p>In a</text:p></table:table-cell>
       <table:table-cell table:style-name="Padded"><text:p>In b</text:p></table:table-cell>
      </table:table-row>
     </table:table>
     <text:p/>
    </table:table-cell>
    <table:table-cell table:style-name="Padded"><text:p>Exact two</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:style-name="AtLeast">
    <table:table-cell table:style-name="Padded"><text:p>Least one</text:p></table:table-cell>
    <table:table-cell table:style-name="Padded"><text:p>Least two</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <text:p>Below the table</text:p>
 </office:text></office:body>
</office:document>
""",
    "shading": HEAD + """ <office:styles>
  <style:style style:name="Shaded" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:background-color="#a0c0ff"/>
  </style:style>
 </office:styles>
""" + PAGE % ("""<style:style style:name="Own" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:background-color="#ffc040"/>
  </style:style>""", "") + """ <office:body><office:text>
  <text:p>Plain before</text:p>
  <text:p text:style-name="Own">Shaded by itself. """ + LONG + """</text:p>
  <text:p text:style-name="Shaded">Shaded by its style. """ + LONG + """</text:p>
  <text:p>Plain after</text:p>
 </office:text></office:body>
</office:document>
""",
    "indents": HEAD + """ <office:styles>
  <text:list-style style:name="Dots">
   <text:list-level-style-bullet text:level="1" text:bullet-char="•">
    <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
     <style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.75in"
       fo:text-indent="-0.3in" fo:margin-left="0.75in"/>
    </style:list-level-properties>
   </text:list-level-style-bullet>
  </text:list-style>
 </office:styles>
""" + PAGE % ("""<style:style style:name="Hang" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="1in" fo:text-indent="-0.5in"/>
  </style:style>
  <style:style style:name="Indent" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="0in" fo:text-indent="0.6in"/>
  </style:style>""", "") + """ <office:body><office:text>
  <text:p text:style-name="Hang">Hanging from an inch. """ + LONG + """</text:p>
  <text:p text:style-name="Indent">First line in. """ + LONG + """</text:p>
  <text:list text:style-name="Dots">
   <text:list-item><text:p>A bullet of the list. """ + LONG + """</text:p></text:list-item>
   <text:list-item><text:p>Another bullet.</text:p></text:list-item>
  </text:list>
 </office:text></office:body>
</office:document>
""",
    "changes": HEAD.replace("<office:document ", '<office:document xmlns:dc="http://purl.org/dc/elements/1.1/" '
                            'xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" ') + """ <office:settings>
  <config:config-item-set config:name="ooo:view-settings">
   <config:config-item config:name="ShowRedlineChanges" config:type="boolean">false</config:config-item>
  </config:config-item-set>
 </office:settings>
 <office:styles/>
""" + PAGE % ("", "") + """ <office:body><office:text>
  <text:tracked-changes text:track-changes="false">
   <text:changed-region text:id="ct1"><text:insertion><office:change-info><dc:creator>Ann</dc:creator>
    <dc:date>2026-01-02T10:00:00</dc:date></office:change-info></text:insertion></text:changed-region>
   <text:changed-region text:id="ct2"><text:deletion><office:change-info><dc:creator>Ann</dc:creator>
    <dc:date>2026-01-02T10:05:00</dc:date></office:change-info><text:p>a long passage taken out again. """ + LONG +
    """</text:p></text:deletion></text:changed-region>
  </text:tracked-changes>
  <text:p>Kept words, <text:change-start text:change-id="ct1"/>words put in, <text:change-end text:change-id="ct1"/>"""
    """and <text:change text:change-id="ct2"/>the end.</text:p>
 </office:text></office:body>
</office:document>
""",
    "spacing": HEAD + """ <office:styles/>
""" + PAGE % ("""<style:style style:name="Wide" style:family="text">
   <style:text-properties fo:letter-spacing="0.1cm"/>
  </style:style>
  <style:style style:name="Narrow" style:family="text">
   <style:text-properties fo:letter-spacing="-0.02cm"/>
  </style:style>
  <style:style style:name="Raised" style:family="text">
   <style:text-properties style:text-position="20% 100%"/>
  </style:style>
  <style:style style:name="Lowered" style:family="text">
   <style:text-properties style:text-position="-15% 100%"/>
  </style:style>
  <style:style style:name="Scaled" style:family="text">
   <style:text-properties style:text-scale="150%"/>
  </style:style>
  <style:style style:name="Unkerned" style:family="text">
   <style:text-properties style:letter-kerning="false"/>
  </style:style>""", "") + """ <office:body><office:text>
  <text:p>Plain, then <text:span text:style-name="Wide">wide letters</text:span> and <text:span text:style-name="Narrow">narrow
   ones</text:span>, words <text:span text:style-name="Raised">raised</text:span> and <text:span text:style-name="Lowered">lowered</text:span>,
   <text:span text:style-name="Scaled">scaled wider</text:span> and <text:span text:style-name="Unkerned">AVAVA not kerned</text:span>.
   """ + LONG + """</text:p>
 </office:text></office:body>
</office:document>
""",
    "section": HEAD + """ <office:styles/>
""" + PAGE % ("""<style:page-layout style:name="Broad">
   <style:page-layout-properties fo:page-width="11in" fo:page-height="8.5in" style:print-orientation="landscape"
     fo:margin-top="0.5in" fo:margin-bottom="0.75in" fo:margin-left="1.25in" fo:margin-right="0.6in"
     style:num-format="i" fo:border-top="1.5pt solid #c00000" fo:border-left="1.5pt solid #0000c0"
     fo:border-bottom="1.5pt solid #00a000" fo:border-right="1.5pt solid #c0c000" fo:padding="0.1in">
    <style:columns fo:column-count="2">
     <style:column style:rel-width="5760*" fo:start-indent="0in" fo:end-indent="0.2in"/>
     <style:column style:rel-width="7056*" fo:start-indent="0.2in" fo:end-indent="0in"/>
    </style:columns>
   </style:page-layout-properties>
  </style:page-layout>
  <style:style style:name="Turn" style:family="paragraph" style:parent-style-name="Standard"
    style:master-page-name="Wide">
   <style:paragraph-properties style:page-number="3"/>
  </style:style>""", """<style:master-page style:name="Wide" style:page-layout-name="Broad"/>""")
    + """ <office:body><office:text>
  <text:p>On the tall page. """ + LONG + """</text:p>
  <text:p text:style-name="Turn">On the wide page in two columns. """ + LONG * 12 + """</text:p>
 </office:text></office:body>
</office:document>
""",
}


def make(folder):
    os.makedirs(folder, exist_ok=True)
    flats = []
    for name, text in sorted(CASES.items()):
        flats.append(os.path.join(folder, name + ".fodt"))
        with open(flats[-1], "w", encoding="utf-8") as f:
            f.write(text)
    zvtools.convert_all(flats, "doc:MS Word 97", folder)
    # The sections as LibreOffice writes them in a package too, for the .doc saved from it.
    zvtools.convert_all([os.path.join(folder, "section.fodt")], "docx:MS Word 2007 XML",
                        os.path.join(folder, "lo-made"))
    for name in sorted(CASES):
        print(name)
    return 0


def twips(length):
    """A length of the flat file ("0.5in", "1.27cm", "12pt", "5mm") in twips, to 10; None for none."""
    m = re.match(r"^(-?[\d.]+)(in|cm|mm|pt)$", length or "")
    if not m:
        return None
    per = {"in": 1440.0, "cm": 1440 / 2.54, "mm": 144 / 2.54, "pt": 20.0}[m.group(2)]
    return int(round(float(m.group(1)) * per / 10.0)) * 10


def layout_facts(path):
    from lxml import etree
    root = etree.parse(path, etree.XMLParser(huge_tree=True)).getroot()
    styles = {}
    for s in root.iter("{%s}style" % STYLE):
        styles[(s.get("{%s}family" % STYLE), s.get("{%s}name" % STYLE))] = s
    defaults = {d.get("{%s}family" % STYLE): d for d in root.iter("{%s}default-style" % STYLE)}

    def first(family, name, kind, attribute):
        seen = set()
        while name and (family, name) in styles and name not in seen:
            seen.add(name)
            for p in styles[(family, name)].findall("{%s}%s" % (STYLE, kind)):
                if p.get(attribute) is not None:
                    return p.get(attribute)
            name = styles[(family, name)].get("{%s}parent-style-name" % STYLE)
        if family in defaults:
            for p in defaults[family].findall("{%s}%s" % (STYLE, kind)):
                if p.get(attribute) is not None:
                    return p.get(attribute)
        return None

    # The cells as the styles check states them; the paragraphs by the first family their face names
    # (LibreOffice names two declarations of one family apart).
    out = [line for line in doc_styles_check.facts(path) if line.startswith("cell ")]
    faces = {f.get("{%s}name" % STYLE): f for f in root.iter("{%s}font-face" % STYLE)}

    def family(face):
        f = faces.get(face)
        names = f.get("{%s}font-family" % SVG) if f is not None else face
        return (names or "").split(",")[0].strip().strip("'")

    for p in root.iter("{%s}p" % TEXT, "{%s}h" % TEXT):
        text = " ".join("".join(p.itertext()).split())
        name = p.get("{%s}style-name" % TEXT)
        font = first("paragraph", name, "text-properties", "{%s}font-name" % STYLE)
        if text and "uses " + family(font) not in out:
            out.append("uses " + family(font))
        if text:
            out.append("para %s %s %s %s" % (text[:24], family(font),
                                             first("paragraph", name, "text-properties", "{%s}font-size" % FO),
                                             first("paragraph", name, "text-properties", "{%s}font-weight" % FO)
                                             or "normal"))
        fill = first("paragraph", name, "paragraph-properties", "{%s}background-color" % FO)
        if fill in (None, "transparent"):
            if first("paragraph", name, "graphic-properties", "{%s}fill" % DRAW) == "solid":
                fill = first("paragraph", name, "graphic-properties", "{%s}fill-color" % DRAW)
        if text and fill not in (None, "transparent"):
            out.append("shade %s %s" % (text[:24], fill))
        if text:
            out.append("indent %s %s %s" % (text[:24], twips(first("paragraph", name, "paragraph-properties",
                                                                   "{%s}margin-left" % FO)),
                                             twips(first("paragraph", name, "paragraph-properties",
                                                         "{%s}text-indent" % FO))))
        if text:
            out.append("flow %s %s %s" % (text[:24], first("paragraph", name, "paragraph-properties", "{%s}widows" % FO),
                                          first("paragraph", name, "paragraph-properties", "{%s}orphans" % FO)))
    # The spacing, position, scale and kerning of every span that sets one of them apart from its
    # paragraph (a position to 5 %: the two readers round a height in half-points apart).
    kinds = ("{%s}letter-spacing" % FO, "{%s}text-position" % STYLE, "{%s}text-scale" % STYLE,
             "{%s}letter-kerning" % STYLE)
    for span in root.iter("{%s}span" % TEXT):
        name = span.get("{%s}style-name" % TEXT)
        owner = span.getparent()
        while owner is not None and owner.tag not in ("{%s}p" % TEXT, "{%s}h" % TEXT):
            owner = owner.getparent()
        around = owner.get("{%s}style-name" % TEXT) if owner is not None else None
        values = [first("text", name, "text-properties", a) for a in kinds]
        values = [None if v == first("paragraph", around, "text-properties", a) else v for v, a in zip(values, kinds)]
        if values[0] not in (None, "normal"):
            values[0] = twips(values[0])
        if values[1] is not None:
            shift = values[1].split()[0]
            shift = {"super": 33, "sub": -33}.get(shift) or float(shift.rstrip("%"))
            values[1] = "%d%%" % (5 * round(shift / 5))
        if any(v is not None for v in values):
            out.append("span %s %s" % (" ".join("".join(span.itertext()).split())[:24],
                                       " ".join(str(v) for v in values)))
    # The tracked changes and whether they show.
    regions = list(root.iter("{%s}changed-region" % TEXT))
    if regions:
        kinds = sorted(next(iter(r)).tag.split("}")[1] for r in regions if len(r))
        shown = [i.text for i in root.iter("{urn:oasis:names:tc:opendocument:xmlns:config:1.0}config-item")
                 if i.get("{urn:oasis:names:tc:opendocument:xmlns:config:1.0}name") == "ShowRedlineChanges"]
        out.append("changes %s shown %s" % (" ".join(kinds), shown[0] if shown else None))
    # The list levels the list paragraphs take: their text's indent and the bullet's offset from it.
    lists = {l.get("{%s}name" % STYLE): l for l in root.iter("{%s}list-style" % TEXT)}
    for item in root.iter("{%s}list-item" % TEXT):
        owner = item.getparent()
        style = lists.get(owner.get("{%s}style-name" % TEXT)) if owner is not None else None
        level = None
        for candidate in style if style is not None else ():
            if candidate.get("{%s}level" % TEXT) == "1":
                level = candidate
        align = level.find("{%s}list-level-properties/{%s}list-level-label-alignment" % (STYLE, STYLE)) \
            if level is not None else None
        text = " ".join("".join(item.itertext()).split())
        out.append("level %s %s %s" % (text[:24], twips(align.get("{%s}margin-left" % FO)) if align is not None else None,
                                       twips(align.get("{%s}text-indent" % FO)) if align is not None else None))
    for t in root.iter("{%s}table" % TABLE):
        name = t.get("{%s}style-name" % TABLE)
        out.append("table %s %s" % (twips(first("table", name, "table-properties", "{%s}margin-left" % FO)),
                                    twips(first("table", name, "table-properties", "{%s}width" % STYLE))))
        for r in t.iter("{%s}table-row" % TABLE):
            name = r.get("{%s}style-name" % TABLE)
            exact = first("table-row", name, "table-row-properties", "{%s}row-height" % STYLE)
            least = first("table-row", name, "table-row-properties", "{%s}min-row-height" % STYLE)
            whole = first("table-row", name, "table-row-properties", "{%s}keep-together" % FO)
            out.append("row %s %s" % ("%s exact" % twips(exact) if exact else "%s atleast" % twips(least),
                                      "whole" if whole == "always" else "splits"))
    for c in root.iter("{%s}table-cell" % TABLE):
        text = " ".join("".join(c.itertext()).split())
        name = c.get("{%s}style-name" % TABLE)
        every = first("table-cell", name, "table-cell-properties", "{%s}padding" % FO)
        sides = [twips(first("table-cell", name, "table-cell-properties", "{%s}padding-%s" % (FO, side)) or every)
                 for side in ("left", "right", "top", "bottom")]
        out.append("pad %s %s" % (text, " ".join(str(s) for s in sides)))
    # The page styles in the order the text takes them: the first block's (Standard when it names none),
    # then each a paragraph or table starts.
    masters = {m.get("{%s}name" % STYLE): m.get("{%s}page-layout-name" % STYLE)
               for m in root.iter("{%s}master-page" % STYLE)}
    layouts = {p.get("{%s}name" % STYLE): p for p in root.iter("{%s}page-layout" % STYLE)}
    order, starts = [], []
    body = root.find("{%s}body/{%s}text" % (OFFICE, OFFICE))
    for block in body.iter("{%s}p" % TEXT, "{%s}h" % TEXT, "{%s}table" % TABLE) if body is not None else ():
        family = "table" if block.tag == "{%s}table" % TABLE else "paragraph"
        name = block.get("{%s}style-name" % (TABLE if family == "table" else TEXT))
        master = styles[(family, name)].get("{%s}master-page-name" % STYLE) if (family, name) in styles else None
        if master or not order:
            order.append(master or "Standard")
            starts.append(block)
    for master, block in zip(order, starts):
        layout = layouts.get(masters.get(master))
        p = layout.find("{%s}page-layout-properties" % STYLE) if layout is not None else None
        if p is None:
            out.append("page %s none" % master)
            continue
        columns = p.find("{%s}columns" % STYLE)
        if columns is None or columns.get("{%s}column-count" % FO) in (None, "0", "1"):
            # A reader may give the columns to a text section the page's first block opens.
            section = block.getparent()
            while section is not None and section.tag != "{%s}section" % TEXT:
                section = section.getparent()
            if section is not None and (TEXT_SECTION, section.get("{%s}style-name" % TEXT)) in styles:
                columns = styles[(TEXT_SECTION, section.get("{%s}style-name" % TEXT))].find(
                    "{%s}section-properties/{%s}columns" % (STYLE, STYLE))
        count = columns.get("{%s}column-count" % FO) if columns is not None else "1"
        gap = twips(columns.get("{%s}column-gap" % FO)) if columns is not None and count not in ("0", "1") else None
        values = [twips(p.get("{%s}%s" % (FO, a))) for a in ("page-width", "page-height")]
        values.append(p.get("{%s}print-orientation" % STYLE))
        values += [twips(p.get("{%s}margin-%s" % (FO, a))) for a in ("top", "bottom", "left", "right")]
        # Each column's share of the widths, in per cent.
        widths = [float(c.get("{%s}rel-width" % STYLE, "0").rstrip("*") or 0)
                  for c in (columns.findall("{%s}column" % STYLE) if columns is not None else ())]
        shares = "/".join(str(int(round(100 * w / sum(widths)))) for w in widths) if sum(widths) else None
        family = "table" if block.tag == "{%s}table" % TABLE else "paragraph"
        restart = first(family, block.get("{%s}style-name" % (TABLE if family == "table" else TEXT)),
                        family + "-properties", "{%s}page-number" % STYLE)
        out.append("page %s %s %s %s numbers %s from %s" % (" ".join(str(v) for v in values),
                                                            count if count != "0" else "1", gap, shares,
                                                            p.get("{%s}num-format" % STYLE), restart))
        # The lines around the page, each side's line and its distance from the text.
        sides = [(p.get("{%s}border-%s" % (FO, a)) or p.get("{%s}border" % FO) or "none",
                  twips(p.get("{%s}padding-%s" % (FO, a)) or p.get("{%s}padding" % FO)))
                 for a in ("top", "bottom", "left", "right")]
        out.append("page-borders %s" % " ".join("%s/%s" % (line, pad) for line, pad in sides))
    return out


def faces_read(path):
    """The generic family LibreOffice reads for each face of the document, by face name."""
    from lxml import etree
    root = etree.parse(path, etree.XMLParser(huge_tree=True)).getroot()
    out = {}
    for f in root.iter("{%s}font-face" % STYLE):
        name = (f.get("{%s}font-family" % SVG) or "").split(",")[0].strip().strip("'")
        generic = f.get("{%s}font-family-generic" % STYLE)
        if generic != "system":
            out.setdefault(name, generic)
    return out


def faces_saved(docx):
    """The family the .docx's font table states for each face (as the flat file names families)."""
    import zipfile
    from lxml import etree
    w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    names = {"roman": "roman", "swiss": "swiss", "modern": "modern", "script": "script",
             "decorative": "decorative", "auto": None}
    with zipfile.ZipFile(docx) as z:
        root = etree.fromstring(z.read("word/fontTable.xml"))
    out = {}
    for f in root.iter("{%s}font" % w):
        family = f.find("{%s}family" % w)
        out[f.get("{%s}name" % w)] = names.get(family.get("{%s}val" % w)) if family is not None else None
    return out


def pages(pdf, stem):
    for f in glob.glob(stem + "-*.png"):
        os.unlink(f)
    subprocess.run(["pdftoppm", "-r", "40", "-png", pdf, stem], check=True)
    return sorted(glob.glob(stem + "-*.png"))


def check(folder, cases):
    zvtools.require_tool("python3-lxml")
    zvtools.require_tool("pdftoppm")
    a, b = os.path.join(folder, "lo-doc"), os.path.join(folder, "lo-docx")
    docs = [os.path.join(folder, c + ".doc") for c in cases]
    docxs = [os.path.join(folder, c + ".docx") for c in cases]
    flat = zvtools.convert_all(docs, "fodt", a) + zvtools.convert_all(docxs, "fodt", b)
    pdf = zvtools.convert_all(docs, "pdf", a) + zvtools.convert_all(docxs, "pdf", b)
    status = 0
    for i, case in enumerate(cases):
        read = [layout_facts(flat[i]), layout_facts(flat[len(cases) + i])]
        # The family of every face a paragraph takes, as the .doc's font table gives it to LibreOffice and
        # as the .docx's font table states it (LibreOffice reads no family from a .docx).
        used = [line[5:] for line in read[0] if line.startswith("uses ")]
        # A case CASE-back is a package LibreOffice made and the .doc saved from it: the faces' families
        # are not compared (the package's font table is not read).
        if not case.endswith("-back"):
            of_doc, of_docx = faces_read(flat[i]), faces_saved(docxs[i])
            read[0] += ["face %s %s" % (f, of_doc.get(f)) for f in used]
            read[1] += ["face %s %s" % (f, of_docx.get(f)) for f in used]
        shown = [pages(pdf[i], os.path.join(a, case)), pages(pdf[len(cases) + i], os.path.join(b, case))]
        compared = []
        if len(shown[0]) != len(shown[1]):
            compared.append("pages %d against %d" % (len(shown[0]), len(shown[1])))
        for n, (x, y) in enumerate(zip(*shown)):
            r = zvtools.imgdiff(os.path.join(ROOT, "tools", "imgdiff"),
                                ["--mad", "12", "--within", "48", "--share", "0.90", x, y])
            if r.returncode != 0:
                compared.append("page %d: %s %s" % (n + 1, r.stdout.strip(), r.stderr.strip()))
        if read[0] == read[1] and read[0] and not compared:
            print(case, "same")
            continue
        status = 1
        print(case, "differs")
        for label, lines in (("doc", read[0]), ("docx", read[1])):
            for line in lines:
                print(" ", label, line)
        for line in compared:
            print(" ", line)
    return status


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        return make(argv[2])
    if len(argv) >= 4 and argv[1] == "check":
        return check(argv[2], argv[3:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
