#!/usr/bin/python3
"""Fixtures of the fill, line and background drawing tests.

  make_fill_decks.py fodp OUT.fodp
      writes the flat presentation fills.fodp (25.4 x 19.05 cm, no text):
      a master with a solid background, then
        1   the master's background (inherited), a solid and a
            half-transparent shape over it
        2   a solid background of its own, lines of each dash
        3-7 linear gradient backgrounds at 0, 45, 90, 180 and 270 degrees,
            shapes with the same gradients on slide 3
        8   a radial gradient background
        9   a stretched picture background, a picture and a cropped one
        10  a tiled picture background
        11  lines with each join and arrowhead, thick
      (pictures are PNGs written here with zlib: four coloured quarters).
  make_fill_decks.py pptx FODP OUTDIR
      converts the .fodp to .pptx with LibreOffice through the project's
      runner (tools/testsupport/zvtools.py) and prints the path written.
      LibreOffice 7.4 writes background gradients in quarter turns only
      (45 becomes 0, 180 becomes 90), so the linear gradients of slides 3
      to 7 and of the shapes of slide 3 are then set to 0, 45, 90, 180 and
      270 degrees in the package (python3-lxml).
  make_fill_decks.py theme DECK.pptx OUT.pptx
      a copy whose first slide takes the theme's second background style
      with accent2 (p:bgRef idx 1002) in place of its own (python3-lxml).
  make_fill_decks.py pattern DECK.pptx OUT.pptx
      a copy whose first slide's first shape (id 38) is filled with a
      pattern (a:pattFill dkDnDiag, its blue on white) in place of its
      solid blue, and whose second slide's background is a pattern
      (smCheck, dark red on its cream) in place of its solid cream.
  make_fill_decks.py crop DECK.pptx OUT.pptx
      a copy whose slide 9 pictures (ppt/media/image2.png, the plain and
      the cropped picture) have the part the crop leaves out (the outer
      23.6 % across and 15.7 % down) in magenta, so that a crop drawn
      wrongly shows.
  make_fill_decks.py duotone DECK.pptx OUT.pptx
      a copy whose slide 9 background picture is drawn in duotone between
      dark blue and light yellow, its first picture shape between accent2
      darkened to 50 % and white; the second shape, the same picture, keeps
      its own colours.
  make_fill_decks.py shapes DECK.pptx OUT.pptx
      a copy whose slide 9 first picture is an ellipse filled with the
      picture, its second (the cropped one) a picture cropped to an
      ellipse.
  make_fill_decks.py grey DECK.pptx OUT.pptx
      a copy whose slide 9 first picture is drawn in greys (grayscl), its
      second, the cropped one, in black and white (biLevel).
  make_fill_decks.py lum DECK.pptx OUT.pptx
      the same with the first picture 30 % brighter with 30 % less contrast
      and the second 20 % darker with 40 % more (lum).

fills.fodp and fills.pptx in data/ are the outputs of the first two
commands."""
import base64
import os
import struct
import sys
import zipfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'


def png(width, height, quarters, frame=None):
    """A PNG of four coloured quarters (top left, top right, bottom left,
    bottom right), base64; frame: (colour, left, top, right, bottom), that
    many pixels along each side in that colour."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    rows = []
    for y in range(height):
        row = b'\0'
        for x in range(width):
            if frame and (x < frame[1] or y < frame[2] or x >= width - frame[3] or y >= height - frame[4]):
                row += bytes(frame[0])
            else:
                row += bytes(quarters[(2 if y >= height // 2 else 0) + (1 if x >= width // 2 else 0)])
        rows.append(row)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
    return base64.b64encode(data).decode('ascii')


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

ANGLES = [0, 45, 90, 180, 270]
DASHES = [('Dot', 'rect', 1, '0.05cm', 0, '0cm', '0.1cm'), ('Dash', 'rect', 1, '0.3cm', 0, '0cm', '0.15cm'),
          ('LongDash', 'rect', 1, '0.8cm', 0, '0cm', '0.2cm'), ('DashDot', 'rect', 1, '0.3cm', 1, '0.05cm', '0.15cm')]
JOINS = ['miter', 'round', 'bevel']
ARROWS = [('Arrow', '0 0 20 0 10 30', 'M10 0l-10 30h20z'), ('Circle', '0 0 1131 1131',
          'M462 1118l-102-29-102-51-93-72-72-93-51-102-29-102-13-105 13-102 29-106 51-102 72-89 93-72 102-50 102-34 '
          '106-9 101 9 106 34 98 50 93 72 72 89 51 102 29 106 13 102-13 105-29 102-51 102-72 93-93 72-98 51-106 29-101 '
          '13z'), ('Square', '0 0 10 10', 'M0 0h10v10h-10z')]


def rect(style, x, y, w, h):
    return ('<draw:custom-shape draw:style-name="%s" svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm">'
            '<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle" '
            'draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/></draw:custom-shape>\n'
            % (style, x, y, w, h))


def line(style, x1, y1, x2, y2):
    return ('<draw:line draw:style-name="%s" svg:x1="%scm" svg:y1="%scm" svg:x2="%scm" svg:y2="%scm"/>\n'
            % (style, x1, y1, x2, y2))


def polyline(style, x, y, w, h):
    return ('<draw:polyline draw:style-name="%s" svg:x="%scm" svg:y="%scm" svg:width="%scm" svg:height="%scm" '
            'svg:viewBox="0 0 4000 2000" draw:points="0,2000 2000,0 4000,2000"/>\n' % (style, x, y, w, h))


def page(n, style, content):
    return ('<draw:page draw:name="page%d" draw:style-name="%s" draw:master-page-name="Default" '
            'presentation:presentation-page-layout-name="AL%dT19">\n%s</draw:page>\n' % (n, style, n, content))


def document():
    styles = ['<office:styles>']
    for a in ANGLES:
        styles.append('<draw:gradient draw:name="Lin%d" draw:style="linear" draw:start-color="#1F4E79" '
                      'draw:end-color="#F4B183" draw:start-intensity="100%%" draw:end-intensity="100%%" '
                      'draw:angle="%d" draw:border="0%%"/>' % (a, a * 10))
    styles.append('<draw:gradient draw:name="Radial" draw:style="radial" draw:cx="50%" draw:cy="50%" '
                  'draw:start-color="#FFFFFF" draw:end-color="#2E75B6" draw:start-intensity="100%" '
                  'draw:end-intensity="100%" draw:angle="0" draw:border="0%"/>')
    styles.append('<draw:fill-image draw:name="Quarters"><office:binary-data>%s</office:binary-data>'
                  '</draw:fill-image>' % png(16, 16, [(200, 30, 30), (30, 160, 60), (40, 80, 200), (240, 200, 40)]))
    for name, _, dots, dotlen, dots2, dot2len, distance in DASHES:
        styles.append('<draw:stroke-dash draw:name="%s" draw:style="%s" draw:dots1="%d" draw:dots1-length="%s" '
                      '%sdraw:distance="%s"/>' % (name, 'rect', dots, dotlen,
                                                  'draw:dots2="%d" draw:dots2-length="%s" ' % (dots2, dot2len)
                                                  if dots2 else '', distance))
    for name, box, path in ARROWS:
        styles.append('<draw:marker draw:name="%s" svg:viewBox="%s" svg:d="%s"/>' % (name, box, path))
    styles.append('</office:styles>')

    auto = ['<office:automatic-styles>',
            '<style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" '
            'fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="25.4cm" '
            'fo:page-height="19.05cm" style:print-orientation="landscape"/></style:page-layout>',
            '<style:style style:name="Mdp1" style:family="drawing-page"><style:drawing-page-properties '
            'draw:fill="solid" draw:fill-color="#E0F0FF" draw:background-size="full"/></style:style>']

    def dp(name, props):
        auto.append('<style:style style:name="%s" style:family="drawing-page"><style:drawing-page-properties %s '
                    'draw:background-size="full" presentation:background-visible="true" '
                    'presentation:background-objects-visible="true"/></style:style>' % (name, props))

    def gr(name, props):
        auto.append('<style:style style:name="%s" style:family="graphic"><style:graphic-properties %s/>'
                    '</style:style>' % (name, props))

    dp('dpInherit', '')
    dp('dpSolid', 'draw:fill="solid" draw:fill-color="#FFEECC"')
    for a in ANGLES:
        dp('dpLin%d' % a, 'draw:fill="gradient" draw:fill-gradient-name="Lin%d"' % a)
        gr('grLin%d' % a, 'draw:fill="gradient" draw:fill-gradient-name="Lin%d" draw:stroke="none"' % a)
    dp('dpRadial', 'draw:fill="gradient" draw:fill-gradient-name="Radial"')
    dp('dpPicture', 'draw:fill="bitmap" draw:fill-image-name="Quarters" style:repeat="stretch"')
    dp('dpTiled', 'draw:fill="bitmap" draw:fill-image-name="Quarters" style:repeat="repeat" '
       'draw:fill-image-width="2cm" draw:fill-image-height="2cm"')
    gr('grSolid', 'draw:fill="solid" draw:fill-color="#4472C4" draw:stroke="solid" svg:stroke-color="#1F3864" '
       'svg:stroke-width="0.1cm"')
    gr('grHalf', 'draw:fill="solid" draw:fill-color="#C00000" draw:opacity="50%" draw:stroke="none"')
    gr('grRadial', 'draw:fill="gradient" draw:fill-gradient-name="Radial" draw:stroke="none"')
    gr('grLine', 'draw:stroke="solid" svg:stroke-color="#000000" svg:stroke-width="0.1cm" draw:fill="none"')
    for name, *_ in DASHES:
        gr('grDash%s' % name, 'draw:stroke="dash" draw:stroke-dash="%s" svg:stroke-color="#203864" '
           'svg:stroke-width="0.1cm" draw:fill="none"' % name)
    for j in JOINS:
        gr('grJoin%s' % j, 'draw:stroke="solid" svg:stroke-color="#385723" svg:stroke-width="0.6cm" '
           'draw:stroke-linejoin="%s" draw:fill="none"' % j)
    for name, *_ in ARROWS:
        gr('grArrow%s' % name, 'draw:stroke="solid" svg:stroke-color="#7030A0" svg:stroke-width="0.1cm" '
           'draw:marker-start="%s" draw:marker-start-width="0.4cm" draw:marker-end="%s" '
           'draw:marker-end-width="0.4cm" draw:fill="none"' % (name, name))
    auto.append('</office:automatic-styles>')

    pages = []
    pages.append(page(1, 'dpInherit', rect('grSolid', 3, 3, 8, 6) + rect('grHalf', 7, 6, 8, 6)))
    content = line('grLine', 2, 2, 23, 2)
    for i, (name, *_) in enumerate(DASHES):
        content += line('grDash%s' % name, 2, 4 + 3 * i, 23, 4 + 3 * i)
    pages.append(page(2, 'dpSolid', content))
    for i, a in enumerate(ANGLES):
        content = ''
        if i == 0:
            for k, b in enumerate(ANGLES):
                content += rect('grLin%d' % b, 1 + 4.8 * k, 12, 4, 5)
            content += rect('grRadial', 10, 3, 6, 6)
        pages.append(page(3 + i, 'dpLin%d' % a, content))
    pages.append(page(8, 'dpRadial', ''))
    picture = png(32, 24, [(200, 30, 30), (30, 160, 60), (40, 80, 200), (240, 200, 40)])
    content = ('<draw:frame svg:x="2cm" svg:y="3cm" svg:width="8cm" svg:height="6cm"><draw:image>'
               '<office:binary-data>%s</office:binary-data></draw:image></draw:frame>\n' % picture)
    content += ('<draw:frame svg:x="13cm" svg:y="3cm" svg:width="8cm" svg:height="6cm" fo:clip="rect(0.75cm, '
                '1cm, 0.75cm, 1cm)"><draw:image><office:binary-data>%s</office:binary-data></draw:image>'
                '</draw:frame>\n' % picture)
    content = content.replace('<draw:frame svg:x="13cm"', '<draw:frame draw:style-name="grClip" svg:x="13cm"')
    gr_clip = ('<style:style style:name="grClip" style:family="graphic"><style:graphic-properties '
               'fo:clip="rect(0.1cm, 0.2cm, 0.1cm, 0.2cm)" draw:stroke="none" draw:fill="none"/></style:style>')
    auto.insert(-1, gr_clip)
    content = content.replace(' fo:clip="rect(0.1cm, 0.2cm, 0.1cm, 0.2cm)"', '')
    pages.append(page(9, 'dpPicture', content))
    pages.append(page(10, 'dpTiled', ''))
    content = ''
    for i, j in enumerate(JOINS):
        content += polyline('grJoin%s' % j, 1 + 8 * i, 2, 6, 4)
    for i, (name, *_) in enumerate(ARROWS):
        content += line('grArrow%s' % name, 3, 10 + 3 * i, 22, 10 + 3 * i)
    pages.append(page(11, 'dpInherit', content))

    return (HEAD + '\n'.join(styles) + '\n' + '\n'.join(auto) + '\n<office:master-styles><style:master-page '
            'style:name="Default" style:page-layout-name="PM1" draw:style-name="Mdp1"/></office:master-styles>\n'
            '<office:body><office:presentation>\n' + ''.join(pages) +
            '</office:presentation></office:body></office:document>\n')


def fodp(path):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(document())


def pptx(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    from lxml import etree
    out = zvtools.convert(os.path.abspath(source), 'pptx', os.path.abspath(outdir))
    with zipfile.ZipFile(out) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            for k, angle in enumerate(ANGLES):
                if info.filename == 'ppt/slides/slide%d.xml' % (3 + k):
                    root = etree.fromstring(data)
                    for lin in root.iter('{%s}lin' % A):
                        lin.set('ang', str(angle * 60000))
                    if k == 0:
                        shapes = [lin for lin in root.iter('{%s}lin' % A)
                                  if lin.getparent().getparent().tag != '{%s}bgPr' % P]
                        for lin, shape_angle in zip(shapes, ANGLES):
                            lin.set('ang', str(shape_angle * 60000))
                    data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
            z.writestr(info, data)
    print(out)


def theme(deck, out):
    from lxml import etree

    def q(ns, name):
        return '{%s}%s' % (ns, name)

    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == 'ppt/slides/slide1.xml':
                root = etree.fromstring(data)
                csld = root.find(q(P, 'cSld'))
                for old in csld.findall(q(P, 'bg')):
                    csld.remove(old)
                csld.insert(0, etree.fromstring('<p:bg xmlns:p="%s" xmlns:a="%s"><p:bgRef idx="1002">'
                                                '<a:schemeClr val="accent2"/></p:bgRef></p:bg>' % (P, A)))
                data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
            z.writestr(info, data)
    print(out)


def pattern(deck, out):
    solid = b'<a:solidFill><a:srgbClr val="4472c4"/></a:solidFill><a:ln'
    patt = (b'<a:pattFill prst="dkDnDiag"><a:fgClr><a:srgbClr val="4472c4"/></a:fgClr>'
            b'<a:bgClr><a:srgbClr val="ffffff"/></a:bgClr></a:pattFill><a:ln')
    cream = b'<p:bgPr><a:solidFill><a:srgbClr val="ffeecc"/></a:solidFill>'
    checks = (b'<p:bgPr><a:pattFill prst="smCheck"><a:fgClr><a:srgbClr val="c00000"/></a:fgClr>'
              b'<a:bgClr><a:srgbClr val="ffeecc"/></a:bgClr></a:pattFill>')
    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == 'ppt/slides/slide1.xml':
                if data.count(solid) != 1 or b'<p:cNvPr id="38"' not in data.split(solid)[0]:
                    sys.exit('%s: slide 1 is not the expected one' % deck)
                data = data.replace(solid, patt)
            elif info.filename == 'ppt/slides/slide2.xml':
                if data.count(cream) != 1:
                    sys.exit('%s: slide 2 is not the expected one' % deck)
                data = data.replace(cream, checks)
            z.writestr(info, data)
    print(out)


def crop(deck, out):
    # The picture of slide 9 (32 x 24) with what its crop (l and r 23613,
    # t and b 15748) leaves out in magenta: 7 pixels across, 3 down.
    framed = base64.b64decode(png(32, 24, [(200, 30, 30), (30, 160, 60), (40, 80, 200), (240, 200, 40)],
                                  ((255, 0, 255), 7, 3, 7, 3)))
    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
        slide = z.read('ppt/slides/slide9.xml')
        if b'<a:srcRect l="23613" t="15748" r="23613" b="15748"/>' not in slide:
            sys.exit('%s: slide 9 is not the expected one' % deck)
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            z.writestr(info, framed if info.filename == 'ppt/media/image2.png' else data)
    print(out)


def duotone(deck, out):
    tones = {b'rId1': b'<a:srgbClr val="1F3864"/><a:srgbClr val="FFF2CC"/>',
             b'rId2': b'<a:schemeClr val="accent2"><a:lumMod val="50000"/></a:schemeClr><a:prstClr val="white"/>'}
    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == 'ppt/slides/slide9.xml':
                for rid, colours in tones.items():
                    blip = b'<a:blip r:embed="' + rid + b'"></a:blip>'
                    if data.count(blip) != 1:
                        sys.exit('%s: slide 9 is not the expected one' % deck)
                    data = data.replace(blip, blip[:-len(b'</a:blip>')] + b'<a:duotone>' + colours +
                                        b'</a:duotone></a:blip>')
            z.writestr(info, data)
    print(out)


def shapes(deck, out):
    # Slide 9's first picture as an ellipse filled with it (a p:sp with a
    # picture fill), the second, cropped, as a picture cropped to an
    # ellipse (a p:pic whose outline is an ellipse).
    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    first = (b'<p:pic><p:nvPicPr><p:cNvPr id="51" name="" descr=""></p:cNvPr><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
             b'<p:blipFill><a:blip r:embed="rId2"></a:blip><a:stretch/></p:blipFill><p:spPr><a:xfrm>'
             b'<a:off x="720000" y="1080000"/><a:ext cx="2880000" cy="2160000"/></a:xfrm><a:prstGeom prst="rect">'
             b'<a:avLst/></a:prstGeom><a:ln w="0"><a:noFill/></a:ln></p:spPr></p:pic>')
    ellipse = (b'<p:sp><p:nvSpPr><p:cNvPr id="51" name=""/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
               b'<a:off x="720000" y="1080000"/><a:ext cx="2880000" cy="2160000"/></a:xfrm><a:prstGeom '
               b'prst="ellipse"><a:avLst/></a:prstGeom><a:blipFill><a:blip r:embed="rId2"></a:blip><a:stretch/>'
               b'</a:blipFill><a:ln w="0"><a:noFill/></a:ln></p:spPr></p:sp>')
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == 'ppt/slides/slide9.xml':
                if data.count(first) != 1 or data.count(b'<a:prstGeom prst="rect">') != 2:
                    sys.exit('%s: slide 9 is not the expected one' % deck)
                data = data.replace(first, ellipse).replace(b'<a:prstGeom prst="rect">',
                                                            b'<a:prstGeom prst="ellipse">')
            z.writestr(info, data)
    print(out)


def effects(deck, out, kind):
    # Slide 9's pictures with effects of one kind: the first in greys and
    # the second (cropped) in black and white; or the first brighter with
    # less contrast and the second darker with more.
    effects = ({b'rId2': b'<a:grayscl/>', b'rId3': b'<a:biLevel thresh="50000"/>'} if kind == 'grey' else
               {b'rId2': b'<a:lum bright="30000" contrast="-30000"/>',
                b'rId3': b'<a:lum bright="-20000" contrast="40000"/>'})
    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == 'ppt/slides/slide9.xml':
                for rid, effect in effects.items():
                    blip = b'<a:blip r:embed="' + rid + b'"></a:blip>'
                    if data.count(blip) != 1:
                        sys.exit('%s: slide 9 is not the expected one' % deck)
                    data = data.replace(blip, blip[:-len(b'</a:blip>')] + effect + b'</a:blip>')
            z.writestr(info, data)
    print(out)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'fodp':
        fodp(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == 'pptx':
        pptx(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'theme':
        theme(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'pattern':
        pattern(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'crop':
        crop(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'duotone':
        duotone(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'shapes':
        shapes(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] in ('grey', 'lum'):
        effects(sys.argv[2], sys.argv[3], sys.argv[1])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
