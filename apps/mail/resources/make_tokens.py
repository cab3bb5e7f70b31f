#!/usr/bin/python3
# Draws the two token backgrounds of the address fields (our own artwork):
# a pill 25 points high, light blue with a blue rim, or solid blue when
# selected; at 1x and 2x. Run from this folder: /usr/bin/python3 make_tokens.py
import cairo
import math


def pill(path, scale, fill, stroke):
    w, h = 25 * scale, 25 * scale
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.scale(scale, scale)
    r = 11.5
    c.new_sub_path()
    c.arc(12.5, 12.5, r, math.pi / 2, 3 * math.pi / 2)
    c.arc(12.5, 12.5, r, 3 * math.pi / 2, math.pi / 2)
    c.close_path()
    c.set_source_rgb(*fill)
    c.fill_preserve()
    c.set_line_width(1)
    c.set_source_rgb(*stroke)
    c.stroke()
    s.write_to_png(path)


for scale, suffix in ((1, ""), (2, "@2x")):
    pill("StowboxRes.bundle/UnselectedTokenBackground%s.png" % suffix, scale, (0.86, 0.9, 0.98), (0.55, 0.66, 0.9))
    pill("StowboxRes.bundle/SelectedTokenBackground%s.png" % suffix, scale, (0.25, 0.45, 0.9), (0.15, 0.32, 0.75))
