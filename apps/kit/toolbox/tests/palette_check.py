#!/usr/bin/python3
"""Checks the colour grid's cells in a screen picture against the palettes
computed here on their own: hue, saturation and brightness turned into red,
green and blue by colorsys.hsv_to_rgb for the hue grid (mode 0), the two
tables of hexadecimal colours for modes 1 and 2, black for any other mode.

  palette_check.py PICTURE.png SCALE X Y W H MODE

X Y W H: the grid's frame on the screen, in points. Each cell's centre is
(7 + x (cw + 2) + cw / 2, 8 + y (ch + 2) + ch / 2) with cw = (W - 14 - 2 (C -
1)) / C and ch = (H - reserved - 16 - 2 (R - 1)) / R; the pixel there must be
the cell's colour within 1/255 in each of red, green and blue. Prints one
line per mode and exits 1 on any difference."""
import colorsys
import sys

import cairo

GREYS = [1.0, 0.75, 0.5, 0.25, 0.0]
HUES = [0.0, 0.0, 0.083, 0.138, 0.306, 0.639, 0.806]
SATURATIONS = [0.25, 0.5, 1.0, 1.0, 1.0]
BRIGHTNESSES = [1.0, 1.0, 1.0, 0.75, 0.5]

FIFTEEN = """FFFF00 00FF00 00FFFF FF00FF 0000FF
FF0000 008000 008B8B 8B008B 000080
800000 8B8B00 808080 C0C0C0 000000""".split()

THIRTY_FIVE = """FF99CC FFCC99 FFFF99 CCFFCC CCFFFF 99CCFF FFFFFF
FF00FF FFCC00 FFFF00 00FF00 00FFFF 00CCFF C0C0C0
FF0000 FF9900 99CC00 339966 33CCCC 3366FF 969696
800000 FF6600 808000 008000 008080 0000FF 808080
000000 993300 333300 003300 003366 000080 333333""".split()


def expected(mode, x, y, columns):
    if mode == 0:
        if x == 0:
            r, g, b = colorsys.hsv_to_rgb(0, 0, GREYS[y])
        else:
            r, g, b = colorsys.hsv_to_rgb(HUES[x], SATURATIONS[y], BRIGHTNESSES[y])
        return (r * 255, g * 255, b * 255)
    if mode in (1, 2):
        text = (FIFTEEN if mode == 1 else THIRTY_FIVE)[y * columns + x]
        return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))
    return (0, 0, 0)


def main():
    path, scale, gx, gy, gw, gh, mode = sys.argv[1], float(sys.argv[2]), *map(float, sys.argv[3:7]), int(sys.argv[7])
    surface = cairo.ImageSurface.create_from_png(path)
    data, stride = surface.get_data(), surface.get_stride()
    columns, rows = (5, 3) if mode == 1 else (7, 5)
    reserved = 52 if mode == 1 else 0
    cw = (gw - 14 - 2 * (columns - 1)) / columns
    ch = (gh - reserved - 16 - 2 * (rows - 1)) / rows
    bad = 0
    for y in range(rows):
        for x in range(columns):
            px = int((gx + 7 + x * (cw + 2) + cw / 2) * scale)
            py = int((gy + 8 + y * (ch + 2) + ch / 2) * scale)
            o = py * stride + px * 4
            b, g, r = data[o], data[o + 1], data[o + 2]
            want = expected(mode, x, y, columns)
            if any(abs(have - w) > 1.0 for have, w in zip((r, g, b), want)):
                bad += 1
                print("mode %d cell %d %d at %d %d: %d %d %d, expected %.1f %.1f %.1f"
                      % (mode, x, y, px, py, r, g, b, *want))
    print("mode %d: %d cells, %d differ" % (mode, rows * columns, bad))
    return 1 if bad else 0


sys.exit(main())
