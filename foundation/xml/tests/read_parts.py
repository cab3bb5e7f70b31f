#!/usr/bin/python3
"""Reads written XML parts back with Python's ElementTree.

usage: read_parts.py PART...

For each part: checks that it has no byte-order mark and decodes as strict
UTF-8, parses it, and prints one line per item (JSON strings, ASCII only):
  P <file name>
  E {namespace}local        element start
  A {namespace}name "value" each attribute, in document order
  T "text"                  text before the first child (when not empty)
  /E                        element end
  L "tail"                  text after the element (when not empty)
Exits with status 1 and a message on the first failed check.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET


def dump(element, out):
    out.append("E " + element.tag)
    for name, value in element.attrib.items():
        out.append("A %s %s" % (name, json.dumps(value)))
    if element.text:
        out.append("T " + json.dumps(element.text))
    for child in element:
        dump(child, out)
    out.append("/E")
    if element.tail:
        out.append("L " + json.dumps(element.tail))


def main():
    out = []
    for path in sys.argv[1:]:
        data = open(path, "rb").read()
        if data.startswith(b"\xef\xbb\xbf"):
            print("byte-order mark in " + path)
            return 1
        try:
            data.decode("utf-8", errors="strict")
        except UnicodeDecodeError as e:
            print("not UTF-8: %s: %s" % (path, e))
            return 1
        out.append("P " + os.path.basename(path))
        dump(ET.fromstring(data), out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
