#!/usr/bin/python3
"""Draws the toolbar's background and popup bars' outlines with python3-cairo
straight from their definitions, on a white 320 x 480 screen, for
tools/imgdiff to compare with the views' snapshot.

  redraw_check.py OUT.png toolbar X Y W H bar X Y W H RIGHT UP ...

The toolbar: its grey 0.5 fill, a black line one point high along its top,
then (below the line and a point more) a gradient from (0.8, 0.8, 0.85) at
its top to (0.42, 0.52, 0.65) halfway down, that colour on to the bottom.
A bar: its frame on the screen, whether it extends to the right of its item
(RIGHT 1) and opens upward (UP 1). Its outline is drawn with the tab at the
bottom left; a bar opening downward is turned about its centre, and mirrored
left to right when that puts the tab over its item (a bar extending to the
right of the item has its tab at its left end, one extending to the left at
its right end). Nine arcs: with L, T, R, B the frame inset by the border
(1), tab width and height 40 and tab shift 10, filled with grey 0.28 and
stroked one point wide in grey 2/3."""
import math
import sys

import cairo

SCREEN_W, SCREEN_H = 320, 480
BW, BH, S, BORDER = 40.0, 40.0, 10.0, 1.0


def deg(d):
    return d * math.pi / 180


def toolbar(c, x, y, w, h):
    c.save()
    c.rectangle(x, y, w, h)
    c.set_source_rgb(0.5, 0.5, 0.5)
    c.fill()
    c.rectangle(x, y, w, 1)
    c.set_source_rgb(0, 0, 0)
    c.fill()
    c.rectangle(x, y + 2, w, h - 2)
    c.clip()
    g = cairo.LinearGradient(x, y, x, y + h)
    g.add_color_stop_rgb(0, 0.8, 0.8, 0.85)
    g.add_color_stop_rgb(0.5, 0.42, 0.52, 0.65)
    g.set_extend(cairo.EXTEND_PAD)
    c.set_source(g)
    c.paint()
    c.restore()


def bar(c, x, y, w, h, right, up):
    c.save()
    c.translate(x, y)
    if not up:
        c.translate(w, h)
        c.rotate(math.pi)
    if (not right) if up else right:
        # (x, y) -> (w - x, y)
        c.transform(cairo.Matrix(-1, 0, 0, 1, w, 0))
    L, T, R, B = BORDER, BORDER, w - BORDER, h - BORDER
    c.move_to(L + 8, T)
    c.arc(R - 8, T + 8, 8, deg(-90), deg(0))
    c.arc(R - 8, B - 8 - BH, 8, deg(0), deg(90))
    c.arc_negative(L + BW + S + 25, B - BH + 25, 25, deg(-90), deg(-180))
    c.arc(L + BW + S - 8, B - 8, 8, deg(0), deg(90))
    c.arc(L + S + 8, B - 8, 8, deg(90), deg(180))
    c.arc_negative(L + S - 24, B - BH + 25, 24, deg(0), deg(330))
    c.arc(L + 24, B - BH - 5, 24, deg(150), deg(180))
    c.arc(L + 8, T + 8, 8, deg(180), deg(270))
    c.close_path()
    c.set_source_rgb(0.28, 0.28, 0.28)
    c.fill_preserve()
    c.set_source_rgb(2 / 3, 2 / 3, 2 / 3)
    c.set_line_width(BORDER)
    c.stroke()
    c.restore()


def main(argv):
    out = argv[1]
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, SCREEN_W, SCREEN_H)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    words = argv[2:]
    i = 0
    while i < len(words):
        if words[i] == "toolbar":
            toolbar(c, *(float(v) for v in words[i + 1:i + 5]))
            i += 5
        elif words[i] == "bar":
            x, y, w, h = (float(v) for v in words[i + 1:i + 5])
            bar(c, x, y, w, h, words[i + 5] == "1", words[i + 6] == "1")
            i += 7
        else:
            sys.exit("unknown word " + words[i])
    surface.write_to_png(out)


if __name__ == "__main__":
    main(sys.argv)
