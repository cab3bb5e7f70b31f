#!/usr/bin/python3
"""Checks what zelvane wml-dump reads from the inline and anchored drawings of
a .docx against python3-lxml.

usage: drawing_check.py ZELVANE PACKAGE [MIN-INLINE MIN-ANCHOR]

In document order, every wp:inline and wp:anchor of the main document: its
attributes, its extent, effect extent, drawing properties (id, name,
description, hidden), simple position, horizontal and vertical positions
(relation, alignment, offsets), wraps with their distances and polygons
(every vertex) must equal what lxml finds; the graphic must be handed on.
Booleans compare as 1 and 0, numbers as decimal text. At least MIN-INLINE
inline and MIN-ANCHOR anchored drawings must be there (default 1 and 0).
Prints the problems; exits 1 on any.
"""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import props_check  # noqa: E402
import story_check  # noqa: E402
import zvtools  # noqa: E402

WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"

# The attributes the binding reads of each element, and which are booleans.
ATTRIBUTES = {
    "inline": ("distT", "distB", "distL", "distR"),
    "anchor": ("distT", "distB", "distL", "distR", "simplePos", "relativeHeight", "behindDoc", "locked",
               "layoutInCell", "hidden", "allowOverlap"),
    "extent": ("cx", "cy"),
    "effectExtent": ("l", "t", "r", "b"),
    "docPr": ("id", "name", "descr", "hidden"),
    "simplePos": ("x", "y"), "start": ("x", "y"), "lineTo": ("x", "y"),
    "positionH": ("relativeFrom",), "positionV": ("relativeFrom",),
    "wrapSquare": ("wrapText", "distT", "distB", "distL", "distR"),
    "wrapTight": ("wrapText", "distL", "distR"), "wrapThrough": ("wrapText", "distL", "distR"),
    "wrapTopAndBottom": ("distT", "distB"),
    "wrapPolygon": ("edited",),
}
BOOLEANS = {"simplePos", "behindDoc", "locked", "layoutInCell", "hidden", "allowOverlap", "edited"}
TEXTS = {"name", "descr", "relativeFrom", "wrapText"}
CHILDREN = {"extent", "effectExtent", "docPr", "cNvGraphicFramePr", "graphic", "simplePos", "positionH",
            "positionV", "wrapNone", "wrapSquare", "wrapTight", "wrapThrough", "wrapTopAndBottom", "wrapPolygon",
            "start", "lineTo"}
LEAVES = ("align", "offset", "posOffset")


def value(name, text):
    if name in BOOLEANS:
        return "1" if text in ("1", "true", "on") else "0"
    if name in TEXTS:
        return text
    try:
        return str(int(text))
    except ValueError:
        return "0"


def local(tag):
    return tag.split("}", 1)[1] if "}" in tag else tag


def from_part(e):
    name = local(e.tag)
    attrs = {a: value(a, e.get(a)) for a in ATTRIBUTES.get(name, ()) if e.get(a) is not None}
    leaves = [(local(c.tag), value(local(c.tag), c.text or "")) if local(c.tag) != "align" else ("align", c.text)
              for c in e if c.tag in tuple(WP + n for n in LEAVES)]
    kids = [] if name == "graphic" else \
        [(local(c.tag), from_part(c)) for c in e if (c.tag.startswith(WP) or c.tag == A + "graphic") and
         local(c.tag) in CHILDREN]
    return name, attrs, leaves, kids


def from_journal(getter, node):
    name = getter[3:-len("Builder")]
    attrs = {}
    leaves = []
    for op, values in node.values.items():
        if op.startswith("set_") and op.endswith("_Attribute"):
            attrs[op[4:-len("_Attribute")]] = values[-1]
        elif op.startswith("Set_") and op.endswith("_Leaf"):
            leaves += [(op[4:-len("_Leaf")], v) for v in values]
    # Leaves of one kind keep their order; across kinds the journal's order is
    # the document's, which the values' grouping loses: compare sorted.
    kids = [] if name == "graphic" else \
        [(g[3:-len("Builder")], from_journal(g, c)) for g, c in node.children if g[3:-len("Builder")] in CHILDREN]
    return name, attrs, leaves, kids


def normal(d):
    name, attrs, leaves, kids = d
    return name, attrs, sorted(leaves), [(n, normal(k)) for n, k in kids]


def main(argv):
    zvtools.require_tool("python3-lxml")
    from lxml import etree
    zelvane, package = argv[1], argv[2]
    least = (int(argv[3]), int(argv[4])) if len(argv) > 4 else (1, 0)
    p = subprocess.run([zelvane, "wml-dump", package, "word/document.xml"], capture_output=True, text=True)
    if p.returncode != 0:
        print("wml-dump: " + p.stderr.strip())
        return 1
    nodes = list(story_check.walk(props_check.parse_journal(p.stdout)))
    with zipfile.ZipFile(package) as z:
        part = etree.fromstring(z.read("word/document.xml"))
    want = [normal(from_part(e)) for e in part.iter(WP + "inline", WP + "anchor")]
    got = [normal(from_journal(g, n)) for g, n in nodes if g in ("GetinlineBuilder", "GetanchorBuilder")]
    problems = []
    if len(want) != len(got):
        problems.append("%d drawings, journal %d" % (len(want), len(got)))
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            problems.append("drawing %d: %r, journal %r" % (i + 1, w, g))
    inline = sum(1 for w in want if w[0] == "inline")
    anchored = len(want) - inline
    if inline < least[0] or anchored < least[1]:
        problems.append("%d inline and %d anchored drawings, at least %d and %d expected"
                        % (inline, anchored, least[0], least[1]))
    for line in problems:
        print(line)
    print("drawing_check: %d inline, %d anchored, %d problems" % (inline, anchored, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
