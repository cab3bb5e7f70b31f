#!/usr/bin/python3
"""Fixtures of the shape conversion tests.

  make_shape_decks.py fodp OUT.fodp
      writes the flat presentation shapes.fodp (16:9): slide 1 a title and
      an outline placeholder (layout title, content), slide 2 a title and a
      subtitle (title slide layout), slide 3 a title alone, slide 4 thirty
      preset shapes with moved handles, slide 5 rotated and flipped shapes,
      two connectors and a group holding a nested group.
  make_shape_decks.py convert FODP OUTDIR
      converts the .fodp with LibreOffice to .pptx and to .ppt through the
      project's runner (tools/testsupport/zvtools.py) and prints the paths.
  make_shape_decks.py variants DECK.pptx OUTDIR
      writes hand-edited copies of the LibreOffice .pptx (python zipfile) and
      prints one line per copy written:
        shapes-nine-ph.pptx    slide 1 holds nine object placeholders, each
                               matching one its layout gains
        shapes-many.pptx       slide 4 holds 1,100 rectangles
        shapes-arrows.pptx     slide 4's first two shapes become rightArrows,
                               one without guides and one of zero width
        shapes-custgeom.pptx   slide 4's first shape has a custom geometry
        shapes-no-match.pptx   slide 1's outline placeholder names an index
                               its layout lacks
shapes.fodp, shapes.pptx and shapes.ppt in data/ are the outputs of the
first two commands (the .ppt's LibreOffice thumbnail replaced as
data/README says)."""
import os
import re
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))

# Preset shapes by their LibreOffice type and moved handle values.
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
    ('ooxml-upArrow', '35000 45000'), ('ooxml-downArrow', '40000 30000'), ('ooxml-octagon', '20000'),
    ('ooxml-bevel', '20000'), ('ooxml-frame', '15000'), ('ooxml-triangle', '30000'),
]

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
   draw:fill-color="#5B9BD5" draw:stroke="solid" svg:stroke-color="#1F4E79" svg:stroke-width="0.03cm"/>
  </style:style>
  <style:style style:name="ln" style:family="graphic"><style:graphic-properties draw:stroke="solid"
   svg:stroke-color="#404040" svg:stroke-width="0.05cm" draw:fill="none"/></style:style>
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


def placeholder(kind, x, y, w, h, text):
    return ('    <draw:frame presentation:class="%s" svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm">\n'
            '     <draw:text-box><text:p>%s</text:p></draw:text-box>\n'
            '    </draw:frame>\n' % (kind, x, y, w, h, text))


def custom(kind, x, y, w, h, modifiers='', extra=''):
    mods = ' draw:modifiers="%s"' % modifiers if modifiers else ''
    return ('    <draw:custom-shape draw:style-name="sh" svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm"%s>'
            '<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="%s"%s/></draw:custom-shape>\n'
            % (x, y, w, h, extra, kind, mods))


def presets():
    out = ''
    for i, (kind, modifiers) in enumerate(PRESETS):
        out += custom(kind, '%.1f' % (1 + (i % 8) * 3.3), 1 + (i // 8) * 3.6, 2.8, 2.6, modifiers)
    return out


def oriented():
    out = ''
    # Rotations in degrees (the transform turns about the centre: LibreOffice
    # writes the angle and the centre-based position).
    for i, angle in enumerate((30, 90, 135, 200, 300)):
        rad = angle * 3.141592653589793 / 180
        x, y = 1 + i * 4.5, 1
        out += ('    <draw:custom-shape draw:style-name="sh" svg:width="3cm" svg:height="1.5cm" '
                'draw:transform="rotate (%.6f) translate (%scm %scm)"><draw:enhanced-geometry '
                'svg:viewBox="0 0 21600 21600" draw:type="ooxml-rightArrow"/></draw:custom-shape>\n'
                % (rad, x, y + 2))
    out += custom('ooxml-triangle', 1, 6, 3, 2, '', '')
    out += ('    <draw:custom-shape draw:style-name="sh" svg:x="5cm" svg:y="6cm" svg:width="3cm" svg:height="2cm">'
            '<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ooxml-rightArrow" '
            'draw:mirror-horizontal="true"/></draw:custom-shape>\n')
    out += ('    <draw:custom-shape draw:style-name="sh" svg:x="9cm" svg:y="6cm" svg:width="3cm" svg:height="2cm">'
            '<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ooxml-triangle" '
            'draw:mirror-vertical="true"/></draw:custom-shape>\n')
    out += ('    <draw:custom-shape draw:style-name="sh" svg:x="13cm" svg:y="6cm" svg:width="3cm" svg:height="2cm">'
            '<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ooxml-trapezoid"/>'
            '</draw:custom-shape>\n')
    out += ('    <draw:connector draw:style-name="ln" draw:type="line" svg:x1="1cm" svg:y1="10cm" svg:x2="6cm" '
            'svg:y2="11cm"/>\n')
    out += ('    <draw:connector draw:style-name="ln" draw:type="standard" svg:x1="7cm" svg:y1="10cm" '
            'svg:x2="12cm" svg:y2="12cm"/>\n')
    out += ('    <draw:g>\n' + custom('ooxml-ellipse', 17, 9, 2, 2) +
            '     <draw:g>\n' + custom('ooxml-rect', 20, 10, 2, 1.5) + custom('ooxml-diamond', 23, 11, 2, 2) +
            '     </draw:g>\n    </draw:g>\n')
    return out


def fodp(path):
    pages = [
        ('AL1T1', placeholder('title', 1.4, 0.6, 25.2, 2.6, 'Title and content') +
         placeholder('outline', 1.4, 3.7, 25.2, 10, 'First point')),
        ('AL2T0', placeholder('title', 1.4, 3, 25.2, 3.5, 'Title slide') +
         placeholder('subtitle', 1.4, 7, 25.2, 5, 'The subtitle')),
        ('AL3T19', placeholder('title', 1.4, 0.6, 25.2, 2.6, 'Title only')),
        ('AL4T19', presets()),
        ('AL5T19', oriented()),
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


def sp(ident, name, ph, x, y, cx, cy, geometry='<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>', text=''):
    nv = '<p:nvPr>%s</p:nvPr>' % ph
    body = ('<p:txBody><a:bodyPr/><a:lstStyle/><a:p>%s</a:p></p:txBody>' % text) if text else ''
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="%s"/><p:cNvSpPr/>%s</p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>%s'
            '<a:solidFill><a:srgbClr val="4472C4"/></a:solidFill></p:spPr>%s</p:sp>'
            % (ident, name, nv, x, y, cx, cy, geometry, body))


def slide_with(text, shapes):
    """The slide's shape tree keeps its group properties; its shapes are replaced."""
    head = re.search(r'^.*?<p:grpSpPr>.*?</p:grpSpPr>|^.*?<p:grpSpPr/>', text, re.S).group(0)
    tail = text[text.rindex('</p:spTree>'):]
    return head + ''.join(shapes) + tail


def variants(deck, outdir):
    written = []

    def make(name, slide, shapes_of):
        def edit(member, data):
            if member == 'ppt/slides/slide%d.xml' % slide:
                return slide_with(data.decode('utf-8'), shapes_of()).encode('utf-8')
            return data
        rewrite(deck, os.path.join(outdir, name), edit)
        written.append(name)

    # Nine object placeholders on slide 1's layout (LibreOffice puts slide 1
    # on slideLayout2), nine on the slide matching them by index.
    body = [sp(40 + i, 'b%d' % i, '<p:ph idx="%d"/>' % (21 + i), 100000 * i, 100000, 500000, 300000)
            for i in range(9)]

    def nine(member, data):
        if member == 'ppt/slides/slide1.xml':
            return slide_with(data.decode('utf-8'), [
                sp(10 + i, 'ph%d' % i, '<p:ph idx="%d"/>' % (21 + i), 100000 * i, 100000, 500000, 300000)
                for i in range(9)]).encode('utf-8')
        if member == 'ppt/slideLayouts/slideLayout2.xml':
            text = data.decode('utf-8')
            at = text.rindex('</p:spTree>')
            return (text[:at] + ''.join(body) + text[at:]).encode('utf-8')
        return data
    rewrite(deck, os.path.join(outdir, 'shapes-nine-ph.pptx'), nine)
    written.append('shapes-nine-ph.pptx')
    make('shapes-many.pptx', 4, lambda: [sp(10 + i, 'r%d' % i, '', (i % 40) * 200000, (i // 40) * 150000,
                                            180000, 120000) for i in range(1100)])
    make('shapes-arrows.pptx', 4, lambda: [
        sp(10, 'bare', '', 100000, 100000, 900000, 400000, '<a:prstGeom prst="rightArrow"/>'),
        sp(11, 'flat', '', 100000, 900000, 0, 400000,
           '<a:prstGeom prst="rightArrow"><a:avLst><a:gd name="adj1" fmla="val 50000"/>'
           '<a:gd name="adj2" fmla="val 50000"/></a:avLst></a:prstGeom>')])
    make('shapes-custgeom.pptx', 4, lambda: [
        sp(10, 'free', '', 100000, 100000, 900000, 400000,
           '<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>'
           '<a:path w="100" h="100"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="100" y="50"/>'
           '</a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>')])
    make('shapes-no-match.pptx', 1, lambda: [sp(10, 'lost', '<p:ph idx="77"/>', 100000, 100000, 900000, 400000,
                                                text='<a:r><a:t>no layout match</a:t></a:r>')])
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
