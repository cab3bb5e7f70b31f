// Reading a part on several threads must give the states exactly what a
// parse on one thread gives them: the same events in the same pieces, and
// for a part that fails, the same events before the failure, the same error
// and the same line. Small parts are cut into many chunks by lowering the
// limits.
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/xml/SpareWorkers.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace xml_chunk_test {

using namespace ORX::OfficeOpenXML;

// Lowers the limits for one test so that any part is cut, and puts them
// back afterwards.
struct SmallChunks
{
    explicit SmallChunks(std::size_t chunkBytes) : saved(XmlBaseParser::GetParallelLimits())
    {
        XmlBaseParser::SetParallelLimits({0, chunkBytes, 3});
    }
    ~SmallChunks() { XmlBaseParser::SetParallelLimits(saved); }
    XmlBaseParser::ParallelLimits saved;
};

// The bytes of a text, the first `failAt` of them only before the read
// fails (when failAt is not npos).
class ChunkTestSource : public XmlByteSource
{
public:
    ChunkTestSource(const std::string& text, std::size_t failAt) : m_text(text), m_failAt(failAt) {}
    int32_t ReadBytes(unsigned char* buffer, unsigned int count) override
    {
        if (m_at >= m_failAt)
            throw CsException(27648);
        const std::size_t n = std::min<std::size_t>({count, m_text.size() - m_at, m_failAt - m_at});
        std::memcpy(buffer, m_text.data() + m_at, n);
        m_at += n;
        return static_cast<int32_t>(n);
    }

private:
    const std::string& m_text;
    std::size_t m_failAt;
    std::size_t m_at = 0;
};

// The event dump, failing at the start of an element named "boom".
class ChunkTestDump : public XmlEventDump
{
public:
    explicit ChunkTestDump(std::string& out) : XmlEventDump(out) {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        static const unsigned short kBoom[] = {'b', 'o', 'o', 'm'};
        XmlEventDump::StartElement(name, attributes);
        if (name.GetLocalName() == NameCode(kBoom, 4))
            throw CsException(5);
    }
};

struct ChunkRun
{
    std::string dump;
    int32_t code = 0;
    int32_t line = 0;
    int32_t chunks = 0;
};

ChunkRun ReadChunked(const std::string& xml, bool parallel, std::size_t failAt = std::string::npos,
                     SpareWorkers* spare = nullptr)
{
    ChunkRun run;
    XmlBaseParser parser(new ChunkTestDump(run.dump));
    parser.SetParallel(parallel);
    if (spare)
    {
        // One worker of its own; more only from the spare ones.
        parser.SetParallelWorkers(1);
        parser.SetSpareWorkers(spare);
    }
    parser.openSource(new ChunkTestSource(xml, failAt));
    try
    {
        parser.Parse();
    }
    catch (const CsException& e)
    {
        run.code = e.m_code;
    }
    run.line = parser.ErrorLine();
    run.chunks = parser.ChunkCount();
    return run;
}

// A table of `rows` rows: attributes, entities, line breaks, text in every
// cell (some of it long enough to cross the parser's reads).
std::string ChunkTable(int rows, const char* lineEnd)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    xml += lineEnd;
    xml += "<t:tbl xmlns:t=\"urn:table\" xmlns=\"urn:plain\" id=\"1\">";
    for (int r = 0; r < rows; ++r)
    {
        xml += "<t:tr h=\"" + std::to_string(r) + "\" note='a &gt; b \"quoted\"'>";
        xml += lineEnd;
        for (int c = 0; c < 3; ++c)
        {
            xml += "<t:tc><t:p>cell " + std::to_string(r) + "." + std::to_string(c) + " &amp; \xC3\xA9\xF0\x9F\x98\x80";
            if ((r + c) % 7 == 0)
                xml += std::string(700 + 37 * r, 'x') + "]";
            xml += "</t:p><empty/></t:tc>";
        }
        xml += "</t:tr>";
    }
    xml += "</t:tbl>";
    xml += lineEnd;
    return xml;
}

TEST(XmlChunkedParse, EveryCutGivesTheEventsOfOneThread)
{
    const std::string table = ChunkTable(60, "\n");
    std::string wide = "<r xmlns:a='urn:1'>";
    for (int i = 0; i < 40; ++i)
        wide += "<a:row xmlns:a='urn:" + std::to_string(i % 3) + "' xmlns='urn:d" + std::to_string(i % 2) +
                "'><a:c>" + std::to_string(i) + "</a:c><c a:x='1'/></a:row>\n  ";
    wide += "</r>";
    std::string deep = "<d>";
    for (int i = 0; i < 30; ++i)
        deep += "<e" + std::to_string(i) + " k='" + std::to_string(i) + "'>text " + std::to_string(i);
    for (int i = 30; i-- > 0;)
        deep += "<leaf/></e" + std::to_string(i) + " >";
    deep += "</d>";
    // Start tags whose values hold '>', "/>" and the other quote, at every
    // place of the cutter's sixteen-byte blocks, some values running past a
    // block and some tags longer than one.
    std::string marks = "<k>";
    for (int i = 0; i < 48; ++i)
        marks += "<a" + std::string(i % 17, 'b') + " v=\"x>'" + std::string(i % 5, '/') + "/>\" w='\">" +
                 std::string(i % 23, '>') + "'" + std::string(i % 3, ' ') + (i % 4 ? "/>" : "></a" + std::string(i % 17, 'b') + ">");
    marks += "</k>";
    std::string mixed = "<m>";
    for (int i = 0; i < 30; ++i)
        mixed += "<p>one</p>two&#65;<q/>";
    for (int i = 0; i < 30; ++i)
        mixed += "<p>one</p>" + std::string(i % 3, ' ') + "two&#65;<!-- note --><q>" +
                 (i % 5 == 0 ? "<![CDATA[<raw>]]>" : "") + "</q><?pi data?>";
    mixed += "</m>";
    struct Case
    {
        const char* what;
        std::string xml;
        bool cut;  // whether the part is read on several threads at all
    } cases[] = {
        {"table with LF line ends", table, true},
        {"table with CR LF line ends", ChunkTable(40, "\r\n"), true},
        {"byte order mark, no declaration", "\xEF\xBB\xBF" + ChunkTable(10, "").substr(55), true},
        {"namespaces redeclared on the rows, text between them", wide, true},
        {"open elements nested deep at the cuts", deep, true},
        {"root declaring a namespace over several lines",
         "<r xmlns:n=\"urn:a\r\n b\"\r\n  x='1'>" + std::string(2000, ' ') + wide.substr(19), true},
        {"comments, CDATA and processing instructions", mixed, true},
        {"values holding '>', \"/>\" and the other quote", marks, true},
        {"a document type", "<!DOCTYPE r [<!ENTITY e 'entity'>]>" + ChunkTable(5, "\n").substr(55), false},
        {"another encoding", "<?xml version='1.0' encoding='ISO-8859-1'?><r>caf\xE9<s/><s/></r>", false},
        {"Windows code page 1252", "<?xml version='1.0' encoding='windows-1252'?><r>caf\xE9 \x80<s/><s/></r>", false},
        {"one element", "<only/>", false},
    };
    for (const Case& c : cases)
    {
        const ChunkRun serial = ReadChunked(c.xml, false);
        EXPECT_EQ(0, serial.code) << c.what;
        EXPECT_EQ(0, serial.chunks) << c.what;
        for (std::size_t chunkBytes : {std::size_t(1), std::size_t(37), std::size_t(900), std::size_t(5000)})
        {
            SmallChunks limits(chunkBytes);
            const ChunkRun parallel = ReadChunked(c.xml, true);
            EXPECT_EQ(serial.code, parallel.code) << c.what << ", chunks of " << chunkBytes;
            EXPECT_TRUE(serial.dump == parallel.dump) << c.what << ", chunks of " << chunkBytes;
            if (c.cut && chunkBytes < c.xml.size() / 3)
            {
                EXPECT_GT(parallel.chunks, 1) << c.what << ", chunks of " << chunkBytes;
            }
            if (!c.cut)
            {
                EXPECT_EQ(0, parallel.chunks) << c.what << ", chunks of " << chunkBytes;
            }
        }
    }
}

TEST(XmlChunkedParse, FailuresComeAsOnOneThread)
{
    const std::string table = ChunkTable(40, "\n");
    auto replaced = [&](const std::string& from, const std::string& to, int nth) {
        std::string xml = table;
        std::size_t at = 0;
        for (int i = 0; i <= nth; ++i)
            at = xml.find(from, i ? at + 1 : 0);
        return xml.replace(at, from.size(), to);
    };
    std::string deep = "<d>";
    for (int i = 0; i < 1100; ++i)
        deep += "<e>\n";
    struct Case
    {
        const char* what;
        std::string xml;
        std::size_t failAt;
    } cases[] = {
        {"mismatched end tag", replaced("</t:tc>", "</t:td>", 70), std::string::npos},
        {"undefined entity", replaced("&amp;", "&nope;", 90), std::string::npos},
        {"undeclared prefix", replaced("<t:p>", "<u:p>", 100), std::string::npos},
        {"end tag of an element not open", replaced("<empty/>", "</t:tr>", 50), std::string::npos},
        {"a state fails", replaced("<empty/>", "<boom/>", 60), std::string::npos},
        {"truncated", table.substr(0, table.size() / 2), std::string::npos},
        {"junk after the document element", table + "<again/>", std::string::npos},
        {"nesting deeper than the limit", deep, std::string::npos},
        {"the source fails", table, table.size() / 2},
        {"the source fails in the first read", table, 100},
    };
    for (const Case& c : cases)
    {
        const ChunkRun serial = ReadChunked(c.xml, false, c.failAt);
        EXPECT_NE(0, serial.code) << c.what;
        for (std::size_t chunkBytes : {std::size_t(1), std::size_t(300), std::size_t(4000)})
        {
            SmallChunks limits(chunkBytes);
            const ChunkRun parallel = ReadChunked(c.xml, true, c.failAt);
            EXPECT_EQ(serial.code, parallel.code) << c.what << ", chunks of " << chunkBytes;
            EXPECT_EQ(serial.line, parallel.line) << c.what << ", chunks of " << chunkBytes;
            EXPECT_TRUE(serial.dump == parallel.dump) << c.what << ", chunks of " << chunkBytes;
        }
    }
}

// Without a chunk size of its own a long part is cut into chunks that grow
// as it goes and shrink again towards its end (fewer chunks than pieces of
// the first size would make), and still gives the events, the error and
// the line of one thread.
TEST(XmlChunkedParse, GrowingChunksGiveTheEventsOfOneThread)
{
    const std::string table = ChunkTable(600, "\n");
    std::string broken = table;
    broken.replace(broken.find("</t:tc>", broken.size() * 9 / 10), 7, "</t:td>");
    const XmlBaseParser::ParallelLimits saved = XmlBaseParser::GetParallelLimits();
    XmlBaseParser::SetParallelLimits({0, 0, 3});
    const std::string* parts[] = {&table, &broken};
    for (const std::string* xml : parts)
    {
        const ChunkRun serial = ReadChunked(*xml, false);
        const ChunkRun parallel = ReadChunked(*xml, true);
        EXPECT_EQ(serial.code, parallel.code);
        EXPECT_EQ(serial.line, parallel.line);
        EXPECT_TRUE(serial.dump == parallel.dump);
        EXPECT_GT(parallel.chunks, 2);
        EXPECT_LE(static_cast<std::size_t>(parallel.chunks), xml->size() / (std::size_t(128) << 10) * 3 / 4);
    }
    XmlBaseParser::SetParallelLimits(saved);
}

// A parser with one worker of its own takes more from the spare processors
// while its chunks wait: the same events, errors and lines, and every
// worker taken is given back, after a failure too; none is taken when none
// is spare.
TEST(XmlChunkedParse, SpareWorkersJoinAndAreGivenBack)
{
    const std::string table = ChunkTable(80, "\n");
    std::string broken = table;
    broken.replace(broken.find("</t:tc>", broken.size() * 2 / 3), 7, "</t:td>");
    const std::string* parts[] = {&table, &broken};
    for (const std::string* xml : parts)
    {
        const ChunkRun serial = ReadChunked(*xml, false);
        for (int32_t free : {4, 1, 0, -2})
        {
            SmallChunks limits(200);
            SpareWorkers spare(free);
            const ChunkRun parallel = ReadChunked(*xml, true, std::string::npos, &spare);
            EXPECT_EQ(serial.code, parallel.code) << free;
            EXPECT_EQ(serial.line, parallel.line) << free;
            EXPECT_TRUE(serial.dump == parallel.dump) << free;
            EXPECT_GT(parallel.chunks, 1) << free;
            EXPECT_EQ(free, spare.Count());
        }
    }
}

// Names the namespace rules refuse fail where they stand, with code 1 and
// the line the XML parser stops at (the tag's start for what is wrong with
// its bindings, the offending character for a name that is no qualified
// name), on one thread and cut into chunks; the events before them arrive.
// The rules' own edge cases that are allowed read through.
TEST(XmlChunkedParse, NamesOutsideTheNamespaceRulesFailWhereTheyStand)
{
    struct Case
    {
        const char* what;
        const char* element;  // starts on line 4
        int32_t line;         // 0: the part reads
    } cases[] = {
        {"unbound element prefix", "<x:e/>", 4},
        {"unbound attribute prefix", "<e\n x:a='1'/>", 4},
        {"two prefixes of one namespace, one local name", "<e p:a='1'\n q:a='2'/>", 4},
        {"the xmlns prefix declared", "<e xmlns:xmlns='urn:a'/>", 4},
        {"the xml prefix bound elsewhere", "<e xmlns:xml='urn:a'/>", 4},
        {"another prefix bound to the xml namespace", "<e xmlns:x='http://www.w3.org/XML/1998/namespace'/>", 4},
        {"a prefix bound to the xmlns namespace", "<e xmlns:x='http://www.w3.org/2000/xmlns/'/>", 4},
        {"the default namespace as the xml namespace", "<e xmlns='http://www.w3.org/XML/1998/namespace'/>", 4},
        {"the default namespace as the xmlns namespace", "<e xmlns='http://www.w3.org/2000/xmlns/'/>", 4},
        {"a prefix undeclared", "<e xmlns:p=''/>", 4},
        {"an element name of two colons", "<p:a:b/>", 4},
        {"an attribute name of two colons", "<e\n p:a:b='1'/>", 5},
        {"a declaration of two colons", "<e\n xmlns:a:b='urn:a'/>", 5},
        {"an element local name starting with a digit", "<p:1e/>", 4},
        {"an attribute local name starting with a digit", "<e\n p:1a='1'/>", 5},
        {"an element name starting with a colon", "<:e/>", 4},
        {"an attribute name starting with a colon", "<e\n :a='1'/>", 5},
        {"an element name ending in a colon", "<p:/>", 4},
        {"a declaration of an empty prefix", "<e xmlns:='urn:a'/>", 4},
        {"a local name starting with a combining mark", "<p:\xCC\x80" "e/>", 4},
        {"the xmlns prefix on an element", "<xmlns:e/>", 4},
        {"a processing instruction target with a colon", "<?p:t x?>", 4},
        {"the xml prefix bound to its own namespace",
         "<e xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:space='preserve'/>", 0},
        {"the default namespace undeclared", "<e xmlns=''/>", 0},
        {"one local name with and without a prefix", "<e p:a='1' a='2'/>", 0},
        {"a prefix rebound after its attribute in one tag", "<e p:a='1' q:a='2' xmlns:p='urn:other'/>", 0},
        {"a local name starting outside ASCII", "<e p:\xC3\xA9='1'/>", 0},
    };
    for (const Case& c : cases)
    {
        const std::string xml = std::string("<?xml version='1.0'?>\n<r xmlns:p='urn:p' xmlns:q='urn:p'>\n"
                                            "<p:ok a='1'>text</p:ok>\n") +
                                c.element + "\n<p:after/>\n</r>\n";
        const ChunkRun serial = ReadChunked(xml, false);
        EXPECT_EQ(c.line ? 1 : 0, serial.code) << c.what;
        EXPECT_EQ(c.line, serial.line) << c.what;
        EXPECT_NE(std::string::npos, serial.dump.find("T \"text\"")) << c.what;
        for (std::size_t chunkBytes : {std::size_t(1), std::size_t(40)})
        {
            SmallChunks limits(chunkBytes);
            const ChunkRun parallel = ReadChunked(xml, true);
            EXPECT_EQ(serial.code, parallel.code) << c.what << ", chunks of " << chunkBytes;
            EXPECT_EQ(serial.line, parallel.line) << c.what << ", chunks of " << chunkBytes;
            EXPECT_TRUE(serial.dump == parallel.dump) << c.what << ", chunks of " << chunkBytes;
        }
    }
}

} // namespace xml_chunk_test
