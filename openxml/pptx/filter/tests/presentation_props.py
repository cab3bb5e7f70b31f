#!/usr/bin/python3
"""Prints the presentation of a .pptx as `zelvane pptx-model FILE` does, read
here with python3-lxml straight from the package.

usage: presentation_props.py FILE.pptx

The presentation part is the target of the package's officeDocument
relationship. Its attributes start at the model's defaults; the slide size
defaults to 914400 x 914400 of type custom and its type is given in the
model's numbering; the show settings come from the presProps part ("showPr
none" without one). Then the slide masters with their layouts, the notes
masters and the slides with their notes, each a line with its part, its
flags, its colour map (the scheme slots of bg1, tx1, bg2, tx2, accent1..6,
hlink, folHlink; "none" where a layout, slide or notes page follows its
master) and its header/footer flags (sldNum, hdr, ftr, dt: 0 not given, 1
false, 2 true; "none" without hf). Masters and slides are the targets of
the r:ids of the id lists in document order (an r:id naming nothing, a
part the package lacks, or a part an earlier entry named is left out); notes the package lacks are left
out; a notes master that only notes name follows the listed ones.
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


CLR_MAP = ['bg1', 'tx1', 'bg2', 'tx2', 'accent1', 'accent2', 'accent3', 'accent4', 'accent5', 'accent6', 'hlink',
           'folHlink']
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'


def flag(element, name, default):
    value = element.get(name)
    return default if value is None else BOOLS[value]


def clr_map(element):
    return ','.join(element.get(name) for name in CLR_MAP)


def override(root):
    ovr = root.find('{%s}clrMapOvr' % P)
    if ovr is None or ovr.find('{%s}overrideClrMapping' % A) is None:
        return 'none'
    return clr_map(ovr.find('{%s}overrideClrMapping' % A))


def header_footer(root):
    hf = root.find('{%s}hf' % P)
    if hf is None:
        return 'none'
    return ''.join('0' if hf.get(n) is None else ('2' if BOOLS[hf.get(n)] == '1' else '1')
                   for n in ('sldNum', 'hdr', 'ftr', 'dt'))


def target_of(package, rels, source, rid, kind):
    for r in rels:
        if r.get('Id') == rid and r.get('Type') == REL_TYPE + kind:
            part = resolve(source, r.get('Target'))
            return part if part in package.namelist() else None
    return None


def first_target(rels, source, kind):
    for r in rels:
        if r.get('Type') == REL_TYPE + kind:
            return resolve(source, r.get('Target'))
    return None


def entries(root, lst, entry):
    return [e.get('{%s}id' % R) for e in root.findall('{%s}%s/{%s}%s' % (P, lst, P, entry))]


def slide_parts(package, root, rels, main_part):
    out = []
    read = lambda part: etree.fromstring(package.read(part))
    masters_seen = set()
    for rid in entries(root, 'sldMasterIdLst', 'sldMasterId'):
        part = target_of(package, rels, main_part, rid, 'slideMaster')
        if not part or part in masters_seen:
            continue
        masters_seen.add(part)
        master = read(part)
        out.append('master /%s preserve=%s clrMap=%s hf=%s txStyles=%s' % (
            part, flag(master, 'preserve', '0'), clr_map(master.find('{%s}clrMap' % P)), header_footer(master),
            '1' if master.find('{%s}txStyles' % P) is not None else '0'))
        master_rels = relationships(package, part)
        layouts_seen = set()
        for lid in entries(master, 'sldLayoutIdLst', 'sldLayoutId'):
            layout_part = target_of(package, master_rels, part, lid, 'slideLayout')
            if not layout_part or layout_part in layouts_seen:
                continue
            layouts_seen.add(layout_part)
            layout = read(layout_part)
            out.append('layout /%s preserve=%s showMasterSp=%s userDrawn=%s matchingName="%s" clrMap=%s hf=%s' % (
                layout_part, flag(layout, 'preserve', '0'), flag(layout, 'showMasterSp', '1'),
                flag(layout, 'userDrawn', '0'), layout.get('matchingName', ''), override(layout),
                header_footer(layout)))
    notes_masters = []
    for rid in entries(root, 'notesMasterIdLst', 'notesMasterId'):
        part = target_of(package, rels, main_part, rid, 'notesMaster')
        if part and part not in notes_masters:
            notes_masters.append(part)
    slides = []
    slides_seen = set()
    for rid in entries(root, 'sldIdLst', 'sldId'):
        part = target_of(package, rels, main_part, rid, 'slide')
        if not part or part in slides_seen:
            continue
        slides_seen.add(part)
        slide = read(part)
        slide_rels = relationships(package, part)
        slides.append('slide /%s layout=/%s show=%s showMasterSp=%s showMasterPhAnim=%s clrMap=%s' % (
            part, first_target(slide_rels, part, 'slideLayout'), flag(slide, 'show', '1'),
            flag(slide, 'showMasterSp', '1'), flag(slide, 'showMasterPhAnim', '1'), override(slide)))
        notes_part = first_target(slide_rels, part, 'notesSlide')
        if notes_part and notes_part not in package.namelist():
            notes_part = None
        if notes_part:
            notes = read(notes_part)
            notes_master = first_target(relationships(package, notes_part), notes_part, 'notesMaster')
            if notes_master not in notes_masters:
                notes_masters.append(notes_master)
            slides.append('notes /%s notesMaster=/%s showMasterSp=%s showMasterPhAnim=%s clrMap=%s' % (
                notes_part, notes_master, flag(notes, 'showMasterSp', '1'), flag(notes, 'showMasterPhAnim', '1'),
                override(notes)))
    for part in notes_masters:
        master = read(part)
        out.append('notesMaster /%s clrMap=%s hf=%s notesStyle=%s' % (
            part, clr_map(master.find('{%s}clrMap' % P)), header_footer(master),
            '1' if master.find('{%s}notesStyle' % P) is not None else '0'))
    return out + slides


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
    out = ['restrictions write-reserved=%d read-only-recommended=0' % (root.find('{%s}modifyVerifier' % P) is not None),
           'presentation /%s %s' % (main_part, ' '.join(values))]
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
    out += slide_parts(package, root, rels, main_part)
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
