#!/usr/bin/python3
"""Writes the small open-XML package that the package tests read.

usage: make_package.py OUT [--slash-member] [--variant NAME]

Members, in this order: "[Content_Types].xml", "_rels/.rels",
"word/document.xml", "docProps/app.xml" (all deflated) and "media/a.png"
(stored). With --slash-member a member named "/lead.xml" is added, to test
how a leading "/" of a part name is handled. Dates are fixed.

Variants for the malformed-input tests:
  bad-xml          "[Content_Types].xml" is not well-formed
  default-no-type  a Default without ContentType
  no-rels          no "_rels/.rels"
  no-parts         neither "_rels/.rels" nor "[Content_Types].xml"
  truncated        the archive cut in the middle
"""
import io
import sys
import zipfile

WHEN = (2012, 3, 4, 5, 6, 8)
CT_NS = "http://schemas.openxmlformats.org/package/2006/content-types"
REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
OFFDOC = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
EXTPROPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"
HYPER = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    f'<Types xmlns="{CT_NS}">'
    '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
    '<Default Extension="png" ContentType="image/png"/>'
    '</Types>')

RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    f'<Relationships xmlns="{REL_NS}">'
    f'<Relationship Id="rId1" Type="{OFFDOC}" Target="word/document.xml"/>'
    f'<Relationship Target="docProps/app.xml" Id="rId3" Type="{EXTPROPS}"/>'
    f'<Relationship Id="rId4" TargetMode="External" Type="{HYPER}" Target="https://example.org/a?b=1&amp;c=2"/>'
    '</Relationships>')

DOCUMENT = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
    '<w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>')

APP = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
    '<Application>Python</Application></Properties>')

PNG = bytes.fromhex("89504e470d0a1a0a") + bytes(range(64))


def main():
    out = sys.argv[1]
    args = sys.argv[2:]
    variant = args[args.index("--variant") + 1] if "--variant" in args else None
    content_types = CONTENT_TYPES
    if variant == "bad-xml":
        content_types = content_types.replace("</Types>", "</Typo>")
    elif variant == "default-no-type":
        content_types = content_types.replace('<Default Extension="png" ContentType="image/png"/>',
                                              '<Default Extension="png"/>')
    members = [
        ("[Content_Types].xml", zipfile.ZIP_DEFLATED, content_types.encode()),
        ("_rels/.rels", zipfile.ZIP_DEFLATED, RELS.encode()),
        ("word/document.xml", zipfile.ZIP_DEFLATED, DOCUMENT.encode()),
        ("docProps/app.xml", zipfile.ZIP_DEFLATED, APP.encode()),
        ("media/a.png", zipfile.ZIP_STORED, PNG),
    ]
    if variant in ("no-rels", "no-parts"):
        members = [m for m in members if m[0] != "_rels/.rels"]
    if variant == "no-parts":
        members = [m for m in members if m[0] != "[Content_Types].xml"]
    if "--slash-member" in args:
        members.append(("/lead.xml", zipfile.ZIP_DEFLATED, b"<lead/>"))
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, method, data in members:
            info = zipfile.ZipInfo(name, WHEN)
            info.compress_type = method
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    data = buf.getvalue()
    if variant == "truncated":
        data = data[:len(data) // 2]
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
