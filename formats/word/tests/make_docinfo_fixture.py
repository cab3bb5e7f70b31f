#!/usr/bin/python3
"""Writes docinfo.fodt, a short document with summary and custom properties
and document-wide settings: title, subject, keywords, author, comments, two
custom properties, a default tab stop of 1.5 cm, mirrored pages, tracked
changes on, automatic hyphenation and footnote and endnote numbering
settings. Converts it to docinfo.doc and docinfo.docx with LibreOffice
(through the project's one runner):

    make_docinfo_fixture.py [OUTDIR]     (default: the data folder beside this script)

docinfo_compare.py compares `zelvane doc-info` of the .doc with what the
.docx says (settings.xml, docProps/core.xml and custom.xml).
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
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta>
 <dc:title>Zelvane document information</dc:title>
 <dc:subject>Document-level records</dc:subject>
 <meta:keyword>zelvane</meta:keyword>
 <meta:keyword>fixture</meta:keyword>
 <meta:initial-creator>Ada Turtle</meta:initial-creator>
 <dc:creator>Ada Turtle</dc:creator>
 <dc:description>Made for the doc-info checks.</dc:description>
 <meta:user-defined meta:name="Project" meta:value-type="string">Zelvane</meta:user-defined>
 <meta:user-defined meta:name="Reviewed" meta:value-type="boolean">true</meta:user-defined>
</office:meta>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties style:tab-stop-distance="1.5cm"/>
  <style:text-properties fo:hyphenate="true" fo:language="en" fo:country="US"/>
 </style:default-style>
 <text:notes-configuration text:note-class="footnote" style:num-format="a" text:start-value="2"
  text:footnotes-position="page" text:start-numbering-at="page"/>
 <text:notes-configuration text:note-class="endnote" style:num-format="I" text:start-value="0"/>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="L1" style:page-usage="mirrored">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm"
   fo:margin-bottom="2cm" fo:margin-left="3cm" fo:margin-right="2cm"/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="L1"/>
</office:master-styles>
<office:body><office:text>
<text:tracked-changes text:track-changes="true"/>
<text:p>Document information fixture with a footnote<text:note text:id="n1" text:note-class="footnote"><text:note-body><text:p>Footnote.</text:p></text:note-body></text:note> and an endnote<text:note text:id="n2" text:note-class="endnote"><text:note-body><text:p>Endnote.</text:p></text:note-body></text:note>.</text:p>
<text:p>A second paragraph long enough to be hyphenated automatically when it wraps at the margin.</text:p>
</office:text></office:body></office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "docinfo.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FODT)
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))


if __name__ == "__main__":
    main()
