#!/usr/bin/python3
"""Generates the C++ binding of one markup family from its type table.

usage: bindgen.py TABLE.tab GENERATED-ROOT [--parts N]

The table (for example dml-main.tab) holds the family's complex types as data;
the generated files go to GENERATED-ROOT/<folder>/ (the folder is named by the
table's 'family' line) and, for the recording builders, to .../echo/:

  <P>Forward.h       declarations only
  <P>Types.h/.cpp    the enumerations ST_X (Values, Strings, Table)
  <P>Builders.h      every builder interface iCT_X_Builder
  <P>States.h        every parser state CT_X_State (the named entry points)
  <P>States_<n>.cpp  per type its descriptor and its slot function, in N files
  <P>Generators.h    the generator interface iCT_X_Generator of each written type
  <P>Choice.h/.cpp   the choice items and visitors of the written choice groups
  <P>Writers.h       every element writer CT_X_Writer
  <P>Writers_<n>.cpp per written type its descriptor and slot function
  echo/<P>Echo.h, echo/<P>Echo_<n>.cpp   one recording builder per interface
                     and one tree generator per written type

Table syntax, one statement per line; '#' starts a comment. The rows of a
type or group are indented; 'group NAME' at the start of a line defines a
group, indented it uses one:

  family NAMESPACE PREFIX FOLDER   C++ namespace (A::B), file prefix, folder
  writer BASE HEADER               the base class of the family's writers
  prefix P NAMESPACE [ALIAS...]    the namespace of attributes written P:NAME;
                                   the aliases are further namespaces that
                                   reading takes as the same (strict names)
  enums FILE                       the enumeration file (relative to the table)
  import FILE                      another table: its types may be children
                                   here (written ones also in writers) and
                                   its enumerations used here
  scope NAME                       the table's free functions and tables
                                   (EnumTables, NewEchoBuilder, EchoEntries,
                                   ...) go into the nested namespace NAME, so
                                   that two tables can share one C++ namespace
  defaults                         (not indented) every written type of the
                                   family has default bodies in its generator
  keepempty                        the tree generators write every element
                                   that was read, an empty one too
  unknown                          (not indented) every type of the family
                                   offers the children it does not know to
                                   its builder (GetUnknownChildNode), as a
                                   type's own 'unknown' does for reading
  localnames                       (not indented) the generator accessors
                                   of prefixed attributes are named by the
                                   local name (Get_title_Attribute for
                                   o:title), as attributes read by local name
                                   are
  last                             (not indented) the tree generators write
                                   of a child or leaf written once the last
                                   one read, as a reader that meets it twice
                                   keeps the last value (else the first)
  alternate                        every type of the family reads an
                                   mc:AlternateContent child by its
                                   mc:Fallback: the builder gets
                                   BeginFallback with the block recorded
                                   whole, then the fallback's children as if
                                   in its place, then EndFallback
  root NAME CT_X [declare P...] [bare]
                                   the entry of a part whose document element
                                   NAME is read and written as CT_X: a root
                                   state NAME_State with builder iNAME_Builder
                                   (one getter), and for a written CT_X the
                                   root writer NAME_Writer on iNAME_Generator;
                                   the tree generator of the document element
                                   declares the prefixes P (of 'prefix' lines)
                                   as a filter's generator does. The root
                                   writer always writes the element, unless
                                   'bare': then an element with nothing to
                                   write leaves only the XML declaration
  group NAME                       a group of rows, expanded where used (a
                                   group several types read, of child and
                                   leaf rows only, is generated once as
                                   macros over its first slot: the builders'
                                   operations, descriptor rows, slot cases
                                   and recording operations)
  type CT_X [ELEMENT...]           a complex type and the names of the
                                   elements read as it at a root
    attr [P:]NAME KIND [prefix P [namespace] | bare]
                                   an attribute; with 'prefix P' it is matched
                                   by that prefix too and its operation is
                                   named P_NAME; with 'namespace' also by the
                                   namespace of P (or an alias) under any
                                   prefix; with 'bare' only when written
                                   without a prefix (an id beside an r:id)
    attr NAME alias OTHER          another name of the attribute row OTHER of
                                   the same type: read into OTHER's setter
                                   when OTHER itself is absent from the start
                                   tag, never written
    text NAME                      the element's text: the generator's first
                                   slot Get_NAME_CharData, written after the
                                   attributes and before the children
    child NAME CT_Y [FLAGS]        a child element of a complex type; for
                                   writing, 'repeat' (may occur more than
                                   once), 'declare' (written with its
                                   namespace declared), 'item' (in a choice
                                   group: an alternative that can be written),
                                   'start' (each element is started, so an
                                   entry with nothing to write stays in place;
                                   for an item: the chosen item is started),
                                   'wrap' (CT_Y of an imported family, written
                                   under this family's prefix: its start tag
                                   by a ReplaceNamespace over CT_Y's writer;
                                   without it, such a child is written with
                                   its own family's prefix)
    leaf NAME KIND [plain] [repeat] [item] [code 0xHHHHHHHH] [bits ATTR=0xH...]
                                   a child element whose value is its 'val'
                                   attribute (KIND 'text': its text; another
                                   KIND followed by 'text': its text
                                   converted, for read-only types); a bool
                                   leaf without 'val' gives true, an enum leaf
                                   its type's 'leaf-default' text, others
                                   nothing. A 'plain' text leaf is written as
                                   it is, never with xml:space; 'repeat' asks
                                   its getter again after each answer (at
                                   most three elements); 'item': in a choice
                                   group, an alternative constructed on its
                                   value (KIND string, int, uint, bool or
                                   enum) and written as the leaf; 'code': a child
                                   known only by the code of its local name
                                   (NAME names its operation), matched by
                                   that code and never written; 'bits':
                                   without 'val', the leaf's on/off
                                   attributes ATTR compose its value, each
                                   its bit, delivered at the end tag
    child NAME alias OTHER         another name of the child row OTHER: read
                                   through OTHER's operation, never written
    group NAME [choice|choices [recorded] [fill MEMBER]]
                                   the rows of a group, at this place; for
                                   writing, a choice group asked once or
                                   until it gives nothing; 'recorded': the
                                   tree generator answers a member that a
                                   recording builder captured whole (for
                                   groups whose members have no writers);
                                   'fill': the element is started before the
                                   group, and when no item began an element
                                   in it the member MEMBER (a written child
                                   of the group) is written empty
    write                          the type has a writer and a generator
    captured                       recording builders keep the element whole
                                   and its writer writes it back as kept;
                                   with 'write' too, the writer also writes
                                   its rows for generators that give them
    defaults                       its generator has default bodies
    extends CT_Y                   the type is CT_Y's rows and then its own:
                                   its builder (and generator) interface
                                   derives from CT_Y's and declares only its
                                   own operations (CT_Y defined before it)
    unknown                        children the type does not know are
                                   offered to the builder
                                   (GetUnknownChildNode: a node records one)
                                   and asked of the generator before the
                                   first child row and after each
                                   (Get_unknown_Node(row), until null); a
                                   type of plain child and leaf rows only
                                   (plain groups of them included)
    nullbuilder                    a builder iCT_X_Builder_Default that
                                   takes every value and gives no child
    keepempty                      the tree generator writes the element
                                   when it was read, empty or not (as the
                                   family's keepempty does for all types)
    norow NAME                     a child its writer never asks for

  KIND is string, string-by-value, int, uint, uint-bits (read as uint,
  handed to the builder as the same bits in an int), hex, hex8 (hexadecimal
  written with eight digits), hex4 (four digits below 65536, eight
  above), hex2 (two digits up to 0xFF, else as hex4), twips-pct (an int:
  "N%" as N x 50, a measure with a unit as twips, a plain integer itself,
  anything else 0), vmlfraction (a double
  from "Nf", N/65536, "N%", N/100, or a plain number; anything else 0), panose (hex4 read from the first eight digits of a longer
  text), bool, double, pct (an int that may be
  written "75%", read as 75000), coord (an int that may be a measure with
  a unit: mm, cm, in, pt, pc, pi, read as EMU), time (a uint that may be
  "indefinite", read as 4294967295) or 'enum ST_X'.

Enumeration file: 'enum ST_X' starts a type; the following lines hold its
value texts in value order, separated by blanks; 'alias TEXT = TEXT' lets
reading accept the first text as the value of the second; 'leaf-default
TEXT' is the value a leaf of the type gives when it has no 'val'.

A table with an unknown type, group or enumeration, a child code twice in one
type, two names with one code, or a malformed line stops with one message
'file:line: message' and exit status 1. Output files are rewritten only when
their text changes.
"""
import copy
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "foundation", "xml"))
from namecode import text_code  # noqa: E402
from make_literal_table import write_if_changed  # noqa: E402

KINDS = {
    # kind: (C++ parameter, BindingValueKind, echo call, value expression)
    "string": ("const ::ORX::zvstring&", "kValueText", "Text", "*v.text"),
    "string-by-value": ("::ORX::zvstring", "kValueText", "Text", "*v.text"),
    "text": ("const ::ORX::zvstring&", "kValueText", "Text", "*v.text"),
    "int": ("int", "kValueInt", "Int", "static_cast<int>(v.number)"),
    "uint": ("unsigned int", "kValueUnsigned", "Unsigned", "static_cast<unsigned int>(v.number)"),
    # read in the unsigned range and handed on as the same 32 bits in an int;
    # its generator gives the unsigned value
    "uint-bits": ("int", "kValueUnsigned", "Int", "static_cast<int>(static_cast<unsigned int>(v.number))"),
    "hex": ("unsigned int", "kValueHex", "Hex", "static_cast<unsigned int>(v.number)"),
    "hex8": ("unsigned int", "kValueHex", "Hex8", "static_cast<unsigned int>(v.number)"),
    "hex4": ("unsigned int", "kValueHex", "Hex", "static_cast<unsigned int>(v.number)"),
    # two digits up to 0xFF, else as hex4
    "hex2": ("unsigned int", "kValueHex", "Hex2", "static_cast<unsigned int>(v.number)"),
    # hex4 whose text may be longer than eight digits: its first eight count
    "panose": ("unsigned int", "kValueHexLeading", "Hex", "static_cast<unsigned int>(v.number)"),
    "bool": ("bool", "kValueBool", "Bool", "v.number != 0"),
    "double": ("double", "kValueDouble", "Double", "v.real"),
    # int values whose text may also be a percentage ("75%" is 75000) or a
    # measure with a unit ("1in" is 914400 EMU)
    "pct": ("int", "kValuePercent", "Int", "static_cast<int>(v.number)"),
    # an int width: "50%" is 2500 (fiftieths of a percent), "1in" 1440 twips
    "twips-pct": ("int", "kValueTwipsPct", "Int", "static_cast<int>(v.number)"),
    # a double from a VML fraction: "10923f" is 10923/65536, "12%" 0.12
    "vmlfraction": ("double", "kValueVmlFraction", "Double", "v.real"),
    # a time in milliseconds: uint, or "indefinite" read as 4294967295
    "time": ("unsigned int", "kValueTime", "Unsigned", "static_cast<unsigned int>(v.number)"),
    "coord": ("int", "kValueCoordinate", "Int", "static_cast<int>(v.number)"),
}

CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char16_t
char32_t class compl const const_cast constexpr continue decltype default delete do double dynamic_cast
else enum explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register reinterpret_cast return
short signed sizeof static static_assert static_cast struct switch template this thread_local throw true
try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
Values Strings Table""".split())


# The writer slots of the unknown elements of a type: this base, plus one
# before the first child row and one after each.
UNKNOWN_SLOTS = 0x8000


# The value kinds a leaf item of a choice group may hold: its constructor
# takes the value (an enumeration's Values too).
LEAF_ITEM_KINDS = {"string": "::ORX::zvstring", "int": "int", "uint": "unsigned int", "bool": "bool", "enum": None}


class TableError(Exception):
    pass


def fail(where, message):
    raise TableError("%s:%d: %s" % (where[0], where[1], message))


class Row:
    """One attribute or child row: where it was written and what it says."""

    def __init__(self, where, what, name, kind=None, enum=None, type_name=None, prefix=None):
        self.where = where
        self.what = what            # 'attr', 'child', 'leaf', 'group'
        self.name = name            # as written ('r:embed', 'lum', 'EG_X')
        self.kind = kind            # value kind of attributes and leaves
        self.enum = enum            # ST_X of an enumerated value
        self.type_name = type_name  # CT_Y of a child
        self.prefix = prefix        # match prefix of an attribute
        self.slot = None
        self.family = None          # family of the child's type
        self.flags = set()          # child: repeat, item, declare; group: choice, choices
        self.alias_of = None        # attr, child: the row this one is another name of
        self.bits = []              # leaf: (attribute, bit) composing its value without 'val'
        self.fill = None            # choice group: the member written empty when no item wrote anything
        self.explicit_code = None   # leaf: the local-name code it is matched by
        self.inherited = False      # from the type's base (extends)

    @property
    def local(self):
        return self.name.split(":")[-1]

    @property
    def written_prefix(self):
        return self.name.split(":")[0] if ":" in self.name else None

    def operation(self):
        if self.what == "attr":
            base = (self.prefix + "_" + self.local) if self.prefix else self.local
            return "set_%s_Attribute" % base
        if self.what == "leaf":
            return "Set_%s_Leaf" % self.local
        return "Get%sBuilder" % self.local


class ComplexType:
    def __init__(self, where, name, elements):
        self.where = where
        self.name = name
        self.elements = elements
        self.rows = []        # as written, groups not expanded
        self.attrs = []       # expanded, in slot order
        self.aliases = []     # attribute rows that are other names of attrs
        self.child_aliases = []  # child rows that are other names of children
        self.children = []
        self.write = False
        self.captured = False  # written only as the element its generator recorded
        self.preserve = False  # its text gets xml:space="preserve" when it needs it
        self.defaults = False
        self.nullbuilder = False
        self.unknown = False
        self.keepempty = False  # its tree generator writes it when read, empty or not
        self.text = None      # the name of the text content's simple type
        self.extends = None   # the base type whose rows come first
        self.norows = []


class Family:
    def __init__(self, path):
        self.path = path
        self.namespace = None
        self.prefix = None
        self.folder = None
        self.enums = {}       # name -> (texts, aliases{text: value}, where)
        self.enum_defaults = {}  # name -> value a leaf without 'val' gives
        self.enum_order = []
        self.groups = {}      # name -> (where, rows)
        self.types = {}
        self.type_order = []
        self.imports = []
        self.writer_base = None
        self.prefixes = {}    # attribute prefix -> namespace name
        self.prefix_aliases = {}  # attribute prefix -> further namespaces read as it
        self.writer_header = None
        self.choices = {}     # group used as a choice by a written type -> its items (rows)
        self.roots = []       # (where, element name, type name, prefixes declared)
        self.all_defaults = False  # every generator has default bodies
        self.keep_empty = False    # tree generators start every element that was read
        self.root_declares = {}    # type of a document element -> prefixes its tree generator declares
        self.bare_roots = set()    # roots whose writer writes nothing for an empty element
        self.scope = None          # nested namespace of the table's free symbols
        self.unknown = False       # every type offers unknown children to its builder
        self.alternate = False     # every type reads mc:AlternateContent by its fallback
        self.last = False          # a child or leaf written once is the last one read
        self.qualified = None      # prefix of unprefixed attributes and leaf values written
        self.local_names = False   # generator accessors of attributes named by local name


def identifier_ok(name):
    return re.match(r"^[A-Za-z_][A-Za-z0-9_]*$", name) is not None


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().split("\n")
    except OSError as e:
        raise TableError("%s:1: cannot read: %s" % (path, e.strerror))


def read_enums(path, family):
    lines = read_lines(path)
    current = None
    for number, raw in enumerate(lines, 1):
        where = (path, number)
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "enum":
            if len(words) != 2 or not identifier_ok(words[1]):
                fail(where, "expected 'enum ST_NAME'")
            if words[1] in family.enums:
                fail(where, "enumeration %s defined twice" % words[1])
            current = words[1]
            family.enums[current] = ([], {}, where)
            family.enum_order.append(current)
        elif current is None:
            fail(where, "value texts before any 'enum' line")
        elif words[0] == "alias":
            if len(words) != 4 or words[2] != "=":
                fail(where, "expected 'alias TEXT = TEXT'")
            texts, aliases, _ = family.enums[current]
            if words[3] not in texts:
                fail(where, "alias of %r, which is no value text of %s" % (words[3], current))
            if words[1] in texts or words[1] in aliases:
                fail(where, "text %r of %s given twice" % (words[1], current))
            aliases[words[1]] = texts.index(words[3])
        elif words[0] == "leaf-default":
            texts = family.enums[current][0]
            if len(words) != 2 or words[1] not in texts:
                fail(where, "expected 'leaf-default TEXT' with a value text of %s" % current)
            family.enum_defaults[current] = texts.index(words[1])
        else:
            texts, aliases, _ = family.enums[current]
            for w in words:
                if w in texts or w in aliases:
                    fail(where, "text %r of %s given twice" % (w, current))
                texts.append(w)
    for name in family.enum_order:
        if not family.enums[name][0]:
            fail(family.enums[name][2], "enumeration %s has no value texts" % name)


def parse_kind(where, words):
    """KIND words of an attribute or leaf: returns (kind, enum, rest)."""
    if not words:
        fail(where, "value kind missing")
    if words[0] == "enum":
        if len(words) < 2:
            fail(where, "'enum' needs the enumeration's name")
        return "enum", words[1], words[2:]
    if words[0] not in KINDS:
        fail(where, "unknown value kind %r" % words[0])
    return words[0], None, words[1:]


def read_table(path, seen=None):
    seen = seen if seen is not None else {}
    path = os.path.normpath(path)
    if path in seen:
        return seen[path]
    family = Family(path)
    seen[path] = family
    lines = read_lines(path)
    block = None   # a ComplexType or a (name, rows) group
    for number, raw in enumerate(lines, 1):
        where = (path, number)
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        head = words[0]
        if head == "family":
            if len(words) != 4:
                fail(where, "expected 'family NAMESPACE PREFIX FOLDER'")
            family.namespace, family.prefix, family.folder = words[1:]
        elif head == "prefix":
            if len(words) < 3:
                fail(where, "expected 'prefix PREFIX NAMESPACE [ALIAS...]'")
            family.prefixes[words[1]] = words[2]
            family.prefix_aliases[words[1]] = words[3:]
        elif head == "writer":
            if len(words) != 3:
                fail(where, "expected 'writer BASE-CLASS HEADER'")
            family.writer_base, family.writer_header = words[1:]
        elif head == "enums":
            if len(words) != 2:
                fail(where, "expected 'enums FILE'")
            read_enums(os.path.join(os.path.dirname(path), words[1]), family)
        elif head == "root":
            bare = words[-1] == "bare" and len(words) > 3
            if bare:
                words = words[:-1]
            if (len(words) < 3 or not identifier_ok(words[1]) or not identifier_ok(words[2]) or
                    (len(words) > 3 and (words[3] != "declare" or len(words) == 4))):
                fail(where, "expected 'root NAME CT_TYPE [declare PREFIX...] [bare]'")
            if any(r[1] == words[1] for r in family.roots):
                fail(where, "root %s defined twice" % words[1])
            family.roots.append((where, words[1], words[2]))
            family.root_declares[words[2]] = words[4:]
            if bare:
                family.bare_roots.add(words[1])
        elif head == "scope":
            if len(words) != 2 or not identifier_ok(words[1]):
                fail(where, "expected 'scope NAME'")
            family.scope = words[1]
        elif head == "keepempty" and not indented(raw):
            if len(words) != 1:
                fail(where, "unexpected %r" % " ".join(words[1:]))
            family.keep_empty = True
        elif head == "defaults" and not indented(raw):
            if len(words) != 1:
                fail(where, "unexpected %r" % " ".join(words[1:]))
            family.all_defaults = True
        elif head in ("unknown", "alternate", "last") and not indented(raw):
            if len(words) != 1:
                fail(where, "unexpected %r" % " ".join(words[1:]))
            setattr(family, head, True)
        elif head == "localnames" and not indented(raw):
            if len(words) != 1:
                fail(where, "unexpected %r" % " ".join(words[1:]))
            family.local_names = True
        elif head == "qualified" and not indented(raw):
            if len(words) != 2:
                fail(where, "expected 'qualified PREFIX'")
            family.qualified = words[1]
        elif head == "import":
            if len(words) != 2:
                fail(where, "expected 'import FILE'")
            family.imports.append(read_table(os.path.join(os.path.dirname(path), words[1]), seen))
        elif head == "type":
            if len(words) < 2 or not identifier_ok(words[1]):
                fail(where, "expected 'type CT_NAME [ELEMENT...]'")
            if words[1] in family.types:
                fail(where, "type %s defined twice (first at line %d)" % (words[1], family.types[words[1]].where[1]))
            block = ComplexType(where, words[1], words[2:])
            family.types[words[1]] = block
            family.type_order.append(words[1])
        elif head == "group" and not indented(raw):
            if len(words) != 2 or not identifier_ok(words[1]):
                fail(where, "expected 'group NAME'")
            if words[1] in family.groups:
                fail(where, "group %s defined twice" % words[1])
            block = (words[1], [])
            family.groups[words[1]] = (where, block[1])
        elif block is None:
            fail(where, "%r outside a type or group" % head)
        else:
            rows = block.rows if isinstance(block, ComplexType) else block[1]
            if head == "attr" and len(words) > 2 and words[2] == "alias":
                if len(words) != 4 or not identifier_ok(words[1]) or not identifier_ok(words[3]):
                    fail(where, "expected 'attr NAME alias OTHER'")
                row = Row(where, "attr", words[1])
                row.alias_of = words[3]
                rows.append(row)
            elif head == "attr":
                if len(words) < 3:
                    fail(where, "expected 'attr NAME KIND'")
                kind, enum, rest = parse_kind(where, words[2:])
                prefix = None
                by_namespace = False
                bare = rest == ["bare"]
                if rest and not bare:
                    if len(rest) not in (2, 3) or rest[0] != "prefix" or rest[2:] not in ([], ["namespace"]):
                        fail(where, "unexpected %r" % " ".join(rest))
                    prefix = rest[1]
                    by_namespace = len(rest) == 3
                if kind == "text":
                    fail(where, "'text' is a leaf kind")
                check_qname(where, words[1])
                row = Row(where, "attr", words[1], kind, enum, prefix=prefix)
                if bare and ":" in words[1]:
                    fail(where, "a 'bare' attribute has no prefix")
                row.bare = bare
                row.by_namespace = by_namespace
                rows.append(row)
            elif head == "child" and len(words) > 2 and words[2] == "alias":
                if len(words) != 4 or not identifier_ok(words[1]) or not identifier_ok(words[3]):
                    fail(where, "expected 'child NAME alias OTHER'")
                row = Row(where, "child", words[1])
                row.alias_of = words[3]
                rows.append(row)
            elif head == "child":
                if len(words) < 3 or any(w not in ("repeat", "item", "declare", "start", "wrap") for w in words[3:]):
                    fail(where, "expected 'child NAME CT_TYPE [repeat] [item] [declare] [start] [wrap]'")
                check_qname(where, words[1])
                row = Row(where, "child", words[1], type_name=words[2])
                row.flags = set(words[3:])
                rows.append(row)
            elif head == "leaf":
                if len(words) < 3:
                    fail(where, "expected 'leaf NAME KIND'")
                kind, enum, rest = parse_kind(where, words[2:])
                code = None
                bits = []
                if rest and rest[0] == "bits":
                    for pair in rest[1:]:
                        m = re.match(r"^([A-Za-z_][A-Za-z0-9_]*)=(0x[0-9A-Fa-f]+)$", pair)
                        if not m:
                            fail(where, "expected 'bits ATTR=0xHEX...'")
                        bits.append((m.group(1), int(m.group(2), 16)))
                    if not bits:
                        fail(where, "expected 'bits ATTR=0xHEX...'")
                    rest = []
                if len(rest) == 2 and rest[0] == "code":
                    if not re.match(r"^0x[0-9A-Fa-f]{8}$", rest[1]):
                        fail(where, "expected 'code 0xHHHHHHHH'")
                    code = int(rest[1], 16)
                    rest = []
                # A leaf of another kind may take its value from its text.
                by_text = rest == ["text"] and kind != "text"
                if by_text:
                    rest = []
                item = rest == ["item"] and kind in LEAF_ITEM_KINDS
                if item:
                    rest = []
                if any(w not in ("plain", "repeat") for w in rest) or (rest and kind != "text") or \
                        ("repeat" in rest and "plain" not in rest):
                    fail(where, "unexpected %r" % " ".join(rest))
                check_qname(where, words[1])
                row = Row(where, "leaf", words[1], kind, enum)
                row.flags = set(rest) | ({"text"} if by_text else set()) | ({"item"} if item else set())
                row.explicit_code = code
                row.bits = bits
                rows.append(row)
            elif head == "group":
                fill = len(words) >= 5 and words[-2] == "fill"
                if fill:
                    fill, words = words[-1], words[:-2]
                if len(words) not in (2, 3, 4) or (len(words) > 2 and words[2] not in ("choice", "choices")) or \
                        (len(words) == 4 and words[3] != "recorded"):
                    fail(where, "expected 'group NAME [choice|choices [recorded] [fill MEMBER]]'")
                row = Row(where, "group", words[1])
                row.flags = set(words[2:])
                row.fill = fill or None
                rows.append(row)
            elif head in ("write", "defaults", "nullbuilder", "unknown", "captured", "preserve", "keepempty") and \
                    isinstance(block, ComplexType):
                if len(words) != 1:
                    fail(where, "unexpected %r" % " ".join(words[1:]))
                setattr(block, head, True)
            elif head == "text" and isinstance(block, ComplexType):
                if len(words) != 2 or not identifier_ok(words[1]) or block.text:
                    fail(where, "expected one 'text NAME'")
                block.text = words[1]
            elif head == "extends" and isinstance(block, ComplexType):
                if len(words) != 2 or not identifier_ok(words[1]) or block.extends or block.rows:
                    fail(where, "expected one 'extends CT_TYPE' before the rows")
                block.extends = words[1]
            elif head == "norow" and isinstance(block, ComplexType):
                if len(words) != 2:
                    fail(where, "expected 'norow NAME'")
                block.norows.append((where, words[1]))
            else:
                fail(where, "unknown statement %r" % head)
    if family.namespace is None:
        fail((path, 1), "no 'family' line")
    return family


def indented(raw):
    return raw[:1] in (" ", "\t")


def check_qname(where, name):
    parts = name.split(":")
    if len(parts) > 2 or not all(identifier_ok(p) for p in parts):
        fail(where, "bad name %r" % name)


def find_type(family, name):
    if name in family.types:
        return family
    for other in family.imports:
        if name in other.types:
            return other
    return None


def expand(family, rows, out_attrs, out_children, stack):
    for row in rows:
        if row.what == "group":
            if row.name not in family.groups:
                fail(row.where, "group %s is not defined" % row.name)
            if row.name in stack:
                fail(row.where, "group %s contains itself" % row.name)
            expand(family, family.groups[row.name][1], out_attrs, out_children, stack + [row.name])
        elif row.what == "attr":
            out_attrs.append(copy.copy(row))
        else:
            out_children.append(copy.copy(row))


def base_rows(family, t):
    """The rows of a type with those of its bases first."""
    if not t.extends:
        return list(t.rows)
    return base_rows(family, family.types[t.extends]) + list(t.rows)


def resolve(family):
    """Expands groups, numbers slots and checks every rule."""
    codes = {}

    def name_code(where, text):
        code = text_code(text)
        if code == 0xFFFFFFFF:
            fail(where, "name %r has the code that marks an attribute without prefix" % text)
        if code in codes and codes[code][0] != text:
            fail(where, "name %r has the code 0x%08x of %r (%s:%d)"
                 % (text, code, codes[code][0], codes[code][1][0], codes[code][1][1]))
        codes.setdefault(code, (text, where))
        return code

    for name in family.type_order:
        t = family.types[name]
        for element in t.elements:
            name_code(t.where, element)
        if t.extends:
            base = family.types.get(t.extends)
            if base is None or family.type_order.index(t.extends) >= family.type_order.index(name):
                fail(t.where, "extends %s, which is not a type defined before %s" % (t.extends, name))
            inherited_attrs, inherited_children = [], []
            expand(family, base_rows(family, base), inherited_attrs, inherited_children, [])
            for row in inherited_attrs + inherited_children:
                row.inherited = True
            t.attrs += inherited_attrs
            t.children += inherited_children
        expand(family, t.rows, t.attrs, t.children, [])
        t.aliases = [r for r in t.attrs if r.alias_of]
        t.attrs = [r for r in t.attrs if not r.alias_of]
        t.child_aliases = [r for r in t.children if r.alias_of]
        t.children = [r for r in t.children if not r.alias_of]
        keys = {}
        for slot, row in enumerate(t.attrs):
            row.slot = slot
            key = (row.prefix, row.local)
            if key in keys:
                fail(row.where, "attribute %s twice in %s" % (row.name, name))
            keys[key] = row
            if row.written_prefix:
                name_code(row.where, row.written_prefix)
            if row.prefix:
                name_code(row.where, row.prefix)
            row.code = name_code(row.where, row.local)
            check_enum(family, row)
            if getattr(row, "by_namespace", False) and row.prefix not in family.prefixes:
                fail(row.where, "no 'prefix %s NAMESPACE' line for attribute %s" % (row.prefix, row.name))
        for row in t.aliases:
            target = [r for r in t.attrs if r.local == row.alias_of and not r.prefix]
            if not target:
                fail(row.where, "alias %s names no attribute of %s" % (row.name, name))
            if (None, row.local) in keys:
                fail(row.where, "attribute %s twice in %s" % (row.name, name))
            keys[(None, row.local)] = row
            row.slot, row.kind, row.enum = target[0].slot, target[0].kind, target[0].enum
            row.code = name_code(row.where, row.local)
            row.unless = target[0].code
        children = {}
        for i, row in enumerate(t.children):
            row.slot = len(t.attrs) + i
            row.code = row.explicit_code if row.explicit_code is not None else name_code(row.where, row.local)
            if row.code in children:
                fail(row.where, "child %s twice in %s (first at line %d)"
                     % (row.local, name, children[row.code].where[1]))
            children[row.code] = row
            if row.what == "child":
                owner = find_type(family, row.type_name)
                if owner is None:
                    fail(row.where, "unknown type %s" % row.type_name)
                row.family = owner
            else:
                check_enum(family, row)
        for row in t.child_aliases:
            target = [r for r in t.children if r.local == row.alias_of]
            if not target:
                fail(row.where, "alias %s names no child of %s" % (row.name, name))
            row.code = name_code(row.where, row.local)
            if row.code in children:
                fail(row.where, "child %s twice in %s (first at line %d)"
                     % (row.local, name, children[row.code].where[1]))
            children[row.code] = row
            for field in ("slot", "kind", "enum", "type_name", "family", "bits", "what"):
                setattr(row, field, getattr(target[0], field))
        operations = {}
        for row in t.attrs + t.children:
            op = row.operation()
            if op in operations:
                fail(row.where, "operation %s twice in %s" % (op, name))
            operations[op] = row
        for where, norow in t.norows:
            if not any(r.local == norow for r in t.children):
                fail(where, "norow %s names no child of %s" % (norow, name))
    for group, (where, _) in family.groups.items():
        name_code(where, group)
    for where, root, type_name in family.roots:
        if type_name not in family.types:
            fail(where, "unknown type %s" % type_name)
        name_code(where, root)
        for p in family.root_declares.get(type_name, []):
            if p not in family.prefixes:
                fail(where, "no 'prefix %s NAMESPACE' line for the declaration on %s" % (p, root))


class WriterEntry:
    """One generator slot of a written type: a child, a leaf, a choice group
    or an attribute."""

    def __init__(self, what, row, slot):
        self.what = what    # 'child', 'leaf', 'choice', 'attr'
        self.row = row
        self.slot = slot


def group_members(family, group):
    """The child and leaf rows of a group, nested groups expanded in place."""
    out = []
    for row in family.groups[group][1]:
        if row.what == "group":
            out += [m for m in group_members(family, row.name) if m not in out]
        elif row not in out:
            out.append(row)
    return out


def packed(decls, width=118):
    """Declarations joined into lines of at most width characters."""
    lines = []
    for d in decls:
        if lines and len(lines[-1]) + 1 + len(d) <= width:
            lines[-1] += " " + d
        else:
            lines.append(d)
    return lines


def choice_names(group):
    owner = group[:-len("_Choice")] if group.endswith("_Choice") else group
    return owner + "_Choice", owner + "_Visitor"


def resolve_writing(family):
    """The generator slots of every written type, and the choice groups with
    their items."""
    for name in family.type_order:
        t = family.types[name]
        # A captured type is written from what was recorded; with 'write' of
        # its own, from its rows too, for generators that make it from data.
        t.rows_written = t.write
        if t.captured:
            t.write = True
    for name in family.type_order:
        t = family.types[name]
        t.writer = []
        if t.captured and not t.rows_written:
            continue
        if t.preserve and not t.text:
            fail(t.where, "'preserve' needs a 'text' row: %s" % name)
        if not t.write:
            if t.defaults:
                fail(t.where, "'defaults' without 'write' in %s" % name)
            continue
        norows = {n for _, n in t.norows}
        kids, attrs = [], []

        def walk(rows):
            for row in rows:
                if row.alias_of:
                    # Another name of a row, read and never written.
                    continue
                if row.what == "attr":
                    attrs.append(row)
                elif row.what == "group":
                    if row.flags:
                        kids.append(("choice", row))
                        items = family.choices.setdefault(row.name, [])
                        if row.fill and not any(m.what == "child" and m.local == row.fill and
                                                find_type(family, m.type_name) is family and
                                                family.types[m.type_name].write
                                                for m in group_members(family, row.name)):
                            fail(row.where, "fill %s names no written child of %s" % (row.fill, row.name))
                        for member in group_members(family, row.name):
                            if "item" in member.flags and member not in items:
                                owner = find_type(family, member.type_name) if member.what == "child" else family
                                if owner is None or (member.what == "child" and
                                                     not owner.types[member.type_name].write):
                                    fail(member.where, "item %s: type %s has no writer"
                                         % (member.local, member.type_name))
                                items.append(member)
                        # A recorded group with items writes what has no writer
                        # as it was kept; a member that has one must be an item
                        # too, or the tree generators would pass it over.
                        if "recorded" in row.flags and any(m.what == "leaf" for m in items):
                            fail(row.where, "recorded group %s has leaf items" % row.name)
                        recorded = "recorded" in row.flags and items
                        for member in group_members(family, row.name) if recorded else []:
                            owner = find_type(family, member.type_name) if member.what == "child" else None
                            if owner and owner.types[member.type_name].write and \
                                    not owner.types[member.type_name].captured and "item" not in member.flags:
                                fail(member.where, "member %s of recorded group %s has a writer: mark it item"
                                     % (member.local, row.name))
                    else:
                        walk(family.groups[row.name][1])
                elif row.local in norows or row.explicit_code is not None:
                    continue
                elif row.what == "leaf":
                    if "text" in row.flags:
                        fail(row.where, "leaf %s of written type %s: a value read from the text has no writer"
                             % (row.local, name))
                    kids.append(("leaf", row))
                else:
                    owner = find_type(family, row.type_name)
                    if owner is None or not owner.types[row.type_name].write:
                        fail(row.where, "child %s of written type %s: type %s has no writer; mark it norow"
                             % (row.local, name, row.type_name))
                    if "wrap" in row.flags and owner is family:
                        fail(row.where, "child %s of written type %s: 'wrap' is for a type of an imported family"
                             % (row.local, name))
                    kids.append(("child", row))

        if t.extends:
            if t.text or family.types[t.extends].text:
                fail(t.where, "'text' and 'extends' in one type: %s" % name)
            if not family.types[t.extends].write:
                fail(t.where, "written type %s extends %s, which has no writer" % (name, t.extends))
            walk(base_rows(family, family.types[t.extends]))
            t.inherited_entries = len(kids), len(attrs)
        walk(t.rows)
        # Unknown children are written back after the child read before them:
        # the written children must be the children read, in their order
        # (plain groups expand into rows; no choice, code or norow rows).
        if t.unknown and (t.text or [r.local for _, r in kids] != [r.local for r in t.children]):
            fail(t.where, "'unknown' needs a type of plain child and leaf rows: %s" % name)
        if t.text:
            kids.insert(0, ("text", Row(t.where, "text", t.text, "text")))
        for what, row in kids:
            t.writer.append(WriterEntry(what, row, len(t.writer)))
        for row in attrs:
            if row.written_prefix and row.written_prefix not in family.prefixes:
                fail(row.where, "no 'prefix %s NAMESPACE' line for attribute %s" % (row.written_prefix, row.name))
            t.writer.append(WriterEntry("attr", row, len(t.writer)))
    # A choice group with items has its choice classes even before a written
    # type uses it, so that the items exist with the types they write. A
    # group that is only ever part of other groups gets none: its members are
    # the items of the choices that hold it.
    chosen = {row.name for t in family.types.values() for row in t.rows if row.what == "group" and row.flags}
    for group, (_, rows) in family.groups.items():
        if group in family.choices or group not in chosen:
            continue
        items = [m for m in group_members(family, group) if "item" in m.flags]
        for member in items:
            if member.what == "child" and (find_type(family, member.type_name) is not family or
                                           not family.types[member.type_name].write):
                fail(member.where, "item %s: type %s has no writer" % (member.local, member.type_name))
        if items:
            family.choices[group] = items
    if family.qualified and family.qualified not in family.prefixes:
        fail((family.path, 1), "no 'prefix %s NAMESPACE' line for 'qualified'" % family.qualified)
    if any(family.types[n].write for n in family.type_order) and not family.writer_base:
        fail((family.path, 1), "written types but no 'writer' line")


def check_enum(family, row):
    if row.kind == "enum" and row.enum not in family.enums and not any(row.enum in i.enums for i in family.imports):
        fail(row.where, "unknown enumeration %s" % row.enum)


def enum_defaults(family):
    """The leaf defaults of the family's enumerations and of its imports'."""
    found = {}
    for i in family.imports:
        found.update(i.enum_defaults)
    found.update(family.enum_defaults)
    return found


# ---------------------------------------------------------------- output


def wide(text):
    out = ""
    for ch in text:
        if ch.isascii() and ch.isprintable() and ch not in '"\\?':
            out += ch
        else:
            out += '" L"\\x%04x" L"' % ord(ch)
    return 'L"%s"' % out


def enumerators(texts):
    names = []
    used = set()
    for text in texts:
        name = re.sub(r"[^A-Za-z0-9_]", "_", text)
        if name[:1].isdigit():
            name = "_" + name
        if name in CPP_KEYWORDS:
            name += "_"
        while name in used:
            name += "_"
        used.add(name)
        names.append(name)
    return names


class Writer:
    def __init__(self, family, root, parts):
        self.f = family
        self.root = root
        self.parts = parts
        self.ns_open = "".join("namespace %s { " % n for n in family.namespace.split("::")).strip()
        self.ns_close = "} " * len(family.namespace.split("::")) + "// namespace " + family.namespace
        self.banner = "// Generated by openxml/codegen/bindgen.py from %s. Do not edit." % os.path.basename(family.path)
        self.blocks, self.shared = self.group_blocks()

    def group_blocks(self):
        """The groups whose rows several types read: each type's runs of
        child rows that such a group fills ({type: {first child index:
        group}}) and the group's rows ({group: rows}). Their declarations,
        descriptor rows, slot cases and recording operations are written once
        as macros over the first slot, which every type uses in one line. A
        group with attributes, other names or bit leaves is left out."""
        found, users = {}, {}
        for name in self.f.type_order:
            t = self.f.types[name]
            own = [i for i, c in enumerate(t.children) if not c.inherited]
            for row in t.rows:
                if row.what != "group" or row.name not in self.f.groups:
                    continue
                attrs, rows = [], []
                expand(self.f, self.f.groups[row.name][1], attrs, rows, [row.name])
                if attrs or not rows or any(r.alias_of or r.bits for r in rows):
                    continue
                locals_ = [r.local for r in rows]
                for k in own:
                    if [c.local for c in t.children[k:k + len(rows)]] == locals_:
                        found.setdefault(name, {})[k] = row.name
                        users.setdefault(row.name, []).append((name, k))
                        break
        shared = {g: self.f.types[u[0][0]].children[u[0][1]:u[0][1] + len(self.group_locals(g))]
                  for g, u in users.items() if len(u) > 1}
        blocks = {n: {k: g for k, g in b.items() if g in shared} for n, b in found.items()}
        return blocks, shared

    def group_locals(self, group):
        attrs, rows = [], []
        expand(self.f, self.f.groups[group][1], attrs, rows, [group])
        return [r.local for r in rows]

    def grouped(self, t, rows, line, macro):
        """The lines of the rows (a list of a type's rows, each child row a
        line from line(row, slot)), each run a shared group fills as one use
        of the group's macro over its first slot."""
        blocks = self.blocks.get(t.name, {})
        starts = {t.children[k].slot: (g, len(self.shared[g])) for k, g in blocks.items()}
        out, skip = [], 0
        for row in rows:
            if skip:
                skip -= 1
                continue
            if row.what != "attr" and row.slot in starts and not row.alias_of:
                g, n = starts[row.slot]
                if [r.slot for r in rows[rows.index(row):rows.index(row) + n]] == list(range(row.slot, row.slot + n)):
                    out.append("    ZV_%s_%s_%s(%d)" % (self.f.prefix.upper(), g, macro, row.slot) if macro != "BUILDER"
                               else "    ZV_%s_%s_BUILDER" % (self.f.prefix.upper(), g))
                    skip = n - 1
                    continue
            out += line(row, str(row.slot))
        return out

    def group_macros(self, macro, line):
        """The definitions of the shared groups' macros of one kind."""
        out = []
        for g in sorted(self.shared):
            lines = []
            for j, row in enumerate(self.shared[g]):
                lines += line(row, "(S) + %d" % j)
            head = "#define ZV_%s_%s_%s%s" % (self.f.prefix.upper(), g, macro, "" if macro == "BUILDER" else "(S)")
            out += [head + " \\"] + [l + " \\" for l in lines[:-1]] + lines[-1:]
        return out

    def reads_unknown(self, t):
        """Whether the type's builder is offered the children it does not know."""
        return t.unknown or self.f.unknown

    def inc(self, family, what):
        return '#include "%s/%s%s.h"' % (family.folder, family.prefix, what)

    def scope_open(self):
        """Lines opening the nested namespace of the table's free symbols."""
        return ["namespace %s {" % self.f.scope] if self.f.scope else []

    def scope_close(self):
        return ["} // namespace %s" % self.f.scope] if self.f.scope else []

    def imported_enum_types(self):
        """The enumeration headers of the imported tables whose enumerations
        this table uses."""
        used = {r.enum for t in self.f.types.values() for r in t.attrs + t.children
                if r.kind == "enum" and r.enum not in self.f.enums}
        return [self.inc(i, "Types") for i in self.f.imports if used & set(i.enums)]

    def qual(self, family, name):
        return name if family is self.f else "::%s::%s" % (family.namespace, name)

    def qenum(self, name):
        """An enumeration's name as this family's code names it: qualified
        when an imported table defines it."""
        if name in self.f.enums:
            return name
        for i in self.f.imports:
            if name in i.enums:
                return "::%s::%s" % (i.namespace, name)
        return name

    def param(self, row):
        if row.kind == "enum":
            return "%s::Values" % self.qenum(row.enum)
        return KINDS[row.kind][0]

    def forward(self):
        """One line per type (its builder and state, its generator and writer
        when written), the enumerations and each choice group's base and
        visitor packed into lines."""
        out = [self.banner, "#pragma once", "", self.ns_open]
        out += packed(["struct %s;" % e for e in self.f.enum_order])
        written = set(self.written())
        for t in self.f.type_order:
            line = "class i%s_Builder; class %s_State;" % (t, t)
            if t in written:
                line += " class i%s_Generator; class %s_Writer;" % (t, t)
            out.append(line)
        for _, root, type_name in self.f.roots:
            line = "class i%s_Builder; class %s_State;" % (root, root)
            if self.f.types[type_name].write:
                line += " class i%s_Generator; class %s_Writer;" % (root, root)
            out.append(line)
        for group in sorted(self.f.choices):
            base, visitor = choice_names(group)
            out += packed(["class %s;" % base, "class %s;" % visitor])
        out += [self.ns_close, ""]
        return out

    def types_h(self):
        out = [self.banner, "#pragma once", '#include "foundation/xml/DescriptorConverter.h"', "",
               self.ns_open, ""]
        # struct ST_X { enum Values : int {...}; Strings; Table; }
        for e in self.f.enum_order:
            out.append("ZV_BINDING_ENUM(%s, %s);" % (e, ", ".join(enumerators(self.f.enums[e][0]))))
        out += [""] + self.scope_open() + [
                "// Every enumeration of the binding, by name.",
                "extern const ::ORX::OfficeOpenXML::NamedEnumTable EnumTables[];",
                "extern const unsigned int EnumTableCount;"] + self.scope_close() + [
                "", self.ns_close, "", "namespace ORX { namespace OfficeOpenXML {"]
        for e in self.f.enum_order:
            q = "::%s::%s" % (self.f.namespace, e)
            out.append("template <> struct STTypeStrings<%s::Values> { static const wchar_t* const* Strings() "
                       "{ return %s::Strings; } };" % (q, q))
        out += ["} } // namespace ORX::OfficeOpenXML", ""]
        return out

    def types_cpp(self):
        out = [self.banner, self.inc(self.f, "Types"), "", self.ns_open, "", "namespace {", ""]
        for e in self.f.enum_order:
            texts, aliases, _ = self.f.enums[e]
            out.append("const wchar_t* const k%s[] = {%s, nullptr};" % (e, ", ".join(wide(t) for t in texts)))
            if aliases:
                out.append("const ::ORX::OfficeOpenXML::EnumAlias kAliases%s[] = {%s, {nullptr, 0}};"
                           % (e, ", ".join("{%s, %d}" % (wide(a), v) for a, v in aliases.items())))
        out += ["", "} // namespace", ""]
        for e in self.f.enum_order:
            aliases = self.f.enums[e][1]
            out.append("ZV_BINDING_ENUM_DEFINE(%s, %s)" % (e, ("kAliases" + e) if aliases else "nullptr"))
        out += [""] + self.scope_open() + ["const ::ORX::OfficeOpenXML::NamedEnumTable EnumTables[] = {"]
        out += ['    {"%s", &%s::Table},' % (e, e) for e in self.f.enum_order]
        if not self.f.enum_order:
            out.append("    {nullptr, nullptr},")
        out += ["};", "const unsigned int EnumTableCount = %d;" % len(self.f.enum_order)] + self.scope_close()
        out += ["", self.ns_close, ""]
        return out

    def builders_h(self):
        out = [self.banner, "#pragma once", '#include "foundation/xml/ParsingState.h"',
               self.inc(self.f, "Forward"), self.inc(self.f, "Types")]
        out += [self.inc(i, "Forward") for i in self.f.imports]
        out += self.imported_enum_types()
        out += ["", self.ns_open, ""]

        def declaration(row, slot):
            if row.what == "child":
                return ["    virtual %s* %s() = 0;" % (self.qual(row.family, "i%s_Builder" % row.type_name),
                                                      row.operation())]
            return ["    virtual void %s(%s value) = 0;" % (row.operation(), self.param(row))]
        if self.shared:
            out += ["// The operations of the groups several types read."] + \
                self.group_macros("BUILDER", declaration) + [""]
        for name in self.f.type_order:
            t = self.f.types[name]
            base = "i%s_Builder" % t.extends if t.extends else "::ORX::OfficeOpenXML::Builder"
            out.append("class i%s_Builder : public %s { public:" % (name, base))
            out += self.grouped(t, [r for r in t.attrs + t.children if not r.inherited], declaration, "BUILDER")
            out.append("};")
            if t.nullbuilder:
                out.append("// Takes every value and gives no child builder.")
                out.append("class i%s_Builder_Default : public i%s_Builder { public:" % (name, name))
                for row in t.attrs + t.children:
                    if row.what == "child":
                        out.append("    %s* %s() override { return nullptr; }"
                                   % (self.qual(row.family, "i%s_Builder" % row.type_name), row.operation()))
                    else:
                        out.append("    void %s(%s) override {}" % (row.operation(), self.param(row)))
                out.append("};")
        for _, root, type_name in self.f.roots:
            out.append("// The document level of a part: its one getter gives the document element's builder.")
            out.append("class i%s_Builder : public ::ORX::OfficeOpenXML::Builder { public:" % root)
            out.append("    virtual i%s_Builder* Get%sBuilder() = 0;" % (type_name, root))
            out.append("};")
        out += [self.ns_close, ""]
        return out

    def states_h(self):
        out = [self.banner, "#pragma once", '#include "foundation/xml/BindingTableState.h"',
               self.inc(self.f, "Forward"), "", self.ns_open, "",
               "// CT_X_State: constructor, NewL, SetBuilder(iCT_X_Builder*) and the descriptor Type."]
        out += ["ZV_BINDING_STATE(%s);" % name for name in self.f.type_order]
        if self.f.roots:
            out += ["", "// NAME_State: the entry state of a part, made with its constructor (no NewL)."]
        out += ["ZV_BINDING_ROOT_STATE(%s);" % root for _, root, _ in self.f.roots]
        if self.shared:
            out += ["", "// The descriptor rows and slot cases of the groups several types read, from slot S."]
            out += self.group_macros("CHILDREN", lambda row, slot: [self.child_row(None, row, slot)])
            out += self.group_macros("CALL", lambda row, slot: [self.call_case(row, slot)])
        out += ["", self.ns_close, ""]
        return out

    def child_row(self, name, row, slot):
        """A child's row of the descriptor, at the slot (an expression)."""
        if row.what == "child":
            return "    {0x%08xu, %s, kChildState, kValueText, &%s, nullptr, -1, nullptr, 0}," \
                % (row.code, slot, self.qual(row.family, row.type_name + "_State::Type"))
        leaf = "kChildTextLeaf" if row.kind == "text" or "text" in row.flags else "kChildValueLeaf"
        kind = "kValueEnum" if row.kind == "enum" else KINDS[row.kind][1]
        values = "&%s::Table" % self.qenum(row.enum) if row.kind == "enum" else "nullptr"
        bits = ("kB%s_%s, %d" % (name, row.alias_of or row.local, len(row.bits)) if row.bits else "nullptr, 0")
        return "    {0x%08xu, %s, %s, %s, nullptr, %s, %d, %s}," % (row.code, slot, leaf, kind, values,
                                                                 self.leaf_default(row), bits)

    def call_case(self, row, slot):
        """A row's case of the slot function, at the slot (an expression)."""
        if row.what == "child":
            return "    case %s: return o->%s();" % (slot, row.operation())
        if row.kind == "enum":
            value = "static_cast<%s::Values>(v.number)" % self.qenum(row.enum)
        else:
            value = KINDS[row.kind][3]
        return "    case %s: o->%s(%s); break;" % (slot, row.operation(), value)

    def split(self, names, parts):
        """Contiguous runs of types of about equal row counts."""
        weights = [2 + len(self.f.types[n].attrs) + len(self.f.types[n].children) for n in names]
        total = sum(weights)
        chunks = [[] for _ in range(parts)]
        acc = 0
        for n, w in zip(names, weights):
            index = min(parts - 1, acc * parts // total) if total else 0
            chunks[index].append(n)
            acc += w
        return chunks

    def states_cpp(self, names, first=False):
        out = [self.banner, self.inc(self.f, "States"), self.inc(self.f, "Builders")]
        for i in self.f.imports:
            out += [self.inc(i, "States"), self.inc(i, "Builders")]
        out += ["", self.ns_open, "", "using namespace ::ORX::OfficeOpenXML;", "", "namespace {", ""]
        for name in names:
            t = self.f.types[name]
            if t.attrs:
                out.append("const BindingAttribute kA%s[] = {" % name)
                for row in [r for a in t.attrs for r in [a] + [x for x in t.aliases if x.slot == a.slot]]:
                    prefix = "0x%08xu" % text_code(row.prefix) if row.prefix else "0u"
                    if getattr(row, "bare", False):
                        prefix = "::ORX::OfficeOpenXML::kBindingNoPrefix"
                    values = "&%s::Table" % self.qenum(row.enum) if row.kind == "enum" else "nullptr"
                    kind = "kValueEnum" if row.kind == "enum" else KINDS[row.kind][1]
                    spaces = ["0u", "0u"]
                    if getattr(row, "by_namespace", False):
                        uris = ([self.f.prefixes[row.prefix]] + self.f.prefix_aliases.get(row.prefix, []))[:2]
                        spaces = ["0x%08xu" % text_code(u) for u in uris] + spaces[len(uris):]
                    unless = ", 0x%08xu" % row.unless if row.alias_of else ", 0u"
                    out.append("    {0x%08xu, %s, %d, %s, %s, {%s}%s},"
                               % (row.code, prefix, row.slot, kind, values, ", ".join(spaces), unless))
                out.append("};")
            for row in t.children:
                if row.bits:
                    out.append("const BindingBit kB%s_%s[] = {%s};"
                               % (name, row.local, ", ".join("{0x%08xu, 0x%xu}" % (text_code(a), b)
                                                            for a, b in row.bits)))
            if t.children:
                out.append("const BindingChild kC%s[] = {" % name)
                out += self.grouped(t, [r for c in t.children for r in [c] + [a for a in t.child_aliases
                                                                              if a.slot == c.slot]],
                                    lambda row, slot: [self.child_row(name, row, slot)], "CHILDREN")
                out.append("};")
            rows = t.attrs + t.children
            inherited = self.inherited_slots(t, None, [(r.operation(), r.slot) for r in rows],
                                             lambda b: [(r.operation(), r.slot) for r in b.attrs + b.children])
            if inherited:
                # The base's slot function reads the inherited rows.
                rows = [r for r in rows if r.slot >= inherited]
            setters = [r for r in rows if r.what != "child"]
            if rows:
                out.append("Builder* Call%s(Builder* b, unsigned int slot, const BindingValue&%s)"
                           % (name, " v" if setters or inherited else ""))
                out.append("{ %si%s_Builder* o = static_cast<i%s_Builder*>(b); switch (slot) {"
                           % ("if (slot < %d) return %s_State::Type.call(b, slot, v); " % (inherited, t.extends)
                              if inherited else "", name, name))
                out += self.grouped(t, rows, lambda row, slot: [self.call_case(row, slot)], "CALL")
                out.append("} return nullptr; }")
            elif inherited:
                out.append("Builder* Call%s(Builder* b, unsigned int slot, const BindingValue& v) "
                           "{ return %s_State::Type.call(b, slot, v); }" % (name, t.extends))
            else:
                out.append("Builder* Call%s(Builder*, unsigned int, const BindingValue&) { return nullptr; }" % name)
        out += ["} // namespace", ""]
        for name in names:
            t = self.f.types[name]
            flags = (["kBindingAlternate"] if self.f.alternate else []) + \
                (["kBindingUnknown"] if self.reads_unknown(t) else [])
            out.append("ZV_BINDING_STATE_DEFINE(%s, %s, %d, %s, %d, %s)"
                       % (name, ("kA" + name) if t.attrs else "nullptr", len(t.attrs) + len(t.aliases),
                          ("kC" + name) if t.children else "nullptr", len(t.children) + len(t.child_aliases),
                          " | ".join(flags) or "0"))
        for _, root, type_name in self.f.roots if first else []:
            out += ["",
                    "namespace {",
                    "Builder* RootGet%s(Builder* b) { return static_cast<i%s_Builder*>(b)->Get%sBuilder(); }"
                    % (root, root, root),
                    "}",
                    "%s_State::%s_State(ParsingHandler* h, ParsingState* p)" % (root, root),
                    "    : BindingRootState(h, p, 0x%08xu, %s_State::Type, RootGet%s) {}"
                    % (text_code(root), type_name, root),
                    "void %s_State::SetBuilder(i%s_Builder* b) { SetRootBuilder(b); }" % (root, root)]
        out += ["", self.ns_close, ""]
        return out

    def inherited_slots(self, t, names, slots, base_slots):
        """The number of slots a derived type's slot function leaves to its
        base's: the base's slot count when every inherited row has the base's
        slot and its own rows the slots after (and, with names, the base is
        among them: in the same file); else 0."""
        if not t.extends or names is not None and t.extends not in names:
            return 0
        base = dict(base_slots(self.f.types[t.extends]))
        if not base:
            return 0
        count = len(base)
        for key, slot in slots:
            if key in base and base[key] != slot or key not in base and slot < count:
                return 0
        return count

    def entries(self):
        """The element names of the family that belong to exactly one of its
        complex types (and are no value leaf): (code, name, type), by code."""
        users = {}
        for name in self.f.type_order:
            t = self.f.types[name]
            for element in t.elements:
                users.setdefault(element, set()).add(name)
            for row in t.children:
                if row.explicit_code is not None:
                    continue
                mine = row.what == "child" and row.family is self.f
                users.setdefault(row.local, set()).add(row.type_name if mine else "#" + row.what)
        for _, rows in self.f.groups.values():
            for row in rows:
                if row.what == "group":
                    continue
                mine = row.what == "child" and find_type(self.f, row.type_name) is self.f
                users.setdefault(row.local, set()).add(row.type_name if mine else "#" + row.what)
        found = []
        for local, types in users.items():
            if len(types) == 1 and not next(iter(types)).startswith("#"):
                found.append((text_code(local), local, next(iter(types))))
        return sorted(found)

    def echo_h(self):
        out = [self.banner, "#pragma once", '#include "foundation/xml/EchoTree.h"', self.inc(self.f, "Forward"),
               "", "#include <string>", "",
               "namespace ORX { namespace OfficeOpenXML { struct BindingType; } }", "", self.ns_open, ""]
        out += self.scope_open() + [
               "// The recording builder of the type read by a state of this binding",
               "// (CT_X_State::Type), as a Builder of its interface; null for another type.",
               "::ORX::OfficeOpenXML::Builder* NewEchoBuilder(const ::ORX::OfficeOpenXML::BindingType& type,",
               "                                              ::ORX::OfficeOpenXML::EchoContext& context,",
               "                                              ::ORX::OfficeOpenXML::EchoTree& node);", "",
               "// The element names that belong to exactly one type of the binding, by",
               "// code, with that type (EchoEntry); entries of other bindings are added",
               "// by their readers.",
               "extern const ::ORX::OfficeOpenXML::EchoEntry EchoEntries[];",
               "extern const unsigned int EchoEntryCount;", "",
               "// The type read at a root under an element's local name (the element names",
               "// of the table), or null: what a fragment's document element is read as.",
               "const ::ORX::OfficeOpenXML::BindingType* EchoRootType(const char* localName);",
               "// The element read into the node (its type from its recording builder),",
               "// written back through its tree generator as a document element under the",
               "// name; empty for a type without writer.",
               "std::string EchoWriteDocument(const ::ORX::OfficeOpenXML::EchoTree& node, const char* name);"]
        if self.captured_list():
            out += ["// Makes the recording builders keep whole every element of a type that has",
                    "// no writer of its own here or in the imported tables (the captured types",
                    "// too), so that what was read can all be written back.",
                    "void CaptureUnwritten(::ORX::OfficeOpenXML::EchoContext& context);"]
        if self.shared:
            out += ["", "// The recording operations of the groups several types read, from slot S."]
            out += self.group_macros("ECHO", lambda row, slot: [self.echo_op(row, slot, "this->m_echo")])
        out += self.scope_close() + ["", "// The recording builder of each type (EchoNew<T>), and the tree generator of each",
                                     "// written type (EchoGenerator<T>): it gives back what the recording builders",
                                     "// stored in the node, which must outlive it."]
        written = set(self.written())
        for name in self.f.type_order:
            out.append("ZV_ECHO_DECLARE%s(%s);" % ("_WRITTEN" if name in written else "", name))
        for name in self.written():
            if self.f.root_declares.get(name):
                out.append("// The same as a document element, declaring the family's prefixes.")
                out.append("i%s_Generator* EchoDocumentGenerator%s(const ::ORX::OfficeOpenXML::EchoTree& n);"
                           % (name, name))
        if self.f.roots:
            out += ["", "// The recording builder of each part's document level, and the tree generator",
                    "// that gives its document element back (null when none was read)."]
        for _, root, type_name in self.f.roots:
            out.append("::ORX::OfficeOpenXML::Builder* EchoNew_%s(::ORX::OfficeOpenXML::EchoContext& c, "
                       "::ORX::OfficeOpenXML::EchoTree& n);" % root)
            if self.f.types[type_name].write:
                out.append("i%s_Generator* EchoGenerator_%s(const ::ORX::OfficeOpenXML::EchoTree& n);" % (root, root))
        out += ["", self.ns_close, ""]
        return out

    def echo_cpp(self, names, index):
        out = [self.banner, '#include "%s/echo/%sEcho.h"' % (self.f.folder, self.f.prefix),
               self.inc(self.f, "Builders"), self.inc(self.f, "States"), self.inc(self.f, "Generators"),
               self.inc(self.f, "Choice"), '#include "foundation/xml/EchoSource.h"']
        if index == 0:
            out.append(self.inc(self.f, "Writers"))
        for i in self.f.imports:
            out += ['#include "%s/echo/%sEcho.h"' % (i.folder, i.prefix), self.inc(i, "Builders")]
        out += ["", self.ns_open, "", "using namespace ::ORX::OfficeOpenXML;", "", "namespace {", ""]
        # A type whose recording builder shares the operations of the type it
        # extends (in this file, with the same slots) derives from them.
        shared = {n: self.f.types[n].extends for n in names if self.echo_shares(n, names, False)}
        for name in names:
            t = self.f.types[name]
            rows = t.attrs + t.children
            base = shared.get(name)
            own = [r for r in rows if not base or not r.inherited]
            ops = self.grouped(t, own, lambda row, slot: [self.echo_op(row, slot)], "ECHO")
            head = ", ".join([name] + ['"%s"' % r.operation() for r in rows])
            if name in shared.values():
                out.append("ZV_ECHO_OPS_CLASS(%s, %s)"
                           % (name, "EchoOps%s<I>" % base if base else "::ORX::OfficeOpenXML::EchoBuilderBase<I>"))
                out += [o.replace("m_echo.", "this->m_echo.") for o in ops] + ["};"]
                head = head.replace(name, "%s, EchoOps%s<i%s_Builder>" % (name, name, name), 1)
                ops = []
            elif base:
                head = head.replace(name, "%s, EchoOps%s<i%s_Builder>" % (name, base, name), 1)
            out.append(("ZV_ECHO_BUILDER_FROM(%s)" if name in shared.values() or base else "ZV_ECHO_BUILDER_CLASS(%s)")
                       % head)
            out += ops + ["ZV_ECHO_BUILDER_END(%s)" % name]
        shared = {n: self.f.types[n].extends for n in names if self.echo_shares(n, names, True)}
        for name in names:
            out += self.tree_generator(name, shared)
        out += ["} // namespace", ""]
        for name in names:
            if self.f.types[name].write and self.f.root_declares.get(name):
                out.append("i%s_Generator* EchoGenerator%s(const EchoTree& n) { return new EchoGen%s(n); }"
                           % (name, name, name))
                out.append("i%s_Generator* EchoDocumentGenerator%s(const EchoTree& n) "
                           "{ return new EchoGen%s(n, true); }" % (name, name, name))
        for _, root, type_name in self.f.roots if index == 0 else []:
            out += ["",
                    "namespace {",
                    "const char* const kN_%s[] = {\"%s\", \"Get%sBuilder\"};" % (root, root, root),
                    "class Echo_%s final : public EchoBuilderBase<i%s_Builder>" % (root, root),
                    "{",
                    "public:",
                    "    Echo_%s(EchoContext& c, EchoTree& n) : EchoBuilderBase(c, n, kN_%s) {}" % (root, root),
                    "    i%s_Builder* Get%sBuilder() override { return static_cast<i%s_Builder*>(m_echo.Child(0, EchoNew%s)); }"
                    % (type_name, root, type_name, type_name),
                    "};"]
            if self.f.types[type_name].write:
                out += ["class EchoGen_%s final : public i%s_Generator" % (root, root),
                        "{",
                        "public:",
                        "    explicit EchoGen_%s(const EchoTree& n) : m_node(n) {}" % root,
                        "    i%s_Generator* Get_%s_Generator() override" % (type_name, root),
                        "    {",
                        "        for (const EchoItem& c : m_node.Children())",
                        "            if (c.IsNode() && c.slot == 0)",
                        "                return Echo%sGenerator%s(c.Node());"
                        % ("Document" if self.f.root_declares.get(type_name) else "", type_name)]
                if self.f.root_declares.get(type_name):
                    # A document element that declares is given also when none
                    # was read, so that what is written reads back the same.
                    out += ["        static const EchoTree kNothing;",
                            "        return EchoDocumentGenerator%s(kNothing);" % type_name]
                else:
                    out.append("        return nullptr;")
                out += ["    }",
                        "private:",
                        "    const EchoTree& m_node;",
                        "};"]
            out += ["} // namespace",
                    "Builder* EchoNew_%s(EchoContext& c, EchoTree& n) { return static_cast<i%s_Builder*>(new Echo_%s(c, n)); }"
                    % (root, root, root)]
            if self.f.types[type_name].write:
                out.append("i%s_Generator* EchoGenerator_%s(const EchoTree& n) { return new EchoGen_%s(n); }"
                           % (root, root, root))
        if index == 0:
            entries = self.entries()
            out += [""] + self.scope_open() + ["const EchoEntry EchoEntries[] = {"]
            out += ['    {0x%08xu, "%s", &%s_State::Type},' % e for e in entries]
            if not entries:
                out.append("    {0u, nullptr, nullptr},")
            out += ["};", "const unsigned int EchoEntryCount = %d;" % len(entries)]
            roots = [(e, n) for n in self.f.type_order for e in self.f.types[n].elements]
            out += ["", "const BindingType* EchoRootType(const char* localName)", "{"]
            if roots:
                out.append("    static const struct { const char* name; const BindingType* type; } kRoots[] = {")
                out += ['        {"%s", &%s_State::Type},' % (e, n) for e, n in roots]
                out += ["    };",
                        "    for (const auto& r : kRoots)",
                        "        if (std::string(r.name) == localName)",
                        "            return r.type;"]
            else:
                out.append("    (void)localName;")
            out += ["    return nullptr;", "}", "",
                    "std::string EchoWriteDocument(const EchoTree& node, const char* name)", "{",
                    "    const std::string type = node.type ? node.type : \"\";",
                    "    const ::ORX::zvstring element(name, name + std::char_traits<char>::length(name));"]
            for n in self.written():
                out += ["    if (type == \"%s\")" % n,
                        "    {",
                        "        %s_Writer w(EchoGenerator%s(node));" % (n, n),
                        "        return WriteEchoDocument(w, element);",
                        "    }"]
            if not self.written():
                out.append("    (void)element;")
            out += ["    return std::string();", "}"]
            names = self.captured_list()
            if names:
                out += ["", "void CaptureUnwritten(EchoContext& context)", "{",
                        "    static const char* const kNames[] = {"]
                for k in range(0, len(names), 4):
                    out.append("        " + " ".join('"%s",' % n for n in names[k:k + 4]))
                out += ["    };", "    for (const char* n : kNames)", "        context.captureTypes.insert(n);", "}"]
            out += ["", "Builder* NewEchoBuilder(const BindingType& type, EchoContext& context, EchoTree& node)", "{"]
            if self.f.type_order:
                out.append("    static const struct { const BindingType* type; Builder* (*make)(EchoContext&, EchoTree&); } kEcho[] = {")
                for name in self.f.type_order:
                    out.append("        {&%s_State::Type, EchoNew%s}," % (name, name))
                out += ["    };",
                        "    for (const auto& e : kEcho)",
                        "        if (e.type == &type)",
                        "            return e.make(context, node);"]
            else:
                out += ["    (void)type;", "    (void)context;", "    (void)node;"]
            out += ["    return nullptr;", "}"] + self.scope_close()
        out += ["", self.ns_close, ""]
        return out

    def echo_op(self, row, slot, link="m_echo"):
        """A row's operation of the recording builder, at the slot (an expression)."""
        op = row.operation()
        if row.what == "child":
            iface = self.qual(row.family, "i%s_Builder" % row.type_name)
            return "    %s* %s() override { return static_cast<%s*>(%s.Child(%s, %s)); }" \
                % (iface, op, iface, link, slot, self.qual(row.family, "EchoNew" + row.type_name))
        if row.kind == "enum":
            return "    void %s(%s::Values v) override { %s.Enum(%s, v, %s::Strings); }" \
                % (op, self.qenum(row.enum), link, slot, self.qenum(row.enum))
        return "    void %s(%s v) override { %s.%s(%s, v); }" % (op, KINDS[row.kind][0], link, KINDS[row.kind][2], slot)

    def echo_shares(self, name, names, writing):
        """Whether the recording builder (the tree generator when writing) of
        a type derives from the operations of the type it extends: the base
        is in the same file and every inherited row has the base's slots."""
        t = self.f.types[name]
        if not t.extends or t.extends not in names:
            return False
        base = self.f.types[t.extends]
        if not self.inherited_slots(t, None, [(r.operation(), r.slot) for r in t.attrs + t.children],
                                    lambda b: [(r.operation(), r.slot) for r in b.attrs + b.children]):
            return False
        if not writing:
            return True
        if not t.write or not base.write or t.captured or base.captured or \
                self.f.root_declares.get(name) or self.f.root_declares.get(t.extends):
            return False
        key = lambda e: (e.what, e.row.name)
        return self.inherited_slots(t, None, [(key(e), e.slot) for e in t.writer],
                                    lambda b: [(key(e), e.slot) for e in b.writer]) > 0

    def leaf_default(self, row):
        """What a value leaf without 'val' gives: true for bool leaves, the
        type's default for enumerations that have one; -1 for nothing."""
        if row.kind == "bool":
            return 1
        if row.kind == "enum":
            return enum_defaults(self.f).get(row.enum, -1)
        return -1

    def value_type(self, row):
        if row.kind == "enum":
            return "%s::Values" % self.qenum(row.enum)
        return {"string": "::ORX::zvstring", "string-by-value": "::ORX::zvstring", "text": "::ORX::zvstring",
                "int": "int", "uint": "unsigned int", "uint-bits": "unsigned int", "hex": "unsigned int", "hex8": "unsigned int", "hex4": "unsigned int",
                "hex2": "unsigned int", "panose": "unsigned int", "vmlfraction": "double", "twips-pct": "int", "time": "unsigned int",
                "bool": "bool", "double": "double", "pct": "int", "coord": "int"}[row.kind]

    def attr_getter(self, row):
        if row.what == "leaf":
            return "Get_%s_Leaf" % row.local
        return "Get_%s_Attribute" % (row.local if self.f.local_names else row.name.replace(":", "_"))

    def captured_list(self):
        """The types kept whole by a builder that writes back: those without a
        writer of their own in the family and its imports; empty unless the
        family has captured types."""
        if not any(self.f.types[n].captured for n in self.f.type_order):
            return []
        found = []
        for f in [self.f] + self.f.imports:
            found += [n for n in f.type_order if (f.types[n].captured or not f.types[n].write) and n not in found]
        return found

    def written(self):
        return [n for n in self.f.type_order if self.f.types[n].write]

    def written_roots(self):
        return [r for r in self.f.roots if self.f.types[r[2]].write]

    def generators_h(self):
        out = [self.banner, "#pragma once", '#include "foundation/xml/WritingState.h"',
               self.inc(self.f, "Forward"), self.inc(self.f, "Types")]
        out += [self.inc(i, "Forward") for i in self.f.imports]
        out += self.imported_enum_types()
        out += ["", self.ns_open, ""]
        for name in self.written():
            t = self.f.types[name]
            base = "i%s_Generator" % t.extends if t.extends and not t.captured else "::ORX::OfficeOpenXML::GeneratorBase"
            out.append("class i%s_Generator : public %s { public:" % (name, base))
            skip_kids, skip_attrs = getattr(t, "inherited_entries", (0, 0))
            kid_entries = [e for e in t.writer if e.what != "attr"]
            attr_entries = [e for e in t.writer if e.what == "attr"]
            inherited = set(id(e) for e in kid_entries[:skip_kids] + attr_entries[:skip_attrs])
            for e in t.writer:
                if id(e) in inherited:
                    continue
                if e.what == "child":
                    head = "virtual %s* Get_%s_Generator()" % (
                        self.qual(find_type(self.f, e.row.type_name), "i%s_Generator" % e.row.type_name), e.row.local)
                    body = "{ return nullptr; }"
                elif e.what == "choice":
                    base, _ = choice_names(e.row.name)
                    head = "virtual %s* Get_%s_Generator()" % (base, base)
                    body = "{ return nullptr; }"
                elif e.what == "text":
                    head = "virtual ::ORX::ObjectOrNothing<::ORX::zvstring> Get_%s_CharData()" % e.row.name
                    body = "{ return ::ORX::ObjectOrNothing<::ORX::zvstring>(); }"
                else:
                    vt = "::ORX::ObjectOrNothing<%s>" % self.value_type(e.row)
                    head = "virtual %s %s()" % (vt, self.attr_getter(e.row))
                    body = "{ return %s(); }" % vt
                out.append("    %s %s" % (head, body if t.defaults or self.f.all_defaults else "= 0;"))
            if t.unknown:
                out.append("    // Elements to write before the first child row (after -1) and after row")
                out.append("    // after, asked until null; the generator keeps them alive meanwhile.")
                out.append("    virtual const ::ORX::OfficeOpenXML::NamedNode* Get_unknown_Node(int) { return nullptr; }")
            out.append("};")
        for _, root, type_name in self.written_roots():
            out += ["// The document level of a part: a plain interface, owned by its root writer.",
                    "class i%s_Generator { public:" % root,
                    "    virtual ~i%s_Generator() {}" % root,
                    "    virtual i%s_Generator* Get_%s_Generator() = 0;" % (type_name, root),
                    "};"]
        out += ["", self.ns_close, ""]
        return out

    def choice_h(self):
        leaves = any(m.what == "leaf" for items in self.f.choices.values() for m in items)
        out = [self.banner, "#pragma once", '#include "foundation/xml/BindingTableWriter.h"',
               self.inc(self.f, "Forward")] + ([self.inc(self.f, "Types")] if leaves else []) + \
            self.item_includes("Forward") + ["", self.ns_open, ""]
        for group in sorted(self.f.choices):
            base, visitor = choice_names(group)
            items = self.f.choices[group]
            out.append("class %s;" % visitor)
            out.append("class %s : public ::ORX::OfficeOpenXML::BindingChoice { public: virtual void accept(%s& v) = 0; };"
                       % (base, visitor))
            owner = base[:-len("_Choice")]
            for m in items:
                if m.what == "leaf":
                    out.append("ZV_BINDING_CHOICE_LEAF(%s, %s, %s);" % (owner, m.local, self.value_type(m)))
                    continue
                out.append("ZV_BINDING_CHOICE_ITEM(%s, %s, %s);"
                           % (owner, m.local, self.qual(find_type(self.f, m.type_name), "i%s_Generator" % m.type_name)))
            # An item writes itself under its name through the visitor's output.
            out += ["class %s : public ::ORX::OfficeOpenXML::BindingVisitorBase { public:" % visitor,
                    "    using BindingVisitorBase::BindingVisitorBase;"]
            out += ["    // Writes an item of the group through a visitor.",
                    "    static void Accept(::ORX::OfficeOpenXML::BindingChoice& item, ::ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler);",
                    "};", ""]
        out += [self.ns_close, ""]
        return out

    def item_includes(self, what):
        """The headers of the imported families whose types are items here."""
        owners = []
        for items in self.f.choices.values():
            for m in items:
                owner = find_type(self.f, m.type_name) if m.what == "child" else self.f
                if owner is not self.f and owner not in owners:
                    owners.append(owner)
        return [self.inc(o, what) for o in owners]

    def choice_cpp(self):
        out = [self.banner, self.inc(self.f, "Choice"), self.inc(self.f, "Generators"), self.inc(self.f, "Writers")]
        out += self.item_includes("Generators") + self.item_includes("Writers")
        out += ["", self.ns_open, "", "using namespace ::ORX::OfficeOpenXML;", ""]
        for group in sorted(self.f.choices):
            base, visitor = choice_names(group)
            owner = base[:-len("_Choice")]
            for m in self.f.choices[group]:
                if m.what == "leaf":
                    out.append('ZV_BINDING_CHOICE_LEAF_DEFINE(%s, %s, %s, %s, L"%s", %s)'
                               % (owner, m.local, self.value_type(m), self.f.writer_base, m.local,
                                  "true" if self.f.qualified else "false"))
                    continue
                out.append('ZV_BINDING_CHOICE_ITEM_DEFINE(%s, %s, %s, L"%s", %s, %s)'
                           % (owner, m.local, self.qual(find_type(self.f, m.type_name), m.type_name + "_Writer"),
                              m.local, "true" if "declare" in m.flags else "false",
                              "true" if "start" in m.flags else "false"))
            out.append("void %s::Accept(BindingChoice& item, ExtendedSyOutputHandler& handler) "
                       "{ %s v(handler); static_cast<%s&>(item).accept(v); }" % (visitor, visitor, base))
        out += [self.ns_close, ""]
        return out

    def writers_h(self):
        out = [self.banner, "#pragma once", '#include "foundation/xml/BindingTableWriter.h"',
               '#include "%s"' % self.f.writer_header if self.f.writer_base else "",
               self.inc(self.f, "Forward"), "", self.ns_open, "",
               "// CT_X_Writer: constructor on an owning iCT_X_Generator* and the child step."]
        out += ["ZV_BINDING_WRITER(%s, %s);" % (n, self.f.writer_base) for n in self.written()]
        for _, root, type_name in self.written_roots():
            out += ["",
                    "// Writes a part: the document element %s, always (empty when the generators" % root,
                    "// give nothing), declaring the family's namespace. Owns the root generator.",
                    "class %s_Writer : public %s" % (root, self.f.writer_base),
                    "{",
                    "public:",
                    "    explicit %s_Writer(i%s_Generator* root);" % (root, root),
                    "    ~%s_Writer();" % root,
                    "    void DoWrite(::ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ::ORX::zvstring& name,",
                    "                 bool declareNamespaces) override;",
                    "",
                    "private:",
                    "    %s_Writer(const %s_Writer&) = delete;" % (root, root),
                    "    %s_Writer& operator=(const %s_Writer&) = delete;" % (root, root),
                    "    i%s_Generator* m_root;" % root,
                    "};"]
        out += ["", self.ns_close, ""]
        return out

    def writers_cpp(self, names, first=False):
        out = [self.banner, self.inc(self.f, "Writers"), self.inc(self.f, "Generators"), self.inc(self.f, "Choice")]
        for i in self.f.imports:
            out += [self.inc(i, "Writers"), self.inc(i, "Generators")]
        wrapped = sorted({e.row.type_name for n in names for e in self.f.types[n].writer
                          if e.what == "child" and "wrap" in e.row.flags})
        if wrapped:
            out.append('#include "foundation/xml/ReplaceNamespace.h"')
        out += ["", self.ns_open, "", "using namespace ::ORX::OfficeOpenXML;", "", "namespace {", ""]
        for y in wrapped:
            # The imported writer under this family's prefix.
            owner = find_type(self.f, y)
            g = self.qual(owner, "i%s_Generator" % y)
            out += ["GeneratorBase* Wrapped%s(BindingWriteStep& step, GeneratorBase* generator)" % y,
                    "{",
                    "    ReplaceNamespace<%s, %s, %s> writer(static_cast<%s*>(generator));"
                    % (self.f.writer_base, self.qual(owner, y + "_Writer"), g, g),
                    "    return step.Run(writer);",
                    "}", ""]
        key = lambda e: (e.what, e.row.name)
        shared = {}
        for name in names:
            t = self.f.types[name]
            inherited = self.inherited_slots(t, names, [(key(e), e.slot) for e in t.writer],
                                             lambda b: [(key(e), e.slot) for e in b.writer])
            shared[name] = inherited
            # A derived type's descriptor has its own rows; the base's come first.
            attrs = [e for e in t.writer[inherited:] if e.what == "attr"]
            kids = [e for e in t.writer[inherited:] if e.what != "attr"]
            if attrs:
                out.append("const BindingWriterAttribute kWA%s[] = {" % name)
                for e in attrs:
                    p = e.row.written_prefix or self.f.qualified
                    prefix = '"%s", "%s"' % (p, self.f.prefixes[p]) if p else "nullptr, nullptr"
                    out.append('    {%d, %s, "%s"},' % (e.slot, prefix, e.row.local))
                out.append("};")
            if kids:
                out.append("const BindingWriterChild kWC%s[] = {" % name)
                for e in kids:
                    if e.what == "child":
                        kind = "kWriteRepeated" if "repeat" in e.row.flags else "kWriteSingle"
                        step = ("Wrapped" + e.row.type_name if "wrap" in e.row.flags
                                else "&" + self.qual(find_type(self.f, e.row.type_name), e.row.type_name + "_Writer::Step"))
                        out.append('    {%d, %s, "%s", %s, %s, %s, nullptr},'
                                   % (e.slot, kind, e.row.local, "true" if "declare" in e.row.flags else "false",
                                      "true" if "start" in e.row.flags else "false", step))
                    elif e.what == "text":
                        out.append('    {%d, %s, nullptr, false, false, nullptr, nullptr},'
                                   % (e.slot, "kWriteSpacePreservedData" if t.preserve else "kWriteCharData"))
                    elif e.what == "leaf":
                        kind = "kWriteTextLeaf" if e.row.kind == "text" else \
                            "kWriteQualifiedLeaf" if self.f.qualified else "kWriteLeaf"
                        if "plain" in e.row.flags:
                            kind = "kWritePlainTextLeaves" if "repeat" in e.row.flags else "kWritePlainTextLeaf"
                        out.append('    {%d, %s, "%s", false, false, nullptr, nullptr},' % (e.slot, kind, e.row.local))
                    else:
                        kind = "kWriteChoices" if "choices" in e.row.flags else "kWriteChoice"
                        fill = [m for m in group_members(self.f, e.row.name) if m.local == e.row.fill]
                        out.append("    {%d, %s, %s, false, false, %s, &%s::Accept},"
                                   % (e.slot, kind, '"%s"' % e.row.fill if fill else "nullptr",
                                      "&%s_Writer::Step" % fill[0].type_name if fill else "nullptr",
                                      choice_names(e.row.name)[1]))
                out.append("};")
            # The base's slot function writes the inherited rows.
            delegate = "if (slot < %d) return WCall%s(g, slot, r); " % (inherited, t.extends) if inherited else ""
            if t.writer:
                out.append("bool WCall%s(GeneratorBase* g, unsigned int slot, BindingSlot& r)" % name)
                if t.unknown:
                    out.append("{ i%s_Generator* o = static_cast<i%s_Generator*>(g);" % (name, name))
                    out.append("    if (slot >= %du) return r.Node(o->Get_unknown_Node(static_cast<int>(slot) - %d));"
                               % (UNKNOWN_SLOTS, UNKNOWN_SLOTS + 1))
                    # The base's call on a line of its own: the switch is not under its if.
                    if delegate:
                        out.append("    " + delegate.rstrip())
                    out.append("    switch (slot) {")
                else:
                    out.append("{ %si%s_Generator* o = static_cast<i%s_Generator*>(g); switch (slot) {"
                               % (delegate, name, name))
                for e in t.writer[inherited:]:
                    if e.what == "child":
                        call = "r.Child(o->Get_%s_Generator())" % e.row.local
                    elif e.what == "choice":
                        call = "r.Choice(o->Get_%s_Generator())" % choice_names(e.row.name)[0]
                    elif e.what == "text":
                        call = "r.Value(o->Get_%s_CharData())" % e.row.name
                    elif e.row.kind == "enum":
                        call = "r.Enum(o->%s(), %s::Strings)" % (self.attr_getter(e.row), self.qenum(e.row.enum))
                    elif e.row.kind == "hex":
                        call = "r.Hex(o->%s())" % self.attr_getter(e.row)
                    elif e.row.kind == "hex8":
                        call = "r.Hex(o->%s(), 8)" % self.attr_getter(e.row)
                    elif e.row.kind == "hex2":
                        call = ("[&] { auto v = o->%s(); return r.Hex(v, !v.hasValue() || *v.get() <= 0xFFu ? 2 : "
                                "*v.get() > 0xFFFFu ? 8 : 4); }()" % self.attr_getter(e.row))
                    elif e.row.kind in ("hex4", "panose"):
                        call = ("[&] { auto v = o->%s(); return r.Hex(v, v.hasValue() && *v.get() > 0xFFFFu ? 8 : 4); }()"
                                % self.attr_getter(e.row))
                    else:
                        call = "r.Value(o->%s())" % self.attr_getter(e.row)
                    out.append("    case %d: return %s;" % (e.slot, call))
                out.append("} return false; }")
            else:
                out.append("bool WCall%s(GeneratorBase*, unsigned int, BindingSlot&) { return false; }" % name)
            out.append("")
        out += ["} // namespace", ""]
        for name in names:
            t = self.f.types[name]
            na = len([e for e in t.writer[shared[name]:] if e.what == "attr"])
            nc = len(t.writer) - shared[name] - na
            out.append("ZV_BINDING_WRITER_DEFINE(%s, %s, %d, %s, %d, %s, %s)"
                       % (name, ("kWA" + name) if na else "nullptr", na, ("kWC" + name) if nc else "nullptr", nc,
                          "true" if t.unknown else "false", ("&kWriter" + t.extends) if shared[name] else "nullptr"))
        for _, root, type_name in self.written_roots() if first else []:
            out += ["",
                    "%s_Writer::%s_Writer(i%s_Generator* root) : m_root(root) {}" % (root, root, root),
                    "%s_Writer::~%s_Writer() { delete m_root; }" % (root, root),
                    "void %s_Writer::DoWrite(ExtendedSyOutputHandler& handler, const ::ORX::zvstring&, bool)" % root,
                    "{",
                    "    static const ::ORX::zvstring kName(L\"%s\");" % root,
                    "    i%s_Generator* generator = m_root ? m_root->Get_%s_Generator() : nullptr;" % (type_name, root),
                    "    %s_Writer writer(generator);" % type_name]
            if root in self.f.bare_roots:
                out += ["    // An element with nothing to write leaves only the XML declaration.",
                        "    if (generator)",
                        "        WriteChild(handler, nullptr, ::ORX::zvstring(), false, writer, kName, true);",
                        "}"]
            else:
                out += ["    // The document always gets its element, an empty one when there is nothing.",
                        "    writer.StartElement(handler, kName, true);",
                        "    WriteChild(handler, nullptr, ::ORX::zvstring(), false, writer, kName, true);",
                        "}"]
        out += ["", self.ns_close, ""]
        return out

    def tree_generator(self, name, shared):
        t = self.f.types[name]
        if not t.write:
            return []
        reading = {}
        for row in t.attrs:
            reading[("attr", row.name)] = row.slot
        for row in t.children:
            reading[("child", row.local)] = row.slot
        helpers = {"string": "EchoText", "string-by-value": "EchoText", "text": "EchoText", "int": "EchoInt",
                   "uint": "EchoUnsigned", "uint-bits": "EchoUnsigned", "time": "EchoUnsigned", "hex": "EchoUnsigned", "hex8": "EchoUnsigned", "hex4": "EchoUnsigned",
                   "hex2": "EchoUnsigned", "panose": "EchoUnsigned", "vmlfraction": "EchoDouble", "twips-pct": "EchoInt",
                   "bool": "EchoBool",
                   "double": "EchoDouble", "pct": "EchoInt", "coord": "EchoInt"}
        declares = self.f.root_declares.get(name, [])
        out = ["class EchoGen%s final : public i%s_Generator" % (name, name),
               "{",
               "public:",
               "    explicit EchoGen%s(const EchoTree& n) : m_source(n) {}" % name,
               "    const XmlNode* GetOpaqueOverride() override { return m_source.Captured(); }",
               "    bool ForceStart() override { return m_source.Captured() != nullptr; }"]
        if declares:
            # As a document element it declares the prefixes its attributes
            # below use, once each, and is always started, as a filter's
            # generator does: what is written reads back the same.
            out[-1] = "    bool ForceStart() override { return m_source.Captured() != nullptr || m_document; }"
            out += ["    EchoGen%s(const EchoTree& n, bool document)" % name,
                    "        : m_source(n), m_declared(document ? 0 : %d), m_document(document) {}" % len(declares),
                    "    ::ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override",
                    "    {",
                    "        static const ::ORX::zvstring kDecl[] = {%s};"
                    % ", ".join('L"%s", L"%s"' % (p, self.f.prefixes[p]) for p in declares),
                    "        if (m_declared >= %d)" % len(declares),
                    "            return %s;" % (("m_source.NextTreeDeclaration(%s)"
                                              % ("m_source.Value(%d)" % reading[("attr", "mc:Ignorable")]
                                                 if ("attr", "mc:Ignorable") in reading else ""))
                                             if self.captured_list() else
                                            "m_source.NextUnknownDeclaration()" if t.unknown else "{}"),
                    "        ++m_declared;",
                    "        return NamespaceDecl(kDecl[2 * m_declared - 2].c_str(), kDecl[2 * m_declared - 1].c_str());",
                    "    }"]
        if self.f.keep_empty or t.keepempty:
            # The element was read, so it is written, empty or not: an empty
            # element the schema requires stays in place.
            out[5] = "    bool ForceStart() override { return true; }"
        # The accessors of the rows the type inherits come from the base's
        # when it shares them (echo_shares).
        base = shared.get(name)
        inherited = self.inherited_slots(t, None, [((e.what, e.row.name), e.slot) for e in t.writer],
                                         lambda b: [((e.what, e.row.name), e.slot) for e in b.writer]) if base else 0
        concrete = []
        if not declares:
            # The usual head in one line.
            force = "true" if self.f.keep_empty or t.keepempty else "m_source.Captured() != nullptr"
            if name in shared.values():
                out = ["ZV_ECHO_GENERATOR_OPS_CLASS(%s, %s)"
                       % (name, "EchoGenOps%s<I>" % base if base else "::ORX::OfficeOpenXML::EchoGeneratorBase<I>")]
                concrete = ["};", "ZV_ECHO_GENERATOR_FROM(%s, EchoGenOps%s<i%s_Generator>, %s)" % (name, name, name, force)]
            elif base:
                out = ["ZV_ECHO_GENERATOR_FROM(%s, EchoGenOps%s<i%s_Generator>, %s)" % (name, base, name, force)]
            else:
                out = ["ZV_ECHO_GENERATOR_CLASS(%s, %s)" % (name, force)]
        if t.unknown:
            (concrete or out).append("    const NamedNode* Get_unknown_Node(int after) override "
                                     "{ return m_source.Unknown(after, %d); }" % len(t.attrs))
        first = len(out)
        for e in t.writer[inherited:]:
            if e.what == "child":
                y = e.row.type_name
                source = ("m_source.Last(%d)" % reading[("child", e.row.local)]
                          if self.f.last and "repeat" not in e.row.flags
                          else "m_source.Next(%d, {%d})" % (e.slot, reading[("child", e.row.local)]))
                out.append("    %s* Get_%s_Generator() override { const EchoTree* c = %s; "
                           "return c ? %s(*c) : nullptr; }"
                           % (self.qual(find_type(self.f, y), "i%s_Generator" % y), e.row.local, source,
                              self.qual(find_type(self.f, y), "EchoGenerator" + y)))
            elif e.what == "text":
                out.append("    ::ORX::ObjectOrNothing<::ORX::zvstring> Get_%s_CharData() override "
                           "{ return m_source.Contents(); }" % e.row.name)
            elif e.what == "choice":
                base, _ = choice_names(e.row.name)
                items = self.f.choices[e.row.name]
                slots = [reading[("child", m.local)] for m in items]
                if "recorded" in e.row.flags:
                    members = [m for m in group_members(self.f, e.row.name) if m.what in ("child", "leaf")]
                    out.append("    %s* Get_%s_Generator() override" % (base, base))
                    out.append("    {")
                    out.append("        for (;;)")
                    out.append("        {")
                    # Children the family does not know come back in their
                    # places among the members.
                    slots_read = [str(reading[("child", m.local)]) for m in members]
                    if self.reads_unknown(t):
                        slots_read.append("kEchoUnknownSlot")
                    out.append("            const EchoTree* c = m_source.Next(%d, {%s});" % (e.slot, ", ".join(slots_read)))
                    out.append("            if (!c || c->captured%s)" % (" || c->Unknown()" if self.reads_unknown(t) else ""))
                    out.append("                return c ? new EchoRecordedChoice<%s, %s>(*c) : nullptr;"
                               % (base, choice_names(e.row.name)[1]))
                    for m, slot in zip(items, slots):
                        out.append("            if (c->slot == %d) return new %s_%s(%s(*c));"
                                   % (slot, base, m.local,
                                      self.qual(find_type(self.f, m.type_name), "EchoGenerator" + m.type_name)))
                    out.append("        }")
                    out.append("    }")
                    continue
                if not items:
                    # A group without items: nothing of it can be written.
                    out.append("    %s* Get_%s_Generator() override { return nullptr; }" % (base, base))
                    continue
                out.append("    %s* Get_%s_Generator() override" % (base, base))
                out.append("    {")
                if any(m.what == "leaf" for m in items):
                    # Leaf items are values among the children, made on the value.
                    out.append("        const EchoItem* c = m_source.NextItem(%d, {%s});"
                               % (e.slot, ", ".join(str(x) for x in slots)))
                    for m, slot in zip(items, slots):
                        if m.what == "leaf":
                            value = "*%s(&c->Value()).get()" % (
                                "EchoEnum<%s::Values>" % self.qenum(m.enum) if m.kind == "enum" else helpers[m.kind])
                        else:
                            value = "%s(c->Node())" % self.qual(find_type(self.f, m.type_name),
                                                                "EchoGenerator" + m.type_name)
                        out.append("        if (c && c->slot == %d) return new %s_%s(%s);" % (slot, base, m.local, value))
                    out.append("        return nullptr;")
                    out.append("    }")
                    continue
                out.append("        const EchoTree* c = m_source.Next(%d, {%s});" % (e.slot, ", ".join(str(x) for x in slots)))
                for m, slot in zip(items, slots):
                    out.append("        if (c && c->slot == %d) return new %s_%s(%s(*c));"
                               % (slot, base, m.local,
                                  self.qual(find_type(self.f, m.type_name), "EchoGenerator" + m.type_name)))
                out.append("        return nullptr;")
                out.append("    }")
            else:
                if e.what == "leaf":
                    source = ("m_source.LastLeaf(%d)" % reading[("child", e.row.local)]
                              if self.f.last and "repeat" not in e.row.flags
                              else "m_source.Leaf(%d, %d)" % (e.slot, reading[("child", e.row.local)]))
                else:
                    source = "m_source.Value(%d)" % reading[("attr", e.row.name)]
                if e.row.kind == "enum":
                    value = "EchoEnum<%s::Values>(%s)" % (self.qenum(e.row.enum), source)
                elif declares and e.row.name == "mc:Ignorable" and self.captured_list():
                    # Only the prefixes the document element declares.
                    fixed = declares + ([self.f.qualified] if self.f.qualified else [])
                    value = "m_source.DeclaredOnly(%s, {%s})" % (source, ", ".join('L"%s"' % p for p in fixed))
                else:
                    value = "%s(%s)" % (helpers[e.row.kind], source)
                out.append("    ::ORX::ObjectOrNothing<%s> %s() override { return %s; }"
                           % (self.value_type(e.row), self.attr_getter(e.row), value))
        if concrete:
            # The accessors in the template reach the source through this.
            out[first:] = [o.replace("m_source.", "this->m_source.") for o in out[first:]]
            out += concrete
        if declares:
            out += ["private:", "    EchoSource m_source;"]
            out.append("    unsigned int m_declared = %d;" % len(declares))
            out.append("    bool m_document = false;")
        out += ["};" if declares else "ZV_ECHO_GENERATOR_END(%s)" % name]
        return out

    def files(self):
        folder = os.path.join(self.root, self.f.folder)
        p = self.f.prefix
        result = {
            os.path.join(folder, p + "Forward.h"): self.forward(),
            os.path.join(folder, p + "Types.h"): self.types_h(),
            os.path.join(folder, p + "Types.cpp"): self.types_cpp(),
            os.path.join(folder, p + "Builders.h"): self.builders_h(),
            os.path.join(folder, p + "States.h"): self.states_h(),
            os.path.join(folder, "echo", p + "Echo.h"): self.echo_h(),
        }
        result[os.path.join(folder, p + "Generators.h")] = self.generators_h()
        result[os.path.join(folder, p + "Choice.h")] = self.choice_h()
        result[os.path.join(folder, p + "Choice.cpp")] = self.choice_cpp()
        result[os.path.join(folder, p + "Writers.h")] = self.writers_h()
        for i, chunk in enumerate(self.split(self.written(), self.parts)):
            result[os.path.join(folder, "%sWriters_%d.cpp" % (p, i + 1))] = self.writers_cpp(chunk, i == 0)
        for i, chunk in enumerate(self.split(self.f.type_order, self.parts)):
            result[os.path.join(folder, "%sStates_%d.cpp" % (p, i + 1))] = self.states_cpp(chunk, i == 0)
            result[os.path.join(folder, "echo", "%sEcho_%d.cpp" % (p, i + 1))] = self.echo_cpp(chunk, i)
        return result


def main(argv):
    args = argv[1:]
    parts = 4
    if "--parts" in args:
        i = args.index("--parts")
        parts = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2 or parts < 1:
        sys.stderr.write("usage: bindgen.py TABLE.tab GENERATED-ROOT [--parts N]\n")
        return 2
    try:
        family = read_table(args[0])
        for imported in family.imports:
            resolve(imported)
            resolve_writing(imported)
        resolve(family)
        resolve_writing(family)
    except TableError as e:
        sys.stderr.write("%s\n" % e)
        return 1
    for path, lines in Writer(family, args[1], parts).files().items():
        write_if_changed(path, "\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
