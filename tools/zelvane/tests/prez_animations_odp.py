#!/usr/bin/python3
"""prez_animations_odp.py FILE...: converts each presentation with
LibreOffice (soffice --headless --convert-to odp, through the project's
runner tools/testsupport/zvtools.py) and prints, per file, "FILE pages N"
and then one line per effect of a page's main sequence, in the order they
play: the page's number, the effect's start (presentation:node-type), its
preset class, preset and subtype, its begin (smil:begin) and the text of
the shape it animates, with "by paragraph" when it builds the shape's text
one paragraph after the other, so that two files can be compared line by
line. With --behaviours first, each effect's line is followed by one line
per behaviour: its element, smil:attributeName, smil:begin, smil:dur, the
text of its target and its anim:sub-item.

usage: prez_animations_odp.py [--behaviours] FILE..."""
import os
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
import zvtools  # noqa: E402

ANIM = "urn:oasis:names:tc:opendocument:xmlns:animation:1.0"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
PRES = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
SMIL = "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"
XMLNS = "http://www.w3.org/XML/1998/namespace"


def shape_texts(page):
    """The first paragraph's text of each shape and of each paragraph, by id."""
    texts = {}
    for e in page.iter():
        for key in ("{%s}id" % DRAW, "{%s}id" % XMLNS):
            ident = e.get(key)
            if ident:
                texts[ident] = "".join(e.itertext()).strip().split("\n")[0][:20]
    return texts


def behaviours(node, texts):
    lines = []
    for child in node.iter():
        if child is node or child.tag.split("}")[0] != "{" + ANIM or child.tag.endswith("}par"):
            continue
        target = child.get("{%s}targetElement" % SMIL)
        lines.append("\t  " + " ".join([child.tag.split("}")[1], child.get("{%s}attributeName" % SMIL, "-"),
                                       child.get("{%s}begin" % SMIL, "-"), child.get("{%s}dur" % SMIL, "-"),
                                       texts.get(target, target or "?"), child.get("{%s}sub-item" % ANIM, "-")]))
    return lines


def effects(page, with_behaviours=False):
    texts = shape_texts(page)
    lines = []
    for seq in page.iter("{%s}seq" % ANIM):
        if seq.get("{%s}node-type" % PRES) != "main-sequence":
            continue
        for node in seq.iter():
            cls = node.get("{%s}preset-class" % PRES)
            if cls is None:
                continue
            target = None
            paragraph = False
            for child in node.iter():
                t = child.get("{%s}targetElement" % SMIL)
                if t and target is None:
                    target = t
                if child.tag == "{%s}iterate" % ANIM or child.get("{%s}sub-item" % ANIM) == "text":
                    paragraph = True
            parts = [node.get("{%s}node-type" % PRES, ""), cls, node.get("{%s}preset-id" % PRES, ""),
                     node.get("{%s}preset-sub-type" % PRES, "-"), node.get("{%s}begin" % SMIL, ""),
                     texts.get(target, target or "?")]
            if paragraph:
                parts.append("by paragraph")
            lines.append(" ".join(parts))
            if with_behaviours:
                lines.extend(behaviours(node, texts))
    return lines


def main(*paths):
    with_behaviours = bool(paths) and paths[0] == "--behaviours"
    if with_behaviours:
        paths = paths[1:]
    with tempfile.TemporaryDirectory(prefix="zvtest-prez-animations-") as work:
        outs = zvtools.convert_all(list(paths), "odp", work)
        roots = []
        for odp in outs:
            with zipfile.ZipFile(odp) as z:
                roots.append(ET.fromstring(z.read("content.xml")))
    for path, root in zip(paths, roots):
        pages = root.findall(".//{%s}presentation/{%s}page" % (OFFICE, DRAW))
        print("%s pages %d" % (os.path.basename(path), len(pages)))
        for n, page in enumerate(pages, 1):
            for line in effects(page, with_behaviours):
                print("%d\t%s" % (n, line))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
