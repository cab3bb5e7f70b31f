#!/usr/bin/python3
"""prez_transitions_odp.py FILE...: converts each presentation with
LibreOffice (soffice --headless --convert-to odp, through the project's
runner tools/testsupport/zvtools.py) and prints, per file, "FILE pages N"
and then one line per page: its number and the transition and timing
attributes of its page style as content.xml holds them (the presentation:
and smil: attributes naming the effect, its direction and speed, the
advance and the visibility), sorted, so that two files can be compared
line by line."""
import os
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testsupport"))
import zvtools  # noqa: E402

DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
PRES = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
SMIL = "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"
ANIM = "urn:oasis:names:tc:opendocument:xmlns:animation:1.0"
PREFIX = {PRES: "presentation", SMIL: "smil"}
KEPT = ("transition-type", "transition-speed", "transition-style", "duration", "visibility", "type", "subtype",
        "direction", "fadeColor", "dur")


def page_lines(root):
    styles = {}
    for s in root.iter("{%s}style" % STYLE):
        props = s.find("{%s}drawing-page-properties" % STYLE)
        if props is not None:
            styles[s.get("{%s}name" % STYLE)] = props
    lines = []
    pages = root.findall(".//{%s}presentation/{%s}page" % (OFFICE, DRAW))
    for n, page in enumerate(pages, 1):
        props = styles.get(page.get("{%s}style-name" % DRAW))
        pairs = []
        if props is not None:
            for key, value in props.attrib.items():
                ns, local = key[1:].split("}")
                if ns in PREFIX and local in KEPT:
                    pairs.append("%s:%s=%s" % (PREFIX[ns], local, value))
        # The page's own transition element holds the effect's duration.
        for f in page.iter("{%s}transitionFilter" % ANIM):
            for key, value in f.attrib.items():
                ns, local = key[1:].split("}")
                if ns == SMIL and local == "dur":
                    pairs.append("transitionFilter:dur=%s" % value)
        lines.append("%d\t%s" % (n, " ".join(sorted(pairs))))
    return lines


def main(*paths):
    with tempfile.TemporaryDirectory(prefix="zvtest-prez-transitions-") as work:
        outs = zvtools.convert_all(list(paths), "odp", work)
        roots = []
        for odp in outs:
            with zipfile.ZipFile(odp) as z:
                roots.append(ET.fromstring(z.read("content.xml")))
    for path, root in zip(paths, roots):
        lines = page_lines(root)
        print("%s pages %d" % (os.path.basename(path), len(lines)))
        for line in lines:
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
