/*
 * Drives a CSyGenerator through short call sequences and compares what it hands to its output
 * handler with literal XML. A recorder takes the handler's place and keeps each chunk, so a test
 * can check chunk borders or only the joined text. The generator holds a start tag back until a
 * later call completes it, which is why attributes and namespaces must follow the element call
 * directly. The tests also cover replaced code units, a refused end call, an exception thrown by
 * the handler and the shared text buffer.
 */
#include "foundation/base/CsException.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/tests/XmlWriterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xml_generator_test {

using ORX::CSyGenerator;
using ORX::zvstring;
using xwtest::U8;
using xwtest::Z;

namespace {

// Keeps every chunk with its character-data flag ("T:" text, "M:" markup).
class ChunkRecorder : public ORX::MSyOutputHandler
{
public:
    std::vector<std::string> chunks;
    // Compared with the number of chunks kept so far: 0 refuses the first chunk, 1 the second. The
    // default -1 equals no count, so nothing is thrown.
    int throwAt = -1; // throws CsException(77) on that chunk

    void WriteL(const zvstring& chunk, bool isCharacterData) override
    {
        // Tested before the push, so a refused chunk is not kept, the count stays the same and any
        // further chunk is refused too.
        if (static_cast<int>(chunks.size()) == throwAt)
            throw CsException(77);
        chunks.push_back((isCharacterData ? "T:" : "M:") + U8(chunk));
    }
    // Cuts the two-character flag off each entry, so the result does not depend on where the
    // chunks were split: "M:<a>" and "T:t" give "<a>t".
    std::string Joined() const
    {
        std::string all;
        for (const std::string& c : chunks)
            all += c.substr(2);
        return all;
    }
};

// out must stay declared before gen: members are built in this order, and the generator is created
// with out and destroyed before it.
struct Generated
{
    ChunkRecorder out;
    std::unique_ptr<CSyGenerator> gen;
    Generated() : gen(CSyGenerator::NewL(out, 1024)) {}
};

TEST(XmlGenerator, ExampleDocumentIsFiveChunks)
{
    Generated g;
    g.gen->StartDocumentL(true);
    g.gen->StartElementL(Z("a"));
    g.gen->EmptyElementL(Z("b"));
    g.gen->SetAttributeL(Z("x"), Z("1"));
    g.gen->CharactersL(Z("t"));
    g.gen->EndDocumentL();
    // Six calls give five chunks, because the attribute becomes part of the pending tag of b. The
    // line feed before a tag belongs to that tag's chunk.
    EXPECT_EQ(g.out.chunks, (std::vector<std::string>{"M:<?xml version=\"1.0\" standalone=\"yes\" ?>",
                                                      "M:\n<a>", "M:\n<b x=\"1\"/>", "T:t", "M:</a>"}));
    EXPECT_EQ(g.gen->OpenElementCount(), 0u);
}

TEST(XmlGenerator, ExactOutputOfCallSequences)
{
    struct Case
    {
        const char* what;
        std::function<void(CSyGenerator&)> calls;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"declaration without standalone", [](CSyGenerator& g) { g.StartDocumentL(false); },
         "<?xml version=\"1.0\" ?>"},
        {"declaration with encoding and doctype",
         [](CSyGenerator& g) { g.StartDocumentL(Z("UTF-8"), true, Z("html"), Z("a&b.dtd")); },
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE html SYSTEM \"a&b.dtd\">"},
        {"doctype with empty system identifier",
         [](CSyGenerator& g) { g.StartDocumentL(zvstring(), false, Z("n"), zvstring()); },
         "<?xml version=\"1.0\" ?>\n<!DOCTYPE n SYSTEM \"\">"},
        {"escaping in attribute and text",
         [](CSyGenerator& g) {
             g.StartElementL(Z("e"));
             // The same input goes into the value and the text: all five special characters become
             // entities in both places, also the quotes that XML would allow in text.
             g.SetAttributeL(Z("v"), Z("a\"b'c&d<e>f"));
             g.CharactersL(Z("a\"b'c&d<e>f"));
             g.EndElementL();
         },
         "\n<e v=\"a&quot;b&apos;c&amp;d&lt;e&gt;f\">a&quot;b&apos;c&amp;d&lt;e&gt;f</e>"},
        {"TAB, LF and CR are written as they are",
         [](CSyGenerator& g) {
             g.StartElementL(Z("e"));
             // In a value all three characters become references. In the text below, TAB and LF
             // stay and only CR becomes one.
             g.SetAttributeL(Z("v"), Z("1\t2\n3\r"));
             g.CharactersL(Z("x\ny\tz\r"));
             g.EndElementL();
         },
         "\n<e v=\"1&#9;2&#10;3&#13;\">x\ny\tz&#13;</e>"},
        {"prefixed element and attribute",
         [](CSyGenerator& g) {
             // The prefix comes before the local name in both calls, so ("w", "p") gives w:p.
             g.StartElementL(Z("w"), Z("p"));
             g.SetAttributeL(Z("w"), Z("val"), Z("1"));
             g.EndElementL();
         },
         "\n<w:p w:val=\"1\"></w:p>"},
        {"started element never takes the short form",
         [](CSyGenerator& g) {
             g.StartElementL(Z("a"));
             g.EndElementL();
         },
         "\n<a></a>"},
        {"empty element closed by the end of its enclosing element",
         [](CSyGenerator& g) {
             g.StartElementL(Z("r"));
             g.EmptyElementL(Z("c"));
             // Still belongs to c, which stays pending until EndElementL. That one call writes
             // "/>" for c and then the end tag of r.
             g.SetAttributeL(Z("v"), Z("1"));
             g.EndElementL();
         },
         "\n<r>\n<c v=\"1\"/></r>"},
        {"empty text completes the start tag only",
         [](CSyGenerator& g) {
             g.StartElementL(Z("a"));
             // Only this call brings "<a>" out: the start tag was pending and no end call follows.
             g.CharactersL(zvstring());
         },
         "\n<a>"},
        {"namespace declarations; the URI is escaped as an attribute value",
         [](CSyGenerator& g) {
             g.StartElementL(Z("a"));
             // With one argument the default namespace is declared, with two the first is the
             // prefix.
             g.SetNamespaceL(Z("urn:x&y"));
             g.SetNamespaceL(Z("r"), Z("urn:r\"<'>"));
             g.EndElementL();
         },
         "\n<a xmlns=\"urn:x&amp;y\" xmlns:r=\"urn:r&quot;&lt;&apos;&gt;\"></a>"},
        {"attributes given while nothing is pending are lost",
         [](CSyGenerator& g) {
             g.StartElementL(Z("a"));
             // Completes the start tag, so the two calls after it find no tag to join and are
             // dropped without an exception.
             g.CharactersL(Z("t"));
             g.SetAttributeL(Z("lost"), Z("1"));
             g.SetNamespaceL(Z("urn:lost"));
             g.EndElementL();
         },
         "\n<a>t</a>"},
        {"end of document closes three elements, innermost first",
         [](CSyGenerator& g) {
             g.StartElementL(Z("a"));
             g.StartElementL(Z("p"), Z("b"));
             g.StartElementL(Z("c"));
             g.EndDocumentL();
         },
         "\n<a>\n<p:b>\n<c></c></p:b></a>"},
        {"end of document with a pending empty element", [](CSyGenerator& g) {
             g.EmptyElementL(Z("only"));
             g.EndDocumentL();
         },
         "\n<only/>"},
        {"end of document with nothing open", [](CSyGenerator& g) { g.EndDocumentL(); }, ""},
    };
    // Each sequence also with its chunks joined, as the part writers run
    // the generator: the text handed over is the same.
    for (const Case& c : cases)
        for (const std::size_t join : {std::size_t(0), std::size_t(1), std::size_t(4096)})
        {
            // A new generator for each run, so no open element or joined text carries over. Size 0
            // leaves joining off, and 4096 is longer than any expected text here.
            Generated g;
            if (join)
                g.gen->JoinChunks(join);
            c.calls(*g.gen);
            // Runs without joining too, where it must add nothing to the output.
            g.gen->FlushJoinedL();
            EXPECT_EQ(g.out.Joined(), c.expected) << c.what << ", joined at " << join;
            // A test for the start of the case's name: renaming a case can switch the check of the
            // open count on or off.
            if (std::string(c.what).rfind("end of document", 0) == 0)
            {
                EXPECT_EQ(g.gen->OpenElementCount(), 0u) << c.what;
            }
        }
}

TEST(XmlGenerator, CodeUnitsNotAllowedInXmlBecomeReplacementCharacters)
{
    // Takes both sides of each border, such as 0x001F and 0x0020 or 0xFFFD and 0xFFFE. Surrogates
    // come alone, as a valid pair (0xD83D 0xDE00), as a second low half after that pair, and as a
    // high half at the very end, where no next unit exists.
    const zvstring in = {'a', 0x0000, 0x0001, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x001F,
                         0x0020, 0xD7FF, 0xD800, 'b', 0xDC00, 0xD83D, 0xDE00, 0xDE00, 0xD83D, 0xE000,
                         0xFFFD, 0xFFFE, 0xFFFF, 0xD800};
    // Each refused unit gives exactly one 0xFFFD, and a valid pair stays as it is. Only 0x000D
    // changes the length, to the five units of "&#13;", so 25 units become 29.
    const zvstring expected = {'a', 0xFFFD, 0xFFFD, 0xFFFD, 0x0009, 0x000A, 0xFFFD, 0xFFFD, '&', '#', '1', '3', ';',
                               0xFFFD, 0xFFFD, 0x0020, 0xD7FF, 0xFFFD, 'b', 0xFFFD, 0xD83D, 0xDE00, 0xFFFD, 0xFFFD,
                               0xE000, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD};
    zvstring out;
    ORX::AppendEscapedXmlText(out, in);
    EXPECT_EQ(out, expected);

    // Attribute values, namespace URIs and text are cleaned; names are not
    // touched.
    Generated g;
    g.gen->StartElementL(zvstring{'n', 0x0001});
    g.gen->SetNamespaceL(zvstring{'u', 0x0002});
    g.gen->SetAttributeL(Z("v"), zvstring{0x0003});
    g.gen->CharactersL(zvstring{0xFFFF});
    // The bytes EF BF BD are U+FFFD in UTF-8. The 0x01 of the element name passes through
    // unchanged.
    EXPECT_EQ(g.out.chunks[0], std::string("M:\n<n\x01 xmlns=\"u\xEF\xBF\xBD\" v=\"\xEF\xBF\xBD\">"));
    EXPECT_EQ(g.out.chunks[1], "T:\xEF\xBF\xBD");
}

TEST(XmlGenerator, EndElementWithNothingOpenIsRefused)
{
    Generated g;
    g.gen->StartElementL(Z("a"));
    g.gen->EmptyElementL(Z("b"));
    g.gen->EndElementL(); // closes b with "/>", then ends a
    try
    {
        g.gen->EndElementL();
        FAIL() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 1004);
    }
    // The refused call wrote nothing after the end tag of a.
    EXPECT_EQ(g.out.Joined(), "\n<a>\n<b/></a>");
    EXPECT_EQ(g.gen->OpenElementCount(), 0u);

    // A pending empty element alone: closed, then the same refusal.
    Generated h;
    h.gen->EmptyElementL(Z("c"));
    EXPECT_THROW(h.gen->EndElementL(), CsException);
    EXPECT_EQ(h.out.Joined(), "\n<c/>");
}

TEST(XmlGenerator, HandlerExceptionsPassThroughUnchanged)
{
    Generated g;
    // Chunk 0 is the declaration. StartElementL only leaves its tag pending, so the exception
    // comes out of CharactersL, which has to write that tag first.
    g.out.throwAt = 1; // the first start tag
    g.gen->StartDocumentL(true);
    g.gen->StartElementL(Z("a"));
    try
    {
        g.gen->CharactersL(Z("t"));
        FAIL() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 77);
    }
}

TEST(XmlGenerator, BufferReservesAndGrowsOnRequest)
{
    ChunkRecorder out;
    std::unique_ptr<CSyGenerator> gen(CSyGenerator::NewL(out, 500));
    EXPECT_GE(gen->GetBufferL(-1).capacity(), 500u);
    // Written through the returned reference into the generator's own buffer, so the next request
    // can show that old text is gone.
    gen->GetBufferL(-1) = Z("old");
    zvstring& b = gen->GetBufferL(4000);
    EXPECT_TRUE(b.empty());
    EXPECT_GE(b.capacity(), 4000u);
    EXPECT_GE(gen->GetBufferL(10).capacity(), 4000u); // never shrinks
}

} // namespace

// XML readers turn a literal TAB, LF or CR in an attribute value into a space, and a literal CR in
// text into LF. References survive that, so the values come back as they were given; a plain space
// needs none.
TEST(XmlGenerator, WhiteSpaceThatReadersNormaliseIsWrittenAsReferences)
{
    Generated g;
    g.gen->StartElementL(Z("a"));
    g.gen->SetAttributeL(Z("v"), Z("1\t2\n3\r4 5"));
    g.gen->CharactersL(Z("x\ty\nz\r"));
    EXPECT_EQ(g.out.chunks[0], "M:\n<a v=\"1&#9;2&#10;3&#13;4 5\">");
    EXPECT_EQ(g.out.chunks[1], "T:x\ty\nz&#13;");
}

}  // namespace xml_generator_test
