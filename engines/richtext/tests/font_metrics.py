#!/usr/bin/python3
"""Prints the metrics of the pinned faces, from FreeType through python3-pil
(ascent, descent, the advance of a sample) and from the face's hhea table
through python3-fonttools (line height: ascender - descender + line gap)
and its OS/2 table (the ascent Windows gives its lines, usWinAscent),
measured at 100 x the size and scaled down, so pixel hinting does not count:

    font_metrics.py OUT

One line per face and size: FAMILY|SIZE|ASCENT|DESCENT|LINEHEIGHT|WIDTH|WINASCENT
(lengths in pixels at that size, to 4 decimals; the sample has no kerned pair, since FreeType's basic layout does not kern).
"""
import sys

from PIL import ImageFont
from fontTools.ttLib import TTFont

FACES = [("Liberation Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"),
         ("Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
         ("Carlito", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"),
         ("Caladea", "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf")]
SAMPLE = "minimum illumination in 1234567890 units"


def main():
    rows = []
    for family, path in FACES:
        hhea = TTFont(path)["hhea"]
        win = TTFont(path)["OS/2"].usWinAscent
        upem = TTFont(path)["head"].unitsPerEm
        for size in (10, 12, 24):
            font = ImageFont.truetype(path, size * 100, layout_engine=ImageFont.Layout.BASIC)
            ascent, descent = font.getmetrics()
            line = (hhea.ascent - hhea.descent + hhea.lineGap) * size / upem
            rows.append("%s|%d|%.4f|%.4f|%.4f|%.4f|%.4f" % (family, size, ascent / 100, descent / 100, line,
                                                           font.getlength(SAMPLE) / 100, win * size / upem))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
