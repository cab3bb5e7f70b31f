#!/usr/bin/python3
"""Writes the flat OpenDocument sources of the table fixtures:

    make_table_fixtures.py [OUTDIR]     (default: data/ beside this script)

Every cell's text begins with a word found nowhere else (T<table>R<row>C<cell>,
T<table>H<cell> in a header row), so that the cell can be found in
LibreOffice's PDF. Letter pages with 1-inch margins, Liberation Serif 12 pt,
cells padded 0.05 inch with thin borders.

tables-long.fodt     a table of about three pages whose first row repeats on
                     every page, some rows of several lines
tables-shapes.fodt   a column merged over three rows, a right-aligned and a
                     centred table, a table nested in a cell, right-to-left
                     tables across the text area and at the right and left
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa "
         "quebec romeo sierra tango uniform victor whiskey").split()

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Serif"
 svg:font-family="&apos;Liberation Serif&apos;"/></office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:orphans="0" fo:widows="0"/>
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt" fo:hyphenate="false"
   fo:language="en" fo:country="US"/>
 </style:default-style>
 <style:style style:name="Standard" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="Cell" style:family="table-cell">
  <style:table-cell-properties fo:padding="0.05in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="Row" style:family="table-row">
  <style:table-row-properties fo:keep-together="auto"/></style:style>
 <style:style style:name="Rtl" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties style:writing-mode="rl-tb"/></style:style>
%s
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>
"""
TAIL = "</office:text></office:body></office:document>\n"


def table_style(name, width, align, rtl=False):
    mode = ' style:writing-mode="rl-tb"' if rtl else ""
    return ('<style:style style:name="%s" style:family="table"><style:table-properties style:width="%.2fin" '
            'table:align="%s"%s/></style:style>' % (name, width, align, mode))


def column_styles(table, widths):
    return "".join('<style:style style:name="%s.%d" style:family="table-column"><style:table-column-properties '
                   'style:column-width="%.2fin"/></style:style>' % (table, i, w) for i, w in enumerate(widths))


def para(text, style="Standard"):
    return '<text:p text:style-name="%s">%s</text:p>' % (style, text)


def cell(text, extra="", style="Standard"):
    return '<table:table-cell table:style-name="Cell" office:value-type="string"%s>%s</table:table-cell>' % (
        extra, para(text, style))


def table(name, widths, rows, header=None):
    out = ['<table:table table:name="%s" table:style-name="%s">' % (name, name)]
    out += ['<table:table-column table:style-name="%s.%d"/>' % (name, i) for i in range(len(widths))]
    if header:
        out.append('<table:table-header-rows><table:table-row table:style-name="Row">%s</table:table-row>'
                   '</table:table-header-rows>' % "".join(header))
    out += ['<table:table-row table:style-name="Row">%s</table:table-row>' % "".join(r) for r in rows]
    out.append("</table:table>")
    return "\n".join(out)


def words(seed, n):
    return " ".join(WORDS[(seed * 7 + k * 5) % len(WORDS)] for k in range(n))


def lines(seed, n):
    """n short lines joined by line breaks: where lines end never depends on
    the fonts' measures."""
    return "<text:line-break/>".join(words(seed + k, 3) for k in range(n))


def long_table():
    widths = [1.5, 3.5, 1.5]
    header = [cell("T1H%d heading" % c) for c in range(3)]
    rows = []
    for r in range(70):
        # Most rows one line; every seventh 4 to 10 lines in its middle cell.
        n = 4 + r % 7 if r % 7 == 3 else 1
        rows.append([cell("T1R%dC0" % r), cell("T1R%dC1 %s" % (r, lines(r + 1, n))), cell("T1R%dC2" % r)])
    styles = table_style("T1", sum(widths), "margins") + column_styles("T1", widths)
    body = para("Before the long table.") + table("T1", widths, rows, header) + para("After the long table.")
    return HEAD % styles + body + TAIL


def shapes():
    styles = []
    body = [para("Tables of several shapes.")]
    # A column merged over three rows.
    widths = [2.0, 2.0, 2.0]
    rows = [[cell("T2R0C0 top"), cell("T2R0C1 merged %s" % lines(2, 2), ' table:number-rows-spanned="3"'),
             cell("T2R0C2 right")]]
    for r in (1, 2):
        rows.append([cell("T2R%dC0 %s" % (r, words(r, 1))), '<table:covered-table-cell/>',
                     cell("T2R%dC2 %s" % (r, words(r, 1)))])
    rows.append([cell("T2R3C0 last"), cell("T2R3C1 below"), cell("T2R3C2 end")])
    styles.append(table_style("T2", sum(widths), "margins") + column_styles("T2", widths))
    body += [table("T2", widths, rows), para("After the merged table.")]
    # Right-aligned and centred.
    for name, align in (("T3", "right"), ("T4", "center")):
        widths = [1.5, 1.5]
        rows = [[cell("%sR%dC%d %s" % (name, r, c, words(r + c, 1))) for c in range(2)] for r in range(2)]
        styles.append(table_style(name, sum(widths), align) + column_styles(name, widths))
        body += [table(name, widths, rows), para("After table %s." % name)]
    # A table nested in a cell.
    inner_widths = [1.2, 1.2]
    inner = table("T6", inner_widths, [[cell("T6R%dC%d %s" % (r, c, words(r, 1))) for c in range(2)]
                                       for r in range(2)])
    styles.append(table_style("T6", sum(inner_widths), "left") + column_styles("T6", inner_widths))
    widths = [3.0, 3.0]
    outer_cell = ('<table:table-cell table:style-name="Cell" office:value-type="string">%s%s%s'
                  '</table:table-cell>' % (para("T5R0C0 outer"), inner, para("below inner")))
    rows = [[outer_cell, cell("T5R0C1 %s" % words(5, 3))], [cell("T5R1C0 second"), cell("T5R1C1 row")]]
    styles.append(table_style("T5", sum(widths), "margins") + column_styles("T5", widths))
    body += [table("T5", widths, rows), para("After the nested table.")]
    # Right to left, across the text area (where such a table goes when it
    # is narrower is left to the alignment cases above).
    widths = [2.5, 4.0]
    rows = [[cell("T7R%dC%d %s" % (r, c, words(r + c, 1))) for c in range(2)] for r in range(2)]
    styles.append(table_style("T7", sum(widths), "margins", rtl=True) + column_styles("T7", widths))
    body += [table("T7", widths, rows), para("After the right-to-left table.")]
    # Narrower right-to-left tables placed at the right and at the left: a
    # .doc keeps the first as the older, visual justification only and the
    # second as the newer, logical alignment (end).
    for name, align in (("T8", "right"), ("T9", "left")):
        widths = [1.5, 1.5]
        rows = [[cell("%sR%dC%d %s" % (name, r, c, words(r + c, 1))) for c in range(2)] for r in range(2)]
        styles.append(table_style(name, sum(widths), align, rtl=True) + column_styles(name, widths))
        body += [table(name, widths, rows), para("After table %s." % name)]
    return HEAD % "\n".join(styles) + "\n".join(body) + TAIL


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    for name, text in (("tables-long", long_table()), ("tables-shapes", shapes())):
        with open(os.path.join(out, name + ".fodt"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
