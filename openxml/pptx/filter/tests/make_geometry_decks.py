#!/usr/bin/python3
"""Fixtures of the geometry, gradient and line tests.

  make_geometry_decks.py fodp OUT.fodp
      writes the flat presentation geometry.fodp: slide 1 holds 24 preset
      shapes with moved handles (rounded rectangle, arrows, stars, callouts,
      a can, a cube, a donut, a block arc, ...) and three connectors
      (straight with arrowheads, bent, curved); slide 2 lines of several
      widths with preset and custom dashes, arrowheads and the three joins;
      slide 3 shapes with gradient fills (linear at 0, 45, 90 and 300
      degrees, axial, radial, rectangular, square and ellipsoid) with a
      half-transparent one.
  make_geometry_decks.py pptx FODP OUTDIR
      converts the .fodp to .pptx with LibreOffice through the project's
      runner (tools/testsupport/zvtools.py) and prints the path written.
  make_geometry_decks.py variants DECK.pptx OUTDIR
      writes copies of a deck whose first slide's first shape has an edited
      spPr (python3-lxml), and prints one line per copy written:
        geo-one-stop.pptx     a gsLst with one stop (refused, 1003)
        geo-pos-over.pptx     gs pos="100001" (refused, 1004)
        geo-fmla-val.pptx     fmla="val" (refused, 1004)
        geo-fmla-max.pptx     fmla="max 1" (refused, 1004)
        geo-no-prst.pptx      prstGeom without prst (refused, 1003)
        geo-ln-minus.pptx     ln w="-1" (refused, 1004)
        geo-guides.pptx       a preset with guides of every operator, a
                              gradient with a path shade and tile rectangle,
                              a line with every member

geometry.fodp and geometry.pptx in data/ are the outputs of the first two
commands."""
import os
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'

# Preset shapes by their LibreOffice type and the handle values moved from
# the defaults.
PRESETS = [
    ('ooxml-roundRect', '25000'), ('ooxml-rightArrow', '30000 40000'), ('ooxml-leftRightArrow', '40000 30000'),
    ('ooxml-star5', '15000 105146 110557'), ('ooxml-star8', '30000'), ('ooxml-star24', '40000'),
    ('ooxml-wedgeRectCallout', '-30000 80000'), ('ooxml-wedgeEllipseCallout', '40000 70000'),
    ('ooxml-cloudCallout', '-40000 60000'), ('ooxml-borderCallout1', '18750 -8333 112500 -38333'),
    ('ooxml-can', '35000'), ('ooxml-cube', '40000'), ('ooxml-donut', '15000'),
    ('ooxml-blockArc', '10800000 0 20000'), ('ooxml-smileyFace', '-4000'), ('ooxml-hexagon', '30000 115470'),
    ('ooxml-trapezoid', '35000'), ('ooxml-parallelogram', '40000'), ('ooxml-chevron', '30000'),
    ('ooxml-homePlate', '35000'), ('ooxml-plaque', '20000'), ('ooxml-foldedCorner', '25000'),
    ('ooxml-uturnArrow', '20000 30000 20000 40000 80000'), ('ooxml-curvedRightArrow', '30000 60000 30000'),
]

# Line styles: (name, width, dash, start marker, end marker, join).
LINES = [
    ('ln1', '0.05cm', None, None, None, 'round'),
    ('ln2', '0.1cm', 'Dot', 'Arrow', None, 'bevel'),
    ('ln3', '0.2cm', 'Dash', None, 'Circle', 'miter'),
    ('ln4', '0.3cm', 'Custom', 'Square', 'Arrow', 'round'),
    ('ln5', '0.15cm', 'DashDot', 'Arrow', 'Arrow', 'miter'),
    ('ln6', '0.4cm', 'LongDash', None, None, 'bevel'),
]

GRADIENTS = [
    ('g1', 'linear', '0', '#FF0000', '#0000FF', '0%'),
    ('g2', 'linear', '450', '#00B050', '#FFFF00', '0%'),
    ('g3', 'linear', '900', '#7030A0', '#FFC000', '20%'),
    ('g4', 'linear', '3000', '#000000', '#FFFFFF', '0%'),
    ('g5', 'axial', '0', '#C00000', '#F2F2F2', '0%'),
    ('g6', 'radial', '0', '#1F4E79', '#DEEBF7', '0%'),
    ('g7', 'rectangular', '0', '#833C0B', '#FBE5D6', '0%'),
    ('g8', 'square', '0', '#375623', '#E2EFDA', '0%'),
    ('g9', 'ellipsoid', '0', '#203864', '#D9E1F2', '0%'),
]

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
'''


def styles():
    out = [' <office:styles>']
    out.append('  <draw:marker draw:name="Arrow" svg:viewBox="0 0 20 30" svg:d="M10 0l-10 30h20z"/>')
    out.append('  <draw:marker draw:name="Circle" svg:viewBox="0 0 1131 1131" svg:d="M462 1118l-102-29-102-51-93-72'
               '-72-93-51-102-29-102-13-105 13-102 29-106 51-102 72-89 93-72 102-50 102-34 106-9 101 9 106 34 98 50 93 '
               '72 72 89 51 102 29 106 13 102-13 105-29 102-51 102-72 93-93 72-98 51-106 29-101 13z"/>')
    out.append('  <draw:marker draw:name="Square" svg:viewBox="0 0 10 10" svg:d="M0 0h10v10h-10z"/>')
    out.append('  <draw:stroke-dash draw:name="Dot" draw:style="rect" draw:dots1="1" draw:dots1-length="100%"'
               ' draw:distance="100%"/>')
    out.append('  <draw:stroke-dash draw:name="Dash" draw:style="rect" draw:dots1="1" draw:dots1-length="400%"'
               ' draw:distance="300%"/>')
    out.append('  <draw:stroke-dash draw:name="DashDot" draw:style="rect" draw:dots1="1" draw:dots1-length="400%"'
               ' draw:dots2="1" draw:dots2-length="100%" draw:distance="300%"/>')
    out.append('  <draw:stroke-dash draw:name="LongDash" draw:style="rect" draw:dots1="1" draw:dots1-length="800%"'
               ' draw:distance="300%"/>')
    out.append('  <draw:stroke-dash draw:name="Custom" draw:style="rect" draw:dots1="2" draw:dots1-length="250%"'
               ' draw:dots2="1" draw:dots2-length="700%" draw:distance="150%"/>')
    for name, kind, angle, start, end, border in GRADIENTS:
        out.append('  <draw:gradient draw:name="%s" draw:style="%s" draw:start-color="%s" draw:end-color="%s" '
                   'draw:start-intensity="100%%" draw:end-intensity="100%%" draw:angle="%s" draw:border="%s" '
                   'draw:cx="50%%" draw:cy="50%%"/>' % (name, kind, start, end, angle, border))
    out.append('  <draw:opacity draw:name="Half" draw:style="linear" draw:start="100%" draw:end="30%" '
               'draw:angle="0" draw:border="0%"/>')
    out.append(' </office:styles>')
    return '\n'.join(out)


def automatic():
    out = [' <office:automatic-styles>',
           '  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" '
           'fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" '
           'fo:page-height="15.75cm" style:print-orientation="landscape"/></style:page-layout>',
           '  <style:style style:name="sh" style:family="graphic"><style:graphic-properties draw:fill="solid" '
           'draw:fill-color="#5B9BD5" draw:stroke="solid" svg:stroke-color="#1F4E79" svg:stroke-width="0.03cm"/>'
           '</style:style>']
    for name, width, dash, start, end, join in LINES:
        props = 'svg:stroke-color="#404040" svg:stroke-width="%s" draw:stroke-linejoin="%s" draw:fill="none"' % (
            width, join)
        props += ' draw:stroke="dash" draw:stroke-dash="%s"' % dash if dash else ' draw:stroke="solid"'
        if start:
            props += ' draw:marker-start="%s" draw:marker-start-width="0.5cm"' % start
        if end:
            props += ' draw:marker-end="%s" draw:marker-end-width="0.3cm"' % end
        out.append('  <style:style style:name="%s" style:family="graphic"><style:graphic-properties %s/>'
                   '</style:style>' % (name, props))
    for name, *_ in GRADIENTS:
        extra = ' draw:opacity-name="Half"' if name == 'g3' else ''
        out.append('  <style:style style:name="f%s" style:family="graphic"><style:graphic-properties '
                   'draw:fill="gradient" draw:fill-gradient-name="%s" draw:stroke="none"%s/></style:style>'
                   % (name, name, extra))
    out.append(' </office:automatic-styles>')
    return '\n'.join(out)


def shapes():
    out = []
    for i, (kind, modifiers) in enumerate(PRESETS):
        x, y = 1 + (i % 8) * 3.3, 1 + (i // 8) * 4
        out.append('    <draw:custom-shape draw:style-name="sh" svg:x="%.1fcm" svg:y="%dcm" svg:width="2.8cm" '
                   'svg:height="2.6cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="%s" '
                   'draw:modifiers="%s"/></draw:custom-shape>' % (x, y, kind, modifiers))
    out.append('    <draw:custom-shape xml:id="a" draw:id="a" draw:style-name="sh" svg:x="1cm" svg:y="13cm" '
               'svg:width="2cm" svg:height="2cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
               'draw:type="ellipse"/></draw:custom-shape>')
    out.append('    <draw:custom-shape xml:id="b" draw:id="b" draw:style-name="sh" svg:x="24cm" svg:y="13cm" '
               'svg:width="2cm" svg:height="2cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
               'draw:type="ellipse"/></draw:custom-shape>')
    for style, kind, x1, x2 in (('ln2', 'line', 4, 9), ('ln3', 'standard', 10, 15), ('ln5', 'curve', 16, 22)):
        out.append('    <draw:connector draw:style-name="%s" draw:type="%s" svg:x1="%dcm" svg:y1="13.5cm" '
                   'svg:x2="%dcm" svg:y2="14.5cm"/>' % (style, kind, x1, x2))
    return '\n'.join(out)


def lines():
    out = []
    for i, (name, *_) in enumerate(LINES):
        out.append('    <draw:line draw:style-name="%s" svg:x1="2cm" svg:y1="%.1fcm" svg:x2="12cm" svg:y2="%.1fcm"/>'
                   % (name, 1.5 + i * 2, 2 + i * 2))
        out.append('    <draw:polyline draw:style-name="%s" svg:x="15cm" svg:y="%.1fcm" svg:width="8cm" '
                   'svg:height="1.5cm" svg:viewBox="0 0 8000 1500" draw:points="0,1500 4000,0 8000,1500"/>'
                   % (name, 1 + i * 2.3))
    return '\n'.join(out)


def gradients():
    out = []
    for i, (name, *_) in enumerate(GRADIENTS):
        out.append('    <draw:custom-shape draw:style-name="f%s" svg:x="%.1fcm" svg:y="%dcm" svg:width="5cm" '
                   'svg:height="3.5cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
                   'draw:type="ooxml-rect"/></draw:custom-shape>' % (name, 1 + (i % 5) * 5.4, 1 + (i // 5) * 5))
    return '\n'.join(out)


def fodp(path):
    body = ''' <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="presets" draw:master-page-name="Default">
%s
   </draw:page>
   <draw:page draw:name="lines" draw:master-page-name="Default">
%s
   </draw:page>
   <draw:page draw:name="gradients" draw:master-page-name="Default">
%s
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
''' % (shapes(), lines(), gradients())
    with open(path, 'w', encoding='utf-8') as f:
        f.write(HEAD + styles() + '\n' + automatic() + '\n' + body)


def pptx(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    print(zvtools.convert(source, 'pptx', outdir))


GUIDES = ('<a:prstGeom prst="star5"><a:avLst><a:gd name="adj" fmla="*/ w adj 100000"/>'
          '<a:gd name="hf" fmla="+- 0 -5 +3"/><a:gd name="vf" fmla="+/ a b 2"/><a:gd name="q" fmla="?: x 1 2"/>'
          '<a:gd name="r" fmla="abs -7"/><a:gd name="s" fmla="at2 w h"/><a:gd name="t" fmla="cat2 r 10 20"/>'
          '<a:gd name="u" fmla="cos r 5400000"/><a:gd name="v" fmla="max 1 2 3"/><a:gd name="w" fmla="min a 0"/>'
          '<a:gd name="x" fmla="mod a b c"/><a:gd name="y" fmla="pin 0 adj 50000 extra"/>'
          '<a:gd name="z" fmla="sat2 a b c"/><a:gd name="a1" fmla="sin r 60"/><a:gd name="a2" fmla="sqrt 4"/>'
          '<a:gd name="a3" fmla="tan r a"/><a:gd name="a4" fmla="val 007"/><a:gd name="a5" fmla="foo 7"/>'
          '</a:avLst></a:prstGeom>'
          '<a:gradFill flip="x" rotWithShape="1"><a:gsLst><a:gs pos="100000"><a:schemeClr val="accent2">'
          '<a:lumMod val="60%"/><a:lumOff val="40000"/></a:schemeClr></a:gs><a:gs pos="0"><a:sysClr '
          'val="windowText" lastClr="000000"/></a:gs><a:gs pos="50000"><a:prstClr val="red"/></a:gs><a:gs pos="50000">'
          '<a:hslClr hue="120000" sat="50000" lum="40000"/></a:gs><a:gs pos="20000"><a:scrgbClr r="10000" g="20000" '
          'b="30000"><a:gray/></a:scrgbClr></a:gs></a:gsLst><a:path path="rect"><a:fillToRect l="50000" t="50000" '
          'r="50000" b="50000"/></a:path><a:tileRect l="-10000" r="5"/></a:gradFill>'
          '<a:ln w="38100" cap="sq" cmpd="thickThin" algn="in"><a:noFill/><a:custDash><a:ds d="800000" sp="400000"/>'
          '<a:ds d="100000" sp="400000"/></a:custDash><a:miter lim="800000"/><a:headEnd type="stealth" w="sm" '
          'len="lg"/><a:tailEnd/></a:ln>')

VARIANTS = {
    'geo-one-stop': '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:gradFill><a:gsLst><a:gs pos="0">'
                    '<a:srgbClr val="FF0000"/></a:gs></a:gsLst></a:gradFill>',
    'geo-pos-over': '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:gradFill><a:gsLst><a:gs pos="0">'
                    '<a:srgbClr val="FF0000"/></a:gs><a:gs pos="100001"><a:srgbClr val="FF0000"/></a:gs></a:gsLst>'
                    '</a:gradFill>',
    'geo-fmla-val': '<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val"/></a:avLst></a:prstGeom>',
    'geo-fmla-max': '<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="max 1"/></a:avLst></a:prstGeom>',
    'geo-no-prst': '<a:prstGeom><a:avLst/></a:prstGeom>',
    'geo-ln-minus': '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:ln w="-1"/>',
    'geo-guides': GUIDES,
}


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
                    sp = root.find('.//{%s}sp' % P)
                    props = sp.find('{%s}spPr' % P)
                    xfrm = props.find('{%s}xfrm' % A)
                    for child in list(props):
                        if child is not xfrm:
                            props.remove(child)
                    new = etree.fromstring('<p:spPr xmlns:p="%s" xmlns:a="%s">%s</p:spPr>' % (P, A, content))
                    props.extend(list(new))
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
