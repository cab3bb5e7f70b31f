#!/usr/bin/python3
# Reference pictures for the driver operations that draw metafile pies,
# chords, Bezier segments, pattern blits and hatch brushes, 100 x 100, y down,
# drawn with python3-pil's ImageDraw (pieslice, chord, sampled Bezier, hatch
# lines), into the folder given.
import os
import sys

from PIL import Image, ImageDraw

out = sys.argv[1]
N = 100
RED, BLUE, BLACK, WHITE = (255, 0, 0, 255), (0, 0, 255, 255), (0, 0, 0, 255), (255, 255, 255, 255)


def new():
    im = Image.new("RGBA", (N, N))
    return im, ImageDraw.Draw(im)


# A pie from 0 to 90 degrees counter-clockwise on the page (the upper right
# quarter), red: PIL counts clockwise, so that is 270 to 360.
im, d = new()
d.pieslice([10, 10, 89, 89], 270, 360, fill=RED)
im.save(os.path.join(out, "pie.png"))

# A chord over the upper half.
im, d = new()
d.chord([10, 10, 89, 89], 180, 360, fill=BLUE)
im.save(os.path.join(out, "chord.png"))

# One Bezier segment stroked 4 wide, sampled.
im, d = new()
pts = []
for i in range(201):
    t = i / 200
    x = (1 - t) ** 3 * 10 + 3 * (1 - t) ** 2 * t * 10 + 3 * (1 - t) * t ** 2 * 90 + t ** 3 * 90
    y = (1 - t) ** 3 * 90 + 3 * (1 - t) ** 2 * t * 10 + 3 * (1 - t) * t ** 2 * 10 + t ** 3 * 90
    pts.append((x, y))
d.line(pts, fill=BLACK, width=4)
im.save(os.path.join(out, "bezier.png"))

# PATCOPY of a red brush over (20, 30) - (80, 70); WHITENESS over the middle.
im, d = new()
d.rectangle([20, 30, 79, 69], fill=RED)
d.rectangle([40, 40, 59, 59], fill=WHITE)
im.save(os.path.join(out, "patblt.png"))

# Hatches: 8 x 8 cells counted from the bottom-left corner of the picture, one
# pixel lines, black on a transparent ground, filling the whole picture.
for style in range(6):
    im = Image.new("RGBA", (N, N))
    px = im.load()
    for p in range(N):
        r = (N - 1 - p) % 8
        for x in range(N):
            c = x % 8
            on = [r == 0, c == 0, c == 7 - r, c == r, r == 0 or c == 0, c == 7 - r or c == r][style]
            if on:
                px[x, p] = BLACK
    im.save(os.path.join(out, "hatch%d.png" % style))
