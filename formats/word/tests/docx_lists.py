#!/usr/bin/python3
"""Prints the numbering and the font names of a .docx, read with zipfile and
xml only, in the terms doc-lists uses:

    docx_lists.py FILE.docx

One line per level of each abstract numbering, in file order:
"list=I level=L nfc=N start=S text=T" (T is the level text as stored, its
placeholders %1 ... %9 as they are), then "font=NAME" per font table entry.
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
NFC = {"decimal": 0, "upperRoman": 1, "lowerRoman": 2, "upperLetter": 3, "lowerLetter": 4, "ordinal": 5,
       "bullet": 23, "none": 255}


def val(element, name):
    found = element.find(W + name)
    return None if found is None else found.get(W + "val")


def main():
    with zipfile.ZipFile(sys.argv[1]) as z:
        numbering = ET.fromstring(z.read("word/numbering.xml"))
        fonts = ET.fromstring(z.read("word/fontTable.xml"))
    out = []
    for i, abstract in enumerate(numbering.findall(W + "abstractNum")):
        for lvl in abstract.findall(W + "lvl"):
            fmt = val(lvl, "numFmt")
            out.append("list=%d level=%s nfc=%s start=%s text=%s" % (
                i, lvl.get(W + "ilvl"), NFC.get(fmt, fmt), val(lvl, "start") or "0", val(lvl, "lvlText") or ""))
    for font in fonts.findall(W + "font"):
        out.append("font=" + font.get(W + "name"))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
