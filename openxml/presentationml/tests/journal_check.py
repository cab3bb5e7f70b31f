#!/usr/bin/python3
"""Compares what `zelvane pptx-parts` printed with a python3-lxml reading of
the same parts.

usage: journal_check.py PACKAGE LISTING

LISTING is the verb's output: for each part a heading "part /NAME" (or "part
none") and its journal. For each part named, the package member is read with
lxml and the journal that the recording builders must give is worked out from
the PresentationML table (openxml/codegen/pml-main.tab, with the DrawingML
table it imports): the document element under the root of its local name (a
table-style list under DrawingML's), and
below it every element that its parent's type binds by local name (any
namespace), with the setters of the attributes present in the type's order
(an attribute by its local name under any prefix, a relationship id under
the prefix r or the relationships namespace, an id beside it only without a
prefix), the values converted as the
states convert them, the value leaves, the text between children, and the
getters of children in document order; an element the type does not bind is
left out with everything in it, as is the content of a type without rows;
a markup-compatibility block of a family that reads them gives its fallback's
children between BeginFallback and EndFallback.
Adjacent Contents lines are joined before the comparison (the reader may
split a text). Prints the first difference of each part; exit status 0 when
every part matches, 1 else; without python3-lxml it skips (77) unless
CI=true. Later part kinds reuse it as they are added to the table.
"""
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "openxml", "codegen"))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import bindgen  # noqa: E402
import zvtools  # noqa: E402

try:
    zvtools.require_tool("python3-lxml")
except zvtools.ToolMissing as missing:
    print(missing)
    sys.exit(77)
from lxml import etree  # noqa: E402

TABLE = os.path.join(ROOT, "openxml", "codegen", "pml-main.tab")
INT_RANGE = (-2 ** 31, 2 ** 31 - 1)
UINT_RANGE = (0, 2 ** 32 - 1)
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
UNITS = {"mm": 36000, "cm": 360000, "in": 914400, "pt": 12700, "pc": 152400, "pi": 152400}


def load_family():
    family = bindgen.read_table(TABLE)
    for imported in family.imports:
        bindgen.resolve(imported)
    bindgen.resolve(family)
    return family


def quoted(text):
    """A text as the journal quotes it."""
    out = ['"']
    escapes = {'"': '\\"', "\\": "\\\\", "\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}
    for ch in text:
        if ch in escapes:
            out.append(escapes[ch])
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        elif ord(ch) > 0xFFFF:
            v = ord(ch) - 0x10000
            out.append("\\u%04x\\u%04x" % (0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)))
        else:
            out.append("\\u%04x" % ord(ch))
    out.append('"')
    return "".join(out)


def integer(text, low_high):
    """The integer converters: a leading decimal number in range, else 0."""
    m = re.match(r"-?\d+", text)
    if not m:
        return 0
    value = int(m.group(0))
    return value if low_high[0] <= value <= low_high[1] else 0


def shown(kind, enum, text):
    """The journal's text of a value of the kind."""
    if kind == "bool":
        if text in ("1", "true", "on"):
            return "1"
        if text in ("0", "false", "off"):
            return "0"
        raise ValueError("bad boolean %r" % text)
    if kind == "enum":
        return text
    if kind in ("string", "string-by-value", "text"):
        return quoted(text)
    if kind == "int":
        return str(integer(text, INT_RANGE))
    if kind in ("uint", "uint-bits"):
        return str(integer(text, UINT_RANGE))
    if kind == "time":
        return "4294967295" if text == "indefinite" else str(integer(text, UINT_RANGE))
    if kind == "pct":
        if text.endswith("%"):
            return str(int(round(float(text[:-1]) * 1000)))
        return str(integer(text, INT_RANGE))
    if kind == "coord":
        m = re.match(r"^(-?[0-9.]+)(mm|cm|in|pt|pc|pi)$", text)
        if m:
            return str(int(round(float(m.group(1)) * UNITS[m.group(2)])))
        return str(integer(text, INT_RANGE))
    if kind in ("hex", "hex8", "hex4", "panose"):
        value = int(text, 16)
        return ("%08X" if kind == "hex8" or value > 0xFFFF else "%04X") % value
    raise ValueError("value kind %s is not compared" % kind)


def local(tag):
    return etree.QName(tag).localname


class Expected:
    def __init__(self, family):
        self.family = family
        self.lines = []

    def attributes(self, family, t, element):
        pairs = list(element.attrib.items())
        prefixes = {ns: p for p, ns in element.nsmap.items() if p}
        for row in t.attrs:
            found = None
            for key, value in pairs:
                q = etree.QName(key)
                if q.localname != row.local:
                    continue
                if getattr(row, "bare", False) and q.namespace:
                    continue
                if row.prefix:
                    spaces = [family.prefixes.get(row.prefix)] + family.prefix_aliases.get(row.prefix, [])
                    written = prefixes.get(q.namespace) if q.namespace else None
                    if written != row.prefix and not (getattr(row, "by_namespace", False) and q.namespace in spaces):
                        continue
                found = value
                break
            if found is not None:
                self.lines.append("%s %s" % (row.operation(), shown(row.kind, row.enum, found)))

    def element(self, family, t, element, replayed=False, depth=0):
        self.lines.append("InitializeElement")
        self.attributes(family, t, element)
        self.lines.append("FinishAttributes")
        if replayed:
            # An element handed on from a recorded fallback: its text, joined,
            # before its children.
            text = (element.text or "") + "".join(c.tail or "" for c in element)
            if text:
                self.lines.append("Contents " + quoted(text))
        elif element.text:
            self.lines.append("Contents " + quoted(element.text))
        self.children(family, t, element, replayed, depth)
        self.lines.append("FinishChildren")

    def children(self, family, t, children, replayed, depth):
        for child in children:
            if isinstance(child.tag, str):
                if family.alternate and child.tag == MC + "AlternateContent":
                    self.fallback(family, t, child, depth + 1)
                else:
                    row = next((r for r in t.children if r.local == local(child.tag)), None)
                    if row is not None:
                        self.child(row, child, replayed, depth)
            if child.tail and not replayed:
                self.lines.append("Contents " + quoted(child.tail))

    def fallback(self, family, t, block, depth):
        """A markup-compatibility block: told to the builder, then its
        fallback's children as if in its place (up to eight blocks deep)."""
        if depth > 8:
            return
        prefix = block.prefix
        self.lines.append("BeginFallback %s" % ((prefix + ":" if prefix else "") + "AlternateContent"))
        for part in block:
            if isinstance(part.tag, str) and part.tag == MC + "Fallback":
                self.children(family, t, part, True, depth)
                break
        self.lines.append("EndFallback")

    def child(self, row, element, replayed=False, depth=0):
        if row.what == "child":
            self.lines.append(row.operation())
            self.element(row.family, row.family.types[row.type_name], element, replayed, depth)
            return
        if row.kind == "text":
            self.lines.append("%s %s" % (row.operation(), quoted("".join(element.itertext()))))
            return
        val = element.get("val")
        if val is not None:
            self.lines.append("%s %s" % (row.operation(), shown(row.kind, row.enum, val)))
        elif row.kind == "bool":
            self.lines.append("%s 1" % row.operation())

    def part(self, document):
        # The family's roots, then those of the tables it imports (the
        # table-style list of DrawingML).
        for family in [self.family] + self.family.imports:
            for _, root, type_name in family.roots:
                if local(document.tag) == root:
                    self.lines.append("Get%sBuilder" % root)
                    self.element(family, family.types[type_name], document)
                    return self.lines
        return self.lines


def joined(lines):
    """Adjacent Contents lines as one."""
    out = []
    for line in lines:
        if line.startswith('Contents "') and out and out[-1].startswith('Contents "'):
            out[-1] = out[-1][:-1] + line[len('Contents "'):]
        else:
            out.append(line)
    return out


def listings(text):
    parts = []
    for line in text.split("\n"):
        if line.startswith("part "):
            parts.append((line[5:], []))
        elif line:
            parts[-1][1].append(line)
    return parts


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    family = load_family()
    with open(argv[2], encoding="utf-8") as f:
        parts = listings(f.read())
    problems = 0
    compared = 0
    with zipfile.ZipFile(argv[1]) as package:
        for name, lines in parts:
            if name == "none":
                if lines:
                    print("part none has a journal")
                    problems += 1
                continue
            document = etree.fromstring(package.read(name.lstrip("/")))
            expected = joined(Expected(family).part(document))
            got = joined(lines)
            compared += 1
            if got != expected:
                problems += 1
                for i, (a, b) in enumerate(zip(got, expected)):
                    if a != b:
                        print("%s: line %d: journal %r, lxml %r" % (name, i + 1, a, b))
                        break
                else:
                    print("%s: journal of %d lines, lxml %d" % (name, len(got), len(expected)))
    if not compared:
        print("no part compared")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
