#!/usr/bin/python3
"""Lists the legacy form fields of a document, one line each:

    form_fields_check.py FILE

For a .docx (a zip), each w:ffData in document order as its children with
their attributes ("name=Text1 enabled calcOnExit=0 textInput(default=x)");
for a flat ODF text (.fodt, as LibreOffice converts a .doc), each field mark
as LibreOffice reads it: its type and its parameters in order.
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FIELD = "{urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0}"
TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"


def local(tag):
    return tag.split("}", 1)[-1]


def element(e):
    values = ",".join(f"{local(k)}={v}" for k, v in sorted(e.attrib.items()))
    children = " ".join(element(c) for c in e)
    out = local(e.tag)
    if list(e.attrib) == [W + "val"]:
        out += "=" + e.get(W + "val")
    elif values:
        out += f"[{values}]"
    if children:
        out += f"({children})"
    return out


def main(path):
    if zipfile.is_zipfile(path):
        root = ET.fromstring(zipfile.ZipFile(path).read("word/document.xml"))
        for data in root.iter(W + "ffData"):
            print(" ".join(element(c) for c in data))
        return
    root = ET.parse(path).getroot()
    for mark in root.iter():
        if local(mark.tag) not in ("fieldmark", "fieldmark-start"):
            continue
        kind = mark.get(FIELD + "type", "").rsplit(".", 1)[-1]
        params = [f"{p.get(FIELD + 'name')}={p.get(FIELD + 'value')}" for p in mark.iter(FIELD + "param")]
        name = mark.get(TEXT + "name", "")
        print(kind, "name=" + ("" if name.startswith("__Fieldmark__") else name), " ".join(sorted(params)))


if __name__ == "__main__":
    main(sys.argv[1])
