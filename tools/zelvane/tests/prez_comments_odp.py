#!/usr/bin/python3
"""prez_comments_odp.py FILE...: converts each presentation with LibreOffice
(soffice --headless --convert-to odp, through the project's runner
tools/testsupport/zvtools.py) and prints, per file, "FILE comments N" and
then one line per comment of its pages as content.xml holds them:
"PAGE<TAB>AUTHOR<TAB>INITIALS<TAB>DATE<TAB>X<TAB>Y<TAB>TEXT" (pages counted
from 1, paragraphs joined by "|"), so that two files can be compared line
by line."""
import os
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
import zvtools  # noqa: E402

DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
OFFICEOOO = "http://openoffice.org/2009/office"
DC = "http://purl.org/dc/elements/1.1/"
META = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"


def main(*paths):
    with tempfile.TemporaryDirectory(prefix="zvtest-prez-comments-") as work:
        outs = zvtools.convert_all(list(paths), "odp", work)
        roots = []
        for odp in outs:
            with zipfile.ZipFile(odp) as z:
                roots.append(ET.fromstring(z.read("content.xml")))
    for path, root in zip(paths, roots):
        pages = root.findall(".//{%s}presentation/{%s}page" % (OFFICE, DRAW))
        lines = []
        for n, page in enumerate(pages, 1):
            for a in page.findall("{%s}annotation" % OFFICEOOO):
                text = "|".join("".join(p.itertext()) for p in a.findall("{%s}p" % TEXT))
                lines.append("\t".join([str(n), a.findtext("{%s}creator" % DC, ""),
                                        a.findtext("{%s}creator-initials" % META, ""),
                                        a.findtext("{%s}date" % DC, ""), a.get("{%s}x" % SVG, ""),
                                        a.get("{%s}y" % SVG, ""), text]))
        print("%s comments %d" % (os.path.basename(path), len(lines)))
        for line in lines:
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
