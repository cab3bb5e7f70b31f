#!/usr/bin/python3
"""Writes OUT_DIR/picture-outlines.docx: three floating pictures of four
colours each (make_page_fixtures.quadrants), placed on the page as Word
writes them (a bare w:drawing's wp:anchor, wrapNone), the first outlined
in magenta 6 points wide, the second in teal 3 points wide, the third
without an outline (a:ln with noFill), over a line of text; then two
pictures in the text, each in a paragraph of its own, one outlined in
orange 4 points wide and one without an outline.

Usage: /usr/bin/python3 make_picture_outlines.py OUT_DIR
"""
import base64
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_page_fixtures  # noqa: E402

EMU = 914400
NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')


def emu(inches):
    return str(int(round(inches * EMU)))


def picture(n, x, y, w, h, line):
    return (
        '<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
        'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
        '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="page"><wp:posOffset>%s</wp:posOffset>'
        '</wp:positionH><wp:positionV relativeFrom="page"><wp:posOffset>%s</wp:posOffset></wp:positionV>'
        '<wp:extent cx="%s" cy="%s"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
        '<wp:docPr id="%d" name="Picture %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
        'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr>'
        '<pic:cNvPr id="%d" name="Picture %d"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
        '<a:blip r:embed="rIdImage"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>'
        '<a:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
        '</a:prstGeom>%s</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>'
        % (n, emu(x), emu(y), emu(w), emu(h), n, n, n, n, emu(w), emu(h), line))


def inline(n, w, h, line):
    return (
        '<w:p><w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="%s" cy="%s"/>'
        '<wp:docPr id="%d" name="Picture %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
        'uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr>'
        '<pic:cNvPr id="%d" name="Picture %d"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
        '<a:blip r:embed="rIdImage"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>'
        '<a:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
        '</a:prstGeom>%s</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>'
        % (emu(w), emu(h), n, n, n, n, emu(w), emu(h), line))


def outline(points, rgb):
    return '<a:ln w="%d"><a:solidFill><a:srgbClr val="%s"/></a:solidFill></a:ln>' % (points * 12700, rgb)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_picture_outlines.py OUT_DIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    runs = (picture(1, 1, 4, 2.4, 1.6, outline(6, "C02080")) + picture(2, 4.5, 4, 2.4, 1.6, outline(3, "10A0A0")) +
            picture(3, 1, 7, 2.4, 1.6, '<a:ln w="12700"><a:noFill/></a:ln>'))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body><w:p>%s'
                '<w:r><w:t>Pictures with and without outlines.</w:t></w:r></w:p>%s<w:sectPr>'
                '<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
                'w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>'
                % (NS, runs, inline(4, 1.6, 1, outline(4, "E07010")) +
                   inline(5, 1.6, 1, '<a:ln w="38100"><a:noFill/></a:ln>')))
    types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types '
             'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" '
             'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
             'ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/><Override '
             'PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
             'wordprocessingml.document.main+xml"/></Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships '
            'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
            'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
            'Target="word/document.xml"/></Relationships>')
    parts = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships '
             'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdImage" '
             'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" '
             'Target="media/image1.png"/></Relationships>')
    colours = ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30))
    with zipfile.ZipFile(os.path.join(sys.argv[1], "picture-outlines.docx"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", document)
        z.writestr("word/_rels/document.xml.rels", parts)
        z.writestr("word/media/image1.png", base64.b64decode(make_page_fixtures.quadrants(colours)))


if __name__ == "__main__":
    main()
