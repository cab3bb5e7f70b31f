#!/usr/bin/python3
"""Writes styles.fodt: a chain of three paragraph styles (Base Para, Middle
Para, Top Para, each based on the one before), a character style (Strong
Words), next-style links (Top Para is followed by Middle Para), two outline
headings, a list style, and a hidden paragraph style (Quiet Para). Converts it
to styles.doc and styles.docx with LibreOffice (through the project's one
runner):

    make_styles_fixture.py [OUTDIR]     (default: the data folder beside this script)

styles-expected.txt (committed beside them, written by hand from the styles
below) says what doc-styles must show of them; docx_styles.py reads the
names, types and base styles from the .docx for the independent check.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles>
 <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
 <style:style style:name="Base_20_Para" style:display-name="Base Para" style:family="paragraph"
  style:parent-style-name="Standard">
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="14pt"/>
 </style:style>
 <style:style style:name="Middle_20_Para" style:display-name="Middle Para" style:family="paragraph"
  style:parent-style-name="Base_20_Para">
  <style:paragraph-properties fo:margin-left="0.5in"/>
  <style:text-properties fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="Top_20_Para" style:display-name="Top Para" style:family="paragraph"
  style:parent-style-name="Middle_20_Para" style:next-style-name="Middle_20_Para">
  <style:text-properties fo:font-style="italic"/>
 </style:style>
 <style:style style:name="Quiet_20_Para" style:display-name="Quiet Para" style:family="paragraph"
  style:parent-style-name="Standard" style:hidden="true">
  <style:text-properties fo:font-size="8pt"/>
 </style:style>
 <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
  style:parent-style-name="Standard" style:default-outline-level="1" style:class="text">
  <style:text-properties fo:font-size="18pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
  style:parent-style-name="Standard" style:default-outline-level="2" style:class="text">
  <style:text-properties fo:font-size="16pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="Strong_20_Words" style:display-name="Strong Words" style:family="text">
  <style:text-properties fo:font-weight="bold" fo:color="#c00000"/>
 </style:style>
 <text:list-style style:name="Dashes">
  <text:list-level-style-bullet text:level="1" text:bullet-char="-">
   <style:list-level-properties text:space-before="0.25in" text:min-label-width="0.25in"/>
  </text:list-level-style-bullet>
 </text:list-style>
 <style:style style:name="List_20_Para" style:display-name="List Para" style:family="paragraph"
  style:parent-style-name="Standard" style:list-style-name="Dashes"/>
</office:styles>
<office:body><office:text>
<text:h text:style-name="Heading_20_1" text:outline-level="1">First heading</text:h>
<text:p text:style-name="Base_20_Para">Base paragraph</text:p>
<text:p text:style-name="Middle_20_Para">Middle paragraph</text:p>
<text:p text:style-name="Top_20_Para">Top paragraph with <text:span text:style-name="Strong_20_Words">strong words</text:span></text:p>
<text:h text:style-name="Heading_20_2" text:outline-level="2">Second heading</text:h>
<text:list text:style-name="Dashes"><text:list-item><text:p text:style-name="List_20_Para">listed</text:p></text:list-item></text:list>
<text:p text:style-name="Quiet_20_Para">quiet</text:p>
</office:text></office:body></office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "styles.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))


if __name__ == "__main__":
    main()
