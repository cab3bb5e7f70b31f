#!/usr/bin/python3
"""The cropping LibreOffice reads for each graphic of a .doc (python3-uno):

    lo_crops.py IN.doc

Prints one line per graphic object, in the order LibreOffice lists them:
    NAME WIDTH HEIGHT LEFT TOP RIGHT BOTTOM
the graphic's own size and each side's GraphicCrop, in twips (two
decimals). Exits 0 when LibreOffice read the file.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "storage", "tests"))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402


def twips(mm100):
    return mm100 * 1440.0 / 2540.0


def main():
    src = sys.argv[1]
    with lo.office("zvtest-lo-profile-") as desktop:
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(src)), (lo.prop("Hidden", True),))
        if doc is None:
            return 1
        try:
            graphics = doc.GraphicObjects
            for name in graphics.ElementNames:
                g = graphics.getByName(name)
                size = g.Graphic.Size100thMM
                w, h = size.Width, size.Height
                if w <= 0 or h <= 0:
                    # A bitmap without a resolution: its pixels at 96 an inch.
                    px = g.Graphic.SizePixel
                    w, h = px.Width * 2540 / 96.0, px.Height * 2540 / 96.0
                c = g.GraphicCrop
                print("%s %s" % (name, " ".join("%.2f" % twips(v) for v in (w, h, c.Left, c.Top, c.Right, c.Bottom))))
        finally:
            doc.close(True)
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
