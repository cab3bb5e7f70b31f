#!/usr/bin/python3
"""Prints the listing that `zelvane package FILE` gives, read independently
with zipfile and ElementTree.

usage: read_package.py FILE

Defaults, then overrides, each sorted by their key's UTF-16 code units (a
later element with the same key wins), then the package relationships in
document order: tab-separated fields, as described in PackageCommands.h.
"""
import sys
import xml.etree.ElementTree as ET
import zipfile


def local(tag):
    return tag.rsplit("}", 1)[-1]


def units(text):
    return text.encode("utf-16-be")


def field(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def main():
    z = zipfile.ZipFile(sys.argv[1])
    names = set(z.namelist())
    lines = []
    if "[Content_Types].xml" in names:
        defaults, overrides = {}, {}
        for e in ET.fromstring(z.read("[Content_Types].xml")):
            if local(e.tag) == "Default":
                defaults[e.get("Extension")] = e.get("ContentType")
            elif local(e.tag) == "Override":
                overrides[e.get("PartName")] = e.get("ContentType")
        for k in sorted(defaults, key=units):
            lines.append("\t".join(["default", field(k), field(defaults[k])]))
        for k in sorted(overrides, key=units):
            lines.append("\t".join(["override", field(k), field(overrides[k])]))
    if "_rels/.rels" in names:
        for e in ET.fromstring(z.read("_rels/.rels")):
            if local(e.tag) != "Relationship":
                continue
            if None in (e.get("Id"), e.get("Type"), e.get("Target")):
                continue
            mode = "External" if e.get("TargetMode") == "External" else "Internal"
            lines.append("\t".join(["rel", field(e.get("Id")), field(e.get("Type")),
                                    field(e.get("Target")), mode]))
    sys.stdout.buffer.write("".join(l + "\n" for l in lines).encode("utf-8"))


if __name__ == "__main__":
    main()
