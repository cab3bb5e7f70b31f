#!/usr/bin/python3
"""Writes picture.fodg: a drawing with a small PNG (16 x 12 pixels in four
coloured quarters with a white cross) embedded twice, once plain and once
stretched, for the bitmap records of the metafile exports.

    /usr/bin/python3 make_picture_fodg.py
"""
import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def quarters(x, y):
    if x in (7, 8) or y in (5, 6):
        return (255, 255, 255)
    return [[(224, 48, 32), (32, 96, 224)], [(32, 160, 64), (240, 200, 40)]][y >= 6][x >= 8]


def main():
    data = base64.b64encode(png(16, 12, quarters)).decode("ascii")
    image = f'<draw:image><office:binary-data>{data}</office:binary-data></draw:image>'
    doc = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.graphics">
 <office:styles/>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="8cm" fo:page-height="6cm"/></style:page-layout>
  <style:style style:name="thin" style:family="graphic"><style:graphic-properties draw:stroke="solid" svg:stroke-width="0cm" svg:stroke-color="#000000" draw:fill="none" draw:shadow="hidden"/></style:style>
  <style:style style:name="pic" style:family="graphic"><style:graphic-properties draw:stroke="none" draw:fill="none" draw:shadow="hidden"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body><office:drawing><draw:page draw:name="page1" draw:master-page-name="Default">
  <draw:rect draw:name="frame-border" draw:style-name="thin" svg:x="0cm" svg:y="0cm" svg:width="8cm" svg:height="6cm"/>
  <draw:frame draw:style-name="pic" svg:x="0.5cm" svg:y="0.5cm" svg:width="3cm" svg:height="2.25cm">{image}</draw:frame>
  <draw:frame draw:style-name="pic" svg:x="4cm" svg:y="1cm" svg:width="3.5cm" svg:height="4.5cm">{image}</draw:frame>
 </draw:page></office:drawing></office:body>
</office:document>
'''
    with open(os.path.join(HERE, "picture.fodg"), "w") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
