#!/usr/bin/python3
"""Prints the placement of every shape of the first page of a flat ODF
presentation in the renderer's device units (1/576 inch): one line
"left top right bottom" per shape in document order.

A shape's box is svg:x/y/width/height; with draw:transform
"rotate(a) translate(x y)" (ODF turns counter-clockwise on the page), the
box is the unrotated size about the rotated centre. Usage:
fodp_placement.py FILE.fodp"""
import math
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0',
    'svg': 'urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0',
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
}
SHAPES = {'rect', 'ellipse', 'custom-shape', 'frame', 'polygon', 'polyline', 'path', 'line'}
UNITS = {'cm': 360000.0, 'mm': 36000.0, 'in': 914400.0, 'pt': 12700.0}


def emu(length):
    m = re.fullmatch(r'(-?[0-9.]+)([a-z]+)', length.strip())
    return float(m.group(1)) * UNITS[m.group(2)]


def attr(el, name):
    prefix, local = name.split(':')
    return el.get('{%s}%s' % (NS[prefix], local))


def box(el):
    if el.tag.endswith('}line'):
        x1, y1 = emu(attr(el, 'svg:x1')), emu(attr(el, 'svg:y1'))
        x2, y2 = emu(attr(el, 'svg:x2')), emu(attr(el, 'svg:y2'))
        return min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)
    w, h = emu(attr(el, 'svg:width')), emu(attr(el, 'svg:height'))
    transform = attr(el, 'draw:transform')
    if transform:
        a = float(re.search(r'rotate\s*\(\s*([-0-9.e]+)', transform).group(1))
        t = re.search(r'translate\s*\(\s*(\S+)\s+([^)\s]+)', transform)
        tx, ty = emu(t.group(1)), emu(t.group(2))
        cx = tx + w / 2 * math.cos(a) + h / 2 * math.sin(a)
        cy = ty - w / 2 * math.sin(a) + h / 2 * math.cos(a)
    else:
        cx = emu(attr(el, 'svg:x')) + w / 2
        cy = emu(attr(el, 'svg:y')) + h / 2
    return cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2


def main():
    root = ET.parse(sys.argv[1]).getroot()
    page = root.find('.//draw:page', NS)
    for el in page.iter():
        if el.tag.split('}')[1] in SHAPES and el.tag.startswith('{%s}' % NS['draw']):
            print(' '.join('%d' % int(v / 1587.5) for v in box(el)))


if __name__ == '__main__':
    main()
