#include "foundation/base/tests/TestTools.h"
#include "TestBinding.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace xml_parsing_test {

using namespace ORX::OfficeOpenXML;
using namespace zvtest;

namespace {

// Parses the text with the test binding; returns the CsException code, or 0.
int32_t ParseInto(Journal& journal, const std::string& xml)
{
    try
    {
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), NewDocState(journal));
    }
    catch (CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

std::string Dump(const std::string& xml)
{
    return DumpXmlPart(new XmlMemorySource(xml.data(), xml.size()));
}


} // namespace

TEST(XmlBaseParser, DrivesStatesAndBuilders)
{
    Journal j;
    const std::string xml =
        "<list xmlns='urn:t' xmlns:r='urn:rels' a='1'>"
        "<item r:id='rId1' name='one'>te<b>ignored<item name='inner'/></b>xt</item>"
        "<unknown><list><item name='lost'/></list></unknown>"
        "<list><item name='two'/></list>"
        "</list>";
    EXPECT_EQ(0, ParseInto(j, xml));
    // Setters come in schema order (name, then r:id), whatever the document
    // order; unknown children are skipped with their subtree; text pieces
    // reach Contents one by one.
    EXPECT_EQ("list init list;list attrs-done;"
              "item init item;item name=one;item r:id=rId1;item attrs-done;"
              "item text te;item text xt;item end item;"
              "list init list;list attrs-done;"
              "item init item;item name=two;item attrs-done;item end item;"
              "list end list;"
              "list end list;",
              j.Joined());
    EXPECT_EQ(0, j.liveBuilders);
    EXPECT_EQ(0, j.liveStates);
}

TEST(XmlBaseParser, SkipsWhatNobodyWants)
{
    struct Case { const char* what; std::string xml; bool refuseItems; const char* calls; } cases[] = {
        {"document element of another name", "<other><list><item name='x'/></list></other>", false, ""},
        {"a skipped element holding one of the same name",
         "<list><junk><junk/><item name='x'/></junk><item name='y'/></list>", false,
         "list init list;list attrs-done;item init item;item name=y;item attrs-done;item end item;list end list;"},
        {"a child without builder",
         "<list><item name='x'><item name='z'/></item>text</list>", true,
         "list init list;list attrs-done;list text text;list end list;"},
    };
    for (const Case& c : cases)
    {
        Journal j;
        j.refuseItems = c.refuseItems;
        EXPECT_EQ(0, ParseInto(j, c.xml)) << c.what;
        EXPECT_EQ(c.calls, j.Joined()) << c.what;
        EXPECT_EQ(0, j.liveBuilders) << c.what;
        EXPECT_EQ(0, j.liveStates) << c.what;
    }
}

// A part in a single-byte encoding that it declares arrives as the
// characters the bytes stand for: Latin-1 (Expat's own), and Windows code
// page 1252 under its names in any letter case (the euro sign, typographic
// quotes and dashes at 0x80 to 0x9F; its five undefined bytes as U+FFFD).
TEST(XmlBaseParser, DeclaredSingleByteEncodingsGiveTheirCharacters)
{
    const std::string text = "caf\xE9 \x80 \x93\x96 \x81";
    struct Case { const char* encoding; const char* calls; } cases[] = {
        {"ISO-8859-1", "item name=<0080><00e9>;item text caf<00e9> <0080> <0093><0096> <0081>;"},
        {"windows-1252", "item name=<20ac><00e9>;item text caf<00e9> <20ac> <201c><2013> <fffd>;"},
        {"Windows-1252", "item name=<20ac><00e9>;item text caf<00e9> <20ac> <201c><2013> <fffd>;"},
        {"CP1252", "item name=<20ac><00e9>;item text caf<00e9> <20ac> <201c><2013> <fffd>;"},
        {"x-cp1252", "item name=<20ac><00e9>;item text caf<00e9> <20ac> <201c><2013> <fffd>;"},
    };
    for (const Case& c : cases)
    {
        Journal j;
        const std::string xml = std::string("<?xml version='1.0' encoding='") + c.encoding +
                                "'?><list><item name='\x80\xE9'>" + text + "</item></list>";
        ASSERT_EQ(0, ParseInto(j, xml)) << c.encoding;
        std::string got;
        for (const std::string& call : j.calls)
            if (call.compare(0, 10, "item name=") == 0 || call.compare(0, 10, "item text ") == 0)
                got += call + ";";
        EXPECT_EQ(c.calls, got) << c.encoding;
    }
    // Other code pages stay unknown.
    Journal j;
    EXPECT_EQ(1, ParseInto(j, "<?xml version='1.0' encoding='windows-1251'?><list/>"));
}

TEST(XmlBaseParser, BadInputThrowsOneAndFreesEverything)
{
    std::string deep;
    for (int i = 0; i <= XmlBaseParser::kMaxElementDepth; ++i)
        deep += "<list>";
    std::string laughs = "<?xml version='1.0'?><!DOCTYPE list [<!ENTITY l0 'ha'>";
    for (int i = 1; i <= 10; ++i)
    {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]><list><item name='a'>&l10;</item></list>";
    struct Case { const char* what; std::string xml; } cases[] = {
        {"empty part", ""},
        {"only white space", "  \n"},
        {"truncated inside an element", "<list><item name='a'>tex"},
        {"truncated inside a tag", "<list><item na"},
        {"mismatched end tag", "<list><item></list></item>"},
        {"undeclared prefix", "<list><x:item/></list>"},
        {"junk after the document element", "<list/><list/>"},
        {"undefined entity", "<list>&nope;</list>"},
        {"unknown encoding", "<?xml version='1.0' encoding='x-zelvane'?><list/>"},
        {"entity amplification", laughs},
        {"nesting deeper than the limit", deep},
    };
    for (const Case& c : cases)
    {
        Journal j;
        EXPECT_EQ(1, ParseInto(j, c.xml)) << c.what;
        EXPECT_EQ(0, j.liveBuilders) << c.what;
        EXPECT_EQ(0, j.liveStates) << c.what;
        // States still open when the part failed get no FinishChildren (the
        // one case with junk after it has closed its document element).
        if (c.xml.find("<list/><list/>") == std::string::npos)
        {
            EXPECT_EQ(std::string::npos, j.Joined().find("end list")) << c.what << ": " << j.Joined();
        }
    }
    // Nesting up to the limit is fine.
    std::string deepest;
    for (int i = 0; i < XmlBaseParser::kMaxElementDepth; ++i)
        deepest += "<list>";
    for (int i = 0; i < XmlBaseParser::kMaxElementDepth; ++i)
        deepest += "</list>";
    Journal j;
    EXPECT_EQ(0, ParseInto(j, deepest));
    EXPECT_EQ(0, j.liveStates);
}

TEST(XmlBaseParser, FailuresOfBuildersPassOutUnchanged)
{
    Journal j;
    j.failOnName = "bad";
    EXPECT_EQ(4321, ParseInto(j, "<list><item name='ok'/><list><item name='bad'><x/></item></list></list>"));
    EXPECT_EQ(0, j.liveBuilders);
    EXPECT_EQ(0, j.liveStates);
    EXPECT_EQ(std::string::npos, j.Joined().find("end list"));

    // A source that fails passes its own exception out too.
    struct FailingSource : XmlByteSource
    {
        int32_t ReadBytes(unsigned char* b, unsigned int n) override
        {
            if (m_done)
                throw CsException(27648);
            m_done = true;
            const char head[] = "<list><item name='a'>";
            std::size_t len = sizeof head - 1 < n ? sizeof head - 1 : n;
            std::copy(head, head + len, b);
            return static_cast<int32_t>(len);
        }
        bool m_done = false;
    };
    Journal k;
    try
    {
        ReadXmlPart(new FailingSource, NewDocState(k));
        ADD_FAILURE() << "no exception";
    }
    catch (CsException& e)
    {
        EXPECT_EQ(27648, e.m_code);
    }
    EXPECT_EQ(0, k.liveBuilders);
    EXPECT_EQ(0, k.liveStates);
}

TEST(XmlBaseParser, RootStateIsFreedWithoutAPart)
{
    Journal j;
    {
        XmlBaseParser parser(NewDocState(j));
        parser.Parse(); // no part opened: returns at once
    }
    EXPECT_EQ(0, j.liveBuilders);
    EXPECT_EQ(0, j.liveStates);
}

// An external entity is never loaded: the reference gives no text at all.
TEST(XmlBaseParser, ExternalEntitiesAreNotLoaded)
{
    std::string folder = zvtest::tempPattern("zvxml");
    ASSERT_NE(nullptr, mkdtemp(&folder[0]));
    std::string secret = std::string(folder) + "/secret.txt";
    {
        std::ofstream out(secret);
        out << "LEAKED";
    }
    const std::string docs[] = {
        "<!DOCTYPE list [<!ENTITY ext SYSTEM 'file://" + secret + "'>]><list>&ext;</list>",
        "<!DOCTYPE list SYSTEM 'file://" + secret + "'><list>a</list>",
        "<!DOCTYPE list [<!ENTITY % p SYSTEM 'file://" + secret + "'> %p;]><list>b</list>",
    };
    for (const std::string& xml : docs)
    {
        std::string dump;
        try
        {
            dump = Dump(xml);
        }
        catch (CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
        EXPECT_EQ(std::string::npos, dump.find("LEAKED")) << xml;
    }
    std::remove(secret.c_str());
    rmdir(folder.c_str());
}

// The local-name lookup takes the first attribute of that local name, in
// document order; the prefix-and-local lookup compares the prefix code, so
// the relationship id under another prefix is not found.
TEST(XmlBaseParser, AttributeLookups)
{
    struct Probe : ParsingState
    {
        explicit Probe(std::string& out) : ParsingState(nullptr, nullptr), m_out(out) {}
        void Initialize(const XmlName&, const AttributeList&) override {}
        void StartElement(const XmlName&, const AttributeList& a) override
        {
            auto text = [&](AttributeList::const_iterator it) {
                return it == a.end() ? std::string("-") : Narrow(it->second);
            };
            m_out += text(GetAttributeIter(a, CodeOf("id"))) + ",";
            m_out += text(GetAttributeIter(a, CodeOf("r"), CodeOf("id"))) + ",";
            m_out += text(GetAttributeIter(a, 0, CodeOf("id"))) + ";";
        }
        void EndElement(const XmlName&) override {}
        void CharacterData(const ORX::zvstring&) override {}
        std::string& m_out;
    };
    std::string found;
    std::string xml =
        "<a xmlns:r='urn:r' xmlns:x='urn:r'>"
        "<b r:id='p' id='q'/><c id='q' r:id='p'/><d x:id='p'/><e/></a>";
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), new Probe(found));
    EXPECT_EQ("-,-,-;p,p,q;q,p,q;p,-,-;-,-,-;", found);
}

// The dump agrees with Python's own Expat binding on every name (codes from
// the Python model of the hash), attribute order and the joined text; names
// and text outside ASCII and the BMP arrive as the right UTF-16 units.
TEST(XmlBaseParser, DumpMatchesPythonExpat)
{
    const std::string path = DataPath("mixed.xml");
    std::string ours = JoinText(Dump(zvtest::readFile(path)));
    std::string theirs = PythonExpatDump(path);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(theirs, ours);

    // The same, spelled out for one name and one character outside the BMP.
    std::string dump = Dump("<caf\xc3\xa9 \xce\xa9='\xf0\x9f\x98\x80'>\xf0\x9f\x98\x80</caf\xc3\xa9>");
    char expected[200];
    const unsigned short cafe[] = {'c', 'a', 'f', 0xe9};
    const unsigned short omega[] = {0x3a9};
    std::snprintf(expected, sizeof expected,
                  "S 00000000 %08x 00000000\nA 00000000 %08x 00000000 \"\\ud83d\\ude00\"\n"
                  "T \"\\ud83d\\ude00\"\nE 00000000 %08x 00000000\n",
                  NameCode(cafe, 4), NameCode(omega, 1), NameCode(cafe, 4));
    EXPECT_EQ(expected, JoinText(dump));
}

TEST(XmlBaseParser, TextPiecesAreNotJoined)
{
    // Entity references split a run of text into several pieces.
    std::string dump = Dump("<a>x&amp;y&#65;</a>");
    EXPECT_NE(std::string::npos, dump.find("T \"x\"\nT \"&\"\n")) << dump;
    EXPECT_NE(std::string::npos, JoinText(dump).find("\nT \"x&yA\"\nE ")) << dump;
}

// The code of an ASCII text, 0 for none.
unsigned int AsciiCode(const std::string& text)
{
    if (text.empty())
        return 0;
    std::vector<unsigned short> units(text.begin(), text.end());
    return NameCode(units.data(), units.size());
}

// The start-tag and attribute lines of the dump, without values.
std::string NameLines(const std::string& dump)
{
    std::string lines;
    std::size_t at = 0;
    while (at < dump.size())
    {
        std::size_t end = dump.find('\n', at);
        if (end == std::string::npos)
            end = dump.size();
        const std::string line = dump.substr(at, end - at);
        if (line.compare(0, 2, "S ") == 0 || line.compare(0, 2, "A ") == 0)
            lines += line.substr(0, 28) + "\n";
        at = end + 1;
    }
    return lines;
}

std::string NameLine(char kind, const std::string& prefix, const std::string& local, const std::string& ns)
{
    char line[40];
    std::snprintf(line, sizeof line, "%c %08x %08x %08x\n", kind, AsciiCode(prefix), AsciiCode(local), AsciiCode(ns));
    return line;
}

// Repeated names are recognised from where the XML parser reports them; a
// name at a known place must still come out right when a namespace is
// declared or undeclared there, when the parser moves its name buffer (a
// long name), and when attributes of one position change.
TEST(XmlBaseParser, RepeatedNamesFollowNamespaceChanges)
{
    const std::string longName(300, 'w');
    const std::string xml = "<r xmlns='urn:a'><x/><x xmlns='urn:b'/><x xmlns='urn:d'/><x/><y xmlns='urn:bb'><x/></y><x/><" + longName +
                            "/><x/><p:x xmlns:p='urn:c'/><x/><x xmlns=''/><x/>"
                            "<z a='1' t='1'/><z a='1' s='1'/><z a='1' u='1'/><z a='1' q:t='1' xmlns:q='urn:q'/>"
                            "<z a='1' t='1'/><z a='1' s='1'/></r>";
    std::string expected = NameLine('S', "", "r", "urn:a");
    const char* const xs[][3] = {{"", "x", "urn:a"},  {"", "x", "urn:b"}, {"", "x", "urn:d"}, {"", "x", "urn:a"}, {"", "y", "urn:bb"},
                                 {"", "x", "urn:bb"}, {"", "x", "urn:a"}};
    for (const auto& x : xs)
        expected += NameLine('S', x[0], x[1], x[2]);
    expected += NameLine('S', "", longName, "urn:a");
    const char* const after[][3] = {{"", "x", "urn:a"}, {"p", "x", "urn:c"}, {"", "x", "urn:a"},
                                    {"", "x", ""},      {"", "x", "urn:a"}};
    for (const auto& x : after)
        expected += NameLine('S', x[0], x[1], x[2]);
    const char* const second[][2] = {{"", "t"}, {"", "s"}, {"", "u"}, {"q", "t"}, {"", "t"}, {"", "s"}};
    for (const auto& a : second)
    {
        expected += NameLine('S', "", "z", "urn:a");
        expected += NameLine('A', "", "a", "");
        expected += NameLine('A', a[0], a[1], a[0][0] ? "urn:q" : "");
    }
    EXPECT_EQ(expected, NameLines(Dump(xml)));
}

TEST(OpaqueState, RecordsTheWholeElement)
{
    XmlNode node;
    Journal j;
    j.recordItemsInto = &node;
    const std::string xml =
        "<list xmlns:r='urn:r'>"
        "<item name='n' r:id='rId3'>before<sub k='1'>in<leaf/></sub>\n  after<sub/></item>"
        "</list>";
    EXPECT_EQ(0, ParseInto(j, xml));
    // The builder is told of the element and its end only.
    EXPECT_EQ("list init list;list attrs-done;"
              "item init item;item attrs-done;item end item;"
              "list end list;",
              j.Joined());
    EXPECT_EQ(0, j.liveBuilders);
    EXPECT_EQ(0, j.liveStates);

    // Direct text joined, whitespace included; attributes and children as codes.
    EXPECT_EQ("before\n  after", Narrow(node.Text()));
    ASSERT_EQ(2u, node.Attributes().size());
    EXPECT_EQ(XmlName(0, CodeOf("name"), 0), node.Attributes()[0].first);
    EXPECT_EQ("n", Narrow(node.Attributes()[0].second));
    EXPECT_EQ(XmlName(CodeOf("r"), CodeOf("id"), CodeOf("urn:r")), node.Attributes()[1].first);
    ASSERT_EQ(2u, node.Children().size());
    const XmlNode& sub = node.Children()[0].second;
    EXPECT_EQ(XmlName(0, CodeOf("sub"), 0), node.Children()[0].first);
    EXPECT_EQ("in", Narrow(sub.Text()));
    ASSERT_EQ(1u, sub.Attributes().size());
    ASSERT_EQ(1u, sub.Children().size());
    EXPECT_EQ(XmlName(0, CodeOf("leaf"), 0), sub.Children()[0].first);
    const XmlNode& empty = node.Children()[1].second;
    EXPECT_TRUE(empty.Text().empty() && empty.Attributes().empty() && empty.Children().empty());

    // A copy is deep: changing it leaves the source as it was.
    XmlNode copy = node;
    copy.Children()[0].second.Children()[0].second.Text() += ORX::zvstring(L"changed");
    copy.Attributes()[0].second = ORX::zvstring(L"m");
    EXPECT_TRUE(node.Children()[0].second.Children()[0].second.Text().empty());
    EXPECT_EQ("n", Narrow(node.Attributes()[0].second));
    XmlNode assigned;
    assigned = copy;
    EXPECT_EQ("changed", Narrow(assigned.Children()[0].second.Children()[0].second.Text()));
}

TEST(OpaqueState, FailureInsideARecordingFreesEveryState)
{
    XmlNode node;
    Journal j;
    j.recordItemsInto = &node;
    std::string xml = "<list><item name='n'>";
    for (int i = 0; i < 200; ++i)
        xml += "<deep a='" + std::to_string(i) + "'>";
    EXPECT_EQ(1, ParseInto(j, xml));
    EXPECT_EQ(0, j.liveBuilders);
    EXPECT_EQ(0, j.liveStates);
    // The node keeps what was recorded before the failure.
    int depth = 0;
    for (const XmlNode* n = &node; !n->Children().empty(); n = &n->Children()[0].second)
        ++depth;
    EXPECT_EQ(200, depth);
    EXPECT_EQ(std::string::npos, j.Joined().find("item end")) << j.Joined();
}

// Texts as the dump and the journals quote them: printable ASCII as it is,
// the quote, the backslash and five controls by letter, every other unit as
// \u and four lower-case digits; appended after what the string holds.
TEST(XmlEventDump, QuotesTextsAsTheJournalsShowThem)
{
    struct Case { ORX::zvstring text; const char* quoted; } cases[] = {
        {ORX::zvstring(), "\"\""},
        {ORX::zvstring{'a', ' ', '~'}, "\"a ~\""},
        {ORX::zvstring{'"', '\\', '\b', '\f', '\n', '\r', '\t'}, "\"\\\"\\\\\\b\\f\\n\\r\\t\""},
        {ORX::zvstring{0x01, 0x1F, 0x7F, 0xE9, 0xD83D, 0xDE00, 0xFFFF}, "\"\\u0001\\u001f\\u007f\\u00e9\\ud83d\\ude00\\uffff\""},
        {ORX::zvstring{'x', 0xE9, 'y', '\n', 'z'}, "\"x\\u00e9y\\nz\""},
    };
    for (const Case& c : cases)
    {
        std::string out = "before ";
        AppendQuoted(out, c.text);
        EXPECT_EQ(out, std::string("before ") + c.quoted);
    }
    // A long text with escapes spread through it: every unit in its place.
    ORX::zvstring text;
    std::string expected = "\"";
    for (int i = 0; i < 5000; ++i)
    {
        text.push_back(static_cast<unsigned short>('a' + i % 26));
        expected += static_cast<char>('a' + i % 26);
        if (i % 97 == 0)
        {
            text.push_back(0x263A);
            expected += "\\u263a";
        }
    }
    std::string out;
    AppendQuoted(out, text);
    EXPECT_EQ(out, expected + "\"");
}

}  // namespace xml_parsing_test
