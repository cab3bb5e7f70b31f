#include "foundation/package/ContentTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content_types_test {

using ORX::zvstring;

namespace {

zvstring z(const std::string& s)
{
    return zvstring(s.begin(), s.end());
}

std::string a(const zvstring& s)
{
    return std::string(s.begin(), s.end());
}

std::vector<std::string> keys(const ContentTypes::Table& t)
{
    std::vector<std::string> out;
    for (const auto& e : t)
        out.push_back(a(e.first));
    return out;
}

TEST(ContentTypes, KeysOrderedByUnitAndKeptExactly)
{
    ContentTypes ct;
    for (const char* p : {"/xl/worksheets/sheet2.xml", "/xl/worksheets/sheet10.xml", "/xl/b.xml", "/xl/B.xml",
                          "xl/b.xml", "/xl/b.xml "})
        EXPECT_TRUE(ct.InsertOverride(z(p), z("T")));
    EXPECT_EQ((std::vector<std::string>{"/xl/B.xml", "/xl/b.xml", "/xl/b.xml ", "/xl/worksheets/sheet10.xml",
                                        "/xl/worksheets/sheet2.xml", "xl/b.xml"}),
              keys(ct.overrides));

    // A unit above 0x7FFF sorts after ASCII: unsigned comparison.
    zvstring high = z("x");
    high.push_back(0xFF21);
    ct.InsertOverride(high, z("T"));
    EXPECT_EQ(high, ct.overrides.rbegin()->first);

    ct.defaults[z("xml")] = z("application/xml");
    ct.defaults[z("XML")] = z("text/xml");
    EXPECT_EQ((std::vector<std::string>{"XML", "xml"}), keys(ct.defaults));

    // A second insert for one part name replaces its content type.
    ct.InsertOverride(z("/xl/b.xml"), z("U"));
    EXPECT_EQ(7u, ct.overrides.size());
    EXPECT_EQ("U", a(ct.overrides[z("/xl/b.xml")]));
}

// The deletion names are swapped: ...ByPartName matches content types,
// ...ByContentType matches part names.
TEST(ContentTypes, SwappedDeletionsAndSearch)
{
    ContentTypes ct;
    ct.InsertOverride(z("/word/b.xml"), z("main"));
    ct.InsertOverride(z("/word/a.xml"), z("main"));
    ct.InsertOverride(z("/word/c.xml"), z("styles"));
    ct.InsertOverride(z(""), z(""));

    enum Op { ByPartName, ByContentType, Find };
    struct Step
    {
        Op op;
        const char* text;
        bool result;           // deletions
        const char* remaining; // override part names afterwards, or the part name found
    } steps[] = {
        {Find, "main", true, "/word/a.xml"},
        {Find, "Main", true, ""},
        {Find, "/word/a.xml", true, ""},
        // Part names given to the content-type matcher and vice versa remove nothing.
        {ByPartName, "/word/c.xml", false, "|/word/a.xml|/word/b.xml|/word/c.xml"},
        {ByContentType, "styles", false, "|/word/a.xml|/word/b.xml|/word/c.xml"},
        {ByContentType, "/WORD/c.xml", false, "|/word/a.xml|/word/b.xml|/word/c.xml"},
        {ByContentType, "word/c.xml", false, "|/word/a.xml|/word/b.xml|/word/c.xml"},
        {ByContentType, "/word/c.xml", true, "|/word/a.xml|/word/b.xml"},
        {ByPartName, "main", true, "|/word/b.xml"},
        {Find, "main", true, "/word/b.xml"},
        {ByPartName, "main", true, ""},
        {ByPartName, "main", false, ""},
        {Find, "main", true, ""},
        // An empty part name and content type are entries like any other.
        {Find, "", true, ""},
        {ByContentType, "", true, "<none>"},
    };
    for (const Step& s : steps)
    {
        if (s.op == Find)
        {
            EXPECT_EQ(s.remaining, a(ct.GetPartnameFromOverrides(z(s.text)))) << s.text;
            continue;
        }
        bool r = s.op == ByPartName ? ct.DeleteOverrideByPartName(z(s.text)) : ct.DeleteOverrideByContentType(z(s.text));
        EXPECT_EQ(s.result, r) << s.text;
        std::string names;
        std::vector<std::string> k = keys(ct.overrides);
        for (size_t i = 0; i < k.size(); ++i)
            names += (i ? "|" : "") + k[i];
        if (ct.overrides.empty())
            names = "<none>";
        EXPECT_EQ(s.remaining, names) << s.text;
    }
    EXPECT_EQ("", a(ContentTypes().GetPartnameFromOverrides(z("main"))));
}

// A part's type: its override first (part names without regard to ASCII
// case), else the default of its extension (likewise).
TEST(ContentTypes, TypeOfAPartFromItsOverrideElseItsExtension)
{
    ContentTypes ct;
    ct.defaults[z("XML")] = z("main");
    ct.defaults[z("rels")] = z("rels");
    ct.overrides[z("/word/styles.xml")] = z("styles");
    const struct
    {
        const char* part;
        const char* type;
    } cases[] = {
        {"/word/styles.xml", "styles"}, {"/WORD/Styles.XML", "styles"}, {"/word/document.xml", "main"},
        {"/_rels/.rels", "rels"},       {"/word/media/image.png", ""},  {"/word.xml/noextension", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, a(ct.ContentTypeOf(z(c.part)))) << c.part;
}

} // namespace

}  // namespace content_types_test
