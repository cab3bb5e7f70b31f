#!/usr/bin/python3
"""Writes copies of a LibreOffice .pptx with its themes edited, one per case, into a folder.

usage: make_theme_decks.py IN.pptx OUTDIR

IN is a deck with two slide masters and a notes master, each with its own theme part (theme1.xml of the
presentation and the first master, theme2.xml of the second, theme3.xml of the notes master). Parts are
edited with python3-lxml; every other member is copied unchanged. The cases:

  theme-shared        both masters name theme1.xml, which is rich: fonts with charsets, pitch families
                      and a panose, supplemental fonts, four fill styles (sRGB with a transform, one
                      without colour, noFill, a pattern with preset and colours), four line styles (no
                      fill, a pattern, a width alone, dashes, joins and ends), a background list with a
                      picture fill, effect styles, object defaults, two extra colour schemes (one
                      without clrMap), custClrLst and extLst content; the notes master keeps theme3.xml
  theme-missing       the second master names a theme part the package lacks (a warning; default theme)
  theme-foreign       theme2.xml's document element is no theme (the default theme)
  theme-many-fonts    100,000 supplemental fonts in theme1.xml's minor fonts
  theme-no-accent6    a colour scheme without accent6          (refused: 1003)
  theme-two-colours   dk1 holding two colours                  (refused: 23559)
  theme-no-colour     dk2 holding no colour                    (refused: 23558)
  theme-bg1-xx        an extra scheme's clrMap with bg1="xx"   (refused: 1)
  theme-two-fills     a fill-style list of two fills           (refused: 1003)
  theme-truncated     theme1.xml cut in the middle             (refused: 1)
  clrmap-overrides    the second slide overrides its colour map (bg and tx inverted), the third slide's
                      layout overrides its (tx1 to dk2), the second slide's notes override theirs (bg1
                      to dk2)
  theme-with-rels     theme1.xml and theme2.xml each with a relationships part (a picture of the
                      package), as a theme with a picture fill carries it
"""
import os
import sys
import zipfile

from lxml import etree

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
NS = {'a': A}
RELS = '{http://schemas.openxmlformats.org/package/2006/relationships}'
THEME_REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme'


def el(tag, attrs=None, *children):
    e = etree.Element('{%s}%s' % (A, tag), attrs or {})
    for c in children:
        e.append(c)
    return e


def xml(root):
    return etree.tostring(root, xml_declaration=True, encoding='UTF-8', standalone=True)


def srgb(val, *transforms):
    return el('srgbClr', {'val': val}, *[el(t, {'val': v}) for t, v in transforms])


def enrich(root):
    elements = root.find('a:themeElements', NS)
    fonts = elements.find('a:fontScheme', NS)
    major = fonts.find('a:majorFont', NS)
    latin = major.find('a:latin', NS)
    latin.set('panose', '020B0604020202020204')
    latin.set('pitchFamily', '34')
    latin.set('charset', '0')
    major.find('a:ea', NS).set('charset', '-128')
    major.find('a:cs', NS).set('charset', '-78')
    minor = fonts.find('a:minorFont', NS)
    minor.find('a:latin', NS).set('charset', '77')
    minor.find('a:ea', NS).set('charset', '5')
    for script, face in (('Jpan', '\u30e1\u30a4\u30ea\u30aa'), ('Hang', 'Malgun Gothic'), ('Arab', 'Times New Roman')):
        major.append(el('font', {'script': script, 'typeface': face}))
    minor.append(el('font', {'script': 'Grek', 'typeface': 'Arial'}))
    fmt = elements.find('a:fmtScheme', NS)
    fills = fmt.find('a:fillStyleLst', NS)
    for f in list(fills):
        fills.remove(f)
    fills.append(el('solidFill', None, srgb('1F497D', ('lumMod', '75000'))))
    fills.append(el('solidFill'))
    fills.append(el('noFill'))
    fills.append(el('pattFill', {'prst': 'pct5'}, el('fgClr', None, srgb('FF0000')), el('bgClr', None, srgb('00FF00'))))
    lines = fmt.find('a:lnStyleLst', NS)
    for ln in list(lines):
        lines.remove(ln)
    lines.append(el('ln', {'w': '9525', 'cap': 'rnd', 'cmpd': 'dbl', 'algn': 'in'}, el('noFill')))
    lines.append(el('ln', {'w': '25400', 'cmpd': 'thickThin'}, el('pattFill', {'prst': 'cross'})))
    lines.append(el('ln', {'w': '38100'}))
    lines.append(el('ln', {'cmpd': 'tri', 'cap': 'sq'}, el('solidFill', None, el('schemeClr', {'val': 'phClr'},
                                                                             el('shade', {'val': '50000'}))),
                    el('prstDash', {'val': 'dash'}), el('round'), el('headEnd', {'type': 'arrow'})))
    bg = fmt.find('a:bgFillStyleLst', NS)
    bg.append(el('blipFill', None, el('blip'), el('stretch', None, el('fillRect'))))
    effects = fmt.find('a:effectStyleLst', NS)
    if effects is not None:
        effects.append(el('effectStyle', None, el('effectLst', None, el('outerShdw', {'blurRad': '40000'}, srgb('000000')))))
    defaults = root.find('a:objectDefaults', NS)
    if defaults is None:
        defaults = el('objectDefaults')
        root.insert(list(root).index(elements) + 1, defaults)
    style = el('style', None, el('lnRef', {'idx': '1'}, el('schemeClr', {'val': 'accent1'})),
               el('fillRef', {'idx': '3'}, el('schemeClr', {'val': 'accent1'})),
               el('effectRef', {'idx': '2'}, el('schemeClr', {'val': 'accent1'})),
               el('fontRef', {'idx': 'minor'}, el('schemeClr', {'val': 'lt1'})))
    defaults.append(el('spDef', None, el('spPr', None, el('solidFill', None, srgb('FF0000'))),
                       el('bodyPr', {'wrap': 'none'}), el('lstStyle', None, el('lvl1pPr', {'marL': '0'})),
                       style))
    defaults.append(el('lnDef', None, el('spPr', {'bwMode': 'gray'}, el('ln', {'w': '28575'}, el('solidFill', None, srgb('0000FF')),
                                                                      el('tailEnd', {'type': 'triangle'}))),
                       el('bodyPr'), el('lstStyle')))
    extra = root.find('a:extraClrSchemeLst', NS)
    if extra is None:
        extra = el('extraClrSchemeLst')
        root.insert(list(root).index(defaults) + 1, extra)
    scheme = elements.find('a:clrScheme', NS)
    first = el('extraClrScheme', None, etree.fromstring(etree.tostring(scheme)),
               el('clrMap', {'bg1': 'dk1', 'tx1': 'lt1', 'bg2': 'dk2', 'tx2': 'lt2', 'accent1': 'accent1',
                             'accent2': 'accent2', 'accent3': 'accent3', 'accent4': 'accent4',
                             'accent5': 'accent5', 'accent6': 'accent6', 'hlink': 'hlink', 'folHlink': 'folHlink'}))
    first[0].set('name', 'Inverted')
    second = el('extraClrScheme', None, etree.fromstring(etree.tostring(scheme)))
    second[0].set('name', 'Plain')
    second[0].find('a:accent1', NS)[0].set('val', '123456')
    extra.append(first)
    extra.append(second)
    custom = el('custClrLst', None, el('custClr', {'name': 'Mine'}, srgb('ABCDEF')))
    root.insert(list(root).index(extra) + 1, custom)
    root.append(el('extLst', None, el('ext', {'uri': '{05A4C25C-085E-4340-85A3-A5531E510DB2}'})))


def retarget_theme(data, target):
    root = etree.fromstring(data)
    for r in root.iter(RELS + 'Relationship'):
        if r.get('Type') == THEME_REL:
            r.set('Target', target)
    return xml(root)


def edit(case, members):
    theme1 = etree.fromstring(members['ppt/theme/theme1.xml'])
    scheme = theme1.find('a:themeElements/a:clrScheme', NS)
    if case in ('theme-shared', 'theme-bg1-xx'):
        enrich(theme1)
        members['ppt/slideMasters/_rels/slideMaster2.xml.rels'] = retarget_theme(
            members['ppt/slideMasters/_rels/slideMaster2.xml.rels'], '../theme/theme1.xml')
        if case == 'theme-bg1-xx':
            theme1.find('a:extraClrSchemeLst/a:extraClrScheme/a:clrMap', NS).set('bg1', 'xx')
    elif case == 'theme-missing':
        members['ppt/slideMasters/_rels/slideMaster2.xml.rels'] = retarget_theme(
            members['ppt/slideMasters/_rels/slideMaster2.xml.rels'], '../theme/theme9.xml')
    elif case == 'theme-foreign':
        members['ppt/theme/theme2.xml'] = b'<?xml version="1.0"?><a:notATheme xmlns:a="%s"/>' % A.encode()
    elif case == 'theme-many-fonts':
        minor = theme1.find('a:themeElements/a:fontScheme/a:minorFont', NS)
        for n in range(100000):
            minor.append(el('font', {'script': 'S%d' % n, 'typeface': 'Face'}))
    elif case == 'theme-no-accent6':
        scheme.remove(scheme.find('a:accent6', NS))
    elif case == 'theme-two-colours':
        scheme.find('a:dk1', NS).append(srgb('FF0000'))
    elif case == 'theme-no-colour':
        dk2 = scheme.find('a:dk2', NS)
        for c in list(dk2):
            dk2.remove(c)
    elif case == 'theme-two-fills':
        fills = theme1.find('a:themeElements/a:fmtScheme/a:fillStyleLst', NS)
        fills.remove(fills[-1])
    elif case == 'theme-with-rels':
        media = sorted(m for m in members if m.startswith('ppt/media/'))
        picture = '../media/' + media[0].split('/')[-1] if media else '../media/image1.png'
        for n in (1, 2):
            members['ppt/theme/_rels/theme%d.xml.rels' % n] = (
                '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                'relationships/image" Target="%s"/></Relationships>' % picture).encode()
    members['ppt/theme/theme1.xml'] = xml(theme1)
    if case == 'theme-truncated':
        data = members['ppt/theme/theme1.xml']
        members['ppt/theme/theme1.xml'] = data[:len(data) // 2]


def override(data, mapping):
    root = etree.fromstring(data)
    P = '{http://schemas.openxmlformats.org/presentationml/2006/main}'
    ovr = root.find(P + 'clrMapOvr')
    if ovr is None:
        ovr = etree.Element(P + 'clrMapOvr')
        csld = root.find(P + 'cSld')
        csld.addnext(ovr)
    for c in list(ovr):
        ovr.remove(c)
    attrs = {'bg1': 'lt1', 'tx1': 'dk1', 'bg2': 'lt2', 'tx2': 'dk2', 'accent1': 'accent1', 'accent2': 'accent2',
             'accent3': 'accent3', 'accent4': 'accent4', 'accent5': 'accent5', 'accent6': 'accent6',
             'hlink': 'hlink', 'folHlink': 'folHlink'}
    attrs.update(mapping)
    ovr.append(el('overrideClrMapping', attrs))
    return xml(root)


def target(data, kind):
    for r in etree.fromstring(data).iter(RELS + 'Relationship'):
        if r.get('Type').endswith('/' + kind):
            return r.get('Target')
    return None


def edit_maps(members):
    members['ppt/slides/slide2.xml'] = override(members['ppt/slides/slide2.xml'],
                                                {'bg1': 'dk1', 'tx1': 'lt1', 'bg2': 'dk2', 'tx2': 'lt2'})
    layout = 'ppt/slideLayouts/' + target(members['ppt/slides/_rels/slide3.xml.rels'], 'slideLayout').split('/')[-1]
    members[layout] = override(members[layout], {'tx1': 'dk2'})
    notes = 'ppt/notesSlides/' + target(members['ppt/slides/_rels/slide2.xml.rels'], 'notesSlide').split('/')[-1]
    members[notes] = override(members[notes], {'bg1': 'dk2'})


CASES = ['theme-shared', 'theme-missing', 'theme-foreign', 'theme-many-fonts', 'theme-no-accent6',
         'theme-two-colours', 'theme-no-colour', 'theme-bg1-xx', 'theme-two-fills', 'theme-truncated',
         'clrmap-overrides', 'theme-with-rels']


def main():
    source, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    with zipfile.ZipFile(source) as z:
        infos = z.infolist()
        original = {i.filename: z.read(i.filename) for i in infos}
    for case in CASES:
        members = dict(original)
        if case == 'clrmap-overrides':
            edit_maps(members)
        else:
            edit(case, members)
        with zipfile.ZipFile(os.path.join(outdir, case + '.pptx'), 'w', zipfile.ZIP_DEFLATED) as out:
            for i in infos:
                out.writestr(i.filename, members[i.filename])
            for name in sorted(set(members) - {i.filename for i in infos}):
                out.writestr(name, members[name])


if __name__ == '__main__':
    main()
