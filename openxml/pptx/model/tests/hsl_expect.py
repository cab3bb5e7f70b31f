"""Prints the 8-bit RGB of DrawingML hslClr values on a grid, computed with
Python's colorsys: one line 'hue sat lum R G B' per point (hue in 60000ths of
a degree, sat and lum in thousandths of a percent)."""
import colorsys

for hue in range(0, 21600001, 1350000):
    for sat in (0, 10000, 33333, 50000, 75000, 100000):
        for lum in (0, 5000, 25000, 50000, 66667, 90000, 100000):
            r, g, b = colorsys.hls_to_rgb(hue / 21600000.0, lum / 100000.0, sat / 100000.0)
            print(hue, sat, lum, *(int(round(c * 255)) for c in (r, g, b)))
