/*
 * Pins the 32-bit codes that stand for XML names and the way back from a code to its text.
 * NameCode is held against fixed values and a Python script, and XmlName against the pieces it
 * must cut from a parser's name. The literal table is checked row by row, as is the script that
 * generates such tables. The remaining tests look up codes through CrcToString, which knows the
 * table's rows and also names recorded at run time, up to a bound.
 */
#include "foundation/base/tests/TempFolders.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/LiteralTable.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace xml_name_test {

using namespace ORX::OfficeOpenXML;

namespace {

// Stops at the terminating zero and leaves it out. A character outside the BMP stays two units, a
// surrogate pair.
std::vector<unsigned short> Units(const char16_t* text)
{
    std::vector<unsigned short> units;
    for (; *text; ++text)
        units.push_back(static_cast<unsigned short>(*text));
    return units;
}

// Passes the length explicitly, so no terminator enters the code.
unsigned int Code(const char16_t* text)
{
    std::vector<unsigned short> u = Units(text);
    return NameCode(u.data(), u.size());
}

// This XmlName constructor gets no length, so the zero that Units leaves out has to be put back;
// without it the read would run past the vector.
XmlName Name(const char16_t* text)
{
    std::vector<unsigned short> u = Units(text);
    u.push_back(0);
    return XmlName(u.data());
}

// Turns the wide literals of the table and of CrcToString into a zvstring, so that they can be
// compared with text built from 16-bit units.
ORX::zvstring Wide(const wchar_t* literal)
{
    return ORX::zvstring(literal);
}

ORX::zvstring Text(const char16_t* text)
{
    std::vector<unsigned short> u = Units(text);
    return ORX::zvstring(u.begin(), u.end());
}

const char16_t kContentTypesUri[] = u"http://schemas.openxmlformats.org/package/2006/content-types";
const char16_t kPackageRelsUri[] = u"http://schemas.openxmlformats.org/package/2006/relationships";
const char16_t kOfficeRelsUri[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

} // namespace

TEST(XmlName, CodesOfKnownTexts)
{
    // Fixed values, so a change to NameCode shows up here even if the Python script were changed
    // in the same way. Codes stored in the literal table depend on them.
    struct Case { const char16_t* text; unsigned int code; } cases[] = {
        {u"r", 0xa6ea6ed5u},
        {u"id", 0xc0bd9d90u},
        {u"", 0xfffff000u},
        {u"a\u03a9", 0x3c956fd8u},
        {u"\u00e9", 0xedcedc07u},
        {u"Relationships", 0xc5f25b08u},
        {u"Target", 0x0a9c6e92u},
        {u"TargetMode", 0xb4139e7fu},
        {u"formulas", 0x0024842fu},
        {u"locked", 0xffcdc9b7u},
        {kContentTypesUri, 0x2dc0825eu},
        {kPackageRelsUri, 0xd66fe64cu},
        {kOfficeRelsUri, 0xf3abed3bu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, Code(c.text)) << std::u16string(c.text).size() << " units";
}

// The codes must equal those of an independent model of the hash written in
// Python, over ASCII, Latin-1, Greek, CJK and characters outside the BMP.
TEST(XmlName, CodesMatchThePythonModel)
{
    const char16_t* names[] = {
        u"r", u"id", u"", u"a", u"x", u"w", u"Types", u"Default", u"Override", u"PartName",
        u"ContentType", u"Extension", u"Relationships", u"Relationship", u"Target", u"TargetMode",
        u"sheetData", u"rPr", u"tblGrid", u"spTree", u"moccasin", u"flowChartMerge", u"1024,768",
        u"linear sigma", u"##any", u"x:futureThing",
        u"\u00e9", u"caf\u00e9", u"\u00d1and\u00fa", u"\u00fcber", u"\u00ff", u"\u00a0\u00bf",
        u"a\u03a9", u"\u03a9\u03bc\u03ad\u03b3\u03b1", u"\u03bb\u03cc\u03b3\u03bf\u03c2", u"\u03a3",
        u"\u8868", u"\u6570\u636e", u"\u30c6\u30ad\u30b9\u30c8", u"\ud55c\uad6d\uc5b4", u"\uffff",
        u"\U0001d4b3", u"a\U0001f600b", u"\U00020000", u"\U0010ffff", u"\U0001f600\U0001f601",
        kContentTypesUri, kPackageRelsUri, kOfficeRelsUri, u"urn:schemas-microsoft-com:vml",
    };
    std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR + "/foundation/xml/namecode.py";
    for (const char16_t* name : names)
    {
        // Each name becomes one quoted argument of hexadecimal units, so "id" is passed as "69,64"
        // and the shell meets no special character. The quotes keep the empty name as an argument
        // of its own; without them the later results would move up by one.
        command += " \"";
        const char* separator = "";
        for (unsigned short u : Units(name))
        {
            // The longest piece is a comma and four digits, six bytes with the terminator.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s%x", separator, static_cast<unsigned int>(u));
            command += hex;
            separator = ",";
        }
        command += "\"";
    }
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::vector<unsigned int> model;
    char line[64];
    while (std::fgets(line, sizeof line, pipe))
        model.push_back(static_cast<unsigned int>(std::strtoul(line, nullptr, 16)));
    // A script that fails is reported here, before its output is compared.
    ASSERT_EQ(0, pclose(pipe));
    // Must hold before the loop below, which uses the size of model to index names.
    ASSERT_EQ(sizeof names / sizeof names[0], model.size());
    for (std::size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(model[i], Code(names[i])) << "name " << i;
}

TEST(XmlName, PiecesOfParserNames)
{
    // An absent piece is 0, while an empty piece has the code of the empty text, 0xfffff000. In
    // "a\nb\nc\nr" the first piece a is the namespace, the last piece r the prefix, and c replaces
    // b as local name. In "id\n" the single separator makes id the namespace and leaves an empty
    // local name.
    struct Case { std::u16string text; XmlName expected; } cases[] = {
        // Unprefixed attribute: local name only.
        {u"Target", XmlName(0, 0x0a9c6e92u, 0)},
        // Element in a namespace without prefix: URI, separator, local name.
        {std::u16string(kPackageRelsUri) + u"\nRelationships", XmlName(0, 0xc5f25b08u, 0xd66fe64cu)},
        // Triplet: URI, local name, prefix; fields are prefix, local, namespace.
        {std::u16string(kOfficeRelsUri) + u"\nid\nr", XmlName(0xa6ea6ed5u, 0xc0bd9d90u, 0xf3abed3bu)},
        // A later separator overwrites the second piece.
        {u"a\nb\nc\nr", XmlName(0xa6ea6ed5u, Code(u"c"), Code(u"a"))},
        // A trailing separator: the last piece is the empty text, not absent.
        {u"id\n", XmlName(0, 0xfffff000u, 0xc0bd9d90u)},
        {u"", XmlName(0, 0xfffff000u, 0)},
    };
    for (const Case& c : cases)
    {
        XmlName n = Name(c.text.c_str());
        // Compared field by field, so a failure shows which piece is wrong.
        EXPECT_EQ(c.expected.GetPrefix(), n.GetPrefix());
        EXPECT_EQ(c.expected.GetLocalName(), n.GetLocalName());
        EXPECT_EQ(c.expected.GetNamespace(), n.GetNamespace());
    }
}

TEST(Literals, TableIsSortedUniqueAndMatchesTheHash)
{
    // Has to stop the test: with no rows, row 0 would not exist and the unsigned count minus 1
    // would wrap round.
    ASSERT_GT(g_literalRowCount, 0u);
    // Rows are ordered by code, not by text, so the lowest code comes first, here that of
    // "formulas", and the highest, that of "locked", comes last.
    EXPECT_EQ(0x0024842fu, g_literalRows[0].code);
    EXPECT_EQ(Wide(L"formulas"), Wide(g_literalRows[0].literal));
    EXPECT_EQ(0xffcdc9b7u, g_literalRows[g_literalRowCount - 1].code);
    for (unsigned int i = 0; i < g_literalRowCount; ++i)
    {
        ORX::zvstring text = Wide(g_literalRows[i].literal);
        EXPECT_EQ(g_literalRows[i].code, NameCode(text.data(), text.size())) << "row " << i;
        if (i > 0)
        {
            // Strictly less, so this one comparison shows both the order and that no code occurs
            // twice.
            EXPECT_LT(g_literalRows[i - 1].code, g_literalRows[i].code) << "row " << i;
        }
        // The lookup has to find every row, the first and last included.
        EXPECT_EQ(text, Wide(Literals::CrcToString(g_literalRows[i].code)));
    }
}

// The generator refuses a list that would give two rows one code, and blank
// lines; it writes non-ASCII literals as exact 16-bit units.
TEST(Literals, GeneratorChecksTheList)
{
    std::string folder = zvtest::tempPattern("zvlit");
    // mkdtemp writes the final name into the string itself, so the folder's path may be copied
    // only after this call.
    ASSERT_NE(nullptr, mkdtemp(&folder[0]));
    const std::string dir = folder;
    // Writes the list, runs the script on it and returns the status of the shell command, which is
    // 0 only on success. Error output is dropped because two of the lists are meant to be refused.
    auto generate = [&](const std::string& list) {
        FILE* f = std::fopen((dir + "/list.txt").c_str(), "wb");
        std::fwrite(list.data(), 1, list.size(), f);
        std::fclose(f);
        std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR +
                              "/foundation/xml/make_literal_table.py " + dir + "/list.txt " + dir +
                              "/out.cpp 2>/dev/null";
        return std::system(command.c_str());
    };
    EXPECT_NE(0, generate("id\nr\nid\n"));
    EXPECT_NE(0, generate("id\n\nr\n"));
    // The list is UTF-8. Its second line holds U+1F600, a backslash and a quote, the characters
    // that need most care inside a C++ literal.
    ASSERT_EQ(0, generate("a\xce\xa9\n\xf0\x9f\x98\x80\\\"\n"));
    FILE* f = std::fopen((dir + "/out.cpp").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    std::string out;
    char buffer[1024];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    std::fclose(f);
    char row[80];
    std::snprintf(row, sizeof row, "{0x%08xu, L\"a\\x03a9\"}", Code(u"a\u03a9"));
    EXPECT_NE(std::string::npos, out.find(row)) << out;
    // A hexadecimal escape in C++ takes in every hex digit that follows it, so each escaped unit
    // ends its own literal and the next one starts afresh. U+1F600 appears as the units 0xd83d and
    // 0xde00, and the backslash and the quote are written as numbers too.
    std::snprintf(row, sizeof row, "{0x%08xu, L\"\\xd83d\" L\"\\xde00\" L\"\\x005c\" L\"\\x0022\"}",
                  Code(u"\U0001f600\\\""));
    EXPECT_NE(std::string::npos, out.find(row)) << out;
    // Both files go first, because rmdir removes only an empty folder.
    std::remove((dir + "/list.txt").c_str());
    std::remove((dir + "/out.cpp").c_str());
    rmdir(folder.c_str());
}

TEST(Literals, CrcToString)
{
    // Code 0, which marks an absent piece of a name, gives the empty text and no exception.
    EXPECT_EQ(ORX::zvstring(), Wide(Literals::CrcToString(0)));
    EXPECT_EQ(Wide(L"id"), Wide(Literals::CrcToString(0xc0bd9d90u)));
    EXPECT_EQ(Text(kOfficeRelsUri), Wide(Literals::CrcToString(0xf3abed3bu)));
    EXPECT_EQ(Wide(L"External"), Wide(Literals::CrcToString(Code(u"External"))));
    EXPECT_EQ(Wide(L"Internal"), Wide(Literals::CrcToString(Code(u"Internal"))));
    // A missing code throws that code, its 32 bits taken as signed.
    for (unsigned int missing : {0x12345677u, 0x80000001u, 0x00000001u})
    {
        try
        {
            Literals::CrcToString(missing);
            ADD_FAILURE() << std::hex << missing << " was found";
        }
        catch (CsException& e)
        {
            // For 0x80000001 the exception carries -2147483647, so whoever catches it must cast
            // back to unsigned to get the code.
            EXPECT_EQ(static_cast<int32_t>(missing), e.m_code);
        }
    }
}

// A name the table lacks, met while parsing, can be turned back into text,
// characters outside Latin-1 and the BMP included.
TEST(Literals, NamesMetWhileParsingAreRecorded)
{
    const char xml[] =
        "<x:futureThing xmlns:x='urn:zelvane:test:future' x:newAttr='1'>"
        "<x:\xce\xa9\xe8\xa1\xa8/></x:futureThing>";
    // Has to run before the lookups below, since parsing is what records the names. The length
    // leaves out the literal's terminating zero.
    std::string dump = DumpXmlPart(new XmlMemorySource(xml, sizeof xml - 1));
    EXPECT_NE(std::string::npos, dump.find("S "));
    struct Case { const char16_t* text; } cases[] = {
        {u"x"}, {u"futureThing"}, {u"urn:zelvane:test:future"}, {u"newAttr"}, {u"\u03a9\u8868"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.text), Wide(Literals::CrcToString(Code(c.text))));
    // The element's three codes appear in the dump as the parser built them.
    char line[64];
    // A start-tag line lists prefix, local name and namespace, in the order of the XmlName fields.
    std::snprintf(line, sizeof line, "S %08x %08x %08x", Code(u"x"), Code(u"futureThing"),
                  Code(u"urn:zelvane:test:future"));
    EXPECT_NE(std::string::npos, dump.find(line)) << dump;
}

// The registry is process-wide, so its bounds are tried in a child process.
TEST(Literals, RegistryIsBounded)
{
    // Only the exit code gets back from the child, so every check is gathered in ok and turned
    // into 0 or 1 at the end. What the child records never reaches the other tests.
    EXPECT_EXIT(
        {
            // A code already known keeps its first text.
            std::vector<unsigned short> a = Units(u"zvFirstText");
            unsigned int code = NameCode(a.data(), a.size());
            std::vector<unsigned short> other = Units(u"other");
            bool ok = Literals::Record(code, a.data(), a.size())
                && Literals::Record(code, other.data(), other.size())
                && Wide(Literals::CrcToString(code)) == ORX::zvstring(a.begin(), a.end());
            // Fill the entries.
            std::size_t added = 0;
            for (unsigned int i = 0; added < Literals::kMaxRecorded + 10 && i < 10 * Literals::kMaxRecorded; ++i)
            {
                // Appends i in base 26, lowest digit first: 0 gives "zvFill", 1 gives "zvFillb"
                // and 26 gives "zvFillab". The last letter added is never a, so no two values of i
                // give the same text.
                std::u16string t = u"zvFill";
                for (unsigned int v = i; v; v /= 26)
                    t.push_back(static_cast<char16_t>(u'a' + v % 26));
                std::vector<unsigned short> u = Units(t.c_str());
                unsigned int c = NameCode(u.data(), u.size());
                // A code the table already has is passed over, so that added counts only names
                // outside the table.
                if (Literals::FindInTable(c))
                    continue;
                if (!Literals::Record(c, u.data(), u.size()))
                    break;
                // zvFirstText already holds an entry, so Record must refuse before kMaxRecorded of
                // these names are in. The loop would go on beyond that number, which lets a
                // missing bound show.
                ++added;
            }
            ok = ok && added < Literals::kMaxRecorded;
            // Past the bound a new name is not recorded and cannot be written back.
            std::vector<unsigned short> late = Units(u"zvTooLate");
            unsigned int lateCode = NameCode(late.data(), late.size());
            ok = ok && !Literals::Record(lateCode, late.data(), late.size());
            try
            {
                // Coming back from this call means the name was found after all, so the next line
                // marks the run as failed.
                Literals::CrcToString(lateCode);
                ok = false;
            }
            catch (CsException& e)
            {
                ok = ok && e.m_code == static_cast<int32_t>(lateCode);
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Needs a child of its own: in the first one the entries are used up, and the short text would
    // be refused for that reason. That it is taken here shows that a refused text does not close
    // the registry.
    EXPECT_EXIT(
        {
            // The total text is bounded too: once half of it is used, a text
            // as long as the whole bound is refused, a short one still taken.
            std::vector<unsigned short> half(Literals::kMaxRecordedUnits / 2, 'h');
            std::vector<unsigned short> whole(Literals::kMaxRecordedUnits, 'w');
            std::vector<unsigned short> small = Units(u"zvSmall");
            bool ok = Literals::Record(NameCode(half.data(), half.size()), half.data(), half.size())
                && !Literals::Record(NameCode(whole.data(), whole.size()), whole.data(), whole.size())
                && Literals::Record(NameCode(small.data(), small.size()), small.data(), small.size());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace xml_name_test
