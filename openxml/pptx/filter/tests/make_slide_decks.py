#!/usr/bin/python3
"""Writes copies of a LibreOffice .pptx with its masters, layouts, slides or
notes edited, one per case, into a folder.

usage: make_slide_decks.py IN.pptx OUTDIR

IN is masters-4x3.pptx (two masters, five slides, notes on the second and
fourth). The parts and relationships are edited with python3-lxml; every
other member is copied unchanged. The cases:

  slide-edits       the first slide's colour map overridden, the second's
                    following its master explicitly, a layout with every
                    attribute (its type and showMasterPhAnim not kept) and an
                    hf, the first master's hf with sldNum 0, notes hiding the
                    master's shapes, the first slide's layout and the first
                    master's first layout named by absolute targets
  slide-missing     the last slide's relationship naming a part the package
                    lacks, and a master's layout entry naming nothing
  slide-no-layout   a slide without a slideLayout relationship  (23554)
  slide-layout-away a slide whose layout no master lists         (23555)
  notes-no-master   notes without a notesMaster relationship     (23556)
  notes-master-away notes whose notes master part is missing     (23557)
  notes-missing     the second slide's notes relationship naming a part the
                    package lacks
  master-no-clrmap  a master without clrMap                      (1003)
  slide-no-csld     a slide without cSld                         (1003)
  slide-empty-ovr   a clrMapOvr with neither child               (1003)
"""
import os
import sys
import zipfile

from lxml import etree

P = '{http://schemas.openxmlformats.org/presentationml/2006/main}'
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
REL = '{http://schemas.openxmlformats.org/package/2006/relationships}'
OVERRIDE = dict(bg1='dk1', tx1='lt1', bg2='dk2', tx2='lt2', accent1='accent6', accent2='accent5', accent3='accent4',
                accent4='accent3', accent5='accent2', accent6='accent1', hlink='folHlink', folHlink='hlink')


def xml(root):
    return etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)


def clr_map_ovr(root, child):
    ovr = root.find(P + 'clrMapOvr')
    if ovr is not None:
        root.remove(ovr)
    ovr = etree.Element(P + 'clrMapOvr')
    if child == 'override':
        etree.SubElement(ovr, A + 'overrideClrMapping', OVERRIDE)
    elif child == 'master':
        etree.SubElement(ovr, A + 'masterClrMapping')
    root.insert(list(root).index(root.find(P + 'cSld')) + 1, ovr)


def edit_part(case, name, root):
    if case == 'slide-edits':
        if name == 'ppt/slides/slide1.xml':
            clr_map_ovr(root, 'override')
        elif name == 'ppt/slides/slide2.xml':
            clr_map_ovr(root, 'master')
        elif name == 'ppt/slideLayouts/slideLayout1.xml':
            for k, v in (('type', 'title'), ('showMasterPhAnim', '0'), ('matchingName', 'Mine'), ('userDrawn', '1'),
                         ('preserve', '0'), ('showMasterSp', '0')):
                root.set(k, v)
            hf = etree.Element(P + 'hf', dt='1', ftr='false')
            root.insert(list(root).index(root.find(P + 'cSld')) + 1, hf)
        elif name == 'ppt/slideMasters/slideMaster1.xml':
            hf = etree.Element(P + 'hf', sldNum='0')
            root.insert(list(root).index(root.find(P + 'sldLayoutIdLst')) + 1, hf)
        elif name == 'ppt/notesSlides/notesSlide2.xml':
            root.set('showMasterSp', '0')
    elif case == 'slide-missing' and name == 'ppt/slideMasters/slideMaster2.xml':
        etree.SubElement(root.find(P + 'sldLayoutIdLst'), P + 'sldLayoutId', {'id': '2147483999', R + 'id': 'rId99'})
    elif case == 'master-no-clrmap' and name == 'ppt/slideMasters/slideMaster1.xml':
        root.remove(root.find(P + 'clrMap'))
    elif case == 'slide-no-csld' and name == 'ppt/slides/slide1.xml':
        root.remove(root.find(P + 'cSld'))
    elif case == 'slide-empty-ovr' and name == 'ppt/slides/slide1.xml':
        clr_map_ovr(root, None)
    elif case == 'slide-foreign' and name == 'ppt/slides/slide3.xml':
        root.tag = P + 'slideX'
    return root


def edit_rels(case, name, root):
    def retarget(kind, new):
        for r in root:
            if r.get('Type').endswith('/' + kind):
                r.set('Target', new(r.get('Target')))
                return r
    if case == 'slide-edits' and name == 'ppt/slides/_rels/slide1.xml.rels':
        retarget('slideLayout', lambda t: '/ppt/slideLayouts/' + t.split('/')[-1])
    elif case == 'slide-edits' and name == 'ppt/slideMasters/_rels/slideMaster1.xml.rels':
        retarget('slideLayout', lambda t: '/ppt/slideLayouts/' + t.split('/')[-1])
    elif case == 'slide-missing' and name == 'ppt/_rels/presentation.xml.rels':
        for r in root:
            if r.get('Target') == 'slides/slide5.xml':
                r.set('Target', 'slides/slide9.xml')
    elif case == 'slide-no-layout' and name == 'ppt/slides/_rels/slide1.xml.rels':
        root.remove(retarget('slideLayout', lambda t: t))
    elif case == 'slide-layout-away' and name == 'ppt/slides/_rels/slide1.xml.rels':
        retarget('slideLayout', lambda t: '../slideLayouts/slideLayout99.xml')
    elif case == 'notes-no-master' and name == 'ppt/notesSlides/_rels/notesSlide2.xml.rels':
        root.remove(retarget('notesMaster', lambda t: t))
    elif case == 'notes-master-away' and name == 'ppt/notesSlides/_rels/notesSlide2.xml.rels':
        retarget('notesMaster', lambda t: '../notesMasters/notesMaster9.xml')
    elif case == 'notes-missing' and name == 'ppt/slides/_rels/slide2.xml.rels':
        retarget('notesSlide', lambda t: '../notesSlides/notesSlide9.xml')
    return root


CASES = ['slide-edits', 'slide-missing', 'slide-no-layout', 'slide-layout-away', 'notes-no-master',
         'notes-master-away', 'notes-missing', 'master-no-clrmap', 'slide-no-csld', 'slide-empty-ovr', 'slide-foreign']


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    for case in CASES:
        with zipfile.ZipFile(argv[1]) as src, \
                zipfile.ZipFile(os.path.join(argv[2], case + '.pptx'), 'w', zipfile.ZIP_DEFLATED) as out:
            for info in src.infolist():
                data = src.read(info.filename)
                if info.filename.endswith('.rels'):
                    data = xml(edit_rels(case, info.filename, etree.fromstring(data)))
                elif info.filename.startswith('ppt/slide') or info.filename.startswith('ppt/notesSlides/'):
                    data = xml(edit_part(case, info.filename, etree.fromstring(data)))
                out.writestr(info.filename, data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
