#!/usr/bin/python3
"""Fixtures of the text conversion tests.

  make_text_decks.py fodp OUT.fodp
      writes the flat presentation text.fodp (16:9): a master with title
      and outline styles (sizes and colours per level); slide 1 a title
      and an outline placeholder with a list on five levels and notes; slide 2 a
      title and text boxes of mixed run formatting (bold, italic,
      underline, sizes, colours) and paragraph alignments; slide 3 lists
      with character bullets, a bullet of a symbol font and a numbered
      list; slide 4 a slide-number field and a date field amid text;
      slide 5 a text box that shrinks its text to fit and a text box of
      vertical text.
  make_text_decks.py convert FODP OUTDIR
      converts the .fodp with LibreOffice to .pptx and to .ppt through the
      project's runner (tools/testsupport/zvtools.py) and prints the paths.
  make_text_decks.py variants DECK.pptx OUTDIR
      writes hand-edited copies of the LibreOffice .pptx (python zipfile)
      and prints one line per copy written:
        text-black.pptx     slide 2's shapes replaced by a text box whose
                            runs, list style, master styles and
                            presentation default text style set no colour
        text-fields.pptx    slide 4's shapes replaced by a text box with a
                            "datetime14" field, a field of type "title"
                            with cached text, a run holding &#13; and a
                            paragraph of 100,000 characters
text.fodp, text.pptx and text.ppt in data/ are the outputs of the first
two commands (the .ppt's LibreOffice thumbnail replaced as data/README
says)."""
import os
import re
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:styles>
  <style:style style:name="Default-title" style:family="presentation"><style:graphic-properties draw:fill="none"
   draw:stroke="none"/><style:text-properties fo:font-size="40pt" fo:color="#1F3864"/></style:style>
  <style:style style:name="Default-outline1" style:family="presentation"><style:graphic-properties draw:fill="none"
   draw:stroke="none"/><style:text-properties fo:font-size="28pt"/></style:style>
  <style:style style:name="Default-outline2" style:family="presentation" style:parent-style-name="Default-outline1">
   <style:text-properties fo:font-size="24pt" fo:color="#385723"/></style:style>
  <style:style style:name="Default-outline3" style:family="presentation" style:parent-style-name="Default-outline2">
   <style:text-properties fo:font-size="20pt" fo:font-style="italic"/></style:style>
  <style:style style:name="Default-outline4" style:family="presentation" style:parent-style-name="Default-outline3">
   <style:text-properties fo:font-size="18pt"/></style:style>
  <style:style style:name="Default-outline5" style:family="presentation" style:parent-style-name="Default-outline4">
   <style:text-properties fo:font-size="16pt"/></style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm"
   fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="15.75cm"
   style:print-orientation="landscape"/></style:page-layout>
  <style:style style:name="box" style:family="graphic"><style:graphic-properties draw:fill="none"
   draw:stroke="none" draw:auto-grow-height="false" fo:min-height="1cm"/></style:style>
  <style:style style:name="shrink" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#DDEBF7" draw:stroke="none" draw:auto-grow-height="false" draw:fit-to-size="false"
   style:shrink-to-fit="true"/></style:style>
  <style:style style:name="vert" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#FFF2CC" draw:stroke="none" draw:auto-grow-height="false"
   style:writing-mode="tb-rl"/></style:style>
  <style:style style:name="Pc" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/>
  </style:style>
  <style:style style:name="Pr" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/>
  </style:style>
  <style:style style:name="Pj" style:family="paragraph"><style:paragraph-properties fo:text-align="justify"/>
  </style:style>
  <style:style style:name="Tb" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="Ti" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="Tu" style:family="text"><style:text-properties style:text-underline-style="solid"
   style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="Tbig" style:family="text"><style:text-properties fo:font-size="32pt"/></style:style>
  <style:style style:name="Tsmall" style:family="text"><style:text-properties fo:font-size="12pt"/></style:style>
  <style:style style:name="Tred" style:family="text"><style:text-properties fo:color="#C00000"/></style:style>
  <style:style style:name="Tblue" style:family="text"><style:text-properties fo:color="#2F5597"
   fo:font-weight="bold" fo:font-style="italic"/></style:style>
  <style:style style:name="Tserif" style:family="text"><style:text-properties style:font-name="DejaVu Serif"
   fo:font-family="'DejaVu Serif'" fo:font-size="20pt"/></style:style>
  <text:list-style style:name="Lchar">
   <text:list-level-style-bullet text:level="1" text:bullet-char="&#x2013;">
    <style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.6cm"/>
    <style:text-properties fo:font-family="DejaVu Sans"/></text:list-level-style-bullet>
   <text:list-level-style-bullet text:level="2" text:bullet-char="&#x25BA;">
    <style:list-level-properties text:space-before="1.6cm" text:min-label-width="0.6cm"/>
    <style:text-properties fo:font-family="DejaVu Sans" fo:color="#C00000"/></text:list-level-style-bullet>
  </text:list-style>
  <text:list-style style:name="Lsym">
   <text:list-level-style-bullet text:level="1" text:bullet-char="&#xE00C;">
    <style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.6cm"/>
    <style:text-properties fo:font-family="OpenSymbol" style:font-charset="x-symbol"/>
   </text:list-level-style-bullet>
  </text:list-style>
  <text:list-style style:name="Lnum">
   <text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix=".">
    <style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.8cm"/>
   </text:list-level-style-number>
  </text:list-style>
  <number:date-style style:name="D1"><number:day number:style="long"/><number:text>.</number:text>
   <number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/>
  </number:date-style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1">
   <draw:frame presentation:style-name="Default-title" presentation:class="title" presentation:placeholder="true"
    svg:x="1.3cm" svg:y="0.6cm" svg:width="25.2cm" svg:height="2.6cm"><draw:text-box/></draw:frame>
   <draw:frame presentation:style-name="Default-outline1" presentation:class="outline" presentation:placeholder="true"
    svg:x="1.3cm" svg:y="3.7cm" svg:width="25.2cm" svg:height="10cm"><draw:text-box/></draw:frame>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:presentation>
'''

TAIL = '''  </office:presentation>
 </office:body>
</office:document>
'''


def frame(attrs, x, y, w, h, content):
    return ('    <draw:frame %s svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm">\n'
            '     <draw:text-box>%s</draw:text-box>\n'
            '    </draw:frame>\n' % (attrs, x, y, w, h, content))


def title(text):
    return frame('presentation:style-name="Default-title" presentation:class="title"', 1.3, 0.8, 22.8, 2.8,
                 '<text:p>%s</text:p>' % text)


def five_levels():
    words = ['First level', 'Second level', 'Third level', 'Fourth level', 'Fifth level']
    out = ''
    for word in reversed(words):
        inner = out
        out = '<text:list><text:list-item><text:p>%s</text:p>%s</text:list-item></text:list>' % (word, inner)
    return out + '<text:list><text:list-item><text:p>Back at the first</text:p></text:list-item></text:list>'


def mixed():
    first = ('<text:p>Plain <text:span text:style-name="Tb">bold</text:span> '
             '<text:span text:style-name="Ti">italic</text:span> '
             '<text:span text:style-name="Tu">underlined</text:span> '
             '<text:span text:style-name="Tred">red</text:span></text:p>')
    second = ('<text:p text:style-name="Pc"><text:span text:style-name="Tbig">Big</text:span> and '
              '<text:span text:style-name="Tsmall">small</text:span> centred</text:p>')
    third = ('<text:p text:style-name="Pr"><text:span text:style-name="Tblue">Blue bold italic</text:span>'
             ' on the right</text:p>')
    fourth = ('<text:p text:style-name="Pj"><text:span text:style-name="Tserif">A serif line that is long '
              'enough to wrap and be justified across the width of its box.</text:span></text:p>')
    return (frame('draw:style-name="box"', 1.3, 4, 22.8, 6, first + second + third) +
            frame('draw:style-name="box"', 1.3, 11, 22.8, 4, fourth))


def bullets():
    chars = ('<text:list text:style-name="Lchar"><text:list-item><text:p>Dash bullet</text:p>'
             '<text:list><text:list-item><text:p>Red pointer bullet</text:p></text:list-item></text:list>'
             '</text:list-item><text:list-item><text:p>Dash again</text:p></text:list-item></text:list>')
    symbol = ('<text:list text:style-name="Lsym"><text:list-item><text:p>Symbol font bullet</text:p>'
              '</text:list-item></text:list>')
    numbered = ('<text:list text:style-name="Lnum"><text:list-item><text:p>One</text:p></text:list-item>'
                '<text:list-item><text:p>Two</text:p></text:list-item>'
                '<text:list-item><text:p>Three</text:p></text:list-item></text:list>')
    return (frame('draw:style-name="box"', 1.3, 4, 11, 5, chars) +
            frame('draw:style-name="box"', 13, 4, 11, 2, symbol) +
            frame('draw:style-name="box"', 1.3, 10, 11, 5, numbered))


def fields():
    return frame('draw:style-name="box"', 1.3, 4, 22.8, 4,
                 '<text:p>Slide <text:page-number>4</text:page-number> of the deck</text:p>'
                 '<text:p>Dated <text:date style:data-style-name="D1" text:date-value="2026-12-18">18.12.2026'
                 '</text:date> here</text:p>')


def fitting():
    long_text = ' '.join(['Shrinking text fills its box.'] * 12)
    return (frame('draw:style-name="shrink"', 1.3, 4, 10, 4, '<text:p>%s</text:p>' % long_text) +
            frame('draw:style-name="vert"', 14, 4, 3, 10, '<text:p>Vertical words</text:p>'))


def notes(text):
    return ('    <presentation:notes draw:style-name="dp2">\n'
            '     <draw:frame presentation:class="notes" svg:x="2cm" svg:y="14cm" svg:width="17cm" svg:height="10cm">'
            '<draw:text-box><text:p>%s</text:p></draw:text-box></draw:frame>\n'
            '    </presentation:notes>\n' % text)


def fodp(path):
    pages = [
        ('AL1T1', title('Text conversion') +
         frame('presentation:style-name="Default-outline1" presentation:class="outline"', 1.3, 4, 22.8, 11,
               five_levels()) + notes('Notes of the first slide')),
        ('AL2T19', title('Mixed runs') + mixed()),
        ('AL3T19', title('Bullets') + bullets()),
        ('AL4T19', title('Fields') + fields()),
        ('AL5T19', title('Autofit and vertical') + fitting()),
    ]
    body = ''
    for n, (layout, content) in enumerate(pages, 1):
        body += ('   <draw:page draw:name="page%d" draw:master-page-name="Default" '
                 'presentation:presentation-page-layout-name="%s">\n' % (n, layout))
        body += content + '   </draw:page>\n'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(HEAD + body + TAIL)


def convert(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    for kind in ('pptx', 'ppt'):
        print(zvtools.convert(os.path.abspath(source), kind, os.path.abspath(outdir)))


def rewrite(source, target, edit):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            zout.writestr(info.filename, edit(info.filename, zin.read(info.filename)))


def text_box(ident, paragraphs, lst_style='<a:lstStyle/>'):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="box%d"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="3000000"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>'
            '<p:txBody><a:bodyPr wrap="square"/>%s%s</p:txBody></p:sp>' % (ident, ident, lst_style, paragraphs))


def slide_with(text, shapes):
    """The slide's shape tree keeps its group properties; its shapes are replaced."""
    head = re.search(r'^.*?<p:grpSpPr>.*?</p:grpSpPr>|^.*?<p:grpSpPr/>', text, re.S).group(0)
    tail = text[text.rindex('</p:spTree>'):]
    return head + ''.join(shapes) + tail


def without_colours(xml):
    """Every fill of character properties dropped (defRPr, rPr, endParaRPr)."""
    def strip(match):
        return re.sub(r'<a:solidFill>.*?</a:solidFill>', '', match.group(0), flags=re.S)
    return re.sub(r'<a:(defRPr|rPr|endParaRPr)\b[^>]*?(/>|>.*?</a:\1>)', strip, xml, flags=re.S)


def variants(deck, outdir):
    written = []

    def black(member, data):
        if member == 'ppt/slides/slide2.xml':
            return slide_with(data.decode('utf-8'), [text_box(
                10, '<a:p><a:r><a:rPr lang="en-GB" sz="2800"/><a:t>No colour anywhere</a:t></a:r></a:p>')]
            ).encode('utf-8')
        if member == 'ppt/presentation.xml' or re.match(r'ppt/slide(Master|Layout)s/slide(Master|Layout)\d+\.xml$',
                                                        member):
            return without_colours(data.decode('utf-8')).encode('utf-8')
        return data
    rewrite(deck, os.path.join(outdir, 'text-black.pptx'), black)
    written.append('text-black.pptx')

    def fields_of(member, data):
        if member == 'ppt/slides/slide4.xml':
            paragraphs = (
                '<a:p><a:r><a:t>Date </a:t></a:r><a:fld id="{1D0C2C6B-0C0C-4C0C-8C0C-0C0C0C0C0C01}" '
                'type="datetime14"><a:t>18/12/2026</a:t></a:fld><a:r><a:t> end</a:t></a:r></a:p>'
                '<a:p><a:fld id="{1D0C2C6B-0C0C-4C0C-8C0C-0C0C0C0C0C02}" type="title"><a:t>Cached title</a:t>'
                '</a:fld></a:p>'
                '<a:p><a:r><a:t>before&#13;after</a:t></a:r></a:p>'
                '<a:p><a:r><a:t>%s</a:t></a:r></a:p>' % ('abcdefghij' * 10000))
            return slide_with(data.decode('utf-8'), [text_box(10, paragraphs)]).encode('utf-8')
        return data
    rewrite(deck, os.path.join(outdir, 'text-fields.pptx'), fields_of)
    written.append('text-fields.pptx')
    for name in written:
        print(name)


def main(argv):
    if len(argv) == 3 and argv[1] == 'fodp':
        fodp(argv[2])
    elif len(argv) == 4 and argv[1] == 'convert':
        convert(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == 'variants':
        variants(argv[2], argv[3])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
