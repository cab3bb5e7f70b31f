#!/usr/bin/python3
"""Makes data/parts.zip, the package of XML parts that the XML runtime tests
read through zip member streams.

Run from anywhere: /usr/bin/python3 make_parts.py
Members (deflated unless noted):
  mixed.xml      data/mixed.xml: namespaces, prefixes, non-ASCII names, text
                 outside the BMP
  big.xml        a list of 400 items with multi-byte text, far beyond one
                 4,096-byte read (stored, so read as it is)
  rels.xml       a relationship part
  empty.xml      0 bytes
  truncated.xml  a part that ends inside an element
  wrong_root.xml a document element the test binding does not know
"""
import io
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
WHEN = (2012, 3, 4, 5, 6, 8)


def big_part():
    items = "".join('<item name="n%d">caf\u00e9 \u8868 \U0001f600 %d</item>\n' % (i, i)
                    for i in range(400))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<list xmlns="urn:zelvane:test:list">\n'
            + items + "</list>").encode("utf-8")


def main():
    with open(os.path.join(DATA, "mixed.xml"), "rb") as f:
        mixed = f.read()
    rels = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            b'<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            b'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    members = [
        ("mixed.xml", zipfile.ZIP_DEFLATED, mixed),
        ("big.xml", zipfile.ZIP_STORED, big_part()),
        ("rels.xml", zipfile.ZIP_DEFLATED, rels),
        ("empty.xml", zipfile.ZIP_DEFLATED, b""),
        ("truncated.xml", zipfile.ZIP_DEFLATED, b"<list><item name='a'>text"),
        ("wrong_root.xml", zipfile.ZIP_DEFLATED, b"<other><list><item name='x'/></list></other>"),
    ]
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, method, data in members:
            info = zipfile.ZipInfo(name, WHEN)
            info.compress_type = method
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    with open(os.path.join(DATA, "parts.zip"), "wb") as f:
        f.write(buf.getvalue())


if __name__ == "__main__":
    main()
