#!/usr/bin/python3
# Prints the width of each digit string given, at SIZE points in Liberation
# Sans, as the sum of the face's advances read from its hmtx table with
# python3-fonttools (digits have no kerning or ligatures in this face).
#   digit_advances.py SIZE STRING...
import sys

from fontTools.ttLib import TTFont

font = TTFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")
cmap = font.getBestCmap()
hmtx = font["hmtx"]
units = font["head"].unitsPerEm
size = float(sys.argv[1])
for text in sys.argv[2:]:
    total = sum(hmtx[cmap[ord(c)]][0] for c in text)
    print("%.6f" % (total * size / units))
