#!/usr/bin/python3
"""Checks the DrawingML fills, lines and effects against ElementTree
readings of the same markup, with the binding's table (dml-main.tab) as the
only description of the types.

usage: fill_check.py journal PACKAGE MEMBER DUMP.txt
       fill_check.py written TYPE ORIGINAL.xml WRITTEN.xml

journal: for every spPr of the part, the builder calls that `zelvane dml-dump`
printed for its fills, line and effects equal the calls that the table's
order of attributes and children gives for the same elements (kinds, getter
order, converted values; pieces of text are not compared).

written: WRITTEN, which our writer of TYPE wrote from what it read of
ORIGINAL, equals ORIGINAL under ElementTree's canonical form once everything
the writer cannot write is removed from ORIGINAL: the children of a written
type that its generator has no getter or choice item for (the table's
'norow' lines and choice members without 'item'), and whatever the reader
skips.

Prints one line per difference; exit status 0 when there is none, 1 else.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "codegen"))
import bindgen  # noqa: E402

TABLE = os.path.join(HERE, "..", "..", "codegen", "dml-main.tab")
FILLS = ("noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill", "ln", "effectLst", "effectDag")


def load():
    family = bindgen.read_table(TABLE)
    bindgen.resolve(family)
    bindgen.resolve_writing(family)
    return family


def local(name):
    return name.split("}")[-1]


def quoted(text):
    out = '"'
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out += "\\" + ch
        elif ch in "\b\f\n\r\t":
            out += {"\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}[ch]
        elif 0x20 <= code < 0x7F:
            out += ch
        elif code > 0xFFFF:
            code -= 0x10000
            out += "\\u%04x\\u%04x" % (0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF))
        else:
            out += "\\u%04x" % code
    return out + '"'


def leading_int(text, low, high):
    m = re.match(r"[+-]?\d+", text) if low < 0 else re.match(r"\d+", text)
    if not m:
        return 0
    value = int(m.group(0))
    return value if low <= value <= high else 0


def scaled(text, length, factor):
    m = re.fullmatch(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", text[:length])
    if not m:
        return 0
    value = round(float(text[:length]) * factor)
    return value if -2 ** 31 <= value < 2 ** 31 else 0


def shown(family, row, text):
    """The journal's text of the value that the row's setter receives."""
    kind = row.kind
    if kind in ("string", "string-by-value", "text"):
        return quoted(text)
    if kind == "int":
        return str(leading_int(text, -2 ** 31, 2 ** 31 - 1))
    if kind == "uint":
        return str(leading_int(text, 0, 2 ** 32 - 1))
    if kind == "uint-bits":
        value = leading_int(text, 0, 2 ** 32 - 1)
        return str(value - 2 ** 32 if value >= 2 ** 31 else value)
    if kind == "panose":
        # Ten bytes in the schema: the first eight digits of an all-hex text.
        if len(text) > 8 and re.fullmatch(r"[0-9a-fA-F]+", text):
            text = text[:8]
        kind = "hex"
    if kind == "hex":
        m = re.match(r"(0[xX])?([0-9a-fA-F]+)", text)
        value = int(m.group(2), 16) if m and int(m.group(2), 16) < 2 ** 32 else 0
        return ("%04X" if value < 0x10000 else "%08X") % value
    if kind == "bool":
        return {"1": "1", "true": "1", "on": "1", "0": "0", "false": "0", "off": "0"}[text]
    if kind == "enum":
        texts, aliases, _ = family.enums[row.enum]
        return texts[aliases[text]] if text in aliases else texts[texts.index(text)]
    if kind == "pct":
        return str(scaled(text, len(text) - 1, 1000) if text.endswith("%") else leading_int(text, -2 ** 31, 2 ** 31 - 1))
    if kind == "coord":
        units = {"mm": 36000, "cm": 360000, "in": 914400, "pt": 12700, "pc": 152400, "pi": 152400}
        if len(text) > 2 and text[-2:] in units:
            return str(scaled(text, len(text) - 2, units[text[-2:]]))
        return str(leading_int(text, -2 ** 31, 2 ** 31 - 1))
    raise ValueError(kind)


def journal(family, element, type_name, out):
    t = family.types[type_name]
    out.append("InitializeElement")
    attributes = {local(k): v for k, v in element.attrib.items()}
    for row in t.attrs:
        if row.local in attributes:
            out.append("%s %s" % (row.operation(), shown(family, row, attributes[row.local])))
    out.append("FinishAttributes")
    for child in element:
        rows = [r for r in t.children if r.local == local(child.tag)]
        if not rows:
            continue
        row = rows[0]
        if row.what == "child":
            out.append(row.operation())
            journal(family, child, row.type_name, out)
        elif row.kind == "text":
            out.append("%s %s" % (row.operation(), shown(family, row, child.text or "")))
        elif child.get("val") is not None:
            out.append("%s %s" % (row.operation(), shown(family, row, child.get("val"))))
    out.append("FinishChildren")


def entry_type(family, name):
    for t in family.type_order:
        if name in family.types[t].elements and len([n for n in family.type_order
                                                     if name in family.types[n].elements]) == 1:
            return t
    raise SystemExit("fill_check: no one type for %s" % name)


def split_children(lines):
    """(name, lines) of each direct child read in an element's journal."""
    children = []
    depth = 0
    current = None
    for line in lines:
        if depth == 1 and current is None and line.startswith("Get") and line.endswith("Builder"):
            current = (line[3:-7], [])
            continue
        if line == "InitializeElement":
            depth += 1
        if current is not None:
            current[1].append(line)
        if line == "FinishChildren":
            depth -= 1
            if depth == 1 and current is not None:
                children.append(current)
                current = None
    return children


def check_journal(package, member, dump_path):
    family = load()
    with zipfile.ZipFile(package) as z:
        root = ET.fromstring(z.read(member))
    expected = []
    for props in root.iter():
        if local(props.tag) != "spPr":
            continue
        for child in props:
            name = local(child.tag)
            if name in FILLS:
                lines = []
                journal(family, child, entry_type(family, name), lines)
                expected.append((name, lines))
    got = []
    with open(dump_path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("# "):
                parts = line[2:].split("/")
                got.append((parts[-1], [], parts[-1] == "spPr"))
            elif line and got and not line.startswith("Contents "):
                got[-1][1].append(line)
    # Each spPr is one entry of the dump: its fill, line and effect children
    # are cut out of its journal.
    got = [(name, lines) for props, entry, keep in got if keep
           for name, lines in split_children(entry) if name in FILLS]
    problems = []
    if not expected:
        problems.append("no fill, line or effect in any spPr of %s" % member)
    if len(got) != len(expected):
        problems.append("%d entries in the dump, %d expected" % (len(got), len(expected)))
    for i, (g, e) in enumerate(zip(got, expected)):
        if g != e:
            problems.append("entry %d (%s): dump\n  %s\nexpected\n  %s" % (i, e[0], "\n  ".join(g[1]), "\n  ".join(e[1])))
    return problems


def strip(family, element, type_name):
    """Removes what the writer of the type cannot write, in place."""
    t = family.types[type_name]
    allowed = {}
    attributes = set()
    for e in getattr(t, "writer", []):
        if e.what == "attr":
            attributes.add(e.row.local)
        elif e.what == "child":
            allowed[e.row.local] = e.row.type_name
        elif e.what == "choice":
            for item in family.choices[e.row.name]:
                allowed[item.local] = item.type_name
    for name in list(element.attrib):
        if local(name) not in attributes:
            del element.attrib[name]
    for child in list(element):
        name = local(child.tag)
        if name in allowed and family.types[allowed[name]].write:
            # What was read is written, an element left empty too.
            strip(family, child, allowed[name])
        else:
            element.remove(child)


def check_written(type_name, original_path, written_path):
    family = load()
    original = ET.parse(original_path).getroot()
    strip(family, original, type_name)
    # Both sides go through ElementTree's serializer, so that prefixes are
    # named alike (ns0, ns1, ... in order of use) before the canonical form.
    written = ET.parse(written_path).getroot()
    a = ET.canonicalize(ET.tostring(original, encoding="unicode"), strip_text=True)
    b = ET.canonicalize(ET.tostring(written, encoding="unicode"), strip_text=True)
    return [] if a == b else ["written\n  %s\nexpected\n  %s" % (b, a)]


def main(argv):
    if len(argv) == 5 and argv[1] == "journal":
        problems = check_journal(argv[2], argv[3], argv[4])
    elif len(argv) == 5 and argv[1] == "written":
        problems = check_written(argv[2], argv[3], argv[4])
    else:
        sys.stderr.write(__doc__)
        return 2
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
