#!/usr/bin/python3
"""Draws preset shapes with moved handles both ways with LibreOffice and compares the drawings.

  draw_presets.py ZELVANE TEMPLATE.pptx OUTDIR

For each case below and three sizes (wide, tall, square) it writes the shape
as a DrawingML preset with those adjust values into a copy of TEMPLATE.pptx
(its slides' shapes replaced), and as LibreOffice's OfficeArt shape type with
the adjust values `ZELVANE pptx-adjust` converts them to into a flat
presentation laid out the same. LibreOffice draws both into PDF, pdftoppm
turns the pages into pictures at 100 dpi, and for each shape the share of
either drawing's outline that lies more than 2 pixels from the other's is
its difference. Prints one line per shape ("PRESET WxH DIFFERENCE") and
"N shapes, M agree"; exits 1 when a shape expected to agree does not (a
difference over 0.03), or one expected apart agrees.

Expected apart: curvedRightArrow (its rule gives fixed values whatever the
handles), leftRightUpArrow (its rule does not give the file's heads),
bentArrow (OfficeArt bends it along another curve), and, at the wide and tall
sizes only, the presets whose OfficeArt drawing measures a handle in each
side's units where DrawingML measures it in the smaller side's (one value
cannot give both)."""
import os
import re
import subprocess
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))

# preset, LibreOffice's OfficeArt shape type, DrawingML adjust values
CASES = [
    ('triangle', 'isosceles-triangle', [30000]), ('octagon', 'octagon', [20000]),
    ('roundRect', 'round-rectangle', [25000]), ('plaque', 'mso-spt21', [25000]), ('donut', 'ring', [15000]),
    ('cube', 'cube', [35000]), ('sun', 'sun', [35000]), ('moon', 'moon', [30000]), ('bevel', 'quad-bevel', [20000]),
    ('bracketPair', 'bracket-pair', [25000]), ('bracePair', 'brace-pair', [12000]),
    ('verticalScroll', 'vertical-scroll', [18000]), ('horizontalScroll', 'horizontal-scroll', [18000]),
    ('plus', 'cross', [35000]), ('hexagon', 'hexagon', [35000, 115470]), ('trapezoid', 'trapezoid', [35000]),
    ('parallelogram', 'parallelogram', [40000]), ('smileyFace', 'smiley', [-3000]), ('star4', 'star4', [20000]),
    ('star8', 'star8', [30000]), ('star16', 'mso-spt59', [30000]), ('star24', 'star24', [30000]),
    ('star32', 'mso-spt60', [30000]), ('noSmoking', 'forbidden', [12000]), ('foldedCorner', 'paper', [30000]),
    ('homePlate', 'pentagon-right', [35000]), ('chevron', 'chevron', [35000]),
    ('leftBracket', 'left-bracket', [15000]), ('rightBracket', 'right-bracket', [15000]),
    ('leftBrace', 'left-brace', [12000, 35000]), ('rightBrace', 'right-brace', [12000, 65000]),
    ('doubleWave', 'mso-spt188', [9000, 4000]), ('wedgeRectCallout', 'rectangular-callout', [-30000, 80000]),
    ('wedgeRoundRectCallout', 'round-rectangular-callout', [40000, 70000, 16667]),
    ('wedgeEllipseCallout', 'round-callout', [40000, 70000]), ('cloudCallout', 'cloud-callout', [-40000, 60000]),
    ('ribbon', 'mso-spt53', [20000, 60000]), ('ribbon2', 'mso-spt54', [20000, 60000]),
    ('ellipseRibbon', 'mso-spt107', [30000, 60000, 15000]), ('ellipseRibbon2', 'mso-spt108', [30000, 60000, 15000]),
    ('callout1', 'mso-spt41', [18750, -8333, 112500, -38333]),
    ('accentCallout1', 'mso-spt44', [18750, -8333, 112500, -38333]),
    ('callout2', 'mso-spt42', [18750, -8333, 18750, -16667, 112500, -46667]),
    ('callout3', 'mso-spt43', [18750, -8333, 18750, -16667, 100000, -16667, 112963, -8333]),
    ('curvedRightArrow', 'mso-spt102', [25000, 50000, 25000]),
    ('bentArrow', 'mso-spt91', [30000, 30000, 30000, 43750]), ('leftUpArrow', 'mso-spt89', [20000, 30000, 25000]),
    ('bentUpArrow', 'mso-spt90', [20000, 30000, 25000]), ('leftRightUpArrow', 'mso-spt182', [20000, 30000, 20000]),
    ('quadArrow', 'quad-arrow', [20000, 25000, 20000]), ('rightArrow', 'right-arrow', [40000, 60000]),
    ('leftArrow', 'left-arrow', [40000, 60000]), ('upArrow', 'up-arrow', [40000, 60000]),
    ('downArrow', 'down-arrow', [40000, 60000]), ('leftRightArrow', 'left-right-arrow', [40000, 40000]),
    ('upDownArrow', 'up-down-arrow', [40000, 40000]), ('notchedRightArrow', 'notched-right-arrow', [40000, 60000]),
    ('stripedRightArrow', 'striped-right-arrow', [40000, 60000]),
    ('rightArrowCallout', 'right-arrow-callout', [20000, 30000, 30000, 55000]),
    ('leftArrowCallout', 'left-arrow-callout', [20000, 30000, 30000, 55000]),
    ('upArrowCallout', 'up-arrow-callout', [20000, 30000, 30000, 55000]),
    ('downArrowCallout', 'down-arrow-callout', [20000, 30000, 30000, 55000]),
    ('leftRightArrowCallout', 'left-right-arrow-callout', [20000, 30000, 20000, 40000]),
    ('upDownArrowCallout', 'up-down-arrow-callout', [20000, 30000, 20000, 40000]),
    ('quadArrowCallout', 'quad-arrow-callout', [15000, 20000, 15000, 40000]),
]
SIZES = [(1.8, 1.2), (1.2, 1.8), (1.6, 1.6)]
APART = {'curvedRightArrow', 'leftRightUpArrow', 'bentArrow'}
APART_UNLESS_SQUARE = {'leftUpArrow', 'bentUpArrow', 'quadArrow', 'foldedCorner', 'donut', 'quadArrowCallout'}
LIMIT = 0.03
PER_SLIDE = 55
EMU_PER_CM = 360000

# The names of each preset's adjust values, in avLst order.
GUIDE_NAMES = {'hexagon': ['adj', 'vf']}


def guide_names(preset, count):
    if preset in GUIDE_NAMES:
        return GUIDE_NAMES[preset]
    return ['adj'] if count == 1 else ['adj%d' % (i + 1) for i in range(count)]


def cells():
    return [(p, lo, v, w, h) for p, lo, v in CASES for w, h in SIZES]


def position(k):
    k %= PER_SLIDE
    return 1.0 + (k % 11) * 2.45, 0.6 + (k // 11) * 3.0


def write_pptx(template, out):
    slides = {}
    for k, (preset, _, values, w, h) in enumerate(cells()):
        x, y = position(k)
        guides = ''.join('<a:gd name="%s" fmla="val %d"/>' % (n, v)
                         for n, v in zip(guide_names(preset, len(values)), values))
        slides.setdefault(k // PER_SLIDE + 1, []).append(
            '<p:sp><p:nvSpPr><p:cNvPr id="%d" name="s%d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
            '<a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="%s"><a:avLst>%s</a:avLst>'
            '</a:prstGeom><a:noFill/><a:ln w="21600"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>'
            '</p:spPr></p:sp>' % (k + 10, k, round(x * EMU_PER_CM), round(y * EMU_PER_CM), round(w * EMU_PER_CM),
                                  round(h * EMU_PER_CM), preset, guides))
    with zipfile.ZipFile(template) as z, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as o:
        for item in z.infolist():
            data = z.read(item.filename)
            m = re.match(r'ppt/slides/slide(\d+)\.xml$', item.filename)
            if m:
                s = data.decode('utf-8')
                head = s[:s.index('</p:grpSpPr>') + len('</p:grpSpPr>')]
                s = head + ''.join(slides.get(int(m.group(1)), [])) + s[s.index('</p:spTree>'):]
                data = s.encode('utf-8')
            o.writestr(item, data)


def converted(zelvane, preset, w, h, values):
    out = subprocess.run([zelvane, 'pptx-adjust', preset, str(round(w * EMU_PER_CM)), str(round(h * EMU_PER_CM))] +
                         [str(v) for v in values], check=True, capture_output=True, text=True).stdout.split()
    return out[3:]


FODP_HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm"
   fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="15.75cm"/></style:page-layout>
  <style:style style:name="sh" style:family="graphic"><style:graphic-properties draw:fill="none" draw:stroke="solid"
   svg:stroke-color="#000000" svg:stroke-width="0.06cm"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body>
  <office:presentation>
'''


def write_fodp(zelvane, out):
    lines = [FODP_HEAD]
    for k, (preset, kind, values, w, h) in enumerate(cells()):
        if k % PER_SLIDE == 0:
            if k:
                lines.append('   </draw:page>\n')
            lines.append('   <draw:page draw:name="p%d" draw:master-page-name="Default">\n' % (k // PER_SLIDE + 1))
        x, y = position(k)
        ours = converted(zelvane, preset, w, h, values)
        modifiers = ' draw:modifiers="%s"' % ' '.join(ours) if ours else ''
        # The DrawingML trapezoid is the OfficeArt one upside down (the
        # shape converter turns its vertical flip over).
        mirror = ' draw:mirror-vertical="true"' if preset == 'trapezoid' else ''
        lines.append('    <draw:custom-shape draw:style-name="sh" svg:x="%.2fcm" svg:y="%.2fcm" svg:width="%.2fcm" '
                     'svg:height="%.2fcm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="%s"%s%s/>'
                     '</draw:custom-shape>\n' % (x, y, w, h, kind, modifiers, mirror))
    lines.append('   </draw:page>\n  </office:presentation>\n </office:body>\n</office:document>\n')
    with open(out, 'w', encoding='utf-8') as f:
        f.write(''.join(lines))


def pages(pdf, stem):
    # Uncompressed (pdftoppm's own format): the pixels of -png without the time its compression takes.
    subprocess.run(['pdftoppm', '-r', '100', pdf, stem], check=True)
    d = os.path.dirname(stem)
    names = sorted((f for f in os.listdir(d) if f.startswith(os.path.basename(stem) + '-') and f.endswith('.ppm')),
                   key=lambda f: int(re.findall(r'-(\d+)\.ppm$', f)[0]))
    return [os.path.join(d, f) for f in names]


def difference(a, b):
    """The larger share of either outline more than 2 pixels from the other's."""
    from PIL import ImageFilter
    near_a = list(a.filter(ImageFilter.MinFilter(5)).getdata())
    near_b = list(b.filter(ImageFilter.MinFilter(5)).getdata())
    ink_a = list(a.getdata())
    ink_b = list(b.getdata())
    off_a = sum(1 for p, q in zip(ink_a, near_b) if p < 160 and q >= 160)
    off_b = sum(1 for p, q in zip(ink_b, near_a) if p < 160 and q >= 160)
    return max(off_a / max(1, sum(1 for p in ink_a if p < 160)), off_b / max(1, sum(1 for p in ink_b if p < 160)))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    zelvane, template, outdir = sys.argv[1:]
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    from PIL import Image
    for d in ('dml', 'art'):
        os.makedirs(os.path.join(outdir, d), exist_ok=True)
    write_pptx(template, os.path.join(outdir, 'dml', 'presets-drawn.pptx'))
    write_fodp(zelvane, os.path.join(outdir, 'art', 'presets-drawn.fodp'))
    dml = pages(zvtools.convert(os.path.join(outdir, 'dml', 'presets-drawn.pptx'), 'pdf', os.path.join(outdir, 'dml')),
                os.path.join(outdir, 'dml', 'page'))
    art = pages(zvtools.convert(os.path.join(outdir, 'art', 'presets-drawn.fodp'), 'pdf', os.path.join(outdir, 'art')),
                os.path.join(outdir, 'art', 'page'))
    if len(dml) != len(art) or len(dml) * PER_SLIDE < len(cells()):
        sys.exit('FAIL: %d and %d pages drawn' % (len(dml), len(art)))
    px = 100 / 2.54
    images = {}
    failures = []
    agree = 0
    for k, (preset, _, _, w, h) in enumerate(cells()):
        page = k // PER_SLIDE
        if page not in images:
            images[page] = (Image.open(dml[page]).convert('L'), Image.open(art[page]).convert('L'))
        x, y = position(k)
        box = tuple(int(round(c * px)) for c in (x - 0.5, y - 0.5, x + 2.3, y + 2.4))
        d = difference(images[page][0].crop(box), images[page][1].crop(box))
        ok = d <= LIMIT
        agree += ok
        expected_apart = preset in APART or (preset in APART_UNLESS_SQUARE and w != h)
        print('%s %.1fx%.1f %.3f%s' % (preset, w, h, d, ' (apart, as expected)' if expected_apart else ''))
        if ok == expected_apart:
            failures.append('%s %.1fx%.1f %.3f' % (preset, w, h, d))
    print('%d shapes, %d agree' % (len(cells()), agree))
    if failures:
        sys.exit('FAIL: ' + '; '.join(failures))


if __name__ == '__main__':
    main()
