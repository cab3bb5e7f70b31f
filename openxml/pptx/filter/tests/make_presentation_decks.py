#!/usr/bin/python3
"""Writes copies of a LibreOffice .pptx with its presentation part or its
presentation-properties part edited, one per case, into a folder.

usage: make_presentation_decks.py IN.pptx OUTDIR

The presentation part and the relationships are edited with python3-lxml;
every other member is copied unchanged. The cases:

  pres-attrs       every attribute set, a 16:9 slide size of 914400 x
                   51206400 (the largest height), a showPr with loop alone,
                   a slide relationship with an absolute target
  pres-no-size     no sldSz and no notesSz, a presProps part without showPr
  pres-bad-rid     a sldId whose r:id names nothing and one naming a master
  pres-bad-props   a presProps part that is not well-formed XML
  pres-many        100,000 sldId entries naming the first slide
  pres-cy-over     a slide height of 51206401     (refused: 1004)
  pres-no-cx       a sldSz without cx             (refused: 1003)
  pres-seed-zero   bookmarkIdSeed 0               (refused: 1004)
  pres-no-rid      a sldId without r:id           (refused: 1003)
  pres-no-main     no officeDocument relationship (refused: 23553)
"""
import os
import sys
import zipfile

from lxml import etree

P = '{http://schemas.openxmlformats.org/presentationml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
RELS = '{http://schemas.openxmlformats.org/package/2006/relationships}'
SHOW_PROPS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<p:presentationPr '
              'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">%s</p:presentationPr>')


def xml(root):
    return etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)


def edit_presentation(case, data):
    root = etree.fromstring(data)
    size = root.find(P + 'sldSz')
    slides = root.find(P + 'sldIdLst')
    if case == 'pres-attrs':
        for name, value in (('serverZoom', '25000'), ('firstSlideNum', '5'), ('showSpecialPlsOnTitleSld', '0'),
                            ('rtl', '1'), ('removePersonalInfoOnSave', '1'), ('compatMode', 'true'),
                            ('strictFirstAndLastChars', '0'), ('embedTrueTypeFonts', '1'),
                            ('saveSubsetFonts', '1'), ('autoCompressPictures', 'false'),
                            ('bookmarkIdSeed', '2147483647')):
            root.set(name, value)
        size.set('cx', '914400')
        size.set('cy', '51206400')
        size.set('type', 'screen16x9')
    elif case == 'pres-no-size':
        root.remove(size)
        root.remove(root.find(P + 'notesSz'))
    elif case == 'pres-bad-rid':
        etree.SubElement(slides, P + 'sldId', {'id': '300', R + 'id': 'rId99'})
        etree.SubElement(slides, P + 'sldId', {'id': '301', R + 'id': 'rId2'})
    elif case == 'pres-many':
        first = slides[0].get(R + 'id')
        for n in range(100000):
            etree.SubElement(slides, P + 'sldId', {'id': str(1000 + n), R + 'id': first})
    elif case == 'pres-cy-over':
        size.set('cy', '51206401')
    elif case == 'pres-no-cx':
        del size.attrib['cx']
    elif case == 'pres-seed-zero':
        root.set('bookmarkIdSeed', '0')
    elif case == 'pres-no-rid':
        etree.SubElement(slides, P + 'sldId', {'id': '300'})
    elif case == 'pres-modify-verifier':
        # A modify password: the verifier goes before extLst, as the schema
        # orders the presentation's children.
        verifier = etree.Element(P + 'modifyVerifier', {
            'algorithmName': 'SHA-512', 'hashValue': 'AAAA', 'saltValue': 'AAAA', 'spinValue': '100000'})
        ext = root.find(P + 'extLst')
        if ext is not None:
            ext.addprevious(verifier)
        else:
            root.append(verifier)
    return xml(root)


def edit_relationships(case, data):
    root = etree.fromstring(data)
    if case == 'pres-attrs':
        for r in root:
            if r.get('Target') == 'slides/slide2.xml':
                r.set('Target', '/ppt/slides/slide2.xml')
    return xml(root)


CASES = ['pres-attrs', 'pres-no-size', 'pres-bad-rid', 'pres-bad-props', 'pres-many', 'pres-cy-over',
         'pres-no-cx', 'pres-seed-zero', 'pres-no-rid', 'pres-no-main', 'pres-modify-verifier']


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    for case in CASES:
        with zipfile.ZipFile(argv[1]) as src, \
                zipfile.ZipFile(os.path.join(argv[2], case + '.pptx'), 'w', zipfile.ZIP_DEFLATED) as out:
            for info in src.infolist():
                data = src.read(info.filename)
                if info.filename == 'ppt/presentation.xml':
                    data = edit_presentation(case, data)
                elif info.filename == 'ppt/_rels/presentation.xml.rels':
                    data = edit_relationships(case, data)
                elif info.filename == 'ppt/presProps.xml' and case == 'pres-attrs':
                    data = (SHOW_PROPS % '<p:showPr loop="1"/>').encode('utf-8')
                elif info.filename == 'ppt/presProps.xml' and case == 'pres-no-size':
                    data = (SHOW_PROPS % '<p:prnPr/>').encode('utf-8')
                elif info.filename == 'ppt/presProps.xml' and case == 'pres-bad-props':
                    data = (SHOW_PROPS % '<p:showPr loop="1">').encode('utf-8')
                elif info.filename == '_rels/.rels' and case == 'pres-no-main':
                    data = data.replace(b'officeDocument"', b'officeDocumentX"')
                out.writestr(info.filename, data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
