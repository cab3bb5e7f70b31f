#!/usr/bin/python3
"""Writes formats/powerpoint/tests/data/media.fodp: two slides with a JPEG
and a PNG picture made here with PIL, the project's EMF and WMF samples
(fuzz/seeds/emf/lines.emf, fuzz/seeds/wmf/placeable.wmf), a text on each
slide and a fly-in entrance effect on the first slide's text. media.ppt is
made from it by LibreOffice:

    /usr/bin/python3 engines/presentation/ppt/tests/make_media_fodp.py
    /usr/bin/python3 formats/powerpoint/tests/make_records_ppt.py media"""
import base64
import io
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
OUT = os.path.join(ROOT, "formats", "powerpoint", "tests", "data", "media.fodp")


def picture(fmt, size, colour):
    image = Image.new("RGB", size, colour)
    for x in range(size[0]):
        image.putpixel((x, x % size[1]), (255 - colour[0], 255 - colour[1], 255 - colour[2]))
    out = io.BytesIO()
    image.save(out, fmt)
    return out.getvalue()


def sample(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def frame(x, y, data):
    return ('    <draw:frame svg:x="%s" svg:y="%s" svg:width="6cm" svg:height="4cm"><draw:image>'
            '<office:binary-data>%s</office:binary-data></draw:image></draw:frame>\n'
            % (x, y, base64.b64encode(data).decode("ascii")))


def text(id_, words):
    return ('    <draw:frame xml:id="%s" draw:id="%s" svg:x="2cm" svg:y="1cm" svg:width="20cm" svg:height="2cm">'
            '<draw:text-box><text:p>%s</text:p></draw:text-box></draw:frame>\n' % (id_, id_, words))


ANIMATION = """    <anim:par presentation:node-type="timing-root">
     <anim:seq presentation:node-type="main-sequence">
      <anim:par smil:begin="next">
       <anim:par smil:begin="0s">
        <anim:par smil:begin="0s" smil:fill="hold" presentation:node-type="on-click" \
presentation:preset-class="entrance" presentation:preset-id="ooo-entrance-fly-in" \
presentation:preset-sub-type="from-left">
         <anim:set smil:begin="0s" smil:dur="0.001s" smil:fill="hold" smil:targetElement="title1" \
smil:attributeName="visibility" smil:to="visible"/>
         <anim:animate smil:dur="0.5s" smil:fill="hold" smil:targetElement="title1" smil:attributeName="x" \
smil:values="0-width/2;x" smil:keyTimes="0;1" presentation:additive="base"/>
        </anim:par>
       </anim:par>
      </anim:par>
     </anim:seq>
    </anim:par>
"""

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" \
xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" \
xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" \
xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" \
xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" \
xmlns:smil="urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0" \
xmlns:anim="urn:oasis:names:tc:opendocument:xmlns:animation:1.0" xmlns:xml="http://www.w3.org/XML/1998/namespace" \
office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="28cm" fo:page-height="15.75cm"/>\
</style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body>
  <office:presentation>
"""

TAIL = """  </office:presentation>
 </office:body>
</office:document>
"""


def main():
    body = '   <draw:page draw:name="Slide1" draw:master-page-name="Default">\n'
    body += text("title1", "Pictures in bitmaps")
    body += frame("2cm", "4cm", picture("JPEG", (16, 8), (200, 40, 40)))
    body += frame("10cm", "4cm", picture("PNG", (8, 8), (40, 200, 40)))
    body += ANIMATION
    body += '   </draw:page>\n   <draw:page draw:name="Slide2" draw:master-page-name="Default">\n'
    body += text("title2", "Pictures in metafiles")
    body += frame("2cm", "4cm", sample("fuzz/seeds/emf/lines.emf"))
    body += frame("10cm", "4cm", sample("fuzz/seeds/wmf/placeable.wmf"))
    body += '   </draw:page>\n'
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(HEAD + body + TAIL)


if __name__ == "__main__":
    main()
