#!/usr/bin/python3
"""Draws the activity panel with python3-cairo straight from its definition,
for tools/imgdiff to compare with the screen's snapshot.

  activity_panel_redraw.py OUT.png WIDTH HEIGHT X Y SIDE R G B

A WIDTH x HEIGHT screen filled with the colour R G B (0 to 1); the panel's
square of SIDE points at X, Y: inset by 2 points, a rounded rectangle of
corner radius 18 filled in charcoal (grey 0.2) at alpha 0.9, then stroked
in white with a 2-point line. The spinner is not drawn (masked by the
caller)."""
import math
import sys

import cairo


def rounded(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def main():
    out = sys.argv[1]
    width, height = int(sys.argv[2]), int(sys.argv[3])
    x, y, side, r, g, b = (float(v) for v in sys.argv[4:10])
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    c = cairo.Context(surface)
    c.set_source_rgb(r, g, b)
    c.paint()
    rounded(c, x + 2, y + 2, side - 4, side - 4, 18)
    c.set_source_rgba(0.2, 0.2, 0.2, 0.9)
    c.fill_preserve()
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(2)
    c.stroke()
    surface.write_to_png(out)


main()
