"""DrawingML fills, lines, colours and preset geometries as `zelvane pptx-model` prints them, read here
with python3-lxml from the elements themselves (for shape_props.py and theme_props.py).

COLOUR: srgb RRGGBB | scheme NAME | sys NAME RRGGBB | prst NAME | hsl H S L | scrgb R G B, then the
transforms in document order as name=value (value-less ones by name). FILL: - (none given) | none |
solid COLOUR | grad [flip=N] [rot=1|2] [lin ANG|- [scaled] | path N|- [to L/T/R/B]] [tile L/T/R/B]
stops POS COLOUR ... (stops stable-sorted by position) | blip ... (blip_fill()) | pattern | group. LINE: the members
given, in the order w= cap= cmpd= algn= fill dash join head tail, or "empty". GEOMETRY: - | custom |
prst CODE NAME=OP ARGS ... with CODE the preset's number in the model's own order (PRESETS below). A
text body: the lines of text_body()."""
from lxml import etree

A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
COLOURS = ('scrgbClr', 'srgbClr', 'hslClr', 'sysClr', 'schemeClr', 'prstClr')
NO_VALUE = ('gray', 'comp', 'gamma', 'inv', 'invGamma')
LINE_FILLS = ('noFill', 'solidFill', 'gradFill', 'pattFill')
FILLS = LINE_FILLS + ('blipFill', 'grpFill')
FLIP = {'y': 0, 'x': 1, 'none': 2, 'xy': 3}
PATH = {'shape': 0, 'circle': 1, 'rect': 2}
CAP = {'flat': 0, 'sq': 1, 'rnd': 2}
CMPD = {'tri': 0, 'sng': 1, 'thinThick': 2, 'dbl': 3, 'thickThin': 4}
ALGN = {'ctr': 0, 'in': 1}
DASH = {'dashDot': 0, 'solid': 1, 'sysDashDotDot': 2, 'lgDash': 3, 'sysDashDot': 4, 'lgDashDotDot': 5, 'dash': 6,
        'sysDot': 7, 'sysDash': 8, 'lgDashDot': 9, 'dot': 10}
END_TYPE = {'none': 0, 'diamond': 1, 'triangle': 2, 'stealth': 3, 'arrow': 4, 'oval': 5}
END_SIZE = {'med': 0, 'sm': 1, 'lg': 2}
# The formula operators and the arguments each takes.
OPERATORS = {'*/': 3, '+-': 3, '+/': 3, '?:': 3, 'abs': 1, 'at2': 2, 'cat2': 3, 'cos': 2, 'max': 2, 'min': 2,
             'mod': 3, 'pin': 3, 'sat2': 3, 'sin': 2, 'sqrt': 1, 'tan': 2, 'val': 1}
# The preset shapes in the model's numbering (code = position).
PRESETS = [
    'smileyFace', 'chord', 'rtTriangle', 'curvedConnector4', 'accentCallout2', 'accentCallout3', 'mathEqual',
    'leftRightRibbon', 'bentArrow', 'corner', 'leftRightArrowCallout', 'actionButtonHome',
    'upDownArrowCallout', 'chartStar', 'flowChartManualInput', 'actionButtonBackPrevious',
    'flowChartMagneticDrum', 'straightConnector1', 'mathNotEqual', 'rightBrace', 'plaqueTabs', 'gear6',
    'curvedUpArrow', 'accentCallout1', 'decagon', 'verticalScroll', 'cube', 'triangle', 'bevel', 'leftUpArrow',
    'rightArrowCallout', 'wave', 'irregularSeal2', 'notchedRightArrow', 'irregularSeal1', 'cloudCallout',
    'flowChartSummingJunction', 'mathMultiply', 'round2DiagRect', 'doubleWave', 'rightBracket',
    'flowChartDecision', 'actionButtonEnd', 'flowChartDocument', 'downArrow', 'flowChartManualOperation',
    'callout3', 'flowChartPunchedCard', 'rightArrow', 'upDownArrow', 'flowChartOr', 'chevron', 'mathMinus',
    'quadArrowCallout', 'gear9', 'lightningBolt', 'ellipseRibbon', 'actionButtonForwardNext', 'arc',
    'stripedRightArrow', 'ribbon', 'heptagon', 'star16', 'star10', 'accentBorderCallout2', 'star12', 'sun',
    'curvedConnector2', 'curvedConnector3', 'parallelogram', 'curvedConnector5', 'moon', 'teardrop', 'lineInv',
    'flowChartMultidocument', 'flowChartExtract', 'funnel', 'callout1', 'callout2', 'star4',
    'actionButtonSound', 'swooshArrow', 'round1Rect', 'leftArrow', 'flowChartOffpageConnector', 'upArrow',
    'snip1Rect', 'cornerTabs', 'rect', 'curvedLeftArrow', 'snip2DiagRect', 'nonIsoscelesTrapezoid',
    'squareTabs', 'diagStripe', 'flowChartCollate', 'plus', 'hexagon', 'flowChartMerge', 'leftRightUpArrow',
    'actionButtonInformation', 'chartX', 'flowChartInputOutput', 'snip2SameRect', 'round2SameRect', 'blockArc',
    'leftArrowCallout', 'actionButtonBeginning', 'flowChartConnector', 'pentagon', 'ellipse', 'cloud',
    'flowChartMagneticTape', 'snipRoundRect', 'actionButtonHelp', 'flowChartDelay', 'star32', 'ellipseRibbon2',
    'bracePair', 'flowChartOfflineStorage', 'leftCircularArrow', 'leftRightArrow', 'mathDivide', 'frame',
    'bentUpArrow', 'diamond', 'downArrowCallout', 'bracketPair', 'wedgeEllipseCallout', 'foldedCorner',
    'flowChartMagneticDisk', 'star24', 'line', 'flowChartTerminator', 'pieWedge', 'bentConnector5',
    'leftRightCircularArrow', 'leftBrace', 'flowChartInternalStorage', 'actionButtonBlank', 'star5', 'donut',
    'star7', 'star6', 'can', 'leftBracket', 'trapezoid', 'curvedRightArrow', 'horizontalScroll',
    'upArrowCallout', 'star8', 'circularArrow', 'heart', 'wedgeRoundRectCallout', 'pie', 'homePlate',
    'flowChartSort', 'borderCallout1', 'borderCallout2', 'borderCallout3', 'dodecagon', 'noSmoking',
    'actionButtonDocument', 'actionButtonMovie', 'mathPlus', 'halfFrame', 'flowChartDisplay', 'roundRect',
    'wedgeRectCallout', 'chartPlus', 'uturnArrow', 'flowChartPredefinedProcess', 'octagon', 'flowChartProcess',
    'flowChartAlternateProcess', 'curvedDownArrow', 'accentBorderCallout1', 'bentConnector2', 'bentConnector3',
    'bentConnector4', 'quadArrow', 'actionButtonReturn', 'flowChartPunchedTape', 'accentBorderCallout3',
    'flowChartOnlineStorage', 'flowChartPreparation', 'ribbon2', 'plaque',]


def local(el):
    return etree.QName(el).localname if isinstance(el.tag, str) else None


def children(el, *names):
    return [c for c in el if local(c) in names]


def last(el, *names):
    found = children(el, *names)
    return found[-1] if found else None


def percent(text):
    return int(round(float(text[:-1]) * 1000)) if text.endswith('%') else int(text)


def colour(owner):
    """The first colour child of owner; None without one."""
    found = children(owner, *COLOURS)
    if not found:
        return None
    c = found[0]
    kind = local(c)
    if kind == 'srgbClr':
        text = 'srgb %06X' % int(c.get('val'), 16)
    elif kind == 'sysClr':
        text = 'sys %s %06X' % (c.get('val'), int(c.get('lastClr', '0'), 16))
    elif kind == 'scrgbClr':
        text = 'scrgb %d %d %d' % (percent(c.get('r')), percent(c.get('g')), percent(c.get('b')))
    elif kind == 'hslClr':
        text = 'hsl %d %d %d' % (int(c.get('hue')), percent(c.get('sat')), percent(c.get('lum')))
    elif kind == 'schemeClr':
        text = 'scheme ' + c.get('val')
    else:
        text = 'prst ' + c.get('val', 'white')
    for t in c:
        name = local(t)
        if name in NO_VALUE:
            text += ' ' + name
        elif name and t.get('val') is not None:
            text += ' %s=%d' % (name, percent(t.get('val')))
    return text


def rect(r):
    return '/'.join(str(percent(r.get(e))) if r.get(e) is not None else '-' for e in ('l', 't', 'r', 'b'))


def gradient(g):
    text = 'grad'
    if g.get('flip') is not None:
        text += ' flip=%d' % FLIP[g.get('flip')]
    if g.get('rotWithShape') is not None:
        text += ' rot=%d' % (2 if g.get('rotWithShape') in ('1', 'true') else 1)
    shade = last(g, 'lin', 'path')
    if shade is not None and local(shade) == 'lin':
        text += ' lin ' + shade.get('ang', '-')
        if shade.get('scaled') in ('1', 'true'):
            text += ' scaled'
    elif shade is not None:
        text += ' path %s' % (PATH[shade.get('path')] if shade.get('path') else '-')
        to = last(shade, 'fillToRect')
        if to is not None:
            text += ' to ' + rect(to)
    tile = last(g, 'tileRect')
    if tile is not None:
        text += ' tile ' + rect(tile)
    stops = [(percent(s.get('pos')), colour(s)) for lst in children(g, 'gsLst') for s in children(lst, 'gs')]
    text += ' stops'
    for pos, c in sorted(stops, key=lambda s: s[0]):
        text += ' %d %s' % (pos, c)
    return text


def fill(el):
    """The text of one fill element; - for None."""
    if el is None:
        return '-'
    kind = local(el)
    if kind == 'noFill':
        return 'none'
    if kind == 'solidFill':
        return 'solid ' + (colour(el) or 'srgb 000000')
    if kind == 'gradFill':
        return gradient(el)
    if kind == 'blipFill':
        return blip_fill(el)
    return {'pattFill': 'pattern', 'grpFill': 'group'}[kind]


# The picture number of a blip element: set by the caller (shape_props.py numbers the package's pictures
# in first-use order); None for a blip whose picture is not found.
blip_number = lambda blip: None
TILE_ALGN = {'b': 0, 'ctr': 1, 'bl': 2, 'tr': 3, 'l': 4, 'tl': 5, 'r': 6, 't': 7, 'br': 8}


def flag(value):
    return '1' if value in ('1', 'true') else '0'


def effects(blip):
    """The effects of a blip in the model's member order (the last element of a kind counts)."""
    out = []
    e = last(blip, 'alphaBiLevel')
    if e is not None:
        out.append('alphaBiLevel=%d' % percent(e.get('thresh')))
    for name in ('alphaCeiling', 'alphaFloor'):
        if last(blip, name) is not None:
            out.append(name)
    e = last(blip, 'alphaModFix')
    if e is not None:
        out.append('alphaModFix=' + (str(percent(e.get('amt'))) if e.get('amt') is not None else '-'))
    e = last(blip, 'alphaRepl')
    if e is not None:
        out.append('alphaRepl=%d' % percent(e.get('a')))
    e = last(blip, 'biLevel')
    if e is not None:
        out.append('biLevel=%d' % percent(e.get('thresh')))
    e = last(blip, 'blur')
    if e is not None:
        out.append('blur=%s/%s' % (e.get('rad', '-'), flag(e.get('grow')) if e.get('grow') is not None else '-'))
    e = last(blip, 'clrChange')
    if e is not None:
        ends = [last(e, n) for n in ('clrFrom', 'clrTo')]
        out.append('clrChange={%s}>{%s}/%s' % tuple([colour(c) if c is not None else '-' for c in ends] +
                                                   [flag(e.get('useA')) if e.get('useA') is not None else '-']))
    e = last(blip, 'clrRepl')
    if e is not None:
        out.append('clrRepl={%s}' % colour(e))
    if last(blip, 'grayscl') is not None:
        out.append('grayscl')
    e = last(blip, 'lum')
    if e is not None:
        out.append('lum=%d/%d' % (int(e.get('bright', '0')), int(e.get('contrast', '0'))))
    return ' effects ' + ' '.join(out) if out else ''


def blip_fill(el):
    """blipFill: its (last) blip's picture number, dpi, rotWithShape, source rectangle, fill mode and the blip's
    effects."""
    b = last(el, 'blip')
    text = 'blip ' + ('-' if b is None else ('none' if blip_number(b) is None else str(blip_number(b))))
    if el.get('dpi') is not None:
        text += ' dpi=' + el.get('dpi')
    if el.get('rotWithShape') is not None:
        text += ' rot=' + ('2' if flag(el.get('rotWithShape')) == '1' else '1')
    src = last(el, 'srcRect')
    if src is not None:
        text += ' src ' + rect(src)
    mode = last(el, 'tile', 'stretch')
    if mode is not None and local(mode) == 'tile':
        text += ' tile'
        for name, table in (('algn', TILE_ALGN), ('flip', FLIP), ('sx', None), ('sy', None), ('tx', None),
                            ('ty', None)):
            if mode.get(name) is not None:
                text += ' %s=%s' % (name, table[mode.get(name)] if table else percent(mode.get(name)))
    elif mode is not None:
        text += ' stretch'
        r = last(mode, 'fillRect')
        if r is not None:
            text += ' fill ' + rect(r)
    if b is not None:
        text += effects(b)
    return text


def first_fill(owner, kinds=FILLS):
    found = children(owner, *kinds)
    return fill(found[0] if found else None)


def end(e):
    return '%s/%s/%s' % tuple(str(t[e.get(a)]) if e.get(a) is not None else '-'
                              for a, t in (('type', END_TYPE), ('w', END_SIZE), ('len', END_SIZE)))


def line(ln):
    """The text of an ln element; - for None."""
    if ln is None:
        return '-'
    parts = []
    if ln.get('w') is not None:
        parts.append('w=' + ln.get('w'))
    for attr, table in (('cap', CAP), ('cmpd', CMPD), ('algn', ALGN)):
        if ln.get(attr) is not None:
            parts.append('%s=%d' % (attr, table[ln.get(attr)]))
    fills = children(ln, *LINE_FILLS)
    if fills:
        parts.append('fill ' + fill(fills[0]))
    dash = last(ln, 'prstDash', 'custDash')
    if dash is not None and local(dash) == 'prstDash':
        parts.append('dash prst %d' % DASH[dash.get('val')])
    elif dash is not None:
        parts.append('dash custom' + ''.join(' %d/%d' % (percent(s.get('d')), percent(s.get('sp')))
                                             for s in children(dash, 'ds')))
    join = last(ln, 'round', 'bevel', 'miter')
    if join is not None:
        parts.append('join ' + local(join) + ('=%d' % percent(join.get('lim')) if join.get('lim') is not None
                                              else ''))
    for name, word in (('headEnd', 'head'), ('tailEnd', 'tail')):
        e = last(ln, name)
        if e is not None:
            parts.append('%s %s' % (word, end(e)))
    return ' '.join(parts) if parts else 'empty'


def argument(token):
    digits = token.lstrip('+-')
    if token[:1] in ('+', '-', *'0123456789') and digits.isdigit() and len(token) - len(digits) <= 1:
        return str(int(token))
    return token


def formula(text):
    tokens = text.split(' ')
    count = OPERATORS.get(tokens[0], 1)
    op = tokens[0] if tokens[0] in OPERATORS else 'val'
    return ' '.join([op] + [argument(t) for t in tokens[1:1 + count]])


def geometry(props):
    """The geometry of an spPr: its last prstGeom, else custom when it has custGeom; - for none."""
    if props is None:
        return '-'
    prst = last(props, 'prstGeom')
    if prst is None:
        return 'custom' if last(props, 'custGeom') is not None else '-'
    text = 'prst %d' % PRESETS.index(prst.get('prst'))
    guides = last(prst, 'avLst')
    if guides is not None:
        for gd in children(guides, 'gd'):
            text += ' %s=%s' % (gd.get('name'), formula(gd.get('fmla')))
    return text


TEXT_WORDS = ('body', 'list', 'p', 'r', 'br', 'fld', 'end')
BODY_ORDER = ('anchor', 'anchorCtr', 'bIns', 'compatLnSpc', 'forceAA', 'fromWordArt', 'horzOverflow', 'lIns',
              'numCol', 'rIns', 'rot', 'rtlCol', 'spcFirstLastPara', 'tIns', 'upright', 'vert', 'vertOverflow', 'wrap')
BODY_CODES = {
    'anchor': {'just': 0, 'b': 1, 'dist': 2, 't': 3, 'ctr': 4},
    'horzOverflow': {'overflow': 0, 'clip': 1},
    'vert': {'vert270': 0, 'vert': 1, 'mongolianVert': 2, 'wordArtVertRtl': 3, 'eaVert': 4, 'horz': 5,
             'wordArtVert': 6},
    'vertOverflow': {'ellipsis': 0, 'overflow': 1, 'clip': 2},
    'wrap': {'none': 0, 'square': 1},
}
BODY_FLAGS = ('anchorCtr', 'compatLnSpc', 'forceAA', 'fromWordArt', 'rtlCol', 'spcFirstLastPara', 'upright')


def text_quoted(text):
    """text in double quotes as zelvane writes it: ", \\ and characters below U+0020 escaped."""
    out = ''
    for ch in text:
        if ch in ('"', '\\'):
            out += '\\' + ch
        elif ord(ch) < 0x20:
            out += '\\u%04x' % ord(ch)
        else:
            out += ch
    return '"' + out + '"'


CHARSETS = {0: 0, 1: 1, 2: 2, 77: 3, 128: 6, 129: 7, 130: 8, 134: 9, 136: 10, 161: 11, 162: 12, 163: 13, 177: 14,
            178: 15, 186: 16, 204: 17, 222: 18, 238: 19, 255: 21}
CHAR_FLAGS = ('b', 'err', 'i', 'kumimoji', 'smtClean', 'dirty', 'normalizeH', 'noProof')
CHAR_CODES = {
    'cap': {'small': 0, 'none': 1, 'all': 2},
    'u': {'heavy': 0, 'sng': 1, 'none': 2, 'dotDotDashHeavy': 3, 'dbl': 4, 'dotted': 5, 'dashHeavy': 6,
          'dottedHeavy': 7, 'dash': 8, 'wavyDbl': 9, 'wavy': 10, 'dashLongHeavy': 11, 'words': 12, 'wavyHeavy': 13,
          'dotDashHeavy': 14, 'dashLong': 15, 'dotDotDash': 16, 'dotDash': 17},
    'strike': {'dblStrike': 0, 'sngStrike': 1, 'noStrike': 2},
}
CHAR_ORDER = CHAR_FLAGS + ('lang', 'sz', 'baseline', 'cap', 'kern', 'smtId', 'u', 'altLang', 'bmk', 'strike', 'spc')
CHAR_TEXTS = ('lang', 'altLang', 'bmk')


def font(f):
    cs = f.get('charset')
    charset = 0
    if cs is not None:
        b = int(cs) & 0xFF
        charset = CHARSETS.get(b, b << 8)
    return '%s/%d/%d' % (text_quoted(f.get('typeface')), charset, int(f.get('pitchFamily', '0')))


def char_props(elements):
    """The character properties of rPr elements that build into one object, as zelvane prints them: every
    attribute of every element (the later winning), the children of the last."""
    values = {}
    for e in elements:
        for name in CHAR_ORDER:
            v = e.get(name)
            if v is None:
                continue
            if name in CHAR_FLAGS:
                values[name] = '1' if v in ('1', 'true') else '0'
            elif name in CHAR_TEXTS:
                values[name] = text_quoted(v)
            elif name in CHAR_CODES:
                values[name] = str(CHAR_CODES[name][v])
            else:
                values[name] = str(int(v))
    parts = ['%s=%s' % (n, values[n]) for n in CHAR_ORDER if n in values]
    if elements:
        e = elements[-1]
        for name in ('cs', 'ea', 'latin', 'sym'):
            f = last(e, name)
            if f is not None:
                parts.append('%s=%s' % (name, font(f)))
        h = last(e, 'highlight')
        if h is not None:
            parts.append('highlight={%s}' % colour(h))
        fills = children(e, *FILLS)
        if fills:
            parts.append('fill={%s}' % fill(fills[0]))
        u = last(e, 'uFill', 'uFillTx')
        if u is not None and local(u) == 'uFill':
            ufills = children(u, *FILLS)
            if ufills:
                parts.append('uFill={%s}' % fill(ufills[0]))
    # Whether the effect list casts an outer shadow: the last list of an
    # element, a later element's over an earlier one's.
    shadow = None
    for e in elements:
        lists = children(e, 'effectLst')
        if lists:
            shadow = any(local(c) == 'outerShdw' for c in lists[-1])
    if shadow is not None:
        parts.append('shadow=%d' % shadow)
    return '{' + ' '.join(parts) + '}'


PARA_ORDER = ('indent', 'defTabSz', 'marL', 'fontAlgn', 'algn', 'marR', 'lvl', 'rtl', 'hangingPunct', 'latinLnBrk',
              'eaLnBrk')
PARA_FLAGS = ('rtl', 'hangingPunct', 'latinLnBrk', 'eaLnBrk')
PARA_CODES = {
    'algn': {'l': 5, 'ctr': 3, 'r': 6, 'just': 4, 'justLow': 1, 'dist': 2, 'thaiDist': 0},
    'fontAlgn': {'auto': 0, 't': 3, 'ctr': 4, 'base': 1, 'b': 2},
}
SCHEMES = ['alphaUcParenBoth', 'thaiNumParenBoth', 'hindiNumPeriod', 'alphaUcPeriod', 'thaiNumPeriod',
           'ea1ChsPeriod', 'arabicDbPeriod', 'thaiAlphaPeriod', 'ea1JpnKorPlain', 'ea1ChtPlain', 'romanUcParenBoth',
           'ea1ChtPeriod', 'circleNumDbPlain', 'romanLcParenBoth', 'circleNumWdWhitePlain', 'alphaLcParenR',
           'arabicDbPlain', 'ea1ChsPlain', 'thaiNumParenR', 'ea1JpnChsDbPeriod', 'hebrew2Minus', 'arabicPeriod',
           'thaiAlphaParenBoth', 'arabicParenBoth', 'arabic1Minus', 'alphaLcParenBoth', 'romanLcPeriod',
           'hindiAlphaPeriod', 'arabicPlain', 'hindiAlpha1Period', 'romanUcPeriod', 'arabicParenR', 'ea1JpnKorPeriod',
           'romanLcParenR', 'alphaLcPeriod', 'romanUcParenR', 'alphaUcParenR', 'thaiAlphaParenR', 'hindiNumParenR',
           'arabic2Minus', 'circleNumWdBlackPlain']


def spacing(el):
    leaf = last(el, 'spcPct', 'spcPts')
    return ('pct:' if local(leaf) == 'spcPct' else 'pts:') + str(percent(leaf.get('val')))


def para_props(elements):
    """The paragraph properties of pPr-type elements that build into one object (the levels of a list style; a
    paragraph's pPr is one element), as zelvane prints them: attributes, bullet size and spacings of every element
    (the later winning); bullet kind, font, colour and default run properties of the last element."""
    values = {}
    for e in elements:
        for name in PARA_ORDER:
            v = e.get(name)
            if v is None:
                continue
            if name in PARA_FLAGS:
                values[name] = '1' if v in ('1', 'true') else '0'
            elif name in PARA_CODES:
                values[name] = str(PARA_CODES[name][v])
            else:
                values[name] = str(int(v))
        size = last(e, 'buSzTx', 'buSzPct', 'buSzPts')
        if size is not None:
            kind = local(size)
            values['buSz'] = 'tx' if kind == 'buSzTx' else ('pct:' if kind == 'buSzPct' else 'pts:') + str(
                percent(size.get('val')))
        for name in ('lnSpc', 'spcAft', 'spcBef'):
            sp = last(e, name)
            if sp is not None:
                values[name] = spacing(sp)
    if elements:
        e = elements[-1]
        bu = last(e, 'buNone', 'buAutoNum', 'buChar', 'buBlip')
        if bu is not None:
            kind = local(bu)
            if kind == 'buNone':
                values['bu'] = 'none'
            elif kind == 'buChar':
                values['bu'] = 'char:' + text_quoted(bu.get('char'))
            elif kind == 'buBlip':
                b = last(bu, 'blip')
                n = blip_number(b) if b is not None else None
                values['bu'] = 'blip:%s' % ('none' if n is None else n) + (effects(b) if b is not None else '')
            else:
                values['bu'] = 'auto:%d/%s' % (SCHEMES.index(bu.get('type')), bu.get('startAt', '-'))
        f = last(e, 'buFontTx', 'buFont')
        if f is not None:
            values['buFont'] = 'tx' if local(f) == 'buFontTx' else font(f)
        c = last(e, 'buClrTx', 'buClr')
        if c is not None:
            values['buClr'] = 'tx' if local(c) == 'buClrTx' else '{%s}' % colour(c)
        d = last(e, 'defRPr')
        if d is not None:
            values['defRPr'] = char_props([d])
    order = PARA_ORDER + ('bu', 'buFont', 'buClr', 'buSz', 'defRPr', 'lnSpc', 'spcAft', 'spcBef')
    return '{' + ' '.join('%s=%s' % (n, values[n]) for n in order if n in values) + '}'


LEVELS = ('defPPr',) + tuple('lvl%dpPr' % n for n in range(1, 10))


def list_style(style, indent):
    """The lines of a list style element."""
    lines = []
    for n, name in enumerate(LEVELS):
        found = children(style, name)
        if found:
            lines.append(indent + 'list %s %s' % (str(n) if n else 'def', para_props(found)))
    return lines or [indent + 'list']


def text_body(body, indent):
    """The lines of a txBody element as `zelvane pptx-model --shapes` prints them below its shape."""
    props, autofit = {}, None
    for pr in children(body, 'bodyPr'):
        for name in BODY_ORDER:
            value = pr.get(name)
            if value is None:
                continue
            if name in BODY_CODES:
                props[name] = str(BODY_CODES[name][value])
            elif name in BODY_FLAGS:
                props[name] = '1' if value in ('1', 'true') else '0'
            else:
                props[name] = str(int(value))
        fit = last(pr, 'noAutofit', 'normAutofit', 'spAutoFit')
        if fit is not None:
            autofit = fit
    line = 'body' + ''.join(' %s=%s' % (n, props[n]) for n in BODY_ORDER if n in props)
    if autofit is not None:
        kind = local(autofit)
        if kind == 'normAutofit':
            line += ' autofit=norm/%s/%s' % tuple(str(percent(autofit.get(a))) if autofit.get(a) is not None
                                                   else '-' for a in ('fontScale', 'lnSpcReduction'))
        else:
            line += ' autofit=' + ('none' if kind == 'noAutofit' else 'shape')
    lines = [indent + line]
    styles = children(body, 'lstStyle')
    if styles:
        lines += list_style(styles[-1], indent)
    for p in children(body, 'p'):
        pprs = children(p, 'pPr')
        lines.append(indent + 'p' + (' ' + para_props(pprs[-1:]) if pprs else ''))
        for e in children(p, 'r', 'br', 'fld'):
            kind = local(e)
            ts = children(e, 't')
            text = text_quoted(ts[-1].text or '') if ts else None
            if kind == 'r':
                lines.append(indent + '  r ' + text + ' ' + char_props(children(e, 'rPr')))
            elif kind == 'br':
                lines.append(indent + '  br ' + char_props(children(e, 'rPr')))
            else:
                line = '  fld %s %s %s' % (e.get('id'), e.get('type', '-'), text or '-')
                rprs = children(e, 'rPr')
                pprs = children(e, 'pPr')
                line += (' rPr' + char_props(rprs[-1:]) if rprs else '') + (' pPr' + para_props(pprs[-1:]) if pprs
                                                                              else '')
                lines.append(indent + line)
        ends = children(p, 'endParaRPr')
        lines.append(indent + '  end' + (' ' + char_props(ends[-1:]) if ends else ''))
    return lines


def table(tbl, indent, styles):
    """The lines of a tbl element as `zelvane pptx-model --shapes` prints them below its graphic frame;
    styles is the set of GUIDs that table styles carry, to which an inline style adds its own (the first
    style under a GUID stays)."""
    rows = children(tbl, 'tr')
    cols = [c for g in children(tbl, 'tblGrid') for c in children(g, 'gridCol')]
    head = '%stable %dx%d' % (indent, len(rows), len(cols))
    pr = last(tbl, 'tblPr')
    if pr is None:
        head += ' noPr'
    else:
        style = 'none'
        for st in children(pr, 'tableStyle', 'tableStyleId'):
            if local(st) == 'tableStyle':
                style = 'inline ' + text_quoted(st.get('styleName'))
                styles.add(st.get('styleId'))
            else:
                guid = st.text or ''
                style = 'id ' + (guid if guid in styles else '-')
        head += ' style ' + style
        for name in ('firstRow', 'firstCol', 'lastRow', 'lastCol', 'bandRow', 'bandCol', 'rtl'):
            if pr.get(name) in ('1', 'true'):
                head += ' ' + name
        fills = children(pr, *FILLS)
        if fills:
            head += ' fill={%s}' % fill(fills[0])
    lines = [head]
    lines += ['%s  col %d' % (indent, int(c.get('w'))) for c in cols]
    for r, tr in enumerate(rows):
        lines.append('%s  row %d' % (indent, int(tr.get('h'))))
        for c, tc in enumerate(children(tr, 'tc')):
            line = '%s    cell %d %d' % (indent, r, c)
            if tc.get('gridSpan') is not None or tc.get('rowSpan') is not None:
                line += ' span %s/%s' % (tc.get('gridSpan', '-'), tc.get('rowSpan', '-'))
            for name in ('hMerge', 'vMerge'):
                if tc.get(name) is not None:
                    line += ' %s=%d' % (name, 2 if flag(tc.get(name)) == '1' else 1)
            tcpr = last(tc, 'tcPr')
            if tcpr is not None:
                props = []
                for name in ('marB', 'marL', 'marT', 'marR'):
                    if tcpr.get(name) is not None:
                        props.append('%s=%d' % (name, int(tcpr.get(name))))
                for name in ('vert', 'horzOverflow', 'anchor'):
                    if tcpr.get(name) is not None:
                        props.append('%s=%d' % (name, BODY_CODES[name][tcpr.get(name)]))
                if tcpr.get('anchorCtr') is not None:
                    props.append('anchorCtr=' + flag(tcpr.get('anchorCtr')))
                for name in ('lnB', 'lnL', 'lnT', 'lnR', 'lnBlToTr', 'lnTlToBr'):
                    ln = last(tcpr, name)
                    if ln is not None:
                        props.append('%s={%s}' % (name, line_text(ln)))
                fills = children(tcpr, *FILLS)
                props.append('fill={%s}' % (fill(fills[0]) if fills else '-'))
                line += ' {' + ' '.join(props) + '}'
            lines.append(line)
            bodies = children(tc, 'txBody')
            if bodies:
                lines += text_body(bodies[-1], indent + '      ')
    return lines


line_text = line
