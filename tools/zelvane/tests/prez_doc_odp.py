#!/usr/bin/python3
"""prez_doc_odp.py FILE...: converts each presentation with LibreOffice
(soffice --headless --convert-to odp, through the project's runner
tools/testsupport/zvtools.py) and prints, per file, "FILE pages N" and
then one line "PAGE<TAB>TEXT" per text paragraph of its pages as
content.xml holds them (pages counted from 1, paragraphs in document
order), so that two files can be compared line by line."""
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
PRESENTATION = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"


def paragraph_text(p):
    out = []

    def walk(e):
        if e.tag == "{%s}s" % TEXT:
            out.append(" " * int(e.get("{%s}c" % TEXT, "1")))
        elif e.tag == "{%s}tab" % TEXT:
            out.append("\\t")
        elif e.tag == "{%s}line-break" % TEXT:
            out.append("\\v")
        elif e.text:
            out.append(e.text)
        for child in e:
            walk(child)
            if child.tail:
                out.append(child.tail)

    walk(p)
    return "".join(out)


def strip_notes(page):
    for notes in page.findall("{%s}notes" % PRESENTATION):
        page.remove(notes)


def main(*paths):
    with tempfile.TemporaryDirectory(prefix="zvtest-prezdoc-odp-") as work:
        outs = zvtools.convert_all(list(paths), "odp", work)
        roots = []
        for odp in outs:
            with zipfile.ZipFile(odp) as z:
                roots.append(ET.fromstring(z.read("content.xml")))
    for path, root in zip(paths, roots):
        pages = root.findall(".//{%s}presentation/{%s}page" % (OFFICE, DRAW))
        print("%s pages %d" % (os.path.basename(path), len(pages)))
        for n, page in enumerate(pages, 1):
            strip_notes(page)
            for p in page.iter("{%s}p" % TEXT):
                print("%d\t%s" % (n, paragraph_text(p)))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main, *sys.argv[1:])
