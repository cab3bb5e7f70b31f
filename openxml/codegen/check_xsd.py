#!/usr/bin/python3
"""Compares the binding tables with the ECMA-376 transitional schemas.

usage: check_xsd.py [ENUMS XSD-FOLDER DEVIATIONS]

Without arguments every family beside this script is checked against its own
schema files in xsd/: the DrawingML enumerations (dml-main.enums), the
SpreadsheetML ones (sml-main.enums), the WordprocessingML ones
(wml-main.enums) and the PresentationML ones (pml-main.enums), and the types
of the DrawingML, SpreadsheetML and PresentationML tables (PresentationML's
compared in full, as DrawingML's). Every
enumeration must have the value texts of the schema's simple type of the same
name, in the same order. A SpreadsheetML type (sml-main.tab) must have the
attribute names and child element names of the schema's complex type of the
same name. A DrawingML type (dml-main.tab) must have the schema's attributes
and child elements (groups expanded) by name and in order, each of the kind
its schema type asks for: a child of the schema's type, an attribute or value
leaf ('val') converted as its simple type is (an enumeration by its name;
booleans; hexadecimal; integers; the percentage unions as 'pct'; ST_Coordinate
and ST_Coordinate32 as 'coord'; texts). The deviation file
(xsd-deviations.txt) names what deliberately differs, each with a reason: an
enumeration or a type by its name, a DrawingML type's attribute or child as
CT_X.name, its whole list of attributes or children as CT_X@ or CT_X/; a
listed deviation that no longer differs is an error too, so that the list
stays true. With arguments, one enumeration file is checked against every schema
of the folder. Prints one line per problem and a closing count; exits 1 on
any problem.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bindgen  # noqa: E402

XS = "{http://www.w3.org/2001/XMLSchema}"


# Each family: its enumeration file, its type table (None: enumerations only)
# and the schema files its names are looked up in, its own first.
# DrawingML's types are compared in full (names in order and value kinds),
# SpreadsheetML's by their sets of names.
FAMILIES = [
    ("dml-main.enums", "dml-main.tab", ["dml-*.xsd", "shared-*.xsd"]),
    ("sml-main.enums", "sml-main.tab", ["sml.xsd", "shared-*.xsd"]),
    (None, "sml-worksheet.tab", ["sml.xsd", "shared-*.xsd"]),
    ("wml-main.enums", None, ["wml.xsd", "shared-*.xsd"]),
    ("pml-main.enums", "pml-main.tab", ["pml.xsd", "dml-main.xsd", "shared-*.xsd"]),
]
FULL = {"dml-main.tab", "sml-worksheet.tab", "pml-main.tab"}


def schema_files(folder, patterns):
    files = []
    for pattern in patterns:
        files += sorted(glob.glob(os.path.join(folder, pattern)))
    return files


def schema_enumerations(files):
    found = {}
    for path in files:
        for simple in ET.parse(path).getroot().iter(XS + "simpleType"):
            name = simple.get("name")
            values = [e.get("value") for e in simple.iter(XS + "enumeration")]
            if name and values:
                found.setdefault(name, values)
    return found


def schema_types(path):
    """Complex type name -> (attribute names, child element names)."""
    root = ET.parse(path).getroot()
    types = {t.get("name"): t for t in root.findall(XS + "complexType")}
    groups = {g.get("name"): g for g in root.findall(XS + "group")}
    attribute_groups = {g.get("name"): g for g in root.findall(XS + "attributeGroup")}

    def local(name):
        return name.split(":")[-1]

    def walk(node, attrs, elements, seen):
        for child in node:
            tag = child.tag
            if tag == XS + "element":
                elements.append(child.get("name") or local(child.get("ref")))
            elif tag == XS + "attribute":
                attrs.append(child.get("name") or local(child.get("ref")))
            elif tag == XS + "group" and child.get("ref"):
                name = local(child.get("ref"))
                if name in groups and name not in seen:
                    walk(groups[name], attrs, elements, seen | {name})
            elif tag == XS + "attributeGroup" and child.get("ref"):
                name = local(child.get("ref"))
                if name in attribute_groups and name not in seen:
                    walk(attribute_groups[name], attrs, elements, seen | {name})
            elif tag == XS + "extension" and child.get("base"):
                base = local(child.get("base"))
                if base in types and base not in seen:
                    walk(types[base], attrs, elements, seen | {base})
                walk(child, attrs, elements, seen)
            elif tag in (XS + "sequence", XS + "choice", XS + "all", XS + "complexContent", XS + "simpleContent",
                         XS + "restriction"):
                walk(child, attrs, elements, seen)

    found = {}
    for name, node in types.items():
        attrs, elements = [], []
        walk(node, attrs, elements, {name})
        found[name] = (attrs, elements)
    return found


def check_types(table_path, files, deviations):
    """The table's types against the first schema file; returns (equal, problems)."""
    family = bindgen.read_table(table_path)
    bindgen.resolve(family)
    schema = schema_types(files[0])
    equal = problems = 0
    for name in family.type_order:
        t = family.types[name]
        ours = (sorted(r.local for r in t.attrs), sorted(r.local for r in t.children))
        theirs = schema.get(name)
        same = theirs is not None and ours == (sorted(theirs[0]), sorted(set(theirs[1])))
        if name in deviations:
            if same:
                print("%s:%d: %s is listed as a deviation but equals the schema" % (t.where[0], t.where[1], name))
                problems += 1
        elif theirs is None:
            print("%s:%d: %s is not a complex type of the schema" % (t.where[0], t.where[1], name))
            problems += 1
        elif not same:
            print("%s:%d: %s differs from the schema (attributes %s, elements %s; ours %s, %s)"
                  % (t.where[0], t.where[1], name, sorted(theirs[0]), sorted(set(theirs[1])), ours[0], ours[1]))
            problems += 1
        else:
            equal += 1
    return equal, problems


PERCENT = {"ST_Percentage", "ST_PositivePercentage", "ST_FixedPercentage", "ST_PositiveFixedPercentage"}
COORD = {"ST_Coordinate", "ST_Coordinate32"}
INTEGERS = {"int", "long", "unsignedInt", "unsignedByte", "short", "byte", "unsignedShort", "integer"}


class Schema:
    """The named simple types, complex types, groups and attribute groups of
    the schema files, each by its local name."""

    def __init__(self, files):
        self.simple, self.complex, self.groups, self.attribute_groups = {}, {}, {}, {}
        self.global_attributes = {}
        for path in files:
            for node in ET.parse(path).getroot():
                name = node.get("name")
                table = {XS + "simpleType": self.simple, XS + "complexType": self.complex,
                         XS + "group": self.groups, XS + "attributeGroup": self.attribute_groups,
                         XS + "attribute": self.global_attributes}.get(node.tag)
                if name and table is not None:
                    table.setdefault(name, node)

    @staticmethod
    def local(name):
        return name.split(":")[-1] if name else name

    def attributes(self, node):
        """(name, type) of the attributes of a complex type, in order."""
        found = []
        for child in node:
            if child.tag == XS + "attribute" and child.get("ref"):
                ref = self.global_attributes[self.local(child.get("ref"))]
                found.append((ref.get("name"), self.local(ref.get("type"))))
            elif child.tag == XS + "attribute":
                found.append((child.get("name"), self.local(child.get("type"))))
            elif child.tag == XS + "attributeGroup":
                found += self.attributes(self.attribute_groups[self.local(child.get("ref"))])
            elif child.tag in (XS + "simpleContent", XS + "complexContent", XS + "extension"):
                # The attributes a type adds to its text (the formula of f).
                found += self.attributes(child)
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
        if type_name in ("string", "token", "base64Binary", "dateTime"):
            return "string"
        if type_name == "double":
            return "double"
        node = self.simple.get(type_name)
        if node is None:
            return "?"
        if node.find(XS + "list") is not None:
            return "string"
        union = node.find(XS + "union")
        if union is not None:
            return "union of " + " ".join(self.local(m) for m in union.get("memberTypes", "").split())
        restriction = node.find(XS + "restriction")
        if restriction is not None and restriction.get("base"):
            return self.kind(self.local(restriction.get("base")), enums)
        return "?"


def table_kind(row):
    kind = "enum " + row.enum if row.kind == "enum" else row.kind
    return {"uint": "int", "string-by-value": "string", "text": "string", "hex4": "hex", "hex8": "hex", "panose": "hex"}.get(kind, kind)


def compare_types(family, schema, deviations, used):
    """One line per difference between the table's types and the schema's."""
    problems = []

    def differ(key, message):
        if key in deviations:
            used.add(key)
        else:
            problems.append(message)

    enums = dict(family.enums)
    for imported in family.imports:
        enums.update(imported.enums)
    for name in family.type_order:
        t = family.types[name]
        node = schema.complex.get(name)
        where = "%s:%d" % t.where
        if name in deviations:
            # A type listed whole (one whose content is not bound yet).
            used.add(name)
            continue
        if node is None:
            differ(name, "%s: %s is not a complex type of the schema" % (where, name))
            continue
        theirs_attrs = schema.attributes(node)
        ours_attrs = [(row.local, row) for row in t.attrs]
        if [n for n, _ in ours_attrs] != [n for n, _ in theirs_attrs]:
            differ(name + "@", "%s: attributes of %s %s differ from the schema's %s"
                   % (where, name, [n for n, _ in ours_attrs], [n for n, _ in theirs_attrs]))
        theirs = dict(theirs_attrs)
        for attr, row in ours_attrs:
            if attr in theirs:
                want = schema.kind(theirs[attr], enums)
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
            if row.kind == "text" and leaf is None:
                # A text leaf: the element's own simple type is its value's.
                want = schema.kind(theirs[row.local], enums)
            else:
                want = schema.kind(vals["val"], enums) if "val" in vals else "?"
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


def check_enums(enums_path, files, deviations, known):
    """The enumerations against the schema files; returns (equal, problems)."""
    family = bindgen.Family(enums_path)
    try:
        bindgen.read_enums(enums_path, family)
    except bindgen.TableError as e:
        print(e)
        return 0, 1
    known.update(family.enum_order)
    schema = schema_enumerations(files)
    problems = 0
    equal = 0
    for name in family.enum_order:
        texts, aliases, where = family.enums[name]
        same = schema.get(name) == texts
        if name in deviations:
            if same:
                print("%s:%d: %s is listed as a deviation but equals the schema" % (where[0], where[1], name))
                problems += 1
            continue
        if name not in schema:
            print("%s:%d: %s is not an enumeration of the schema" % (where[0], where[1], name))
            problems += 1
        elif not same:
            theirs = schema[name]
            missing = [t for t in theirs if t not in texts]
            extra = [t for t in texts if t not in theirs]
            print("%s:%d: %s differs from the schema (missing %s, not in the schema %s%s)"
                  % (where[0], where[1], name, missing, extra,
                     ", order differs" if not missing and not extra else ""))
            problems += 1
        else:
            equal += 1
    return equal, problems


def main(argv):
    folder = argv[2] if len(argv) > 2 else os.path.join(HERE, "xsd")
    deviations_path = argv[3] if len(argv) > 3 else os.path.join(HERE, "xsd-deviations.txt")
    deviations = read_deviations(deviations_path)
    known = set()
    equal = types_equal = problems = 0
    if len(argv) > 1:
        e, p = check_enums(argv[1], schema_files(folder, ["*.xsd"]), deviations, known)
        equal, problems = e, p
    else:
        for enums, table, patterns in FAMILIES:
            files = schema_files(folder, patterns)
            if enums:
                e, p = check_enums(os.path.join(HERE, enums), files, deviations, known)
                equal += e
                problems += p
            if table in FULL:
                try:
                    family = bindgen.read_table(os.path.join(HERE, table))
                    bindgen.resolve(family)
                    used = set()
                    lines = compare_types(family, Schema(files), deviations, used)
                except bindgen.TableError as error:
                    lines, used = [str(error)], set()
                for line in lines:
                    print(line)
                known.update(used)
                types_equal += len(family.type_order) - len(lines)
                problems += len(lines)
            elif table:
                try:
                    e, p = check_types(os.path.join(HERE, table), files, deviations)
                except bindgen.TableError as error:
                    print(error)
                    e, p = 0, 1
                types_equal += e
                problems += p
                known.update(bindgen.read_table(os.path.join(HERE, table)).type_order)
    # One enumeration file alone cannot tell a stale entry from another family's.
    for name in deviations if len(argv) <= 1 else []:
        if name not in known:
            print("%s: deviation %s names no enumeration or type" % (deviations_path, name))
            problems += 1
    print("check_xsd: %d enumerations and %d types equal to the schema, %d listed deviations, %d problems"
          % (equal, types_equal, len(deviations), problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
