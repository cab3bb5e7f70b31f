#!/usr/bin/python3
"""prez_clicks_odp.py FILE...: converts each presentation with LibreOffice
(soffice --headless --convert-to odp, through the project's runner
tools/testsupport/zvtools.py) and prints, per file, "FILE pages N" and then
one line per page: its number and the click actions of its shapes as
content.xml holds them (presentation:action and xlink:href of each click
listener, in document order), then "link" and the xlink:href of each link
of their texts (text:a), so that two files can be compared line by line."""
import os
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
import zvtools  # noqa: E402

DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
PRES = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
XLINK = "http://www.w3.org/1999/xlink"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"


def main(*paths):
    with tempfile.TemporaryDirectory(prefix="zvtest-prez-clicks-") as work:
        outs = zvtools.convert_all(list(paths), "odp", work)
        roots = []
        for odp in outs:
            with zipfile.ZipFile(odp) as z:
                roots.append(ET.fromstring(z.read("content.xml")))
    for path, root in zip(paths, roots):
        pages = root.findall(".//{%s}presentation/{%s}page" % (OFFICE, DRAW))
        print("%s pages %d" % (os.path.basename(path), len(pages)))
        for n, page in enumerate(pages, 1):
            actions = []
            for e in page.iter("{%s}event-listener" % PRES):
                href = e.get("{%s}href" % XLINK)
                actions.append(e.get("{%s}action" % PRES, "") + (" " + href if href else ""))
            for a in page.iter("{%s}a" % TEXT):
                actions.append("link " + a.get("{%s}href" % XLINK, ""))
            print("%d\t%s" % (n, "|".join(actions)))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
