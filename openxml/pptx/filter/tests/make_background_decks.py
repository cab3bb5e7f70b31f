#!/usr/bin/python3
"""Fixtures of the background, fill and shape-tree tests.

  make_background_decks.py fodp OUT.fodp
      writes the flat presentation backgrounds.fodp: a master with a solid
      background; slide 1 a title and content slide on a solid background
      with a half-transparent shape; slide 2 on a gradient background with
      a group in a group, a connector glued at both ends, a rotated and
      flipped shape and notes; slide 3 on a picture background with a
      picture (pictures are PNGs written here with zlib).
  make_background_decks.py pptx FODP OUTDIR
      converts the .fodp to .pptx with LibreOffice through the project's
      runner (tools/testsupport/zvtools.py) and prints the path written.
  make_background_decks.py variants DECK.pptx OUTDIR
      writes hand-edited copies of the first slide of a deck (python3-lxml):
        bg-two-colours.pptx   a solidFill with two colours
        bg-rgb-over.pptx      srgbClr val="1000000"
        bg-hue-minus.pptx     hslClr hue="-1"
        bg-scheme-no-val.pptx schemeClr without val
        bg-ref-no-idx.pptx    bgRef with a colour and without idx
        bg-pr-then-ref.pptx   bgPr then bgRef (the reference counts)
        bg-pattern.pptx       a pattFill with colours
        bg-ref.pptx           bgRef idx 1002 with schemeClr bg2 lumMod
      and prints one line per variant written.

backgrounds.fodp and backgrounds.pptx in data/ are the outputs of the first
two commands."""
import base64
import os
import struct
import sys
import zipfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'


def png(width, height, colour):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    rows = b''.join(b'\0' + bytes(colour) * width for _ in range(height))
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
    return base64.b64encode(data).decode('ascii')


FODP = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:styles>
  <draw:gradient draw:name="Sky" draw:style="linear" draw:start-color="#1F4E79" draw:end-color="#DEEBF7"
   draw:start-intensity="100%" draw:end-intensity="100%" draw:angle="0" draw:border="0%"/>
  <draw:fill-image draw:name="Tile">
   <office:binary-data>{tile}</office:binary-data>
  </draw:fill-image>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1">
   <style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm"
    fo:margin-right="0cm" fo:page-width="25.4cm" fo:page-height="19.05cm" style:print-orientation="landscape"/>
  </style:page-layout>
  <style:style style:name="Mdp1" style:family="drawing-page">
   <style:drawing-page-properties draw:fill="solid" draw:fill-color="#E0F0FF" draw:background-size="full"/>
  </style:style>
  <style:style style:name="dp1" style:family="drawing-page">
   <style:drawing-page-properties draw:fill="solid" draw:fill-color="#FFEECC" draw:background-size="full"
    presentation:background-visible="true" presentation:background-objects-visible="true"/>
  </style:style>
  <style:style style:name="dp2" style:family="drawing-page">
   <style:drawing-page-properties draw:fill="gradient" draw:fill-gradient-name="Sky" draw:background-size="full"
    presentation:background-visible="true" presentation:background-objects-visible="true"/>
  </style:style>
  <style:style style:name="dp3" style:family="drawing-page">
   <style:drawing-page-properties draw:fill="bitmap" draw:fill-image-name="Tile" style:repeat="stretch"
    draw:background-size="full" presentation:background-visible="true"
    presentation:background-objects-visible="true"/>
  </style:style>
  <style:style style:name="gr1" style:family="graphic">
   <style:graphic-properties draw:fill="solid" draw:fill-color="#4472C4" draw:opacity="50%" draw:stroke="solid"
    svg:stroke-color="#C00000" svg:stroke-width="0.1cm"/>
  </style:style>
  <style:style style:name="gr2" style:family="graphic">
   <style:graphic-properties draw:fill="solid" draw:fill-color="#70AD47" draw:stroke="none"/>
  </style:style>
  <style:style style:name="gr3" style:family="graphic">
   <style:graphic-properties draw:stroke="solid" svg:stroke-color="#000000" draw:fill="none"/>
  </style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1" draw:style-name="Mdp1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="page1" draw:style-name="dp1" draw:master-page-name="Default"
    presentation:presentation-page-layout-name="AL1T1">
    <draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="21cm" svg:height="3cm">
     <draw:text-box><text:p>Solid background</text:p></draw:text-box>
    </draw:frame>
    <draw:frame presentation:class="outline" svg:x="2cm" svg:y="5cm" svg:width="21cm" svg:height="6cm">
     <draw:text-box><text:p>Content</text:p></draw:text-box>
    </draw:frame>
    <draw:custom-shape draw:style-name="gr1" svg:x="3cm" svg:y="12cm" svg:width="6cm" svg:height="4cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"
      draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/>
    </draw:custom-shape>
   </draw:page>
   <draw:page draw:name="page2" draw:style-name="dp2" draw:master-page-name="Default"
    presentation:presentation-page-layout-name="AL2T19">
    <draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="21cm" svg:height="3cm">
     <draw:text-box><text:p>Gradient background</text:p></draw:text-box>
    </draw:frame>
    <draw:g>
     <draw:custom-shape draw:style-name="gr2" svg:x="2cm" svg:y="6cm" svg:width="3cm" svg:height="2cm">
      <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ellipse"/>
     </draw:custom-shape>
     <draw:g>
      <draw:custom-shape draw:style-name="gr2" svg:x="6cm" svg:y="6cm" svg:width="3cm" svg:height="2cm">
       <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"
        draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/>
      </draw:custom-shape>
      <draw:custom-shape draw:style-name="gr2" svg:x="6cm" svg:y="9cm" svg:width="3cm" svg:height="2cm">
       <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ellipse"/>
      </draw:custom-shape>
     </draw:g>
    </draw:g>
    <draw:custom-shape xml:id="box1" draw:id="box1" draw:style-name="gr2" svg:x="12cm" svg:y="6cm"
     svg:width="3cm" svg:height="2cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"
      draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/>
    </draw:custom-shape>
    <draw:custom-shape xml:id="box2" draw:id="box2" draw:style-name="gr2" svg:x="19cm" svg:y="9cm"
     svg:width="3cm" svg:height="2cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"
      draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/>
    </draw:custom-shape>
    <draw:connector draw:style-name="gr3" draw:type="line" svg:x1="15cm" svg:y1="7cm" svg:x2="19cm" svg:y2="10cm"
     draw:start-shape="box1" draw:start-glue-point="1" draw:end-shape="box2" draw:end-glue-point="3"/>
    <draw:custom-shape draw:style-name="gr2" svg:width="4cm" svg:height="2cm"
     draw:transform="rotate (0.523598775598299) translate (4cm 15cm)">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="right-arrow" draw:mirror-horizontal="true"
      draw:mirror-vertical="true" draw:modifiers="16200 5400"
      draw:enhanced-path="M 0 ?f1 L ?f2 ?f1 ?f2 0 21600 10800 ?f2 21600 ?f2 ?f3 0 ?f3 Z N">
      <draw:equation draw:name="f0" draw:formula="$1 "/>
      <draw:equation draw:name="f1" draw:formula="$1 "/>
      <draw:equation draw:name="f2" draw:formula="$0 "/>
      <draw:equation draw:name="f3" draw:formula="21600-$1 "/>
     </draw:enhanced-geometry>
    </draw:custom-shape>
    <presentation:notes>
     <draw:frame presentation:class="notes" svg:x="2cm" svg:y="14cm" svg:width="17cm" svg:height="10cm">
      <draw:text-box><text:p>Notes of the second slide</text:p></draw:text-box>
     </draw:frame>
    </presentation:notes>
   </draw:page>
   <draw:page draw:name="page3" draw:style-name="dp3" draw:master-page-name="Default"
    presentation:presentation-page-layout-name="AL3T19">
    <draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="21cm" svg:height="3cm">
     <draw:text-box><text:p>Picture background</text:p></draw:text-box>
    </draw:frame>
    <draw:frame svg:x="12cm" svg:y="8cm" svg:width="8cm" svg:height="6cm">
     <draw:image><office:binary-data>{picture}</office:binary-data></draw:image>
    </draw:frame>
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
'''


def fodp(path):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(FODP.format(tile=png(8, 8, (230, 180, 40)), picture=png(32, 24, (200, 30, 30))))


def pptx(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    print(zvtools.convert(source, 'pptx', outdir))


def variants(deck, outdir):
    from lxml import etree

    def q(ns, name):
        return '{%s}%s' % (ns, name)

    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    slide = 'ppt/slides/slide1.xml'
    background = {
        'bg-two-colours': '<p:bgPr><a:solidFill><a:srgbClr val="FF0000"/><a:schemeClr val="accent1"/></a:solidFill>'
                          '<a:effectLst/></p:bgPr>',
        'bg-rgb-over': '<p:bgPr><a:solidFill><a:srgbClr val="1000000"/></a:solidFill><a:effectLst/></p:bgPr>',
        'bg-hue-minus': '<p:bgPr><a:solidFill><a:hslClr hue="-1" sat="0" lum="0"/></a:solidFill><a:effectLst/>'
                        '</p:bgPr>',
        'bg-scheme-no-val': '<p:bgPr><a:solidFill><a:schemeClr/></a:solidFill><a:effectLst/></p:bgPr>',
        'bg-ref-no-idx': '<p:bgRef><a:schemeClr val="bg1"/></p:bgRef>',
        'bg-pr-then-ref': '<p:bgPr><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill><a:effectLst/></p:bgPr>'
                          '<p:bgRef idx="1001"><a:prstClr val="white"/></p:bgRef>',
        'bg-pattern': '<p:bgPr><a:pattFill prst="dkDnDiag"><a:fgClr><a:srgbClr val="000000"/></a:fgClr><a:bgClr>'
                      '<a:srgbClr val="FFFFFF"/></a:bgClr></a:pattFill><a:effectLst/></p:bgPr>',
        'bg-ref': '<p:bgRef idx="1002"><a:schemeClr val="bg2"><a:lumMod val="75000"/></a:schemeClr></p:bgRef>',
    }
    for name, content in background.items():
        out = os.path.join(outdir, name + '.pptx')
        with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
            for info, data in members:
                if info.filename == slide:
                    root = etree.fromstring(data)
                    csld = root.find(q(P, 'cSld'))
                    for old in csld.findall(q(P, 'bg')):
                        csld.remove(old)
                    bg = etree.fromstring('<p:bg xmlns:p="%s" xmlns:a="%s">%s</p:bg>' % (P, A, content))
                    csld.insert(0, bg)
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
