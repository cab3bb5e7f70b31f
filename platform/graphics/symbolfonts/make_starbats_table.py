#!/usr/bin/python3
"""Writes starbats.txt: the characters LibreOffice draws for the codes of the
StarBats font, the symbol font older StarOffice documents and LibreOffice's
own default outline bullets name (it draws them from OpenSymbol).

    /usr/bin/python3 make_starbats_table.py OUT.txt

A flat presentation holds each code 0x20 to 0xFF in StarBats (in its
private-use form U+F020 to U+F0FF) between two marks; LibreOffice exports it
as PDF through the project's runner (tools/testsupport/zvtools.py) and
pdftotext reads back the character each code was drawn as.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="28cm"
   fo:page-height="15.75cm"/></style:page-layout>
  <style:style style:name="box" style:family="graphic"><style:graphic-properties draw:fill="none"
   draw:stroke="none"/></style:style>
  <style:style style:name="P" style:family="paragraph"><style:text-properties fo:font-size="8pt"/></style:style>
  <style:style style:name="S" style:family="text"><style:text-properties style:font-name="StarBats"
   fo:font-family="StarBats" style:font-charset="x-symbol"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body>
  <office:presentation>
"""
TAIL = "  </office:presentation>\n </office:body>\n</office:document>\n"


def deck(path):
    codes = list(range(0x20, 0x100))
    pages = ""
    for first in range(0, len(codes), 16):
        body = "".join('<text:p text:style-name="P">c%02X=<text:span text:style-name="S">&#x%X;</text:span>=</text:p>'
                       % (c, 0xF000 + c) for c in codes[first:first + 16])
        pages += ('   <draw:page draw:name="p%d" draw:master-page-name="Default"><draw:frame draw:style-name="box" '
                  'svg:x="1cm" svg:y="0.5cm" svg:width="26cm" svg:height="14cm"><draw:text-box>%s</draw:text-box>'
                  '</draw:frame></draw:page>\n' % (first // 16 + 1, body))
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEAD + pages + TAIL)


def main():
    import zvtools
    work = tempfile.mkdtemp(prefix="zv-starbats-")
    try:
        deck(os.path.join(work, "starbats.fodp"))
        pdf = zvtools.convert(os.path.join(work, "starbats.fodp"), "pdf", work)
        text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], check=True, capture_output=True).stdout
    finally:
        shutil.rmtree(work, ignore_errors=True)
    drawn = {int(m.group(1), 16): m.group(2) for m in re.finditer(r"c([0-9A-F]{2})=([^\n=]*)=", text.decode("utf-8"))}
    lines = ["# The StarBats font's character codes and the Unicode characters LibreOffice",
             "# draws them as (from OpenSymbol), as make_starbats_table.py reads them from",
             "# LibreOffice 7.4's PDF of a deck holding every code.",
             "# code  unicode  name"]
    for code in range(0x20, 0x100):
        character = drawn.get(code, "")
        if len(character) != 1:
            sys.exit("code 0x%02X: drew %r" % (code, character))
        name = unicodedata.name(character, "private use").lower()
        lines.append("0x%02X %04X %s" % (code, ord(character), name))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
