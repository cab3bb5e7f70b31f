#!/usr/bin/python3
"""Makes the fixture of the .docx-saved-as-.doc tests under data/.

By LibreOffice (through the project's runner) from the committed
data/docsave-source.fodt, written by this script:
  docsave-lo.docx   paragraphs in Heading 1 and Heading 2, in a style of
                    its own based on Heading 1 ("Chapter Heading", outline
                    level 1) and in the default style, with a table of
                    contents over them; an inline 200 x 100 PNG of four
                    coloured quarters (drawn here with python3-pil) cropped
                    on all four sides (top 0.1 in, right 0.3 in, bottom
                    0.15 in, left 0.2 in of its 2.0833 x 1.0417 in) and shown
                    at 1.6 x 0.8 in

Run by hand: /usr/bin/python3 make_docsave_fixtures.py (the outputs are
committed).
"""
import base64
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402
import make_picture_fixtures  # noqa: E402


def png_bytes():
    return make_picture_fixtures.png_bytes(200, 100, dpi=96)


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph" style:class="text">
   <style:paragraph-properties fo:margin-bottom="0.06in"/>
  </style:style>
  <style:style style:name="Heading" style:family="paragraph" style:parent-style-name="Standard"
   style:next-style-name="Standard" style:class="text">
   <style:paragraph-properties fo:margin-top="0.17in" fo:margin-bottom="0.08in" fo:keep-with-next="always"/>
   <style:text-properties style:font-name="Liberation Sans" fo:font-size="14pt"/>
  </style:style>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
   style:parent-style-name="Heading" style:next-style-name="Standard" style:default-outline-level="1"
   style:class="text">
   <style:text-properties fo:font-size="18pt" fo:font-weight="bold" fo:color="#1f3864"/>
  </style:style>
  <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
   style:parent-style-name="Heading" style:next-style-name="Standard" style:default-outline-level="2"
   style:class="text">
   <style:text-properties fo:font-size="15pt" fo:font-style="italic" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Chapter_20_Heading" style:display-name="Chapter Heading" style:family="paragraph"
   style:parent-style-name="Heading_20_1" style:next-style-name="Standard" style:default-outline-level="1">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:color="#c00000"/>
  </style:style>
  <style:style style:name="Graphics" style:family="graphic">
   <style:graphic-properties fo:border="none" style:wrap="none"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="pm1">
   <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
    fo:margin-bottom="1in" fo:margin-left="1.25in" fo:margin-right="1.25in"/>
  </style:page-layout>
  <style:style style:name="fr1" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline"
    fo:clip="rect(0.1in, 0.3in, 0.15in, 0.2in)"/>
  </style:style>
  <style:style style:name="Sect1" style:family="section">
   <style:section-properties style:editable="false"/>
  </style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1"/>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:table-of-content text:style-name="Sect1" text:protected="true" text:name="Table of Contents1">
    <text:table-of-content-source text:outline-level="2">
     <text:index-title-template>Contents</text:index-title-template>
     <text:table-of-content-entry-template text:outline-level="1" text:style-name="Contents_20_1">
      <text:index-entry-link-start/><text:index-entry-chapter/><text:index-entry-text/>
      <text:index-entry-tab-stop style:type="right" style:leader-char="."/><text:index-entry-page-number/>
      <text:index-entry-link-end/>
     </text:table-of-content-entry-template>
     <text:table-of-content-entry-template text:outline-level="2" text:style-name="Contents_20_2">
      <text:index-entry-link-start/><text:index-entry-chapter/><text:index-entry-text/>
      <text:index-entry-tab-stop style:type="right" style:leader-char="."/><text:index-entry-page-number/>
      <text:index-entry-link-end/>
     </text:table-of-content-entry-template>
    </text:table-of-content-source>
    <text:index-body>
     <text:index-title text:name="Table of Contents1_Head"><text:p>Contents</text:p></text:index-title>
     <text:p>Introduction<text:tab/>1</text:p>
     <text:p>Background<text:tab/>1</text:p>
     <text:p>The Chapter<text:tab/>1</text:p>
    </text:index-body>
   </text:table-of-content>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">Introduction</text:h>
   <text:p text:style-name="Standard">Body text in the default style of the document.</text:p>
   <text:h text:style-name="Heading_20_2" text:outline-level="2">Background</text:h>
   <text:p text:style-name="Standard">Cropped picture <draw:frame draw:style-name="fr1" draw:name="Cropped"
    text:anchor-type="as-char" svg:width="1.6in" svg:height="0.8in"><draw:image><office:binary-data>{png}</office:binary-data></draw:image></draw:frame> after it.</text:p>
   <text:h text:style-name="Chapter_20_Heading" text:outline-level="1">The Chapter</text:h>
   <text:p text:style-name="Standard">The last paragraph.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def main():
    os.makedirs(DATA, exist_ok=True)
    source = os.path.join(DATA, "docsave-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODT.format(png=base64.b64encode(png_bytes()).decode()))
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        out = zvtools.convert(source, "docx:MS Word 2007 XML", work)
        shutil.copyfile(out, os.path.join(DATA, "docsave-lo.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    zvtools.run_main(main)
