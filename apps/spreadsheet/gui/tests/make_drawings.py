#!/usr/bin/python3
"""Writes data/drawings.fods by hand and has LibreOffice (through the
project's runner) convert it into data/drawings.xls and data/drawings.xlsx:

  sheet "Data" with Month and Sales in A1:B4; a PNG picture of one green
  (0, 170, 0) over 0.3-2.3 cm across and 2.4-3.4 cm down; a red rectangle
  outlined in navy holding "Box text" over 2.6-4.9 cm and 2.4-3.6 cm; a blue
  ellipse without outline over 0.3-1.8 cm and 4-5.5 cm; a bar chart of the
  sales titled "Sales" over 2.2-4.9 cm and 3.9-5.9 cm, each placed on the
  page (so LibreOffice anchors it to the cells under it). Everything lies in
  the first screen of the phone's sheet.

  make_drawings.py
"""
import base64
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
DATA = os.path.join(HERE, "data")


def png(width, height, rgb):
    """A plain PNG of one colour (PIL's)."""
    import io
    from PIL import Image
    out = io.BytesIO()
    Image.new("RGB", (width, height), rgb).save(out, "PNG")
    return out.getvalue()


FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="red" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#ff0000" svg:stroke-color="#000080" draw:stroke="solid" svg:stroke-width="0.05cm"/></style:style>
  <style:style style:name="blue" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#3366ff" draw:stroke="none"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Data">
    <table:shapes>
     <draw:frame draw:name="Photo" svg:x="0.3cm" svg:y="2.4cm" svg:width="2cm" svg:height="1cm">
      <draw:image><office:binary-data>%(png)s</office:binary-data></draw:image>
     </draw:frame>
     <draw:rect draw:name="Box" draw:style-name="red" svg:x="2.6cm" svg:y="2.4cm" svg:width="2.3cm" svg:height="1.2cm"><text:p>Box text</text:p></draw:rect>
     <draw:ellipse draw:name="Round" draw:style-name="blue" svg:x="0.3cm" svg:y="4cm" svg:width="1.5cm" svg:height="1.5cm"/>
     <draw:frame draw:name="Sales" svg:x="2.2cm" svg:y="3.9cm" svg:width="2.7cm" svg:height="2cm">
      <draw:object draw:notify-on-update-of-ranges="Data.A1:Data.B4">
       <office:document office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.chart">
        <office:body>
         <office:chart>
          <chart:chart chart:class="chart:bar" svg:width="2.7cm" svg:height="2cm">
           <chart:title><text:p>Sales</text:p></chart:title>
           <chart:plot-area table:cell-range-address="Data.A1:Data.B4" chart:data-source-has-labels="both">
            <chart:axis chart:dimension="x" chart:name="primary-x"/>
            <chart:axis chart:dimension="y" chart:name="primary-y"/>
            <chart:series chart:values-cell-range-address="Data.B2:Data.B4" chart:label-cell-address="Data.B1" chart:class="chart:bar">
             <chart:domain table:cell-range-address="Data.A2:Data.A4"/>
            </chart:series>
           </chart:plot-area>
          </chart:chart>
         </office:chart>
        </office:body>
       </office:document>
      </draw:object>
     </draw:frame>
    </table:shapes>
%(rows)s
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document>
"""


def rows():
    cells = [("Month", "Sales"), ("Jan", 10), ("Feb", 20), ("Mar", 15)]
    out = []
    for month, sales in cells:
        if isinstance(sales, str):
            second = '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % sales
        else:
            second = ('<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p>'
                      '</table:table-cell>' % (sales, sales))
        out.append('    <table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                   '</table:table-cell>%s</table:table-row>' % (month, second))
    return "\n".join(out)


def main():
    import zvtools
    source = os.path.join(DATA, "drawings.fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODS % {"png": base64.b64encode(png(24, 12, (0, 170, 0))).decode("ascii"), "rows": rows()})
    work = tempfile.mkdtemp(prefix="zvtest-drawings-")
    try:
        for ext, filt in (("xls", "xls:MS Excel 97"), ("xlsx", "xlsx:Calc MS Excel 2007 XML")):
            out = zvtools.convert(source, filt, work)
            shutil.copyfile(out, os.path.join(DATA, "drawings." + ext))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
