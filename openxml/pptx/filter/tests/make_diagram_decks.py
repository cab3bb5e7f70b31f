#!/usr/bin/python3
"""Writes a copy of a .pptx whose first slide holds a diagram (SmartArt) with its drawn form.

usage: make_diagram_decks.py IN.pptx OUT.pptx [KIND]

IN is a deck whose first slide is ppt/slides/slide1.xml. Its shape tree gains a graphic frame of the
diagram kind (dgm:relIds naming the data, layout, style and colour parts) at (1 in, 2.5 in), 8 by
3 inches. The data part names the diagram's drawing part through dsp:dataModelExt; the drawing
part holds, from the frame's corner, three rounded rectangles with their own fills, a white line
from the shape's style and centred white text ("One", "Two", "Three", a separate text rectangle
each) and a group of a blue ellipse; the drawing's prefix is "dgd", its namespace declared on the
root. KIND changes it:
  plain      as above (the default)
  missing    the drawing part is not in the package (the data part and the slide still name it)
  broken     the drawing part is not well-formed XML
  self       the drawing's group holds a diagram frame whose data part names the drawing itself
  nodata     the data part names no drawing; the slide's only diagram-drawing relationship gives it
Every other member is copied unchanged."""
import sys
import zipfile

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
DGM = 'http://schemas.openxmlformats.org/drawingml/2006/diagram'
DSP = 'http://schemas.microsoft.com/office/drawing/2008/diagram'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
DRAWING_REL = 'http://schemas.microsoft.com/office/2007/relationships/diagramDrawing'
TYPE = 'application/vnd.openxmlformats-officedocument.drawingml.diagram'

FRAME = ('<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="95" name="Diagram"/><p:cNvGraphicFramePr/><p:nvPr/>'
         '</p:nvGraphicFramePr><p:xfrm><a:off x="914400" y="2286000"/><a:ext cx="7315200" cy="2743200"/></p:xfrm>'
         '<a:graphic><a:graphicData uri="' + DGM + '"><dgm:relIds xmlns:dgm="' + DGM + '" r:dm="rId95" '
         'r:lo="rId96" r:qs="rId97" r:cs="rId98"/></a:graphicData></a:graphic></p:graphicFrame>')


def data(ext):
    ext_list = ('<dgm:extLst><a:ext uri="http://schemas.microsoft.com/office/drawing/2008/diagram">'
                '<dsp:dataModelExt xmlns:dsp="' + DSP + '" relId="rId99" minVer="' + DGM + '"/></a:ext>'
                '</dgm:extLst>') if ext else ''
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><dgm:dataModel xmlns:dgm="' + DGM +
            '" xmlns:a="' + A + '"><dgm:ptLst><dgm:pt modelId="{1}" type="doc"><dgm:prSet/><dgm:spPr/>'
            '<dgm:t><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p></dgm:t></dgm:pt></dgm:ptLst>'
            '<dgm:cxnLst/><dgm:bg/><dgm:whole/>' + ext_list + '</dgm:dataModel>').encode()


def box(i, word, colour):
    x = 182880 + i * 2377440
    return ('<dgd:sp modelId="{%d}"><dgd:nvSpPr><dgd:cNvPr id="0" name=""/><dgd:cNvSpPr/></dgd:nvSpPr>'
            '<dgd:spPr><a:xfrm><a:off x="%d" y="182880"/><a:ext cx="2194560" cy="1554480"/></a:xfrm>'
            '<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="%s"/></a:solidFill>'
            '</dgd:spPr><dgd:style><a:lnRef idx="2"><a:srgbClr val="FFFFFF"/></a:lnRef><a:fillRef idx="1">'
            '<a:srgbClr val="%s"/></a:fillRef><a:effectRef idx="0"><a:srgbClr val="000000"/></a:effectRef>'
            '<a:fontRef idx="minor"><a:srgbClr val="FFFFFF"/></a:fontRef></dgd:style>'
            '<dgd:txBody><a:bodyPr spcFirstLastPara="0" vert="horz" wrap="square" lIns="60960" tIns="60960" '
            'rIns="60960" bIns="60960" numCol="1" spcCol="1270" anchor="ctr" anchorCtr="0"><a:noAutofit/></a:bodyPr>'
            '<a:lstStyle/><a:p><a:pPr lvl="0" algn="ctr"/><a:r><a:rPr lang="en-US" sz="2800"><a:latin '
            'typeface="DejaVu Sans"/></a:rPr><a:t>%s</a:t></a:r></a:p></dgd:txBody>'
            '<dgd:txXfrm><a:off x="%d" y="182880"/><a:ext cx="2194560" cy="1554480"/></dgd:txXfrm></dgd:sp>'
            % (i + 2, x, colour, colour, word, x))


def drawing(kind):
    inner = ''
    if kind == 'self':
        inner = FRAME.replace('p:', 'dgd:').replace('rId95', 'rId1').replace('id="95"', 'id="0"')
    group = ('<dgd:grpSp><dgd:nvGrpSpPr><dgd:cNvPr id="0" name=""/><dgd:cNvGrpSpPr/></dgd:nvGrpSpPr>'
             '<dgd:grpSpPr><a:xfrm><a:off x="3200400" y="1920240"/><a:ext cx="914400" cy="640080"/>'
             '<a:chOff x="0" y="0"/><a:chExt cx="914400" cy="640080"/></a:xfrm></dgd:grpSpPr>'
             '<dgd:sp modelId="{9}"><dgd:nvSpPr><dgd:cNvPr id="0" name=""/><dgd:cNvSpPr/></dgd:nvSpPr>'
             '<dgd:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="640080"/></a:xfrm>'
             '<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="1F3864"/>'
             '</a:solidFill></dgd:spPr></dgd:sp>' + inner + '</dgd:grpSp>')
    shapes = ''.join(box(i, w, c) for i, (w, c) in enumerate([('One', '4F81BD'), ('Two', 'C0504D'),
                                                               ('Three', '9BBB59')]))
    text = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<dgd:drawing xmlns:dgm="' + DGM +
            '" xmlns:dgd="' + DSP + '" xmlns:a="' + A + '" xmlns:r="' + REL[:-1] + '"><dgd:spTree><dgd:nvGrpSpPr>'
            '<dgd:cNvPr id="0" name=""/><dgd:cNvGrpSpPr/></dgd:nvGrpSpPr><dgd:grpSpPr/>' + shapes + group +
            '</dgd:spTree></dgd:drawing>')
    if kind == 'broken':
        text = text.replace('</dgd:spTree>', '</dgd:sp></dgd:spTree>')
    return text.encode()


def rels(entries):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/'
            'package/2006/relationships">' + ''.join('<Relationship Id="%s" Type="%s" Target="%s"/>' % e
                                                     for e in entries) + '</Relationships>').encode()


def main():
    source, target = sys.argv[1], sys.argv[2]
    kind = sys.argv[3] if len(sys.argv) > 3 else 'plain'
    if kind not in ('plain', 'missing', 'broken', 'self', 'nodata'):
        sys.exit('unknown kind ' + kind)
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        members = {i.filename: z.read(i.filename) for i in infos}
    slide = members['ppt/slides/slide1.xml'].decode()
    members['ppt/slides/slide1.xml'] = slide.replace('</p:spTree>', FRAME + '</p:spTree>', 1).encode()
    slide_rels = members['ppt/slides/_rels/slide1.xml.rels'].decode()
    added_rels = ''.join('<Relationship Id="%s" Type="%s" Target="%s"/>' % e for e in [
        ('rId95', REL + 'diagramData', '../diagrams/data1.xml'),
        ('rId96', REL + 'diagramLayout', '../diagrams/layout1.xml'),
        ('rId97', REL + 'diagramQuickStyle', '../diagrams/quickStyle1.xml'),
        ('rId98', REL + 'diagramColors', '../diagrams/colors1.xml'),
        ('rId99', DRAWING_REL, '../diagrams/drawing1.xml')])
    members['ppt/slides/_rels/slide1.xml.rels'] = slide_rels.replace('</Relationships>',
                                                                     added_rels + '</Relationships>').encode()
    types = members['[Content_Types].xml'].decode()
    overrides = ''.join('<Override PartName="/ppt/diagrams/%s" ContentType="%s"/>' % e for e in [
        ('data1.xml', TYPE + 'Data+xml'), ('layout1.xml', TYPE + 'Layout+xml'),
        ('quickStyle1.xml', TYPE + 'Style+xml'), ('colors1.xml', TYPE + 'Colors+xml'),
        ('drawing1.xml', 'application/vnd.ms-office.drawingml.diagramDrawing+xml')])
    members['[Content_Types].xml'] = types.replace('</Types>', overrides + '</Types>').encode()
    head = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    added = {
        'ppt/diagrams/data1.xml': data(kind != 'nodata'),
        'ppt/diagrams/layout1.xml': (head + '<dgm:layoutDef xmlns:dgm="' + DGM + '" uniqueId="urn:microsoft.com/'
                                     'office/officeart/2005/8/layout/default"><dgm:layoutNode name="diagram"/>'
                                     '</dgm:layoutDef>').encode(),
        'ppt/diagrams/quickStyle1.xml': (head + '<dgm:styleDef xmlns:dgm="' + DGM + '" uniqueId="urn:microsoft.'
                                         'com/office/officeart/2005/8/quickstyle/simple1"/>').encode(),
        'ppt/diagrams/colors1.xml': (head + '<dgm:colorsDef xmlns:dgm="' + DGM + '" uniqueId="urn:microsoft.com/'
                                     'office/officeart/2005/8/colors/accent1_2"/>').encode(),
    }
    if kind != 'missing':
        added['ppt/diagrams/drawing1.xml'] = drawing(kind)
    if kind == 'self':
        added['ppt/diagrams/_rels/drawing1.xml.rels'] = rels([('rId1', REL + 'diagramData', 'data1.xml'),
                                                              ('rId99', DRAWING_REL, 'drawing1.xml')])
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
        for i in infos:
            out.writestr(i.filename, members[i.filename])
        for name in sorted(added):
            out.writestr(name, added[name])


if __name__ == '__main__':
    main()
