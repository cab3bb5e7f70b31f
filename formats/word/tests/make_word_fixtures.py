#!/usr/bin/python3
"""Writes the flat OpenDocument sources of the Word fixtures and converts
them to .doc with LibreOffice (through the project's one runner):

    make_word_fixtures.py [OUTDIR [NAME...]]   (default: the data folder beside
                                               this script, every fixture)

text.fodt: several pages of paragraphs with mixed character and paragraph
formatting, ASCII and "é€ Ω" text, enough runs for several formatted disk
pages of each kind.
stories.fodt: footnote, endnote, header, footer, comment, text box and two
sections (a second page style starts the second one).
headfield.fodt: a header holding a PAGE field and a footer, around one
paragraph of main text.
fields.fodt: PAGE and DATE fields in the body and a footer, a hyperlink and a
cross-reference to a bookmark, without notes or comments, then plain
paragraphs.
nested.fodt: a 3 x 3 table with a vertically merged first column, a table
nested in one of its cells, a table in the header and a right-to-left table.
heads.fodt: two sections (page styles with a first page of their own and
different even pages: a title page and facing headers in the .doc), each
header and footer with its own text, and a table nested in a table cell.
outline.fodt: a three-level numbered outline (decimal from 5, then lower
Roman shown after the level-0 number, then upper letters with a bracket),
interrupted by a plain paragraph and a bulleted list and continued after
them.

The .doc files are made by `soffice --headless --convert-to doc`.

lo-rc4.doc, the storage tests' tiny.fodt saved by LibreOffice as "MS Word 97"
with the password "\u00e4\u20ac-Zelvane" (RC4 CryptoAPI), is made with
    lo_password.py save ../../storage/tests/data/tiny.fodt data/lo-rc4.doc '\u00e4\u20ac-Zelvane'
(run by main() below too).
"""
import subprocess
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
"""

TEXT_STYLES = """<office:automatic-styles>
 <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 <style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
 <style:style style:name="R" style:family="text"><style:text-properties fo:color="#c00000" fo:font-size="14pt"/></style:style>
 <style:style style:name="PC" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
 <style:style style:name="PR" style:family="paragraph"><style:paragraph-properties fo:text-align="end" fo:margin-left="1cm"/></style:style>
 <style:style style:name="PJ" style:family="paragraph"><style:paragraph-properties fo:text-align="justify" fo:margin-top="0.2cm" fo:margin-bottom="0.3cm"/></style:style>
 <style:style style:name="PI" style:family="paragraph"><style:paragraph-properties fo:text-indent="0.5cm" fo:line-height="150%"/></style:style>
</office:automatic-styles>
"""

WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa "
         "quebec romeo sierra tango uniform victor whiskey xray yankee zulu").split()


def text_fodt():
    paras = []
    pstyles = ["PC", "PR", "PJ", "PI", None]
    cstyles = ["B", "I", "U", "R"]
    for i in range(240):
        parts = []
        for j in range(6):
            w = " ".join(WORDS[(i * 7 + j * 3 + k) % len(WORDS)] for k in range(4))
            if (i + j) % 3 == 0:
                parts.append('<text:span text:style-name="%s">%s </text:span>' % (cstyles[(i + j) % 4], w))
            else:
                parts.append(w + " ")
        if i % 5 == 0:
            parts.append("caf\u00e9 \u20ac5 \u03a9 ")
        ps = pstyles[i % len(pstyles)]
        attr = ' text:style-name="%s"' % ps if ps else ""
        paras.append("<text:p%s>%d. %s</text:p>" % (attr, i, "".join(parts)))
    return (HEAD + TEXT_STYLES + "<office:body><office:text>\n" + "\n".join(paras) +
            "\n</office:text></office:body></office:document>\n")


def stories_fodt():
    styles = """<office:styles/>
<office:automatic-styles>
 <style:style style:name="P2" style:family="paragraph" style:master-page-name="Second"/>
 <style:style style:name="fr1" style:family="graphic"/>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:header-style/><style:footer-style/></style:page-layout>
 <style:page-layout style:name="pm2"><style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape"/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:header><text:p>Header text</text:p></style:header>
  <style:footer><text:p>Footer text</text:p></style:footer>
 </style:master-page>
 <style:master-page style:name="Second" style:page-layout-name="pm2"/>
</office:master-styles>
"""
    body = """<office:body><office:text>
<text:p>Main text with a footnote<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Footnote text</text:p></text:note-body></text:note> and an endnote<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>Endnote text</text:p></text:note-body></text:note>.</text:p>
<text:p>A comment here<office:annotation><dc:creator>Zelvane</dc:creator><dc:date>2024-01-02T03:04:05</dc:date><text:p>Comment text</text:p></office:annotation> ends.</text:p>
<text:p>A text box follows.<draw:frame draw:style-name="fr1" draw:name="Box1" text:anchor-type="paragraph" svg:width="5cm" svg:height="2cm" svg:x="1cm" svg:y="1cm" draw:z-index="0"><draw:text-box><text:p>Text box text</text:p></draw:text-box></draw:frame></text:p>
<text:p text:style-name="P2">Second section, café €.</text:p>
</office:text></office:body></office:document>
"""
    return HEAD + styles + body


def headfield_fodt():
    styles = """<office:styles/>
<office:automatic-styles>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:header-style/><style:footer-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:header><text:p>Page <text:page-number text:select-page="current">1</text:page-number> header</text:p></style:header>
  <style:footer><text:p>Footer text</text:p></style:footer>
 </style:master-page>
</office:master-styles>
"""
    body = """<office:body><office:text>
<text:p>Main text under a numbered header.</text:p>
</office:text></office:body></office:document>
"""
    return HEAD + styles + body


def nested_fodt():
    """A 3 x 3 table whose first column merges its last two cells, a table
    nested in a cell of it, a table in the header and a right-to-left table."""
    table = """<office:styles/>
<office:automatic-styles>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:header-style/></style:page-layout>
 <style:style style:name="RTL" style:family="table"><style:table-properties style:width="12cm" style:writing-mode="rl-tb" table:align="margins"/></style:style>
 <style:style style:name="PRTL" style:family="paragraph"><style:paragraph-properties style:writing-mode="rl-tb"/></style:style>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:header>
   <table:table table:name="HeadTable"><table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>H1 left</text:p></table:table-cell>
     <table:table-cell><text:p>H1 right</text:p></table:table-cell></table:table-row>
   </table:table>
   <text:p>Header after table</text:p>
  </style:header>
 </style:master-page>
</office:master-styles>
"""
    body = """<office:body><office:text>
<text:p>Before the tables.</text:p>
<table:table table:name="Grid"><table:table-column table:number-columns-repeated="3"/>
 <table:table-row>
  <table:table-cell><text:p>G1 a</text:p></table:table-cell>
  <table:table-cell><text:p>G1 b</text:p></table:table-cell>
  <table:table-cell><text:p>G1 c</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell table:number-rows-spanned="2"><text:p>G2 merged down</text:p></table:table-cell>
  <table:table-cell><text:p>G2 b</text:p>
   <table:table table:name="Inner"><table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>N1 x</text:p></table:table-cell>
     <table:table-cell><text:p>N1 y</text:p></table:table-cell></table:table-row>
    <table:table-row><table:table-cell><text:p>N2 x</text:p></table:table-cell>
     <table:table-cell><text:p>N2 y</text:p></table:table-cell></table:table-row>
   </table:table>
  </table:table-cell>
  <table:table-cell><text:p>G2 c</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:covered-table-cell/>
  <table:table-cell><text:p>G3 b</text:p></table:table-cell>
  <table:table-cell><text:p>G3 c</text:p></table:table-cell>
 </table:table-row>
</table:table>
<text:p>Between the tables.</text:p>
<table:table table:name="Rtl" table:style-name="RTL"><table:table-column table:number-columns-repeated="2"/>
 <table:table-row>
  <table:table-cell><text:p text:style-name="PRTL">R1 first</text:p></table:table-cell>
  <table:table-cell><text:p text:style-name="PRTL">R1 second</text:p></table:table-cell>
 </table:table-row>
</table:table>
<text:p>After the tables.</text:p>
</office:text></office:body></office:document>
"""
    return HEAD.replace('office:version="1.3"',
                        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.3"') + table + body


def fields_fodt():
    """PAGE and DATE fields in the body and a PAGE field in the footer, a
    hyperlink, a cross-reference to a bookmark; no notes or comments. Plain
    paragraphs after them make the text long enough for antiword, which
    refuses a very short document."""
    filler = "\n".join("<text:p>Plain paragraph %d after the fields, with words enough to fill a line.</text:p>" % i
                       for i in range(1, 41))
    styles = """<office:styles/>
<office:automatic-styles>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:footer-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:footer><text:p>Footer page <text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>
 </style:master-page>
</office:master-styles>
"""
    body = """<office:body><office:text>
<text:p>Fields first: page <text:page-number text:select-page="current">1</text:page-number> of the document.</text:p>
<text:p>Dated <text:date text:date-value="2026-12-14" text:fixed="true">12/14/26</text:date> here.</text:p>
<text:p>A <text:a xlink:type="simple" xlink:href="https://example.org/">link to example</text:a> follows.</text:p>
<text:p><text:bookmark-start text:name="Target"/>Target words<text:bookmark-end text:name="Target"/> are marked.</text:p>
<text:p>See <text:bookmark-ref text:reference-format="text" text:ref-name="Target">Target words</text:bookmark-ref> again.</text:p>
%s
</office:text></office:body></office:document>
""" % filler
    return HEAD.replace('office:version="1.3"', 'xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3"') \
        + styles + body


def heads_fodt():
    def page(name, layout, kind, next_style=None):
        nxt = ' style:next-style-name="%s"' % next_style if next_style else ""
        if kind == "first":
            parts = ('  <style:header><text:p>%s first header</text:p></style:header>\n'
                     '  <style:footer><text:p>%s first footer</text:p></style:footer>\n' % (name, name))
        else:
            parts = ('  <style:header><text:p>%s odd header</text:p></style:header>\n'
                     '  <style:header-left><text:p>%s even header</text:p></style:header-left>\n'
                     '  <style:footer><text:p>%s odd footer</text:p></style:footer>\n'
                     '  <style:footer-left><text:p>%s even footer</text:p></style:footer-left>\n'
                     % (name, name, name, name))
        return (' <style:master-page style:name="%s" style:page-layout-name="%s"%s>\n%s </style:master-page>'
                % (name, layout, nxt, parts))
    styles = """<office:styles>
 <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
</office:styles>
<office:automatic-styles>
 <style:style style:name="P1" style:family="paragraph" style:master-page-name="OneFirst"/>
 <style:style style:name="P2" style:family="paragraph" style:master-page-name="TwoFirst"/>
 <style:page-layout style:name="pm1" style:page-usage="mirrored"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:header-style/><style:footer-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
%s
%s
%s
%s
</office:master-styles>
""" % (page("OneFirst", "pm1", "first", "One"), page("One", "pm1", "facing"),
       page("TwoFirst", "pm1", "first", "Two"), page("Two", "pm1", "facing"))
    cell = '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
    nested = ('<table:table-cell office:value-type="string"><table:table table:name="Inner">'
              '<table:table-column table:number-columns-repeated="2"/>'
              '<table:table-row>%s%s</table:table-row><table:table-row>%s%s</table:table-row>'
              '</table:table><text:p>after inner</text:p></table:table-cell>'
              % (cell % "inner a1", cell % "inner b1", cell % "inner a2", cell % "inner b2"))
    table = ('<table:table table:name="Outer"><table:table-column table:number-columns-repeated="2"/>'
             '<table:table-row>%s%s</table:table-row><table:table-row>%s%s</table:table-row></table:table>'
             % (cell % "outer a1", cell % "outer b1", nested, cell % "outer b2"))
    pages = "\n".join("<text:p>Section one page text %d, enough to fill lines.</text:p>" % i for i in range(3))
    body = """<office:body><office:text>
<text:p text:style-name="P1">Section one starts here.</text:p>
%s
%s
<text:p text:style-name="P2">Section two starts here.</text:p>
<text:p>Section two text.</text:p>
</office:text></office:body></office:document>
""" % (pages, table)
    return HEAD.replace(' office:version=', ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n office:version=') + styles + body


def outline_fodt():
    def level(n, fmt, suffix, display, start=None):
        return ('  <text:list-level-style-number text:level="%d" style:num-format="%s" style:num-suffix="%s"'
                ' text:display-levels="%d"%s>\n'
                '   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">'
                '<style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in"'
                ' fo:margin-left="%.2fin"/></style:list-level-properties>\n'
                '  </text:list-level-style-number>' % (n, fmt, suffix, display,
                                                        ' text:start-value="%d"' % start if start else "",
                                                        0.5 * n))
    styles = """<office:styles>
 <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
 <text:list-style style:name="Outline">
%s
%s
%s
 </text:list-style>
 <text:list-style style:name="Bullets">
  <text:list-level-style-bullet text:level="1" text:bullet-char="\u2022">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/></style:list-level-properties>
  </text:list-level-style-bullet>
  <text:list-level-style-bullet text:level="2" text:bullet-char="\u2022">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="1in"/></style:list-level-properties>
  </text:list-level-style-bullet>
 </text:list-style>
</office:styles>
""" % (level(1, "1", ".", 1, 5), level(2, "i", ".", 2), level(3, "A", ")", 1))

    def items(tree):
        out = []
        for text, children in tree:
            inner = "<text:list>%s</text:list>" % items(children) if children else ""
            out.append("<text:list-item><text:p>%s</text:p>%s</text:list-item>" % (text, inner))
        return "".join(out)

    first = [("one", [("one i", []), ("one ii", [("one ii A", []), ("one ii B", [])])]),
             ("two", [("two i", [])])]
    bullets = [("bullet one", [("bullet nested", [])]), ("bullet two", [])]
    second = [("three", [("three i", [("three i A", [])])])]
    body = """<office:body><office:text>
<text:p>Before the lists.</text:p>
<text:list xml:id="outline1" text:style-name="Outline">%s</text:list>
<text:p>Between the lists.</text:p>
<text:list text:style-name="Bullets">%s</text:list>
<text:list text:continue-list="outline1" text:style-name="Outline">%s</text:list>
<text:p>After the lists.</text:p>
</office:text></office:body></office:document>
""" % (items(first), items(bullets), items(second))
    return HEAD + styles + body


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    names = sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    for name, content in (("text.fodt", text_fodt()), ("stories.fodt", stories_fodt()),
                          ("headfield.fodt", headfield_fodt()), ("nested.fodt", nested_fodt()),
                          ("fields.fodt", fields_fodt()), ("outline.fodt", outline_fodt()),
                          ("heads.fodt", heads_fodt())):
        if names and name[:-5] not in names:
            continue
        path = os.path.join(out, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        made = zvtools.convert(path, "doc", out)
        print(made)
    if names:
        return
    subprocess.run([sys.executable, os.path.join(HERE, "lo_password.py"), "save",
                    os.path.join(ROOT, "formats", "storage", "tests", "data", "tiny.fodt"),
                    os.path.join(out, "lo-rc4.doc"), "\u00e4\u20ac-Zelvane"], check=True)


if __name__ == "__main__":
    main()
