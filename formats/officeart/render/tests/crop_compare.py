#!/usr/bin/python3
"""Compares what two pictures draw, wherever each draws it: both are
flattened onto white, cut to the box of their coloured (not grey) pixels, the second
scaled to the first's box, and the mean absolute difference per channel and
the share of pixels within 48 are printed. For pictures whose layouts differ
(a sheet printed on a page against a drawing on a cell grid).

    crop_compare.py A.png B.png
"""
import sys

import numpy as np
from PIL import Image


def content(path):
    im = Image.open(path).convert("RGBA")
    a = np.asarray(im).astype(np.float64)
    alpha = a[:, :, 3:4] / 255.0
    flat = a[:, :, :3] * alpha + 255.0 * (1.0 - alpha)
    # Coloured pixels only: page headers and footers (black text) stay out.
    ink = (flat.max(axis=2) - flat.min(axis=2)) > 30
    ys, xs = np.nonzero(ink)
    if len(xs) == 0:
        return None
    return Image.fromarray(flat[ys.min():ys.max() + 1, xs.min():xs.max() + 1].astype(np.uint8), "RGB")


def main():
    a, b = content(sys.argv[1]), content(sys.argv[2])
    if a is None or b is None:
        print("nothing drawn in %s" % (sys.argv[1] if a is None else sys.argv[2]))
        return 1
    b = b.resize(a.size, Image.BILINEAR)
    diff = np.abs(np.asarray(a).astype(np.float64) - np.asarray(b).astype(np.float64))
    mad = diff.reshape(-1, 3).mean(axis=0)
    within = (diff <= 48).all(axis=2).mean()
    print("content %dx%d; mean absolute difference r %.3f g %.3f b %.3f; within 48: %.2f %%"
          % (a.size[0], a.size[1], mad[0], mad[1], mad[2], within * 100))
    return 0


if __name__ == "__main__":
    sys.exit(main())
