#!/usr/bin/python3
"""Writes a hand-edited copy of a LibreOffice .pptx, as other producers might
write it.

usage: make_variant_deck.py IN.pptx OUT.pptx

In ppt/presentation.xml and every slide, layout, master and notes part the
attributes of each element are reversed; the children of the presentation are
reversed too (the schema's order is not the reader's business), an element
of a later schema version is added to the presentation and to each slide, and
the relationship ids of the slide list are written under the prefix "rel"
(bound to the relationships namespace) instead of "r". Every other member is
copied unchanged (python3-lxml rewrites the parts).
"""
import sys
import zipfile

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
LATER = "http://schemas.example.org/presentationml/later"


def reversed_attributes(root):
    for element in root.iter():
        if not isinstance(element.tag, str):
            continue
        items = list(element.attrib.items())
        element.attrib.clear()
        for key, value in reversed(items):
            element.set(key, value)


def rewrite_presentation(data):
    root = etree.fromstring(data)
    reversed_attributes(root)
    children = list(root)
    for child in children:
        root.remove(child)
    for child in reversed(children):
        root.append(child)
    etree.SubElement(root, "{%s}laterSetting" % LATER, nsmap={"l": LATER}).set("on", "1")
    text = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
    # The slide list's ids under another prefix of the same namespace (lxml
    # would write the prefix the document element declares).
    return text.replace(b'<p:sldId r:id=', b'<p:sldId xmlns:rel="%s" rel:id=' % R.encode())


def rewrite_part(data, later):
    root = etree.fromstring(data)
    reversed_attributes(root)
    if later:
        root.insert(0, etree.Element("{%s}laterPart" % LATER, nsmap={"l": LATER}))
        # The first shape of the tree in another namespace, under its own
        # local name.
        shape = root.find(".//{%s}spTree/{%s}sp" % (P, P))
        if shape is not None:
            shape.tag = "{%s}sp" % LATER
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    parts = ("ppt/slides/", "ppt/slideLayouts/", "ppt/slideMasters/", "ppt/notesMasters/", "ppt/notesSlides/")
    with zipfile.ZipFile(argv[1]) as src, zipfile.ZipFile(argv[2], "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            data = src.read(info.filename)
            name = info.filename
            if name == "ppt/presentation.xml":
                data = rewrite_presentation(data)
            elif name.startswith(parts) and name.endswith(".xml") and "/_rels/" not in name:
                data = rewrite_part(data, name.startswith("ppt/slides/"))
            out.writestr(info, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
