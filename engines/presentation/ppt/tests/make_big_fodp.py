#!/usr/bin/python3
"""Writes formats/powerpoint/tests/data/big.fodp: 100 slides, each with a
title text, a body text of two paragraphs and speaker notes. big.ppt is made
from it by LibreOffice:

    /usr/bin/python3 engines/presentation/ppt/tests/make_big_fodp.py
    /usr/bin/python3 formats/powerpoint/tests/make_records_ppt.py big"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "..", "..", "formats", "powerpoint", "tests", "data", "big.fodp")

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" \
xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" \
xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" \
xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" \
xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" \
office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="25.4cm" fo:page-height="19.05cm"/>\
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

PAGE = """   <draw:page draw:name="Slide{n}" draw:master-page-name="Default">
    <draw:frame svg:x="2cm" svg:y="1cm" svg:width="21cm" svg:height="3cm"><draw:text-box><text:p>Slide {n} of \
the big deck</text:p></draw:text-box></draw:frame>
    <draw:frame svg:x="2cm" svg:y="5cm" svg:width="21cm" svg:height="10cm"><draw:text-box><text:p>First point \
of slide {n}</text:p><text:p>Second point, {n} squared is {sq}</text:p></draw:text-box></draw:frame>
    <presentation:notes><draw:frame presentation:class="notes" svg:x="2cm" svg:y="14cm" svg:width="17cm" \
svg:height="10cm"><draw:text-box><text:p>Notes of slide {n}</text:p></draw:text-box></draw:frame>\
</presentation:notes>
   </draw:page>
"""


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(HEAD + "".join(PAGE.format(n=n, sq=n * n) for n in range(1, 101)) + TAIL)


if __name__ == "__main__":
    main()
