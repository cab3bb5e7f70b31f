#!/usr/bin/python3
"""Writes a copy of a .pptx whose first slide holds two embedded objects shown by their pictures.

usage: make_object_decks.py IN.pptx OUT.pptx

IN is a deck whose first slide is ppt/slides/slide1.xml. Its shape tree gains two graphic frames of the
embedded-object kind (p:oleObj, the object's bytes an empty part):
  - a legacy one (spid, no picture of its own) whose picture is named by the slide's VML drawing: the
    v:shape of that spid holds a v:imagedata with o:relid through the drawing's relationships (a red
    PNG, ppt/media/object-red.png); the drawing also holds a v:shapetype and a shape of another id;
  - one that holds its own p:pic (a blue PNG, ppt/media/object-blue.png), as later producers write
    it.
Every other member is copied unchanged."""
import io
import sys
import zipfile

from PIL import Image

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'


def png(colour):
    out = io.BytesIO()
    Image.new('RGB', (40, 30), colour).save(out, 'PNG')
    return out.getvalue()


def frame(ident, name, x, y, inner):
    return ('<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="%d" name="%s"/><p:cNvGraphicFramePr>'
            '<a:graphicFrameLocks noChangeAspect="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>'
            '<p:xfrm><a:off x="%d" y="%d"/><a:ext cx="2160000" cy="1620000"/></p:xfrm><a:graphic>'
            '<a:graphicData uri="http://schemas.openxmlformats.org/presentationml/2006/ole">%s</a:graphicData>'
            '</a:graphic></p:graphicFrame>' % (ident, name, x, y, inner))


LEGACY = frame(90, 'Legacy object', 720000, 2520000,
               '<p:oleObj spid="_x0000_s2049" name="Picture" r:id="rId91" imgW="2160000" imgH="1620000" '
               'progId=""><p:embed/></p:oleObj>')
MODERN = frame(91, 'Object', 5040000, 2520000,
               '<p:oleObj name="Picture" r:id="rId92" imgW="2160000" imgH="1620000" progId=""><p:embed/>'
               '<p:pic><p:nvPicPr><p:cNvPr id="0" name=""/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
               '<p:blipFill><a:blip r:embed="rId93"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'
               '<p:spPr><a:xfrm><a:off x="5040000" y="2520000"/><a:ext cx="2160000" cy="1620000"/></a:xfrm>'
               '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic></p:oleObj>')

VML = ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office">\n'
       ' <v:shapetype id="_x0000_t75" coordsize="21600,21600" o:spt="75" filled="f" stroked="f">\n'
       '  <v:path o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/>\n </v:shapetype>\n'
       ' <v:shape id="_x0000_s2048" type="#_x0000_t75" style=\'position:absolute\'>\n'
       '  <v:imagedata o:relid="rId2" o:title=""/>\n </v:shape>'
       '<v:shape id="_x0000_s2049" type="#_x0000_t75" style=\'position:absolute;left:57pt;top:198pt\'>\n'
       '  <v:imagedata o:relid="rId1" o:title=""/>\n </v:shape></xml>')


def rels(entries):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/'
            'package/2006/relationships">' + ''.join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % e
                                                     for e in entries) + '</Relationships>').encode()


def main():
    source, target = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        members = {i.filename: z.read(i.filename) for i in infos}
    slide = members['ppt/slides/slide1.xml'].decode()
    slide = slide.replace('</p:spTree>', LEGACY + MODERN + '</p:spTree>', 1)
    members['ppt/slides/slide1.xml'] = slide.encode()
    slide_rels = members['ppt/slides/_rels/slide1.xml.rels'].decode()
    slide_rels = slide_rels.replace('</Relationships>', (
        '<Relationship Id="rId90" Type="%svmlDrawing" Target="../drawings/vmlDrawing1.vml"/>'
        '<Relationship Id="rId91" Type="%soleObject" Target="../embeddings/oleObject1.bin"/>'
        '<Relationship Id="rId92" Type="%soleObject" Target="../embeddings/oleObject2.bin"/>'
        '<Relationship Id="rId93" Type="%simage" Target="../media/object-blue.png"/></Relationships>')
        % (REL, REL, REL, REL))
    members['ppt/slides/_rels/slide1.xml.rels'] = slide_rels.encode()
    types = members['[Content_Types].xml'].decode()
    types = types.replace('<Default Extension="xml"', '<Default Extension="vml" ContentType="application/'
                          'vnd.openxmlformats-officedocument.vmlDrawing"/><Default Extension="bin" ContentType='
                          '"application/vnd.openxmlformats-officedocument.oleObject"/><Default Extension="xml"', 1)
    members['[Content_Types].xml'] = types.encode()
    added = {
        'ppt/drawings/vmlDrawing1.vml': VML.encode(),
        'ppt/drawings/_rels/vmlDrawing1.vml.rels': rels([('rId1', REL, 'image', '../media/object-red.png'),
                                                         ('rId2', REL, 'image', '../media/object-green.png')]),
        'ppt/media/object-red.png': png((255, 0, 0)),
        'ppt/media/object-green.png': png((0, 160, 0)),
        'ppt/media/object-blue.png': png((0, 0, 255)),
        'ppt/embeddings/oleObject1.bin': b'',
        'ppt/embeddings/oleObject2.bin': b'',
    }
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for i in infos:
            out.writestr(i.filename, members[i.filename])
        for name in sorted(added):
            out.writestr(name, added[name])


if __name__ == '__main__':
    main()
