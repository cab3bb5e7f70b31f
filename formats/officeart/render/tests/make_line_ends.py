#!/usr/bin/python3
"""Makes data/line_ends.fodp, a slide of lines with an arrowhead at each end,
and with --convert has LibreOffice turn it into data/line_ends.ppt:

    make_line_ends.py --convert

One row per arrowhead kind (triangle, stealth, diamond, oval, open) and
line width (0.05 cm and 0.15 cm), one line per size in the row: the nine
widths and lengths, named as LibreOffice names the heads it writes to .ppt
("msArrow<Kind>End N", N - 1 being three times the width class plus the
length class). Each line carries the same head at its start.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
from make_officeart_fixtures import one_slide_fodp, write_slide_fixture  # noqa: E402


KINDS = ["", "Stealth", "Diamond", "Oval", "Open"]
WIDTHS = ["0.05cm", "0.15cm"]


def style_name(display):
    return display.replace(" ", "_20_")


def fodp():
    heads = [f"msArrow{kind}End {n}" for kind in KINDS for n in range(1, 10)]
    markers = "".join(
        f'<draw:marker draw:name="{style_name(h)}" draw:display-name="{h}" svg:viewBox="0 0 20 30" '
        'svg:d="M10 0l-10 30h20z"/>' for h in heads)
    auto, shapes = "", ""
    row = 0
    for kind in KINDS:
        for width in WIDTHS:
            for n in range(1, 10):
                head = style_name(f"msArrow{kind}End {n}")
                name = f"l{row}_{n}"
                auto += (f'<style:style style:name="{name}" style:family="graphic"><style:graphic-properties '
                         f'draw:stroke="solid" svg:stroke-width="{width}" svg:stroke-color="#203060" '
                         f'draw:marker-end="{head}" draw:marker-start="{head}"/></style:style>')
                x = 1.2 + (n - 1) * 2.9
                y = 1.2 + row * 1.9
                shapes += (f'<draw:line draw:style-name="{name}" svg:x1="{x:.2f}cm" svg:y1="{y:.2f}cm" '
                           f'svg:x2="{x + 2.0:.2f}cm" svg:y2="{y:.2f}cm"/>')
            row += 1
    return one_slide_fodp(auto, shapes, markers)


def main():
    write_slide_fixture(os.path.join(HERE, "data"), "line_ends", fodp())


if __name__ == "__main__":
    main()
