#!/usr/bin/python3
"""Cuts two page images to the band that holds the drawing of either:

    page_band.py OURS.png THEIRS.png OUTDIR

Both are cut to their common size, then to the rows and columns between the
first and last pixel darker than 200 in either, 4 pixels around; writes
OUTDIR/ours-band.png and OUTDIR/theirs-band.png and prints the band
("band X0,Y0,X1,Y1"). Exit status 1 when both pages are blank.
"""
import os
import sys

import numpy as np
from PIL import Image


def main():
    ours_path, theirs_path, out = sys.argv[1:4]
    ours = Image.open(ours_path).convert("L")
    theirs = Image.open(theirs_path).convert("L")
    w, h = min(ours.width, theirs.width), min(ours.height, theirs.height)
    ink = (np.asarray(ours.crop((0, 0, w, h))) < 200) | (np.asarray(theirs.crop((0, 0, w, h))) < 200)
    rows, cols = np.where(ink.any(axis=1))[0], np.where(ink.any(axis=0))[0]
    if len(rows) == 0:
        print("blank")
        return 1
    box = (max(0, int(cols[0]) - 4), max(0, int(rows[0]) - 4), min(w, int(cols[-1]) + 5), min(h, int(rows[-1]) + 5))
    print("band %d,%d,%d,%d" % box)
    Image.open(ours_path).convert("RGB").crop(box).save(os.path.join(out, "ours-band.png"))
    Image.open(theirs_path).convert("RGB").crop(box).save(os.path.join(out, "theirs-band.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
