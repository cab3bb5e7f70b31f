#!/usr/bin/python3
"""Prints the presentation of a .pptx as `zelvane pptx-model FILE` does, read
here with python3-lxml straight from the package.

usage: presentation_props.py FILE.pptx

The presentation part is the target of the package's officeDocument
relationship. Its attributes start at the model's defaults; the slide size
defaults to 914400 x 914400 of type custom and its type is given in the
model's numbering; the show settings come from the presProps part ("showPr
none" without one). The masters, notes masters and slides are the targets
of the r:ids of the id lists, in document order.
"""
import posixpath
import sys
import zipfile

from lxml import etree

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
REL = 'http://schemas.openxmlformats.org/package/2006/relationships'
REL_TYPE = R + '/'

SIZE_TYPES = ['B4ISO', 'B4JIS', 'screen4x3', 'B5ISO', 'B5JIS', 'ledger', 'custom', '35mm', 'screen16x10',
              'overhead', 'A4', 'letter', 'hagakiCard', 'screen16x9', 'banner', 'A3']
ATTRIBUTES = [('serverZoom', '50000'), ('firstSlideNum', '1'), ('showSpecialPlsOnTitleSld', '1'), ('rtl', '0'),
              ('removePersonalInfoOnSave', '0'), ('compatMode', '0'), ('strictFirstAndLastChars', '1'),
              ('embedTrueTypeFonts', '0'), ('saveSubsetFonts', '0'), ('autoCompressPictures', '1'),
              ('bookmarkIdSeed', '1')]
BOOLS = {'true': '1', 'false': '0', '1': '1', '0': '0'}


def relationships(package, part):
    rels = posixpath.join(posixpath.dirname(part), '_rels', posixpath.basename(part) + '.rels')
    try:
        root = etree.fromstring(package.read(rels))
    except KeyError:
        return []
    return root.findall('{%s}Relationship' % REL)


def resolve(source, target):
    if target.startswith('/'):
        return target[1:]
    return posixpath.normpath(posixpath.join(posixpath.dirname(source), target))


def main():
    package = zipfile.ZipFile(sys.argv[1])
    main_part = None
    for r in relationships(package, ''):
        if r.get('Type') == REL_TYPE + 'officeDocument':
            main_part = resolve('', r.get('Target'))
            break
    root = etree.fromstring(package.read(main_part))
    rels = relationships(package, main_part)
    values = []
    for name, default in ATTRIBUTES:
        value = root.get(name, default)
        values.append('%s=%s' % (name, BOOLS.get(value, value)))
    out = ['presentation /%s %s' % (main_part, ' '.join(values))]
    size = root.find('{%s}sldSz' % P)
    if size is None:
        out.append('sldSz 914400,914400 type=6')
    else:
        out.append('sldSz %s,%s type=%d' % (size.get('cx'), size.get('cy'),
                                             SIZE_TYPES.index(size.get('type', 'custom'))))
    notes = root.find('{%s}notesSz' % P)
    out.append('notesSz %s,%s' % ((notes.get('cx'), notes.get('cy')) if notes is not None else ('0', '0')))
    show = None
    for r in rels:
        if r.get('Type') == REL_TYPE + 'presProps':
            props = etree.fromstring(package.read(resolve(main_part, r.get('Target'))))
            show = props.find('{%s}showPr' % P)
    if show is None:
        out.append('showPr none')
    else:
        flags = [(n, show.get(n, d)) for n, d in (('loop', '0'), ('showAnimation', '1'), ('useTimings', '1'),
                                                  ('showNarration', '0'))]
        out.append('showPr ' + ' '.join('%s=%s' % (n, BOOLS[v]) for n, v in flags))
    by_id = {r.get('Id'): r for r in rels}
    for kind, lst, entry, rel_type in (('master', 'sldMasterIdLst', 'sldMasterId', 'slideMaster'),
                                       ('notesMaster', 'notesMasterIdLst', 'notesMasterId', 'notesMaster'),
                                       ('slide', 'sldIdLst', 'sldId', 'slide')):
        for e in root.findall('{%s}%s/{%s}%s' % (P, lst, P, entry)):
            r = by_id.get(e.get('{%s}id' % R))
            if r is not None and r.get('Type') == REL_TYPE + rel_type:
                out.append('%s /%s' % (kind, resolve(main_part, r.get('Target'))))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
