#!/usr/bin/python3
"""Draws the artwork of the toolbox's paragraph, alignment, border and
arrangement pages (our own pictures) into SharedRes.bundle with cairo, at
scales 1 and 2: the grey rounded button backgrounds (small and large, normal
and pressed), the bullet, indent and border icons (normal and pressed), the
arrangement page's arrow buttons and the slider's track, highlight and thumb.

  make_paragraph_artwork.py [FOLDER]    (default: SharedRes.bundle beside this script)

Run it again after changing a picture here and commit its output with it."""
import math
import os
import sys

import cairo

INK = (0.16, 0.18, 0.22)
INK_PRESSED = (1.0, 1.0, 1.0)
ACCENT = (0.20, 0.42, 0.80)


def rounded(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def canvas(w, h, scale):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * scale, h * scale)
    cr = cairo.Context(surface)
    cr.scale(scale, scale)
    return surface, cr


def button_background(w, h, radius, pressed, scale):
    """A grey gradient in a rounded outline with a light top edge; darker
    and blue-grey when pressed. Stretchable between its caps."""
    surface, cr = canvas(w, h, scale)
    top, bottom = ((0.42, 0.48, 0.58), (0.28, 0.33, 0.42)) if pressed else ((0.98, 0.98, 0.99), (0.80, 0.81, 0.84))
    rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(0.45, 0.47, 0.52)
    cr.set_line_width(1)
    cr.stroke()
    rounded(cr, 1.5, 1.5, w - 3, h - 3, max(radius - 1, 1))
    cr.set_source_rgba(1, 1, 1, 0.25 if pressed else 0.8)
    cr.set_line_width(1)
    cr.stroke()
    return surface


def text_lines(cr, x, y, w, rows, gap=4):
    """Short horizontal strokes standing for lines of text."""
    cr.set_line_width(1.5)
    for i, length in enumerate(rows):
        yy = y + i * gap + 0.75
        cr.move_to(x, yy)
        cr.line_to(x + w * length, yy)
    cr.stroke()


def bullet_icon(kind, pressed, scale):
    """Three list lines, each led by a bullet: a disc, a square or a tick."""
    surface, cr = canvas(24, 20, scale)
    ink = INK_PRESSED if pressed else INK
    for i in range(3):
        y = 4 + i * 6
        cr.set_source_rgb(*(ink if pressed else ACCENT))
        if kind == "Circle":
            cr.arc(4, y, 1.8, 0, 2 * math.pi)
            cr.fill()
        elif kind == "Square":
            cr.rectangle(2.3, y - 1.7, 3.4, 3.4)
            cr.fill()
        else:
            cr.set_line_width(1.3)
            cr.move_to(2, y)
            cr.line_to(3.6, y + 1.6)
            cr.line_to(6.4, y - 1.8)
            cr.stroke()
        cr.set_source_rgb(*ink)
        cr.set_line_width(1.5)
        cr.move_to(9, y)
        cr.line_to(22, y)
        cr.stroke()
    return surface


def indent_icon(first_line, increase, scale):
    """Lines of a paragraph with an arrow: the first line (or all lines)
    moved right to increase, left to decrease."""
    surface, cr = canvas(24, 20, scale)
    cr.set_source_rgb(*INK)
    cr.set_line_width(1.5)
    for i in range(4):
        y = 3.75 + i * 4
        start = 11 if (first_line and i == 0) or not first_line else 6
        cr.move_to(start, y)
        cr.line_to(22, y)
    cr.stroke()
    cr.set_source_rgb(*ACCENT)
    cy = 4 if first_line else 10
    if increase:
        cr.move_to(2, cy - 3)
        cr.line_to(7, cy)
        cr.line_to(2, cy + 3)
    else:
        cr.move_to(7, cy - 3)
        cr.line_to(2, cy)
        cr.line_to(7, cy + 3)
    cr.close_path()
    cr.fill()
    return surface


def table_icon(kind, pressed, scale):
    """A 2 x 2 grid of cells, light, with the lines the button sets drawn
    strong (blue when pressed)."""
    surface, cr = canvas(24, 20, scale)
    x0, y0, x1, y1 = 3.5, 2.5, 20.5, 17.5
    mx, my = 12.5, 10.5
    cr.set_source_rgba(0.55, 0.58, 0.64, 0.8)
    cr.set_line_width(1)
    cr.set_dash([1, 1])
    for (a, b, c, d) in ((x0, y0, x1, y0), (x0, y1, x1, y1), (x0, y0, x0, y1), (x1, y0, x1, y1),
                         (mx, y0, mx, y1), (x0, my, x1, my)):
        cr.move_to(a, b)
        cr.line_to(c, d)
    cr.stroke()
    cr.set_dash([])
    strong = {
        "Empty_Lines": [],
        "Center_CroosLine": [(mx, y0, mx, y1), (x0, my, x1, my)],
        "OutLine": [(x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)],
        "Left_Line": [(x0, y0 - 0.5, x0, y1 + 0.5)],
        "Right_Line": [(x1, y0 - 0.5, x1, y1 + 0.5)],
        "Top_Line": [(x0 - 0.5, y0, x1 + 0.5, y0)],
        "Bottom_Line": [(x0 - 0.5, y1, x1 + 0.5, y1)],
    }[kind]
    cr.set_source_rgb(*(ACCENT if pressed else INK))
    cr.set_line_width(2)
    cr.set_line_cap(cairo.LINE_CAP_SQUARE)
    for (a, b, c, d) in strong:
        cr.move_to(a, b)
        cr.line_to(c, d)
    cr.stroke()
    if kind == "Empty_Lines":
        # A cross through the grid: no borders.
        cr.set_source_rgb(*((0.85, 0.2, 0.2) if not pressed else ACCENT))
        cr.set_line_width(1.5)
        cr.move_to(6, 5)
        cr.line_to(18, 15)
        cr.stroke()
    return surface


def arrow_button(left, scale):
    """A 36 x 45 button with a light gradient and a dark triangle pointing
    back (left) or forward (right)."""
    w, h = 36, 45
    surface, cr = canvas(w, h, scale)
    rounded(cr, 0.5, 0.5, w - 1, h - 1, 6)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, 0.98, 0.98, 0.99)
    g.add_color_stop_rgb(1, 0.82, 0.83, 0.86)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(0.6, 0.62, 0.66)
    cr.set_line_width(1)
    cr.stroke()
    cr.set_source_rgb(*INK)
    if left:
        cr.move_to(22, 14)
        cr.line_to(12, 22.5)
        cr.line_to(22, 31)
    else:
        cr.move_to(14, 14)
        cr.line_to(24, 22.5)
        cr.line_to(14, 31)
    cr.close_path()
    cr.fill()
    return surface


def slider_track(highlight, scale):
    """A 21 x 9 rounded track, grey or blue while the slider is held."""
    w, h = 21, 9
    surface, cr = canvas(w, h, scale)
    rounded(cr, 0.5, 0.5, w - 1, h - 1, 4)
    top, bottom = ((0.35, 0.55, 0.90), (0.18, 0.36, 0.72)) if highlight else ((0.80, 0.81, 0.84), (0.92, 0.93, 0.95))
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(0.5, 0.52, 0.56)
    cr.set_line_width(1)
    cr.stroke()
    return surface


def slider_thumb(scale):
    """A 23 x 23 white knob with a grey rim and a soft shade below."""
    surface, cr = canvas(23, 23, scale)
    cr.arc(11.5, 12.5, 10, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.25)
    cr.fill()
    cr.arc(11.5, 11.5, 10, 0, 2 * math.pi)
    g = cairo.LinearGradient(0, 1.5, 0, 21.5)
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(1, 0.86, 0.87, 0.89)
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgb(0.55, 0.57, 0.61)
    cr.set_line_width(1)
    cr.stroke()
    return surface


def save(surface, folder, name, scale):
    stem, ext = os.path.splitext(name)
    surface.write_to_png(os.path.join(folder, stem + ("@2x" if scale == 2 else "") + ext))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "SharedRes.bundle")
    os.makedirs(folder, exist_ok=True)
    for scale in (1, 2):
        for pressed in (False, True):
            p = "_Pressed" if pressed else ""
            save(button_background(11, 30, 5, pressed, scale), folder, "Gray_Rounded_Rectangle_Btn_Small%s.png" % p,
                 scale)
            save(button_background(45, 44, 10, pressed, scale), folder, "Gray_Rounded_Rectangle_Btn%s.png" % p, scale)
            for kind in ("Circle", "Square", "CheckMark"):
                save(bullet_icon(kind, pressed, scale), folder, "iPh_Bullet_List_%s_Icon%s.png" % (kind, p), scale)
            for kind in ("Empty_Lines", "Center_CroosLine", "OutLine", "Left_Line", "Right_Line", "Top_Line",
                         "Bottom_Line"):
                save(table_icon(kind, pressed, scale), folder, "Table_%s%s.png" % (kind, p), scale)
        for first in (True, False):
            for increase in (False, True):
                name = "%s_%s_Indent_Icon.png" % ("First_Line" if first else "Para", "Increase" if increase else "Decrease")
                save(indent_icon(first, increase, scale), folder, name, scale)
        save(arrow_button(True, scale), folder, "ArrangementLeftButton.png", scale)
        save(arrow_button(False, scale), folder, "ArrangementRightButton.png", scale)
        save(slider_track(False, scale), folder, "SliderStripe.png", scale)
        save(slider_track(True, scale), folder, "SliderHighlight.png", scale)
        save(slider_thumb(scale), folder, "SliderThumb.png", scale)


main()
