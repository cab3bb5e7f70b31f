#!/usr/bin/python3
"""Makes data/extrusion.fodp, a 16:9 slide of extruded custom shapes (no
text, no fontwork): a rectangle with the default extrusion, a rectangle, an
ellipse and a star turned about both axes, all with parallel projection and
a skew; with --convert LibreOffice turns it into data/extrusion.ppt:

    make_extrusion.py --convert

which runs soffice --headless --norestore --convert-to ppt on a copy of the
source through tools/testsupport/zvtools.py (private profile, no thumbnail).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import one_slide_fodp, write_slide_fixture  # noqa: E402


RECT = ("rectangle", "M 0 0 L 21600 0 21600 21600 0 21600 Z N")
ELLIPSE = ("ellipse", "U 10800 10800 10800 10800 0 360 Z N")
STAR = ("star5", "M 10800 0 L 13300 8000 21600 8250 15000 13200 17400 21600 10800 16600 4200 21600 "
        "6600 13200 0 8250 8300 8000 Z N")
# Shape, x, y, width, height in cm; depth in cm; rotation x, y and skew angle
# in degrees; skew amount in percent; fill colour.
SHAPES = [
    (RECT, 1.5, 2.0, 5.0, 3.5, 1.27, 0, 0, 50, -135, "#3070c0"),
    (RECT, 9.0, 2.0, 5.0, 3.5, 2.0, 20, 30, 50, -135, "#c05030"),
    (ELLIPSE, 16.5, 2.0, 5.0, 3.5, 1.5, -25, 0, 50, -135, "#40a040"),
    (STAR, 4.0, 8.5, 5.0, 5.0, 1.0, 15, -20, 40, -120, "#d0a020"),
    (RECT, 16.0, 9.0, 6.0, 3.0, 1.0, 0, 0, 50, -45, "#8050b0"),
]


def fodp():
    auto = ""
    shapes = ""
    for i, ((kind, path), x, y, w, h, depth, rx, ry, amount, angle, fill) in enumerate(SHAPES):
        auto += (f'<style:style style:name="s{i}" style:family="graphic"><style:graphic-properties '
                 f'draw:stroke="none" draw:fill="solid" draw:fill-color="{fill}" draw:shadow="hidden"/>'
                 '</style:style>')
        shapes += (
            f'<draw:custom-shape draw:style-name="s{i}" svg:x="{x}cm" svg:y="{y}cm" svg:width="{w}cm" '
            f'svg:height="{h}cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="{kind}" '
            f'draw:enhanced-path="{path}" draw:extrusion="true" draw:extrusion-depth="{depth}cm 0" '
            f'draw:extrusion-rotation-angle="{rx} {ry}" draw:extrusion-skew="{amount} {angle}" '
            'draw:projection="parallel" draw:shade-mode="flat" draw:extrusion-viewpoint="3.5cm -3.5cm 25cm" '
            'draw:extrusion-color="false"/></draw:custom-shape>')
    return one_slide_fodp(auto, shapes, height="15.75cm")


def main():
    write_slide_fixture(os.path.join(HERE, "data"), "extrusion", fodp())


if __name__ == "__main__":
    main()
