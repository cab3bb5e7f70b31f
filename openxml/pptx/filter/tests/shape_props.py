#!/usr/bin/python3
"""Checks the shape lines of `zelvane pptx-model DECK --shapes` against the parts of the deck read with
python3-lxml.

usage: shape_props.py DECK.pptx LISTING.txt

LISTING is zelvane's output. For every page line of it (master, layout, notesMaster, slide, notes with
the part name) the part's shape tree is walked in document order (sp, grpSp, cxnSp, pic and graphicFrame;
other children left out, as the reader leaves them), and for each shape kind, nesting depth, id, name,
placeholder (type/idx[/vert][/half|quarter], obj/0 for a ph without attributes), transform (offset,
extent, rotation, flips; a group's child offset and extent), geometry (preset code by name, adjust
guides with their formulas), style (lnRef, fillRef and fontRef indices), fill and line, and an sp's
text body (the lines below it: body properties, list style levels, paragraphs with their paragraph
properties, runs, breaks and fields; dml_text.py gives their text), a picture's own picture fill, a
graphic frame's uri and its tables (table style by GUID against the predefined styles, the package's
table-styles part and inline styles read before; flags, fill, grid, rows, cells with spans, merge marks,
cell properties and text) are compared; picture fills carry the picture's number, given here in the order
in which the pages' blips (document order, pages in listing order) first name each picture part through
their part's relationships (an id the part lacks, an external target, a link alone or a part the package
lacks: no number); a master's text styles
and a notes master's notes style (before the shapes) and the presentation's defaultTextStyle are compared
level by level with the shape lines that follow the page line. The page's background
line is compared too: the last bg of cSld, its mode, its alternative (the last of bgPr and bgRef), the
first fill of bgPr, shadeToTitle, bgRef's index and colour. Prints the differences and exits 1 when there are any; prints the number of shapes and
backgrounds compared otherwise."""
import json
import os
import posixpath
import re
import sys
import zipfile

from lxml import etree

import dml_text

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
KINDS = {'sp': 'nvSpPr', 'grpSp': 'nvGrpSpPr', 'cxnSp': 'nvCxnSpPr', 'pic': 'nvPicPr', 'graphicFrame': 'nvGraphicFramePr'}
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PREDEFINED = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'predefined-table-styles.txt')
# Elements whose content the reader skips: a blip inside them names no picture.
SKIPPED = ('extLst', 'effectLst', 'effectDag', 'AlternateContent', 'chart', 'pic')
PAGES = ('master', 'layout', 'notesMaster', 'slide', 'notes')


def q(ns, name):
    return '{%s}%s' % (ns, name)


def xfrm_text(x, group):
    if x is None:
        return 'xfrm -'
    off, ext = x.find(q(A, 'off')), x.find(q(A, 'ext'))
    flip = {(True, True): 'HV', (True, False): 'H', (False, True): 'V', (False, False): '-'}[
        (x.get('flipH') in ('1', 'true'), x.get('flipV') in ('1', 'true'))]
    text = 'xfrm %s %s %s %s rot %s flip %s' % (
        off.get('x') if off is not None else 0, off.get('y') if off is not None else 0,
        ext.get('cx') if ext is not None else 0, ext.get('cy') if ext is not None else 0,
        int(x.get('rot', '0')), flip)
    if group:
        cho, che = x.find(q(A, 'chOff')), x.find(q(A, 'chExt'))
        text += ' ch %s %s %s %s' % (cho.get('x') if cho is not None else 0, cho.get('y') if cho is not None else 0,
                                     che.get('cx') if che is not None else 0, che.get('cy') if che is not None else 0)
    return text


BW = {'clr': 10, 'auto': 2, 'gray': 7, 'ltGray': 4, 'invGray': 1, 'grayWhite': 0, 'blackGray': 3,
      'blackWhite': 6, 'black': 5, 'white': 8, 'hidden': 9}


def background_line(root):
    bgs = root.findall(q(P, 'cSld') + '/' + q(P, 'bg'))
    if not bgs:
        return 'background none'
    bg = bgs[-1]
    choice = [c for c in bg if isinstance(c.tag, str) and etree.QName(c).localname in ('bgPr', 'bgRef')]
    if not choice:
        text = '-'
    elif etree.QName(choice[-1]).localname == 'bgRef':
        text = 'ref %s %s' % (choice[-1].get('idx'), dml_text.colour(choice[-1]) or '-')
    else:
        text = 'props ' + dml_text.first_fill(choice[-1])
        if choice[-1].get('shadeToTitle') in ('1', 'true'):
            text += ' shadeToTitle'
    return 'background %s bw=%d' % (text, BW.get(bg.get('bwMode', 'white'), 2))


def shape_lines(tree, depth, out):
    for child in tree:
        if not isinstance(child.tag, str) or etree.QName(child).namespace != P:
            continue
        kind = etree.QName(child).localname
        if kind not in KINDS:
            continue
        nv = child.find(q(P, KINDS[kind]))
        c = nv.find(q(P, 'cNvPr'))
        line = '%s%s %s %s' % ('  ' * depth, kind, c.get('id'), json.dumps(c.get('name'), ensure_ascii=False))
        ph = nv.find(q(P, 'nvPr') + '/' + q(P, 'ph'))
        phs = nv.findall(q(P, 'nvPr') + '/' + q(P, 'ph'))
        if phs and kind != 'cxnSp':
            ph = phs[-1]
            line += ' ph=%s/%s' % (ph.get('type', 'obj'), ph.get('idx', '0'))
            if ph.get('orient') == 'vert':
                line += '/vert'
            if ph.get('sz') in ('half', 'quarter'):
                line += '/' + ph.get('sz')
        if kind == 'graphicFrame':
            xfrms = child.findall(q(P, 'xfrm'))
            line += ' ' + xfrm_text(xfrms[-1] if xfrms else None, False)
            datas = [d for g in child.findall(q(A, 'graphic')) for d in g.findall(q(A, 'graphicData'))]
            uris = [d.get('uri') for d in datas if d.get('uri') is not None]
            out.append(line + ' uri=' + (uris[-1] if uris else ''))
            for d in datas:
                for tbl in d.findall(q(A, 'tbl')):
                    out.extend(dml_text.table(tbl, '  ' * (depth + 1), STYLES_FOUND))
            continue
        props = child.find(q(P, 'grpSpPr' if kind == 'grpSp' else 'spPr'))
        xfrms = props.findall(q(A, 'xfrm')) if props is not None else []
        line += ' ' + xfrm_text(xfrms[-1] if xfrms else None, kind == 'grpSp')
        if kind != 'grpSp':
            line += ' geom ' + dml_text.geometry(props)
            if kind == 'pic':
                fills = child.findall(q(P, 'blipFill'))
                line += ' blipFill ' + (dml_text.blip_fill(fills[-1]) if fills else '-')
            styles = child.findall(q(P, 'style'))
            if styles:
                s = styles[-1]
                refs = {}
                for r in s:
                    refs[etree.QName(r).localname] = r.get('idx')
                line += ' style ln=%s fill=%s font=%s' % (refs['lnRef'], refs['fillRef'], refs['fontRef'])
            else:
                line += ' style -'
        line += ' fill ' + (dml_text.first_fill(props) if props is not None else '-')
        if kind != 'grpSp':
            lns = props.findall(q(A, 'ln')) if props is not None else []
            line += ' line ' + dml_text.line(lns[-1] if lns else None)
        out.append(line)
        bodies = child.findall(q(P, 'txBody')) if kind == 'sp' else []
        if bodies:
            out.extend(dml_text.text_body(bodies[-1], '  ' * (depth + 1)))
        if kind == 'grpSp':
            shape_lines(child, depth + 1, out)


STYLES = ('titleStyle', 'bodyStyle', 'otherStyle', 'notesStyle')


def style_lines(root):
    """The text-style lines of a master page: the last txStyles' title, body and other styles, or the notes
    master's last notesStyle, each with its levels."""
    out = []
    holders = root.findall(q(P, 'txStyles'))
    for name in STYLES:
        owner = holders[-1] if holders and name != 'notesStyle' else root
        found = owner.findall(q(P, name)) if owner is not None else []
        if found:
            out.append('  ' + name)
            out.extend(dml_text.list_style(found[-1], '    '))
    return out


TABLE_WORDS = ('table', 'col', 'row', 'cell')
STYLES_FOUND = set()
NUMBERS = {}


def number_blips(z, part, root, by_element):
    """Gives each blip of the part the number of the picture its embed (else its link) names, numbering
    the package's pictures in first-use order; None when the picture is not found."""
    rels = {}
    name = posixpath.join(posixpath.dirname(part), '_rels', posixpath.basename(part) + '.rels')
    if name in z.namelist():
        for r in etree.fromstring(z.read(name)):
            if r.get('TargetMode') == 'External':
                rels[r.get('Id')] = None
            else:
                target = r.get('Target')
                target = target.lstrip('/') if target.startswith('/') else posixpath.normpath(
                    posixpath.join(posixpath.dirname(part), target))
                rels[r.get('Id')] = target
    for blip in root.iter(q(A, 'blip')):
        if any(etree.QName(a).localname in SKIPPED and not (etree.QName(a).localname == 'pic' and
                                                             etree.QName(a).namespace == P)
               for a in blip.iterancestors()):
            continue
        target = rels.get(blip.get(q(R, 'embed')))
        if target is None or target not in z.namelist():
            by_element[blip] = None
            continue
        if target not in NUMBERS:
            NUMBERS[target] = len(NUMBERS)
        by_element[blip] = NUMBERS[target]


def ours(line):
    """The compared fields of one of zelvane's shape lines; a text or style line as it is."""
    if line.split()[0] in dml_text.TEXT_WORDS + STYLES + TABLE_WORDS:
        return line
    m = re.match(r'( *)(\S+) (\d+) ("(?:[^"\\]|\\.)*")(?: hidden=\d)?( ph=\S+)?( xfrm (?:-|\S+ \S+ \S+ \S+ rot \S+ flip \S+))'
                 r'(?: ch (\S+ \S+ \S+ \S+))?', line)
    if not m:
        return 'unparsed: ' + line
    text = '%s%s %s %s%s%s' % (m.group(1), m.group(2), m.group(3), json.dumps(json.loads(m.group(4)),
                                                                             ensure_ascii=False),
                                m.group(5) or '', m.group(6))
    if m.group(2) == 'graphicFrame':
        u = re.search(r' uri=(.*)$', line)
        return text + ' uri=' + (u.group(1) if u else '?')
    if m.group(7):
        text += ' ch ' + m.group(7)
    elif m.group(2) == 'grpSp' and m.group(6) != ' xfrm -':
        text += ' ch ?'
    if m.group(2) != 'grpSp':
        g = re.search(r' geom (.*?) (?:txBox|st|locks)=', line)
        text += ' geom ' + (g.group(1) if g else '?')
        if m.group(2) == 'pic':
            b = re.search(r' blipFill (.*?) style (?:-|ln=)', line)
            text += ' blipFill ' + (b.group(1) if b else '?')
        s = re.search(r' style (-|ln=\S+ fill=\S+ font=\S+)', line)
        text += ' style ' + (s.group(1) if s else '?')
        f = re.search(r' fill (.*) line (.*)$', line[s.end():] if s else line)
        text += ' fill %s line %s' % (f.group(1), f.group(2)) if f else ' fill ? line ?'
    else:
        f = re.search(r' bw=\d+ fill (.*)$', line)
        text += ' fill ' + (f.group(1) if f else '?')
    return text


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    deck, listing = sys.argv[1:]
    with open(listing, encoding='utf-8') as f:
        lines = f.read().splitlines()
    differences, compared, backgrounds = [], 0, 0
    presentation = None
    by_element = {}
    dml_text.blip_number = lambda blip: by_element.get(blip)
    with open(PREDEFINED, encoding='utf-8') as f:
        for text in f:
            m = re.match(r'style (\{[^}]*\})\|', text)
            if m:
                STYLES_FOUND.add(m.group(1))
    with zipfile.ZipFile(deck) as z:
        if 'ppt/tableStyles.xml' in z.namelist():
            for st in etree.fromstring(z.read('ppt/tableStyles.xml')).iter(q(A, 'tblStyle')):
                STYLES_FOUND.add(st.get('styleId'))
        i = 0
        while i < len(lines):
            words = lines[i].split()
            i += 1
            if words and words[0] == 'presentation':
                presentation = etree.fromstring(z.read(words[1].lstrip('/')))
            if words and words[0] == 'defaultTextStyle':
                got = []
                while i < len(lines) and lines[i].startswith('  '):
                    got.append(lines[i])
                    i += 1
                # Without one in the part the built-in style stands in; only the file's is compared.
                found = presentation.findall(q(P, 'defaultTextStyle'))
                expected = dml_text.list_style(found[-1], '  ') if found else got
                compared += 1
                if got != expected:
                    differences.append('defaultTextStyle:\n  ours:\n%s\n  lxml:\n%s' % ('\n'.join(got),
                                                                                      '\n'.join(expected)))
                continue
            if not words or words[0] not in PAGES:
                continue
            part = words[1].lstrip('/')
            root = etree.fromstring(z.read(part))
            number_blips(z, part, root, by_element)
            background = lines[i] if i < len(lines) and lines[i].startswith('background ') else 'no background line'
            if background != 'no background line':
                i += 1
            if background != background_line(root):
                differences.append('%s:\n  ours: %s\n  lxml: %s' % (part, background, background_line(root)))
            backgrounds += 1
            got = []
            while i < len(lines) and lines[i].startswith('  '):
                got.append(ours(lines[i]))
                i += 1
            # The page's text styles, then every spTree of cSld filling the one tree.
            expected = style_lines(root)
            for tree in root.findall(q(P, 'cSld') + '/' + q(P, 'spTree')):
                shape_lines(tree, 1, expected)
            compared += len(expected)
            if got != expected:
                differences.append('%s:\n  ours:\n%s\n  lxml:\n%s' % (part, '\n'.join(got), '\n'.join(expected)))
    if differences:
        print('\n'.join(differences))
        return 1
    print('%d shapes and %d backgrounds agree' % (compared, backgrounds))
    return 0


if __name__ == '__main__':
    sys.exit(main())
