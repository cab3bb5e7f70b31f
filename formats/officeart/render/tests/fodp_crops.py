#!/usr/bin/python3
"""Lists the shapes of the first page of a flat ODF presentation, one line
each in document order, with what a picture frame's blit must be:

    picture W H  SL ST SR SB  DL DT DR DB

W x H is the embedded PNG's size in pixels; SL..SB the part of it shown
(pixels), cut by the frame style's fo:clip="rect(top, right, bottom, left)"
measured against the PNG's physical size (its pHYs chunk); DL..DB the
frame's box in device units (1/576 inch). Other shapes give their kind:
"roundrect", "ellipse", "arc", "line" or "fontwork". Usage:
fodp_crops.py FILE.fodp"""
import base64
import re
import struct
import sys
import xml.etree.ElementTree as ET

NS = {
    'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0',
    'svg': 'urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0',
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
    'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0',
}
UNITS = {'cm': 360000.0, 'mm': 36000.0, 'in': 914400.0, 'pt': 12700.0}
EMU_PER_DEVICE = 1587.5


def emu(length):
    m = re.fullmatch(r'(-?[0-9.]+)([a-z]+)', length.strip())
    return float(m.group(1)) * UNITS[m.group(2)]


def attr(el, name):
    prefix, local = name.split(':')
    return el.get('{%s}%s' % (NS[prefix], local))


def png_size(data):
    """Pixels and physical size (EMU) of a PNG; 96 per inch without pHYs."""
    width, height = struct.unpack('>II', data[16:24])
    per_x = per_y = 96 / 0.0254
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == b'pHYs':
            px, py, unit = struct.unpack('>IIB', data[at + 8:at + 17])
            if unit == 1:
                per_x, per_y = px, py
        at += 12 + length
    return width, height, width / per_x * 36000000.0, height / per_y * 36000000.0


def clips(root):
    out = {}
    for style in root.iter('{%s}style' % NS['style']):
        props = style.find('style:graphic-properties', NS)
        value = attr(props, 'fo:clip') if props is not None else None
        if value:
            parts = re.fullmatch(r'\s*rect\((.*)\)\s*', value).group(1).replace(',', ' ').split()
            out[attr(style, 'style:name')] = [emu(p) for p in parts]
    return out


def main():
    root = ET.parse(sys.argv[1]).getroot()
    cut = clips(root)
    page = root.find('.//draw:page', NS)
    for el in page:
        kind = el.tag.split('}')[1]
        if kind == 'frame':
            data = base64.b64decode(el.find('draw:image/office:binary-data', NS).text)
            w, h, ew, eh = png_size(data)
            top, right, bottom, left = cut.get(attr(el, 'draw:style-name'), [0, 0, 0, 0])
            share = (left / ew, top / eh, right / ew, bottom / eh)
            source = (w * share[0], h * share[1], w - w * share[2], h - h * share[3])
            x, y = emu(attr(el, 'svg:x')), emu(attr(el, 'svg:y'))
            box = (x, y, x + emu(attr(el, 'svg:width')), y + emu(attr(el, 'svg:height')))
            print('picture %d %d ' % (w, h) + ' '.join('%d' % round(v) for v in source) + ' '
                  + ' '.join('%d' % round(v / EMU_PER_DEVICE) for v in box))
        elif kind == 'rect':
            print('roundrect' if attr(el, 'draw:corner-radius') else 'rect')
        elif kind == 'ellipse':
            print('arc' if attr(el, 'draw:kind') == 'arc' else 'ellipse')
        elif kind == 'line':
            print('line')
        elif kind == 'custom-shape':
            geometry = el.find('draw:enhanced-geometry', NS)
            print('fontwork' if attr(geometry, 'draw:text-path') == 'true' else 'custom')


if __name__ == '__main__':
    main()
