#!/usr/bin/python3
"""Fixtures and checks of the "[Content_Types].xml" and ".rels" tests.

  package_parts.py expected OUTDIR   writes the two example texts, byte for byte,
                                     as content_types_expected.xml and rels_expected.xml
  package_parts.py inputs OUTDIR     writes the round-trip inputs content_types_in.xml
                                     and rels_in.xml (attributes in shuffled order,
                                     Defaults and Overrides mixed)
  package_parts.py dump FILE...      parses each file with xml.etree.ElementTree and
                                     prints the root's namespace and local name, then
                                     one line per child: local name and attributes
                                     sorted by name, as name=value separated by blanks
"""
import os
import sys
import xml.etree.ElementTree as ET

CT_NS = "http://schemas.openxmlformats.org/package/2006/content-types"
REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
DECL = '<?xml version="1.0" standalone="yes" ?>'
MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"


def write(outdir, name, lines):
    with open(os.path.join(outdir, name), "wb") as f:
        f.write("\n".join(lines).encode("utf-8"))


def expected(outdir):
    write(outdir, "content_types_expected.xml", [
        DECL,
        '<Types xmlns="%s">' % CT_NS,
        '<Default Extension="jpg" ContentType="image/jpeg"></Default>',
        '<Default Extension="png" ContentType="image/png"></Default>',
        '<Override ContentType="%s" PartName="/word/document.xml"></Override></Types>' % MAIN,
    ])
    write(outdir, "rels_expected.xml", [
        DECL,
        '<Relationships xmlns="%s">' % REL_NS,
        '<Relationship Target="docProps/app.xml" Type="A" Id="rId1"></Relationship>',
        '<Relationship TargetMode="External" Target="C" Type="B" Id="rId2"></Relationship></Relationships>',
    ])


def inputs(outdir):
    # Written as another producer would: declaration with an encoding, blanks
    # between elements, self-closing tags, attributes in any order.
    write(outdir, "content_types_in.xml", [
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
        '<Types xmlns="%s">' % CT_NS,
        '  <Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/sheet"/>',
        '  <Default ContentType="application/xml" Extension="xml"/>',
        '  <Override ContentType="application/main" PartName="/xl/workbook.xml"/>',
        '  <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
        '  <Override PartName="/xl/worksheets/sheet10.xml" ContentType="application/sheet"/>',
        '</Types>',
    ])
    write(outdir, "rels_in.xml", [
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
        '<Relationships xmlns="%s">' % REL_NS,
        '  <Relationship Type="http://t/officeDocument" Id="rId3" Target="xl/workbook.xml"/>',
        '  <Relationship Id="rId1" TargetMode="Internal" Target="docProps/app.xml" Type="http://t/app"/>',
        '  <Relationship Target="https://example.com/?a=1&amp;b=2" TargetMode="External" Id="rId2" Type="http://t/link"/>',
        '</Relationships>',
    ])


def dump(path):
    root = ET.parse(path).getroot()
    ns, local = root.tag[1:].split("}") if root.tag.startswith("{") else ("", root.tag)
    print(ns, local)
    for child in root:
        tag = child.tag.split("}")[-1]
        attrs = " ".join("%s=%s" % (k, child.attrib[k]) for k in sorted(child.attrib))
        print(tag, attrs)


def main(argv):
    if argv[1] == "expected":
        expected(argv[2])
    elif argv[1] == "inputs":
        inputs(argv[2])
    elif argv[1] == "dump":
        for path in argv[2:]:
            dump(path)
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
