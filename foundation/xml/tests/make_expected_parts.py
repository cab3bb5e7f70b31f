#!/usr/bin/python3
"""Writes the exact bytes expected of the XML parts that PartWriterTest writes.

usage: make_expected_parts.py OUTPUT_FOLDER

Each part is UTF-8 without a byte-order mark: the declaration, then every
start tag after one line feed, no indentation, and a separate end tag for
every element that was started.
"""
import os
import sys

DECL = '<?xml version="1.0" standalone="yes" ?>'
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

PARTS = {
    # The generator example: declaration, <a>, <b x="1"/>, text, </a>.
    "example.xml": DECL + '\n<a>\n<b x="1"/>t</a>',
    # Prefixed root with an extra declaration, a default-namespace child, and a
    # recorded subtree written back: attributes, all its text, then children
    # (the recorded child's namespace is the default in force: no declaration).
    "tree.xml": DECL
    + '\n<w:document xmlns:w="%s" xmlns:r="%s" name="a&quot;b&apos;c&amp;d&lt;e&gt;f">' % (W, REL)
    + '\n<Relationships xmlns="%s">' % PKG
    + '\n<Relationship Id="rId1" Target="media/\u00e9.png"></Relationship>'
    + '\n<Extra r:id="rId7" plain="1 &amp; 2">text &lt;here&gt;tail'
    + '\n<Relationship Id="rId2"></Relationship>'
    + '\n<x:note xmlns:x="urn:zelvane:test" x:kind="k">more</x:note>'
    + "</Extra></Relationships></w:document>",
    # Code units XML does not allow become U+FFFD; TAB, LF and a character
    # outside the BMP stay as they are.
    "badtext.xml": DECL
    + '\n<t xmlns="urn:zelvane:text">\ufffda\ufffdb\ufffdc\ufffdd\t\n\U0001F600e</t>',
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, text in PARTS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
