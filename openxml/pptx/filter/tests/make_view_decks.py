#!/usr/bin/python3
"""Writes copies of a LibreOffice .pptx with a view-properties part added, one
per case, into a folder.

usage: make_view_decks.py IN.pptx OUTDIR

LibreOffice 7.4 writes no view-properties part; each copy adds
ppt/viewProps.xml (or the part named by the case) with its relationship from
the presentation part (python3-lxml edits the list) and its content type.
Every other member is copied unchanged. The cases:

  view-handout    every view, lastView handoutView, a pane of sz 100000, a
                  scale of 3/4, guides, an outline slide list, grid spacing
  view-master     lastView sldMasterView, some views only, no grid spacing,
                  the part named by an absolute target in another folder
  view-sz-over    a pane of sz 100001          (refused: 1004)
  view-sz-minus   a pane of sz -1              (refused: 1004)
  view-no-top     normalViewPr without restoredTop (refused: 1003)
  view-no-d       an sx without d              (refused: 1003)
  view-malformed  a part that is not well-formed XML (refused: 1)
  view-missing    a relationship to a part the package lacks
"""
import os
import sys
import zipfile

from lxml import etree

NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')

HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def scale(n, d, tail=''):
    return ('<p:cViewPr><p:scale><a:sx n="%s" d="%s"/><a:sy n="%s" d="%s"/></p:scale>'
            '<p:origin x="0" y="0"/></p:cViewPr>%s' % (n, d, n, d, tail))


HANDOUT = HEAD + (
    '<p:viewPr %s lastView="handoutView" showComments="1">'
    '<p:normalViewPr showOutlineIcons="1" horzBarState="restored" vertBarState="maximized" preferSingleView="1">'
    '<p:restoredLeft sz="100000"/><p:restoredTop sz="0" autoAdjust="0"/></p:normalViewPr>'
    '<p:slideViewPr><p:cSldViewPr snapToObjects="1"><p:cViewPr varScale="1"><p:scale><a:sx n="3" d="4"/>'
    '<a:sy n="-3" d="8"/></p:scale><p:origin x="-2147483648" y="2147483647"/></p:cViewPr>'
    '<p:guideLst><p:guide orient="horz" pos="1620"/><p:guide pos="2880"/></p:guideLst>'
    '</p:cSldViewPr><p:extLst/></p:slideViewPr>'
    '<p:outlineViewPr>' + scale(33, 100, '<p:sldLst><p:sld r:id="rId2"/></p:sldLst>') + '</p:outlineViewPr>'
    '<p:notesTextViewPr>' + scale(1, 1) + '</p:notesTextViewPr>'
    '<p:sorterViewPr showFormatting="0">' + scale(66, 100) + '</p:sorterViewPr>'
    '<p:notesViewPr><p:cSldViewPr showGuides="1" snapToGrid="0">' + scale(100, 100) + '</p:cSldViewPr>'
    '</p:notesViewPr><p:gridSpacing cx="72008" cy="36004"/></p:viewPr>') % NS

MASTER = HEAD + (
    '<p:viewPr %s lastView="sldMasterView" showComments="0">'
    '<p:normalViewPr horzBarState="minimized"><p:restoredTop sz="90000"/><p:restoredLeft autoAdjust="1" sz="12500"/>'
    '</p:normalViewPr><p:sorterViewPr>' + scale(50, 100) + '</p:sorterViewPr></p:viewPr>') % NS


def broken(old, new):
    return HANDOUT.replace(old, new, 1)


CASES = {
    'view-handout': ('viewProps.xml', 'ppt/viewProps.xml', HANDOUT),
    'view-master': ('/ppt/props/view.xml', 'ppt/props/view.xml', MASTER),
    'view-sz-over': ('viewProps.xml', 'ppt/viewProps.xml', broken('sz="100000"', 'sz="100001"')),
    'view-sz-minus': ('viewProps.xml', 'ppt/viewProps.xml', broken('sz="100000"', 'sz="-1"')),
    'view-no-top': ('viewProps.xml', 'ppt/viewProps.xml', broken('<p:restoredTop sz="0" autoAdjust="0"/>', '')),
    'view-no-d': ('viewProps.xml', 'ppt/viewProps.xml', broken('<a:sx n="3" d="4"/>', '<a:sx n="3"/>')),
    'view-malformed': ('viewProps.xml', 'ppt/viewProps.xml', HANDOUT[:len(HANDOUT) // 2]),
    'view-missing': ('viewProps.xml', None, None),
}

RELS = '{http://schemas.openxmlformats.org/package/2006/relationships}'
TYPES = '{http://schemas.openxmlformats.org/package/2006/content-types}'
VIEW_TYPE = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/viewProps'
VIEW_CONTENT = 'application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml'


def with_relationship(data, target):
    root = etree.fromstring(data)
    ids = {r.get('Id') for r in root}
    n = 1
    while 'rId%d' % n in ids:
        n += 1
    etree.SubElement(root, RELS + 'Relationship', Id='rId%d' % n, Type=VIEW_TYPE, Target=target)
    return etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)


def with_content_type(data, member):
    root = etree.fromstring(data)
    etree.SubElement(root, TYPES + 'Override', PartName='/' + member, ContentType=VIEW_CONTENT)
    return etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    for name, (target, member, part) in CASES.items():
        with zipfile.ZipFile(argv[1]) as src, \
                zipfile.ZipFile(os.path.join(argv[2], name + '.pptx'), 'w', zipfile.ZIP_DEFLATED) as out:
            for info in src.infolist():
                data = src.read(info.filename)
                if info.filename == 'ppt/_rels/presentation.xml.rels':
                    data = with_relationship(data, target)
                elif info.filename == '[Content_Types].xml' and member:
                    data = with_content_type(data, member)
                out.writestr(info.filename, data)
            if member:
                out.writestr(member, part.encode('utf-8'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
