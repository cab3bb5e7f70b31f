#!/usr/bin/python3
"""Finds the boxes of the quadrant pictures (make_quadrants.py) on two page
images and compares them:

    picture_boxes.py OURS.png THEIRS.png WORKDIR [--bridge G] [--unplaced I] [--loose N MAD]
                     [IMGDIFF-OPTIONS...]

A box is a run of at least 8 columns each holding at least 8 pixels within
30 of a quadrant colour (gaps of up to 2 columns, such as outlines,
bridged), bounded by the run of rows, a quarter of whose pixels there at
least are such, that holds the most of them, and at least 8 rows high. Each box of ours is paired with
the nearest of theirs; prints one line per pair ("ours x0,y0,x1,y1 theirs
x0,y0,x1,y1"), then crops each pair to the size of ours at both places and
runs tools/imgdiff on them with the options. Exit status 1 when ours has
no box, a top-left corner is more than 2 pixels off, a width or height
more than 4 (LibreOffice outlines metafile shapes), or imgdiff fails. With --loose, the last N boxes are compared with a mean
difference of MAD instead (metafiles: renderers differ in antialiasing).
--bridge: gaps of up to G columns are bridged (default 2; a JPEG's blurred
quadrant edges; rows likewise, at least 3). --unplaced: box I of ours (from 0) is paired with theirs
of the same order and compared by its pixels only, wherever it lies.
"""
import os
import subprocess
import sys

import numpy as np
from PIL import Image

COLOURS = np.array([(220, 30, 30), (30, 160, 40), (30, 60, 210), (240, 200, 20)], dtype=np.int32)
HERE = os.path.dirname(os.path.abspath(__file__))
IMGDIFF = os.path.join(HERE, "..", "..", "..", "..", "imgdiff")


def boxes(path, bridge=2):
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
        if c <= groups[-1][1] + bridge + 1:
            groups[-1][1] = c
        else:
            groups.append([c, c])
    for x0, x1 in groups:
        if x1 - x0 < 7:
            continue
        counts = near[:, x0:x1 + 1].sum(axis=1)
        rows = np.where(counts >= max(4, (x1 - x0 + 1) // 4))[0]
        if len(rows) == 0:
            continue
        # The run of rows (gaps of up to 3 bridged) holding the most such
        # pixels: the picture, not text of a like colour below it.
        runs = [[rows[0], rows[0]]]
        for r in rows[1:]:
            if r <= runs[-1][1] + max(4, bridge + 1):
                runs[-1][1] = r
            else:
                runs.append([r, r])
        best = max(runs, key=lambda run: counts[run[0]:run[1] + 1].sum())
        rows = [best[0], best[1]]
        # Fewer than 8 rows: strokes of red text lined up down the page
        # (text.doc's 14 pt run), not a picture.
        if rows[1] - rows[0] + 1 < 8:
            continue
        out.append((int(x0), int(rows[0]), int(x1) + 1, int(rows[-1]) + 1))
    return im, out


def main():
    ours_path, theirs_path, work = sys.argv[1:4]
    options = sys.argv[4:]
    loose, loose_mad, bridge, unplaced = 0, None, 2, -1
    while options[:1] in (["--loose"], ["--bridge"], ["--unplaced"]):
        if options[0] == "--loose":
            loose, loose_mad = int(options[1]), options[2]
            options = options[3:]
        elif options[0] == "--bridge":
            bridge = int(options[1])
            options = options[2:]
        else:
            unplaced = int(options[1])
            options = options[2:]
    ours, a = boxes(ours_path, bridge)
    theirs, b = boxes(theirs_path, bridge)
    ok = len(a) > 0
    for i, p in enumerate(a):
        # Their box nearest to ours, or of the same order.
        if i == unplaced:
            q = b[i] if i < len(b) else None
        else:
            q = min(b, key=lambda q: abs(q[0] - p[0]) + abs(q[1] - p[1])) if b else None
        if q is None:
            print("ours %d,%d,%d,%d theirs none" % p)
            ok = False
            continue
        print("ours %d,%d,%d,%d theirs %d,%d,%d,%d" % (p + q))
        if i != unplaced and max(abs(p[0] - q[0]), abs(p[1] - q[1])) > 2:
            ok = False
        if i != unplaced and max(abs((p[2] - p[0]) - (q[2] - q[0])), abs((p[3] - p[1]) - (q[3] - q[1]))) > 4:
            ok = False
        x0, y0, x1, y1 = p
        w, h = x1 - x0, y1 - y0
        mine = os.path.join(work, "ours-%d.png" % i)
        other = os.path.join(work, "theirs-%d.png" % i)
        ours.crop((x0, y0, x1, y1)).save(mine)
        theirs.crop((q[0], q[1], q[0] + w, q[1] + h)).save(other)
        these = list(options)
        if i >= len(a) - loose:
            these += ["--mad", loose_mad]
        r = subprocess.run([sys.executable, IMGDIFF, mine, other] + these, capture_output=True, text=True)
        print("  imgdiff", (r.stdout + r.stderr).strip())
        if r.returncode != 0:
            ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
