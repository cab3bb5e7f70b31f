#!/usr/bin/python3
# Prints the advance of "Hello" in Liberation Sans at 12 units, from
# FreeType's metrics through python3-pil. Measured at 1200 and scaled down,
# so pixel hinting of the advances does not count.
from PIL import ImageFont

font = ImageFont.truetype("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 1200,
                          layout_engine=ImageFont.Layout.BASIC)
print("%.4f" % (font.getlength("Hello") / 100))
