#!/usr/bin/python3
"""Writes decks whose slides each hold one table naming a predefined table style, for the comparison
with LibreOffice.

usage: make_table_decks.py IN.pptx PREDEFINED.xml OUT.pptx [--with-part]

IN is a LibreOffice deck (openxml/presentationml/tests/data/deck-4x3.pptx); after its own slides come
one slide per style of PREDEFINED.xml (the part that
make_predefined_table_styles.py --xml writes), in its order, each on the first layout with one 4 x 3
table (first row, row bands and last column on) naming the style's GUID. Without --with-part the deck
has no table-styles part (the styles must come from the reader's predefined ones); with it the
predefined part is added as ppt/tableStyles.xml. Written with zipfile alone."""
import re
import sys
import zipfile

REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
SLIDE_TYPE = 'application/vnd.openxmlformats-officedocument.presentationml.slide+xml'
TABLE_STYLES_TYPE = 'application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml'
NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')


def cell(text):
    return ('<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="1400"/><a:t>%s</a:t>'
            '</a:r></a:p></a:txBody><a:tcPr/></a:tc>' % text)


def slide(guid, name):
    rows = ''.join('<a:tr h="370840">%s</a:tr>' % ''.join(cell('%d,%d' % (r, c)) for c in range(3))
                   for r in range(4))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<p:sld %s><p:cSld><p:spTree><p:nvGrpSpPr>'
            '<p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/><p:graphicFrame>'
            '<p:nvGraphicFramePr><p:cNvPr id="2" name="%s"/><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp="1"/>'
            '</p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="457200" y="914400"/>'
            '<a:ext cx="5486400" cy="1483360"/></p:xfrm><a:graphic><a:graphicData '
            'uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>'
            '<a:tblPr firstRow="1" bandRow="1" lastCol="1"><a:tableStyleId>%s</a:tableStyleId></a:tblPr>'
            '<a:tblGrid><a:gridCol w="1828800"/><a:gridCol w="1828800"/><a:gridCol w="1828800"/></a:tblGrid>'
            '%s</a:tbl></a:graphicData></a:graphic></p:graphicFrame></p:spTree></p:cSld>'
            '<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>' % (NS, name, guid, rows)).encode('utf-8')


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != '--with-part'):
        sys.exit(__doc__)
    src, predefined, out = sys.argv[1:4]
    with_part = len(sys.argv) == 5
    with open(predefined, 'rb') as f:
        part = f.read()
    styles = re.findall(rb'<a:tblStyle styleId="([^"]+)" styleName="([^"]+)"', part)
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            name = item.filename
            data = zin.read(name)
            if name == 'ppt/presentation.xml':
                ids = ''.join('<p:sldId id="%d" r:id="rIdT%d"/>' % (1000 + i, i) for i in range(len(styles)))
                data = data.replace(b'</p:sldIdLst>', ids.encode() + b'</p:sldIdLst>')
            elif name == 'ppt/_rels/presentation.xml.rels':
                extra = ''.join('<Relationship Id="rIdT%d" Type="%sslide" Target="slides/table%d.xml"/>'
                                % (i, REL, i + 1) for i in range(len(styles)))
                if with_part:
                    extra += '<Relationship Id="rIdTs" Type="%stableStyles" Target="tableStyles.xml"/>' % REL
                data = data.replace(b'</Relationships>', extra.encode() + b'</Relationships>')
            elif name == '[Content_Types].xml':
                extra = ''.join('<Override PartName="/ppt/slides/table%d.xml" ContentType="%s"/>'
                                % (i + 1, SLIDE_TYPE) for i in range(len(styles)))
                if with_part:
                    extra += '<Override PartName="/ppt/tableStyles.xml" ContentType="%s"/>' % TABLE_STYLES_TYPE
                data = data.replace(b'</Types>', extra.encode() + b'</Types>')
            zout.writestr(item, data)
        for i, (guid, style_name) in enumerate(styles):
            zout.writestr('ppt/slides/table%d.xml' % (i + 1), slide(guid.decode(), style_name.decode()))
            zout.writestr('ppt/slides/_rels/table%d.xml.rels' % (i + 1),
                          '<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.openxmlformats.'
                          'org/package/2006/relationships"><Relationship Id="rId1" Type="%sslideLayout" '
                          'Target="../slideLayouts/slideLayout1.xml"/></Relationships>' % REL)
        if with_part:
            zout.writestr('ppt/tableStyles.xml', part)


if __name__ == '__main__':
    main()
