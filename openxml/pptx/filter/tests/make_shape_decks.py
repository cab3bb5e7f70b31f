#!/usr/bin/python3
"""Writes copies of a deck with its first slide's shape tree edited, one per case, into a folder.

usage: make_shape_decks.py IN.pptx OUTDIR

IN is openxml/presentationml/tests/data/deck-shapes.pptx (its first slide holds shapes, a connector,
nested groups and a picture). ppt/slides/slide1.xml is edited with python3-lxml; every other member is
copied unchanged. The cases:

  shapes-ph           the first shape a placeholder of type pic (idx 3, vertical, half size), the second one
                      of type hdr
  shapes-rotated      the first shape rotated 90 degrees and flipped both ways, the picture's aspect locked
  shapes-tree-twice   a second spTree holding one more shape after the first
  shapes-geometry     the first shape with custGeom before its prstGeom, the second with custGeom alone
  shapes-no-id        the first shape's cNvPr without id        (refused: 1003)
  shapes-ext-minus    the first shape's ext with cx="-1"        (refused: 1004)
  shapes-deep         40 nested groups around a shape           (refused: 1004)
"""
import copy
import os
import sys
import zipfile

from lxml import etree

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
NS = {'a': A, 'p': P}


def el(ns, tag, attrs=None):
    return etree.Element('{%s}%s' % (ns, tag), attrs or {})


def shapes(root):
    return root.findall('p:cSld/p:spTree/p:sp', NS)


def case_ph(root):
    first, second = shapes(root)[:2]
    nv = first.find('p:nvSpPr/p:nvPr', NS)
    nv.append(el(P, 'ph', {'type': 'pic', 'idx': '3', 'orient': 'vert', 'sz': 'half'}))
    second.find('p:nvSpPr/p:nvPr', NS).append(el(P, 'ph', {'type': 'hdr'}))


def case_rotated(root):
    x = shapes(root)[0].find('p:spPr/a:xfrm', NS)
    x.set('rot', '5400000')
    x.set('flipH', '1')
    x.set('flipV', 'true')
    pic = root.find('.//p:pic/p:nvPicPr/p:cNvPicPr', NS)
    pic.append(el(A, 'picLocks', {'noChangeAspect': '1'}))


def case_tree_twice(root):
    tree = root.find('p:cSld/p:spTree', NS)
    second = copy.deepcopy(tree)
    for child in list(second)[2:]:
        second.remove(child)
    extra = copy.deepcopy(shapes(root)[0])
    extra.find('p:nvSpPr/p:cNvPr', NS).set('id', '99')
    second.append(extra)
    tree.addnext(second)


def case_geometry(root):
    first, second = shapes(root)[:2]
    for shape in (first, second):
        prst = shape.find('p:spPr/a:prstGeom', NS)
        prst.addprevious(el(A, 'custGeom'))
    second.find('p:spPr/a:prstGeom', NS).getparent().remove(second.find('p:spPr/a:prstGeom', NS))


def case_no_id(root):
    del shapes(root)[0].find('p:nvSpPr/p:cNvPr', NS).attrib['id']


def case_ext_minus(root):
    shapes(root)[0].find('p:spPr/a:xfrm/a:ext', NS).set('cx', '-1')


def case_deep(root):
    tree = root.find('p:cSld/p:spTree', NS)
    inner = shapes(root)[0]
    tree.remove(inner)
    for i in range(40):
        group = el(P, 'grpSp')
        nv = el(P, 'nvGrpSpPr')
        nv.append(el(P, 'cNvPr', {'id': str(200 + i), 'name': 'G%d' % i}))
        nv.append(el(P, 'cNvGrpSpPr'))
        nv.append(el(P, 'nvPr'))
        group.append(nv)
        group.append(el(P, 'grpSpPr'))
        group.append(inner)
        inner = group
    tree.append(inner)


CASES = {'shapes-ph': case_ph, 'shapes-rotated': case_rotated, 'shapes-tree-twice': case_tree_twice,
         'shapes-geometry': case_geometry, 'shapes-no-id': case_no_id, 'shapes-ext-minus': case_ext_minus,
         'shapes-deep': case_deep}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, outdir = sys.argv[1:]
    os.makedirs(outdir, exist_ok=True)
    for name, edit in CASES.items():
        with zipfile.ZipFile(src) as zin, zipfile.ZipFile(os.path.join(outdir, name + '.pptx'), 'w',
                                                          zipfile.ZIP_DEFLATED) as zout:
            for item in zin.infolist():
                data = zin.read(item.filename)
                if item.filename == 'ppt/slides/slide1.xml':
                    root = etree.fromstring(data)
                    edit(root)
                    data = etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)
                zout.writestr(item, data)


if __name__ == '__main__':
    main()
