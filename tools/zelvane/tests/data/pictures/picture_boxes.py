#!/usr/bin/python3
"""Finds the boxes of the quadrant pictures (make_quadrants.py) on two page
images and compares them:

    picture_boxes.py OURS.png THEIRS.png WORKDIR [IMGDIFF-OPTIONS...]

A box is a run of at least 8 columns each holding at least 8 pixels within
30 of a quadrant colour, bounded by the rows at least half of whose pixels
there are such. Prints one line per box pair
("ours x0,y0,x1,y1 theirs x0,y0,x1,y1"), then crops each pair to the box of
ours at both places and runs tools/imgdiff on them with the options. Exit
status 1 when the counts differ, a corner is more than 2 pixels off or
imgdiff fails.
"""
import os
import subprocess
import sys

import numpy as np
from PIL import Image

COLOURS = np.array([(220, 30, 30), (30, 160, 40), (30, 60, 210), (240, 200, 20)], dtype=np.int32)
HERE = os.path.dirname(os.path.abspath(__file__))
IMGDIFF = os.path.join(HERE, "..", "..", "..", "..", "imgdiff")


def boxes(path):
    im = Image.open(path).convert("RGB")
    a = np.asarray(im).astype(np.int32)
    near = np.zeros(a.shape[:2], dtype=bool)
    for c in COLOURS:
        near |= np.all(np.abs(a - c) <= 30, axis=2)
    cols = np.where(near.sum(axis=0) >= 8)[0]
    out = []
    if len(cols) == 0:
        return im, out
    groups = [[cols[0], cols[0]]]
    for c in cols[1:]:
        if c == groups[-1][1] + 1:
            groups[-1][1] = c
        else:
            groups.append([c, c])
    for x0, x1 in groups:
        if x1 - x0 < 7:
            continue
        rows = np.where(near[:, x0:x1 + 1].sum(axis=1) >= (x1 - x0 + 1) // 2)[0]
        out.append((int(x0), int(rows[0]), int(x1) + 1, int(rows[-1]) + 1))
    return im, out


def main():
    ours_path, theirs_path, work = sys.argv[1:4]
    options = sys.argv[4:]
    ours, a = boxes(ours_path)
    theirs, b = boxes(theirs_path)
    ok = len(a) == len(b) and len(a) > 0
    for i, (p, q) in enumerate(zip(a, b)):
        print("ours %d,%d,%d,%d theirs %d,%d,%d,%d" % (p + q))
        if max(abs(u - v) for u, v in zip(p, q)) > 2:
            ok = False
        x0, y0, x1, y1 = p
        w, h = x1 - x0, y1 - y0
        mine = os.path.join(work, "ours-%d.png" % i)
        other = os.path.join(work, "theirs-%d.png" % i)
        ours.crop((x0, y0, x1, y1)).save(mine)
        theirs.crop((q[0], q[1], q[0] + w, q[1] + h)).save(other)
        r = subprocess.run([sys.executable, IMGDIFF, mine, other] + options, capture_output=True, text=True)
        print("  imgdiff", (r.stdout + r.stderr).strip())
        if r.returncode != 0:
            ok = False
    if len(a) != len(b):
        print("boxes: ours %d, theirs %d" % (len(a), len(b)))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
