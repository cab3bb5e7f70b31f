#!/usr/bin/python3
"""What LibreOffice reads from a document, as lines of its flat ODF that two files can be compared by.

    flat_odf.py OUTDIR IN OUT [ELEMENT...]

converts IN and OUT (a .doc to .fodt, a .ppt to .fodp) with one start of LibreOffice, prints the
differences between their normalised lines (a unified diff) and exits 1 when there are any. With
ELEMENT names (such as style:list-level-label-alignment) only the lines of those elements are
compared. Normalised: the generator, the dates and edit counts of the document properties, the
revision-save ids, the numbers LibreOffice gives tracked changes, form fields, lists and headings as
it reads them, embedded data (by a hash), and the names of automatic styles and font faces, which
are named by their content (LibreOffice numbers them in the order it meets them)."""
import difflib
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import zvtools  # noqa: E402

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
CONFIG = "urn:oasis:names:tc:opendocument:xmlns:config:1.0"
PREFIXES = {OFFICE: "office", STYLE: "style", CONFIG: "config",
            "urn:oasis:names:tc:opendocument:xmlns:text:1.0": "text",
            "urn:oasis:names:tc:opendocument:xmlns:table:1.0": "table",
            "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0": "draw",
            "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0": "presentation",
            "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0": "fo",
            "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0": "svg",
            "urn:oasis:names:tc:opendocument:xmlns:meta:1.0": "meta",
            "http://purl.org/dc/elements/1.1/": "dc",
            "http://www.w3.org/1999/xlink": "xlink",
            "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0": "loext",
            "urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0": "field",
            "http://www.w3.org/XML/1998/namespace": "xml"}
UNSTABLE_META = {"generator", "creation-date", "date", "editing-duration", "editing-cycles", "print-date"}
UNSTABLE_VALUES = [(re.compile(r"^ct\d+$"), "ct#"), (re.compile(r"^__Fieldmark__\d+_\d+$"), "__Fieldmark__#"),
                   (re.compile(r"^list\d+$"), "list#"), (re.compile(r"^__RefHeading__\d+_\d+$"), "__RefHeading__#")]


def q(namespace, name):
    return "{%s}%s" % (namespace, name)


def short(tag):
    namespace, _, name = tag[1:].partition("}")
    return PREFIXES.get(namespace, namespace) + ":" + name


def content_key(element, drop):
    from lxml import etree
    copy = etree.fromstring(etree.tostring(element))
    copy.attrib.pop(drop, None)
    return hashlib.sha1(etree.tostring(copy, method="c14n")).hexdigest()[:8]


def rename(root, names):
    for e in root.iter():
        if isinstance(e.tag, str):
            for k, v in list(e.attrib.items()):
                if v in names and "name" in k.split("}")[-1]:
                    e.set(k, names[v])


def normalised(path):
    """The lines of a flat ODF file, normalised (see the module's description)."""
    from lxml import etree
    root = etree.parse(path, etree.XMLParser(huge_tree=True, collect_ids=False)).getroot()
    for meta in root.iter(q(OFFICE, "meta")):
        for child in list(meta):
            if isinstance(child.tag, str) and child.tag.split("}")[1] in UNSTABLE_META:
                meta.remove(child)
    for item in root.iter(q(CONFIG, "config-item")):
        if item.get(q(CONFIG, "name")) in ("Rsid", "RsidRoot"):
            item.text = "rsid"
    for data in root.iter(q(OFFICE, "binary-data")):
        data.text = "sha1:" + hashlib.sha1((data.text or "").replace("\n", "").encode()).hexdigest()[:16]
    faces = {}
    for decls in root.iter(q(OFFICE, "font-face-decls")):
        for face in decls:
            name = face.get(q(STYLE, "name"))
            if name is not None:
                faces[name] = "F~" + content_key(face, q(STYLE, "name"))
    rename(root, faces)
    styles = {}
    for autos in root.iter(q(OFFICE, "automatic-styles")):
        for s in autos:
            if s.get(q(STYLE, "name")):
                styles[s.get(q(STYLE, "name"))] = s
    names = {}
    for _ in range(3):  # styles that name other automatic styles settle in a few rounds
        names = {n: re.match(r"[A-Za-z_]*", n).group(0) + "~" + content_key(rename_copy(s, names), q(STYLE, "name"))
                 for n, s in styles.items()}
    rename(root, names)
    for parent in list(root.iter(q(OFFICE, "automatic-styles"))) + list(root.iter(q(OFFICE, "font-face-decls"))):
        kids = sorted(parent, key=lambda s: s.get(q(STYLE, "name"), ""))
        for k in kids:
            parent.remove(k)
        for k in kids:
            parent.append(k)
    lines = []

    def walk(e, depth):
        if not isinstance(e.tag, str):
            return
        attrs = " ".join("%s=%r" % (short(k), stable(v)) for k, v in sorted(e.attrib.items()))
        lines.append("  " * depth + short(e.tag) + (" " + attrs if attrs else ""))
        if e.text and e.text.strip("\n "):
            lines.append("  " * (depth + 1) + "#" + repr(e.text))
        for c in e:
            walk(c, depth + 1)
            if c.tail and c.tail.strip("\n "):
                lines.append("  " * (depth + 1) + "#" + repr(c.tail))
    walk(root, 0)
    return lines


def rename_copy(element, names):
    from lxml import etree
    copy = etree.fromstring(etree.tostring(element))
    rename(copy, names)
    return copy


def stable(value):
    for pattern, replacement in UNSTABLE_VALUES:
        if pattern.match(value):
            return replacement
    return value


def only(lines, elements):
    """The lines of the named elements alone (their indentation dropped)."""
    if not elements:
        return lines
    return [line.strip() for line in lines if line.strip().split(" ", 1)[0] in elements]


def differences(a, b, elements=()):
    """A unified diff of two flat ODF files' normalised lines (of the named elements alone, if given)."""
    return list(difflib.unified_diff(only(normalised(a), elements), only(normalised(b), elements),
                                     a, b, n=1, lineterm=""))


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    outdir, source, saved = (os.path.abspath(p) for p in argv[:3])
    elements = set(argv[3:])
    flat = "fodp" if source.lower().endswith(".ppt") else "fodt"
    os.makedirs(outdir, exist_ok=True)
    a, b = zvtools.convert_all([source, saved], flat, outdir)
    diff = differences(a, b, elements)
    for line in diff:
        print(line)
    return 1 if diff else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
