#!/usr/bin/python3
"""Draws the kit's rounded rectangle, smoothed rectangle, the two rounded
triangles and the alert panel with python3-cairo straight from their
definitions (corner ovals, arc centres, radii and angles), as the kit's test
draws them with its helpers, for tools/imgdiff to compare.

  paths_check.py SHAPES.png PANEL.png"""
import math
import sys

import cairo


def deg(d):
    return d * math.pi / 180


def view(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def rounded_rect(c, x, y, w, h, ow, oh):
    # Corner ovals ow x oh: in a space scaled by the ovals, quarter circles
    # of radius 0.5 at each corner.
    c.save()
    c.translate(x, y)
    c.scale(ow, oh)
    fw, fh = w / ow, h / oh
    c.move_to(fw, fh / 2)
    c.arc(fw - 0.5, fh - 0.5, 0.5, 0, deg(90))
    c.arc(0.5, fh - 0.5, 0.5, deg(90), deg(180))
    c.arc(0.5, 0.5, 0.5, deg(180), deg(270))
    c.arc(fw - 0.5, 0.5, 0.5, deg(270), deg(360))
    c.close_path()
    c.restore()


def smoothed_rect(c, x, y, w, h, r):
    c.move_to(x + r, y)
    c.arc(x + w - r, y + r, r, deg(-90), 0)
    c.arc(x + w - r, y + h - r, r, 0, deg(90))
    c.arc(x + r, y + h - r, r, deg(90), deg(180))
    c.arc(x + r, y + r, r, deg(180), deg(270))
    c.close_path()


def triangle_bottom(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + r, y + r, r, deg(-180), deg(-120))
    c.arc(x + w - r, y + r, r, deg(-60), 0)
    c.arc(x + w / 2, y + h - r - 2, r, deg(60), deg(120))
    c.close_path()


def triangle_right(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + r, y + r, r, deg(-150), deg(-90))
    c.arc(x + w - r - 2, y + h / 2, r, deg(-30), deg(30))
    c.arc(x + r, y + h - r, r, deg(90), deg(150))
    c.close_path()


def shapes(path):
    s, c = view(200, 150)
    c.set_source_rgb(0.1, 0.3, 0.8)
    rounded_rect(c, 10, 10, 80, 50, 16, 10)
    c.fill()
    smoothed_rect(c, 110, 10, 80, 50, 12)
    c.fill()
    triangle_bottom(c, 10, 80, 60, 50, 6)
    c.fill()
    triangle_right(c, 110, 75, 50, 60, 6)
    c.fill()
    s.write_to_png(path)


def panel(path):
    w, h = 284, 140
    s, c = view(w, h)
    x, y, rw, rh = 2, 2, w - 4, h - 4
    # The context's alpha 0.9 applies to each drawing in turn.
    rounded_rect(c, x, y, rw, rh, 9, 9)
    c.set_source_rgba(0.2, 0.2, 0.22, 0.9)
    c.fill()
    c.save()
    rounded_rect(c, x, y, rw, rh, 9, 9)
    c.clip()
    half = rw / 2
    r = (half * half / 10 + 10) / 2
    a = math.degrees(math.acos(half / r))
    c.move_to(x, y)
    c.line_to(x, y + 17)
    # The arc with the clockwise flag: decreasing angles.
    c.arc_negative(x + rw / 2, y + 27 - r, r, deg(270 - a), deg(270 + a))
    c.line_to(x + rw, y + 17)
    c.line_to(x + rw, y)
    c.close_path()
    c.clip()
    g = cairo.LinearGradient(0, 0, 0, 27)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.6)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.17)
    g.set_extend(cairo.EXTEND_PAD)
    c.set_source(g)
    c.paint_with_alpha(0.9)
    c.restore()
    rounded_rect(c, x, y, rw, rh, 9, 9)
    c.set_source_rgba(1, 1, 1, 0.9)
    c.set_line_width(2)
    c.stroke()
    s.write_to_png(path)


shapes(sys.argv[1])
panel(sys.argv[2])
