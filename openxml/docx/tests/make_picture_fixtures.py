#!/usr/bin/python3
"""Makes the picture fixtures of the .docx tests under data/.

The pictures themselves are drawn here with python3-pil (a 100 x 50 PNG of
four coloured quarters, a 120 x 80 JPEG of stripes).

By LibreOffice (through the project's runner) from the committed
data/pictures-source.fodt, written by this script:
  pictures-lo.docx    an inline PNG of 1 x 0.5 inches; an inline JPEG of
                      2 x 1 inches cropped 10 % on the left and 5 % at the
                      top with a 1-point black border; a PNG anchored to its
                      paragraph (wrapped square)
By python3-docx:
  pictures-pd.docx    add_picture of the PNG at 1 inch wide and of the JPEG
                      at 3 inches wide, in two paragraphs with text around
By python3-docx and python3-lxml:
  pictures-vml.docx   a w:pict whose v:shape (style width:72pt;height:36pt)
                      holds a v:imagedata naming the PNG's part, cropped
                      (croptop 6554f) and with a single w10 top border of
                      width 8; beside it a VML text box, which is no picture
  pictures-bad.docx   damaged pictures: a member declaring 4 GB, a truncated
                      PNG, an r:embed naming a missing member, an extent
                      cx="-5", a VML style of 10,000 characters and a target
                      "../../etc/passwd"

Run by hand: /usr/bin/python3 make_picture_fixtures.py (the outputs are
committed).
"""
import base64
import io
import os
import shutil
import struct
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def png_bytes(width=100, height=50, dpi=None):
    """A PNG of four coloured quarters (red, green / blue, yellow); dpi, when
    given, is stored as its resolution."""
    from PIL import Image
    im = Image.new("RGB", (width, height))
    colours = [(220, 40, 40), (40, 160, 40), (40, 40, 220), (230, 200, 30)]
    for x in range(width):
        for y in range(height):
            im.putpixel((x, y), colours[(x >= width // 2) + 2 * (y >= height // 2)])
    out = io.BytesIO()
    if dpi:
        im.save(out, "PNG", dpi=(dpi, dpi))
    else:
        im.save(out, "PNG")
    return out.getvalue()


def jpeg_bytes():
    from PIL import Image
    im = Image.new("RGB", (120, 80))
    for x in range(120):
        for y in range(80):
            im.putpixel((x, y), (255, 255, 255) if (x // 10) % 2 else (20, 90, 160))
    out = io.BytesIO()
    im.save(out, "JPEG", quality=90)
    return out.getvalue()


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph"/>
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
   <style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline"/>
  </style:style>
  <style:style style:name="fr2" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline" fo:border="0.0138in solid #000000"
    fo:clip="rect(0.0444in, 0in, 0in, 0.1333in)"/>
  </style:style>
  <style:style style:name="fr3" style:family="graphic" style:parent-style-name="Graphics">
   <style:graphic-properties style:wrap="parallel" style:horizontal-pos="right" style:horizontal-rel="paragraph"
    style:vertical-pos="top" style:vertical-rel="paragraph"/>
  </style:style>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1"/>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p>Inline PNG <draw:frame draw:style-name="fr1" draw:name="PNG" text:anchor-type="as-char" svg:width="1in"
    svg:height="0.5in"><draw:image><office:binary-data>{png}</office:binary-data></draw:image></draw:frame> after.</text:p>
   <text:p>Cropped JPEG <draw:frame draw:style-name="fr2" draw:name="JPEG" text:anchor-type="as-char" svg:width="2in"
    svg:height="1in"><draw:image><office:binary-data>{jpeg}</office:binary-data></draw:image></draw:frame> after.</text:p>
   <text:p><draw:frame draw:style-name="fr3" draw:name="Anchored" text:anchor-type="paragraph" svg:width="1in"
    svg:height="0.5in"><draw:image><office:binary-data>{png}</office:binary-data></draw:image></draw:frame>A paragraph
    with a picture anchored to it on the right.</text:p>
  </office:text>
 </office:body>
</office:document>
"""


def python_docx(path, png, jpeg):
    import docx
    from docx.shared import Inches
    d = docx.Document()
    p = d.add_paragraph("Before ")
    p.add_run().add_picture(io.BytesIO(png), width=Inches(1))
    p.add_run(" after.")
    p = d.add_paragraph("A JPEG: ")
    p.add_run().add_picture(io.BytesIO(jpeg), width=Inches(3))
    d.save(path)


VML_NS = {
    "v": "urn:schemas-microsoft-com:vml",
    "o": "urn:schemas-microsoft-com:office:office",
    "w10": "urn:schemas-microsoft-com:office:word",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
}


def vml_pict(rid, style, crop=None, border=None):
    from lxml import etree
    ns = ' '.join('xmlns:%s="%s"' % kv for kv in VML_NS.items())
    crop_attr = ' croptop="%s"' % crop if crop else ""
    border_el = '<w10:bordertop type="single" width="%d"/>' % border if border else ""
    xml = ('<w:pict xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" %s>'
           '<v:shape id="pic1" type="#_x0000_t75" style="%s">'
           '<v:imagedata r:id="%s" o:title="picture"%s/>%s</v:shape></w:pict>' % (ns, style, rid, crop_attr, border_el))
    return etree.fromstring(xml)


def vml_textbox():
    from lxml import etree
    ns = ' '.join('xmlns:%s="%s"' % kv for kv in VML_NS.items())
    xml = ('<w:pict xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" %s>'
           '<v:shape id="box1" style="width:100pt;height:30pt"><v:textbox><w:txbxContent><w:p><w:r><w:t>Boxed</w:t>'
           '</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict>' % ns)
    return etree.fromstring(xml)


def python_docx_vml(path, png):
    import docx
    d = docx.Document()
    rid, _ = d.part.get_or_add_image(io.BytesIO(png))
    p = d.add_paragraph("VML picture ")
    p.add_run()._r.append(vml_pict(rid, "width:72pt;height:36pt", crop="6554f", border=8))
    p.add_run(" and a text box ")
    p.add_run()._r.append(vml_textbox())
    d.save(path)


def python_docx_bad(path, png):
    """Each damage in a paragraph of its own; the 4 GB claim is patched into the zip headers afterwards."""
    import docx
    from docx.shared import Inches
    d = docx.Document()
    p = d.add_paragraph("Good ")
    p.add_run().add_picture(io.BytesIO(png), width=Inches(1))
    # The truncated PNG and the member declaring 4 GB are parts of their own.
    from docx.opc.constants import RELATIONSHIP_TYPE as RT
    from docx.opc.packuri import PackURI
    from docx.opc.part import Part
    truncated = Part(PackURI("/word/media/truncated.png"), "image/png", png[:40], d.part.package)
    huge = Part(PackURI("/word/media/huge.png"), "image/png", png, d.part.package)
    rid_truncated = d.part.relate_to(truncated, RT.IMAGE)
    rid_huge = d.part.relate_to(huge, RT.IMAGE)
    for label, rid in (("Truncated ", rid_truncated), ("Huge ", rid_huge)):
        p = d.add_paragraph(label)
        p.add_run().add_picture(io.BytesIO(png), width=Inches(1))
        p.runs[-1]._r.xpath(".//a:blip")[0].set(
            "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed", rid)
    p = d.add_paragraph("Missing ")
    p.add_run().add_picture(io.BytesIO(png), width=Inches(1))
    p.runs[-1]._r.xpath(".//a:blip")[0].set(
        "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed", "rId900")
    p = d.add_paragraph("Negative ")
    p.add_run().add_picture(io.BytesIO(png), width=Inches(1))
    p.runs[-1]._r.xpath(".//wp:extent")[0].set("cx", "-5")
    rid_good = d.part.get_or_add_image(io.BytesIO(png))[0]
    p = d.add_paragraph("Long style ")
    p.add_run()._r.append(vml_pict(rid_good, "x:" + "9" * 9990 + ";width:10pt"))
    p = d.add_paragraph("Escaping ")
    p.add_run().add_picture(io.BytesIO(png), width=Inches(1))
    p.runs[-1]._r.xpath(".//a:blip")[0].set(
        "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed", "rId901")
    d.save(path)
    # Relationships python3-docx will not write: a missing member and one
    # leaving the package; and the huge member's declared size.
    with zipfile.ZipFile(path) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == "word/_rels/document.xml.rels":
                extra = ('<Relationship Id="rId900" Type="%s" Target="media/missing.png"/>'
                         '<Relationship Id="rId901" Type="%s" Target="../../etc/passwd"/></Relationships>'
                         % (RT.IMAGE, RT.IMAGE))
                data = data.replace(b"</Relationships>", extra.encode())
            z.writestr(info.filename, data, zipfile.ZIP_STORED if info.filename == "word/media/huge.png"
                       else zipfile.ZIP_DEFLATED)
    raw = bytearray(out.getvalue())
    # Local header and central directory entry of huge.png: uncompressed
    # size 0xFFFFFFF0 (about 4 GB), the stored bytes unchanged.
    name = b"word/media/huge.png"
    at = raw.find(b"PK\x03\x04")
    while at >= 0:
        n = struct.unpack_from("<H", raw, at + 26)[0]
        if raw[at + 30:at + 30 + n] == name:
            struct.pack_into("<I", raw, at + 22, 0xFFFFFFF0)
        at = raw.find(b"PK\x03\x04", at + 4)
    at = raw.find(b"PK\x01\x02")
    while at >= 0:
        n = struct.unpack_from("<H", raw, at + 28)[0]
        if raw[at + 46:at + 46 + n] == name:
            struct.pack_into("<I", raw, at + 24, 0xFFFFFFF0)
        at = raw.find(b"PK\x01\x02", at + 4)
    with open(path, "wb") as f:
        f.write(raw)


def main():
    os.makedirs(DATA, exist_ok=True)
    png, jpeg = png_bytes(), jpeg_bytes()
    source = os.path.join(DATA, "pictures-source.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODT.format(png=base64.b64encode(png).decode(), jpeg=base64.b64encode(jpeg).decode()))
    work = tempfile.mkdtemp(prefix="zvtest-docx-")
    try:
        out = zvtools.convert(source, "docx:MS Word 2007 XML", work)
        shutil.copyfile(out, os.path.join(DATA, "pictures-lo.docx"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    python_docx(os.path.join(DATA, "pictures-pd.docx"), png, jpeg)
    python_docx_vml(os.path.join(DATA, "pictures-vml.docx"), png)
    python_docx_bad(os.path.join(DATA, "pictures-bad.docx"), png)


if __name__ == "__main__":
    zvtools.run_main(main)
