#!/usr/bin/python3
"""Writes the flat OpenDocument sources of the layout fixtures and converts
them to .doc with LibreOffice (through the project's one runner):

    make_layout_fixtures.py [OUTDIR]     (default: data/ beside this script)

Body text only, so that the lines and pages of the layout can be compared
with LibreOffice's: Letter pages with 1-inch margins, paragraphs of varied
length in one font per fixture, every fourth paragraph justified, some 11 pt
and some with space below (a paragraph style of its own, so that the
paragraph marks are 11 pt as well: LibreOffice writes the marks of
paragraphs formatted by an automatic style at the default size, which
its own layout leaves out of the last line's height and ours counts); hyphenation, widow and orphan control off (the
layout has none).

layout-serif.doc     about 3 pages of Liberation Serif
layout-sans.doc      about 5 pages of Liberation Sans
layout-carlito.doc   about 5 pages of Carlito
layout-caladea.doc   about 40 pages of Caladea
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa "
         "quebec romeo sierra tango uniform victor whiskey xray yankee zulu amplitude benevolent "
         "circumference determination extraordinary fundamental").split()

FIXTURES = [("layout-serif", "Liberation Serif", 3), ("layout-sans", "Liberation Sans", 5),
            ("layout-carlito", "Carlito", 5), ("layout-caladea", "Caladea", 40)]


def fodt(font, pages):
    decl = ('<office:font-face-decls><style:font-face style:name="%s" svg:font-family="&apos;%s&apos;"/>'
            '</office:font-face-decls>' % (font, font))
    styles = """<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:orphans="0" fo:widows="0" fo:hyphenation-ladder-count="no-limit"/>
  <style:text-properties style:font-name="%s" fo:font-size="12pt" fo:hyphenate="false" fo:language="en" fo:country="US"/>
 </style:default-style>
 <style:style style:name="Standard" style:family="paragraph">
  <style:paragraph-properties fo:orphans="0" fo:widows="0" fo:margin-top="0in" fo:margin-bottom="0in"/>
  <style:text-properties style:font-name="%s" fo:font-size="12pt" fo:hyphenate="false"/>
 </style:style>
 <style:style style:name="PS" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-bottom="0.1in"/><style:text-properties fo:font-size="11pt"/></style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="PJ" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:text-align="justify"/></style:style>
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
""" % (font, font)
    paras = []
    # About 46 lines of 12 pt to a page; a paragraph averages about 4 lines.
    for i in range(pages * 12):
        n = 8 + (i * 37) % 70
        text = " ".join(WORDS[(i * 11 + k * 7) % len(WORDS)] for k in range(n))
        style = ["Standard", "PS", "Standard", "PJ"][i % 4]
        paras.append('<text:p text:style-name="%s">%d %s.</text:p>' % (style, i, text))
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
""" + decl + styles + "<office:body><office:text>\n" + "\n".join(paras) +
            "\n</office:text></office:body></office:document>\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zvtest-layout-")
    try:
        sources = []
        for name, font, pages in FIXTURES:
            sources.append(os.path.join(work, name + ".fodt"))
            with open(sources[-1], "w", encoding="utf-8") as f:
                f.write(fodt(font, pages))
        # One office start converts them all.
        made = zvtools.convert_all(sources, "doc", work, registry=zvtools.NO_THUMBNAIL)
        for (name, _, _), doc in zip(FIXTURES, made):
            shutil.copyfile(doc, os.path.join(out, name + ".doc"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
