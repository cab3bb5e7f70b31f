#!/usr/bin/python3
"""Compares the binding tables with the ECMA-376 transitional schemas.

usage: check_xsd.py [TABLE XSD-FOLDER DEVIATIONS]

Every enumeration of the table's enumeration file must have the value texts
of the schema's simple type of the same name (xsd/*.xsd), in the same order.

Every complex type of the table (default dml-main.tab beside this script)
must have the schema's attributes and child elements (groups expanded), by
name and in order, each of the kind its schema type asks for: a child of the
schema's type, an attribute or value leaf ('val') converted as its simple
type is (an enumeration by its name; booleans; hexadecimal; integers; the
percentage unions ST_Percentage, ST_PositivePercentage, ST_FixedPercentage and
ST_PositiveFixedPercentage as 'pct'; ST_Coordinate and ST_Coordinate32 as
'coord'; texts).

The deviation file (xsd-deviations.txt) names what deliberately differs, one
'NAME: reason' a line: an enumeration (ST_X), a type's attribute or child
(CT_X.name), or a type's whole list of attributes or children (CT_X@ or
CT_X/). A listed deviation that no longer differs is an error too, so that
the list stays true. Prints one line per problem and a closing count; exits 1
on any problem.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bindgen  # noqa: E402

XS = "{http://www.w3.org/2001/XMLSchema}"


def schema_enumerations(folder):
    found = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.xsd"))):
        for simple in ET.parse(path).getroot().iter(XS + "simpleType"):
            name = simple.get("name")
            values = [e.get("value") for e in simple.iter(XS + "enumeration")]
            if name and values:
                found.setdefault(name, values)
    return found


PERCENT = {"ST_Percentage", "ST_PositivePercentage", "ST_FixedPercentage", "ST_PositiveFixedPercentage"}
COORD = {"ST_Coordinate", "ST_Coordinate32"}
INTEGERS = {"int", "long", "unsignedInt", "unsignedByte", "short", "byte", "unsignedShort", "integer"}


class Schema:
    """The named simple types, complex types, groups and attribute groups of
    the schema files, each by its local name."""

    def __init__(self, folder):
        self.simple, self.complex, self.groups, self.attribute_groups = {}, {}, {}, {}
        for path in sorted(glob.glob(os.path.join(folder, "*.xsd"))):
            for node in ET.parse(path).getroot():
                name = node.get("name")
                table = {XS + "simpleType": self.simple, XS + "complexType": self.complex,
                         XS + "group": self.groups, XS + "attributeGroup": self.attribute_groups}.get(node.tag)
                if name and table is not None:
                    table.setdefault(name, node)

    @staticmethod
    def local(name):
        return name.split(":")[-1] if name else name

    def attributes(self, node):
        """(name, type) of the attributes of a complex type, in order."""
        found = []
        for child in node:
            if child.tag == XS + "attribute":
                found.append((child.get("name") or self.local(child.get("ref")), self.local(child.get("type"))))
            elif child.tag == XS + "attributeGroup":
                found += self.attributes(self.attribute_groups[self.local(child.get("ref"))])
        return found

    def elements(self, node):
        """(name, type) of the child elements, groups expanded, in order."""
        found = []
        for child in node:
            if child.tag == XS + "element":
                found.append((child.get("name") or self.local(child.get("ref")), self.local(child.get("type"))))
            elif child.tag == XS + "group":
                found += self.elements(self.groups[self.local(child.get("ref"))])
            elif child.tag in (XS + "sequence", XS + "choice", XS + "all"):
                found += self.elements(child)
        return found

    def kind(self, type_name, enums):
        """The table kind of a simple type: 'enum ST_X', 'pct', 'coord',
        'bool', 'hex', 'int', 'string', or '?'."""
        if type_name in PERCENT:
            return "pct"
        if type_name in COORD:
            return "coord"
        if type_name in enums:
            return "enum " + type_name
        if type_name == "boolean":
            return "bool"
        if type_name == "hexBinary":
            return "hex"
        if type_name in INTEGERS:
            return "int"
        if type_name in ("string", "token"):
            return "string"
        node = self.simple.get(type_name)
        if node is None:
            return "?"
        union = node.find(XS + "union")
        if union is not None:
            return "union of " + " ".join(self.local(m) for m in union.get("memberTypes", "").split())
        restriction = node.find(XS + "restriction")
        if restriction is not None and restriction.get("base"):
            return self.kind(self.local(restriction.get("base")), enums)
        return "?"


def table_kind(row):
    kind = "enum " + row.enum if row.kind == "enum" else row.kind
    return {"uint": "int", "string-by-value": "string", "text": "string"}.get(kind, kind)


def compare_types(family, schema, deviations, used):
    """One line per difference between the table's types and the schema's."""
    problems = []

    def differ(key, message):
        if key in deviations:
            used.add(key)
        else:
            problems.append(message)

    for name in family.type_order:
        t = family.types[name]
        node = schema.complex.get(name)
        where = "%s:%d" % t.where
        if node is None:
            differ(name, "%s: %s is not a complex type of the schema" % (where, name))
            continue
        theirs_attrs = schema.attributes(node)
        ours_attrs = [(row.name, row) for row in t.attrs]
        if [n for n, _ in ours_attrs] != [n for n, _ in theirs_attrs]:
            differ(name + "@", "%s: attributes of %s %s differ from the schema's %s"
                   % (where, name, [n for n, _ in ours_attrs], [n for n, _ in theirs_attrs]))
        theirs = dict(theirs_attrs)
        for attr, row in ours_attrs:
            if attr in theirs:
                want = schema.kind(theirs[attr], family.enums)
                if table_kind(row) != want:
                    differ("%s.%s" % (name, attr), "%s:%d: %s.%s is %s, the schema's %s is %s"
                           % (row.where[0], row.where[1], name, attr, table_kind(row), theirs[attr], want))
        theirs_children = schema.elements(node)
        ours_children = [row.local for row in t.children]
        if ours_children != [n for n, _ in theirs_children]:
            differ(name + "/", "%s: children of %s %s differ from the schema's %s"
                   % (where, name, ours_children, [n for n, _ in theirs_children]))
        theirs = dict(theirs_children)
        for row in t.children:
            if row.local not in theirs:
                continue
            key = "%s.%s" % (name, row.local)
            if row.what == "child":
                if row.type_name != theirs[row.local]:
                    differ(key, "%s:%d: %s.%s is %s, the schema's is %s"
                           % (row.where[0], row.where[1], name, row.local, row.type_name, theirs[row.local]))
                continue
            leaf = schema.complex.get(theirs[row.local])
            vals = dict(schema.attributes(leaf)) if leaf is not None else {}
            want = schema.kind(vals["val"], family.enums) if "val" in vals else "?"
            if table_kind(row) != want:
                differ(key, "%s:%d: leaf %s.%s is %s, the schema's %s val is %s"
                       % (row.where[0], row.where[1], name, row.local, table_kind(row), theirs[row.local], want))
    return problems


def read_deviations(path):
    deviations = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            name, sep, reason = line.partition(":")
            if not sep or not reason.strip():
                raise SystemExit("%s:%d: expected 'NAME: reason'" % (path, number))
            deviations[name.strip()] = reason.strip()
    return deviations


def main(argv):
    table_path = argv[1] if len(argv) > 1 else os.path.join(HERE, "dml-main.tab")
    folder = argv[2] if len(argv) > 2 else os.path.join(HERE, "xsd")
    deviations_path = argv[3] if len(argv) > 3 else os.path.join(HERE, "xsd-deviations.txt")
    try:
        family = bindgen.read_table(table_path)
        bindgen.resolve(family)
    except bindgen.TableError as e:
        print(e)
        return 1
    schema = Schema(folder)
    enumerations = schema_enumerations(folder)
    deviations = read_deviations(deviations_path)
    used = set()
    problems = 0
    equal = 0
    for name in family.enum_order:
        texts, aliases, where = family.enums[name]
        same = enumerations.get(name) == texts
        if name in deviations:
            used.add(name)
            if same:
                print("%s:%d: %s is listed as a deviation but equals the schema" % (where[0], where[1], name))
                problems += 1
            continue
        if name not in enumerations:
            print("%s:%d: %s is not an enumeration of the schema" % (where[0], where[1], name))
            problems += 1
        elif not same:
            theirs = enumerations[name]
            missing = [t for t in theirs if t not in texts]
            extra = [t for t in texts if t not in theirs]
            print("%s:%d: %s differs from the schema (missing %s, not in the schema %s%s)"
                  % (where[0], where[1], name, missing, extra,
                     ", order differs" if not missing and not extra else ""))
            problems += 1
        else:
            equal += 1
    for line in compare_types(family, schema, deviations, used):
        print(line)
        problems += 1
    for name in deviations:
        if name not in used:
            print("%s: deviation %s no longer differs from the schema (or names nothing)" % (deviations_path, name))
            problems += 1
    print("check_xsd: %d enumerations equal to the schema, %d types compared, %d listed deviations, %d problems"
          % (equal, len(family.type_order), len(deviations), problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
