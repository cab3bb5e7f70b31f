#!/usr/bin/python3
"""Draws passcode digit boxes with python3-cairo straight from their
definition, on a white 320 x 480 screen, for tools/imgdiff to compare with
the views' snapshot.

  passcode_box_redraw.py OUT.png X Y W H SELECTED ...

Each box, in its frame B (width W, height H): a vertical gradient over B
from grey 0.92 at the top to white at the bottom; then, clipped to B less
its bottom point: the dot when selected (an ellipse in B inset by W/3 and
H/3, black); the frame (B with height H - 1, inset by 0.5, one point wide,
grey 0.5); black shadings inside it from alpha 0.55 at the top edge to 0
five points down, from 0.25 at the left and right edges to 0 five points
in, and from 0.1 at the bottom edge to 0 three points up."""
import sys

import cairo


def shading(c, rect, start, end, alpha):
    c.save()
    c.rectangle(*rect)
    c.clip()
    g = cairo.LinearGradient(start[0], start[1], end[0], end[1])
    g.add_color_stop_rgba(0, 0, 0, 0, alpha)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    g.set_extend(cairo.EXTEND_NONE)
    c.set_source(g)
    c.paint()
    c.restore()


def box(c, x, y, w, h, selected):
    c.save()
    g = cairo.LinearGradient(x, y, x, y + h)
    g.add_color_stop_rgb(0, 0.92, 0.92, 0.92)
    g.add_color_stop_rgb(1, 1, 1, 1)
    c.rectangle(x, y, w, h)
    c.set_source(g)
    c.fill()
    ih = h - 1
    c.rectangle(x, y, w, ih)
    c.clip()
    if selected:
        c.save()
        c.translate(x + w / 2, y + h / 2)
        c.scale(w / 6, h / 6)
        c.arc(0, 0, 1, 0, 6.283185307179586)
        c.restore()
        c.set_source_rgb(0, 0, 0)
        c.fill()
    c.rectangle(x + 0.5, y + 0.5, w - 1, ih - 1)
    c.set_line_width(1)
    c.set_source_rgb(0.5, 0.5, 0.5)
    c.stroke()
    shading(c, (x, y, w, 5), (x, y), (x, y + 5), 0.55)
    shading(c, (x, y, 5, ih), (x, y), (x + 5, y), 0.25)
    shading(c, (x + w - 5, y, 5, ih), (x + w, y), (x + w - 5, y), 0.25)
    shading(c, (x, y + ih - 3, w, 3), (x, y + ih), (x, y + ih - 3), 0.1)
    c.restore()


def main():
    out = sys.argv[1]
    words = sys.argv[2:]
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 320, 480)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    for i in range(0, len(words), 5):
        x, y, w, h = (float(v) for v in words[i:i + 4])
        box(c, x, y, w, h, words[i + 4] == "1")
    surface.write_to_png(out)


main()
