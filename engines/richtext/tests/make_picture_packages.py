#!/usr/bin/python3
"""Writes OUT_DIR/picture-outlines.docx: three floating pictures of four
colours each (make_page_fixtures.quadrants), placed on the page as Word
writes them (a bare w:drawing's wp:anchor, wrapNone), the first outlined
in magenta 6 points wide, the second in teal 3 points wide, the third
without an outline (a:ln with noFill), over a line of text; then two
pictures in the text, each in a paragraph of its own, one outlined in
orange 4 points wide and one without an outline. And OUT_DIR/box-picture.docx:
a text box 3 by 2 inches placed on the page, outlined black, whose text
holds a picture of those four colours, 1.6 by 1 inches, after two words;
and OUT_DIR/box-picture-header.docx: the same box in the page's header,
its picture named by an id only the header's relationships give; and
OUT_DIR/box-anchors.docx: six text boxes whose line stands at the top, in
the middle or at the bottom of the box (bodyPr anchor), across or turned
down or up (vert), and one of three lines that grows to hold them
(spAutoFit), as BOX_ANCHORS lists them.

Usage: /usr/bin/python3 make_picture_packages.py OUT_DIR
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
        sys.exit("usage: make_picture_packages.py OUT_DIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    runs = (picture(1, 1, 4, 2.4, 1.6, outline(6, "C02080")) + picture(2, 4.5, 4, 2.4, 1.6, outline(3, "10A0A0")) +
            picture(3, 1, 7, 2.4, 1.6, '<a:ln w="12700"><a:noFill/></a:ln>'))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body><w:p>%s'
                '<w:r><w:t>Pictures with and without outlines.</w:t></w:r></w:p>%s<w:sectPr>'
                '<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
                'w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>'
                % (NS, runs, inline(4, 1.6, 1, outline(4, "E07010")) +
                   inline(5, 1.6, 1, '<a:ln w="38100"><a:noFill/></a:ln>')))
    write_package(os.path.join(sys.argv[1], "picture-outlines.docx"), document)
    text = inline(2, 1.6, 1, "").replace("<w:p><w:r>", '<w:p><w:r><w:t xml:space="preserve">Box text </w:t></w:r><w:r>', 1)
    box = ('<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
           'relativeHeight="1" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
           '<wp:positionH relativeFrom="page"><wp:posOffset>%s</wp:posOffset></wp:positionH><wp:positionV '
           'relativeFrom="page"><wp:posOffset>%s</wp:posOffset></wp:positionV><wp:extent cx="%s" cy="%s"/>'
           '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/><wp:docPr id="1" name="Text Box 1"/>'
           '<wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
           'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr txBox="1"/>'
           '<wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
           '</a:prstGeom><a:noFill/>%s</wps:spPr><wps:txbx><w:txbxContent>%s</w:txbxContent></wps:txbx><wps:bodyPr '
           'lIns="91440" tIns="45720" rIns="91440" bIns="45720"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData>'
           '</a:graphic></wp:anchor></w:drawing></w:r>'
           % (emu(1), emu(3), emu(3), emu(2), emu(3), emu(2), outline(1, "000000"), text))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><w:body><w:p>%s'
                '<w:r><w:t>Main text.</w:t></w:r></w:p><w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar '
                'w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" '
                'w:gutter="0"/></w:sectPr></w:body></w:document>' % (NS, box))
    write_package(os.path.join(sys.argv[1], "box-picture.docx"), document)
    header = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:hdr %s '
              'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><w:p>%s'
              '<w:r><w:t>Header.</w:t></w:r></w:p></w:hdr>' % (NS, box.replace("rIdImage", "rIdBoxImage")))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body><w:p>'
                '<w:r><w:t>Main text.</w:t></w:r></w:p><w:sectPr><w:headerReference w:type="default" '
                'r:id="rIdHeader"/><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
                'w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body>'
                '</w:document>' % NS)
    write_package(os.path.join(sys.argv[1], "box-picture-header.docx"), document, header)
    boxes = "".join(anchored_box(n, *b) for n, b in enumerate(BOX_ANCHORS, 1))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><w:body><w:p>%s'
                '<w:r><w:t>Main text.</w:t></w:r></w:p><w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar '
                'w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" '
                'w:gutter="0"/></w:sectPr></w:body></w:document>' % (NS, boxes))
    write_package(os.path.join(sys.argv[1], "box-anchors.docx"), document)


# box-anchors.docx: text boxes 2 by 1.5 inches without fill or outline, each
# with one line: where it stands on the page (inches), its bodyPr anchor and
# vert, its word.
BOX_ANCHORS = [
    (1, 1.5, "t", "", "Top"),
    (3.5, 1.5, "ctr", "", "Middle"),
    (6, 1.5, "b", "", "Bottom"),
    (1, 4, "t", "vert270", "Upward"),
    (3.5, 4, "ctr", "vert", "Down"),
    (6, 4, "b", "vert", "Left"),
    (1, 6, "t", "", "Grown", 0.3, True),
]


def anchored_box(n, x, y, anchor, vert, word, height=1.5, grows=False):
    """A box as BOX_ANCHORS gives it; one that grows with its text
    (spAutoFit) holds three lines, more than its height."""
    lines = 3 if grows else 1
    return ('<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0" '
            'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" '
            'y="0"/><wp:positionH relativeFrom="page"><wp:posOffset>%s</wp:posOffset></wp:positionH><wp:positionV '
            'relativeFrom="page"><wp:posOffset>%s</wp:posOffset></wp:positionV><wp:extent cx="%s" cy="%s"/>'
            '<wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/><wp:docPr id="%d" name="Text Box %d"/>'
            '<wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr '
            'txBox="1"/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/></a:xfrm><a:prstGeom '
            'prst="rect"><a:avLst/></a:prstGeom><a:noFill/><a:ln><a:noFill/></a:ln></wps:spPr><wps:txbx>'
            '<w:txbxContent>%s</w:txbxContent></wps:txbx><wps:bodyPr '
            'lIns="91440" tIns="45720" rIns="91440" bIns="45720" anchor="%s"%s><a:%s/></wps:bodyPr>'
            '</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>'
            % (n, emu(x), emu(y), emu(2), emu(height), n, n, emu(2), emu(height),
               '<w:p><w:r><w:t>%s words</w:t></w:r></w:p>' % word * lines, anchor,
               ' vert="%s"' % vert if vert else '', "spAutoFit" if grows else "noAutofit"))


def write_package(path, document, header=None):
    """A .docx of the main part's text given, its one picture (rIdImage)
    the four colours of make_page_fixtures.quadrants; with a header part
    (rIdHeader, naming the same picture as rIdBoxImage) when given."""
    types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types '
             'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" '
             'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
             'ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/><Override '
             'PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
             'wordprocessingml.document.main+xml"/>%s</Types>'
             % ('<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.'
                'wordprocessingml.header+xml"/>' if header else ''))
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships '
            'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
            'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
            'Target="word/document.xml"/></Relationships>')
    parts = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships '
             'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdImage" '
             'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" '
             'Target="media/image1.png"/>%s</Relationships>')
    header_rels = (parts % '').replace("rIdImage", "rIdBoxImage")
    parts %= ('<Relationship Id="rIdHeader" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
              'relationships/header" Target="header1.xml"/>' if header else '')
    colours = ((220, 40, 40), (40, 160, 60), (40, 70, 210), (240, 200, 30))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", document)
        z.writestr("word/_rels/document.xml.rels", parts)
        if header:
            z.writestr("word/header1.xml", header)
            z.writestr("word/_rels/header1.xml.rels", header_rels)
        z.writestr("word/media/image1.png", base64.b64decode(make_page_fixtures.quadrants(colours)))


if __name__ == "__main__":
    main()
