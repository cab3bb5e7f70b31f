#!/usr/bin/python3
"""Writes sections.fodt, three sections (each starting with its mark "Snn"):
a portrait one with changed margins, a header, a different first page and
line numbering; a landscape one with restarted roman page numbers; one of
two columns with a gap and a separator line. Converts it to sections.doc
and sections.docx with LibreOffice (through the project's one runner):

    make_sections_fixture.py [OUTDIR]     (default: the data folder beside this script)

sections-expected.txt (committed beside them, written by hand from the page
styles below) says what each section's modifiers must give; docx_sections.py
reads the same values from the .docx for the independent check.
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
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles>
 <text:linenumbering-configuration text:number-lines="true" text:increment="5" style:num-format="1" text:offset="0.25in" text:number-position="left"/>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="L1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
   fo:margin-top="0.5in" fo:margin-bottom="1in" fo:margin-left="1.25in" fo:margin-right="0.75in"/>
  <style:header-style><style:header-footer-properties fo:min-height="0in" fo:margin-bottom="0.25in"/></style:header-style>
 </style:page-layout>
 <style:page-layout style:name="L2">
  <style:page-layout-properties fo:page-width="11in" fo:page-height="8.5in" style:print-orientation="landscape"
   fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in" style:num-format="i"/>
 </style:page-layout>
 <style:page-layout style:name="L3">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
   fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in">
   <style:columns fo:column-count="2" fo:column-gap="0.5in">
    <style:column-sep style:width="0.01in" style:color="#000000" style:height="100%"/>
   </style:columns>
  </style:page-layout-properties>
 </style:page-layout>
 <style:style style:name="P2" style:family="paragraph" style:master-page-name="Landscape">
  <style:paragraph-properties style:page-number="1"/>
 </style:style>
 <style:style style:name="P3" style:family="paragraph" style:master-page-name="Columns"/>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="L1">
  <style:header><text:p>Header</text:p></style:header>
  <style:header-first><text:p>First header</text:p></style:header-first>
 </style:master-page>
 <style:master-page style:name="Landscape" style:page-layout-name="L2"/>
 <style:master-page style:name="Columns" style:page-layout-name="L3"/>
</office:master-styles>
<office:body><office:text>
<text:p>S00 portrait with margins, a header and a first page of its own</text:p>
<text:p>second paragraph</text:p>
<text:p text:style-name="P2">S01 landscape, pages numbered i, ii from 1</text:p>
<text:p text:style-name="P3">S02 two columns with a line between them</text:p>
<text:p>more text in two columns</text:p>
</office:text></office:body></office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "sections.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))


if __name__ == "__main__":
    main()
