#!/usr/bin/python3
"""Event dump of an XML file by Python's own Expat binding, for comparison with
the runtime's dump (XmlEventDump): element starts and ends and attributes with
the (prefix, local, namespace) codes of the name-code model, attributes in
document order, and each run of text joined into one line.

usage: expat_dump.py FILE [MEMBER]   (with MEMBER, FILE is a zip archive)
"""
import json
import os
import sys
import xml.parsers.expat
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from namecode import text_code  # noqa: E402


def codes(name):
    pieces = name.split("\n")
    if len(pieces) == 1:
        return (0, text_code(pieces[0]), 0)
    if len(pieces) == 2:
        return (0, text_code(pieces[1]), text_code(pieces[0]))
    return (text_code(pieces[2]), text_code(pieces[1]), text_code(pieces[0]))


def line(tag, name):
    return "%s %08x %08x %08x" % ((tag,) + codes(name))


def main(path, member=None):
    out = []
    parser = xml.parsers.expat.ParserCreate(namespace_separator="\n")
    parser.namespace_prefixes = True
    parser.ordered_attributes = True
    parser.buffer_text = True
    parser.buffer_size = 1 << 20

    def start(name, attributes):
        out.append(line("S", name))
        for i in range(0, len(attributes), 2):
            out.append(line("A", attributes[i]) + " " + json.dumps(attributes[i + 1]))

    def end(name):
        out.append(line("E", name))

    def text(data):
        out.append("T " + json.dumps(data))

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = text
    if member is None:
        with open(path, "rb") as f:
            parser.Parse(f.read(), True)
    else:
        with zipfile.ZipFile(path) as z:
            parser.Parse(z.read(member), True)
    sys.stdout.write("".join(l + "\n" for l in out))


if __name__ == "__main__":
    main(*sys.argv[1:3])
