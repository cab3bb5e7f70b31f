#!/usr/bin/python3
"""Writes grpfill.pptx: shapes.pptx with, on its first slide, a red
rectangle and over it a rectangle outlined blue whose fill is the group's
(<a:grpFill/>) though it stands in no group: it fills nothing, so the red
shows through it (LibreOffice draws it so).

Usage: /usr/bin/python3 make_group_fill.py"""
import os
import re
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def shape(number, x, y, properties):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="Shape %d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="2200000" cy="1400000"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>%s</p:spPr></p:sp>' % (number, number, x, y, properties))


def main():
    source = zipfile.ZipFile(os.path.join(HERE, "shapes.pptx"))
    slide = "ppt/slides/slide1.xml"
    xml = source.read(slide).decode("utf-8")
    added = (shape(90, 1000000, 4000000, '<a:solidFill><a:srgbClr val="E02020"/></a:solidFill><a:ln><a:noFill/></a:ln>') +
             shape(91, 1400000, 4300000, '<a:grpFill/><a:ln w="38100"><a:solidFill><a:srgbClr val="1030D0"/>'
                   '</a:solidFill></a:ln>'))
    xml = re.sub(r"</p:spTree>", lambda m: added + "</p:spTree>", xml, count=1)
    with zipfile.ZipFile(os.path.join(HERE, "grpfill.pptx"), "w", zipfile.ZIP_DEFLATED) as out:
        for item in source.infolist():
            out.writestr(item, xml if item.filename == slide else source.read(item.filename))


if __name__ == "__main__":
    main()
