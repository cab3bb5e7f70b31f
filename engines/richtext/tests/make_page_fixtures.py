#!/usr/bin/python3
"""Writes the flat OpenDocument sources of the page fixtures, one small page
each, for page_compare.py to convert to .doc with LibreOffice and compare
our pages with LibreOffice's:

    make_page_fixtures.py OUTDIR

page-fonts.fodt       text that names no font: the style sheet's default
                      font (Carlito) at 16 pt
page-justify.fodt     justified paragraphs, one with a manual line break
page-caps.fodt        small capitals and all capitals at 20 pt
page-revisions.fodt   tracked deletions and insertions, and hidden text
page-borders.fodt     a header ruled below, a footer ruled above, a boxed
                      paragraph and two paragraphs sharing one box
page-bullets.fodt     lists of bullets that LibreOffice writes in symbol
                      fonts (Symbol, Wingdings)
page-anchors.fodt     pictures anchored to the page, to the margin and to a
                      paragraph, text running through them; one behind the
                      text, one placed from a character and its line, one
                      cropped, and one in the header placed on the page
page-inline-pictures.fodt  pictures in the text, each alone in its
                      paragraph between lines of text
page-note-pictures.fodt  two footnotes each holding a picture in its text
                      (four colours of its own each), drawn at the page's
                      foot
page-wrap-pictures.fodt  two pictures anchored to paragraphs, the text
                      wrapping round each on both sides: one placed from the
                      page's left edge and its paragraph's top (the first),
                      one from its paragraph's left and the page's top
page-aligned-pictures.fodt  pictures placed by alignment, not by offsets
                      (saved as .docx by the test: wp:align), the text
                      running under them: one at the top right of the
                      margin, one at the page's middle, one at the bottom
                      left of the margin from its column; one in the header
                      at the margin's right and one in the footer at the
                      page's centre
page-note-floats.fodt  a footnote that floats a text box and a picture
                      placed from the page's edge and the note's paragraph,
                      and a text box of the main text placed by alignment at
                      the margin's right and the page's middle (saved as
                      .docx by the test)
page-frame.fodt       a page border at a distance from the text
page-border-styles.fodt  boxed paragraphs, one for each line style (single,
                      double, dotted, dashed, dot-dash, dot-dot-dash, a
                      thick single), and a double page border
page-docx-border-styles.fodt  saved as .docx by the test: a paragraph in a
                      double box, a table ruled with dotted lines and a
                      dashed page border
page-docx-cell-double.fodt  the same with the table's cells ruled with double
                      lines, whose lines and gap take room above the text
page-blank-heights.fodt  lines whose spaces and tabs are set far larger than
                      their words (between words, before a tab stop, around
                      a word in a run of its own) and a line of nothing but
                      large spaces: only the last is as tall as its spaces;
                      then large spaces on a paragraph's later lines (after
                      a manual line break, on a wrapped line), which count
page-paragraph-spacing.fodt  paragraphs with space before after ones with
                      less space after, and with space after before ones
                      with less space before: the larger of the two stands
                      between them, not their sum
page-picture-colours.fodt  pictures with their colours adjusted: brighter
                      with less contrast, darker with more (on the page), in
                      greys, in black and white (in the text)
page-drawn-shapes.fodt  shapes drawn from their own properties, placed on the
                      page and from a paragraph, the text running through
                      them: a rectangle outlined in red, a green ellipse, a
                      blue line and a yellow rounded rectangle outlined in
                      dark grey; a group of an orange square and a teal
                      ellipse; a rectangle in the header
page-drawn-looks.fodt  shapes placed on the page drawn with a look beyond one
                      colour: a rectangle shaded red to blue from the top
                      down and one shaded yellow to purple from the left, a
                      green line with an arrowhead at each end
page-drawn-places.fodt  shapes drawn from their own properties anchored where
                      the main text's lines are not: a red rectangle and a
                      blue line in a footnote's paragraph, a green ellipse
                      in a table's cell, each placed from the page's left
                      edge and its paragraph's top
page-drawn-foot.fodt  a red rectangle placed from the top of the page's last
                      paragraph, near the page's foot, as tall as would
                      reach below the page: it stands ending at the page's
                      foot
page-turned-text.fodt  a yellow text box placed on the page whose text runs
                      down its height turned a quarter (writing mode tb-rl),
                      the box about as wide as the line is high
page-header-behind.fodt  a header's picture placed on the page behind the
                      main text, which runs across it
page-leaders.fodt     the blanks of a form: tabs to stops with a line of
                      underscores, dots or hyphens before them
page-checkboxes.fodt  check-box form fields, checked and not, in text of two
                      sizes
page-symbols.fodt     text set in symbol fonts (Symbol, Wingdings) among
                      ordinary text: degrees, Greek letters, ticks, arrows
page-table-lines.fodt two tables of one-line rows whose cells are ruled all
                      round, with 0.5 pt and 2 pt lines and no padding above
                      or below the text
page-cell-pictures.fodt  a table of one-line cells with pictures anchored in
                      three of them: one taller than its row (the row grows
                      to hold it), one placed past the page's edge from the
                      last column (kept on the page), one that fits
page-split-row.fodt   a table row of a minimum height of 2 inches, allowed to
                      break, with room for six of its ten lines at the page's
                      foot
page-table-gaps.fodt  six tables of rows of empty cells of 10 pt text, ruled all
                      round with 0.5 pt lines and no padding above or below,
                      each after an empty paragraph and a line of text, the
                      last column too narrow for the "+" each of its cells
                      holds: the lines along the tables' feet take room, 10 pt
                      lines are 231 twips, and each "+" and its cell's mark
                      make one line
page-no-header.fodt   a page without header or footer whose margins are
                      narrower than the header's and footer's distances
                      from the edge; the text runs to its foot
page-orphan.fodt      paragraphs of lines 20 pt apart under widow and orphan
page-widow.fodt       control, each after as many lines as leave room for
page-widow-three.fodt one, three and two of its lines on the first page (of
                      four, four and three): the first moves on whole, the
                      second leaves two there, the third moves on whole
page-keep-next.fodt   a heading kept with the next paragraph, at the foot
                      with room for one line of that paragraph: both move on
page-keep-together.fodt  a paragraph of four lines kept together, three in
                      room: it moves on whole
page-keep-table.fodt  a heading kept with a table whose rows are kept with
                      the next, below lines that leave room for part of it:
                      heading and table move on whole
page-numbers.fodt     three pages, each footer "Page N of M" in fields
page-kerning.fodt     paragraphs of words full of the pairs a face kerns
                      (AV, To, Wa, Yo), three set without pair kerning, three
                      with: their lines break where LibreOffice's do
page-hidden-paragraphs.fodt  lines 20 pt apart among paragraphs that show
                      nothing: one in a hidden paragraph style, one whose
                      text is all in a hidden span, an empty one whose mark
                      is hidden; they take no room, so the page ends lower
page-hidden-long.fodt  paragraphs of 12 pt text, one with a hidden span of
                      some 700 characters between two words: the words
                      share one line
page-section-foot.fodt  a page filled to its foot, the last line an empty
                      paragraph, then a landscape section: the paragraph
                      LibreOffice writes for the section's break does not
                      fit below
page-cell-table.fodt  a heading above a table of ruled cells whose first
                      cell begins with a space (where a test puts a page
                      break into the .doc)
page-marks.fodt       paragraphs and table cells of 10 pt text in a document
                      whose default is 20 pt, so that their marks are 20 pt:
                      the marks make no line taller
page-percent-table.fodt  a ruled table as wide as the text (100 %), its
                      columns a third and two thirds, under a line of text
page-top-space.fodt   a page filled with lines 20 pt apart, then paragraphs
                      with half an inch of space before: the first begins
                      page 2, at its top
page-leading-break.fodt  paragraphs of 12 pt text, then one with half an
                      inch of space before whose text begins with a space
                      (where a test puts a page break into the .doc)
page-trailing-break.fodt  paragraphs of 12 pt text, one of them with a page
                      break after it (LibreOffice's .docx ends the paragraph
                      with the break), more, an empty one with a break after
                      it, one more, one ending in a space (where a test puts
                      a page break into the .doc), then more
page-odd-section.fodt  a page, then a section that begins on an odd page
                      (a right page's style), each footer "Page N": the
                      second page is numbered 3
page-cell-hidden.fodt  a ruled table whose every other row holds only text
                      in a hidden span: those rows take no room
page-keep-chain.fodt  twenty lines 20 pt apart, then ten empty paragraphs
                      and a heading, each kept with the next, before a
                      paragraph under widow control: the chain has room,
                      not with two lines of that paragraph, so all of it
                      moves to page 2
page-shared-run.fodt  headings of 14 pt bold with space before and after,
                      one empty between two (where a test joins the empty
                      one's paragraph properties to the next heading's in
                      the .doc), above lines of 12 pt text
page-deleted-marks.fodt  paragraphs of 12 pt text, three of them with their
                      marks deleted as tracked changes (where a test
                      hides the changes in the .doc, each joins the next)
page-half-points.fodt  paragraphs of text at 10.5 pt and 7.5 pt, sizes of
                      half points
page-shading.fodt     paragraphs shaded in colours, with space before and
                      after, one indented, one boxed with a distance from
                      its text, between plain ones, and an empty one
page-border-spacing.fodt  boxed paragraphs whose spacing the layout takes in
                      part: space before smaller than the space after
                      above it, space after dropped between paragraphs of
                      one style (each boxed in its own colour)
page-keep-spacing.fodt  lines 20 pt apart, then two headings of one style
page-keep-spaced.fodt  kept with the next, with space before and after that
                      they drop beside each other, then a paragraph of four
                      lines under widow control whose space before is less
                      than the headings' space after: once the dropped and
                      overlapping spacing is not counted, all of it has room
                      on page 1 (keep-spacing); with two lines more above,
                      the headings and two of its lines (keep-spaced)
page-columns.fodt     a page of two columns half an inch apart, its text
                      running down the first column into the second
page-columns-three.fodt  a page of three columns 0.3 in apart, its text
                      running through two of them into the third
page-columns-widths.fodt  a page of three columns of their own widths (4 :
                      3 : 5 of the text's width less two gaps of 0.3 in)
page-columns-sections.fodt  a paragraph across the page, a continuous
                      section of two columns 0.5 in apart (LibreOffice
                      balances them), then paragraphs across the page again
page-columns-sections-spaced.fodt  page-columns-sections whose section's last
                      paragraph (8, at the foot of the shorter column) has
                      0.3 in of space after it
page-column-lines.fodt  a page of two columns with a line between them, the
                      second column holding a paragraph and a half
page-column-lines-sections.fodt  page-columns-sections with a line between
                      its section's columns
page-columns-section-pages.fodt  two paragraphs across the page, a
                      continuous section of two columns over three pages
                      (LibreOffice balances them on the last), then two
                      paragraphs across the page again
page-column-breaks.fodt  a page of two columns whose paragraphs 3 and 6
                      begin with a column break: 3 at the top of the second
                      column, 6 (a break in the last column) on page 2
page-column-break-spacing.fodt  page-column-breaks with a first-line indent
                      and space above and below each paragraph; paragraph 3
                      (after the break) of a style without them
page-columns-rtl.fodt  a page of two columns laid out right to left (its
                      first column at the right), its paragraphs left to
                      right
page-columns-rtl-section.fodt  page-columns-sections with its section laid
                      out right to left
page-columns-tables.fodt  a continuous section of two columns holding a
                      table as wide as the column and one 2 in wide, between
                      paragraphs across the page
page-columns-long-table.fodt  a page of two columns, a table as wide as the
                      column running down the first into the second
page-columns-header-table.fodt  page-columns-long-table's table of 20 rows
                      below a header row, running down both columns of page
                      1 into the first of page 2
page-columns-sections-narrow.fodt  two paragraphs across the page, a
                      continuous section of six paragraphs in two columns
                      0.3 in apart (LibreOffice balances them: the first
                      column ends where paragraph 4's last line does, its
                      space after of 0.1 in past it), then two across the page
page-columns-sections-narrow-spaced.fodt  the same of eight paragraphs with
                      0.3 in of space after each (the first column ends with
                      paragraph 5's last line, its whole space after below)
page-columns-split-row.fodt  a page of two columns, a paragraph, then a
                      table of one row whose first cell holds 40 paragraphs
                      (0.04 in of padding, a 0.5 pt border): the row runs down
                      column 1, on in column 2 and on page 2
page-columns-split-row-padded.fodt  page-columns-split-row with 0.2 in of
                      padding
page-columns-split-row-unpadded.fodt  page-columns-split-row without padding
"""
import base64
import os
import struct
import sys
import zlib

WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa "
         "quebec romeo sierra tango uniform victor whiskey xray yankee zulu amplitude benevolent "
         "circumference determination extraordinary fundamental").split()


def words(seed, n):
    return " ".join(WORDS[(seed * 11 + k * 7) % len(WORDS)] for k in range(n))


HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Liberation Serif" svg:font-family="&apos;Liberation Serif&apos;"/>
 <style:font-face style:name="Carlito" svg:font-family="Carlito"/>
</office:font-face-decls>
"""


def styles(font, size, extra=""):
    return """<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:orphans="0" fo:widows="0"/>
  <style:text-properties style:font-name="%s" fo:font-size="%s" fo:hyphenate="false" fo:language="en"
   fo:country="US"/>
 </style:default-style>
 <style:style style:name="Standard" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0.1in"/>
 </style:style>
%s</office:styles>
""" % (font, size, extra)


PAGE = """ <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>%s
 </style:page-layout>
"""


def document(styles_part, automatic, master, body, tracked=""):
    return (HEAD + styles_part + "<office:automatic-styles>\n" + automatic + "</office:automatic-styles>\n" +
            "<office:master-styles>" + master + "</office:master-styles>\n<office:body><office:text>\n" +
            tracked + body + "\n</office:text></office:body></office:document>\n")


PLAIN_MASTER = '<style:master-page style:name="Standard" style:page-layout-name="pm1"/>'


def fonts():
    body = "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 30 + 9 * i))
                     for i in range(5))
    return document(styles("Carlito", "16pt"), PAGE % "", PLAIN_MASTER, body)


def justify():
    auto = PAGE % "" + """ <style:style style:name="PJ" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:text-align="justify"/></style:style>
"""
    paras = ['<text:p text:style-name="PJ">%d %s.</text:p>' % (i, words(i, 40 + 13 * i)) for i in range(4)]
    paras.append('<text:p text:style-name="PJ">%s<text:line-break/>%s.</text:p>' % (words(7, 9), words(8, 30)))
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, "\n".join(paras))


def caps():
    auto = PAGE % "" + """ <style:style style:name="SC" style:family="text">
  <style:text-properties fo:font-variant="small-caps"/></style:style>
 <style:style style:name="UP" style:family="text">
  <style:text-properties fo:text-transform="uppercase"/></style:style>
"""
    paras = []
    for i in range(4):
        paras.append('<text:p text:style-name="Standard"><text:span text:style-name="SC">Small Capitals %s'
                     '</text:span> then plain %s</text:p>' % (words(i, 5), words(i + 1, 3)))
        paras.append('<text:p text:style-name="Standard"><text:span text:style-name="UP">all capitals %s'
                     '</text:span> plain %s</text:p>' % (words(i + 2, 4), words(i + 3, 3)))
    return document(styles("Liberation Serif", "20pt"), auto, PLAIN_MASTER, "\n".join(paras))


def revisions():
    auto = PAGE % "" + """ <style:style style:name="HID" style:family="text">
  <style:text-properties text:display="none"/></style:style>
"""
    changes = ['<text:tracked-changes text:track-changes="false">']
    paras = []
    for i in range(6):
        changes.append('<text:changed-region xml:id="d%d" text:id="d%d"><text:deletion><office:change-info>'
                       '<dc:creator>Tester</dc:creator><dc:date>2024-01-02T03:04:05</dc:date></office:change-info>'
                       '<text:p>DELETED %s </text:p></text:deletion></text:changed-region>' % (i, i, words(i, 4)))
        changes.append('<text:changed-region xml:id="i%d" text:id="i%d"><text:insertion><office:change-info>'
                       '<dc:creator>Tester</dc:creator><dc:date>2024-01-02T03:04:05</dc:date></office:change-info>'
                       '</text:insertion></text:changed-region>' % (i, i))
        paras.append('<text:p text:style-name="Standard">%d %s <text:change text:change-id="d%d"/>'
                     '<text:change-start text:change-id="i%d"/>inserted %s<text:change-end text:change-id="i%d"/>'
                     ' then %s <text:span text:style-name="HID">HIDDEN %s</text:span> end %s.</text:p>'
                     % (i, words(i, 6), i, i, words(i + 1, 3), i, words(i + 2, 5), words(i + 3, 3), words(i + 4, 4)))
    changes.append("</text:tracked-changes>\n")
    return document(styles("Liberation Serif", "16pt"), auto, PLAIN_MASTER, "\n".join(paras), "".join(changes))


def borders():
    rule = "0.02in solid #000000"
    auto = (PAGE % """
  <style:header-style><style:header-footer-properties fo:min-height="0in" fo:margin-bottom="0.2in"/>
  </style:header-style>
  <style:footer-style><style:header-footer-properties fo:min-height="0in" fo:margin-top="0.2in"/>
  </style:footer-style>""" + """ <style:style style:name="HR" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border-bottom="%s" fo:padding-bottom="0.04in"/></style:style>
 <style:style style:name="FR" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border-top="%s" fo:padding-top="0.04in"/></style:style>
 <style:style style:name="BOX" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border="%s" fo:padding="0.06in" fo:margin-bottom="0.2in"/></style:style>
 <style:style style:name="GRP" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border="%s" fo:padding="0.06in" fo:margin-left="0.5in"
   fo:margin-right="0.5in" style:join-border="true"/></style:style>
""" % (rule, rule, rule, rule))
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1">'
              '<style:header><text:p text:style-name="HR">Header ruled below</text:p></style:header>'
              '<style:footer><text:p text:style-name="FR">Footer ruled above</text:p></style:footer>'
              '</style:master-page>')
    paras = ['<text:p text:style-name="Standard">%s.</text:p>' % words(1, 30),
             '<text:p text:style-name="BOX">%s.</text:p>' % words(2, 40),
             '<text:p text:style-name="GRP">%s.</text:p>' % words(3, 25),
             '<text:p text:style-name="GRP">%s.</text:p>' % words(4, 25),
             '<text:p text:style-name="Standard">%s.</text:p>' % words(5, 30)]
    return document(styles("Liberation Serif", "14pt"), auto, master, "\n".join(paras))


def bullets():
    marks = [("\u2022", "OpenSymbol"), ("\u25AA", "OpenSymbol"), ("\u2713", "OpenSymbol"), ("\u27A2", "OpenSymbol")]
    levels = "".join(
        '<text:list-level-style-bullet text:level="%d" text:bullet-char="%s">'
        '<style:list-level-properties text:list-level-position-and-space-mode="label-alignment">'
        '<style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in"'
        ' fo:margin-left="%.2fin"/></style:list-level-properties>'
        '<style:text-properties style:font-name="%s"/></text:list-level-style-bullet>'
        % (i + 1, mark, 0.5 + 0.4 * i, font) for i, (mark, font) in enumerate(marks))
    auto = PAGE % "" + ('<text:list-style style:name="L1">%s</text:list-style>\n' % levels)
    items = []
    for i in range(12):
        depth = i % 4
        item = '<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 6 + i % 5))
        for _ in range(depth):
            item = "<text:list><text:list-item>%s</text:list-item></text:list>" % item
        items.append('<text:list text:style-name="L1"><text:list-item>%s</text:list-item></text:list>'
                     % item if depth == 0 else '<text:list text:style-name="L1"><text:list-item>%s'
                     '</text:list-item></text:list>' % item[len("<text:list><text:list-item>"):-len(
                         "</text:list-item></text:list>")])
    decl = ' <style:font-face style:name="OpenSymbol" svg:font-family="OpenSymbol"/>\n'
    return document(styles("Liberation Serif", "14pt"), auto, PLAIN_MASTER, "\n".join(items)).replace(
        "</office:font-face-decls>", decl + "</office:font-face-decls>", 1)


def png(width, height, pixel):
    """A PNG of width x height RGB pixels, pixel(x, y) giving each."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def quadrants(colours):
    """Four blocks of colour with a dark cross between them: a picture whose
    place and size show at a glance."""
    def pixel(x, y):
        if 28 <= x < 32 or 18 <= y < 22:
            return (40, 40, 40)
        return colours[(x >= 30) + 2 * (y >= 20)]
    return base64.b64encode(png(60, 40, pixel)).decode("ascii")


def frame(name, style, anchor, x, y, width, height, colours):
    return ('<draw:frame draw:style-name="%s" draw:name="%s" text:anchor-type="%s"%s svg:x="%s" svg:y="%s"'
            ' svg:width="%s" svg:height="%s" draw:z-index="0"><draw:image><office:binary-data>%s'
            '</office:binary-data></draw:image></draw:frame>'
            % (style, name, anchor, ' text:anchor-page-number="1"' if anchor == "page" else "", x, y, width, height,
               quadrants(colours)))


def anchors():
    def graphic(name, horizontal, vertical):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties style:wrap="run-through"'
                ' style:run-through="foreground" style:vertical-pos="from-top" style:vertical-rel="%s"'
                ' style:horizontal-pos="from-left" style:horizontal-rel="%s"/></style:style>\n'
                % (name, vertical, horizontal))
    auto = (PAGE % "" + graphic("FPAGE", "page", "page") + graphic("FMARGIN", "page-content", "page-content") +
            graphic("FPARA", "paragraph", "paragraph") + graphic("FCHAR", "char", "line") +
            graphic("FBACK", "page", "page").replace('"foreground"', '"background"') +
            graphic("FCROP", "page", "page").replace("/>", ' fo:clip="rect(0.05in, 0.2in, 0.1in, 0.1in)"/>'))
    red, green, blue, yellow = (220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)
    body = [frame("OnPage", "FPAGE", "page", "5.2in", "0.3in", "2.4in", "1.6in", (red, green, blue, yellow)),
            frame("Cropped", "FCROP", "page", "1.5in", "8.4in", "2.4in", "1.4in", (green, blue, red, yellow))]
    for i in range(6):
        inside = ""
        if i == 1:
            inside = frame("OnMargin", "FMARGIN", "paragraph", "0.5in", "4.5in", "2in", "1.4in",
                           (blue, yellow, red, green))
        elif i == 3:
            inside = frame("OnParagraph", "FPARA", "paragraph", "3.5in", "0.25in", "2.2in", "1.2in",
                           (green, red, yellow, blue))
        elif i == 2:
            inside = frame("Behind", "FBACK", "paragraph", "5.9in", "3.2in", "1.3in", "0.9in",
                           (red, blue, green, yellow))
        elif i == 5:
            inside = (words(i, 8) + " " + frame("OnCharacter", "FCHAR", "char", "0.3in", "0.5in", "1.1in", "0.7in",
                                                (yellow, green, blue, red)) + " ")
        body.append('<text:p text:style-name="Standard">%s%d %s.</text:p>' % (inside, i, words(i, 35 + 5 * i)))
    # A header's picture, placed on the page, comes with the header.
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header>'
              '<text:p text:style-name="Standard">%sHeader</text:p></style:header></style:master-page>'
              % frame("InHeader", "FPAGE", "paragraph", "0.4in", "0.25in", "1.2in", "0.6in",
                      (yellow, blue, green, red)))
    return document(styles("Liberation Serif", "13pt"), auto, master, "\n".join(body))


def wrap_pictures():
    # The first and fourth paragraphs each hold a picture anchored to
    # them, the text wrapping round it (LibreOffice's .docx of it: a
    # wp:anchor frame, wrap square): the first's place measured from its
    # paragraph's top, the other's from the page's, so that neither moves
    # with the lines the pictures move aside.
    def graphic(name, horizontal, vertical):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties style:wrap="parallel"'
                ' style:number-wrapped-paragraphs="no-limit" fo:margin-left="0.1in" fo:margin-right="0.1in"'
                ' fo:margin-top="0in" fo:margin-bottom="0in" style:vertical-pos="from-top"'
                ' style:vertical-rel="%s" style:horizontal-pos="from-left" style:horizontal-rel="%s"/>'
                '</style:style>\n' % (name, vertical, horizontal))
    auto = PAGE % "" + graphic("FWPAGE", "page", "paragraph") + graphic("FWPARA", "paragraph", "page")
    body = []
    for i in range(8):
        inside = ""
        if i == 0:
            inside = frame("WrapPage", "FWPAGE", "paragraph", "3.6in", "0.2in", "2.4in", "1.5in",
                           ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)))
        elif i == 3:
            inside = frame("WrapParagraph", "FWPARA", "paragraph", "0.3in", "6.2in", "1.8in", "1.2in",
                           ((40, 200, 220), (200, 40, 200), (250, 140, 20), (110, 60, 160)))
        body.append('<text:p text:style-name="Standard">%s%d %s.</text:p>' % (inside, i, words(i, 45)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def aligned_pictures():
    # Each picture is placed across and down by an alignment in the area its
    # relation names; none has an offset. The text runs under them (no
    # wrapping), in short lines that reach none of them.
    def graphic(name, across, across_from, down, down_from):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties style:wrap="run-through"'
                ' style:run-through="foreground" style:vertical-pos="%s" style:vertical-rel="%s"'
                ' style:horizontal-pos="%s" style:horizontal-rel="%s"/></style:style>\n'
                % (name, down, down_from, across, across_from))
    parts = ('<style:header-style><style:header-footer-properties fo:min-height="0in" fo:margin-bottom="0.1in"/>'
             '</style:header-style><style:footer-style><style:header-footer-properties fo:min-height="0in"'
             ' fo:margin-top="0.1in"/></style:footer-style>')
    auto = (PAGE % parts + graphic("FTOPRIGHT", "right", "page-content", "top", "page-content") +
            graphic("FMIDDLE", "center", "page", "middle", "page") +
            graphic("FBOTTOMLEFT", "left", "paragraph", "bottom", "page-content") +
            graphic("FHEADER", "right", "page-content", "from-top", "paragraph") +
            graphic("FFOOTER", "center", "page", "from-top", "paragraph"))
    sets = (((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)),
            ((40, 200, 220), (200, 40, 200), (250, 140, 20), (110, 60, 160)),
            ((120, 200, 40), (160, 90, 40), (0, 0, 140), (230, 110, 150)),
            ((255, 0, 128), (90, 200, 160), (180, 180, 40), (150, 150, 250)),
            ((200, 120, 90), (60, 90, 30), (250, 90, 90), (100, 230, 250)))
    placed = (("TopRight", "FTOPRIGHT", "1.6in", "0.8in"), ("Middle", "FMIDDLE", "1.4in", "1in"),
              ("BottomLeft", "FBOTTOMLEFT", "1.2in", "0.6in"))
    body = []
    for i in range(5):
        inside = ""
        if i < len(placed):
            name, style, width, height = placed[i]
            inside = frame(name, style, "paragraph", "0in", "0in", width, height, sets[i])
        body.append('<text:p text:style-name="Standard">%s%d %s.</text:p>' % (inside, i, words(i, 5)))
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header>'
              '<text:p text:style-name="Standard">%sHeader</text:p></style:header><style:footer>'
              '<text:p text:style-name="Standard">%sFooter</text:p></style:footer></style:master-page>'
              % (frame("InHeader", "FHEADER", "paragraph", "0in", "0in", "1in", "0.4in", sets[3]),
                 frame("InFooter", "FFOOTER", "paragraph", "0in", "0.05in", "1in", "0.3in", sets[4])))
    return document(styles("Liberation Serif", "12pt"), auto, master, "\n".join(body))


def note_floats():
    # A footnote's paragraph anchors a text box and a picture, each placed
    # from the page's left edge and the paragraph's top, the note's text
    # running under them.
    def graphic(name):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties style:wrap="run-through"'
                ' style:run-through="foreground" style:vertical-pos="from-top" style:vertical-rel="paragraph"'
                ' style:horizontal-pos="from-left" style:horizontal-rel="page"/></style:style>\n' % name)
    # The box keeps the look LibreOffice gives a text box in a .docx (filled
    # 729fcf, framed 3465a4).
    auto = (PAGE % "" + graphic("FNOTEPIC") + graphic("FNOTEBOX") +
            '<style:style style:name="FALIGNBOX" style:family="graphic"><style:graphic-properties'
            ' style:wrap="run-through" style:run-through="foreground" style:vertical-pos="middle"'
            ' style:vertical-rel="page" style:horizontal-pos="right" style:horizontal-rel="page-content"/>'
            '</style:style>\n')
    box = ('<draw:frame draw:style-name="FNOTEBOX" draw:name="NoteBox" text:anchor-type="paragraph" svg:x="4in"'
           ' svg:y="0.1in" svg:width="1.8in" svg:height="0.5in" draw:z-index="1"><draw:text-box>'
           '<text:p text:style-name="Standard">Box</text:p></draw:text-box></draw:frame>')
    picture = frame("NotePicture", "FNOTEPIC", "paragraph", "6.3in", "0in", "1in", "0.5in",
                    ((220, 40, 40), (40, 160, 60), (240, 200, 30), (200, 40, 200)))
    note = ('<text:note text:id="ftn0" text:note-class="footnote"><text:note-citation>1</text:note-citation>'
            '<text:note-body><text:p text:style-name="Standard">%s%sNote %s.</text:p></text:note-body></text:note>'
            % (box, picture, words(1, 5)))
    # A box of the main text placed by alignment: at the margin's right and
    # the page's middle.
    aligned = ('<draw:frame draw:style-name="FALIGNBOX" draw:name="AlignedBox" text:anchor-type="paragraph"'
               ' svg:width="1.5in" svg:height="0.8in" draw:z-index="2"><draw:text-box>'
               '<text:p text:style-name="Standard">Aligned</text:p></draw:text-box></draw:frame>')
    body = ['<text:p text:style-name="Standard">%s0 %s%s.</text:p>' % (aligned, words(0, 8), note)]
    body += ['<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 8)) for i in (1, 2)]
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def inline_pictures():
    # Pictures in the text, each alone in its paragraph, between lines.
    auto = PAGE % "" + ('<style:style style:name="FINL" style:family="graphic"><style:graphic-properties'
                        ' style:vertical-pos="top" style:vertical-rel="baseline"/></style:style>\n')
    colours = ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30))
    body = []
    for i in range(6):
        body.append('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 12)))
        body.append('<text:p text:style-name="Standard">%s</text:p>' % frame(
            "Inline%d" % i, "FINL", "as-char", "0in", "0in", "%.1fin" % (0.8 + 0.2 * i), "0.6in",
            colours[i % 4:] + colours[:i % 4]))
    body.append('<text:p text:style-name="Standard">%s.</text:p>' % words(7, 12))
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, "\n".join(body))


def note_pictures():
    # Two footnotes, each a line of text with a picture placed as a
    # character among its words (in no graphic style: LibreOffice's .doc
    # leaves out a note's picture placed from the baseline), in paragraphs
    # with no space below.
    sets = (((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)),
            ((40, 200, 220), (200, 40, 200), (250, 140, 20), (110, 60, 160)))
    body = []
    for i, colours in enumerate(sets):
        picture = frame("NotePicture%d" % i, "", "as-char", "0in", "0in", "%.1fin" % (0.9 + 0.3 * i), "0.6in",
                        colours).replace(' draw:style-name=""', "")
        note = ('<text:note text:id="ftn%d" text:note-class="footnote"><text:note-citation>%d</text:note-citation>'
                '<text:note-body><text:p text:style-name="PN">Note %d %s after.</text:p></text:note-body>'
                '</text:note>' % (i, i + 1, i + 1, picture))
        body.append('<text:p text:style-name="Standard">%d %s%s.</text:p>' % (i, words(i, 12), note))
    body.append('<text:p text:style-name="Standard">%s.</text:p>' % words(3, 12))
    auto = PAGE % "" + ('<style:style style:name="PN" style:family="paragraph" style:parent-style-name="Standard">'
                        '<style:paragraph-properties fo:margin-bottom="0in"/></style:style>\n')
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def blank_heights():
    # 12 pt words with runs of 28 pt spaces or a 28 pt tab between them; a
    # line of 28 pt spaces alone; 28 pt spaces on lines after a paragraph's
    # first (after a manual line break, and on a wrapped line), which make
    # those lines taller; lines of plain text between and after.
    auto = PAGE % "" + ('<style:style style:name="TBIG" style:family="text"><style:text-properties'
                        ' fo:font-size="28pt"/></style:style>\n')
    big = '<text:span text:style-name="TBIG">%s</text:span>'
    body = ['<text:p text:style-name="Standard">0 %s.</text:p>' % words(0, 12),
            '<text:p text:style-name="Standard">alpha%sbravo%scharlie delta.</text:p>' % (big % "<text:s text:c=\"3\"/>",
                                                                                     big % " "),
            '<text:p text:style-name="Standard">1 %s.</text:p>' % words(1, 12),
            '<text:p text:style-name="Standard">echo%sfoxtrot golf.</text:p>' % (big % "<text:tab/>"),
            '<text:p text:style-name="Standard">2 %s.</text:p>' % words(2, 12),
            '<text:p text:style-name="Standard">%s</text:p>' % (big % "<text:s text:c=\"4\"/>"),
            '<text:p text:style-name="Standard">hotel india<text:line-break/>juliet%skilo lima.</text:p>' % (
                big % "<text:s text:c=\"3\"/>"),
            '<text:p text:style-name="Standard">5 %s%smike november.</text:p>' % (words(5, 30), big % " "),
            '<text:p text:style-name="Standard">3 %s.</text:p>' % words(3, 12),
            '<text:p text:style-name="Standard">4 %s.</text:p>' % words(4, 12)]
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def paragraph_spacing():
    # Standard's space after is 0.1 in; PB asks for more before, PA for more
    # after, PC for less before than PA's after.
    auto = PAGE % "" + "".join(
        '<style:style style:name="%s" style:family="paragraph" style:parent-style-name="Standard">'
        '<style:paragraph-properties fo:margin-top="%s" fo:margin-bottom="%s"/></style:style>\n' % style
        for style in (("PB", "0.4in", "0.1in"), ("PA", "0in", "0.5in"), ("PC", "0.2in", "0in")))
    body = ['<text:p text:style-name="%s">%d %s.</text:p>' % (style, i, words(i, 12))
            for i, style in enumerate(("Standard", "PB", "PA", "PC", "Standard", "PA", "PB", "Standard"))]
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def picture_colours():
    # Each picture of four colours, drawn with one adjustment.
    def graphic(name, extra, anchored):
        place = (' style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"'
                 ' style:vertical-rel="page" style:horizontal-pos="from-left" style:horizontal-rel="page"'
                 if anchored else ' style:vertical-pos="top" style:vertical-rel="baseline"')
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties%s%s/>'
                '</style:style>\n' % (name, place, extra))
    auto = (PAGE % "" + graphic("FLIGHT", ' draw:luminance="30%" draw:contrast="-30%"', True) +
            graphic("FDARK", ' draw:luminance="-20%" draw:contrast="40%"', True) +
            graphic("FGREY", ' draw:color-mode="greyscale"', False) +
            graphic("FMONO", ' draw:color-mode="mono"', False))
    colours = ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30))
    body = ['<text:p text:style-name="Standard">%s%s0 %s.</text:p>' % (
                frame("Light", "FLIGHT", "paragraph", "1in", "5in", "2.4in", "1.6in", colours),
                frame("Dark", "FDARK", "paragraph", "4.5in", "5in", "2.4in", "1.6in", colours), words(0, 20)),
            '<text:p text:style-name="Standard">%s %s</text:p>' % (
                frame("Grey", "FGREY", "as-char", "0in", "0in", "2in", "1.2in", colours),
                frame("Mono", "FMONO", "as-char", "0in", "0in", "2in", "1.2in", colours)),
            '<text:p text:style-name="Standard">1 %s.</text:p>' % words(1, 12)]
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, "\n".join(body))


def drawn_shapes():
    # Each shape with a graphic style of its own, placed on the page or from
    # its paragraph, the text running through it.
    def graphic(name, look, page=True):
        rel = "page" if page else "paragraph"
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties%s'
                ' style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"'
                ' style:vertical-rel="%s" style:horizontal-pos="from-left" style:horizontal-rel="%s"/>'
                '</style:style>\n' % (name, look, rel, rel))
    auto = (PAGE % "" +
            graphic("GRED", ' draw:stroke="solid" svg:stroke-color="#dc2828" svg:stroke-width="0.06in"'
                    ' draw:fill="none"') +
            graphic("GGREEN", ' draw:stroke="none" draw:fill="solid" draw:fill-color="#28a03c"') +
            graphic("GBLUE", ' draw:stroke="solid" svg:stroke-color="#2846d2" svg:stroke-width="0.04in"', False) +
            graphic("GYELLOW", ' draw:stroke="solid" svg:stroke-color="#3c3c3c" svg:stroke-width="0.03in"'
                    ' draw:fill="solid" draw:fill-color="#f0c81e"', False) +
            graphic("GHEAD", ' draw:stroke="solid" svg:stroke-color="#6e3ca0" svg:stroke-width="0.04in"'
                    ' draw:fill="none"') +
            graphic("GORANGE", ' draw:stroke="none" draw:fill="solid" draw:fill-color="#fa8c14"', False) +
            graphic("GTEAL", ' draw:stroke="none" draw:fill="solid" draw:fill-color="#28c8dc"', False) +
            graphic("GGROUP", '', False))
    shapes = ('<draw:rect draw:style-name="GRED" text:anchor-type="paragraph" svg:x="1.2in" svg:y="4.5in"'
              ' svg:width="2.5in" svg:height="1.5in" draw:z-index="0"/>'
              '<draw:ellipse draw:style-name="GGREEN" text:anchor-type="paragraph" svg:x="4.6in" svg:y="4.6in"'
              ' svg:width="2.2in" svg:height="1.3in" draw:z-index="1"/>')
    later = ('<draw:line draw:style-name="GBLUE" text:anchor-type="paragraph" svg:x1="0.5in" svg:y1="0.3in"'
             ' svg:x2="5.5in" svg:y2="0.3in" draw:z-index="2"/>'
             '<draw:custom-shape draw:style-name="GYELLOW" text:anchor-type="paragraph" svg:x="1.5in"'
             ' svg:y="0.8in" svg:width="3in" svg:height="1in" draw:z-index="3"><draw:enhanced-geometry'
             ' svg:viewBox="0 0 21600 21600" draw:type="round-rectangle"'
             ' draw:modifiers="3600"/></draw:custom-shape>')
    group = ('<draw:g draw:style-name="GGROUP" text:anchor-type="paragraph" draw:z-index="5">'
             '<draw:rect draw:style-name="GORANGE" text:anchor-type="paragraph" svg:x="5in" svg:y="1in"'
             ' svg:width="0.8in" svg:height="0.8in"/>'
             '<draw:ellipse draw:style-name="GTEAL" text:anchor-type="paragraph" svg:x="6in" svg:y="1.2in"'
             ' svg:width="1in" svg:height="0.6in"/></draw:g>')
    header = ('<draw:rect draw:style-name="GHEAD" text:anchor-type="paragraph" svg:x="6.2in" svg:y="0.3in"'
              ' svg:width="1.6in" svg:height="0.5in" draw:z-index="4"/>')
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header>'
              '<text:p text:style-name="Standard">%sHeader line.</text:p></style:header></style:master-page>'
              % header)
    body = ['<text:p text:style-name="Standard">%s0 %s.</text:p>' % (shapes, words(0, 30)),
            '<text:p text:style-name="Standard">%s1 %s.</text:p>' % (later, words(1, 40)),
            '<text:p text:style-name="Standard">%s2 %s.</text:p>' % (group, words(2, 30))]
    return document(styles("Liberation Serif", "12pt"), auto.replace(
        '<style:page-layout-properties', '<style:page-layout-properties', 1), master, "\n".join(body))


def drawn_looks():
    def graphic(name, look):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties%s'
                ' style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"'
                ' style:vertical-rel="page" style:horizontal-pos="from-left" style:horizontal-rel="page"/>'
                '</style:style>\n' % (name, look))
    auto = (PAGE % "" +
            graphic("GDOWN", ' draw:stroke="none" draw:fill="gradient" draw:fill-gradient-name="Down"') +
            graphic("GACROSS", ' draw:stroke="none" draw:fill="gradient" draw:fill-gradient-name="Across"') +
            graphic("GARROW", ' draw:stroke="solid" svg:stroke-color="#28a03c" svg:stroke-width="0.04in"'
                    ' draw:marker-start="Arrow" draw:marker-start-width="0.25in" draw:marker-end="Arrow"'
                    ' draw:marker-end-width="0.25in"'))
    gradient = ('<draw:gradient draw:name="%s" draw:style="linear" draw:start-color="%s" draw:end-color="%s"'
                ' draw:start-intensity="100%%" draw:end-intensity="100%%" draw:angle="%d" draw:border="0%%"/>')
    extra = (gradient % ("Down", "#dc2828", "#2846d2", 0) + gradient % ("Across", "#f0c81e", "#6e3ca0", 900) +
             '<draw:marker draw:name="Arrow" svg:viewBox="0 0 20 30" svg:d="M10 0l-10 30h20z"/>')
    shapes = ('<draw:rect draw:style-name="GDOWN" text:anchor-type="paragraph" svg:x="1.5in" svg:y="1.5in"'
              ' svg:width="3in" svg:height="2in" draw:z-index="0"/>'
              '<draw:rect draw:style-name="GACROSS" text:anchor-type="paragraph" svg:x="1.5in" svg:y="5.5in"'
              ' svg:width="4in" svg:height="1.5in" draw:z-index="1"/>'
              '<draw:line draw:style-name="GARROW" text:anchor-type="paragraph" svg:x1="1.5in" svg:y1="4.5in"'
              ' svg:x2="6in" svg:y2="4.5in" draw:z-index="2"/>')
    body = '<text:p text:style-name="Standard">%s0 %s.</text:p>' % (shapes, words(0, 30))
    return document(styles("Liberation Serif", "12pt", extra), auto, PLAIN_MASTER, body)


def drawn_places():
    def graphic(name, look):
        return ('<style:style style:name="%s" style:family="graphic"><style:graphic-properties%s'
                ' style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"'
                ' style:vertical-rel="paragraph" style:horizontal-pos="from-left" style:horizontal-rel="page"/>'
                '</style:style>\n' % (name, look))
    auto = (PAGE % "" +
            graphic("GNOTE", ' draw:stroke="none" draw:fill="solid" draw:fill-color="#dc2828"') +
            graphic("GNOTELINE", ' draw:stroke="solid" svg:stroke-color="#2846d2" svg:stroke-width="0.04in"') +
            graphic("GCELL", ' draw:stroke="none" draw:fill="solid" draw:fill-color="#28a03c"') +
            '<style:style style:name="C0" style:family="table-cell"><style:table-cell-properties'
            ' fo:padding="0.04in" fo:border="0.02in solid #000000"/></style:style>\n')
    note = ('<text:note text:id="ftn0" text:note-class="footnote"><text:note-citation>1</text:note-citation>'
            '<text:note-body><text:p text:style-name="Standard">'
            '<draw:rect draw:style-name="GNOTE" text:anchor-type="paragraph" svg:x="5in" svg:y="0.05in"'
            ' svg:width="1.5in" svg:height="0.4in" draw:z-index="0"/>'
            '<draw:line draw:style-name="GNOTELINE" text:anchor-type="paragraph" svg:x1="1.5in" svg:y1="0.5in"'
            ' svg:x2="4.5in" svg:y2="0.5in" draw:z-index="1"/>'
            'Note %s.</text:p></text:note-body></text:note>' % words(1, 5))
    cell = ('<draw:ellipse draw:style-name="GCELL" text:anchor-type="paragraph" svg:x="4.5in" svg:y="0.05in"'
            ' svg:width="1.2in" svg:height="0.5in" draw:z-index="2"/>')
    rows = "".join('<table:table-row>%s</table:table-row>' % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="Standard">'
        '%s%s</text:p></table:table-cell>' % (cell if (r, c) == (1, 1) else "", words(r * 2 + c, 3))
        for c in range(2)) for r in range(3))
    table = ('<table:table table:name="T0"><table:table-column table:number-columns-repeated="2"/>%s'
             '</table:table>' % rows)
    body = ['<text:p text:style-name="Standard">0 %s%s.</text:p>' % (words(0, 30), note), table,
            '<text:p text:style-name="Standard">2 %s.</text:p>' % words(2, 30)]
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def drawn_foot():
    auto = (PAGE % "" +
            '<style:style style:name="GFOOT" style:family="graphic"><style:graphic-properties draw:stroke="none"'
            ' draw:fill="solid" draw:fill-color="#dc2828" style:wrap="run-through" style:run-through="foreground"'
            ' style:vertical-pos="from-top" style:vertical-rel="paragraph" style:horizontal-pos="from-left"'
            ' style:horizontal-rel="paragraph"/></style:style>\n')
    shape = ('<draw:rect draw:style-name="GFOOT" text:anchor-type="paragraph" svg:x="3.5in" svg:y="0.1in"'
             ' svg:width="1.5in" svg:height="2.6in" draw:z-index="0"/>')
    # 8.5 inches of lines above the last paragraph, a line from the text
    # area's foot.
    lines = "<text:line-break/>".join(str(n) for n in range(40))
    body = ['<text:p text:style-name="Standard">%s</text:p>' % lines,
            '<text:p text:style-name="Standard">%sLast line.</text:p>' % shape]
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def turned_text():
    auto = (PAGE % "" +
            '<style:style style:name="FDOWN" style:family="graphic"><style:graphic-properties'
            ' style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"'
            ' style:vertical-rel="page" style:horizontal-pos="from-left" style:horizontal-rel="page"'
            ' draw:fill="solid" draw:fill-color="#f0c81e" fo:background-color="#f0c81e" fo:border="none"'
            ' fo:padding="0in" style:writing-mode="tb-rl"/><style:paragraph-properties'
            ' style:writing-mode="tb-rl"/></style:style>\n')
    box = ('<draw:frame draw:style-name="FDOWN" draw:name="Down" text:anchor-type="paragraph" svg:x="3in"'
           ' svg:y="3in" svg:width="0.3in" svg:height="3in" draw:z-index="1"><draw:text-box>'
           '<text:p text:style-name="Standard">Turned down text</text:p></draw:text-box></draw:frame>')
    body = '<text:p text:style-name="Standard">%s0 %s.</text:p>' % (box, words(0, 20))
    return document(styles("Liberation Serif", "16pt"), auto, PLAIN_MASTER, body)


def page_frame():
    auto = (PAGE % "").replace('fo:margin-right="1in"/>', 'fo:margin-right="1in" fo:border="0.04in solid #203080"'
                              ' fo:padding="0.25in"/>')
    body = "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 40 + 7 * i))
                     for i in range(5))
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, body)


def border_styles():
    # Each box's lines in one style, wide enough for their dots and gaps to
    # show at 72 dpi; the page border double.
    kinds = [("SOL", "0.02in solid #000000", ""), ("THK", "0.06in solid #000000", ""),
             ("DBL", "0.06in double #000000", ' fo:border-line-width="0.02in 0.02in 0.02in"'),
             ("DOT", "0.04in dotted #000000", ""), ("DSH", "0.04in dashed #000000", ""),
             ("DDS", "0.04in dash-dot #000000", ""), ("DDD", "0.04in dash-dot-dot #000000", "")]
    auto = (PAGE % "").replace('fo:margin-right="1in"/>', 'fo:margin-right="1in" fo:border="0.06in double #203080"'
                              ' style:border-line-width="0.02in 0.02in 0.02in" fo:padding="0.25in"/>')
    auto += "".join(' <style:style style:name="%s" style:family="paragraph" style:parent-style-name="Standard">\n'
                    '  <style:paragraph-properties fo:border="%s"%s fo:padding="0.06in" fo:margin-bottom="0.2in"/>'
                    '</style:style>\n' % (name, line, widths) for name, line, widths in kinds)
    body = "\n".join('<text:p text:style-name="%s">%s.</text:p>' % (name, words(i, 18))
                     for i, (name, _, _) in enumerate(kinds))
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, body)


def docx_border_styles(cells='fo:border="0.04in dotted #000000"'):
    # Lines wide enough for their gaps and dots to show at 72 dpi.
    auto = (PAGE % "").replace('fo:margin-right="1in"/>', 'fo:margin-right="1in" fo:border="0.04in dashed #000000"'
                              ' fo:padding="0.25in"/>')
    auto += (' <style:style style:name="DBL" style:family="paragraph" style:parent-style-name="Standard">\n'
             '  <style:paragraph-properties fo:border="0.06in double #000000"'
             ' style:border-line-width="0.02in 0.02in 0.02in" fo:padding="0.06in" fo:margin-bottom="0.2in"/>'
             '</style:style>\n'
             ' <style:style style:name="CD" style:family="table-cell"><style:table-cell-properties'
             ' style:vertical-align="top" fo:padding="0.075in" %s/></style:style>\n'
             ' <style:style style:name="TD" style:family="table"><style:table-properties style:width="5in"'
             ' table:align="left" fo:margin-top="0.2in"/></style:style>\n' % cells)
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="CD" office:value-type="string"><text:p text:style-name="Standard">'
        '%s</text:p></table:table-cell>' % words(r * 3 + c, 2) for c in range(3)) for r in range(3))
    body = ('<text:p text:style-name="DBL">%s.</text:p>\n<table:table table:name="T0" table:style-name="TD">'
            '<table:table-column table:number-columns-repeated="3"/>\n%s</table:table>\n'
            '<text:p text:style-name="Standard">%s.</text:p>' % (words(1, 24), rows, words(2, 12)))
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def header_behind():
    auto = (PAGE % "" + '<style:style style:name="FBACK" style:family="graphic"><style:graphic-properties'
            ' style:wrap="run-through" style:run-through="background" style:vertical-pos="from-top"'
            ' style:vertical-rel="page" style:horizontal-pos="from-left" style:horizontal-rel="page"/></style:style>\n')
    picture = frame("HeaderBehind", "FBACK", "paragraph", "1.5in", "2.5in", "5in", "3.5in",
                    ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)))
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header>'
              '<text:p text:style-name="Standard">%sHeader</text:p></style:header></style:master-page>' % picture)
    body = "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 40 + 7 * i))
                     for i in range(5))
    return document(styles("Liberation Serif", "13pt"), auto, master, body)


def leaders():
    def stops(name, marks):
        return ('<style:style style:name="%s" style:family="paragraph" style:parent-style-name="Standard">'
                '<style:paragraph-properties><style:tab-stops>%s</style:tab-stops></style:paragraph-properties>'
                '</style:style>\n' % (name, "".join(
                    '<style:tab-stop style:position="%s"%s style:leader-style="%s" style:leader-text="%s"/>'
                    % (at, ' style:type="right"' if right else "", "dotted" if mark == "." else "solid", mark)
                    for at, mark, right in marks)))
    auto = (PAGE % "" + stops("LINE", [("6.5in", "_", True)]) +
            stops("TWO", [("3.5in", "_", False), ("6.5in", "_", True)]) +
            stops("DOTS", [("6.5in", ".", True)]) + stops("DASH", [("6.5in", "-", True)]))
    body = []
    for i, label in enumerate(("Name of School", "Contact", "Board", "Address", "E-mail address")):
        body.append('<text:p text:style-name="LINE">%s: <text:tab/></text:p>' % label)
        body.append('<text:p text:style-name="TWO">City %d: <text:tab/> Code: <text:tab/></text:p>' % i)
    for i in range(4):
        body.append('<text:p text:style-name="DOTS">Chapter %d %s<text:tab/>%d</text:p>' % (i, words(i, 3), 10 * i + 3))
        body.append('<text:p text:style-name="DASH">Part %d %s<text:tab/>%d</text:p>' % (i, words(i + 5, 2), 7 * i))
    return document(styles("Liberation Serif", "14pt"), auto, PLAIN_MASTER, "\n".join(body))


def checkboxes():
    def box(n, checked):
        return ('<field:fieldmark text:name="Check%d" field:type="vnd.oasis.opendocument.field.FORMCHECKBOX">'
                '<field:param field:name="Checkbox_Checked" field:value="%s"/></field:fieldmark>'
                % (n, "true" if checked else "false"))
    auto = PAGE % "" + """ <style:style style:name="BIG" style:family="text">
  <style:text-properties fo:font-size="18pt"/></style:style>
"""
    body = []
    for i in range(8):
        line = " ".join("%s %s" % (box(i * 3 + k, (i + k) % 3 == 0), words(i + k, 2)) for k in range(3))
        body.append('<text:p text:style-name="Standard">%d %s %s.</text:p>' % (i, line, words(i, 4)))
    for i in range(3):
        body.append('<text:p text:style-name="Standard"><text:span text:style-name="BIG">%s Big %d %s</text:span>'
                    '</text:p>' % (box(40 + i, i == 1), i, words(i, 3)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        ' office:version="1.3"', ' xmlns:field="urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0"'
        ' office:version="1.3"', 1)


def no_header():
    auto = (PAGE % "").replace('fo:margin-top="1in"', 'fo:margin-top="0.2in"').replace(
        'fo:margin-bottom="1in"', 'fo:margin-bottom="0.2in"')
    body = "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 24 + 5 * (i % 4)))
                     for i in range(22))
    return document(styles("Liberation Serif", "13pt"), auto, PLAIN_MASTER, body)


def widows(before, lines, heading=False, together=False):
    # Lines of exactly 20 pt on a 9-inch text area: 32 to a page. A first
    # paragraph of lines made by manual breaks (no widow control), then one
    # under widow and orphan control (kept together), after a heading kept
    # with it.
    auto = PAGE % "" + """ <style:style style:name="PF" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in" fo:line-height="20pt"/></style:style>
 <style:style style:name="PW" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:line-height="20pt" fo:orphans="2" fo:widows="2"%s/></style:style>
 <style:style style:name="PH" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:line-height="20pt" fo:keep-with-next="always"/></style:style>
""" % (' fo:keep-together="always"' if together else "")
    body = ('<text:p text:style-name="PF">%s</text:p>\n%s<text:p text:style-name="PW">%s</text:p>' %
            ("<text:line-break/>".join("%d %s" % (i, words(i, 4)) for i in range(before)),
             '<text:p text:style-name="PH">Heading kept with the next</text:p>\n' if heading else "",
             "<text:line-break/>".join("kept %d %s" % (i, words(i + 5, 3)) for i in range(lines))))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def keep_table():
    # Twenty lines, then a heading kept with a table of sixteen rows whose
    # paragraphs are kept with the next (Word's way of keeping a table
    # whole): only part of it has room below the lines.
    auto = PAGE % "" + """ <style:style style:name="PF" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in" fo:line-height="20pt"/></style:style>
 <style:style style:name="PH" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:keep-with-next="always"/></style:style>
 <style:style style:name="PK" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-bottom="0in" fo:keep-with-next="always"/></style:style>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties fo:padding="0.03in"
  fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TK" style:family="table"><style:table-properties style:width="6in"
  table:align="left"/></style:style>
"""
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="PK">%s'
        '</text:p></table:table-cell>' % words(r * 3 + c, 2) for c in range(3)) for r in range(16))
    body = ('<text:p text:style-name="PF">%s</text:p>\n<text:p text:style-name="PH">Table heading kept with it</text:p>'
            '\n<table:table table:name="T0" table:style-name="TK"><table:table-column table:number-columns-repeated="3"/>'
            '\n%s</table:table>\n<text:p text:style-name="Standard">%s.</text:p>' %
            ("<text:line-break/>".join("%d %s" % (i, words(i, 4)) for i in range(20)), rows, words(9, 10)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def page_numbers():
    auto = (PAGE % """
  <style:footer-style><style:header-footer-properties fo:min-height="0in" fo:margin-top="0.2in"/>
  </style:footer-style>""" + """ <style:style style:name="PB" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:break-before="page"/></style:style>
""")
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1"><style:footer>'
              '<text:p text:style-name="Standard">Page <text:page-number text:select-page="current">1'
              '</text:page-number> of <text:page-count>3</text:page-count></text:p></style:footer>'
              '</style:master-page>')
    body = "\n".join('<text:p text:style-name="%s">%d %s.</text:p>' % ("PB" if i else "Standard", i, words(i, 20))
                     for i in range(3))
    return document(styles("Liberation Serif", "12pt"), auto, master, body)


def symbols():
    auto = PAGE % "" + """ <style:style style:name="SYM" style:family="text">
  <style:text-properties style:font-name="Symbol"/></style:style>
 <style:style style:name="WD" style:family="text">
  <style:text-properties style:font-name="Wingdings"/></style:style>
"""

    def sym(codes, style="SYM"):
        return '<text:span text:style-name="%s">%s</text:span>' % (style, "".join("&#x%X;" % (0xF000 + c)
                                                                                   for c in codes))
    paras = []
    for i in range(8):
        paras.append('<text:p text:style-name="Standard">%d %s melts at 1%d0%sC, angle %s%s %s %s ok %s then %s'
                     '</text:p>' % (i, words(i, 5), i, sym([0xB0]), sym([0x61 + i, 0x62 + i]), sym([0xB3]),
                                    words(i + 3, 4), sym([0xAE, 0xDE]), sym([0xFC], "WD"), words(i + 5, 3)))
    decl = (' <style:font-face style:name="Symbol" svg:font-family="Symbol" style:font-charset="x-symbol"/>\n'
            ' <style:font-face style:name="Wingdings" svg:font-family="Wingdings" style:font-charset="x-symbol"/>\n')
    return document(styles("Liberation Serif", "14pt"), auto, PLAIN_MASTER, "\n".join(paras)).replace(
        "</office:font-face-decls>", decl + "</office:font-face-decls>", 1)


def table_lines():
    auto = PAGE % "" + "".join(
        '<style:style style:name="C%d" style:family="table-cell"><style:table-cell-properties'
        ' style:vertical-align="top" fo:padding-left="0.075in" fo:padding-right="0.075in" fo:padding-top="0in"'
        ' fo:padding-bottom="0in" fo:border="%s solid #000000"/></style:style>\n' % (i, width)
        for i, width in enumerate(("0.5pt", "2pt"))) + (
        '<style:style style:name="TL" style:family="table"><style:table-properties style:width="6in"'
        ' table:align="left"/></style:style>\n')
    body = []
    for i in range(2):
        rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
            '<table:table-cell table:style-name="C%d" office:value-type="string"><text:p text:style-name="Standard">'
            '%s</text:p></table:table-cell>' % (i, words(r * 4 + c, 2)) for c in range(4)) for r in range(12))
        body.append('<text:p text:style-name="Standard">%s</text:p>\n<table:table table:name="T%d" table:style-name='
                    '"TL"><table:table-column table:number-columns-repeated="4"/>\n%s</table:table>' %
                    (words(i, 6), i, rows))
    body.append('<text:p text:style-name="Standard">%s</text:p>' % words(5, 8))
    return document(styles("Liberation Serif", "10pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def table_gaps():
    auto = PAGE % "" + """ <style:style style:name="PM" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in"/></style:style>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties style:vertical-align="top"
  fo:padding-left="0.075in" fo:padding-right="0.075in" fo:padding-top="0in" fo:padding-bottom="0in"
  fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TG" style:family="table"><style:table-properties style:width="6in"
  table:align="left"/></style:style>
 <style:style style:name="TGA" style:family="table-column"><style:table-column-properties
  style:column-width="1.45in"/></style:style>
 <style:style style:name="TGB" style:family="table-column"><style:table-column-properties
  style:column-width="0.2in"/></style:style>
"""
    body = []
    for t in range(6):
        rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
            '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="PM">'
            '%s</text:p></table:table-cell>' % ("+" if c == 4 else words(t * 4 + c, 1) if r == 0 else "")
            for c in range(5)) for r in range(6))
        body.append('<text:p text:style-name="PM"/>\n<text:p text:style-name="PM">%d %s</text:p>\n<table:table '
                    'table:name="T%d" table:style-name="TG"><table:table-column table:style-name="TGA" '
                    'table:number-columns-repeated="4"/><table:table-column table:style-name="TGB"/>\n%s'
                    '</table:table>' % (t, words(t, 8), t, rows))
    body.append('<text:p text:style-name="PM">%s</text:p>' % words(7, 8))
    return document(styles("Liberation Serif", "10pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def cell_pictures():
    # A table of one-line cells with pictures anchored to paragraphs in
    # three of them, following the text: one taller than its row, one
    # placed past the page's right edge from the last column, one that fits.
    auto = PAGE % "" + """ <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  style:vertical-align="top" fo:padding-left="0.075in" fo:padding-right="0.075in" fo:padding-top="0in"
  fo:padding-bottom="0in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TP" style:family="table"><style:table-properties style:width="5in"
  table:align="center"/></style:style>
 <style:style style:name="FCELL" style:family="graphic"><style:graphic-properties style:wrap="run-through"
  style:run-through="foreground" style:vertical-pos="from-top" style:vertical-rel="paragraph"
  style:horizontal-pos="from-left" style:horizontal-rel="paragraph" style:flow-with-text="true"/></style:style>
"""
    red, green, blue, yellow = (220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30)
    pictures = {(1, 1): frame("Tall", "FCELL", "paragraph", "0.1in", "0.1in", "0.9in", "0.6in",
                              (red, green, blue, yellow)),
                (3, 3): frame("PastTheEdge", "FCELL", "paragraph", "3in", "0.05in", "1in", "0.5in",
                              (green, blue, red, yellow)),
                (5, 2): frame("Small", "FCELL", "paragraph", "0.3in", "0.02in", "0.4in", "0.12in",
                              (blue, yellow, red, green))}
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="Standard">'
        '%s%s</text:p></table:table-cell>' % (pictures.get((r, c), ""), words(r * 4 + c, 2)) for c in range(4))
        for r in range(8))
    body = ('<text:p text:style-name="Standard">%s</text:p>\n<table:table table:name="T0" table:style-name="TP">'
            '<table:table-column table:number-columns-repeated="4"/>\n%s</table:table>\n'
            '<text:p text:style-name="Standard">%s</text:p>' % (words(1, 10), rows, words(2, 12)))
    return document(styles("Liberation Serif", "10pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def split_row():
    # Twenty-six lines of 20 pt, then a table of one row of a minimum height
    # of 2 inches whose first cell holds ten paragraphs of 20-pt lines: six
    # lines have room at the page's foot, the row's minimum height has not.
    auto = PAGE % "" + """ <style:style style:name="PF" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in" fo:line-height="20pt"/></style:style>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties fo:padding="0in"
  fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="R0" style:family="table-row"><style:table-row-properties style:min-row-height="2in"
  fo:keep-together="auto"/></style:style>
 <style:style style:name="TS" style:family="table"><style:table-properties style:width="6in"
  table:align="left"/></style:style>
"""
    cell = "".join('<text:p text:style-name="PF">row %d %s</text:p>' % (i, words(i + 3, 3)) for i in range(10))
    body = ('<text:p text:style-name="PF">%s</text:p>\n<table:table table:name="T0" table:style-name="TS">'
            '<table:table-column table:number-columns-repeated="2"/>\n<table:table-row table:style-name="R0">'
            '<table:table-cell table:style-name="C0" office:value-type="string">%s</table:table-cell>'
            '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="PF">%s'
            '</text:p></table:table-cell></table:table-row>\n</table:table>\n<text:p text:style-name="PF">%s.</text:p>' %
            ("<text:line-break/>".join("%d %s" % (i, words(i, 4)) for i in range(26)), cell, words(2, 2), words(9, 6)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def lines_auto(extra=""):
    return PAGE % "" + """ <style:style style:name="PF" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in" fo:line-height="20pt"/></style:style>
""" + extra


def numbered_lines(prefix, count, seed=0):
    return "<text:line-break/>".join("%s%d %s" % (prefix, i, words(i + seed, 4)) for i in range(count))


KERNED = ("AVATAR Toyota WAVE Yoyo Tower VAT Watts AWAY Typo LAVA Yvonne Tov AVOW Wary Tyrol Vowel "
          "Yawn TAV WAVY Toward").split()


def kerning():
    body = "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' %
                     (i, " ".join(KERNED[(i * 7 + k * 3) % len(KERNED)] for k in range(34 + 3 * i)))
                     for i in range(6))
    # Half the paragraphs kern (LibreOffice then writes a size to kern from
    # into the .doc), half do not, as the style sheet's default says.
    auto = PAGE % "" + """ <style:style style:name="PK" style:family="paragraph" style:parent-style-name="Standard">
  <style:text-properties style:letter-kerning="true"/></style:style>
"""
    body = body.replace('<text:p text:style-name="Standard">3 ', '<text:p text:style-name="PK">3 ').replace(
        '<text:p text:style-name="Standard">4 ', '<text:p text:style-name="PK">4 ').replace(
        '<text:p text:style-name="Standard">5 ', '<text:p text:style-name="PK">5 ')
    return document(styles("Liberation Serif", "14pt").replace(
        'fo:hyphenate="false"', 'fo:hyphenate="false" style:letter-kerning="false"', 1), auto, PLAIN_MASTER, body)


def hidden_paragraphs():
    auto = lines_auto(""" <style:style style:name="PH" style:family="paragraph" style:parent-style-name="PF">
  <style:text-properties text:display="none"/></style:style>
 <style:style style:name="TH" style:family="text"><style:text-properties text:display="none"/></style:style>
""")
    body = ('<text:p text:style-name="PF">%s</text:p>\n<text:p text:style-name="PH">%s</text:p>\n'
            '<text:p text:style-name="PF"><text:span text:style-name="TH">%s</text:span></text:p>\n'
            '<text:p text:style-name="PH"/>\n<text:p text:style-name="PF">%s</text:p>' %
            (numbered_lines("", 24), words(3, 40), words(5, 30), numbered_lines("after ", 10, 3)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def hidden_long():
    auto = PAGE % "" + """ <style:style style:name="TH" style:family="text">
  <style:text-properties text:display="none"/></style:style>
"""
    body = ("\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 14)) for i in range(3)) +
            '\n<text:p text:style-name="Standard">Shown <text:span text:style-name="TH">%s</text:span> and shown.'
            '</text:p>\n' % words(4, 90) +
            "\n".join('<text:p text:style-name="Standard">after %d %s.</text:p>' % (i, words(i + 6, 14))
                      for i in range(4)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def section_foot():
    auto = lines_auto(""" <style:page-layout style:name="pm2">
  <style:page-layout-properties fo:page-width="11in" fo:page-height="8.5in" style:print-orientation="landscape"
   fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
 </style:page-layout>
 <style:style style:name="PL" style:family="paragraph" style:parent-style-name="PF"
  style:master-page-name="Wide"><style:paragraph-properties style:page-number="auto"/></style:style>
""")
    master = PLAIN_MASTER + '<style:master-page style:name="Wide" style:page-layout-name="pm2"/>'
    body = ('<text:p text:style-name="PF">%s</text:p>\n<text:p text:style-name="PF"/>\n'
            '<text:p text:style-name="PL">Landscape %s.</text:p>' % (numbered_lines("", 31), words(2, 8)))
    return document(styles("Liberation Serif", "12pt"), auto, master, body)


def cell_table():
    auto = lines_auto(""" <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="0.03in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TB" style:family="table"><style:table-properties style:width="6in"
  table:align="left"/></style:style>
""")
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="PF">%s'
        '</text:p></table:table-cell>' % ("<text:s/>first cell" if r + c == 0 else words(r * 3 + c, 2))
        for c in range(3)) for r in range(5))
    body = ('<text:p text:style-name="PF">%s</text:p>\n<text:p text:style-name="PF">Table heading</text:p>\n'
            '<table:table table:name="T0" table:style-name="TB"><table:table-column table:number-columns-repeated="3"/>'
            '\n%s</table:table>\n<text:p text:style-name="PF">%s.</text:p>' % (numbered_lines("", 6), rows, words(9, 8)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def marks():
    auto = lines_auto(""" <style:style style:name="PM" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in"/></style:style>
 <style:style style:name="SMALL" style:family="text"><style:text-properties fo:font-size="10pt"/></style:style>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="0in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TB" style:family="table"><style:table-properties style:width="6in"
  table:align="left"/></style:style>
""")
    para = '<text:p text:style-name="PM"><text:span text:style-name="SMALL">%s</text:span></text:p>'
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string">%s</table:table-cell>'
        % (para % words(r * 2 + c, 3)) for c in range(2)) for r in range(8))
    body = ("\n".join(para % ("%d %s" % (i, words(i, 6))) for i in range(8)) +
            '\n<table:table table:name="T0" table:style-name="TB"><table:table-column '
            'table:number-columns-repeated="2"/>\n%s</table:table>\n' % rows +
            "\n".join(para % ("after %d %s" % (i, words(i + 3, 6))) for i in range(8)))
    return document(styles("Liberation Serif", "20pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def percent_table():
    auto = lines_auto(""" <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="0.02in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TP" style:family="table"><style:table-properties style:width="6.5in"
  style:rel-width="100%" table:align="margins"/></style:style>
 <style:style style:name="TPA" style:family="table-column"><style:table-column-properties
  style:column-width="2.1667in" style:rel-column-width="21666*"/></style:style>
 <style:style style:name="TPB" style:family="table-column"><style:table-column-properties
  style:column-width="4.3333in" style:rel-column-width="43334*"/></style:style>
""")
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="PF">%s'
        '</text:p></table:table-cell>' % words(r * 2 + c, 6 + 5 * c) for c in range(2)) for r in range(6))
    body = ('<text:p text:style-name="PF">%s</text:p>\n<table:table table:name="T0" table:style-name="TP">'
            '<table:table-column table:style-name="TPA"/><table:table-column table:style-name="TPB"/>\n%s'
            '</table:table>\n<text:p text:style-name="PF">%s.</text:p>' % (words(1, 8), rows, words(9, 8)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def top_space():
    auto = lines_auto(""" <style:style style:name="PH" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:margin-top="0.5in" fo:margin-bottom="0in"/></style:style>
""")
    body = ('<text:p text:style-name="PF">%s</text:p>\n' % numbered_lines("", 32) +
            "\n".join('<text:p text:style-name="PH">Spaced %d %s</text:p>' % (i, words(i, 20)) for i in range(4)) +
            '\n<text:p text:style-name="PF">%s</text:p>' % numbered_lines("after ", 6, 3))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def keep_chain():
    auto = lines_auto(""" <style:style style:name="PK" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:keep-with-next="always"/></style:style>
 <style:style style:name="PW" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:orphans="2" fo:widows="2"/></style:style>
""")
    body = ('<text:p text:style-name="PF">%s</text:p>\n' % numbered_lines("", 20) +
            '<text:p text:style-name="PK"/>\n' * 10 +
            '<text:p text:style-name="PK">Heading kept with the chain</text:p>\n'
            '<text:p text:style-name="PW">%s</text:p>' % numbered_lines("kept ", 4, 2))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def leading_break():
    auto = PAGE % "" + """ <style:style style:name="PS" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0.5in"/></style:style>
"""
    body = ("\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 14)) for i in range(4)) +
            '\n<text:p text:style-name="PS"><text:s/>Broken %s.</text:p>\n' % words(5, 24) +
            "\n".join('<text:p text:style-name="Standard">after %d %s.</text:p>' % (i, words(i + 6, 8))
                      for i in range(4)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def trailing_break():
    auto = PAGE % "" + """ <style:style style:name="PB" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:break-after="page"/></style:style>
"""
    body = ("\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 14)) for i in range(3)) +
            '\n<text:p text:style-name="PB">Broken after %s.</text:p>\n' % words(5, 24) +
            "\n".join('<text:p text:style-name="Standard">next %d %s.</text:p>' % (i, words(i + 6, 8))
                      for i in range(3)) +
            '\n<text:p text:style-name="PB"/>' +
            '\n<text:p text:style-name="Standard">then %s.</text:p>' % words(4, 10) +
            '\n<text:p text:style-name="Standard">Ends in a space %s.<text:s/></text:p>\n' % words(7, 10) +
            "\n".join('<text:p text:style-name="Standard">last %d %s.</text:p>' % (i, words(i + 2, 8))
                      for i in range(3)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def odd_section():
    right = (PAGE % "").replace('"pm1">', '"pm2" style:page-usage="right">', 1)
    auto = PAGE % "" + right + """ <style:style style:name="PR" style:family="paragraph"
  style:parent-style-name="Standard" style:master-page-name="Right"/>
"""
    footer = ('<style:footer><text:p text:style-name="Standard">Page <text:page-number text:select-page="current">1'
              '</text:page-number></text:p></style:footer>')
    master = ('<style:master-page style:name="Standard" style:page-layout-name="pm1">%s</style:master-page>'
              '<style:master-page style:name="Right" style:page-layout-name="pm2">%s</style:master-page>'
              % (footer, footer))
    body = ('<text:p text:style-name="Standard">First page %s.</text:p>\n'
            '<text:p text:style-name="PR">Odd section %s.</text:p>' % (words(1, 10), words(2, 10)))
    return document(styles("Liberation Serif", "12pt"), auto, master, body)


def cell_hidden():
    auto = PAGE % "" + """ <style:style style:name="HID" style:family="text">
  <style:text-properties text:display="none"/></style:style>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="0in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TB" style:family="table"><style:table-properties style:width="6in"
  table:align="left"/></style:style>
"""
    shown = '<text:p text:style-name="Standard">row %d cell %d</text:p>'
    hidden = '<text:p text:style-name="Standard"><text:span text:style-name="HID">hidden %d %d</text:span></text:p>'
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string">%s</table:table-cell>'
        % ((hidden if r % 2 else shown) % (r, c)) for c in range(2)) for r in range(9))
    body = ('<text:p text:style-name="Standard">Above the table.</text:p>\n<table:table table:name="T0" '
            'table:style-name="TB"><table:table-column table:number-columns-repeated="2"/>\n%s</table:table>\n'
            '<text:p text:style-name="Standard">Below the table.</text:p>' % rows)
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def shared_run():
    auto = PAGE % "" + """ <style:style style:name="PH" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="6pt" fo:margin-bottom="6pt"/>
  <style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>
"""
    body = ('<text:p text:style-name="PH">First heading</text:p>\n<text:p text:style-name="PH"/>\n'
            '<text:p text:style-name="PH">Second heading</text:p>\n' +
            "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 14)) for i in range(6)))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


def deleted_marks():
    changes = ['<text:tracked-changes text:track-changes="false">']
    paras = ['<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 14)) for i in range(2)]
    for i in range(3):
        changes.append('<text:changed-region xml:id="m%d" text:id="m%d"><text:deletion><office:change-info>'
                       '<dc:creator>Tester</dc:creator><dc:date>2024-01-02T03:04:05</dc:date></office:change-info>'
                       '<text:p/><text:p/></text:deletion></text:changed-region>' % (i, i))
        paras.append('<text:p text:style-name="Standard">joined %d %s<text:change text:change-id="m%d"/> then %s.'
                     '</text:p>' % (i, words(i + 3, 5), i, words(i + 4, 12)))
    paras += ['<text:p text:style-name="Standard">after %d %s.</text:p>' % (i, words(i + 6, 14)) for i in range(3)]
    changes.append("</text:tracked-changes>\n")
    return document(styles("Liberation Serif", "12pt"), PAGE % "", PLAIN_MASTER, "\n".join(paras), "".join(changes))


def half_points():
    auto = PAGE % "" + """ <style:style style:name="PS" style:family="paragraph" style:parent-style-name="Standard">
  <style:text-properties fo:font-size="7.5pt"/></style:style>
"""
    body = "\n".join('<text:p text:style-name="%s">%d %s.</text:p>' % ("PS" if i % 3 == 2 else "Standard", i,
                                                                       words(i, 20 + 7 * i)) for i in range(9))
    return document(styles("Liberation Serif", "10.5pt"), auto, PLAIN_MASTER, body)


def shading():
    auto = PAGE % "" + "".join(
        '<style:style style:name="%s" style:family="paragraph" style:parent-style-name="Standard">'
        '<style:paragraph-properties %s/></style:style>\n' % style for style in (
            ("SA", 'fo:background-color="#99ccff" fo:margin-top="0.2in" fo:margin-bottom="0.3in"'),
            ("SI", 'fo:background-color="#ffcc99" fo:margin-left="1in" fo:margin-right="0.5in"'),
            ("SB", 'fo:background-color="#ccffcc" fo:border="0.02in solid #000000" fo:padding="0.08in"'
                   ' fo:margin-top="0.2in" fo:margin-bottom="0.2in"'),
            ("SE", 'fo:background-color="#ff99cc"')))
    body = ['<text:p text:style-name="%s">%d %s.</text:p>' % (style, i, words(i, 30))
            for i, style in enumerate(("Standard", "SA", "Standard", "SI", "SB", "Standard"))]
    # An empty paragraph shaded: a band as high as its line.
    body.append('<text:p text:style-name="SE"/>')
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, "\n".join(body))


def border_spacing():
    rule = "0.02in solid #000000"
    extra = """ <style:style style:name="BC" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border="%s" fo:padding="0.06in" fo:margin-top="0in" fo:margin-bottom="0.4in"
   style:contextual-spacing="true"/></style:style>
""" % rule
    auto = PAGE % "" + """ <style:style style:name="PA" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-bottom="0.5in"/></style:style>
 <style:style style:name="BX" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border="%s" fo:padding="0.06in" fo:margin-top="0.3in"
   fo:margin-bottom="0.1in"/></style:style>
 <style:style style:name="BR" style:family="paragraph" style:parent-style-name="BC">
  <style:paragraph-properties fo:border="0.02in solid #ff0000"/></style:style>
""" % rule
    body = ['<text:p text:style-name="%s">%d %s.</text:p>' % (style, i, words(i, 25))
            for i, style in enumerate(("PA", "BX", "Standard", "BC", "BR", "Standard"))]
    return document(styles("Liberation Serif", "12pt", extra), auto, PLAIN_MASTER, "\n".join(body))


def keep_spacing(before):
    auto = lines_auto(""" <style:style style:name="PH" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:margin-top="0.4in" fo:margin-bottom="0.4in" fo:line-height="20pt"
   fo:keep-with-next="always" style:contextual-spacing="true"/></style:style>
 <style:style style:name="PW" style:family="paragraph" style:parent-style-name="PF">
  <style:paragraph-properties fo:margin-top="0.2in" fo:margin-bottom="0in" fo:line-height="20pt" fo:orphans="2"
   fo:widows="2"/></style:style>
""")
    body = ('<text:p text:style-name="PF">%s</text:p>\n' % numbered_lines("", before) +
            '<text:p text:style-name="PH">First heading kept with the next</text:p>\n'
            '<text:p text:style-name="PH">Second heading kept with the next</text:p>\n'
            '<text:p text:style-name="PW">%s</text:p>' % numbered_lines("kept ", 4, 2))
    return document(styles("Liberation Serif", "12pt"), auto, PLAIN_MASTER, body)


# A line down the middle of each gap between columns.
SEPARATOR = '<style:column-sep style:width="0.01in" style:color="#000000" style:height="100%"/>'


def columns(count, gap, paragraphs, widths=None, lines=False):
    # Given widths: each column's relative width holds its text and its
    # share of the gaps beside it (half a gap each side), in twips; a gap for
    # the columns as a whole would make them even.
    shaped = ""
    if widths:
        half = "%.4fin" % (float(gap[:-2]) / 2)
        shaped = "".join('<style:column style:rel-width="%d*" fo:start-indent="%s" fo:end-indent="%s"/>' %
                         (w + (k > 0) * 216 + (k + 1 < count) * 216, half if k else "0in",
                          half if k + 1 < count else "0in") for k, w in enumerate(widths))
    auto = """ <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in">
   <style:columns fo:column-count="%d"%s>%s%s</style:columns></style:page-layout-properties>
 </style:page-layout>
""" % (count, "" if widths else ' fo:column-gap="%s"' % gap, SEPARATOR if lines else "", shaped)
    body = "\n".join('<text:p text:style-name="Standard">%d %s.</text:p>' % (i, words(i, 30 + 5 * (i % 4)))
                      for i in range(paragraphs))
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, body)


def column_breaks():
    auto = """ <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in">
   <style:columns fo:column-count="2" fo:column-gap="0.5in"/></style:page-layout-properties>
 </style:page-layout>
 <style:style style:name="CB" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:break-before="column"/></style:style>
"""
    body = "\n".join('<text:p text:style-name="%s">%d %s.</text:p>' %
                     ("CB" if i in (3, 6) else "Standard", i, words(i, 30 + 5 * (i % 4))) for i in range(9))
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, body)


def column_break_spacing():
    auto = """ <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in">
   <style:columns fo:column-count="2" fo:column-gap="0.5in"/></style:page-layout-properties>
 </style:page-layout>
 <style:style style:name="SP" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0.3in" fo:margin-bottom="0.3in" fo:text-indent="0.5in"/></style:style>
 <style:style style:name="CB" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:break-before="column"/></style:style>
"""
    body = "\n".join('<text:p text:style-name="%s">%d %s.</text:p>' %
                     ("CB" if i == 3 else "SP", i, words(i, 30 + 5 * (i % 4))) for i in range(6))
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, body)


def column_section_pages():
    # Paragraphs 2 to 39 in a continuous section of two columns over three
    # pages, 0, 1, 40 and 41 across the page.
    auto = PAGE % "" + """ <style:style style:name="S2" style:family="section"><style:section-properties>
  <style:columns fo:column-count="2" fo:column-gap="0.5in"/></style:section-properties></style:style>
"""
    para = '<text:p text:style-name="Standard">%d %s.</text:p>'
    body = [para % (i, words(i, 40)) for i in range(2)]
    body.append('<text:section text:style-name="S2" text:name="Columns">')
    body += [para % (i, words(i, 30 + 5 * (i % 3))) for i in range(2, 40)]
    body.append('</text:section>')
    body += [para % (i, words(i, 40)) for i in range(40, 42)]
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, "\n".join(body))


def column_sections(lines=False, spaced=False):
    auto = PAGE % "" + """ <style:style style:name="S2" style:family="section"><style:section-properties>
  <style:columns fo:column-count="2" fo:column-gap="0.5in">%s</style:columns></style:section-properties></style:style>
%s""" % (SEPARATOR if lines else "", ' <style:style style:name="SA" style:family="paragraph" style:parent-style-name='
         '"Standard">\n  <style:paragraph-properties fo:margin-bottom="0.3in"/></style:style>\n' if spaced else "")
    para = '<text:p text:style-name="Standard">%d %s.</text:p>'
    body = [para % (i, words(i, 40)) for i in range(2)]
    body.append('<text:section text:style-name="S2" text:name="Columns">')
    body += [para % (i, words(i, 30 + 5 * (i % 3))) for i in range(2, 9)]
    if spaced:
        body[-1] = body[-1].replace('"Standard"', '"SA"')
    body.append('</text:section>')
    body += [para % (i, words(i, 40)) for i in range(9, 11)]
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, "\n".join(body))


# Paragraphs left to right on a page or in a section laid out right to left.
LEFT_TO_RIGHT = ('<style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0.1in" '
                 'style:writing-mode="lr-tb"/>')


def right_to_left(document, section=False):
    document = document.replace('<style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0.1in"/>',
                                LEFT_TO_RIGHT, 1)
    if section:
        return document.replace('<style:section-properties>',
                                '<style:section-properties style:writing-mode="rl-tb">', 1)
    return document.replace('fo:margin-right="1in">', 'fo:margin-right="1in" style:writing-mode="rl-tb">', 1)


def column_long_table(count=10, header=False):
    auto = """ <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in">
   <style:columns fo:column-count="2" fo:column-gap="0.5in"/></style:page-layout-properties>
 </style:page-layout>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="0.04in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TM" style:family="table"><style:table-properties style:width="6.5in" style:rel-width="100%"
  table:align="margins"/></style:style>
"""
    para = '<text:p text:style-name="Standard">%d %s.</text:p>'
    rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
        '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="Standard">'
        '%s</text:p></table:table-cell>' % words(r * 3 + c, 3 + 2 * c) for c in range(3)) for r in range(count))
    if header:
        rows = ("<table:table-header-rows><table:table-row>%s</table:table-row></table:table-header-rows>\n" %
                "".join('<table:table-cell table:style-name="C0" office:value-type="string"><text:p '
                        'text:style-name="Standard">Label%s</text:p></table:table-cell>' % c for c in "ABC") + rows)
    body = [para % (0, words(0, 60)), '<table:table table:name="T0" table:style-name="TM"><table:table-column '
            'table:number-columns-repeated="3"/>\n%s</table:table>' % rows, para % (1, words(1, 30)),
            para % (2, words(2, 30))]
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def column_sections_narrow(count, base, step, after, seed):
    auto = PAGE % "" + """ <style:style style:name="S2" style:family="section"><style:section-properties>
  <style:columns fo:column-count="2" fo:column-gap="0.3in"/></style:section-properties></style:style>
 <style:style style:name="SA" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-bottom="%s"/></style:style>
""" % after
    para = '<text:p text:style-name="%s">%d %s.</text:p>'
    body = [para % ("Standard", i, words(i, 40)) for i in range(2)]
    body.append('<text:section text:style-name="S2" text:name="Columns">')
    body += [para % ("SA", i, words(i + seed, base + step * (i % 3))) for i in range(2, 2 + count)]
    body.append('</text:section>')
    body += [para % ("Standard", i, words(i, 40)) for i in range(2 + count, 4 + count)]
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, "\n".join(body))


def column_split_row(padding):
    # The first cell's paragraphs are numbered 100 on, each two or three
    # lines of the column's half: its last lines in a column leave the
    # cell's foot and the paragraph's space after short of room by a few
    # points.
    auto = """ <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in">
   <style:columns fo:column-count="2" fo:column-gap="0.5in"/></style:page-layout-properties>
 </style:page-layout>
 <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="%s" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TM" style:family="table"><style:table-properties style:width="6.5in" style:rel-width="100%%"
  table:align="margins"/></style:style>
""" % padding
    para = '<text:p text:style-name="Standard">%d %s.</text:p>'
    cell = "".join('<text:p text:style-name="Standard">%d %s</text:p>' % (100 + i, words(i + 3, 4)) for i in range(40))
    row = ('<table:table-row><table:table-cell table:style-name="C0" office:value-type="string">%s</table:table-cell>'
           '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="Standard">'
           '%s</text:p></table:table-cell></table:table-row>' % (cell, words(2, 2)))
    body = [para % (0, words(0, 60)), '<table:table table:name="T0" table:style-name="TM"><table:table-column '
            'table:number-columns-repeated="2"/>\n%s</table:table>' % row, para % (1, words(1, 30))]
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


def column_tables():
    auto = PAGE % "" + """ <style:style style:name="C0" style:family="table-cell"><style:table-cell-properties
  fo:padding="0.04in" fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="TM" style:family="table"><style:table-properties style:width="6.5in" style:rel-width="100%"
  table:align="margins"/></style:style>
 <style:style style:name="TN" style:family="table"><style:table-properties style:width="2in"
  table:align="left"/></style:style>
 <style:style style:name="S2" style:family="section"><style:section-properties>
  <style:columns fo:column-count="2" fo:column-gap="0.5in"/></style:section-properties></style:style>
"""
    para = '<text:p text:style-name="Standard">%d %s.</text:p>'

    def table(name, style, count):
        rows = "".join("<table:table-row>%s</table:table-row>\n" % "".join(
            '<table:table-cell table:style-name="C0" office:value-type="string"><text:p text:style-name="Standard">'
            '%s</text:p></table:table-cell>' % words(r * 3 + c, 3 + 2 * c) for c in range(3)) for r in range(count))
        return ('<table:table table:name="%s" table:style-name="%s"><table:table-column '
                'table:number-columns-repeated="3"/>\n%s</table:table>' % (name, style, rows))

    body = [para % (0, words(0, 40)), '<text:section text:style-name="S2" text:name="Columns">',
            para % (1, words(1, 30)), table("T0", "TM", 4), para % (2, words(2, 30)), para % (3, words(3, 30)),
            table("T1", "TN", 4), para % (4, words(4, 30)), '</text:section>', para % (5, words(5, 40))]
    return document(styles("Liberation Serif", "11pt"), auto, PLAIN_MASTER, "\n".join(body)).replace(
        'xmlns:draw=', 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n xmlns:draw=', 1)


FIXTURES = {"page-fonts": fonts, "page-justify": justify, "page-caps": caps, "page-revisions": revisions,
            "page-borders": borders, "page-bullets": bullets, "page-anchors": anchors, "page-frame": page_frame,
            "page-border-styles": border_styles, "page-docx-border-styles": docx_border_styles,
            "page-docx-cell-double": lambda: docx_border_styles(
                'fo:border="0.06in double #000000" style:border-line-width="0.02in 0.02in 0.02in"'),
            "page-picture-colours": picture_colours, "page-drawn-shapes": drawn_shapes, "page-drawn-looks": drawn_looks, "page-drawn-places": drawn_places, "page-drawn-foot": drawn_foot, "page-turned-text": turned_text, "page-blank-heights": blank_heights,
            "page-paragraph-spacing": paragraph_spacing,
            "page-header-behind": header_behind, "page-leaders": leaders,
            "page-checkboxes": checkboxes, "page-no-header": no_header,
            "page-symbols": symbols, "page-table-lines": table_lines, "page-table-gaps": table_gaps,
            "page-orphan": lambda: widows(31, 4), "page-widow": lambda: widows(29, 4),
            "page-widow-three": lambda: widows(30, 3), "page-keep-next": lambda: widows(30, 4, heading=True),
            "page-keep-together": lambda: widows(29, 4, together=True), "page-numbers": page_numbers,
            "page-keep-table": keep_table, "page-kerning": kerning, "page-inline-pictures": inline_pictures, "page-note-pictures": note_pictures, "page-wrap-pictures": wrap_pictures, "page-aligned-pictures": aligned_pictures, "page-note-floats": note_floats, "page-hidden-paragraphs": hidden_paragraphs,
            "page-hidden-long": hidden_long,
            "page-section-foot": section_foot, "page-cell-table": cell_table,
            "page-marks": marks, "page-percent-table": percent_table,
            "page-top-space": top_space, "page-keep-chain": keep_chain,
            "page-leading-break": leading_break, "page-trailing-break": trailing_break,
            "page-odd-section": odd_section,
            "page-cell-hidden": cell_hidden, "page-shared-run": shared_run,
            "page-deleted-marks": deleted_marks, "page-half-points": half_points,
            "page-cell-pictures": cell_pictures, "page-split-row": split_row,
            "page-shading": shading, "page-border-spacing": border_spacing, "page-keep-spacing": lambda: keep_spacing(24), "page-keep-spaced": lambda: keep_spacing(26),
            "page-columns": lambda: columns(2, "0.5in", 22), "page-columns-three": lambda: columns(3, "0.3in", 30),
            "page-columns-sections": column_sections, "page-column-breaks": column_breaks,
            "page-columns-sections-spaced": lambda: column_sections(spaced=True),
            "page-column-lines": lambda: columns(2, "0.5in", 8, lines=True),
            "page-column-lines-sections": lambda: column_sections(lines=True),
            "page-columns-section-pages": column_section_pages,
            "page-columns-widths": lambda: columns(3, "0.3in", 30, (2832, 2124, 3540)),
            "page-column-break-spacing": column_break_spacing,
            "page-columns-rtl": lambda: right_to_left(columns(2, "0.5in", 10)),
            "page-columns-rtl-section": lambda: right_to_left(column_sections(), section=True),
            "page-columns-tables": column_tables, "page-columns-long-table": column_long_table,
            "page-columns-header-table": lambda: column_long_table(20, header=True),
            "page-columns-sections-narrow": lambda: column_sections_narrow(6, 30, 5, "0.1in", 0),
            "page-columns-sections-narrow-spaced": lambda: column_sections_narrow(8, 25, 7, "0.3in", 2),
            "page-columns-split-row": lambda: column_split_row("0.04in"),
            "page-columns-split-row-padded": lambda: column_split_row("0.2in"),
            "page-columns-split-row-unpadded": lambda: column_split_row("0in")}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_page_fixtures.py OUTDIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, make in FIXTURES.items():
        with open(os.path.join(sys.argv[1], name + ".fodt"), "w", encoding="utf-8") as f:
            f.write(make())


if __name__ == "__main__":
    main()
