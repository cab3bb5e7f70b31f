#!/usr/bin/python3
"""wml_same.py A B [MEMBER]: whether two WordprocessingML parts (XML files,
or .docx packages whose word/document.xml, or MEMBER, is compared) are the same as the writers
may legitimately change them: names compared by namespace, not prefix;
on/off values "true"/"on" and a missing val are "1", "false"/"off" "0"; a
leaf's default written out; hexadecimal compared as numbers; white space
between elements ignored; attributes the binding does not keep (w14:paraId,
w14:textId, namespace declarations) left out; mc:Ignorable compared as the
prefixes both name; the children of an element its writer writes from the
table's rows (w:rPr, w:pPr, w:pBdr ...) compared in the rows' order, an
element of another namespace kept after the child before it; enumeration
values, attributes and children under their other names (w:jc "start",
w:ind w:start, w:tcMar's w:start) as the names they stand for; such an element with nothing in it,
a leaf without value and an element of a written type with nothing in it
(a run, row properties), as absent (the writers leave them out); of a
child such an element holds once, read twice, the last one (w:tblW twice
in a w:tblPr); a leaf whose value may be composed of on/off attributes
(w:tblLook) compared as that value. Leaf kinds
come from the tables (bindgen). Prints the first difference and exits 1;
exit 0 when the same.
"""
import os
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "codegen"))
import bindgen  # noqa: E402
from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
DROPPED = {"{%s}paraId" % W14, "{%s}textId" % W14}
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "codegen", "wml-main.tab")


def kinds():
    """Leaf and attribute kinds by local name, from the family table; the
    child orders of the elements written from rows, by element name; the
    other names of attributes, by element name."""
    family = bindgen.read_table(TABLE)
    for imported in family.imports:
        bindgen.resolve(imported)
        bindgen.resolve_writing(imported)
    bindgen.resolve(family)
    bindgen.resolve_writing(family)
    leaves, attrs, defaults = {}, {}, bindgen.enum_defaults(family)

    def enum_aliases(row):
        if row.kind != "enum" or row.enum not in family.enums:
            return {}
        texts, aliases, _ = family.enums[row.enum]
        return {a: texts[v] for a, v in aliases.items()}

    orders, renamed, singles, children_renamed = {}, {}, {}, {}
    for t in family.types.values():
        for row in t.attrs:
            attrs.setdefault(row.local, (row.kind, enum_aliases(row)))
        for row in t.children:
            if row.what == "leaf":
                default = defaults.get(row.enum) if row.kind == "enum" else None
                if default is not None and row.enum in family.enums:
                    default = family.enums[row.enum][0][default]
                leaves[row.local] = (row.kind, default,
                                     enum_aliases(row), dict(row.bits))
        for element in t.elements:
            if t.aliases:
                renamed[element] = {a.local: a.alias_of for a in t.aliases}
    # Children under other names (w:start for w:left), by the element names
    # of their types' rows.
    for t in family.types.values():
        for row in t.children:
            if row.what == "child" and row.type_name in family.types and family.types[row.type_name].child_aliases:
                children_renamed.setdefault(row.local, {}).update(
                    {a.local: a.alias_of for a in family.types[row.type_name].child_aliases})
    # Written types (not captured, no repeated choice groups, no text): the
    # element names they are written under, and their children's order (a
    # group asked once in its place: w:tcPr's cell revision mark).
    for t in family.types.values():
        for row in t.children:
            if row.what != "child" or row.type_name not in family.types:
                continue
            c = family.types[row.type_name]
            if not c.write or c.captured or c.text or any(e.what == "choice" and "choices" in e.row.flags
                                                           for e in c.writer):
                continue
            order = [n for e in c.writer for n in
                     ([m.local for m in bindgen.group_members(family, e.row.name)] if e.what == "choice" else
                      [e.row.local] if e.what in ("child", "leaf") else [])]
            once = singles.setdefault(row.local, set())
            once |= {e.row.local for e in c.writer if e.what in ("child", "leaf") and "repeat" not in e.row.flags}
            known = orders.setdefault(row.local, [])
            # One name written from several types (rPr): one order of them all.
            if len(order) > len(known):
                order, known[:] = known[:], order
            known += [n for n in order if n not in known]
    # Elements of written types: written only with something in them.
    written = {row.local for t in family.types.values() for row in t.children
               if row.what == "child" and row.type_name in family.types and family.types[row.type_name].write and
               not family.types[row.type_name].captured}
    for _, rows in family.groups.values():
        written |= {row.local for row in rows if row.what == "child" and row.type_name in family.types and
                    family.types[row.type_name].write and not family.types[row.type_name].captured}
    # Elements written even when empty (items started by force).
    forced = {row.local for t in family.types.values() for row in t.children if "start" in row.flags}
    for _, rows in family.groups.values():
        forced |= {row.local for row in rows if "start" in row.flags}
    return leaves, attrs, orders, renamed, forced, singles, written, children_renamed


LEAVES, ATTRS, ORDERS, RENAMED, FORCED, SINGLES, WRITTEN, CHILDREN_RENAMED = kinds()


def on_off(v):
    return {"true": "1", "on": "1", "false": "0", "off": "0"}.get(v, v)


def value(kind, v, aliases=None):
    if aliases and v in aliases:
        return aliases[v]
    if kind == "bool":
        return on_off(v)
    if kind in ("hex", "hex2", "hex4", "hex8"):
        try:
            return "%X" % int(v, 16)
        except ValueError:
            return v
    return v


# Strict names, which the binding reads as the transitional ones and the
# writers write transitional.
STRICT = {"http://purl.oclc.org/ooxml/wordprocessingml/main": W,
          "http://purl.oclc.org/ooxml/officeDocument/relationships":
          "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}


def transitional(name):
    q = etree.QName(name)
    return "{%s}%s" % (STRICT[q.namespace], q.localname) if q.namespace in STRICT else name


def load(path, member="word/document.xml"):
    if zipfile.is_zipfile(path):
        data = zipfile.ZipFile(path).read(member)
    else:
        with open(path, "rb") as f:
            data = f.read()
    root = etree.fromstring(data, etree.XMLParser(remove_blank_text=True))
    for e in root.iter():
        if isinstance(e.tag, str):
            e.tag = transitional(e.tag)
            for k in [k for k in e.attrib if transitional(k) != k]:
                e.attrib[transitional(k)] = e.attrib.pop(k)
    return root


def attributes(e):
    local = etree.QName(e).localname
    mine = etree.QName(e).namespace == W
    leaf = LEAVES.get(local) if mine else None
    renamed = RENAMED.get(local, {}) if mine else {}
    out = {}
    for k, v in e.attrib.items():
        if k in DROPPED:
            continue
        q = etree.QName(k)
        if q.namespace == MC and q.localname == "Ignorable":
            continue
        if leaf and q.namespace == W and q.localname == "val":
            v = value(leaf[0], v, leaf[2])
        elif q.namespace in (W, None):
            if q.localname in renamed:
                # Read under its usual name when that is absent.
                usual = "{%s}%s" % (q.namespace, renamed[q.localname]) if q.namespace else renamed[q.localname]
                if usual in e.attrib:
                    continue
                k, q = usual, etree.QName(usual)
            kind, aliases = ATTRS.get(q.localname, (None, None))
            v = value(kind, v, aliases)
        out[k] = v
    if leaf and leaf[3]:
        # A value in hexadecimal or, without it, the bits of its on/off
        # attributes (w:tblLook): compared as the value.
        bits = {"{%s}%s" % (W, k): b for k, b in leaf[3].items()}
        if "{%s}val" % W not in out:
            composed = sum(b for k, b in bits.items() if on_off(out.get(k, "0")) == "1")
            out["{%s}val" % W] = "%X" % composed
        for k in bits:
            out.pop(k, None)
    if leaf and "{%s}val" % W not in out:
        if leaf[0] == "bool":
            out["{%s}val" % W] = "1"
        elif leaf[1] is not None:
            out["{%s}val" % W] = leaf[1]
    return out


def ignorable(e):
    """The namespaces an mc:Ignorable names, by the declarations in scope."""
    names = e.get("{%s}Ignorable" % MC, "").split()
    return {e.nsmap.get(p) for p in names if e.nsmap.get(p)}


def normalise(root):
    """The children of row-written elements in their rows' order; empty ones
    of them, and leaves without value, taken out (innermost first)."""
    for e in reversed(list(root.iter())):
        if not isinstance(e.tag, str) or etree.QName(e).namespace != W:
            continue
        local = etree.QName(e).localname
        for c in e:
            if isinstance(c.tag, str) and etree.QName(c).namespace == W and \
                    etree.QName(c).localname in CHILDREN_RENAMED.get(local, {}):
                c.tag = "{%s}%s" % (W, CHILDREN_RENAMED[local][etree.QName(c).localname])
        order = ORDERS.get(local)
        if order is not None:
            rank, keyed = -1, []
            for i, c in enumerate(e):
                if isinstance(c.tag, str) and etree.QName(c).namespace == W and \
                        etree.QName(c).localname in order:
                    rank = order.index(etree.QName(c).localname)
                keyed.append((rank, i, c))
            keyed.sort(key=lambda x: (x[0], x[1]))
            for _, _, c in keyed:
                e.append(c)
            # A child written once that was read twice: the last one read.
            seen = set()
            for c in reversed(list(e)):
                name = etree.QName(c).localname if isinstance(c.tag, str) else None
                if name in SINGLES.get(local, ()) and etree.QName(c).namespace == W:
                    if name in seen:
                        e.remove(c)
                    seen.add(name)
        parent = e.getparent()
        if parent is None:
            continue
        empty = len(e) == 0 and not (e.text or "").strip() and not attributes(e)
        # A run of nothing (its properties empty) is left out as well.
        if empty and (order is not None or local in LEAVES or local in WRITTEN) and local not in FORCED:
            parent.remove(e)


def compare(a, b, path):
    if a.tag != b.tag:
        return "%s: element %s against %s" % (path, a.tag, b.tag)
    here = "%s/%s" % (path, etree.QName(a).localname)
    aa, ba = attributes(a), attributes(b)
    if aa != ba:
        return "%s: attributes %r against %r" % (here, aa, ba)
    if (a.text or "").strip() != (b.text or "").strip() and \
            (len(a) == 0 or len(b) == 0) and (a.text or "") != (b.text or ""):
        return "%s: text %r against %r" % (here, a.text, b.text)
    ka = [c for c in a if isinstance(c.tag, str)]
    kb = [c for c in b if isinstance(c.tag, str)]
    for i, (x, y) in enumerate(zip(ka, kb)):
        d = compare(x, y, "%s[%d]" % (here, i))
        if d:
            return d
    if len(ka) != len(kb):
        return "%s: %d children against %d" % (here, len(ka), len(kb))
    return None


def same(a, b, member="word/document.xml"):
    ea, eb = load(a, member), load(b, member)
    normalise(ea)
    normalise(eb)
    d = compare(ea, eb, "")
    if d:
        return d
    # The written list names at most what the read one did, each declared.
    ia, ib = ignorable(ea), ignorable(eb)
    if not ib <= ia:
        return "mc:Ignorable names %r beyond %r" % (ib - ia, ia)
    return None


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write("usage: wml_same.py A B [MEMBER]\n")
        return 2
    d = same(*argv[1:])
    if d:
        print(d)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
