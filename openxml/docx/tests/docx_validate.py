#!/usr/bin/python3
"""Checks the main document part of a package and the header, footer,
notes and comments parts it relates to: docx_validate.py PACKAGE.
Prints "well-formed" when lxml parses it and "valid" when it validates
against wml.xsd (xmllint, through echo_check.py's schema wrapping) as a
consumer of markup compatibility reads it (alternate content by its
fallback, as echo_check.py's --valid), else the complaint; exit status 1 on
either failure."""
import os
import posixpath
import sys
import tempfile
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "wordprocessingml", "tests"))
import echo_check  # noqa: E402


def main():
    z = zipfile.ZipFile(sys.argv[1])
    rels = etree.fromstring(z.read("_rels/.rels"))
    part = next(posixpath.normpath(r.get("Target").lstrip("/")) for r in rels
                if r.get("Type", "").endswith("/officeDocument"))
    parts = [part]
    own = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    if own in z.namelist():
        for r in etree.fromstring(z.read(own)):
            if r.get("Type", "").endswith(("/header", "/footer", "/footnotes", "/endnotes", "/comments")):
                parts.append(posixpath.normpath(posixpath.join(posixpath.dirname(part), r.get("Target"))))
    for name in parts:
        data = z.read(name)
        try:
            etree.fromstring(data)
        except etree.XMLSyntaxError as e:
            print("malformed", name, e)
            return 1
        with tempfile.TemporaryDirectory() as work:
            complaint = echo_check.validate(echo_check.compatible(data), work)
        if complaint:
            print("invalid", name, complaint)
            return 1
    print("well-formed")
    print("valid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
