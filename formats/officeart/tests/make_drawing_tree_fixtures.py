#!/usr/bin/python3
"""Makes the drawing-tree fixtures of the OfficeArt reader and writer tests.

groups.fodp: a slide with its own background fill, a rectangle, and a group
holding an ellipse and a nested group of two rectangles. shapes.fods: a
sheet with a picture, a rectangle and an ellipse. With --convert,
LibreOffice turns them into groups.ppt and shapes.xls:

    make_drawing_tree_fixtures.py formats/officeart/tests/data --convert
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_officeart_fixtures import NS, convert, image_frame, png_bytes  # noqa: E402


def fodp():
    shapes = (
        '<draw:rect draw:name="Box" svg:x="1cm" svg:y="1cm" svg:width="5cm" svg:height="3cm"/>'
        '<draw:g draw:name="Outer">'
        '<draw:ellipse svg:x="8cm" svg:y="2cm" svg:width="3cm" svg:height="3cm"/>'
        '<draw:g draw:name="Inner">'
        '<draw:rect svg:x="13cm" svg:y="8cm" svg:width="2cm" svg:height="2cm"/>'
        '<draw:rect svg:x="16cm" svg:y="11cm" svg:width="3cm" svg:height="1cm"/>'
        '</draw:g></draw:g>'
    )
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.presentation">'
        '<office:automatic-styles><style:page-layout style:name="PM1"><style:page-layout-properties '
        'fo:page-width="28cm" fo:page-height="21cm"/></style:page-layout>'
        '<style:style style:name="dp1" style:family="drawing-page"><style:drawing-page-properties '
        'draw:fill="solid" draw:fill-color="#3366cc" presentation:background-visible="true" '
        'presentation:background-objects-visible="true"/></style:style></office:automatic-styles>'
        '<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/>'
        '</office:master-styles><office:body><office:presentation>'
        f'<draw:page draw:name="Slide1" draw:style-name="dp1" draw:master-page-name="Default">{shapes}</draw:page>'
        '</office:presentation></office:body></office:document>\n'
    )


def fods(png):
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
        '<office:body><office:spreadsheet><table:table table:name="Sheet1"><table:shapes>'
        + image_frame(png, "1cm", "1cm")
        + '<draw:rect draw:name="Box" svg:x="6cm" svg:y="1cm" svg:width="3cm" svg:height="2cm"/>'
        '<draw:ellipse draw:name="Round" svg:x="10cm" svg:y="1cm" svg:width="2cm" svg:height="2cm"/>'
        '</table:shapes><table:table-row><table:table-cell/></table:table-row></table:table>'
        '</office:spreadsheet></office:body></office:document>\n'
    )


def main():
    outdir = sys.argv[1]
    with open(os.path.join(outdir, "groups.fodp"), "w") as f:
        f.write(fodp())
    with open(os.path.join(outdir, "shapes.fods"), "w") as f:
        f.write(fods(png_bytes(8, 6)))
    if "--convert" in sys.argv[2:]:
        convert(os.path.join(outdir, "groups.fodp"), "ppt", outdir)
        convert(os.path.join(outdir, "shapes.fods"), "xls", outdir)


if __name__ == "__main__":
    main()
