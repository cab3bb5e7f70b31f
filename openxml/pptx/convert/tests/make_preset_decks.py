#!/usr/bin/python3
"""Fixtures of the shape property tests.

  make_preset_decks.py fodp OUT.fodp
      writes the flat presentation presets.fodp: a 16:9 deck of preset
      shapes drawn by LibreOffice's own shape types, most with handles moved
      from their defaults (rounded rectangles, arrows, arrow callouts,
      callouts, stars, ribbons, scrolls, brackets, flowchart symbols, ...),
      24 to a slide, each at its own size so that the proportions of the
      rules that scale by the shape's sides differ.
  make_preset_decks.py arrows OUT.fodp
      writes arrow-presets.fodp the same way: the two- and four-headed
      arrow callouts, the four-headed and the three-headed (left, right,
      up) arrows, each at its defaults and with its handles moved, the sun
      at its default and a small one, and the U-turn arrow.
  make_preset_decks.py convert FODP OUTDIR ZELVANE
      converts the .fodp to .pptx and .ppt with LibreOffice through the
      project's runner (tools/testsupport/zvtools.py), replaces the .ppt's
      summary information (LibreOffice's page preview, most of the file) by
      one holding only its code page through `ZELVANE cfb-copy`, as
      ../../filter/data/make_blank_presentation.py does, and prints the
      paths written.
  make_preset_decks.py unshaped DECK.pptx OUT.pptx
      writes a copy of LibreOffice's presets.pptx whose first slide's 24
      shapes are DrawingML presets that no OfficeArt shape type draws
      (UNSHAPED, in order; their adjust values left to the defaults).

presets.fodp, presets.pptx and presets.ppt in data/ are the outputs of the
first and the third command; arrow-presets.fodp and arrow-presets.ppt those
of the second and the third (LibreOffice writes these shapes to .pptx as
custom geometries, so that .pptx is not kept). LibreOffice writes the same shape once as a preset geometry
with its adjust values (the .pptx) and once as an OfficeArt shape type with
its adjust values (the .ppt); the test converts the first and compares it
with the second."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))

# LibreOffice's shape type and the handle values (in the shape's 21600 x
# 21600 space; empty: the defaults).
PRESETS = [
    ('rectangle', ''), ('round-rectangle', '5400'), ('ellipse', ''), ('diamond', ''),
    ('isosceles-triangle', '5400'), ('right-triangle', ''), ('parallelogram', '7200'), ('trapezoid', '4000'),
    ('hexagon', '4000'), ('octagon', '5000'), ('cross', '4000'), ('star5', ''),
    ('right-arrow', '14000 6000'), ('pentagon-right', '15000'), ('cube', '6000'), ('can', '4000'),
    ('ring', '4000'), ('forbidden', '3000'), ('rectangular-callout', '4000 25000'),
    ('round-rectangular-callout', '-3000 26000'), ('round-callout', '2000 -4000'), ('paper', '16000'),
    ('left-arrow', '6000 5000'), ('down-arrow', '14000 5000'),
    ('up-arrow', '6000 5000'), ('left-right-arrow', '5000 6000'), ('up-down-arrow', '5000 6000'),
    ('lightning', ''), ('heart', ''), ('left-arrow-callout', '7000 5000 2500 8000'),
    ('right-arrow-callout', '14000 5000 2500 8000'), ('up-arrow-callout', '7000 5000 2500 8000'),
    ('down-arrow-callout', '14000 5000 2500 8000'), ('quad-bevel', '3000'), ('block-arc', ''),
    ('smiley', '17000'), ('vertical-scroll', '3000'), ('horizontal-scroll', '3000'), ('mso-spt101', ''),
    ('cloud-callout', '3000 25000'), ('sun', '6000'), ('bracket-pair', '4000'), ('brace-pair', '2000'),
    ('line-callout-1', ''), ('line-callout-2', ''), ('bang', ''),
    ('flowchart-process', ''), ('flowchart-decision', ''), ('flowchart-data', ''),
    ('flowchart-predefined-process', ''), ('flowchart-internal-storage', ''), ('flowchart-document', ''),
    ('flowchart-multidocument', ''), ('flowchart-terminator', ''), ('flowchart-preparation', ''),
    ('flowchart-manual-input', ''), ('flowchart-manual-operation', ''), ('flowchart-connector', ''),
    ('flowchart-card', ''), ('flowchart-punched-tape', ''), ('flowchart-summing-junction', ''),
    ('flowchart-or', ''), ('flowchart-collate', ''), ('flowchart-sort', ''), ('flowchart-extract', ''),
    ('flowchart-merge', ''), ('flowchart-stored-data', ''), ('flowchart-delay', ''),
    ('flowchart-sequential-access', ''), ('flowchart-magnetic-disk', ''),
    ('flowchart-direct-access-storage', ''), ('flowchart-display', ''), ('flowchart-alternate-process', ''),
    ('flowchart-off-page-connector', ''),
]

# Shapes whose OfficeArt geometry differs from the DrawingML preset's.
ARROWS = [
    ('left-right-arrow-callout', ''), ('left-right-arrow-callout', '5000 6000 2000 8500'),
    ('up-down-arrow-callout', ''), ('up-down-arrow-callout', '5000 6000 2000 8500'),
    ('quad-arrow-callout', ''), ('quad-arrow-callout', '5000 7000 3000 8500'),
    ('quad-arrow', ''), ('quad-arrow', '5000 8000 3000'), ('mso-spt182', ''), ('mso-spt182', '5000 8000 3000'),
    ('sun', ''), ('sun', '9000'), ('mso-spt101', ''),
]

# Presets that no OfficeArt shape type draws, for the first slide of the
# unshaped copy.
UNSHAPED = ['chord', 'mathEqual', 'leftRightRibbon', 'corner', 'chartStar', 'mathNotEqual', 'plaqueTabs',
            'gear6', 'decagon', 'mathMultiply', 'round2DiagRect', 'heptagon', 'star10', 'star12', 'teardrop',
            'funnel', 'round1Rect', 'snip1Rect', 'snip2DiagRect', 'nonIsoscelesTrapezoid', 'diagStripe',
            'cloud', 'frame', 'pieWedge']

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
   draw:fill-color="#5B9BD5" draw:stroke="solid" svg:stroke-color="#1F4E79" svg:stroke-width="0.03cm"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body>
  <office:presentation>
'''

TAIL = '''  </office:presentation>
 </office:body>
</office:document>
'''

PER_SLIDE = 24


def shape(i, kind, modifiers):
    x, y = 0.5 + (i % 8) * 3.4, 0.5 + (i // 8) * 5
    # Sizes vary from wide to tall: 3 x 1.5 cm to 1.5 x 3.9 cm.
    width, height = (3.0, 1.5 + 0.3 * (i % 9)) if i % 2 == 0 else (1.5 + 0.2 * (i % 7), 3.9)
    mods = ' draw:modifiers="%s"' % modifiers if modifiers else ''
    return ('    <draw:custom-shape draw:style-name="sh" svg:x="%.1fcm" svg:y="%.1fcm" svg:width="%.1fcm" '
            'svg:height="%.1fcm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="%s"%s/>'
            '</draw:custom-shape>\n' % (x, y, width, height, kind, mods))


def fodp(path, presets=PRESETS):
    out = [HEAD]
    for first in range(0, len(presets), PER_SLIDE):
        out.append('   <draw:page draw:name="presets%d" draw:master-page-name="Default">\n' % (first // PER_SLIDE + 1))
        for i, (kind, modifiers) in enumerate(presets[first:first + PER_SLIDE]):
            out.append(shape(i, kind, modifiers))
        out.append('   </draw:page>\n')
    out.append(TAIL)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(''.join(out))
    print(path)


def convert(source, outdir, zelvane):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    sys.path.insert(0, os.path.join(ROOT, 'openxml', 'pptx', 'filter', 'data'))
    import zvtools
    from make_blank_presentation import summary_information
    stem = os.path.splitext(os.path.basename(source))[0]
    work = tempfile.mkdtemp(prefix='zv-presets-')
    try:
        pptx = zvtools.convert(os.path.abspath(source), 'pptx', work, registry=zvtools.NO_THUMBNAIL)
        shutil.copyfile(pptx, os.path.join(outdir, stem + '.pptx'))
        print(os.path.join(outdir, stem + '.pptx'))
        ppt = zvtools.convert(os.path.abspath(source), 'ppt', work, registry=zvtools.NO_THUMBNAIL)
        summary = os.path.join(work, 'summary.bin')
        with open(summary, 'wb') as f:
            f.write(summary_information())
        subprocess.run([zelvane, 'cfb-copy', ppt, os.path.join(outdir, stem + '.ppt'),
                        '--replace', '\x05SummaryInformation', summary], check=True)
        print(os.path.join(outdir, stem + '.ppt'))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def unshaped(deck, out):
    names = iter(UNSHAPED)

    def swap(match):
        name = next(names, None)
        return match.group(0) if name is None else '<a:prstGeom prst="%s"><a:avLst/></a:prstGeom>' % name

    geometry = re.compile(r'<a:prstGeom prst="\w+">.*?</a:prstGeom>|<a:prstGeom prst="\w+"/>|'
                          r'<a:custGeom>.*?</a:custGeom>', re.S)
    with zipfile.ZipFile(deck) as zin, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == 'ppt/slides/slide1.xml':
                data = geometry.sub(swap, data.decode('utf-8')).encode('utf-8')
            zout.writestr(item, data)
    print(out)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'fodp':
        fodp(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == 'arrows':
        fodp(sys.argv[2], ARROWS)
    elif len(sys.argv) == 4 and sys.argv[1] == 'unshaped':
        unshaped(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == 'convert':
        convert(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
