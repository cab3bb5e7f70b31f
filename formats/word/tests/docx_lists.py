#!/usr/bin/python3
"""Prints the numbering and the font names of a .docx, read with zipfile and
xml only, in the terms doc-lists uses:

    docx_lists.py FILE.docx

One line per level of each numbering instance (w:num), in file order, with
its abstract numbering's levels and its start overrides applied:
"list=I level=L nfc=N start=S text=T" (T is the level text as stored, its
placeholders %1 ... %9 as they are), then "font=NAME" per font table entry.
A .doc keeps a restarted list as a list of its own, which is what a
numbering instance with a start override becomes here.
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
    abstracts = {a.get(W + "abstractNumId"): a for a in numbering.findall(W + "abstractNum")}
    for i, num in enumerate(numbering.findall(W + "num")):
        abstract = abstracts[val(num, "abstractNumId")]
        starts = {}
        for override in num.findall(W + "lvlOverride"):
            if val(override, "startOverride") is not None:
                starts[override.get(W + "ilvl")] = val(override, "startOverride")
        for lvl in abstract.findall(W + "lvl"):
            fmt = val(lvl, "numFmt")
            ilvl = lvl.get(W + "ilvl")
            out.append("list=%d level=%s nfc=%s start=%s text=%s" % (
                i, ilvl, NFC.get(fmt, fmt), starts.get(ilvl, val(lvl, "start") or "0"), val(lvl, "lvlText") or ""))
    for font in fonts.findall(W + "font"):
        out.append("font=" + font.get(W + "name"))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
