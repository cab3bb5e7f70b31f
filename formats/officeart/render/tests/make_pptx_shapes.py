#!/usr/bin/python3
"""Makes data/pptx_shapes.ppt, LibreOffice's .ppt of its own .pptx of one
slide: a title, a text box, a rectangle and an ellipse with text and a
triangle without; and data/xlsx_shape.xls, LibreOffice's .xls of its own
.xlsx of a sheet with one rectangle. LibreOffice writes such shapes with
geoRight and geoBottom 0 beside vertices in its own units (1/100 mm of the
shape's size). The sources are written as data/pptx_shapes.fodp and
data/xlsx_shape.fods; then

    make_pptx_shapes.py

runs soffice --headless --norestore --convert-to pptx (xlsx), then
--convert-to ppt (xls) on copies through tools/testsupport/zvtools.py
(private profile).
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"')


def custom(style, x, y, w, h, kind, path, text):
    para = f'<text:p text:style-name="P1">{text}</text:p>' if text else ""
    return (f'<draw:custom-shape draw:style-name="{style}" svg:x="{x}cm" svg:y="{y}cm" svg:width="{w}cm" '
            f'svg:height="{h}cm">{para}<draw:enhanced-geometry svg:viewBox="0 0 21600 21600" '
            f'draw:type="{kind}" draw:enhanced-path="{path}"/></draw:custom-shape>')


def fodp():
    shapes = (
        '<draw:frame presentation:class="title" svg:x="2cm" svg:y="0.8cm" svg:width="24cm" svg:height="2.5cm">'
        '<draw:text-box><text:p text:style-name="P1">A blank slide title</text:p></draw:text-box></draw:frame>'
        '<draw:frame draw:style-name="box" svg:x="2cm" svg:y="4cm" svg:width="10cm" svg:height="2cm">'
        '<draw:text-box><text:p text:style-name="P1">Text box words</text:p></draw:text-box></draw:frame>'
        + custom("blue", 14, 5, 10, 4, "rectangle", "M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N",
                 "Rectangle text")
        + custom("green", 2, 8, 8, 5, "ellipse", "U 10800 10800 10800 10800 0 360 Z N", "Ellipse")
        + custom("red", 14, 10, 6, 4.5, "isosceles-triangle", "M 10800 0 L 21600 21600 0 21600 Z N", ""))
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document {NS} office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm"
   fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="15.75cm"
   style:print-orientation="landscape"/></style:page-layout>
  <style:style style:name="blue" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#4472c4" draw:stroke="solid" svg:stroke-color="#203864" draw:auto-grow-height="false"/>
  </style:style>
  <style:style style:name="green" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#70ad47" draw:stroke="solid" svg:stroke-color="#385723" draw:auto-grow-height="false"/>
  </style:style>
  <style:style style:name="red" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#c00000" draw:stroke="none" draw:auto-grow-height="false"/></style:style>
  <style:style style:name="box" style:family="graphic"><style:graphic-properties draw:fill="none"
   draw:stroke="none"/></style:style>
  <style:style style:name="P1" style:family="paragraph"><style:text-properties fo:font-size="28pt"
   fo:color="#000000"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body><office:presentation><draw:page draw:name="page1" draw:master-page-name="Default">{shapes}</draw:page>
 </office:presentation></office:body>
</office:document>
'''


def fods():
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document {NS} xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.3"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="blue" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#4472c4" draw:stroke="solid" svg:stroke-color="#203864" draw:auto-grow-height="false"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Sheet1"><table:shapes>
  {custom("blue", 1, 1, 6, 3, "rectangle", "M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N", "Shape text")}
 </table:shapes><table:table-column table:number-columns-repeated="5"/>
 <table:table-row><table:table-cell office:value-type="string"><text:p>A1</text:p></table:table-cell></table:table-row>
 </table:table></office:spreadsheet></office:body>
</office:document>
'''


def convert_twice(data, stem, text, ooxml_filter, binary_filter, binary_ext):
    source = os.path.join(data, stem + "." + ("fodp" if binary_ext == "ppt" else "fods"))
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)
    work = tempfile.mkdtemp(prefix="zvtest-ooxml-shapes-")
    try:
        ooxml = zvtools.convert(source, ooxml_filter, work)
        binary = zvtools.convert(ooxml, binary_filter, os.path.join(work, "out"))
        shutil.copyfile(binary, os.path.join(data, stem + "." + binary_ext))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    data = os.path.join(HERE, "data")
    convert_twice(data, "pptx_shapes", fodp(), "pptx:Impress MS PowerPoint 2007 XML", "ppt", "ppt")
    convert_twice(data, "xlsx_shape", fods(), "xlsx:Calc MS Excel 2007 XML", "xls:MS Excel 97", "xls")


if __name__ == "__main__":
    main()
