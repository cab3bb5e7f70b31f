#!/usr/bin/python3
"""Runs bindgen.py on small tables: bad tables stop with one 'file:line:'
message, a good one generates its files and a second run rewrites none."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BINDGEN = os.path.join(HERE, "..", "bindgen.py")

HEAD = "family T::U Bad openxml/bad\nenums e.enums\n"
ENUMS = "enum ST_Mode\n    on off\n"


class Bindgen(unittest.TestCase):
    def run_table(self, table, enums=ENUMS, args=()):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "t.tab")
        with open(path, "w") as f:
            f.write(HEAD + table)
        with open(os.path.join(folder, "e.enums"), "w") as f:
            f.write(enums)
        out = os.path.join(folder, "out")
        p = subprocess.run(["/usr/bin/python3", BINDGEN, path, out] + list(args), capture_output=True, text=True)
        return path, out, p

    def test_bad_tables_stop_with_one_located_message(self):
        cases = [
            ("duplicate child code",
             "type CT_A\n    child x CT_B\n    child x CT_B\ntype CT_B\n", "t.tab", 5, "child x twice in CT_A"),
            ("child code twice through a group",
             "group EG_G\n    leaf x int\ntype CT_A\n    leaf x int\n    group EG_G\n", "t.tab", 4,
             "child x twice in CT_A"),
            ("unknown type", "type CT_A\n    child x CT_Nowhere\n", "t.tab", 4, "unknown type CT_Nowhere"),
            ("name-code collision", "type CT_A\n    attr Ijj int\n    attr aIpu int\n", "t.tab", 5,
             "name 'aIpu' has the code 0xeced0a31 of 'Ijj'"),
            ("group not defined", "type CT_A\n    group EG_Missing\n", "t.tab", 4, "group EG_Missing is not defined"),
            ("unknown enumeration", "type CT_A\n    attr m enum ST_Other\n", "t.tab", 4,
             "unknown enumeration ST_Other"),
            ("unknown kind", "type CT_A\n    attr m float\n", "t.tab", 4, "unknown value kind 'float'"),
            ("row outside a type", "    attr m int\n", "t.tab", 3, "'attr' outside a type or group"),
            ("written child without writer",
             "writer W w.h\ntype CT_A\n    child x CT_B\n    write\ntype CT_B\n", "t.tab", 5,
             "child x of written type CT_A: type CT_B has no writer"),
            ("namespace match without a prefix line", "type CT_A\n    attr r:id string prefix r namespace\n",
             "t.tab", 4, "no 'prefix r NAMESPACE' line for attribute r:id"),
            ("text twice", "type CT_A\n    text ST_X\n    text ST_Y\n", "t.tab", 5, "expected one 'text NAME'"),
            ("a value read from a leaf's text in a written type",
             "writer W w.h\ntype CT_A\n    leaf x int text\n    write\n", "t.tab", 5,
             "leaf x of written type CT_A: a value read from the text has no writer"),
            ("text after a text leaf", "type CT_A\n    leaf x text text\n", "t.tab", 4, "unexpected 'text'"),
            ("unknown child flag", "type CT_A\n    child x CT_A forced\n", "t.tab", 4,
             "expected 'child NAME CT_TYPE [repeat] [item] [declare] [start] [wrap]'"),
            ("wrap of a type of the family itself",
             "writer W w.h\ntype CT_A\n    child x CT_B wrap\n    write\ntype CT_B\n    write\n", "t.tab", 5,
             "child x of written type CT_A: 'wrap' is for a type of an imported family"),
            ("written prefixed attribute without its namespace",
             "writer W w.h\ntype CT_A\n    attr r:id string\n    write\n", "t.tab", 5,
             "no 'prefix r NAMESPACE' line for attribute r:id"),
            ("alias of no attribute", "type CT_A\n    attr left int\n    attr start alias right\n", "t.tab", 5,
             "alias start names no attribute of CT_A"),
            ("alias with a kind", "type CT_A\n    attr left int\n    attr start alias left int\n", "t.tab", 5,
             "expected 'attr NAME alias OTHER'"),
            ("alias named like a row", "type CT_A\n    attr left int\n    attr left alias left\n", "t.tab", 5,
             "attribute left twice in CT_A"),
            ("extends a later type", "type CT_A\n    extends CT_B\ntype CT_B\n", "t.tab", 3,
             "extends CT_B, which is not a type defined before CT_A"),
            ("extends after rows", "type CT_B\ntype CT_A\n    attr x int\n    extends CT_B\n", "t.tab", 6,
             "expected one 'extends CT_TYPE' before the rows"),
            ("a code of the wrong form", "type CT_A\n    leaf x bool code 3927FFA9\n", "t.tab", 4,
             "expected 'code 0xHHHHHHHH'"),
            ("child alias of nothing", "type CT_A\n    child x CT_A\n    child y alias z\n", "t.tab", 5,
             "alias y names no child of CT_A"),
            ("bits of the wrong form", "type CT_A\n    leaf look hex4 bits firstRow\n", "t.tab", 4,
             "expected 'bits ATTR=0xHEX...'"),
            ("alternate with a word after it", "alternate all\ntype CT_A\n", "t.tab", 3, "unexpected 'all'"),
            ("alternate inside a type", "type CT_A\n    alternate\n", "t.tab", 4, "unknown statement 'alternate'"),
            ("family unknown with a word after it", "unknown CT_A\n", "t.tab", 3, "unexpected 'CT_A'"),
            ("item without writer",
             "writer W w.h\ngroup EG_G\n    child x CT_B item\ntype CT_A\n    group EG_G choice\n    write\n"
             "type CT_B\n", "t.tab", 5, "item x: type CT_B has no writer"),
            ("preserve without text", "writer W w.h\ntype CT_A\n    attr x int\n    write\n    preserve\n", "t.tab", 4,
             "'preserve' needs a 'text' row: CT_A"),
            ("qualified without its prefix line", "writer W w.h\nqualified w\ntype CT_A\n    write\n", "t.tab", 1,
             "no 'prefix w NAMESPACE' line for 'qualified'"),
            ("unknown on a type with a choice group",
             "writer W w.h\ngroup EG_G\n    child x CT_B item\ntype CT_A\n    group EG_G choice\n    write\n"
             "    unknown\ntype CT_B\n    write\n", "t.tab", 6, "'unknown' needs a type of plain child and leaf rows: CT_A"),
            ("written member of a recorded group that is no item",
             "writer W w.h\ngroup EG_In\n    child y CT_B\ngroup EG_G\n    child x CT_B item\n    group EG_In\n"
             "type CT_A\n    group EG_G choices recorded\n    write\ntype CT_B\n    write\n", "t.tab", 5,
             "member y of recorded group EG_G has a writer: mark it item"),
            ("fill naming no written child of the group",
             "writer W w.h\ngroup EG_G\n    child x CT_B item\n    leaf y int\ntype CT_A\n"
             "    group EG_G choices fill y\n    write\ntype CT_B\n    write\n", "t.tab", 8,
             "fill y names no written child of EG_G"),
            ("a leaf item of a kind no item holds", "type CT_A\n    leaf x hex item\n", "t.tab", 4,
             "unexpected 'item'"),
            ("leaf items in a recorded group",
             "writer W w.h\ngroup EG_G\n    leaf x int item\ntype CT_A\n    group EG_G choices recorded\n"
             "    write\n", "t.tab", 7, "recorded group EG_G has leaf items"),
        ]
        for what, table, name, line, message in cases:
            with self.subTest(what):
                path, _, p = self.run_table(table)
                self.assertEqual(1, p.returncode)
                lines = p.stderr.strip().split("\n")
                self.assertEqual(1, len(lines))
                self.assertTrue(lines[0].startswith("%s:%d: %s" % (path, line, message)), lines[0])

    def test_qualified_preserve_captured_and_nested_choices(self):
        table = ("writer W w.h\nprefix w urn:w\nqualified w\nunknown\n"
                 "group EG_In\n    child t CT_T item start\n    child k CT_K\n"
                 "group EG_G\n    group EG_In\n    child p CT_P item\n"
                 "type CT_A a\n    attr id int\n    leaf on bool\n    group EG_G choices recorded\n    write\n"
                 "type CT_T\n    attr xml:space string\n    text ST_String\n    write\n    preserve\n"
                 "type CT_P\n    extends CT_T\n    captured\n"
                 "type CT_K\n    attr v int\n")
        _, out, p = self.run_table(table.replace("prefix w urn:w", "prefix w urn:w\nprefix xml urn:xml"))
        self.assertEqual(0, p.returncode, p.stderr)
        gen = os.path.join(out, "openxml", "bad")
        writers = ""
        for n in range(1, 5):
            with open(os.path.join(gen, "BadWriters_%d.cpp" % n)) as f:
                writers += f.read()
        with open(os.path.join(gen, "BadGenerators.h")) as f:
            generators = f.read()
        with open(os.path.join(gen, "BadChoice.h")) as f:
            choice = f.read()
        with open(os.path.join(gen, "BadChoice.cpp")) as f:
            choice_cpp = f.read()
        echo = ""
        for n in range(1, 5):
            with open(os.path.join(gen, "echo", "BadEcho_%d.cpp" % n)) as f:
                echo += f.read()
        # Attributes and leaf values take the family's prefix; the text
        # preserves its spaces; a captured type has no rows (nor its base's).
        self.assertIn('{2, "w", "urn:w", "id"}', writers)
        self.assertIn("kWriteQualifiedLeaf", writers)
        self.assertIn("kWriteSpacePreservedData", writers)
        self.assertIn("ZV_BINDING_WRITER_DEFINE(CT_P, nullptr, 0, nullptr, 0, false, nullptr)", writers)
        self.assertIn("class iCT_P_Generator : public ::ORX::OfficeOpenXML::GeneratorBase", generators)
        # The nested group's items are the choice's; unknown children and
        # captured members come back among them; the unwritten type is kept.
        self.assertIn("ZV_BINDING_CHOICE_ITEM(EG_G, t, iCT_T_Generator);", choice)
        self.assertIn("ZV_BINDING_CHOICE_ITEM(EG_G, p, iCT_P_Generator);", choice)
        # A group only ever held by others has no choice classes of its own.
        self.assertNotIn("EG_In_Choice", choice)
        self.assertIn('ZV_BINDING_CHOICE_ITEM_DEFINE(EG_G, t, CT_T_Writer, L"t", false, true)', choice_cpp)
        self.assertIn("kEchoUnknownSlot", echo)
        self.assertIn("c->captured || c->Unknown()", echo)
        self.assertIn('"CT_P", "CT_K",', echo)

    def test_leaf_items_and_a_group_that_fills(self):
        # Leaf items are constructed on their values and echoed from the
        # values read; a group with 'fill' names the member its writer adds.
        # With 'last', a child or leaf written once is the last one read.
        _, out, p = self.run_table("writer W w.h\nprefix w urn:w\nqualified w\nlast\n"
                                   "group CT_A_Choice\n    leaf n int item\n    leaf m enum ST_Mode item\n"
                                   "    child b CT_B item\n"
                                   "type CT_A a\n    group CT_A_Choice choices fill b\n    write\n"
                                   "type CT_B b\n    attr v int\n    write\n"
                                   "type CT_C c\n    leaf k int\n    child b CT_B\n    child r CT_B repeat\n    write\n"
                                   "type CT_D d\n    extends CT_C\n    leaf z int\n    write\n", args=["--parts", "1"])
        self.assertEqual(0, p.returncode, p.stderr)
        gen = os.path.join(out, "openxml", "bad")
        text = {}
        for name in ("BadChoice.h", "BadChoice.cpp", "BadWriters_1.cpp", "echo/BadEcho_1.cpp"):
            with open(os.path.join(gen, name)) as f:
                text[name] = f.read()
        echo = text["echo/BadEcho_1.cpp"]
        self.assertIn("m_source.LastLeaf(0)", echo)
        self.assertIn("m_source.Last(1)", echo)
        self.assertIn("m_source.Next(2, {2})", echo)
        # A derived type's writer descriptor holds its own rows after its base's.
        self.assertIn("ZV_BINDING_WRITER_DEFINE(CT_D, nullptr, 0, kWCCT_D, 1, false, &kWriterCT_C)",
                      text["BadWriters_1.cpp"])
        self.assertIn("ZV_BINDING_CHOICE_LEAF(CT_A, n, int);", text["BadChoice.h"])
        self.assertIn("ZV_BINDING_CHOICE_LEAF(CT_A, m, ST_Mode::Values);", text["BadChoice.h"])
        self.assertIn('#include "openxml/bad/BadTypes.h"', text["BadChoice.h"])
        self.assertIn('ZV_BINDING_CHOICE_LEAF_DEFINE(CT_A, m, ST_Mode::Values, W, L"m", true)', text["BadChoice.cpp"])
        self.assertIn('kWriteChoices, "b", false, false, &CT_B_Writer::Step, &CT_A_Visitor::Accept}',
                      text["BadWriters_1.cpp"])
        self.assertIn("return new CT_A_Choice_m(*EchoEnum<ST_Mode::Values>(&c->Value()).get());",
                      text["echo/BadEcho_1.cpp"])
        self.assertIn("m_source.NextItem(", text["echo/BadEcho_1.cpp"])

    def test_unknown_children_between_rows_of_plain_groups(self):
        # The slots of unknown children are the rows read, groups expanded;
        # another name of an attribute is read and never written.
        _, out, p = self.run_table("writer W w.h\ngroup EG_G\n    leaf a int\n    leaf b int\n"
                                   "type CT_A a\n    attr left int\n    attr start alias left\n    group EG_G\n"
                                   "    leaf c int\n    write\n    unknown\n")
        self.assertEqual(0, p.returncode, p.stderr)
        with open(os.path.join(out, "openxml", "bad", "BadWriters_1.cpp")) as f:
            writers = f.read()
        self.assertIn("r.Node(o->Get_unknown_Node(static_cast<int>(slot) - 32769))", writers)
        self.assertNotIn('"start"', writers)
        self.assertIn("ZV_BINDING_WRITER_DEFINE(CT_A, kWACT_A, 1, kWCCT_A, 3, true, nullptr)", writers)

    def test_captured_type_with_rows_and_local_names(self):
        # A captured type with 'write' of its own has its rows written too
        # (without, none); 'localnames' names the accessors of prefixed
        # attributes by the local name.
        table = ("writer W w.h\nprefix o urn:o\nprefix r urn:r\nlocalnames\n"
                 "type CT_S s\n    attr o:title string\n    attr r:id string prefix r namespace\n"
                 "    captured\n    write\n"
                 "type CT_K k\n    attr v int\n    captured\n")
        _, out, p = self.run_table(table)
        self.assertEqual(0, p.returncode, p.stderr)
        writers = ""
        for n in range(1, 5):
            with open(os.path.join(out, "openxml", "bad", "BadWriters_%d.cpp" % n)) as f:
                writers += f.read()
        with open(os.path.join(out, "openxml", "bad", "BadGenerators.h")) as f:
            generators = f.read()
        self.assertIn('{0, "o", "urn:o", "title"}', writers)
        self.assertIn("ZV_BINDING_WRITER_DEFINE(CT_S, kWACT_S, 2, nullptr, 0, false, nullptr)", writers)
        self.assertIn("ZV_BINDING_WRITER_DEFINE(CT_K, nullptr, 0, nullptr, 0, false, nullptr)", writers)
        self.assertIn("Get_title_Attribute()", generators)
        self.assertIn("Get_id_Attribute()", generators)
        self.assertNotIn("Get_o_title_Attribute", generators)
        echo = ""
        for n in range(1, 5):
            with open(os.path.join(out, "openxml", "bad", "echo", "BadEcho_%d.cpp" % n)) as f:
                echo += f.read()
        # Both stay kept whole by the recording builders that write back.
        self.assertIn('"CT_S", "CT_K",', echo)

    def test_groups_several_types_read_are_macros(self):
        # A group two types read: its declarations, descriptor rows, slot
        # cases and recording operations once, each type using them from the
        # group's first slot; a group one type reads, or one with another
        # name of a row, stays written out.
        table = ("group EG_G\n    leaf a int\n    child b CT_C\n"
                 "group EG_One\n    leaf c int\n"
                 "group EG_Alias\n    leaf d int\n    child e alias d\n"
                 "type CT_A a\n    attr x int\n    group EG_G\n    group EG_One\n    group EG_Alias\n"
                 "type CT_B b\n    group EG_G\n    group EG_Alias\n"
                 "type CT_C\n")
        _, out, p = self.run_table(table)
        self.assertEqual(0, p.returncode, p.stderr)
        gen = os.path.join(out, "openxml", "bad")
        texts = {}
        for name in ("BadBuilders.h", "BadStates.h", os.path.join("echo", "BadEcho.h")):
            with open(os.path.join(gen, name)) as f:
                texts[name] = f.read()
        states = ""
        for n in range(1, 5):
            with open(os.path.join(gen, "BadStates_%d.cpp" % n)) as f:
                states += f.read()
        self.assertIn("#define ZV_BAD_EG_G_BUILDER \\\n    virtual void Set_a_Leaf(int value) = 0; \\\n"
                      "    virtual iCT_C_Builder* GetbBuilder() = 0;\n", texts["BadBuilders.h"])
        self.assertEqual(2, texts["BadBuilders.h"].count("    ZV_BAD_EG_G_BUILDER\n"))
        self.assertIn("    case (S) + 1: return o->GetbBuilder();", texts["BadStates.h"])
        self.assertIn("ZV_BAD_EG_G_ECHO(S)", texts[os.path.join("echo", "BadEcho.h")])
        # CT_A's group after its attribute, CT_B's first.
        self.assertIn("    ZV_BAD_EG_G_CHILDREN(1)", states)
        self.assertIn("    ZV_BAD_EG_G_CALL(0)", states)
        self.assertNotIn("EG_One", texts["BadBuilders.h"] + texts["BadStates.h"])
        self.assertNotIn("EG_Alias", texts["BadBuilders.h"] + texts["BadStates.h"])

    def test_bad_enumerations(self):
        cases = [
            ("text twice", "enum ST_Mode\n    on off on\n", 2, "text 'on' of ST_Mode given twice"),
            ("alias of nothing", "enum ST_Mode\n    on off\n    alias yes = true\n", 3,
             "alias of 'true', which is no value text of ST_Mode"),
            ("default of nothing", "enum ST_Mode\n    on off\n    leaf-default maybe\n", 3,
             "expected 'leaf-default TEXT' with a value text of ST_Mode"),
        ]
        for what, enums, line, message in cases:
            with self.subTest(what):
                path, _, p = self.run_table("", enums)
                self.assertEqual(1, p.returncode)
                self.assertEqual("%s:%d: %s" % (os.path.join(os.path.dirname(path), "e.enums"), line, message),
                                 p.stderr.strip())

    def test_good_table_is_generated_once(self):
        path, out, p = self.run_table("type CT_A a\n    attr m enum ST_Mode\n    leaf x int\n")
        self.assertEqual(0, p.returncode, p.stderr)
        states = os.path.join(out, "openxml", "bad", "BadStates_1.cpp")
        with open(states) as f:
            self.assertIn("set_m_Attribute(static_cast<ST_Mode::Values>(v.number))", f.read())
        stamp = os.stat(states).st_mtime_ns
        os.utime(states, ns=(stamp - 10**9, stamp - 10**9))
        p = subprocess.run(["/usr/bin/python3", BINDGEN, path, out], capture_output=True, text=True)
        self.assertEqual(0, p.returncode, p.stderr)
        self.assertEqual(stamp - 10**9, os.stat(states).st_mtime_ns)

    def test_family_statements_and_two_digit_hexadecimal(self):
        path, out, p = self.run_table("writer W w.h\nunknown\nalternate\ntype CT_A a\n    attr tint hex2\n"
                                      "    child b CT_B\n    write\ntype CT_B\n    write\n")
        self.assertEqual(0, p.returncode, p.stderr)
        folder = os.path.join(out, "openxml", "bad")
        states = ""
        for n in range(1, 5):
            with open(os.path.join(folder, "BadStates_%d.cpp" % n)) as f:
                states += f.read()
        with open(os.path.join(folder, "BadBuilders.h")) as f:
            builders = f.read()
        # Every type reads blocks by their fallback and offers unknown children.
        for t in ("CT_A", "CT_B"):
            self.assertRegex(states, r"ZV_BINDING_STATE_DEFINE\(%s, .*, kBindingAlternate \| kBindingUnknown\)" % t)
        # The builder base declares it once: no interface repeats it.
        self.assertNotIn("GetUnknownChildNode", builders)
        with open(os.path.join(folder, "BadWriters_1.cpp")) as f:
            self.assertIn("<= 0xFFu ? 2 :", f.read())
        # An alias row follows its row, with its slot and the row's code.
        _, out, p = self.run_table("type CT_A a\n    attr left int\n    attr right uint\n    attr start alias left\n")
        self.assertEqual(0, p.returncode, p.stderr)
        with open(os.path.join(out, "openxml", "bad", "BadStates_1.cpp")) as f:
            text = f.read()
        self.assertRegex(text, r"\{0x[0-9a-f]{8}u, 0u, 0, kValueInt, nullptr, \{0u, 0u\}, 0u\},\n"
                               r"    \{0x[0-9a-f]{8}u, 0u, 0, kValueInt, nullptr, \{0u, 0u\}, 0x[0-9a-f]{8}u\},\n"
                               r"    \{0x[0-9a-f]{8}u, 0u, 1, kValueUnsigned")
        self.assertIn("ZV_BINDING_STATE_DEFINE(CT_A, kACT_A, 3,", text)
        with open(os.path.join(out, "openxml", "bad", "BadBuilders.h")) as f:
            self.assertNotIn("set_start_Attribute", f.read())
        # A child alias follows its row with its slot; bits of a leaf; twips-pct.
        _, out, p = self.run_table("type CT_A a\n    attr w twips-pct\n    child left CT_A\n    child start alias left\n"
                                   "    leaf look hex4 bits firstRow=0x20 noVBand=0x400\n")
        self.assertEqual(0, p.returncode, p.stderr)
        with open(os.path.join(out, "openxml", "bad", "BadStates_1.cpp")) as f:
            text = f.read()
        self.assertIn("kValueTwipsPct", text)
        self.assertRegex(text, r"const BindingBit kBCT_A_look\[\] = \{\{0x[0-9a-f]{8}u, 0x20u\}, \{0x[0-9a-f]{8}u, 0x400u\}\};")
        self.assertRegex(text, r"\{0x[0-9a-f]{8}u, 1, kChildState, kValueText, &CT_A_State::Type, nullptr, -1, nullptr, 0\},\n"
                               r"    \{0x[0-9a-f]{8}u, 1, kChildState")
        self.assertIn("kBCT_A_look, 2}", text)
        self.assertIn("ZV_BINDING_STATE_DEFINE(CT_A, kACT_A, 1, kCCT_A, 3,", text)
        # Without the statements: neither.
        _, out, p = self.run_table("type CT_A a\n    attr tint hex2\n")
        self.assertEqual(0, p.returncode, p.stderr)
        with open(os.path.join(out, "openxml", "bad", "BadStates_1.cpp")) as f:
            self.assertIn("ZV_BINDING_STATE_DEFINE(CT_A, kACT_A, 1, nullptr, 0, 0)", f.read())


if __name__ == "__main__":
    unittest.main()
