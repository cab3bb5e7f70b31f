#!/usr/bin/python3
"""Writes marks.fodt (bookmarks, fields, tracked changes and a comment) and
converts it to marks.doc with LibreOffice (through the project's one runner):

    make_marks_fixture.py [OUTDIR]     (default: the data folder beside this script)

marks.fodt holds bookmarks in the main text, in a footnote and in the header,
a collapsed bookmark, fields (page number, date, a table of contents with
hyperlinks, a cross-reference to a bookmark), a field in a footnote and one in
the header, the tracked changes of two authors and a comment.

The .doc is made by `soffice --headless --convert-to doc`.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

MARKS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles>
 <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
  style:default-outline-level="1"><style:text-properties fo:font-size="16pt" fo:font-weight="bold"/></style:style>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:header-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:header><text:p>Header <text:bookmark-start text:name="InHeader"/>mark<text:bookmark-end text:name="InHeader"/> page <text:page-number text:select-page="current">1</text:page-number></text:p></style:header>
 </style:master-page>
</office:master-styles>
<office:body><office:text>
<text:tracked-changes>
 <text:changed-region text:id="ct1"><text:insertion><office:change-info><dc:creator>Ada Lovelace</dc:creator><dc:date>2024-01-02T03:04:05</dc:date></office:change-info></text:insertion></text:changed-region>
 <text:changed-region text:id="ct2"><text:deletion><office:change-info><dc:creator>Charles Babbage</dc:creator><dc:date>2024-02-03T04:05:06</dc:date></office:change-info><text:p>removed words</text:p></text:deletion></text:changed-region>
</text:tracked-changes>
<text:table-of-content text:name="Contents">
 <text:table-of-content-source text:outline-level="3" text:use-index-marks="false">
  <text:index-title-template>Contents</text:index-title-template>
  <text:table-of-content-entry-template text:outline-level="1" text:style-name="Contents_20_1">
   <text:index-entry-link-start/><text:index-entry-chapter/><text:index-entry-text/><text:index-entry-tab-stop style:type="right" style:leader-char="."/><text:index-entry-page-number/><text:index-entry-link-end/>
  </text:table-of-content-entry-template>
 </text:table-of-content-source>
 <text:index-body>
  <text:index-title text:name="Contents_Head"><text:p>Contents</text:p></text:index-title>
  <text:p><text:a xlink:type="simple" xlink:href="#__RefHeading___Toc1_1">First chapter<text:tab/>1</text:a></text:p>
 </text:index-body>
</text:table-of-content>
<text:h text:style-name="Heading_20_1" text:outline-level="1"><text:bookmark-start text:name="__RefHeading___Toc1_1"/>First chapter<text:bookmark-end text:name="__RefHeading___Toc1_1"/></text:h>
<text:p>Start <text:bookmark-start text:name="Alpha"/>enclosed words<text:bookmark-end text:name="Alpha"/> and a point<text:bookmark text:name="Collapsed"/> here.</text:p>
<text:p>Today is <text:date text:date-value="2024-05-06">06/05/2024</text:date>, page <text:page-number text:select-page="current">1</text:page-number>, see <text:bookmark-ref text:reference-format="text" text:ref-name="Alpha">enclosed words</text:bookmark-ref>.</text:p>
<text:p>A note<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Note <text:bookmark-start text:name="InNote"/>body<text:bookmark-end text:name="InNote"/> on page <text:page-number text:select-page="current">1</text:page-number></text:p></text:note-body></text:note> ends.</text:p>
<text:p>Changed: <text:change-start text:change-id="ct1"/>added words<text:change-end text:change-id="ct1"/> and <text:change text:change-id="ct2"/>gone.</text:p>
<text:p>A comment here<office:annotation><dc:creator>Zelvane</dc:creator><dc:date>2024-01-02T03:04:05</dc:date><text:p>Comment text</text:p></office:annotation> ends.</text:p>
</office:text></office:body></office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "marks.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(MARKS)
    print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
