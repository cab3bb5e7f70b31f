#!/usr/bin/python3
"""Independent references for the text-flow tests, with python3-pil.

  flow_reference.py breaks WIDTH SIZE FONTFILE TEXTFILE
      Breaks the UTF-8 text of TEXTFILE greedily for WIDTH units at SIZE: a
      line takes the longest prefix that fits and then ends after the last
      white space inside it (a first word wider than the line is cut where it
      stops fitting; trailing white space may overhang). Prints per line its
      first position and its width. Widths come from FreeType through PIL,
      measured at 100 times the size so that pixel hinting does not count.

  flow_reference.py draw OUT.png W H FONTFILE SIZE LINESFILE
      Draws each line of LINESFILE ("x baseline text", UTF-8) in black at its
      baseline on a transparent W x H picture.
"""
import sys

from PIL import Image, ImageDraw, ImageFont


def layout():
    try:
        return ImageFont.Layout.RAQM if ImageFont.core.HAVE_RAQM else ImageFont.Layout.BASIC
    except AttributeError:
        return ImageFont.Layout.BASIC


def breaks(width, size, fontfile, textfile):
    font = ImageFont.truetype(fontfile, int(size * 100), layout_engine=layout())
    text = open(textfile, encoding="utf-8").read()

    def w(s):
        return font.getlength(s) / 100 if s else 0.0

    start = 0
    n_total = len(text)
    while start < n_total:
        n = 0
        while start + n < n_total and w(text[start:start + n + 1]) <= width:
            n += 1
        # trailing white space may overhang
        if start + n < n_total and text[start + n].isspace() and n > 0:
            n += 1
        if start + n < n_total:
            p = n
            while p >= 1 and not (text[start + p].isspace() or text[start + p - 1].isspace()):
                p -= 1
            if p >= 1:
                n = p
        n = max(n, 1)
        print(start, "%.3f" % w(text[start:start + n]))
        start += n


def draw(out, w, h, fontfile, size, linesfile):
    font = ImageFont.truetype(fontfile, size, layout_engine=layout())
    im = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(im)
    for line in open(linesfile, encoding="utf-8").read().splitlines():
        x, y, text = line.split(" ", 2)
        d.text((float(x), float(y)), text, font=font, fill=(0, 0, 0, 255), anchor="ls")
    im.save(out)


if __name__ == "__main__":
    if sys.argv[1] == "breaks":
        breaks(float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5])
    else:
        draw(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], int(sys.argv[6]), sys.argv[7])
