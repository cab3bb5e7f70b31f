#!/usr/bin/python3
"""Writes shapes.fodp: one slide with a gradient-filled rectangle, a dashed
line with an arrow head at each end, a rounded rectangle with a shadow (its
corner adjusted, so that its preset geometry has a guide) and a small PNG.

usage: make_shapes_fodp.py [OUT.fodp]

shapes.pptx is LibreOffice's export of it, made through the project's one
runner:

    /usr/bin/python3 -c "import sys; sys.path.insert(0, 'tools/testsupport'); import zvtools; \\
        zvtools.convert('openxml/drawingml/tests/data/shapes.fodp', 'pptx', 'openxml/drawingml/tests/data')"
"""
import base64
import os
import struct
import sys
import zlib


def png(width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes((x * 255 // width, y * 255 // height, 128)) for x in range(width))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:styles>
  <draw:gradient draw:name="Ramp" draw:style="linear" draw:start-color="#ff0000" draw:end-color="#0000ff"
   draw:start-intensity="100%" draw:end-intensity="100%" draw:angle="900" draw:border="0%"/>
  <draw:stroke-dash draw:name="Dashes" draw:style="rect" draw:dots1="1" draw:dots1-length="0.4cm"
   draw:distance="0.2cm"/>
  <draw:marker draw:name="Arrow" svg:viewBox="0 0 20 30" svg:d="M10 0l-10 30h20z"/>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1">
   <style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm"
    fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="15.75cm" style:print-orientation="landscape"/>
  </style:page-layout>
  <style:style style:name="gr1" style:family="graphic">
   <style:graphic-properties draw:stroke="none" draw:fill="gradient" draw:fill-gradient-name="Ramp"/>
  </style:style>
  <style:style style:name="gr2" style:family="graphic">
   <style:graphic-properties draw:stroke="dash" draw:stroke-dash="Dashes" svg:stroke-width="0.1cm"
    svg:stroke-color="#336699" draw:marker-start="Arrow" draw:marker-start-width="0.4cm"
    draw:marker-end="Arrow" draw:marker-end-width="0.4cm" draw:fill="none"/>
  </style:style>
  <style:style style:name="gr3" style:family="graphic">
   <style:graphic-properties draw:stroke="none" draw:fill="solid" draw:fill-color="#729fcf"
    draw:shadow="visible" draw:shadow-offset-x="0.3cm" draw:shadow-offset-y="0.3cm"
    draw:shadow-color="#404040"/>
  </style:style>
  <style:style style:name="gr4" style:family="graphic">
   <style:graphic-properties draw:stroke="none" draw:fill="none"/>
  </style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="PM1"/>
 </office:master-styles>
 <office:body>
  <office:presentation>
   <draw:page draw:name="page1" draw:master-page-name="Default">
    <draw:rect draw:style-name="gr1" svg:x="1cm" svg:y="1cm" svg:width="8cm" svg:height="5cm"/>
    <draw:line draw:style-name="gr2" svg:x1="11cm" svg:y1="2cm" svg:x2="18cm" svg:y2="6cm"/>
    <draw:custom-shape draw:style-name="gr3" svg:x="1cm" svg:y="8cm" svg:width="8cm" svg:height="5cm">
     <draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="round-rectangle"
      draw:modifiers="5400" draw:enhanced-path="M ?f7 0 X 0 ?f8 L 0 ?f9 Y ?f7 21600 L ?f10 21600 X 21600 ?f9 L 21600 ?f8 Y ?f10 0 Z N">
      <draw:equation draw:name="f0" draw:formula="45"/>
      <draw:equation draw:name="f1" draw:formula="$0 *sin(?f0 *(pi/180))"/>
      <draw:equation draw:name="f2" draw:formula="?f1 *3163/7636"/>
      <draw:equation draw:name="f3" draw:formula="left+?f2 "/>
      <draw:equation draw:name="f4" draw:formula="top+?f2 "/>
      <draw:equation draw:name="f5" draw:formula="right-?f2 "/>
      <draw:equation draw:name="f6" draw:formula="bottom-?f2 "/>
      <draw:equation draw:name="f7" draw:formula="left+$0 "/>
      <draw:equation draw:name="f8" draw:formula="top+$0 "/>
      <draw:equation draw:name="f9" draw:formula="bottom-$0 "/>
      <draw:equation draw:name="f10" draw:formula="right-$0 "/>
      <draw:handle draw:handle-position="$0 top" draw:handle-switched="true" draw:handle-range-x-minimum="0"
       draw:handle-range-x-maximum="10800"/>
     </draw:enhanced-geometry>
    </draw:custom-shape>
    <draw:frame draw:style-name="gr4" svg:x="20cm" svg:y="1cm" svg:width="4cm" svg:height="4cm">
     <draw:image><office:binary-data>@PNG@</office:binary-data></draw:image>
    </draw:frame>
   </draw:page>
  </office:presentation>
 </office:body>
</office:document>
"""


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "shapes.fodp")
    with open(out, "w", encoding="utf-8") as f:
        f.write(DOCUMENT.replace("@PNG@", base64.b64encode(png(8, 8)).decode("ascii")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
