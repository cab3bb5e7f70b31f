#!/usr/bin/python3
"""Draws the artwork of the toolbox's colour grid, font page and shape page
(our own pictures) into SharedRes.bundle, at scales 1 and 2, with
python3-cairo:

- the grid's cell shape and its inner shadow (clear in the middle, so that a
  cell's centre shows its colour exactly), the selection frame and the
  selected swatch's shape (both reaching 26 points beyond the cell on every
  side; they are stretched from their middle row and column);
- the font colour and highlight colour icons (a mask that the colour fills
  and a picture drawn over it), the bold, italic and underline icons (off:
  dark, on: white);
- the shape fill icon (a mask and its outline).

  make_format_artwork.py [FOLDER]    (default: SharedRes.bundle beside this script)

Run it again after changing a picture here and commit its output with it."""
import math
import os
import sys

import cairo

DARK = (0.16, 0.17, 0.2)
WHITE = (1, 1, 1)


def rounded(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def picture(w, h, scale, draw):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * scale, h * scale)
    c = cairo.Context(surface)
    c.scale(scale, scale)
    draw(c)
    return surface


def cell_mask(c):
    c.set_source_rgb(1, 1, 1)
    rounded(c, 0, 0, 20, 20, 4)
    c.fill()


def cell_inner_shadow(c):
    # A dark rim and a soft shade along the top edge, inside the cell shape;
    # the middle (4 points in from every edge) stays clear.
    rounded(c, 0, 0, 20, 20, 4)
    c.clip()
    shade = cairo.LinearGradient(0, 0, 0, 4)
    shade.add_color_stop_rgba(0, 0, 0, 0, 0.35)
    shade.add_color_stop_rgba(1, 0, 0, 0, 0)
    c.set_source(shade)
    c.rectangle(0, 0, 20, 4)
    c.fill()
    c.set_line_width(1)
    c.set_source_rgba(0, 0, 0, 0.45)
    rounded(c, 0.5, 0.5, 19, 19, 3.5)
    c.stroke()


# The selection pictures: 80 x 80 points around a 28-point cell at 26.
def activated_cell_mask(c):
    c.set_source_rgb(1, 1, 1)
    rounded(c, 22, 22, 36, 36, 7)
    c.fill()


def activated_cell(c):
    # A soft shadow, a dark outline and a white ring around the swatch.
    for i in range(6, 0, -1):
        c.set_source_rgba(0, 0, 0, 0.05)
        rounded(c, 22 - i, 22 - i + 2, 36 + 2 * i, 36 + 2 * i, 7 + i)
        rounded(c, 22, 22, 36, 36, 7)
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        c.fill()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.set_line_width(3)
    c.set_source_rgb(1, 1, 1)
    rounded(c, 23.5, 23.5, 33, 33, 5.5)
    c.stroke()
    c.set_line_width(1)
    c.set_source_rgb(*DARK)
    rounded(c, 21.5, 21.5, 37, 37, 7.5)
    c.stroke()


def letter(c, text, x, y, size, colour, bold=False, italic=False, serif=False):
    c.select_font_face("Liberation Serif" if serif else "Liberation Sans",
                       cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)
    e = c.text_extents(text)
    c.move_to(x - e.x_bearing - e.width / 2, y)
    c.set_source_rgb(*colour)
    c.show_text(text)


# Font colour: an "A" over a bar that shows the colour (30 x 30).
def font_color_mask(c):
    c.set_source_rgb(1, 1, 1)
    c.rectangle(4, 22, 22, 6)
    c.fill()


def font_color_icon(c):
    letter(c, "A", 15, 20, 19, DARK, bold=True)
    c.set_line_width(1)
    c.set_source_rgba(*DARK, 0.8)
    c.rectangle(3.5, 21.5, 23, 7)
    c.stroke()


# Highlight colour: "ab" on a marked field that shows the colour (30 x 30).
def highlight_mask(c):
    c.set_source_rgb(1, 1, 1)
    rounded(c, 3, 6, 24, 18, 3)
    c.fill()


def highlight_icon(c):
    c.set_line_width(1)
    c.set_source_rgba(*DARK, 0.8)
    rounded(c, 2.5, 5.5, 25, 19, 3.5)
    c.stroke()
    letter(c, "ab", 15, 20, 15, DARK, bold=True)


def style_icon(kind, colour):
    def draw(c):
        if kind == "Bold":
            letter(c, "B", 12, 18, 18, colour, bold=True, serif=True)
        elif kind == "Italic":
            letter(c, "I", 12, 18, 18, colour, italic=True, serif=True)
        else:
            letter(c, "U", 12, 17, 17, colour, serif=True)
            c.set_source_rgb(*colour)
            c.rectangle(5, 19.5, 14, 1.5)
            c.fill()
    return draw


# Shape fill: a rounded square that shows the colour, with its outline
# (30 x 30).
def shape_mask(c):
    c.set_source_rgb(1, 1, 1)
    rounded(c, 5, 5, 20, 20, 5)
    c.fill()


def shape_icon(c):
    c.set_line_width(1.5)
    c.set_source_rgb(*DARK)
    rounded(c, 4.75, 4.75, 20.5, 20.5, 5.25)
    c.stroke()


PICTURES = [
    ("Color_Picker_Cell_Mask", 20, 20, cell_mask),
    ("Color_Picker_Cell_Inner_Shadow", 20, 20, cell_inner_shadow),
    ("Color_Picker_Activated_Cell_Mask", 80, 80, activated_cell_mask),
    ("Color_Picker_Activated_Cell", 80, 80, activated_cell),
    ("Font_Color_Icon_Mask", 30, 30, font_color_mask),
    ("Font_Color_Icon", 30, 30, font_color_icon),
    ("Font_Highlight_Color_Icon_Mask", 30, 30, highlight_mask),
    ("Font_Highlight_Color_Icon", 30, 30, highlight_icon),
    ("Bold_Font_Unpressed_Icon", 24, 24, style_icon("Bold", DARK)),
    ("Bold_Font_Pressed_Icon", 24, 24, style_icon("Bold", WHITE)),
    ("Italic_Font_Unpressed_Icon", 24, 24, style_icon("Italic", DARK)),
    ("Italic_Font_Pressed_Icon", 24, 24, style_icon("Italic", WHITE)),
    ("Underlined_Font_Icon", 24, 24, style_icon("Underline", DARK)),
    ("Underlined_Font_Pressed_Icon", 24, 24, style_icon("Underline", WHITE)),
    ("Shape_Fill_Icon_Mask", 30, 30, shape_mask),
    ("Shape_Fill_Icon", 30, 30, shape_icon),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "SharedRes.bundle")
    os.makedirs(folder, exist_ok=True)
    for name, w, h, draw in PICTURES:
        for scale in (1, 2):
            path = os.path.join(folder, name + ("@2x" if scale == 2 else "") + ".png")
            picture(w, h, scale, draw).write_to_png(path)


main()
