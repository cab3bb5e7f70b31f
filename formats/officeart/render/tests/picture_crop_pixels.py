#!/usr/bin/python3
"""Checks the pixels of the cropped picture frames of a rendered page against
the same crops made with python3-pil: each frame's picture (from the flat ODF
source, in the order fodp_crops.py lists them) is cut to its clip and resized
to the frame's box with PIL's defaults, and compared with the box of the
rendered page (flattened onto white, 2 pixels inside its edges). Prints the
mean absolute difference and the share within 48 of each; exit status 1 when
one is above 8 or below 95 %.

    picture_crop_pixels.py PAGE.png SOURCE.fodp
"""
import base64
import io
import os
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fodp_crops  # noqa: E402


def main():
    page = Image.open(sys.argv[1]).convert("RGBA")
    a = np.asarray(page).astype(np.float64)
    alpha = a[:, :, 3:4] / 255.0
    flat = a[:, :, :3] * alpha + 255.0 * (1.0 - alpha)
    root = ET.parse(sys.argv[2]).getroot()
    cut = fodp_crops.clips(root)
    slide = root.find('.//draw:page', fodp_crops.NS)
    # The page's width in device units (1/576 inch) spans the rendered width.
    layout = root.find('.//style:page-layout-properties', fodp_crops.NS)
    width = fodp_crops.emu(fodp_crops.attr(layout, 'fo:page-width')) / fodp_crops.EMU_PER_DEVICE
    scale = page.size[0] / width
    failed = False
    n = 0
    for el in slide:
        if el.tag.split('}')[1] != 'frame':
            continue
        n += 1
        data = base64.b64decode(el.find('draw:image/office:binary-data', fodp_crops.NS).text)
        w, h, ew, eh = fodp_crops.png_size(data)
        top, right, bottom, left = cut.get(fodp_crops.attr(el, 'draw:style-name'), [0, 0, 0, 0])
        source = (w * left / ew, h * top / eh, w - w * right / ew, h - h * bottom / eh)
        x, y = fodp_crops.emu(fodp_crops.attr(el, 'svg:x')), fodp_crops.emu(fodp_crops.attr(el, 'svg:y'))
        box = [round(v / fodp_crops.EMU_PER_DEVICE * scale) for v in
               (x, y, x + fodp_crops.emu(fodp_crops.attr(el, 'svg:width')),
                y + fodp_crops.emu(fodp_crops.attr(el, 'svg:height')))]
        picture = Image.open(io.BytesIO(data)).convert("RGB").crop(tuple(round(v) for v in source))
        want = np.asarray(picture.resize((box[2] - box[0], box[3] - box[1]))).astype(np.float64)[2:-2, 2:-2]
        got = flat[box[1]:box[3], box[0]:box[2]][2:-2, 2:-2]
        diff = np.abs(want - got)
        mad = diff.mean()
        within = (diff <= 48).all(axis=2).mean()
        print("picture %d: box %s, mean absolute difference %.2f, within 48: %.1f %%" % (n, box, mad, within * 100))
        failed |= mad > 8 or within < 0.95
    if n == 0:
        print("no picture frames")
        return 1
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
