"""Footnotes at the foot of their page, against LibreOffice: makes a flat
text document whose paragraphs reference five footnotes (one a line long,
one of several lines, one longer still near a page's end); LibreOffice saves
it as .doc and .docx and converts both to PDF. Per page, doc-render --text
must draw as many lines of main text as LibreOffice's PDF holds (pdftotext
-bbox) and as many note lines, the notes below the main text as far from its
last line (within 2 points) and from each other (within 1 point). Endnotes
alike: a document of two pages referencing three endnotes and a footnote.

The main text's words and the notes' never meet, so a line is told a note's
by its words; the reference marks (digits or roman numerals, raised) are
left out.

usage: footnote_check.py make WORKDIR: writes WORKDIR/notes.fodt,
WORKDIR/endnotes.fodt, WORKDIR/endpages.fodt (endnotes filling five pages),
WORKDIR/endfooter.fodt (endpages with a footer),
WORKDIR/endletters.fodt (endnotes numbered A, B and one with a mark of its
own), WORKDIR/kinds.fodt (notes of other kinds: a field, a mark of its own,
an endnote), WORKDIR/styled.fodt (notes of their own formatting) and
WORKDIR/widow.fodt (a paragraph whose second line's note moves it on),
WORKDIR/long.fodt (a note longer than a page), WORKDIR/columns.fodt (pages
of two columns, each column referencing a note), WORKDIR/longcolumns.fodt (the
same with a note longer than its column's foot holds), WORKDIR/sectioncolumns.fodt
(a first section of columns, a note in them, a continuous section after it)
and prints their paths; footnote_check.py foot ZELVANE FILE OUTDIR prints the
text of each line doc-render draws below the first page's top third;
footnote_check.py numbers ZELVANE FILE OUTDIR prints 'N after=DX
raised=DY' for each note number there (see numbers); footnote_check.py
styled ZELVANE FILE PDF OUTDIR prints how far the formatted notes' words
stand from LibreOffice's (see styled); footnote_check.py check ZELVANE
WORKDIR [NAME...] (with WORKDIR/NAME.doc, .docx, default notes, and their
PDFs in WORKDIR/lo-doc, WORKDIR/lo-docx) prints one line per file: 'NAME.KIND
pages=N body=same|differ notes=same|differ ours=[...] libreoffice=[...]',
each page as (main lines, [note line offsets from the last main line, or
from the top of a page of notes alone]); footnote_check.py endnotes ZELVANE
WORKDIR does the same for endnotes.doc and .docx, then endpages.doc and
.docx and endfooter.doc and .docx; footnote_check.py columns ZELVANE WORKDIR prints, for columns.doc and
.docx, 'NAME.KIND pages=N same|differ' and each page's columns as (main
lines, note lines: their baseline and words) for ours and LibreOffice's
(see columns), the same for longcolumns.doc and .docx, then for
sectioncolumns.doc and .docx taken across the page; footnote_check.py same-part SOURCE SAVED [MEMBER] prints 'MEMBER
same|differs' for the two packages' members (word/footnotes.xml unless
named).
"""
import os
import re
import subprocess
import sys
import zipfile

WORDS = "pack my box with five dozen liquor jugs while the quick brown fox jumps over a lazy dog".split()
NOTE = "alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike".split()
# Paragraph index: words of its note.
NOTES = {1: 6, 3: 40, 4: 10, 9: 12, 14: 70}
ENDNOTE = "oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee zulu".split()
ENDNOTES = {2: 8, 9: 28, 12: 48}
# Paragraph index: words of its note, on pages of two columns.
COLUMN_NOTES = {1: 30, 9: 12, 17: 6}


def text(n, start, words=WORDS):
    return " ".join(words[(start + k) % len(words)] for k in range(n))


def make(work, notes=None, name="notes", note_after="0cm"):
    """The flat file WORK/NAME.fodt: 22 paragraphs, those of notes (by
    default NOTES) referencing a note of as many words, each note's
    paragraph note_after of space below."""
    notes = NOTES if notes is None else notes
    body = []
    for p in range(22):
        t = text(90, p)
        if p in notes:
            n = sorted(notes).index(p) + 1
            words = t.split(" ")
            note = ('<text:note text:id="ftn%d" text:note-class="footnote"><text:note-citation>%d</text:note-citation>'
                    '<text:note-body><text:p text:style-name="Footnote">%s</text:p></text:note-body></text:note>'
                    % (n, n, text(notes[p], p, NOTE)))
            t = " ".join(words[:30]) + note + " " + " ".join(words[30:])
        body.append('<text:p text:style-name="Standard">%s</text:p>' % t)
    write_document(os.path.join(work, name + ".fodt"), body, note_after=note_after)


def write_document(path, body, styles="", footer=False, note_after="0cm"):
    """A flat text document of US Letter pages, 12-point paragraphs of the
    body's XML and 10-point notes (note_after of space below each footnote
    paragraph); styles: more of the document's styles (its notes'
    numbering); footer: a footer 'Page N of M' on each page."""
    with open(path, "w", encoding="utf-8") as f:
        f.write('''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
</office:font-face-decls>
<office:styles>
<style:style style:name="Standard" style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm"
 fo:margin-bottom="0.2cm"/><style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/></style:style>
<style:style style:name="Footnote" style:family="paragraph" style:parent-style-name="Standard">
<style:paragraph-properties fo:margin-bottom="''' + note_after + '''"/><style:text-properties fo:font-size="10pt"/></style:style>
<style:style style:name="Endnote" style:family="paragraph" style:parent-style-name="Standard">
<style:paragraph-properties fo:margin-bottom="0cm"/><style:text-properties fo:font-size="10pt"/></style:style>
''' + styles + '''</office:styles>
<office:automatic-styles><style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21.59cm"
 fo:page-height="27.94cm" fo:margin-top="2.54cm" fo:margin-bottom="2.54cm" fo:margin-left="2.54cm"
 fo:margin-right="2.54cm"/>''' + ('<style:footer-style><style:header-footer-properties fo:min-height="0.5cm"/>'
                                   '</style:footer-style>' if footer else '') + '''</style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">''' + (
        '<style:footer><text:p>Page <text:page-number text:select-page="current">1</text:page-number> of '
        '<text:page-count>1</text:page-count></text:p></style:footer>' if footer else '') + '''</style:master-page>
</office:master-styles>
<office:body><office:text>
''' + "\n".join(body) + '''
</office:text></office:body></office:document>
''')
    print(path)


def note(kind, n, words):
    return ('<text:note text:id="%s%d" text:note-class="%s"><text:note-citation>%d</text:note-citation>'
            '<text:note-body><text:p text:style-name="%s">%s</text:p></text:note-body></text:note>'
            % (kind[:3], n, kind, n, kind.capitalize(), words))


def make_endnotes(work):
    """Two pages of text referencing three endnotes (of one, two and three
    lines) and, on its last page, a footnote."""
    body = []
    for p in range(14):
        words = text(90, p).split(" ")
        if p in ENDNOTES:
            n = sorted(ENDNOTES).index(p) + 1
            words[29] += note("endnote", n, text(ENDNOTES[p], p, ENDNOTE))
        if p == 11:
            words[29] += note("footnote", 1, text(12, p, NOTE))
        body.append('<text:p text:style-name="Standard">%s</text:p>' % " ".join(words))
    write_document(os.path.join(work, "endnotes.fodt"), body)
    # Twelve endnotes of 400 words each: five pages of them after a .docx's
    # text, a note going on from one page to the next.
    long_notes = []
    for p in range(3):
        words = text(90, p).split(" ")
        for n in range(4):
            words[10 + 20 * n] += note("endnote", p * 4 + n + 1, text(400, p * 4 + n, ENDNOTE))
        long_notes.append('<text:p text:style-name="Standard">%s</text:p>' % " ".join(words))
    write_document(os.path.join(work, "endpages.fodt"), long_notes)
    # The same with a footer: the text keeps a fifth of the page inside the
    # margins, the footer counted in.
    write_document(os.path.join(work, "endfooter.fodt"), long_notes, footer=True)
    # Endnotes numbered in capital letters, one with a mark of its own.
    marked = ('<text:note text:id="edn3" text:note-class="endnote"><text:note-citation text:label="%s">%s'
              '</text:note-citation><text:note-body><text:p text:style-name="Endnote">Marked endnote.</text:p>'
              '</text:note-body></text:note>' % ("\u2020", "\u2020"))
    write_document(os.path.join(work, "endletters.fodt"),
                   ['<text:p text:style-name="Standard">First%s second%s third%s.</text:p>' %
                    (note("endnote", 1, "First endnote."), note("endnote", 2, "Second endnote."), marked)],
                   '<text:notes-configuration text:note-class="endnote" style:num-format="A" text:start-value="0"/>')


def make_columns(work, notes=None, name="columns"):
    """Pages of two columns 1.27 cm apart: a note of three lines referenced
    in the first column of page 1, one of two lines in its second, one of a
    line on page 2's first (notes: other notes, by paragraph)."""
    notes = COLUMN_NOTES if notes is None else notes
    body = []
    for p in range(22):
        words = text(60, p).split(" ")
        if p in notes:
            n = sorted(notes).index(p) + 1
            words[20] += note("footnote", n, text(notes[p], p, NOTE))
        body.append('<text:p text:style-name="Standard">%s</text:p>' % " ".join(words))
    path = os.path.join(work, name + ".fodt")
    write_document(path, body)
    with open(path, encoding="utf-8") as f:
        flat = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(flat.replace('fo:margin-right="2.54cm"/>', 'fo:margin-right="2.54cm"><style:columns '
                             'fo:column-count="2" fo:column-gap="1.27cm"/></style:page-layout-properties>'))


def make_section_columns(work):
    """A first section of two columns whose first column references a note
    of three lines, a continuous section across the page after it: the
    columns, balanced on the page, stand as a band of the page's text."""
    columns = []
    for p in range(6):
        words = text(60, p).split(" ")
        if p == 1:
            words[20] += note("footnote", 1, text(30, p, NOTE))
        columns.append('<text:p text:style-name="Standard">%s</text:p>' % " ".join(words))
    body = ['<text:section text:style-name="S2" text:name="S">%s</text:section>' % "".join(columns)]
    body += ['<text:p text:style-name="Standard">%s</text:p>' % text(60, p + 7) for p in range(3)]
    path = os.path.join(work, "sectioncolumns.fodt")
    write_document(path, body, '<style:style style:name="S2" style:family="section"><style:section-properties>'
                   '<style:columns fo:column-count="2" fo:column-gap="1.27cm"/></style:section-properties></style:style>')


def make_widow(work, restart=False):
    """44 one-line paragraphs, then a paragraph of four lines whose second
    references a note: the page has room for two more lines but not for the
    second with its note, so LibreOffice moves the whole paragraph on rather
    than leave its first line alone. restart (restart.fodt): footnotes
    numbered again on each page, two more on one-line paragraphs of the
    first page (two lines fewer there) and two on the last lines after it:
    the moved note is 1 on its page, as are the first page's first."""
    fill = "".join('<text:p text:style-name="Standard">filler line number %d%s</text:p>\n'
                   % (i, note("footnote", i, "kilo lima") if restart and i in (3, 10) else "")
                   for i in range(42 if restart else 44))
    words = (" ".join(WORDS) + " ") * 4
    words = words.split()
    moved = ('<text:note text:id="w1" text:note-class="footnote"><text:note-citation>1</text:note-citation>'
             '<text:note-body><text:p text:style-name="Footnote">%s</text:p></text:note-body></text:note>'
             % " ".join(NOTE[:4]))
    body = '<text:p text:style-name="Standard">%s%s %s</text:p>' % (" ".join(words[:20]), moved, " ".join(words[20:60]))
    if restart:
        body += "".join('<text:p text:style-name="Standard">after line %d%s</text:p>'
                        % (i, note("footnote", 50 + i, "mike")) for i in range(2))
    conf = ('<text:notes-configuration text:note-class="footnote" style:num-format="1" text:start-value="0"'
            ' text:footnotes-position="page" text:start-numbering-at="page"/>' if restart else "")
    path = os.path.join(work, "restart.fodt" if restart else "widow.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write('''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
</office:font-face-decls>
<office:styles>
<style:style style:name="Standard" style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm"
 fo:margin-bottom="0cm" fo:widows="2" fo:orphans="2"/><style:text-properties style:font-name="Liberation Serif"
 fo:font-size="12pt"/></style:style>
<style:style style:name="Footnote" style:family="paragraph" style:parent-style-name="Standard">
<style:text-properties fo:font-size="10pt"/></style:style>
''' + conf + '''</office:styles>
<office:automatic-styles><style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21.59cm"
 fo:page-height="27.94cm" fo:margin-top="2.54cm" fo:margin-bottom="2.54cm" fo:margin-left="2.54cm"
 fo:margin-right="2.54cm"/></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>
''' + fill + body + '''
</office:text></office:body></office:document>
''')
    print(path)


def make_kinds(work):
    """A note of two paragraphs holding a tab, a line break and a page-number
    field; a note with a mark of its own; an endnote (not at the page's
    foot)."""
    path = os.path.join(work, "kinds.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write('''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:p>A reference<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation>
<text:note-body><text:p>First<text:tab/>note<text:line-break/>on page <text:page-number>1</text:page-number>.</text:p>
<text:p>Its second paragraph.</text:p></text:note-body></text:note> and another<text:note text:id="n2"
 text:note-class="footnote"><text:note-citation text:label="*">*</text:note-citation><text:note-body>
<text:p>Marked note.</text:p></text:note-body></text:note> and an endnote<text:note text:id="n3"
 text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>Endnote.</text:p>
</text:note-body></text:note>.</text:p>
</office:text></office:body></office:document>
''')
    print(path)


# The formatted notes' words; those whose left edge LibreOffice's PDF
# decides (each begins a run of its own formatting or a line; "1" and "2"
# the notes' numbers) and those whose line's place it decides.
STYLED = "alpha bravo charlie delta echo tail foxtrot golf india juliet kilo".split()
STYLED_X = ["1", "bravo", "charlie", "delta", "echo", "2", "india", "juliet"]
STYLED_Y = ["echo", "foxtrot", "india"]


def make_styled(work):
    """Notes whose own formatting decides where their words stand: bold,
    italic, 14-point and underlined red runs in one line, a centred
    paragraph, a right-aligned paragraph with space above it holding a run
    in another face."""
    path = os.path.join(work, "styled.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write('''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
<style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/></office:font-face-decls>
<office:styles>
<style:style style:name="Standard" style:family="paragraph"><style:paragraph-properties fo:margin-top="0cm"
 fo:margin-bottom="0.2cm"/><style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/></style:style>
<style:style style:name="Footnote" style:family="paragraph" style:parent-style-name="Standard">
<style:paragraph-properties fo:margin-bottom="0cm"/><style:text-properties fo:font-size="10pt"/></style:style>
</office:styles>
<office:automatic-styles>
<style:style style:name="P1" style:family="paragraph" style:parent-style-name="Footnote">
<style:paragraph-properties fo:text-align="center"/></style:style>
<style:style style:name="P2" style:family="paragraph" style:parent-style-name="Footnote">
<style:paragraph-properties fo:text-align="end" fo:margin-top="0.3cm"/></style:style>
<style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
<style:style style:name="T3" style:family="text"><style:text-properties fo:font-size="14pt"/></style:style>
<style:style style:name="T4" style:family="text"><style:text-properties fo:color="#c00000"
 style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/>
</style:style>
<style:style style:name="T5" style:family="text"><style:text-properties style:font-name="Liberation Sans"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21.59cm"
 fo:page-height="27.94cm" fo:margin-top="2.54cm" fo:margin-bottom="2.54cm" fo:margin-left="2.54cm"
 fo:margin-right="2.54cm"/></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>
<text:p text:style-name="Standard">The first reference<text:note text:id="s1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p text:style-name="Footnote">alpha <text:span text:style-name="T1">bravo bravo bravo </text:span><text:span text:style-name="T2">charlie charlie </text:span><text:span text:style-name="T3">delta delta </text:span><text:span text:style-name="T4">echo</text:span> tail</text:p></text:note-body></text:note> and the second<text:note text:id="s2" text:note-class="footnote"><text:note-citation>2</text:note-citation><text:note-body><text:p text:style-name="P1">foxtrot golf</text:p><text:p text:style-name="P2">india <text:span text:style-name="T5">juliet juliet</text:span> kilo</text:p></text:note-body></text:note> stand here.</text:p>
</office:text></office:body></office:document>
''')
    print(path)


def styled(zelvane, path, pdf, out_dir):
    """For the formatted notes: 'WORD dx=D' for each word of STYLED_X, how
    far ours begins from LibreOffice's, and 'WORD dy=D' for each of
    STYLED_Y, how far its line stands below bravo's in ours less in
    LibreOffice's (our baseline against the bottom of its word box, words of
    one size), points; 'WORD missing' where either has none."""
    ours_x, ours_y = {}, {}
    for x, y, t in drawn(zelvane, path, out_dir):
        words = t.split()
        if y < 300 or not words:
            continue
        if words[0].isdigit():
            ours_x[words[0]] = x
        elif not t[0].isspace() and words[0] not in ours_x:
            ours_x[words[0]] = x
        for w in words:
            ours_y.setdefault(w, y)
    html = os.path.join(out_dir, "styled.html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
    theirs_x, theirs_y = {}, {}
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>',
                         open(html, encoding="utf-8").read()):
        x, y, word = float(m.group(1)), float(m.group(2)), m.group(3)
        if y < 300:
            continue
        # A .doc's number stands on the line, its text straight after it.
        glued = re.match(r"^(\d)(\D+)$", word)
        if glued:
            theirs_x[glued.group(1)] = x
            theirs_y.setdefault(glued.group(2), y)
        elif word.isdigit():
            theirs_x[word] = x
        else:
            theirs_x.setdefault(word, x)
            theirs_y.setdefault(word, y)
    for word in STYLED_X:
        if word in ours_x and word in theirs_x:
            print("%s dx=%.1f" % (word, ours_x[word] - theirs_x[word]))
        else:
            print("%s missing" % word)
    for word in STYLED_Y:
        if all(word in d and "bravo" in d for d in (ours_y, theirs_y)):
            print("%s dy=%.1f" % (word, (ours_y[word] - ours_y["bravo"]) - (theirs_y[word] - theirs_y["bravo"])))
        else:
            print("%s missing" % word)


def drawn(zelvane, path, out_dir):
    """The first page's texts as doc-render draws them: [(x, baseline, text)]."""
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    texts = []
    for line in out.splitlines():
        m = re.match(r'text 1 (-?\d+) (-?\d+) "(.*)"$', line)
        if m:
            texts.append((int(m.group(1)), int(m.group(2)), m.group(3)))
    return texts


def foot(zelvane, path, out_dir):
    """The lines drawn on the first page below its top third, a text drawn
    further on the same line (a raised number's text) joined to it."""
    lines = []
    for x, y, t in drawn(zelvane, path, out_dir):
        if y <= 264:
            continue
        if lines and x > lines[-1][0] and 0 <= y - lines[-1][1] <= 6:
            lines[-1][2] += t
        else:
            lines.append([x, y, t])
    # A tab is drawn as the room it takes: each run of blanks counts as one
    # space.
    for line in lines:
        print(" ".join(line[2].split()))


def numbers(zelvane, path, out_dir):
    """Each note number drawn at the left of the page's foot (a text of
    digits at the page's left edge of text, below its top third): how far the text after it begins from it
    and how far its baseline stands above the text's, in points."""
    texts = [d for d in drawn(zelvane, path, out_dir) if d[2].strip()]
    left = min(x for x, _, _ in texts)
    for (x, y, t), (x1, y1, t1) in zip(texts, texts[1:]):
        if y > 264 and x == left and t.isdigit() and x1 > x and 0 <= y1 - y <= 6:
            print("%s after=%d raised=%d" % (t, x1 - x, y1 - y))


def marks(zelvane, path, out_dir, pdf=None):
    """Prints 'page N refs=... notes=...' for each page doc-render draws:
    the note numbers drawn in the text (right of the left margin) and at the
    foot (at the margin); with pdf, 'lo page N notes=...' for each page of
    LibreOffice's PDF, the numbers its note lines begin with."""
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    pages = {}
    for line in out.splitlines():
        m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(\w+)"$', line)
        if m and (m.group(4).isdigit() or re.fullmatch("[ivxlc]+|[a-z]", m.group(4))):
            kind = "refs" if int(m.group(2)) > 80 else "notes"
            pages.setdefault(int(m.group(1)), {"refs": [], "notes": []})[kind].append(m.group(4))
    for n in sorted(pages):
        print("page %d refs=%s notes=%s" % (n, " ".join(pages[n]["refs"]), " ".join(pages[n]["notes"])))
    if pdf:
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
        for n, page in enumerate(text.split("\f")[:-1], 1):
            print("lo page %d notes=%s" % (n, " ".join(re.findall(r"^ *(\d+)\s*[a-z]", page, re.M))))


def is_note(words):
    return any(w in NOTE or w in ENDNOTE for w in words)


def is_mark(word):
    """A note's number drawn on its own: digits or lower roman numerals."""
    return re.fullmatch(r"[0-9]+|[ivxlc]+", word) is not None


def shape(lines):
    """(main lines, note line offsets from the last main line) per page, from
    each page's [(baseline, words)]; on a page of notes alone (endnotes) the
    offsets are from the page's top."""
    pages = []
    for page in lines:
        body = [y for y, words in page if not is_note(words)]
        notes = [y for y, words in page if is_note(words)]
        last = max(body) if body else 0
        pages.append((len(body), [round(y - last, 1) for y in notes]))
    return pages


def lo_pages(pdf, work):
    html = os.path.join(work, os.path.basename(os.path.dirname(pdf)) + "-" + os.path.basename(pdf) + ".html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
    pages = []
    for page in open(html, encoding="utf-8").read().split("<page")[1:]:
        lines = []
        for m in re.finditer(r'<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>', page):
            top, bottom, word = float(m.group(1)), float(m.group(2)), m.group(3)
            # A raised reference mark is smaller than any line's text.
            if bottom - top < 10 or word.isdigit():
                continue
            # pdftotext's box is 1.3 times the font's size high, from its
            # ascent (0.891 of the size in the Liberation faces) above the
            # baseline: the baseline, as doc-render gives a line's y.
            y = round(top + 0.891 * (bottom - top) / 1.3, 1)
            for line in lines:
                if abs(line[0] - y) < 2:
                    line[1].append(word)
                    break
            else:
                lines.append((y, [word]))
        pages.append(sorted(lines))
    return pages


def our_pages(zelvane, path, out_dir):
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    pages = {}
    for line in out.splitlines():
        m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(.*)"$', line)
        if not m:
            continue
        words = m.group(4).split()
        if not words or all(is_mark(w) for w in words):
            continue
        page = pages.setdefault(int(m.group(1)), {})
        page.setdefault(int(m.group(3)), []).extend(words)
    return [sorted(pages[n].items()) for n in sorted(pages)]


def check(zelvane, work, names=("notes",)):
    for name, kind in ((n, k) for n in names for k in ("doc", "docx")):
        path = os.path.join(work, name + "." + kind)
        ours = shape(our_pages(zelvane, path, os.path.join(work, name + "-" + kind + "-pages")))
        theirs = shape(lo_pages(os.path.join(work, "lo-" + kind, name + ".pdf"), work))
        body = len(ours) == len(theirs) and all(a[0] == b[0] for a, b in zip(ours, theirs))
        notes = len(ours) == len(theirs) and any(b[1] for b in theirs) and all(
            len(a[1]) == len(b[1]) and (not a[1] or abs(a[1][0] - b[1][0]) <= 2) and
            all(abs((x1 - x0) - (y1 - y0)) <= 1 for x0, x1, y0, y1 in zip(a[1], a[1][1:], b[1], b[1][1:]))
            for a, b in zip(ours, theirs))
        print("%s.%s pages=%d body=%s notes=%s ours=%s libreoffice=%s" %
              (name, kind, len(ours), "same" if body else "differ", "same" if notes else "differ", ours, theirs))


def column_lines(items, middle):
    """[(x, baseline, words)] of a page split into its two columns at x
    middle: per column (main lines, [(note line baseline, words)]), a line
    of notes told by its words, the notes' numbers left out."""
    out = []
    for left in (True, False):
        lines = {}
        for x, y, words in items:
            if (x < middle) == left:
                for line_y in lines:
                    if abs(line_y - y) < 2:
                        y = line_y
                        break
                lines.setdefault(y, []).extend(words)
        body = [y for y, words in lines.items() if not is_note(words)]
        notes = [(y, " ".join(w for w in (re.sub(r"^[0-9]+", "", w) for w in words) if w))
                 for y, words in sorted(lines.items()) if is_note(words)]
        out.append((len(body), notes))
    return out


def columns(zelvane, work, name="columns", middle=306):
    """Per page and column (split at x middle): as many main lines as
    LibreOffice's, the same note lines (the same words: the notes laid out
    at the column's width, under their own column) each within 2 points of
    its baseline."""
    for kind in ("doc", "docx"):
        path = os.path.join(work, name + "." + kind)
        out = subprocess.run([zelvane, "doc-render", path, os.path.join(work, name + "-" + kind), "--text"],
                             capture_output=True, text=True, check=True).stdout
        pages = {}
        for line in out.splitlines():
            m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(.*)"$', line)
            if m and m.group(4).split() and not all(is_mark(w) for w in m.group(4).split()):
                pages.setdefault(int(m.group(1)), []).append((int(m.group(2)), int(m.group(3)), m.group(4).split()))
        ours = [column_lines(pages[n], middle) for n in sorted(pages)]
        pdf = os.path.join(work, "lo-" + kind, name + ".pdf")
        html = os.path.join(work, name + "-" + kind + ".html")
        subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
        theirs = []
        for page in open(html, encoding="utf-8").read().split("<page")[1:]:
            items = []
            for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>',
                                 page):
                x, top, bottom, word = float(m.group(1)), float(m.group(2)), float(m.group(3)), m.group(4)
                if bottom - top < 10 or word.isdigit():
                    continue
                items.append((x, round(top + 0.891 * (bottom - top) / 1.3, 1), [word]))
            theirs.append(column_lines(items, middle))
        same = len(ours) == len(theirs) and all(
            a[0] == b[0] and len(a[1]) == len(b[1]) and
            all(p[1] == q[1] and abs(p[0] - q[0]) <= 2 for p, q in zip(a[1], b[1]))
            for ours_page, their_page in zip(ours, theirs) for a, b in zip(ours_page, their_page))
        print("%s.%s pages=%d %s ours=%s libreoffice=%s" %
              (name, kind, len(ours), "same" if same else "differ", ours, theirs))


def same_part(source, saved, member="word/footnotes.xml"):
    with zipfile.ZipFile(source) as a, zipfile.ZipFile(saved) as b:
        print("%s %s" % (member, "same" if a.read(member) == b.read(member) else "differs"))


def main():
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
        make_endnotes(os.path.abspath(sys.argv[2]))
        make_kinds(os.path.abspath(sys.argv[2]))
        make_styled(os.path.abspath(sys.argv[2]))
        make_widow(os.path.abspath(sys.argv[2]))
        make_widow(os.path.abspath(sys.argv[2]), True)
        make_columns(os.path.abspath(sys.argv[2]))
        # A note longer than its column's foot holds: the rest at the next
        # column's foot.
        make_columns(os.path.abspath(sys.argv[2]), {1: 700}, "longcolumns")
        make_section_columns(os.path.abspath(sys.argv[2]))
        # A note longer than a page: its first lines at the foot of its
        # reference's page, the rest at the next page's.
        make(os.path.abspath(sys.argv[2]), {2: 1500}, "long")
        # Notes with space below each: the page's last note ends at the
        # foot without it.
        make(os.path.abspath(sys.argv[2]), None, "spaced", "0.2cm")
    elif sys.argv[1] == "foot":
        foot(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "marks":
        marks(*sys.argv[2:6])
    elif sys.argv[1] == "numbers":
        numbers(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "styled":
        styled(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    elif sys.argv[1] == "same-part":
        same_part(*sys.argv[2:5])
    elif sys.argv[1] == "columns":
        columns(sys.argv[2], os.path.abspath(sys.argv[3]))
        columns(sys.argv[2], os.path.abspath(sys.argv[3]), "longcolumns")
        # The band of columns: its notes across the page, at the page's width.
        columns(sys.argv[2], os.path.abspath(sys.argv[3]), "sectioncolumns", 10 ** 6)
    elif sys.argv[1] == "endnotes":
        check(sys.argv[2], os.path.abspath(sys.argv[3]), ("endnotes", "endpages", "endfooter"))
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]), sys.argv[4:] or ("notes",))


if __name__ == "__main__":
    main()
