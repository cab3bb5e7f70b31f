#!/usr/bin/python3
"""Fixtures of the picture, effect, graphic-frame and table tests.

  make_picture_table_decks.py fodp OUT.fodp
      writes the flat presentation pictures-tables.fodp (pictures drawn here
      with python3-pil): slide 1 holds a PNG picture, a cropped JPEG, the PNG
      in greyscale and the JPEG in black and white at 60 % opacity; slide 2
      the PNG again, a shape with a tiled picture fill, one with a
      stretched picture fill and a text with a picture bullet; slide 3 a
      table (merged cells across and down, cell fills, borders) and a chart.
  make_picture_table_decks.py pptx FODP OUTDIR
      converts the .fodp to .pptx with LibreOffice through the project's
      runner (tools/testsupport/zvtools.py) and prints the path written.
  make_picture_table_decks.py variants DECK.pptx OUTDIR
      writes edited copies of a deck (python3-lxml) and prints one line per
      copy written:
        pic-link.pptx         slide 1's first blip names its picture by r:link
                              only (opens, with a warning)
        pic-unknown.pptx      slide 1's first blip names rId77, which the part
                              does not list (opens, with a warning)
        pic-effects.pptx      slide 1's first blip carries every effect kind
                              (recorded, flagged and skipped ones)
        pic-bilevel.pptx      a biLevel without thresh (refused, 1003)
        pic-layout.pptx       the first layout's background is a picture fill of
                              the JPEG (read before the slides: it takes
                              number 0)
        tbl-style.pptx        slide 3's table names a predefined style by
                              GUID, a second table an inline style, a third
                              the inline style's GUID and a fourth a GUID in
                              other letter case (no style)
        tbl-shapes.pptx       slide 3's table with a row of fewer cells than
                              the grid, a span past the grid and spans of 0
                              and -1 (read unchanged)
        tbl-no-w.pptx         a gridCol without w (refused, 1003)

pictures-tables.fodp and pictures-tables.pptx in data/ are the outputs of
the first two commands."""
import base64
import io
import os
import sys
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
'''


def image(kind, size, seed):
    """A small picture drawn here: bands of colour, different for each seed."""
    from PIL import Image
    w, h = size
    im = Image.new('RGB', size)
    for y in range(h):
        for x in range(w):
            im.putpixel((x, y), ((x * 37 + seed * 80) % 256, (y * 53 + seed * 40) % 256, ((x + y) * 19) % 256))
    out = io.BytesIO()
    im.save(out, kind)
    return base64.b64encode(out.getvalue()).decode('ascii')


def binary(data):
    return '<office:binary-data>%s</office:binary-data>' % data


def styles(png, tile):
    return ''' <office:styles>
  <draw:fill-image draw:name="Tile">%s</draw:fill-image>
  <draw:fill-image draw:name="Stretch">%s</draw:fill-image>
 </office:styles>''' % (binary(tile), binary(png))


def automatic(png):
    out = [' <office:automatic-styles>',
           '  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" '
           'fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" '
           'fo:page-height="15.75cm" style:print-orientation="landscape"/></style:page-layout>',
           '  <style:style style:name="plain" style:family="graphic"><style:graphic-properties draw:stroke="none" '
           'draw:fill="none"/></style:style>',
           '  <style:style style:name="crop" style:family="graphic"><style:graphic-properties draw:stroke="none" '
           'draw:fill="none" fo:clip="rect(0.1cm, 0.2cm, 0.3cm, 0.4cm)"/></style:style>',
           '  <style:style style:name="grey" style:family="graphic"><style:graphic-properties draw:stroke="none" '
           'draw:fill="none" draw:color-mode="greyscale"/></style:style>',
           '  <style:style style:name="mono" style:family="graphic"><style:graphic-properties draw:stroke="none" '
           'draw:fill="none" draw:color-mode="mono" draw:image-opacity="60%"/></style:style>',
           '  <style:style style:name="tiled" style:family="graphic"><style:graphic-properties draw:fill="bitmap" '
           'draw:fill-image-name="Tile" style:repeat="repeat" draw:stroke="solid" svg:stroke-color="#000000"/>'
           '</style:style>',
           '  <style:style style:name="stretched" style:family="graphic"><style:graphic-properties '
           'draw:fill="bitmap" draw:fill-image-name="Stretch" style:repeat="stretch" draw:stroke="none"/>'
           '</style:style>',
           '  <style:style style:name="tb" style:family="graphic"><style:graphic-properties draw:stroke="none" '
           'draw:fill="none"/></style:style>',
           '  <style:style style:name="c1" style:family="table-cell"><style:graphic-properties draw:fill="solid" '
           'draw:fill-color="#FFC000"/><style:table-cell-properties fo:border="0.05cm solid #C00000" '
           'fo:padding="0.1cm"/></style:style>',
           '  <style:style style:name="c2" style:family="table-cell"><style:graphic-properties draw:fill="solid" '
           'draw:fill-color="#9DC3E6"/><style:table-cell-properties fo:border-bottom="0.1cm solid #203864" '
           'fo:border-left="none" fo:border-right="none" fo:border-top="0.02cm solid #000000" '
           'style:vertical-align="middle"/></style:style>',
           '  <style:style style:name="c3" style:family="table-cell"><style:graphic-properties draw:fill="none"/>'
           '<style:table-cell-properties fo:border="0.03cm solid #00B050"/></style:style>',
           '  <text:list-style style:name="L1"><text:list-level-style-image text:level="1">%s'
           '<style:list-level-properties text:space-before="0.3cm" text:min-label-width="0.6cm" fo:width="0.4cm" '
           'fo:height="0.4cm"/></text:list-level-style-image></text:list-style>' % binary(png),
           ' </office:automatic-styles>']
    return '\n'.join(out)


def picture(style, x, y, data, name):
    return ('    <draw:frame draw:style-name="%s" draw:name="%s" svg:x="%dcm" svg:y="%dcm" svg:width="5cm" '
            'svg:height="4cm"><draw:image>%s</draw:image></draw:frame>' % (style, name, x, y, binary(data)))


def table():
    def cell(style, text, extra=''):
        return ('<table:table-cell table:style-name="%s"%s><text:p>%s</text:p></table:table-cell>'
                % (style, extra, text))
    rows = [
        cell('c1', 'Wide', ' table:number-columns-spanned="2"') + '<table:covered-table-cell/>' +
        cell('c3', 'Tall', ' table:number-rows-spanned="2"'),
        cell('c2', 'B1') + cell('c3', 'B2') + '<table:covered-table-cell/>',
        cell('c3', 'C1') + cell('c2', 'C2') + cell('c1', 'C3'),
    ]
    return ('    <draw:frame draw:name="Table" svg:x="1cm" svg:y="1cm" svg:width="12cm" svg:height="4.5cm">'
            '<table:table table:use-first-row-styles="true" table:use-banding-rows-styles="true">'
            '<table:table-column/><table:table-column/><table:table-column/>%s</table:table></draw:frame>'
            % ''.join('<table:table-row>%s</table:table-row>' % r for r in rows))


def chart():
    return ('    <draw:frame draw:name="Chart" svg:x="15cm" svg:y="1cm" svg:width="10cm" svg:height="7cm">'
            '<draw:object><office:document office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.chart"><office:body><office:chart>'
            '<chart:chart chart:class="chart:bar" svg:width="10cm" svg:height="7cm">'
            '<chart:plot-area table:cell-range-address="local-table.$A$1:.$B$4" chart:data-source-has-labels="both">'
            '<chart:axis chart:dimension="x" chart:name="primary-x"/><chart:axis chart:dimension="y" '
            'chart:name="primary-y"/><chart:series chart:values-cell-range-address="local-table.$B$2:.$B$4" '
            'chart:label-cell-address="local-table.$B$1" chart:class="chart:bar"/></chart:plot-area>'
            '<table:table table:name="local-table"><table:table-header-columns><table:table-column/>'
            '</table:table-header-columns><table:table-columns><table:table-column/></table:table-columns>'
            '<table:table-header-rows><table:table-row><table:table-cell/><table:table-cell office:value-type="string">'
            '<text:p>S</text:p></table:table-cell></table:table-row></table:table-header-rows><table:table-rows>'
            + ''.join('<table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                      '</table:table-cell><table:table-cell office:value-type="float" office:value="%d"><text:p>%d'
                      '</text:p></table:table-cell></table:table-row>' % (n, v, v) for n, v in
                      (('a', 3), ('b', 5), ('c', 2)))
            + '</table:table-rows></table:table></chart:chart></office:chart></office:body></office:document>'
            '</draw:object></draw:frame>')


def fodp(path):
    png = image('PNG', (16, 12), 1)
    jpeg = image('JPEG', (20, 16), 2)
    tile = image('PNG', (8, 8), 3)
    body = ''' <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="pictures" draw:master-page-name="Default">
%s
%s
%s
%s
   </draw:page>
   <draw:page draw:name="fills" draw:master-page-name="Default">
%s
    <draw:custom-shape draw:style-name="tiled" svg:x="7cm" svg:y="1cm" svg:width="6cm" svg:height="4cm">
<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"/></draw:custom-shape>
    <draw:custom-shape draw:style-name="stretched" svg:x="14cm" svg:y="1cm" svg:width="6cm" svg:height="4cm">
<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="ellipse"/></draw:custom-shape>
    <draw:frame draw:style-name="tb" svg:x="1cm" svg:y="7cm" svg:width="12cm" svg:height="3cm"><draw:text-box>
<text:list text:style-name="L1"><text:list-item><text:p>Picture bullet</text:p></text:list-item></text:list>
</draw:text-box></draw:frame>
   </draw:page>
   <draw:page draw:name="table" draw:master-page-name="Default">
%s
%s
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
''' % (picture('plain', 1, 1, png, 'PNG'), picture('crop', 7, 1, jpeg, 'Cropped'),
       picture('grey', 13, 1, png, 'Grey'), picture('mono', 19, 1, jpeg, 'Mono'),
       picture('plain', 1, 1, png, 'Again'), table(), chart())
    with open(path, 'w', encoding='utf-8') as f:
        f.write(HEAD + styles(png, tile) + '\n' + automatic(png) + '\n' + body)


def pptx(source, outdir):
    sys.path.insert(0, os.path.join(ROOT, 'tools', 'testsupport'))
    import zvtools
    print(zvtools.convert(source, 'pptx', outdir))


NS = 'xmlns:a="%s" xmlns:r="%s"' % (A, R)
EFFECTS = ('<a:alphaBiLevel thresh="25000"/><a:alphaCeiling/><a:alphaFloor/><a:alphaInv><a:srgbClr val="102030"/>'
           '</a:alphaInv><a:alphaMod><a:cont><a:alphaModFix amt="-7"/></a:cont></a:alphaMod>'
           '<a:alphaModFix amt="250000"/><a:alphaRepl a="40000"/><a:biLevel thresh="100000"/>'
           '<a:blur rad="5" grow="1"/><a:blur rad="2147483647" grow="0"/><a:clrChange useA="1"><a:clrFrom>'
           '<a:srgbClr val="FF0000"/></a:clrFrom><a:clrTo><a:srgbClr val="00FF00"><a:alpha val="0"/></a:srgbClr>'
           '</a:clrTo></a:clrChange><a:clrRepl><a:schemeClr val="accent1"/></a:clrRepl><a:duotone>'
           '<a:prstClr val="black"/><a:srgbClr val="FFFFFF"/></a:duotone><a:fillOverlay blend="mult"><a:solidFill>'
           '<a:srgbClr val="zz"/></a:solidFill></a:fillOverlay><a:grayscl/><a:grayscl/><a:hsl hue="1"/>'
           '<a:lum bright="-5"/><a:tint amt="3"/><a:extLst><a:ext uri="u"/></a:extLst>')
# The first picture's own fill rewritten around its blip: dpi, rotWithShape, a source rectangle with a
# negative edge and one past 100000, a tile replaced by a stretch with its fillRect.
PIC_FILL = ('<a:srcRect l="-5000" r="120000"/><a:tile tx="12700" sx="50000" flip="xy" algn="br"/>'
            '<a:stretch><a:fillRect t="10000"/></a:stretch>')
INLINE = ('<a:tableStyle styleId="{0A1B2C3D-0000-4000-8000-000000000001}" styleName="Inline &quot;one&quot;">'
          '<a:wholeTbl><a:tcStyle><a:fill><a:solidFill><a:srgbClr val="E0E0E0"/></a:solidFill></a:fill>'
          '</a:tcStyle></a:wholeTbl></a:tableStyle>')
CELL_PR = ('<a:tcPr marL="0" marT="45720" marB="-1" vert="vert270" anchor="ctr" anchorCtr="1" horzOverflow="clip">'
           '<a:lnL w="12700"><a:solidFill><a:srgbClr val="C00000"/></a:solidFill></a:lnL><a:lnL w="25400">'
           '<a:solidFill><a:srgbClr val="00B050"/></a:solidFill><a:prstDash val="dash"/></a:lnL>'
           '<a:lnTlToBr w="9525"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:lnTlToBr>'
           '<a:lnBlToTr/><a:cell3D><a:bevel/></a:cell3D><a:solidFill><a:srgbClr val="FFFF00"/></a:solidFill>'
           '<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="000000"/></a:gs><a:gs pos="100000">'
           '<a:srgbClr val="FFFFFF"/></a:gs></a:gsLst></a:gradFill></a:tcPr>')


def frag(xml):
    from lxml import etree
    return list(etree.fromstring('<w %s>%s</w>' % (NS, xml)))


def edit_pictures(root, name):
    blip = root.find('.//{%s}blip' % A)
    if name == 'pic-link':
        del blip.attrib['{%s}embed' % R]
        blip.set('{%s}link' % R, 'rId1')
    elif name == 'pic-unknown':
        blip.set('{%s}embed' % R, 'rId77')
    elif name == 'pic-effects':
        blip.extend(frag(EFFECTS))
        fill = blip.getparent()
        fill.set('dpi', '96')
        fill.set('rotWithShape', '1')
        for child in list(fill):
            if child is not blip:
                fill.remove(child)
        fill.extend(frag(PIC_FILL))
    elif name == 'pic-bilevel':
        blip.extend(frag('<a:biLevel/>'))


def edit_layout(root, name):
    cSld = root.find('{%s}cSld' % P)
    cSld.insert(0, frag('<p:bg xmlns:p="%s"><p:bgPr><a:blipFill><a:blip r:embed="rIdPic"/><a:stretch/>'
                        '</a:blipFill><a:effectLst/></p:bgPr></p:bg>' % P)[0])


def edit_layout_rels(root, name):
    root.append(frag('<Relationship xmlns="http://schemas.openxmlformats.org/package/2006/relationships" Id="rIdPic" '
                     'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" '
                     'Target="../media/image2.jpeg"/>')[0])


def edit_table(root, name):
    import copy
    frame = root.find('.//{%s}graphicFrame' % P)
    tbl = frame.find('.//{%s}tbl' % A)
    pr = tbl.find('{%s}tblPr' % A)
    rows = tbl.findall('{%s}tr' % A)
    if name == 'tbl-style':
        pr.set('firstRow', '1')
        pr.set('bandRow', '1')
        pr.extend(frag('<a:solidFill><a:srgbClr val="DDEEFF"/></a:solidFill><a:effectLst/>'
                       '<a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId><a:extLst/>'))
        cell = rows[1].findall('{%s}tc' % A)[0]
        cell.remove(cell.find('{%s}tcPr' % A))
        cell.extend(frag(CELL_PR))
        # Three more tables: an inline style, its GUID, a predefined GUID in other letter case.
        parent = frame.getparent()
        at = parent.index(frame)
        for n, content in enumerate((INLINE, '<a:tableStyleId>{0A1B2C3D-0000-4000-8000-000000000001}'
                                             '</a:tableStyleId>',
                                     '<a:tableStyleId>{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}</a:tableStyleId>')):
            other = copy.deepcopy(frame)
            other.find('.//{%s}cNvPr' % P).set('id', str(900 + n))
            opr = other.find('.//{%s}tblPr' % A)
            for child in list(opr):
                opr.remove(child)
            opr.attrib.clear()
            opr.extend(frag(content))
            parent.insert(at + 1 + n, other)
    elif name == 'tbl-shapes':
        rows[1].remove(rows[1].findall('{%s}tc' % A)[-1])
        cells = rows[2].findall('{%s}tc' % A)
        cells[0].set('gridSpan', '5')
        cells[1].set('gridSpan', '0')
        cells[2].set('rowSpan', '-1')
        cells[2].set('vMerge', 'false')
    elif name == 'tbl-no-w':
        del tbl.find('.//{%s}gridCol' % A).attrib['w']


VARIANTS = [('pic-link', 'ppt/slides/slide1.xml', edit_pictures),
            ('pic-unknown', 'ppt/slides/slide1.xml', edit_pictures),
            ('pic-effects', 'ppt/slides/slide1.xml', edit_pictures),
            ('pic-bilevel', 'ppt/slides/slide1.xml', edit_pictures),
            ('pic-layout', 'ppt/slideLayouts/slideLayout1.xml', edit_layout),
            ('pic-layout', 'ppt/slideLayouts/_rels/slideLayout1.xml.rels', edit_layout_rels),
            ('tbl-style', 'ppt/slides/slide3.xml', edit_table),
            ('tbl-shapes', 'ppt/slides/slide3.xml', edit_table),
            ('tbl-no-w', 'ppt/slides/slide3.xml', edit_table)]


def variants(deck, outdir):
    from lxml import etree

    with zipfile.ZipFile(deck) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    for name in dict.fromkeys(v[0] for v in VARIANTS):
        edits = {part: edit for n, part, edit in VARIANTS if n == name}
        out = os.path.join(outdir, name + '.pptx')
        with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
            for info, data in members:
                if info.filename in edits:
                    root = etree.fromstring(data)
                    edits[info.filename](root, name)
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
