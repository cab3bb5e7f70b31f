#!/usr/bin/python3
"""Writes cells.fodt, the document of the cell-selection edit checks, and
converts it to cells.doc with LibreOffice (through the project's one runner):

    make_cells_fixture.py [OUTDIR]     (default: the folder of this script)

cells.fodt: two long paragraphs (several lines each), a 3 x 3 table named
Grid whose cells hold a short phrase each ("north one" ... "west nine"),
then a long closing paragraph.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
"""

WORDS = ("amber basalt cobalt dune ember fjord glacier harbour island jetty kelp lagoon meadow "
         "nimbus orchard prairie quarry ravine summit tundra upland valley willow").split()
PHRASES = ["north one", "east two", "south three", "west four", "north five", "east six",
           "south seven", "west eight", "north nine"]


def long_paragraph(seed, words=60):
    return " ".join(WORDS[(seed * 5 + k * 7) % len(WORDS)] for k in range(words)) + "."


def cells_fodt():
    body = ["<text:p>%s</text:p>" % long_paragraph(1), "<text:p>%s</text:p>" % long_paragraph(2),
            '<table:table table:name="Grid"><table:table-column table:number-columns-repeated="3"/>']
    for row in range(3):
        body.append("<table:table-row>")
        for col in range(3):
            body.append("<table:table-cell><text:p>%s</text:p></table:table-cell>" % PHRASES[row * 3 + col])
        body.append("</table:table-row>")
    body.append("</table:table>")
    body.append("<text:p>%s</text:p>" % long_paragraph(3))
    return HEAD + "\n".join(body) + "\n</office:text></office:body></office:document>\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "cells.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(cells_fodt())
    print(zvtools.convert(path, "doc", out))


if __name__ == "__main__":
    main()
