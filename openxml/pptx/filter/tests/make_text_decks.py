#!/usr/bin/python3
"""Fixtures of the text body tests.

  make_text_decks.py fodp OUT.fodp
      writes the flat presentation text.fodp: slide 1 a title and a bulleted
      list on three levels with a line break; slide 2 a title and a
      numbered list, runs in bold, italic, underlined, struck, superscript,
      sized, coloured and in other fonts, slide-number, date and time
      fields; slide 3 text boxes with insets, anchored at the bottom and the
      middle, vertical text, two columns, shrink-on-overflow and
      grow-with-text, and notes.
  make_text_decks.py pptx FODP OUTDIR
      converts the .fodp to .pptx with LibreOffice through the project's
      runner (tools/testsupport/zvtools.py) and prints the path written.
  make_text_decks.py variants DECK.pptx OUTDIR
      writes copies of a deck whose first slide's first text body is
      replaced (python3-lxml), and prints one line per copy written:
        text-no-body-pr.pptx  a txBody without bodyPr (refused, 1003)
        text-run-no-t.pptx    an r without t (refused, 1003)
        text-fld-no-id.pptx   a fld without id (refused, 1003)
        text-num-col.pptx     numCol="17" (refused, 1004)
        text-entities.pptx    a text split by entity references, two t in
                              one run, a field without text, two bodyPr
                              accumulating, autofit children in turn
        text-level.pptx       lvl="9" (refused, 1004)
        text-size.pptx        sz="99" (refused, 1004)
        text-bullets.pptx     a buChar with an empty char, an auto-numbered
                              bullet with its start, bullet font, colour
                              and size, spacings, a list style on three
                              levels (one given twice); the presentation
                              part gains a defaultTextStyle, the master
                              text styles and the notes master a notes
                              style

text.fodp and text.pptx in data/ are the outputs of the first two commands."""
import os
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'

FODP = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1">
   <style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm"
    fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="15.75cm" style:print-orientation="landscape"/>
  </style:page-layout>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:text-underline-style="solid"
   style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="T4" style:family="text"><style:text-properties
   style:text-line-through-style="solid"/></style:style>
  <style:style style:name="T5" style:family="text"><style:text-properties style:text-position="super 58%"/>
  </style:style>
  <style:style style:name="T6" style:family="text"><style:text-properties fo:font-size="28pt"
   fo:color="#C00000"/></style:style>
  <style:style style:name="T7" style:family="text"><style:text-properties fo:font-family="'DejaVu Serif'"/>
  </style:style>
  <style:style style:name="gr1" style:family="graphic">
   <style:graphic-properties draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000"
    fo:padding-top="0.5cm" fo:padding-bottom="0.3cm" fo:padding-left="0.8cm" fo:padding-right="0.2cm"
    draw:textarea-vertical-align="bottom" draw:auto-grow-height="false"/>
  </style:style>
  <style:style style:name="gr2" style:family="graphic">
   <style:graphic-properties draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000"
    draw:textarea-vertical-align="middle" draw:auto-grow-height="true"/>
  </style:style>
  <style:style style:name="gr3" style:family="graphic">
   <style:graphic-properties draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000"
    draw:fit-to-size="shrink-to-fit" draw:auto-grow-height="false" fo:column-count="2" fo:column-gap="0.5cm"/>
  </style:style>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties style:writing-mode="tb-rl"/>
  </style:style>
  <style:style style:name="gr4" style:family="graphic">
   <style:graphic-properties draw:fill="none" draw:stroke="solid" svg:stroke-color="#000000"
    draw:auto-grow-height="false"/>
   <style:paragraph-properties style:writing-mode="tb-rl"/>
  </style:style>
  <text:list-style style:name="L2">
   <text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix="."/>
   <text:list-level-style-number text:level="2" style:num-format="a" style:num-suffix=")"/>
  </text:list-style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="bullets" draw:master-page-name="Default" presentation:presentation-page-layout-name="AL1T1">
    <draw:frame presentation:class="title" svg:x="1cm" svg:y="0.5cm" svg:width="26cm" svg:height="2.5cm">
     <draw:text-box><text:p>Bulleted list</text:p></draw:text-box>
    </draw:frame>
    <draw:frame presentation:class="outline" svg:x="1cm" svg:y="3.5cm" svg:width="26cm" svg:height="11cm">
     <draw:text-box>
      <text:list><text:list-item><text:p>First level<text:line-break/>with a line break</text:p>
       <text:list><text:list-item><text:p>Second level</text:p>
        <text:list><text:list-item><text:p>Third level &amp; more &lt;text&gt;</text:p></text:list-item></text:list>
       </text:list-item></text:list>
      </text:list-item>
      <text:list-item><text:p>Back on the first</text:p></text:list-item></text:list>
     </draw:text-box>
    </draw:frame>
   </draw:page>
   <draw:page draw:name="runs" draw:master-page-name="Default" presentation:presentation-page-layout-name="AL1T1">
    <draw:frame presentation:class="title" svg:x="1cm" svg:y="0.5cm" svg:width="26cm" svg:height="2.5cm">
     <draw:text-box><text:p>Numbers and runs</text:p></draw:text-box>
    </draw:frame>
    <draw:frame presentation:class="outline" svg:x="1cm" svg:y="3.5cm" svg:width="26cm" svg:height="11cm">
     <draw:text-box>
      <text:list text:style-name="L2"><text:list-item><text:p>Plain <text:span text:style-name="T1">bold</text:span>
       <text:span text:style-name="T2">italic</text:span> <text:span text:style-name="T3">underlined</text:span>
       <text:span text:style-name="T4">struck</text:span> x<text:span text:style-name="T5">2</text:span>
       <text:span text:style-name="T6">big red</text:span> <text:span text:style-name="T7">serif</text:span></text:p>
       <text:list><text:list-item><text:p>Slide <text:page-number>2</text:page-number> of the deck</text:p>
       </text:list-item><text:list-item><text:p>Dated <text:date>17/12/2026</text:date> at
       <text:time>10:00</text:time></text:p></text:list-item></text:list>
      </text:list-item></text:list>
     </draw:text-box>
    </draw:frame>
   </draw:page>
   <draw:page draw:name="boxes" draw:master-page-name="Default" presentation:presentation-page-layout-name="AL1T19">
    <draw:frame draw:style-name="gr1" svg:x="1cm" svg:y="1cm" svg:width="8cm" svg:height="4cm">
     <draw:text-box><text:p>Insets, anchored at the bottom</text:p></draw:text-box>
    </draw:frame>
    <draw:frame draw:style-name="gr2" svg:x="10cm" svg:y="1cm" svg:width="8cm" svg:height="4cm">
     <draw:text-box><text:p>Centred, growing with its text</text:p><text:p/></draw:text-box>
    </draw:frame>
    <draw:frame draw:style-name="gr3" svg:x="19cm" svg:y="1cm" svg:width="8cm" svg:height="2cm">
     <draw:text-box><text:p>Two columns that shrink their text when it overflows the box, which it does here
      because there is a great deal of it for so small a box.</text:p></draw:text-box>
    </draw:frame>
    <draw:frame draw:style-name="gr4" svg:x="1cm" svg:y="7cm" svg:width="3cm" svg:height="7cm">
     <draw:text-box><text:p text:style-name="P1">Vertical text</text:p></draw:text-box>
    </draw:frame>
    <presentation:notes>
     <draw:frame presentation:class="notes" svg:x="2cm" svg:y="14cm" svg:width="17cm" svg:height="10cm">
      <draw:text-box><text:p>Notes of the third slide</text:p></draw:text-box>
     </draw:frame>
    </presentation:notes>
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
'''

VARIANTS = {
    'text-no-body-pr': '<a:p><a:r><a:t>x</a:t></a:r></a:p>',
    'text-run-no-t': '<a:bodyPr/><a:p><a:r><a:rPr lang="en-GB"/></a:r></a:p>',
    'text-fld-no-id': '<a:bodyPr/><a:p><a:fld type="slidenum"><a:t>1</a:t></a:fld></a:p>',
    'text-num-col': '<a:bodyPr numCol="17"/><a:p/>',
    'text-entities': '<a:bodyPr lIns="-5" anchor="b"><a:spAutoFit/></a:bodyPr><a:bodyPr anchor="ctr" wrap="none" '
                     'vert="eaVert" rtlCol="1"><a:normAutofit fontScale="62500" lnSpcReduction="20000"/></a:bodyPr>'
                     '<a:lstStyle/><a:p><a:pPr lvl="1"/><a:r><a:t>A &amp; B &lt;C&gt; &#8364;&#x20AC; '
                     '"q"</a:t></a:r><a:br/><a:fld id="{1}" type="datetime1"/><a:r><a:t>  two\tspaces </a:t>'
                     '<a:t>last t</a:t></a:r><a:endParaRPr/></a:p><a:p/>',
    'text-level': '<a:bodyPr/><a:p><a:pPr lvl="9"/><a:r><a:t>x</a:t></a:r></a:p>',
    'text-size': '<a:bodyPr/><a:p><a:r><a:rPr sz="99"/><a:t>x</a:t></a:r></a:p>',
    'text-bullets': '<a:bodyPr/><a:lstStyle><a:defPPr algn="ctr"/><a:lvl1pPr marL="342900" indent="-342900">'
                    '<a:buFont typeface="Arial" charset="0"/><a:buChar char="&#8226;"/></a:lvl1pPr>'
                    '<a:lvl2pPr lvl="1"><a:buAutoNum type="romanLcPeriod"/></a:lvl2pPr>'
                    '<a:lvl1pPr marL="360000"><a:spcBef><a:spcPct val="20000"/></a:spcBef></a:lvl1pPr>'
                    '</a:lstStyle><a:p><a:pPr lvl="8" algn="thaiDist" fontAlgn="b"><a:lnSpc><a:spcPts val="1800"/>'
                    '</a:lnSpc><a:buClr><a:srgbClr val="C00000"/></a:buClr><a:buSzPct val="75000"/>'
                    '<a:buChar char=""/></a:pPr><a:r><a:t>empty bullet</a:t></a:r></a:p><a:p><a:pPr>'
                    '<a:buClrTx/><a:buSzTx/><a:buFontTx/><a:buAutoNum type="arabicParenR" startAt="4"/>'
                    '<a:defRPr sz="1400"/></a:pPr><a:r><a:t>fourth</a:t></a:r></a:p>',
}

DEFAULT_TEXT_STYLE = ('<p:defaultTextStyle xmlns:p="%s" xmlns:a="%s"><a:defPPr><a:defRPr lang="de-DE"/></a:defPPr>'
                      '<a:lvl1pPr marL="0" algn="l" defTabSz="914400" rtl="0" eaLnBrk="1" latinLnBrk="0" '
                      'hangingPunct="1"><a:defRPr sz="1800" kern="1200"><a:solidFill><a:schemeClr val="tx1"/>'
                      '</a:solidFill><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr>'
                      '<a:lvl9pPr marL="3657600"/></p:defaultTextStyle>')
ADDED_STYLES = {
    'ppt/presentation.xml': DEFAULT_TEXT_STYLE,
    'ppt/slideMasters/slideMaster1.xml':
        '<p:txStyles xmlns:p="%s" xmlns:a="%s"><p:titleStyle><a:lvl1pPr algn="ctr"><a:buNone/></a:lvl1pPr>'
        '</p:titleStyle><p:bodyStyle><a:lvl1pPr marL="342900" indent="-342900"><a:spcBef><a:spcPct val="20000"/>'
        '</a:spcBef><a:buFont typeface="Arial"/><a:buChar char="&#8211;"/></a:lvl1pPr><a:lvl2pPr lvl="1">'
        '<a:buAutoNum type="alphaUcParenBoth" startAt="3"/></a:lvl2pPr></p:bodyStyle><p:otherStyle/></p:txStyles>',
    'ppt/notesMasters/notesMaster1.xml':
        '<p:notesStyle xmlns:p="%s" xmlns:a="%s"><a:lvl1pPr marR="0" fontAlgn="t"><a:lnSpc><a:spcPct val="90000"/>'
        '</a:lnSpc></a:lvl1pPr></p:notesStyle>',
}


def fodp(path):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(FODP)


def pptx(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    print(zvtools.convert(source, 'pptx', outdir))


def variants(deck, outdir):
    from lxml import etree

    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    slide = 'ppt/slides/slide1.xml'
    for name, content in VARIANTS.items():
        out = os.path.join(outdir, name + '.pptx')
        with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
            for info, data in members:
                if info.filename == slide:
                    root = etree.fromstring(data)
                    body = root.find('.//{%s}txBody' % P)
                    for child in list(body):
                        body.remove(child)
                    new = etree.fromstring('<p:txBody xmlns:p="%s" xmlns:a="%s">%s</p:txBody>' % (P, A, content))
                    body.extend(list(new))
                    data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
                elif info.filename in ADDED_STYLES and name == 'text-bullets':
                    root = etree.fromstring(data)
                    style = etree.fromstring(ADDED_STYLES[info.filename] % (P, A))
                    later = [c for c in root if etree.QName(c).localname in ('modifyVerifier', 'extLst')]
                    if later:
                        later[0].addprevious(style)
                    else:
                        root.append(style)
                    data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
                z.writestr(info, data)
        print(out)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'fodp':
        fodp(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == 'pptx':
        pptx(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'variants':
        variants(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
