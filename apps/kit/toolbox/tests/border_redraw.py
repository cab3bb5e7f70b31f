#!/usr/bin/python3
"""Draws the border page's preview with python3-cairo straight from its
definition, on a white 320 x 480 screen, for tools/imgdiff to compare with
the view's snapshot.

  border_redraw.py OUT.png X Y W H LEFT RIGHT TOP BOTTOM INSIDE ROWS COLUMNS

X Y W H: the preview on the screen; LEFT ... INSIDE: the border styles;
ROWS, COLUMNS: 1 to show the middle lines.

The well (r = the preview's bounds): clipped to the rounded rectangle
(radius 12) of r inset by 1, r filled with white at 0.3, the rounded
rectangle of r inset by 1 across and 2 down filled white, the rounded
rectangle at (2, 1.5) of r's size less 4 stroked 1 wide in grey 0.588, then
the region between the rounded rectangles of r inset by 1 and r outset by 2
filled (even-odd) with (0.61, 0.63, 0.67) over its shadow: offset (0, 3)
where y points up (three points up on the screen), blur 2 (a Gaussian of
sigma 1), grey 0.6. The lines without antialiasing: the middle ones in the
inside style first, then left, right, top and bottom; widths and strokes by
style (-1: 2, black, dashed 1 on 1 off; 0 and unknown: light grey-blue)."""
import math
import sys

import cairo
import numpy as np

SCREEN_W, SCREEN_H = 320, 480
WIDTHS = {-1: 2, 0: 1, 1: 1, 2: 2, 3: 1, 4: 1, 5: 3, 6: 3, 7: 1, 8: 2, 9: 1, 10: 2, 11: 1, 12: 2, 13: 2}


def smoothed(c, x, y, w, h, r):
    """Four quarter arcs of radius r inside the rectangle, closed."""
    c.new_sub_path()
    c.move_to(x + r, y)
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def blurred(alpha, sigma):
    """A Gaussian over an alpha plane, rows then columns, cut at three
    sigmas; outside the plane counts as nothing."""
    radius = max(1, int(math.ceil(sigma * 3)))
    k = np.exp(-(np.arange(-radius, radius + 1) ** 2) / (2 * sigma * sigma))
    k /= k.sum()
    rows = np.apply_along_axis(lambda v: np.convolve(v, k, mode="same"), 1, alpha)
    return np.apply_along_axis(lambda v: np.convolve(v, k, mode="same"), 0, rows)


def style_stroke(c, style):
    c.set_line_width(WIDTHS.get(style, 0))
    if style == -1 or 1 <= style <= 13:
        c.set_source_rgb(0, 0, 0)
    else:
        c.set_source_rgb(0.812, 0.839, 0.89)
    c.set_dash([1, 1] if style == -1 else [])


def main():
    out = sys.argv[1]
    x, y, w, h = (float(v) for v in sys.argv[2:6])
    styles = [int(v) for v in sys.argv[6:11]]
    rows, columns = sys.argv[11] == "1", sys.argv[12] == "1"
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, SCREEN_W, SCREEN_H)
    c = cairo.Context(s)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    c.translate(x, y)

    c.save()
    smoothed(c, 1, 1, w - 2, h - 2, 12)
    c.clip()
    c.rectangle(0, 0, w, h)
    c.set_source_rgba(1, 1, 1, 0.3)
    c.fill()
    smoothed(c, 1, 2, w - 2, h - 4, 12)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    smoothed(c, 2, 1.5, w - 4, h - 4, 12)
    c.set_line_width(1)
    c.set_source_rgb(0.588, 0.588, 0.588)
    c.stroke()

    # The frame's fill and its shadow, drawn apart and put down through the
    # clip: the shadow first.
    ring = cairo.ImageSurface(cairo.FORMAT_ARGB32, SCREEN_W, SCREEN_H)
    rc = cairo.Context(ring)
    rc.translate(x, y)
    smoothed(rc, 1, 1, w - 2, h - 2, 12)
    smoothed(rc, -2, -2, w + 4, h + 4, 12)
    rc.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rc.set_source_rgb(0.61, 0.63, 0.67)
    rc.fill()
    ring.flush()
    a = np.ndarray((SCREEN_H, SCREEN_W, 4), np.uint8, ring.get_data(), strides=(ring.get_stride(), 4, 1))[:, :, 3]
    alpha = np.clip(blurred(a.astype(np.float64) / 255, 1.0), 0, 1)
    grey = np.floor(0.6 * alpha * 255 + 0.5).astype(np.uint8)
    shadow = np.zeros((SCREEN_H, SCREEN_W, 4), np.uint8)
    shadow[:, :, 3] = np.floor(alpha * 255 + 0.5)
    shadow[:, :, 0] = grey
    shadow[:, :, 1] = grey
    shadow[:, :, 2] = grey
    sh = cairo.ImageSurface.create_for_data(shadow, cairo.FORMAT_ARGB32, SCREEN_W, SCREEN_H)
    c.save()
    c.identity_matrix()
    c.set_source_surface(sh, 0, -3)
    c.paint()
    c.set_source_surface(ring, 0, 0)
    c.paint()
    c.restore()
    c.restore()

    c.set_antialias(cairo.ANTIALIAS_NONE)
    if rows or columns:
        style_stroke(c, styles[4])
        if rows:
            c.move_to(7, math.ceil(h / 2))
            c.line_to(w - 7, math.ceil(h / 2))
        if columns:
            c.move_to(math.ceil(w / 2), 7)
            c.line_to(math.ceil(w / 2), math.ceil(h - 7))
        c.stroke()
    lines = [
        (14, 7, 14, math.ceil(h - 7)),
        (w - 14, 7, w - 14, math.ceil(h - 7)),
        (7, 14, w - 7, 14),
        (7, math.ceil(h - 14), w - 7, math.ceil(h - 14)),
    ]
    for i, (ax, ay, bx, by) in enumerate(lines):
        style_stroke(c, styles[i])
        if WIDTHS.get(styles[i], 0) == 0:
            continue  # a line of no width leaves no mark
        c.move_to(ax, ay)
        c.line_to(bx, by)
        c.stroke()
    s.write_to_png(out)


main()
