#!/usr/bin/python3
"""Fixtures of the custom geometry conversion.

  make_freeform_decks.py fodp OUT.fodp
      writes the flat presentation freeform.fodp (16:9): slide 1 a filled
      polygon, an open polyline with a thick line, a closed path of cubic
      curves and an open path of curves and lines; slide 2 custom shapes of
      LibreOffice's own geometry: a pie of angle ellipses, a quarter-circle
      arc with a quadratic curve and a shape of two paths, one unfilled.
  make_freeform_decks.py convert FODP OUTDIR
      converts the .fodp with LibreOffice to .pptx through the project's
      runner (tools/testsupport/zvtools.py) and prints the path. LibreOffice
      writes every one of these shapes as a custom geometry.
freeform.fodp and freeform.pptx in data/ are the outputs of the two
commands."""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm"
   fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="15.75cm"
   style:print-orientation="landscape"/></style:page-layout>
  <style:style style:name="sh" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#5B9BD5" draw:stroke="solid" svg:stroke-color="#1F4E79" svg:stroke-width="0.05cm"/>
  </style:style>
  <style:style style:name="or" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#ED7D31" draw:stroke="solid" svg:stroke-color="#843C0C" svg:stroke-width="0.08cm"/>
  </style:style>
  <style:style style:name="ln" style:family="graphic"><style:graphic-properties draw:stroke="solid"
   svg:stroke-color="#404040" svg:stroke-width="0.15cm" draw:fill="none"/></style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
'''
TAIL = '''  </office:presentation>
 </office:body>
</office:document>
'''

SLIDE1 = '''    <draw:polygon draw:style-name="sh" svg:x="1cm" svg:y="1cm" svg:width="8cm" svg:height="6cm"
     svg:viewBox="0 0 8000 6000" draw:points="0,6000 4000,0 8000,6000 5500,3500 2500,3500"/>
    <draw:polyline draw:style-name="ln" svg:x="10cm" svg:y="1cm" svg:width="8cm" svg:height="6cm"
     svg:viewBox="0 0 8000 6000" draw:points="0,0 2000,6000 4000,1000 6000,5000 8000,0"/>
    <draw:path draw:style-name="or" svg:x="19cm" svg:y="1cm" svg:width="8cm" svg:height="6cm"
     svg:viewBox="0 0 8000 6000" svg:d="M 0 3000 C 0 0 4000 0 4000 3000 C 4000 6000 8000 6000 8000 3000 L 8000 6000 L 0 6000 Z"/>
    <draw:path draw:style-name="ln" svg:x="1cm" svg:y="8.5cm" svg:width="26cm" svg:height="6cm"
     svg:viewBox="0 0 26000 6000" svg:d="M 0 6000 C 3000 0 6000 0 9000 3000 L 13000 3000 C 16000 6000 20000 6000 26000 0"/>
'''

SLIDE2 = '''    <draw:custom-shape draw:style-name="sh" svg:x="1cm" svg:y="1cm" svg:width="8cm" svg:height="8cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="non-primitive"
      draw:enhanced-path="M 10800 10800 L 21600 10800 U 10800 10800 10800 10800 0 270 Z N"/>
    </draw:custom-shape>
    <draw:custom-shape draw:style-name="or" svg:x="10cm" svg:y="1cm" svg:width="10cm" svg:height="6cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="non-primitive"
      draw:enhanced-path="M 0 21600 L 0 10800 W 0 0 21600 21600 0 10800 10800 0 Q 21600 0 21600 21600 Z N"/>
    </draw:custom-shape>
    <draw:custom-shape draw:style-name="or" svg:x="21cm" svg:y="1cm" svg:width="6cm" svg:height="12cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="non-primitive"
      draw:enhanced-path="M 0 0 L 21600 0 21600 10800 0 10800 Z N F M 0 12000 L 21600 21600 M 21600 12000 L 0 21600 N"/>
    </draw:custom-shape>
    <draw:custom-shape draw:style-name="sh" svg:x="2cm" svg:y="10cm" svg:width="16cm" svg:height="5cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="non-primitive"
      draw:enhanced-path="M 0 10800 C 5400 0 16200 21600 21600 10800 L 21600 21600 0 21600 Z N"/>
    </draw:custom-shape>
'''


def fodp(path):
    body = ''
    for n, content in enumerate((SLIDE1, SLIDE2), 1):
        body += ('   <draw:page draw:name="page%d" draw:master-page-name="Default" '
                 'presentation:presentation-page-layout-name="AL%dT19">\n' % (n, n))
        body += content + '   </draw:page>\n'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(HEAD + body + TAIL)


def convert(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    print(zvtools.convert(os.path.abspath(source), 'pptx', os.path.abspath(outdir)))


def main(argv):
    if len(argv) == 3 and argv[1] == 'fodp':
        fodp(argv[2])
    elif len(argv) == 4 and argv[1] == 'convert':
        convert(argv[2], argv[3])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
