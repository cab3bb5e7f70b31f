#!/usr/bin/python3
"""Checks that LibreOffice shows the same named cell styles in two flat
spreadsheets it converted: compare_lo_styles.py A.fods B.fods.

Each cell style of office:styles is compared by name with the attributes of
its property elements (text, cell and paragraph properties and the number
format it names, by that format's text; the font faces they name, by the
face's family and attributes). The styles LibreOffice makes for
the conditional formats of worksheets ("ConditionalStyle_...") belong to
the worksheets, not to the styles part, and are left out. Prints each
difference and exits 1 when there is one."""
import sys
from xml.etree import ElementTree

STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
NUMBER = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"


def number_formats(root):
    """The text of each data style by name (its elements and attributes)."""
    out = {}
    for s in root.iter():
        if s.tag.startswith("{%s}" % NUMBER) and s.get("{%s}name" % STYLE):
            out[s.get("{%s}name" % STYLE)] = ElementTree.tostring(s).replace(
                s.get("{%s}name" % STYLE).encode(), b"")
    return out


def font_faces(root):
    """Each font face declaration by name, as its attributes other than the
    name. LibreOffice numbers the names of faces of one family ("Calibri",
    "Calibri1") in the order it met them, which is not the same in every
    conversion: styles are compared by the face a name stands for."""
    out = {}
    for decls in root.iter("{%s}font-face-decls" % OFFICE):
        for face in decls.iter("{%s}font-face" % STYLE):
            out[face.get("{%s}name" % STYLE)] = sorted(
                (k.split("}")[-1], v) for k, v in face.attrib.items() if k != "{%s}name" % STYLE)
    return out


def cell_styles(path):
    root = ElementTree.parse(path).getroot()
    formats = number_formats(root)
    faces = font_faces(root)
    styles = {}
    for block in root.iter("{%s}styles" % OFFICE):
        for s in block.iter("{%s}style" % STYLE):
            if s.get("{%s}family" % STYLE) != "table-cell":
                continue
            if s.get("{%s}name" % STYLE).startswith("ConditionalStyle_"):
                continue
            props = {}
            for child in s:
                for k, v in child.attrib.items():
                    local = k.split("}")[-1]
                    if k.startswith("{%s}" % STYLE) and local.startswith("font-name") and v in faces:
                        v = repr(faces[v])
                    props[child.tag.split("}")[1] + "/" + local] = v
            data = s.get("{%s}data-style-name" % STYLE)
            if data:
                props["number-format"] = formats.get(data, data)
            props["parent"] = s.get("{%s}parent-style-name" % STYLE)
            styles[s.get("{%s}name" % STYLE)] = props
    return styles


def main():
    a, b = cell_styles(sys.argv[1]), cell_styles(sys.argv[2])
    problems = 0
    for name in sorted(set(a) | set(b)):
        if name not in a or name not in b:
            print("style %s only in %s" % (name, "the first" if name in a else "the second"))
            problems += 1
            continue
        for key in sorted(set(a[name]) | set(b[name])):
            if a[name].get(key) != b[name].get(key):
                print("style %s: %s %r against %r" % (name, key, a[name].get(key), b[name].get(key)))
                problems += 1
    print("compared %d cell styles" % len(a))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
