#!/usr/bin/python3
"""Checks zelvane wml-dump's listing of a .docx package against the package
read with zipfile and python3-lxml.

usage: wml_dump_check.py PACKAGE DUMP

The listing's 'part' lines must name the parts reached by relationship (the
package's office-document relationship, transitional or strict, then the
main part's styles and numbering relationships and the package's
extended-properties relationship; 'part none KIND' where there is none), in
the order document, styles, numbering, Properties; the styles part's section
must call GetstyleBuilder once per w:style element of the part, each section
must begin with its root's getter, and the extended properties' captured
element (the section's last line) must equal the part's. Prints the problems; exits 1
on any.
"""
import os
import posixpath
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

BASES = ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
         "http://purl.oclc.org/ooxml/officeDocument/relationships/")


def relationships(z, name, etree):
    try:
        root = etree.fromstring(z.read(name))
    except KeyError:
        return []
    return [(r.get("Type"), r.get("Target"), r.get("TargetMode")) for r in root if r.tag.endswith("Relationship")]


def find(rels, kind):
    for t, target, mode in rels:
        if mode != "External" and t in tuple(b + kind for b in BASES):
            return target
    return None


def resolve(source, target):
    if target.startswith("/"):
        return target[1:]
    return posixpath.normpath(posixpath.join(posixpath.dirname(source), target))


def own_text(e):
    """The text directly inside an element with children, pieces joined."""
    return "".join([e.text or ""] + [c.tail or "" for c in e])


def elements_equal(a, b):
    """Tag, attributes, children in order and texts; the text of an element
    with children (white space between them) is compared without blanks."""
    if a.tag != b.tag or dict(a.attrib) != dict(b.attrib) or len(a) != len(b):
        return False
    if len(a) == 0:
        if (a.text or "") != (b.text or ""):
            return False
    elif own_text(a).split() != own_text(b).split():
        return False
    return all(elements_equal(x, y) for x, y in zip(a, b))


def main(argv):
    zvtools.require_tool("python3-lxml")
    from lxml import etree
    package, dump = argv[1], argv[2]
    with open(dump, encoding="utf-8") as f:
        lines = f.read().split("\n")
    problems = []
    with zipfile.ZipFile(package) as z:
        main_part = resolve("", find(relationships(z, "_rels/.rels", etree), "officeDocument"))
        rels = relationships(z, posixpath.join(posixpath.dirname(main_part), "_rels",
                                                posixpath.basename(main_part) + ".rels"), etree)
        parts = [("document", main_part)]
        for kind in ("styles", "numbering"):
            target = find(rels, kind)
            parts.append((kind, resolve(main_part, target) if target else None))
        target = find(relationships(z, "_rels/.rels", etree), "extended-properties") or \
            find(relationships(z, "_rels/.rels", etree), "extendedProperties")
        parts.append(("Properties", resolve("", target) if target else None))
        expected = ["part /" + p if p else "part none " + k for k, p in parts]
        found = [line for line in lines if line.startswith("part ")]
        if found != expected:
            problems.append("part lines %s, expected %s" % (found, expected))
        sections = {}
        current = None
        for line in lines:
            if line.startswith("part "):
                current = line
                sections[current] = []
            elif current:
                sections[current].append(line)
        for kind, part in parts:
            if not part:
                continue
            section = sections.get("part /" + part, [])
            getter = "Get%sBuilder" % kind
            if not section or section[0] != getter:
                problems.append("%s: the listing does not begin with %s" % (part, getter))
            if kind == "Properties":
                # The captured element, on the line after the journal,
                # equals the part's document element.
                lines = [line for line in section if line]
                if len(lines) < 2 or not elements_equal(etree.fromstring(z.read(part)),
                                                        etree.fromstring(lines[-1].encode("utf-8"))):
                    problems.append("%s: the captured element differs from the part's" % part)
            if kind == "styles":
                root = etree.fromstring(z.read(part))
                styles = len(root.xpath("/*/*[local-name()='style']"))
                calls = section.count("GetstyleBuilder")
                if styles != calls or styles == 0:
                    problems.append("%s: %d w:style elements, %d GetstyleBuilder calls" % (part, styles, calls))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
