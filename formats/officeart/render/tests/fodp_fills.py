#!/usr/bin/python3
"""Lists what the fill and line of every shape of the first page of a flat
ODF presentation ask for, one line per shape in document order:

    fill KIND START END ALPHA ANGLE
        KIND solid, linear, axial, radial, tile or stretch; START and END
        RRGGBB or "-"; ALPHA the fill's opacity as 16.16 shifted right by 8
        (255 when the fill sets none); ANGLE the gradient's angle in degrees
        counter-clockwise from "start colour at the top" or "-".
    line COLOUR ALPHA WIDTH END-KIND END-W END-L START-KIND START-W START-L
        WIDTH in 1/576 inch (truncated); ALPHA as above, 256 for an opaque
        line; the heads as kind 0 none, 1 triangle, 2 stealth, 3 diamond,
        4 oval, 5 open, with width and length classes 0 to 2 taken from
        LibreOffice's head names "msArrow<Kind>End N" (N - 1 = 3 w + l).

A shape's own graphic style is read from the automatic styles; gradients,
bitmaps and markers from the named styles. Usage: fodp_fills.py FILE.fodp"""
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0',
    'svg': 'urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0',
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
}
UNITS = {'cm': 360000.0, 'mm': 36000.0, 'in': 914400.0, 'pt': 12700.0}
HEADS = {'msArrowEnd': 1, 'msArrowStealthEnd': 2, 'msArrowDiamondEnd': 3, 'msArrowOvalEnd': 4, 'msArrowOpenEnd': 5}


def attr(el, name):
    prefix, local = name.split(':')
    return el.get('{%s}%s' % (NS[prefix], local))


def emu(length):
    m = re.fullmatch(r'(-?[0-9.]+)([a-z]+)', length.strip())
    return float(m.group(1)) * UNITS[m.group(2)]


def alpha(percent, default):
    if percent is None:
        return default
    return int(round(float(percent.rstrip('%')) / 100 * 65536)) >> 8


def colour(value):
    return value.lstrip('#').upper()


def degrees(angle):
    m = re.fullmatch(r'(-?[0-9.]+)(deg|rad|grad)?', angle.strip())
    value = float(m.group(1))
    unit = m.group(2)
    if unit is None:
        value /= 10  # tenths of a degree, as older files write it
    elif unit == 'rad':
        value = value * 180 / 3.141592653589793
    elif unit == 'grad':
        value = value * 0.9
    return int(round(value)) % 360


def head(styles, name):
    if not name:
        return 0, 1, 1
    marker = styles[('marker', name)]
    display = attr(marker, 'draw:display-name') or name
    kind, number = display.split(' ')
    n = int(number) - 1
    return HEADS[kind], n // 3, n % 3


def main():
    root = ET.parse(sys.argv[1]).getroot()
    named = {}
    for el in root.find('office:styles', NS):
        local = el.tag.split('}')[1]
        if attr(el, 'draw:name'):
            named[(local, attr(el, 'draw:name'))] = el
    graphic = {}
    for el in root.find('office:automatic-styles', NS):
        props = el.find('style:graphic-properties', NS)
        if props is not None:
            graphic[attr(el, 'style:name')] = props
    page = root.find('.//draw:page', NS)
    for shape in page:
        local = shape.tag.split('}')[1]
        props = graphic[attr(shape, 'draw:style-name')]
        if local == 'line':
            end = head(named, attr(props, 'draw:marker-end'))
            start = head(named, attr(props, 'draw:marker-start'))
            width = int(emu(attr(props, 'svg:stroke-width')) * 576 / 914400)
            print('line', colour(attr(props, 'svg:stroke-color')), alpha(attr(props, 'svg:stroke-opacity'), 256),
                  width, *end, *start)
            continue
        fill = attr(props, 'draw:fill')
        if fill == 'solid':
            print('fill solid', colour(attr(props, 'draw:fill-color')), '-',
                  alpha(attr(props, 'draw:opacity'), 255), '-')
        elif fill == 'gradient':
            g = named[('gradient', attr(props, 'draw:fill-gradient-name'))]
            style = attr(g, 'draw:style')
            angle = '-' if style == 'radial' else degrees(attr(g, 'draw:angle') or '0')
            print('fill', style, colour(attr(g, 'draw:start-color')), colour(attr(g, 'draw:end-color')),
                  alpha(attr(props, 'draw:opacity'), 255), angle)
        elif fill == 'bitmap':
            kind = 'stretch' if attr(props, 'style:repeat') == 'stretch' else 'tile'
            print('fill', kind, '-', '-', 255, '-')


if __name__ == '__main__':
    main()
