#!/usr/bin/python3
"""Writes tables.fodt, a few tables whose rows carry the table properties
LibreOffice writes (the first cell of each row starts with its mark "Rnn"),
and converts it to tables.doc and tables.docx with LibreOffice (through the
project's one runner):

    make_tables_fixture.py [OUTDIR]     (default: the data folder beside this script)

tables-expected.txt (committed beside them, written by hand from the tables
below) says, per row, which properties the table modifiers of the row's end
must give: Name=value, or Name alone for "present with any value".
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="T1" style:family="table"><style:table-properties style:width="6in" table:align="center"/></style:style>
 <style:style style:name="T1.A" style:family="table-column"><style:table-column-properties style:column-width="1in"/></style:style>
 <style:style style:name="T1.B" style:family="table-column"><style:table-column-properties style:column-width="2in"/></style:style>
 <style:style style:name="T1.C" style:family="table-column"><style:table-column-properties style:column-width="3in"/></style:style>
 <style:style style:name="T1.R1" style:family="table-row"><style:table-row-properties fo:keep-together="always"/></style:style>
 <style:style style:name="T1.R2" style:family="table-row"><style:table-row-properties style:row-height="0.5in" fo:keep-together="always"/></style:style>
 <style:style style:name="T1.R3" style:family="table-row"><style:table-row-properties fo:keep-together="auto"/></style:style>
 <style:style style:name="T1.C1" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #000000" fo:padding="0.05in"/></style:style>
 <style:style style:name="T1.C2" style:family="table-cell"><style:table-cell-properties fo:border="1.5pt solid #ff0000" fo:background-color="#ffff00" fo:padding="0.1in"/></style:style>
 <style:style style:name="T1.C3" style:family="table-cell"><style:table-cell-properties fo:border-top="2.5pt double #0000ff" fo:border-bottom="0.5pt dashed #00ff00" fo:border-left="none" fo:border-right="0.5pt dotted #000000" style:vertical-align="middle"/></style:style>
 <style:style style:name="T1.C4" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #000000" style:vertical-align="bottom" style:writing-mode="tb-rl"/></style:style>
 <style:style style:name="T2" style:family="table"><style:table-properties style:width="4in" fo:margin-left="1in" table:align="left"/></style:style>
 <style:style style:name="T2.A" style:family="table-column"><style:table-column-properties style:column-width="2in"/></style:style>
 <style:style style:name="T2.C1" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="T3" style:family="table"><style:table-properties style:width="1.5in" table:align="left"/></style:style>
 <style:style style:name="T3.A" style:family="table-column"><style:table-column-properties style:column-width="0.75in"/></style:style>
</office:automatic-styles>
<office:body><office:text>
<table:table table:name="Outer" table:style-name="T1">
 <table:table-column table:style-name="T1.A"/><table:table-column table:style-name="T1.B"/><table:table-column table:style-name="T1.C"/>
 <table:table-header-rows>
  <table:table-row table:style-name="T1.R1">
   <table:table-cell table:style-name="T1.C1"><text:p>R00 head</text:p></table:table-cell>
   <table:table-cell table:style-name="T1.C1"><text:p>h2</text:p></table:table-cell>
   <table:table-cell table:style-name="T1.C1"><text:p>h3</text:p></table:table-cell>
  </table:table-row>
 </table:table-header-rows>
 <table:table-row table:style-name="T1.R2">
  <table:table-cell table:style-name="T1.C2" table:number-columns-spanned="2"><text:p>R01 merged across</text:p></table:table-cell>
  <table:covered-table-cell/>
  <table:table-cell table:style-name="T1.C3" table:number-rows-spanned="2"><text:p>down</text:p></table:table-cell>
 </table:table-row>
 <table:table-row table:style-name="T1.R3">
  <table:table-cell table:style-name="T1.C4"><text:p>R02 vertical</text:p></table:table-cell>
  <table:table-cell table:style-name="T1.C1"><text:p>plain</text:p>
   <table:table table:name="Inner" table:style-name="T3">
    <table:table-column table:style-name="T3.A" table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>R03 in</text:p></table:table-cell><table:table-cell><text:p>ner</text:p></table:table-cell></table:table-row>
   </table:table>
  </table:table-cell>
  <table:covered-table-cell/>
 </table:table-row>
</table:table>
<text:p>between</text:p>
<table:table table:name="Indented" table:style-name="T2">
 <table:table-column table:style-name="T2.A" table:number-columns-repeated="2"/>
 <table:table-row><table:table-cell table:style-name="T2.C1"><text:p>R04 indented</text:p></table:table-cell><table:table-cell table:style-name="T2.C1"><text:p>x</text:p></table:table-cell></table:table-row>
</table:table>
<text:p>end</text:p>
</office:text></office:body></office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "tables.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEAD)
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))
    # docx_rows.py reads the .docx for the independent check of rows and merges.


if __name__ == "__main__":
    main()
