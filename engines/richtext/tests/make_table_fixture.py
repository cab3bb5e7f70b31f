#!/usr/bin/python3
"""Writes data/borderless-table.fodt: a short paragraph, a table of three rows
and three columns whose cells have no borders, and a paragraph after it, in
Liberation Serif 12 pt, left aligned. Converts it to
data/borderless-table.doc with LibreOffice (the project's one runner):

    make_table_fixture.py [OUTDIR]      (default: data/ beside this script)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

ROWS = [["North", "East", "South"], ["one", "two", "three"], ["wind and rain", "sun", "snow"]]


def cell(text):
    return ('<table:table-cell table:style-name="C" office:value-type="string">'
            '<text:p text:style-name="P">%s</text:p></table:table-cell>' % text)


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:automatic-styles>
 <style:style style:name="P" style:family="paragraph">
  <style:paragraph-properties fo:text-align="start" fo:margin-top="0in" fo:margin-bottom="0in"/>
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/>
 </style:style>
 <style:style style:name="T" style:family="table">
  <style:table-properties style:width="4.5in" table:align="left"/>
 </style:style>
 <style:style style:name="C" style:family="table-cell">
  <style:table-cell-properties fo:border="none" fo:padding="0.04in"/>
 </style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p text:style-name="P">A table without borders:</text:p>
<table:table table:name="T1" table:style-name="T">
<table:table-column table:number-columns-repeated="3"/>
%(rows)s
</table:table>
<text:p text:style-name="P">After the table.</text:p>
</office:text></office:body>
</office:document>
""" % {"rows": "\n".join("<table:table-row>%s</table:table-row>" % "".join(cell(t) for t in row) for row in ROWS)}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "borderless-table.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
