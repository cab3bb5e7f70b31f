#!/usr/bin/python3
"""Prints a .docx package's sections and paragraph styles as python3-docx
reads them: docx_sections.py FILE.

One line per section, "section WIDTH HEIGHT portrait|landscape TOP RIGHT
BOTTOM LEFT headers=KIND:PART,..." (lengths in twips, each header or footer
reference with its type and the part it points at), then one line per
paragraph of the body, "style NAME"."""
import sys

import docx
from docx.enum.section import WD_ORIENT
from docx.oxml.ns import qn


def twips(length):
    return "-" if length is None else str(length.twips)


def main():
    d = docx.Document(sys.argv[1])
    for s in d.sections:
        refs = []
        for e in s._sectPr:
            if e.tag in (qn("w:headerReference"), qn("w:footerReference")):
                part = d.part.rels[e.get(qn("r:id"))].target_part.partname
                refs.append("%s-%s:%s" % (e.tag.split("}")[1][:6], e.get(qn("w:type")), part))
        orient = "landscape" if s.orientation == WD_ORIENT.LANDSCAPE else "portrait"
        print("section %s %s %s %s %s %s %s headers=%s" % (
            twips(s.page_width), twips(s.page_height), orient, twips(s.top_margin), twips(s.right_margin),
            twips(s.bottom_margin), twips(s.left_margin), ",".join(refs)))
    for p in d.paragraphs:
        print("style %s" % p.style.name)


if __name__ == "__main__":
    main()
